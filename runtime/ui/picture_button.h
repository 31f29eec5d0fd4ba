#pragma once
// Picture buttons: a command button that shows a picture (a file by relative path), another one
// while disabled, and optionally its caption; and the tip the screen shows while the pointer
// rests on it ("" for none).

#include "runtime/ui/command_button.h"

#include <string>
#include <string_view>

namespace rt {

class PictureButton : public CommandButton {
public:
    const std::string& picture_name() const { return m_picture; }
    void set_picture_name(std::string_view file);
    const std::string& disabled_name() const { return m_disabled; }
    void set_disabled_name(std::string_view file);
    bool has_original_size() const { return m_original_size; }
    void set_original_size(bool on);
    const std::string& tooltip() const { return m_tooltip; }
    void set_tooltip(std::string_view tip);

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

private:
    std::string m_picture;
    std::string m_disabled;
    bool m_original_size{false};
    std::string m_tooltip;
};

} // namespace rt
