// The application object: the system objects of create and destroy, and the run from start to
// end, halt with close processing included.

#include "runtime/object/application.h"

#include "runtime/object/event_dispatch.h"
#include "runtime/object/runtime.h"

namespace rt {

namespace {

// Takes the application from start to end by running its events through the runtime's event loop.
// start makes the automatic globals before create and open, and end runs close and destroy before
// releasing them. The flags m_started, m_closed and m_ended let each phase run once, even when
// halt_close has already run close before end is reached.
constexpr std::string_view created_order[] = {"message", "sqlca", "sqlda", "sqlsa", "error"};
constexpr std::string_view destroyed_order[] = {"sqlca", "sqlda", "sqlsa", "error", "message"};

} // namespace

void Application::create() {
    Globals& g = globals();
    for (std::string_view name : created_order)
        g.create_object(name);
}

void Application::open(const std::string& commandline) {
    (void)commandline;
}

void Application::close() {
}

void Application::destroy() {
    Globals& g = globals();
    for (std::string_view name : destroyed_order) {
        if (g.object(name) != nullptr)
            g.destroy_object(name);
    }
}

bool Application::start(std::string_view commandline) {
    Runtime& r = Runtime::current();
    if (m_started)
        return is_running();
    m_started = true;
    r.set_application(*this);
    EventLoop& loop = r.loop();
    loop.run("globals", [] { globals().instantiate_auto(); });
    // A halt in one step skips the remaining ones, so open never runs after a halt in create.
    if (!loop.is_halted())
        loop.run("create", [this] { trigger_event(*this, "create"); });
    if (!loop.is_halted())
        loop.dispatch(*this, "open", {Value(std::string(commandline))});
    return is_running();
}

bool Application::is_running() const {
    Runtime& r = Runtime::current();
    return m_started && !m_ended && !r.loop().is_halted() && r.open_window_count() > 0;
}

void Application::run(std::string_view commandline) {
    start(commandline);
    // is_running is tested first, so a run left without a window does not ask for input.
    while (is_running() && Runtime::current().front_end().process_input()) {
    }
    end();
}

void Application::run_close() {
    if (m_closed)
        return;
    // Set before the event runs, so that a halt_close called from within close does not trigger it
    // again.
    m_closed = true;
    event_loop().run("close", [this] { trigger_event(*this, "close"); });
}

void Application::end() {
    if (m_ended)
        return;
    m_ended = true;
    EventLoop& loop = event_loop();
    run_close();
    loop.run("destroy", [this] { trigger_event(*this, "destroy"); });
    loop.run("globals", [] { globals().release_objects(); });
}

void Application::halt_close() {
    run_close();
    // Comes after run_close, because halting stops the run; the throw then leaves the calling
    // script.
    event_loop().halt();
    throw HaltSignal{};
}

Application* application() {
    return Runtime::exists() ? Runtime::current().application() : nullptr;
}

} // namespace rt
