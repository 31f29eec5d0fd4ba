// Opening and closing windows: the class's global reference, the events of an opening, the modal
// run of a response window, close results in the message object, and user objects opened on a
// window at run time.

#include "runtime/ui/windows.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message.h"
#include "runtime/paint/units.h"
#include "runtime/ui/ui_state.h"

namespace rt {

namespace {

// For callers that cannot go on without a message object: its absence is a run-time error here,
// whereas a close merely drops its result.
Message& message_object() {
    Message* m = message();
    if (m == nullptr)
        throw RuntimeError("消息对象不存在");
    return *m;
}

// Clears all parameters before setting one, so the window opened never sees a value of another
// kind left from an earlier call.
void put_parm(const OpenParm& parm) {
    Message& m = message_object();
    m.clear_parms();
    if (const auto* text = std::get_if<std::string>(&parm))
        m.set_string_parm(*text);
    else if (const auto* number = std::get_if<double>(&parm))
        m.set_double_parm(*number);
    else
        m.set_power_object_parm(std::get<ObjectRef>(parm));
}

// What a close leaves in the message object.
struct CloseResult {
    // Keeps "no result" apart from an empty text: a close with the text "" is of kind Text and is
    // written for any window type, while None is written for none.
    enum class Kind { None, Text, Reference, Owned } kind{Kind::None};
    std::string text;
    ObjectRef reference;
    // Held here until the result is put into the message object. If the close is refused, it is
    // destroyed together with the CloseResult.
    std::unique_ptr<Object> owned;
};

// Expects the parameters to be cleared already, so None leaves them empty. An owned object is
// moved out, so a result can be put only once.
void put_result(Message& m, CloseResult& result) {
    switch (result.kind) {
    case CloseResult::Kind::None:
        break;
    case CloseResult::Kind::Text:
        m.set_string_parm(result.text);
        break;
    case CloseResult::Kind::Reference:
        m.set_power_object_parm(result.reference);
        break;
    case CloseResult::Kind::Owned:
        m.set_power_object_parm(std::move(result.owned));
        break;
    }
}

// The window that comes to the front when `closing` goes: its parent, else the last one opened
// that no modal window blocks.
Window* next_active(UiState& ui, Window& closing) {
    // The closing window still stands in the lists while this runs, so it is excluded by address.
    // Windows that are hidden, blocked or themselves closing are passed over.
    auto can_come_forward = [&](const Window* w) {
        return w != &closing && w->is_open() && !w->is_closing() && !w->is_blocked() && w->is_visible();
    };
    Window* parent = closing.parent_window();
    // A sheet of a frame (a main window opened in another) gives way to the sheet of the same
    // frame that was active last; the frame itself comes forward when it was the last sheet.
    if (parent != nullptr && closing.window_type() == WindowType::Main) {
        // The window active last is at the end, so the walk goes backwards and the first match
        // wins.
        std::vector<Window*> order = ui.activation_order();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if ((*it)->parent_window() == parent && (*it)->window_type() == WindowType::Main && can_come_forward(*it))
                return *it;
        }
    }
    // Reached when no sibling sheet qualifies, or at once for a window that is no sheet. A parent
    // that is hidden or blocked is skipped in favour of the last opened window that can come
    // forward.
    if (parent != nullptr && can_come_forward(parent))
        return parent;
    std::vector<Window*> open = ui.windows();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (can_come_forward(*it))
            return *it;
    }
    return nullptr;
}

bool is_control_class(std::string_view class_name) {
    const ClassInfo* info = libraries().find_class(class_name);
    return info != nullptr && info->is_creatable() && info->is_a("windowobject");
}

} // namespace

