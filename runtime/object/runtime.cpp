// The runtime's process state: which Runtime is current, and what every run starts with (the
// runtime's own classes first in the library list, the system globals, a headless front end).

#include "runtime/object/runtime.h"

#include "runtime/core/text.h"
#include "runtime/object/application.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/system_objects.h"

#include <stdexcept>

namespace rt {

namespace {

Runtime* g_current = nullptr;

// ClassName() of an object in a value: the class name in lower case.
std::string class_name_of(const Object* object) {
    return lower(object->class_name());
}

} // namespace

Runtime::Runtime() : m_front_end(std::make_unique<HeadlessFrontEnd>()), m_previous(g_current) {
    g_current = this;
    set_object_class_namer(&class_name_of);
    m_libraries.add("runtime", &register_system_classes);
    m_globals.declare_object("message", "message");
    m_globals.declare_object("sqlca", "transaction");
    m_globals.declare_object("sqlda", "dynamicdescriptionarea");
    m_globals.declare_object("sqlsa", "dynamicstagingarea");
    m_globals.declare_object("error", "error");
}

Runtime::~Runtime() {
    // Objects first, while their classes and this runtime are still there: the extensions' (open
    // windows), then the globals'.
    m_window_counter = nullptr;
    while (!m_extensions.empty()) {
        std::unique_ptr<RuntimeExtension> last = std::move(m_extensions.back().object);
        m_extensions.pop_back();
        last.reset();
    }
    m_globals.release_objects();
    m_loop.halt();
    g_current = m_previous;
}

Runtime& Runtime::current() {
    if (g_current == nullptr)
        throw std::logic_error("the runtime is used without an rt::Runtime");
    return *g_current;
}

bool Runtime::exists() {
    return g_current != nullptr;
}

Application* Runtime::application() const {
    return static_cast<Application*>(m_application.get());
}

void Runtime::set_application(Application& application) {
    m_application = application.ref();
}

} // namespace rt
