// Pictures: their properties.

#include "runtime/ui/picture.h"

namespace rt {

// Holds a picture's file name and two display flags and offers them as properties by name. Each
// setter compares first, so only a real change is stored and then told through changed, under the
// same lower-case name that the table registers.
void Picture::set_picture_name(std::string_view file) {
    if (file == m_picture)
        return;
    // The view does not own its characters, so the name is copied.
    m_picture = std::string(file);
    changed("picturename");
}

void Picture::set_original_size(bool on) {
    if (on == m_original_size)
        return;
    m_original_size = on;
    changed("originalsize");
}

void Picture::set_focus_rectangle(bool on) {
    if (on == m_focus_rectangle)
        return;
    m_focus_rectangle = on;
    changed("focusrectangle");
}

const PropertyTable& Picture::class_properties() {
    // Built once, on the first call; later calls return the same table.
    static const PropertyTable table = [] {
        PropertyTable t(&Control::class_properties());
        t.add("picturename", &Picture::picture_name, &Picture::set_picture_name);
        t.add("originalsize", &Picture::has_original_size, &Picture::set_original_size);
        t.add("border", &Control::has_border, &Control::set_border);
        t.add("borderstyle", &Control::border_style, &Control::set_border_style);
        t.add("focusrectangle", &Picture::has_focus_rectangle, &Picture::set_focus_rectangle);
        return t;
    }();
    return table;
}

} // namespace rt