// The steps of a window's life that reach into its private state.
struct WindowLife {
    static std::int32_t open(std::string_view window_class, const OpenParm* parm, Window* parent) {
        UiState& ui = ui_state();
        // An open instance takes the new parameter and comes to the front. The parent given is
        // ignored, and a response window does not start a second modal run.
        if (Window* existing = ui.instance(window_class)) {
            if (parm != nullptr)
                put_parm(*parm);
            existing->user_activate();
            return 1;
        }
        const ClassInfo* info = libraries().find_class(window_class);
        if (info == nullptr)
            throw RuntimeError("找不到类：" + std::string(window_class));
        if (!info->is_a("window"))
            throw RuntimeError("不是窗口类：" + std::string(window_class));
        // Put after the class checks, so a wrong class name leaves the message object alone, and
        // before creation, so the create and constructor events can already read it.
        if (parm != nullptr)
            put_parm(*parm);

        // The UI state owns the window from here on and `w` is only borrowed. It is registered
        // before the open event, so code in that event finds it through window_instance.
        Window& w = ui.adopt(create_object_as<Window>(window_class));
        if (w.name().empty())
            w.set_name(w.class_name());
        w.m_open_serial = ui.next_open_serial();
        // A popup or response window opened without a parent belongs to the active window, if
        // there is one; a main window stays without.
        if (parent == nullptr && w.m_type != WindowType::Main)
            parent = ui.active_window();
        w.m_parent_window = parent != nullptr ? parent->ref() : ObjectRef();
        if (w.m_center)
            center(w);
        // Set before any event runs: close answers -1 at any other stage, so a window could not
        // close itself in its open event otherwise.
        w.m_stage = Window::Stage::Open;
        ObjectRef self = w.ref();
        FrontEnd& fe = Runtime::current().front_end();
        if (w.is_visible())
            fe.show_window(w);

        // Each step from here runs code that may close the window and free `w`. After each one the
        // reference is checked before `w` is touched again.
        trigger_event(w, "open");
        if (!self.is_valid())
            return 1; // it closed itself in open
        w.size_changed();
        if (!self.is_valid())
            return 1;
        w.user_activate();
        if (!self.is_valid())
            return 1;
        // Focus set by code in the earlier events is kept; otherwise the first control in the tab
        // sequence gets it. A window without such controls opens without focus.
        if (w.focused() == nullptr) {
            std::vector<Control*> sequence = w.tab_sequence();
            if (!sequence.empty())
                w.move_focus(sequence.front());
            if (!self.is_valid())
                return 1;
        }
        // Comes last because it blocks: the opener goes on only after the front end's modal run
        // ends.
        if (w.m_type == WindowType::Response)
            run_modal(ui, w);
        return 1;
    }

    // Puts the window on the modal stack, which blocks others until close takes it off again, and
    // holds a nested event loop for as long as the front end runs it.
    static void run_modal(UiState& ui, Window& w) {
        ObjectRef self = w.ref();
        ui.push_modal(w);
        EventLoop::NestedLoop nested(event_loop());
        Runtime::current().front_end().run_modal(w);
        // `w` may be freed by now: only the reference is read.
        (void)self;
    }

    // Writes the position directly, before the window is shown. A window larger than the screen
    // gets a negative position: with a screen 4681 units wide and a width of 5000, x is -159.
    static void center(Window& w) {
        const ScreenMetrics& screen = screen_metrics();
        const std::int32_t sw = pixels_to_units(screen.screen_width, Axis::Horizontal);
        const std::int32_t sh = pixels_to_units(screen.screen_height, Axis::Vertical);
        w.m_x = (sw - w.m_width) / 2;
        w.m_y = (sh - w.m_height) / 2;
    }

