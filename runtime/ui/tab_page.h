#pragma once
// A page of a tab control: a user object whose caption is its tab's text. Its controls are shown
// only while it is the selected page. The tab control places and sizes its pages.

#include "runtime/ui/user_object.h"

#include <string>
#include <string_view>

namespace rt {

class Tab;

class TabPage : public UserObject {
public:
    // The tab control that holds the page, or null.
    Tab* tab() const;
    // Visible and the selected page of its tab.
    bool is_shown() const override;
    bool is_selected() const;
    // The page's 1-based place in its tab, 0 outside one.
    std::int16_t index() const;

    std::int32_t tab_text_color() const { return m_tab_text_color; }
    void set_tab_text_color(std::int32_t color);
    std::int32_t tab_back_color() const { return m_tab_back_color; }
    void set_tab_back_color(std::int32_t color);
    std::int32_t picture_mask_color() const { return m_picture_mask_color; }
    void set_picture_mask_color(std::int32_t color);
    const std::string& picture_name() const { return m_picture_name; }
    void set_picture_name(std::string_view name);

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

private:
    std::int32_t m_tab_text_color{33554432};
    std::int32_t m_tab_back_color{67108864};
    std::int32_t m_picture_mask_color{536870912};
    std::string m_picture_name;
};

} // namespace rt
