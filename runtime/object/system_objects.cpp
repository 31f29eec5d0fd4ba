// Registration of the runtime's own classes: the root, the non-visual kind, the system objects
// and the application object, with the events the runtime itself declares.

#include "runtime/object/system_objects.h"

#include "runtime/object/application.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/message.h"

namespace rt {

void register_system_classes(Library& library) {
    library.add_class("powerobject", "", nullptr, typeid(Object)); // a kind only: never created
    library.add_class<NonVisualObject>("nonvisualobject", "powerobject");
    library.add_class<Message>("message", "nonvisualobject");
    library.add_class<ErrorObject>("error", "nonvisualobject");
    library.add_class<DynamicDescriptionArea>("dynamicdescriptionarea", "nonvisualobject");
    library.add_class<DynamicStagingArea>("dynamicstagingarea", "nonvisualobject");
    library.add_class<Application>("application", "powerobject")
        .event("create", &Application::create)
        .event("open", &Application::open)
        .event("close", &Application::close)
        .event("destroy", &Application::destroy);
}

} // namespace rt