    static std::int32_t close(Window& w, CloseResult result) {
        // Also stops a second close from inside closequery or close: the stage is Closing by then,
        // so the inner call answers -1 and the events do not run twice.
        if (w.m_stage != Window::Stage::Open)
            return -1;
        UiState& ui = ui_state();
        ObjectRef self = w.ref();
        w.m_stage = Window::Stage::Closing;
        Value refused;
        try {
            refused = trigger_event(w, "closequery");
        } catch (...) {
            // An error in closequery counts as no decision: the window goes back to open and the
            // error goes up to the caller.
            if (self.is_valid())
                w.m_stage = Window::Stage::Open;
            throw;
        }
        if (!self.is_valid())
            return 1;
        // Only a numeric 1 refuses. Any other number, or an answer that is not numeric, lets the
        // close go on.
        if (refused.is_numeric() && to_long(refused) == 1) {
            w.m_stage = Window::Stage::Open;
            return -1;
        }
        // The windows it owns close first, the last opened first; one that refuses keeps this
        // one open too.
        if (!close_owned(ui, w)) {
            if (self.is_valid())
                w.m_stage = Window::Stage::Open;
            return -1;
        }
        if (!self.is_valid())
            return 1;
        // Written before the close event, so that set_close_result called there replaces it. A
        // plain close of another window type leaves the message object as it was.
        if (w.m_type == WindowType::Response || result.kind != CloseResult::Kind::None) {
            if (Message* m = message()) {
                m->clear_parms();
                put_result(*m, result);
            }
        }
        // A run-time error in close still closes the window; the error goes on up afterwards.
        std::exception_ptr error;
        try {
            trigger_event(w, "close");
        } catch (...) {
            error = std::current_exception();
        }
        // A modal window leaves the modal stack first: while it is on it, its opener counts as
        // blocked and could not come to the front.
        ui.pop_modal(self);
        // Read after the close event, since code there may have changed the active window.
        const bool was_active = ui.active_window() == &w;
        // Chosen while `w` is still registered, because its parent and type decide who follows.
        // Closing a window in the background leaves the active window as it is.
        Window* front = was_active ? next_active(ui, w) : nullptr;
        FrontEnd& fe = Runtime::current().front_end();
        fe.hide_window(w);
        if (was_active)
            ui.set_active(front);
        // Takes the window out of the UI state, which also ends its global reference. `owned`
        // keeps it alive for the two lines that still use `w`.
        std::unique_ptr<Window> owned = ui.release(w);
        w.m_stage = Window::Stage::Closed;
        fe.window_closed(w);
        try {
            event_loop().destroy_later(std::move(owned));
        } catch (...) {
            // The first error wins: one from the close event is not replaced by one from the
            // destruction.
            if (!error)
                error = std::current_exception();
        }
        // Posted, not triggered, so the event runs from the loop after this close has returned.
        if (front != nullptr)
            post_event(*front, "activate");
        if (error)
            std::rethrow_exception(error);
        return 1;
    }

    // Works on a copy of the window list, since each close takes a window out of the original.
    // Windows closed before one refuses stay closed: if the last opened agrees and an earlier one
    // refuses, the last is gone although the owner stays.
    static bool close_owned(UiState& ui, Window& owner) {
        std::vector<Window*> open = ui.windows();
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if ((*it)->parent_window() != &owner)
                continue;
            ObjectRef owned = (*it)->ref();
            // A window already closing is skipped. An answer other than 1 counts as a refusal only
            // if the window still exists afterwards.
            if ((*it)->m_stage == Window::Stage::Open && close(**it, CloseResult{}) != 1 && owned.is_valid())
                return false;
        }
        return true;
    }

    // Serves both forms: with an instance, the class name is not looked at and no constructor
    // events are started here; without one, the control is made from the class.
    static std::int32_t open_user_object(Window& window, ObjectRef& target, std::unique_ptr<Control> instance,
                                         std::string_view class_name, const OpenParm* parm, std::int32_t x,
                                         std::int32_t y) {
        if (instance == nullptr && !is_control_class(class_name))
            return -1;
        if (parm != nullptr)
            put_parm(*parm);
        Control* control = nullptr;
        if (instance != nullptr) {
            // Read before the instance is moved away; an instance without a name takes its class
            // name.
            std::string name = instance->name().empty() ? instance->class_name() : instance->name();
            control = &static_cast<Control&>(adopt_child(window, std::move(instance), name));
            control->move(x, y);
        } else {
            // Created with its constructor events held back, so that they run only once the
            // control has its position and its parent window.
            std::unique_ptr<Object> made = detail::instantiate_held(class_name);
            auto* typed = dynamic_cast<Control*>(made.get());
            // The class passed the check by its ancestry, but the object made is no Control. It is
            // expired and dropped, and `target` keeps its old value.
            if (typed == nullptr) {
                detail::expire_object(*made);
                return -1;
            }
            typed->move(x, y);
            control = &static_cast<Control&>(adopt_child(window, std::move(made), typed->class_name()));
            detail::start_constructors(*control);
        }
        // Set after the constructor events, so code in them does not yet find the new control
        // through `target`.
        target = control->ref();
        Runtime::current().front_end().object_changed(window, "controls");
        return 1;
    }

    static std::int32_t close_user_object(Window& window, const ObjectRef& target) {
        Object* object = target.get();
        // Refuses an empty or expired reference, an object that is not a direct child of this
        // window, and a child that is no control.
        if (object == nullptr || object->parent() != &window || dynamic_cast<Control*>(object) == nullptr)
            return -1;
        event_loop().destroy_later(window.release_child(*object));
        Runtime::current().front_end().object_changed(window, "controls");
        return 1;
    }
};

