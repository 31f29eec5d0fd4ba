#pragma once
// The message object (class "message", global `message`): it carries the parameter of an open
// from the opener to the opened window, and the result of a close back to the opener.

#include "runtime/object/system_objects.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {

class Message : public NonVisualObject {
public:
    const std::string& string_parm() const { return m_string_parm; }
    void set_string_parm(std::string text) { m_string_parm = std::move(text); }

    double double_parm() const { return m_double_parm; }
    void set_double_parm(double number) { m_double_parm = number; }

    // The object parameter: an object someone else owns (a DataWindow control), or an object the
    // message owns (a structure handed over as an open parameter or close result).
    ObjectRef power_object_parm() const { return m_object_parm; }
    void set_power_object_parm(ObjectRef object);
    void set_power_object_parm(std::unique_ptr<Object> owned);

    std::int32_t return_value() const { return m_return_value; }
    void set_return_value(std::int32_t value) { m_return_value = value; }

    // A close without a result: the string parameter "", the number 0 and no object, so no
    // answer of an earlier dialog is ever read again.
    void clear_parms();

private:
    std::string m_string_parm;
    double m_double_parm{0};
    ObjectRef m_object_parm;
    std::unique_ptr<Object> m_owned_parm;
    std::int32_t m_return_value{0};
};

// The object held by the global `message`, or null when it holds none.
Message* message();

} // namespace rt
