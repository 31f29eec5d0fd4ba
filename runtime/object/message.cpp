// The message object: open parameters and close results between windows.

#include "runtime/object/message.h"

#include "runtime/object/runtime.h"

namespace rt {

// Keeps the object parameter as a reference, with ownership beside it when the message was handed
// the object. Replacing the parameter frees an owned object, but setting the reference already
// held changes nothing, so that object stays alive.
void Message::set_power_object_parm(ObjectRef object) {
    if (object == m_object_parm)
        return;
    m_owned_parm.reset();
    m_object_parm = std::move(object);
}

void Message::set_power_object_parm(std::unique_ptr<Object> owned) {
    m_owned_parm = std::move(owned);
    m_object_parm = m_owned_parm != nullptr ? m_owned_parm->ref() : ObjectRef();
}

void Message::clear_parms() {
    m_string_parm.clear();
    m_double_parm = 0;
    m_object_parm = ObjectRef();
    m_owned_parm.reset();
}

Message* message() {
    if (!Runtime::exists())
        return nullptr;
    Globals& g = globals();
    return g.has("message") ? g.object_as<Message>("message") : nullptr;
}

} // namespace rt
