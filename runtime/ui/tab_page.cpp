// Tab pages: where a page stands in its tab and its tab's looks.

#include "runtime/ui/tab_page.h"

#include "runtime/ui/tab.h"

namespace rt {

Tab* TabPage::tab() const {
    // The cast gives null both for a page without a parent and for one held by something other
    // than a tab.
    return dynamic_cast<Tab*>(parent());
}

bool TabPage::is_selected() const {
    const Tab* t = tab();
    // selected_page() falls back to the first page, so that page counts as selected before any
    // choice was made.
    return t != nullptr && t->selected_page() == this;
}

bool TabPage::is_shown() const {
    return is_visible() && is_selected();
}

// Searches the list that Tab::page() indexes, so the result can be passed back to it: the third
// page is found at i = 2 and gives 3. The place is not stored and follows changes among the tab's
// children.
std::int16_t TabPage::index() const {
    const Tab* t = tab();
    if (t == nullptr)
        return 0;
    std::vector<TabPage*> pages = t->pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i] == this)
            return static_cast<std::int16_t>(i + 1);
    }
    return 0;
}

void TabPage::set_tab_text_color(std::int32_t color) {
    if (color == m_tab_text_color)
        return;
    // Stored before changed() runs, so a reader called from there gets the new color; an equal
    // color never gets this far.
    m_tab_text_color = color;
    changed("tabtextcolor");
}

void TabPage::set_tab_back_color(std::int32_t color) {
    if (color == m_tab_back_color)
        return;
    m_tab_back_color = color;
    changed("tabbackcolor");
}

void TabPage::set_picture_mask_color(std::int32_t color) {
    if (color == m_picture_mask_color)
        return;
    m_picture_mask_color = color;
    changed("picturemaskcolor");
}

void TabPage::set_picture_name(std::string_view name) {
    if (name == m_picture_name)
        return;
    // The view's characters are copied, so the caller's text need not outlive the call.
    m_picture_name = std::string(name);
    changed("picturename");
}

const PropertyTable& TabPage::class_properties() {
    static const PropertyTable table = [] {
        // Chained to UserObject's table, so the entries below are just what a page adds to a user
        // object.
        PropertyTable t(&UserObject::class_properties());
        t.add("tabtextcolor", &TabPage::tab_text_color, &TabPage::set_tab_text_color);
        t.add("tabbackcolor", &TabPage::tab_back_color, &TabPage::set_tab_back_color);
        t.add("picturemaskcolor", &TabPage::picture_mask_color, &TabPage::set_picture_mask_color);
        t.add("picturename", &TabPage::picture_name, &TabPage::set_picture_name);
        return t;
    }();
    return table;
}

} // namespace rt
