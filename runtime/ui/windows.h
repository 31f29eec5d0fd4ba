#pragma once
// Opening and closing windows, their parameters and close results, and user objects opened on a
// window at run time.
//
// Open goes through the window class's global reference: while an instance of the class is open,
// opening the class again brings that window to the front (no second open event) and answers 1.
// Otherwise the window is created (its create and its controls' constructor events), becomes the
// class's global reference, and runs open, resize and activate (window.h). A window that closes
// itself inside open is closed when open returns. A response window then runs modally: the call
// returns once it has closed, and the opener reads its answer from the message object.
//
// open_with_parm first empties the message object's parameters, then sets the one given (string,
// number or object) before the window is created; plain open leaves the message object as it is
// (code may set its string parameter itself before opening).
//
// Close runs closequery (1 refuses: the call answers -1 and the window stays open) and closes
// the windows opened with this one as parent (the last opened first; when one of them refuses,
// this one stays open as well). Then, for a response window or a close with a result, it empties
// the message object's parameters and puts the result there; runs close (which may set the result
// itself, set_close_result); hides the window; and destroys it: its controls' destructor events
// run and every reference to it or a control of it reads as invalid from then on. A close of a
// response window without a result thus leaves the string parameter "" and no object: an earlier
// answer is never read again. The window that comes to the front then receives activate (posted).

#include "runtime/core/object_ref.h"
#include "runtime/ui/window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace rt {

// An open parameter: a string, a number, or an object (which stays its owner's).
using OpenParm = std::variant<std::string, double, ObjectRef>;

// The answers are 1, or -1 when the window does not open. A class that no library has, or that is
// not a window, is a run-time error.
std::int32_t open(std::string_view window_class, Window* parent = nullptr);
std::int32_t open_with_parm(std::string_view window_class, const OpenParm& parm, Window* parent = nullptr);

// Whether a library holds a window class of that name that can be opened: what a command that
// names a window checks before it offers or opens it (false without a runtime).
bool has_window_class(std::string_view window_class);

// The global reference of a window class: its open instance, or null when none is open.
Window* window_instance(std::string_view window_class);
template <class W> W* window_instance_as(std::string_view window_class) {
    return dynamic_cast<W*>(window_instance(window_class));
}

// Close and CloseWithReturn: 1, or -1 when closequery refused or the window is not open. A
// structure result (unique_ptr) belongs to the message object, and so to the opener, from then on.
std::int32_t close(Window& window);
std::int32_t close_with_return(Window& window, std::string_view result);
std::int32_t close_with_return(Window& window, ObjectRef result);
std::int32_t close_with_return(Window& window, std::unique_ptr<Object> result);

// Sets the close result from inside the window's close event (the close-box path).
void set_close_result(std::string_view result);
void set_close_result(ObjectRef result);
void set_close_result(std::unique_ptr<Object> result);

// OpenUserObject and OpenUserObjectWithParm: a new control of the class (or the instance given,
// created earlier) becomes a control of the window at x, y, named after its class; `target`
// refers to it. Its constructor events run once it is in place, after the parameter was put into
// the message object. 1, or -1 (and `target` unchanged) when the class is not a control kind.
std::int32_t open_user_object(Window& window, ObjectRef& target, std::string_view class_name, std::int32_t x,
                              std::int32_t y);
std::int32_t open_user_object_with_parm(Window& window, ObjectRef& target, const OpenParm& parm,
                                        std::string_view class_name, std::int32_t x, std::int32_t y);
std::int32_t open_user_object(Window& window, ObjectRef& target, std::unique_ptr<Control> instance,
                              std::int32_t x, std::int32_t y);
std::int32_t open_user_object_with_parm(Window& window, ObjectRef& target, std::unique_ptr<Control> instance,
                                        const OpenParm& parm, std::int32_t x, std::int32_t y);
// CloseUserObject: destroys the control (its destructor events run; `target` reads as invalid).
// -1, doing nothing, when `target` holds no control of this window (one of another window
// included).
std::int32_t close_user_object(Window& window, const ObjectRef& target);

} // namespace rt
