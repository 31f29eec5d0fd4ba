#pragma once
// The root of what a person sees: windows, controls and menu items. Each has a visibility, a
// tag, a handle (a number that stands for it while it lives) and a property table (see
// property_table.h); a change of a property is told to the front end.

#include "runtime/core/value.h"
#include "runtime/object/object.h"
#include "runtime/ui/property_table.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

class GraphicObject : public Object {
public:
    GraphicObject();

    bool is_visible() const { return m_visible; }
    void set_visible(bool visible);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }

    const std::string& tag() const { return m_tag; }
    void set_tag(std::string_view tag);

    // A number, never 0, that no other object of the process has.
    std::int32_t handle() const { return m_handle; }

    static const PropertyTable& class_properties();
    virtual const PropertyTable& properties() const { return class_properties(); }

protected:
    // Tells the front end that a property changed.
    void changed(std::string_view property);
    // Gives a member a new value and tells the front end; false when it held that value already.
    template <class T, class V> bool update(T& member, const V& value, std::string_view property) {
        if (member == value)
            return false;
        member = value;
        changed(property);
        return true;
    }
    // Called after the Visible property changed.
    virtual void visibility_changed() {}

private:
    bool m_visible{true};
    std::string m_tag;
    std::int32_t m_handle;
};

// A property by name (without regard to case); a name the object's kind does not have is a
// run-time error.
Value get_property(const GraphicObject& object, std::string_view name);
// Sets a property by name: false when the value is refused (the object is unchanged); a name the
// kind does not have, or a read-only property, is a run-time error.
bool set_property(GraphicObject& object, std::string_view name, const Value& value);

} // namespace rt