std::int32_t open(std::string_view window_class, Window* parent) {
    return WindowLife::open(window_class, nullptr, parent);
}

std::int32_t open_with_parm(std::string_view window_class, const OpenParm& parm, Window* parent) {
    return WindowLife::open(window_class, &parm, parent);
}

// Asks for the runtime first because the library lookup needs one. Unlike open, it reports an
// unknown or wrong class as false and does not throw.
bool has_window_class(std::string_view window_class) {
    if (!Runtime::exists())
        return false;
    const ClassInfo* info = libraries().find_class(window_class);
    return info != nullptr && info->is_creatable() && info->is_a("window");
}

Window* window_instance(std::string_view window_class) {
    return ui_state().instance(window_class);
}

std::int32_t close(Window& window) {
    return WindowLife::close(window, CloseResult{});
}

std::int32_t close_with_return(Window& window, std::string_view result) {
    CloseResult r;
    r.kind = CloseResult::Kind::Text;
    r.text = std::string(result);
    return WindowLife::close(window, std::move(r));
}

// Passes on a reference only: the object stays with its owner and must outlive the close for the
// opener to read it.
std::int32_t close_with_return(Window& window, ObjectRef result) {
    CloseResult r;
    r.kind = CloseResult::Kind::Reference;
    r.reference = std::move(result);
    return WindowLife::close(window, std::move(r));
}

std::int32_t close_with_return(Window& window, std::unique_ptr<Object> result) {
    CloseResult r;
    r.kind = CloseResult::Kind::Owned;
    r.owned = std::move(result);
    return WindowLife::close(window, std::move(r));
}

// Replaces whatever the close had put there, as the parameters are cleared first. Throws when
// there is no message object.
void set_close_result(std::string_view result) {
    Message& m = message_object();
    m.clear_parms();
    m.set_string_parm(std::string(result));
}

void set_close_result(ObjectRef result) {
    Message& m = message_object();
    m.clear_parms();
    m.set_power_object_parm(std::move(result));
}

void set_close_result(std::unique_ptr<Object> result) {
    Message& m = message_object();
    m.clear_parms();
    m.set_power_object_parm(std::move(result));
}

std::int32_t open_user_object(Window& window, ObjectRef& target, std::string_view class_name, std::int32_t x,
                              std::int32_t y) {
    return WindowLife::open_user_object(window, target, nullptr, class_name, nullptr, x, y);
}

std::int32_t open_user_object_with_parm(Window& window, ObjectRef& target, const OpenParm& parm,
                                        std::string_view class_name, std::int32_t x, std::int32_t y) {
    return WindowLife::open_user_object(window, target, nullptr, class_name, &parm, x, y);
}

std::int32_t open_user_object(Window& window, ObjectRef& target, std::unique_ptr<Control> instance,
                              std::int32_t x, std::int32_t y) {
    // Stopped here because the shared code takes a null instance as the request to create one from
    // the class name.
    if (instance == nullptr)
        return -1;
    return WindowLife::open_user_object(window, target, std::move(instance), "", nullptr, x, y);
}

std::int32_t open_user_object_with_parm(Window& window, ObjectRef& target, std::unique_ptr<Control> instance,
                                        const OpenParm& parm, std::int32_t x, std::int32_t y) {
    if (instance == nullptr)
        return -1;
    return WindowLife::open_user_object(window, target, std::move(instance), "", &parm, x, y);
}

std::int32_t close_user_object(Window& window, const ObjectRef& target) {
    return WindowLife::close_user_object(window, target);
}

} // namespace rt
