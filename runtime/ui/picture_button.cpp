// Picture buttons: their properties.

#include "runtime/ui/picture_button.h"

namespace rt {

// Holds the pictures, the size flag and the tip that a picture button adds to a command button,
// and offers them as properties by name. Each setter returns early on an equal value; otherwise it
// stores first and calls changed after, so whoever is told can already read the new value.
void PictureButton::set_picture_name(std::string_view file) {
    if (file == m_picture)
        return;
    m_picture = std::string(file);
    changed("picturename");
}

void PictureButton::set_disabled_name(std::string_view file) {
    if (file == m_disabled)
        return;
    m_disabled = std::string(file);
    changed("disabledname");
}

void PictureButton::set_original_size(bool on) {
    if (on == m_original_size)
        return;
    m_original_size = on;
    changed("originalsize");
}

void PictureButton::set_tooltip(std::string_view tip) {
    if (tip == m_tooltip)
        return;
    m_tooltip = std::string(tip);
    changed("tooltip");
}

const PropertyTable& PictureButton::class_properties() {
    static const PropertyTable table = [] {
        // The base is CommandButton's table, not Control's, so a name not added below is looked up
        // among the command button's properties next.
        PropertyTable t(&CommandButton::class_properties());
        t.add("picturename", &PictureButton::picture_name, &PictureButton::set_picture_name);
        t.add("disabledname", &PictureButton::disabled_name, &PictureButton::set_disabled_name);
        t.add("originalsize", &PictureButton::has_original_size, &PictureButton::set_original_size);
        t.add("tooltip", &PictureButton::tooltip, &PictureButton::set_tooltip);
        return t;
    }();
    return table;
}

} // namespace rt
