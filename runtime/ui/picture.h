#pragma once
// Pictures: a bitmap file by relative path (".\bmp\u_close.bmp"), shown at its own size or at
// the control's; clicked and doubleclicked (a person's double click raises clicked for its first
// click, then doubleclicked). A picture takes no focus.

#include "runtime/ui/control.h"

#include <string>
#include <string_view>

namespace rt {

class Picture : public Control {
public:
    const std::string& picture_name() const { return m_picture; }
    void set_picture_name(std::string_view file);
    bool has_original_size() const { return m_original_size; }
    void set_original_size(bool on);
    bool has_focus_rectangle() const { return m_focus_rectangle; }
    void set_focus_rectangle(bool on);

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

private:
    std::string m_picture;
    bool m_original_size{false};
    bool m_focus_rectangle{false};
};

} // namespace rt
