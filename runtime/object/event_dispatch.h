#pragma once
// Triggering and posting events by name, and the event loop: the one place where an event
// started from outside the scripts (input from the front end, a posted event, the application's
// start) runs, and where a run-time error is caught and shown.
//
// Lookup: names are compared without regard to case. For an object with an instance name, the
// objects up its parent chain are asked first for an event "<name>.<event>" (a control's event is
// a method of its window class: "cb_1.clicked", "tab_1.tabpage_1.dw_1.clicked"); the nearest one
// that declares it runs it, as the receiver. Otherwise the object's own class chain is asked.
// A descendant window extends such an event by calling its base's method first, overrides it by
// not calling it, and extends the control's own class event by calling the control's method.
//
// Results of trigger_event: the event's result; the long 1 for an event without a result; the
// long -1 when the object declares no such event (nothing runs, nothing is raised). An event with
// a result that ends without a return value of its own answers default_event_result().
//
// Posted events run first in, first out, after the current event has completed, when the loop
// drains its queue. A nested loop (a modal window, a message box, a pop-up menu) runs only the
// events posted while it runs; those posted before it wait until the outer event has completed,
// and those a nested loop leaves behind wait for the outer loop. A posted event whose object has
// been destroyed by then is dropped; its name is looked up when it runs.

#include "runtime/core/value.h"
#include "runtime/object/event_table.h"
#include "runtime/object/object.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Who runs an event: the receiver (the object itself, or the window that holds a control's
// script) and the entry.
struct EventBinding {
    Object* receiver{nullptr};
    const EventEntry* entry{nullptr};
    explicit operator bool() const { return entry != nullptr; }
};

EventBinding find_event(Object& target, std::string_view event);
bool has_event(Object& target, std::string_view event);

Value trigger_event(Object& target, std::string_view event, std::span<const Value> args);
inline Value trigger_event(Object& target, std::string_view event, std::initializer_list<Value> args = {}) {
    return trigger_event(target, event, std::span<const Value>(args.begin(), args.size()));
}
// An invalid reference is a run-time error (a null object reference).
Value trigger_event(const ObjectRef& target, std::string_view event, std::span<const Value> args);
inline Value trigger_event(const ObjectRef& target, std::string_view event,
                           std::initializer_list<Value> args = {}) {
    return trigger_event(target, event, std::span<const Value>(args.begin(), args.size()));
}

// Queues the event; false (and nothing queued) when the object declares no such event.
bool post_event(Object& target, std::string_view event, std::span<const Value> args);
inline bool post_event(Object& target, std::string_view event, std::initializer_list<Value> args = {}) {
    return post_event(target, event, std::span<const Value>(args.begin(), args.size()));
}

// The result of an event with a result that ends without a return value of its own: the return
// value of the message object, or the long 0 when the global `message` holds no object.
Value default_event_result();

// Thrown by Application::halt_close after the application's close event has run: ends every
// script and loop on its way up to the application's run. Not a std::exception, so no script's
// handler takes it for an error.
struct HaltSignal {};

class EventLoop {
public:
    EventLoop() = default;
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;
    ~EventLoop();

    // One turn of the loop: triggers the event from outside the scripts, shows a run-time error
    // in the system-error box, then runs the posted events that are due. Answers the event's
    // result, or an empty value when an error ended it.
    Value dispatch(Object& target, std::string_view event, std::span<const Value> args);
    Value dispatch(Object& target, std::string_view event, std::initializer_list<Value> args = {}) {
        return dispatch(target, event, std::span<const Value>(args.begin(), args.size()));
    }
    // As dispatch, for any piece of work (the application's start); `what` names it in the error
    // box. False when a run-time error ended it.
    bool run(std::string_view what, const std::function<void()>& action);

    // Runs the posted events that are due at this level until none is left, each as dispatch
    // runs an event. Does nothing while an event of this level is still running (its posts wait
    // for it), and after a halt. Answers how many ran.
    std::size_t run_pending();
    std::size_t pending_count() const { return m_queue.size(); }

    // Queues an event (post_event checks first that the object declares it).
    void post(Object& target, std::string_view event, std::span<const Value> args);

    // A nested loop for as long as the guard lives: a modal window, a message box, a pop-up.
    class NestedLoop {
    public:
        explicit NestedLoop(EventLoop& loop);
        ~NestedLoop();
        NestedLoop(const NestedLoop&) = delete;
        NestedLoop& operator=(const NestedLoop&) = delete;

    private:
        EventLoop& m_loop;
    };
    int depth() const { return static_cast<int>(m_levels.size()); }
    // An event (or a dispatched action) is running at the current level.
    bool is_busy() const;

    // Destroys an object that may still have a method on the stack (a window that closes itself
    // in its own event): its destructor events run and its references turn invalid now; the
    // memory is freed once no event is running at all.
    void destroy_later(std::unique_ptr<Object> object);

    // After Application::halt_close: drops the queue; nothing posted runs any more.
    void halt();
    bool is_halted() const { return m_halted; }

    // The event stack (for error reports): class and event of each running event, innermost last.
    struct Frame {
        std::string_view class_name;
        std::string_view event;
    };
    const std::vector<Frame>& frames() const { return m_frames; }

private:
    friend Value trigger_event(Object&, std::string_view, std::span<const Value>);
    friend class FrameGuard;

    struct Posted {
        ObjectRef target;
        std::string event;
        std::vector<Value> args;
        int level;
    };
    struct ErrorSite {
        std::exception_ptr error;
        std::string class_name;
        std::string event;
    };

    template <class F> bool run_guarded(std::string_view class_name, std::string_view what, F&& action);
    void note_error_site(const Frame& frame);
    void report_error(const std::string& message, std::string_view class_name, std::string_view what);
    void free_deferred();

    std::deque<Posted> m_queue;
    std::vector<Frame> m_frames;
    std::vector<std::size_t> m_levels; // frame count when each nested loop began
    std::vector<std::unique_ptr<Object>> m_deferred;
    ErrorSite m_error_site;
    bool m_halted{false};
};

// The text of the system-error box for a run-time error in an event.
std::string system_error_text(std::string_view message, std::string_view class_name, std::string_view event);

} // namespace rt
