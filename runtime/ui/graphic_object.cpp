// Windows, controls and menu items alike: visibility, tag, handle, the property table's root and
// access to properties by name.

#include "runtime/ui/graphic_object.h"

#include "runtime/core/error.h"
#include "runtime/object/runtime.h"

namespace rt {

namespace {

// Incremented before use, so the first object gets 1 rather than 0, and a number is not handed
// back when its object goes.
std::int32_t g_next_handle = 0;

[[noreturn]] void throw_unknown_property(const GraphicObject& object, std::string_view name) {
    throw RuntimeError("未知的属性：" + object.class_name() + "." + std::string(name));
}

} // namespace

GraphicObject::GraphicObject() : m_handle(++g_next_handle) {
}

// The new value is stored before the front end and then the subclass hook are told, so both read
// the new state. Setting the same value again tells neither.
void GraphicObject::set_visible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    changed("visible");
    visibility_changed();
}

void GraphicObject::set_tag(std::string_view tag) {
    if (tag == m_tag)
        return;
    m_tag = std::string(tag);
    changed("tag");
}

// Objects can be changed while no runtime exists; there is then no front end to tell.
void GraphicObject::changed(std::string_view property) {
    if (Runtime::exists())
        Runtime::current().front_end().object_changed(*this, property);
}

const PropertyTable& GraphicObject::class_properties() {
    // Built on the first call and then shared; the tables of derived kinds chain to their base's.
    static const PropertyTable table = [] {
        PropertyTable t;
        t.add("visible", &GraphicObject::is_visible, &GraphicObject::set_visible);
        t.add("tag", &GraphicObject::tag, &GraphicObject::set_tag);
        return t;
    }();
    return table;
}

Value get_property(const GraphicObject& object, std::string_view name) {
    const Property* p = object.properties().find(name);
    if (p == nullptr)
        throw_unknown_property(object, name);
    return p->get(object);
}

bool set_property(GraphicObject& object, std::string_view name, const Value& value) {
    const Property* p = object.properties().find(name);
    if (p == nullptr)
        throw_unknown_property(object, name);
    if (p->is_read_only())
        throw RuntimeError("只读属性：" + object.class_name() + "." + std::string(name));
    // A refused value answers false here, unlike the two errors above, which throw.
    return p->set(object, value);
}

} // namespace rt
