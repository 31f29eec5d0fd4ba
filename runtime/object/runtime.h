#pragma once
// The runtime's process state: the library list, the globals, the event loop, the front end and
// the application object. The executable (or a test fixture) makes one Runtime, which is the
// current one until it is destroyed; the free functions (create_object, trigger_event, globals(),
// message_box, ...) work on it. It starts with the runtime's own classes registered and the
// system globals declared. Every object made while it is current must be gone before it is.

#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/front_end.h"
#include "runtime/object/globals.h"
#include "runtime/print/print_job.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace rt {

// Process state that a library above this one keeps with the runtime (the window toolkit's open
// windows, say). See Runtime::extension.
class RuntimeExtension {
public:
    virtual ~RuntimeExtension() = default;
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The current runtime; using the runtime without one is a fault of the program (logic_error).
    static Runtime& current();
    static bool exists();

    LibraryList& libraries() { return m_libraries; }
    Globals& globals() { return m_globals; }
    EventLoop& loop() { return m_loop; }
    FrontEnd& front_end() { return *m_front_end; }
    // The open print jobs of the process, printed through the front end's print sink.
    PrintSpooler& print_spooler() {
        if (!m_print_spooler)
            m_print_spooler = std::make_unique<PrintSpooler>(m_front_end->print_sink());
        return *m_print_spooler;
    }

    // Replaces the front end (a headless one that fails on every box is there from the start).
    template <class F, class... A> F& install_front_end(A&&... args) {
        auto front_end = std::make_unique<F>(std::forward<A>(args)...);
        F& installed = *front_end;
        m_print_spooler.reset(); // its jobs went to the old front end's sink
        m_front_end = std::move(front_end);
        return installed;
    }

    // How many windows are open; the window toolkit supplies the count (0 without it).
    void set_window_counter(std::function<std::size_t()> counter) { m_window_counter = std::move(counter); }
    std::size_t open_window_count() const { return m_window_counter ? m_window_counter() : 0; }

    // The runtime's extension of type T (a RuntimeExtension constructible from Runtime&), made on
    // first use. Extensions are destroyed with the runtime, the last made first, before the
    // globals' objects are released and while this runtime is still the current one.
    template <class T> T& extension() {
        static_assert(std::is_base_of_v<RuntimeExtension, T>, "an extension is a RuntimeExtension");
        for (const Extension& e : m_extensions) {
            if (e.type == std::type_index(typeid(T)))
                return static_cast<T&>(*e.object);
        }
        auto made = std::make_unique<T>(*this);
        T& result = *made;
        m_extensions.push_back(Extension{std::type_index(typeid(T)), std::move(made)});
        return result;
    }
    template <class T> bool has_extension() const {
        for (const Extension& e : m_extensions) {
            if (e.type == std::type_index(typeid(T)))
                return true;
        }
        return false;
    }

    // The application object of the run, or null (also once it is destroyed).
    Application* application() const;
    void set_application(Application& application);

private:
    struct Extension {
        std::type_index type;
        std::unique_ptr<RuntimeExtension> object;
    };

    LibraryList m_libraries;
    std::unique_ptr<FrontEnd> m_front_end;
    std::unique_ptr<PrintSpooler> m_print_spooler; // after m_front_end: destroyed before its sink
    EventLoop m_loop;
    Globals m_globals;
    std::function<std::size_t()> m_window_counter;
    ObjectRef m_application;
    std::vector<Extension> m_extensions;
    Runtime* m_previous{nullptr};
};

inline Runtime& runtime() {
    return Runtime::current();
}
inline Globals& globals() {
    return Runtime::current().globals();
}
inline EventLoop& event_loop() {
    return Runtime::current().loop();
}
inline FrontEnd& front_end() {
    return Runtime::current().front_end();
}
inline LibraryList& libraries() {
    return Runtime::current().libraries();
}

} // namespace rt
