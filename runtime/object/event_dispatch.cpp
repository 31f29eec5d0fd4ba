// Events by name: lookup through a control's containers and the class chain, trigger and post,
// and the event loop with its queue, nested levels, deferred destruction and the system-error
// box, the one place where a run-time error is caught.

#include "runtime/object/event_dispatch.h"

#include "runtime/object/class_registry.h"
#include "runtime/object/front_end.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"

#include <cassert>
#include <exception>
#include <utility>

namespace rt {

namespace {

const EventEntry* class_event(const Object& object, std::string_view key) {
    const ClassInfo* info = object.class_info();
    return info != nullptr ? info->find_event(key) : nullptr;
}

Value not_declared() {
    return Value(std::int32_t{-1});
}

} // namespace

// Keeps the event stack of the loop in step with the C++ stack.
class FrameGuard {
public:
    FrameGuard(EventLoop& loop, EventLoop::Frame frame) : m_loop(loop) { m_loop.m_frames.push_back(frame); }
    ~FrameGuard() { m_loop.m_frames.pop_back(); }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;

private:
    EventLoop& m_loop;
};

// ---- lookup, trigger, post ----

EventBinding find_event(Object& target, std::string_view event) {
    // A control's script lives in the object that holds it: the nearest container that declares
    // "<path>.<event>" runs it.
    if (!target.name().empty()) {
        std::string path = target.name();
        for (Object* holder = target.parent(); holder != nullptr; holder = holder->parent()) {
            std::string key = path;
            key += '.';
            key += event;
            if (const EventEntry* entry = class_event(*holder, key))
                return {holder, entry};
            if (holder->name().empty())
                break;
            path = holder->name() + "." + path;
        }
    }
    if (const EventEntry* entry = class_event(target, event))
        return {&target, entry};
    return {};
}

bool has_event(Object& target, std::string_view event) {
    return static_cast<bool>(find_event(target, event));
}

Value default_event_result() {
    const Message* m = message();
    return Value(std::int32_t{m != nullptr ? m->return_value() : 0});
}

Value trigger_event(Object& target, std::string_view event, std::span<const Value> args) {
    EventBinding binding = find_event(target, event);
    if (!binding)
        return not_declared();
    EventLoop& loop = event_loop();
    EventLoop::Frame frame{binding.receiver->class_name(), binding.entry->name};
    FrameGuard guard(loop, frame);
    Value result;
    try {
        result = binding.entry->handler(*binding.receiver, args);
    } catch (...) {
        loop.note_error_site(frame);
        throw;
    }
    if (!binding.entry->has_result)
        return Value(std::int32_t{1});
    if (result.type() == ValueType::None)
        return default_event_result();
    return result;
}

Value trigger_event(const ObjectRef& target, std::string_view event, std::span<const Value> args) {
    Object* object = target.get();
    if (object == nullptr)
        throw RuntimeError("空对象引用");
    return trigger_event(*object, event, args);
}

bool post_event(Object& target, std::string_view event, std::span<const Value> args) {
    EventBinding binding = find_event(target, event);
    if (!binding)
        return false;
    event_loop().post(target, event, args);
    return true;
}

// ---- the loop ----

EventLoop::~EventLoop() {
    m_queue.clear();
    m_deferred.clear();
}

void EventLoop::post(Object& target, std::string_view event, std::span<const Value> args) {
    m_queue.push_back(
        Posted{target.ref(), std::string(event), std::vector<Value>(args.begin(), args.end()), depth()});
}

bool EventLoop::is_busy() const {
    std::size_t base = m_levels.empty() ? 0 : m_levels.back();
    return m_frames.size() > base;
}

void EventLoop::note_error_site(const Frame& frame) {
    // The innermost event sees the error first; the events it unwinds through keep its site.
    std::exception_ptr error = std::current_exception();
    if (m_error_site.error == error)
        return;
    m_error_site = ErrorSite{error, std::string(frame.class_name), std::string(frame.event)};
}

template <class F>
bool EventLoop::run_guarded(std::string_view class_name, std::string_view what, F&& action) {
    bool ok = true;
    {
        FrameGuard guard(*this, Frame{class_name, what});
        try {
            action();
        } catch (const FrontEndScriptError&) {
            throw; // a test's script has a gap: the test must fail there
        } catch (const HaltSignal&) {
            halt();
            if (depth() > 0)
                throw; // up through the nested loops to the run
            ok = false;
        } catch (const std::exception& e) {
            // A run-time error (or any other error of a script) ends what was running; the
            // application goes on.
            std::exception_ptr error = std::current_exception();
            ErrorSite site = m_error_site.error == error
                                 ? m_error_site
                                 : ErrorSite{error, std::string(class_name), std::string(what)};
            m_error_site = {};
            report_error(e.what(), site.class_name, site.event);
            ok = false;
        }
    }
    free_deferred();
    return ok;
}

void EventLoop::report_error(const std::string& message, std::string_view class_name, std::string_view what) {
    message_box("错误", system_error_text(message, class_name, what), Icon::StopSign, Buttons::OK, 1);
}

std::string system_error_text(std::string_view message, std::string_view class_name, std::string_view event) {
    std::string text(message);
    text += "\r\n对象：";
    text += class_name;
    text += "\r\n事件：";
    text += event;
    return text;
}

Value EventLoop::dispatch(Object& target, std::string_view event, std::span<const Value> args) {
    Value result;
    bool ok = run_guarded(target.class_name(), event, [&] { result = trigger_event(target, event, args); });
    run_pending();
    return ok ? result : Value();
}

bool EventLoop::run(std::string_view what, const std::function<void()>& action) {
    bool ok = run_guarded("", what, action);
    run_pending();
    return ok;
}

std::size_t EventLoop::run_pending() {
    std::size_t ran = 0;
    const int level = depth();
    while (!m_halted && !is_busy()) {
        auto it = m_queue.begin();
        while (it != m_queue.end() && it->level < level)
            ++it;
        if (it == m_queue.end())
            break;
        Posted posted = std::move(*it);
        m_queue.erase(it);
        Object* target = posted.target.get();
        if (target == nullptr)
            continue; // destroyed since it was posted
        run_guarded(target->class_name(), posted.event,
                    [&] { trigger_event(*target, posted.event, posted.args); });
        ++ran;
    }
    return ran;
}

EventLoop::NestedLoop::NestedLoop(EventLoop& loop) : m_loop(loop) {
    m_loop.m_levels.push_back(m_loop.m_frames.size());
}

EventLoop::NestedLoop::~NestedLoop() {
    m_loop.m_levels.pop_back();
    // What the nested loop left behind waits for the loop around it.
    const int level = m_loop.depth();
    for (Posted& p : m_loop.m_queue) {
        if (p.level > level)
            p.level = level;
    }
}

void EventLoop::destroy_later(std::unique_ptr<Object> object) {
    if (object == nullptr)
        return;
    assert(object->parent() == nullptr && "a child is destroyed through its parent");
    std::exception_ptr error;
    try {
        detail::run_destructor_events(*object);
    } catch (...) {
        error = std::current_exception();
    }
    detail::expire_object(*object);
    m_deferred.push_back(std::move(object));
    free_deferred();
    if (error)
        std::rethrow_exception(error);
}

void EventLoop::free_deferred() {
    if (!m_frames.empty())
        return;
    // Freeing may run C++ destructors that defer again; take the list first.
    while (!m_deferred.empty()) {
        std::vector<std::unique_ptr<Object>> doomed = std::move(m_deferred);
        m_deferred.clear();
        doomed.clear();
    }
}

void EventLoop::halt() {
    m_halted = true;
    m_queue.clear();
}

} // namespace rt
