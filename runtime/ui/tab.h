#pragma once
// Tab controls: pages in creation order, one of them selected (1-based SelectedTab; the first
// page until another is chosen). SelectTab raises selectionchanging(oldindex, newindex) at once,
// before it returns; a result of 1 keeps the current page, and only then is the change refused.
// After a change, selectionchanged(oldindex, newindex) runs. A person's click on a tab header
// (user_select_tab) takes the same road.
//
// The tab control lays its pages out: each page stands 4 pixels in from the tab's left, right and
// bottom edges and below a header row of 24 pixels, converted to layout units; the pages move
// and resize with the tab.

#include "runtime/ui/control.h"
#include "runtime/ui/tab_page.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace rt {

class Tab : public Control {
public:
    std::vector<TabPage*> pages() const;
    // The page at a 1-based index, or null.
    TabPage* page(std::int16_t index) const;
    std::int16_t page_count() const { return static_cast<std::int16_t>(pages().size()); }

    // A new page (of the runtime's tab page class, or of T's registered class) after the others.
    TabPage& add_page(std::string_view name, std::string_view text);
    template <class T> T& add_page(std::string_view name, std::string_view text) {
        T& page = add_control<T>(*this, name);
        page.set_text(text);
        layout_pages();
        return page;
    }

    // 1-based; 0 only without pages.
    std::int16_t selected_tab() const;
    TabPage* selected_page() const { return page(selected_tab()); }
    // The design-time choice of the selected page: no events. False for an index without a page.
    bool set_selected_tab(std::int16_t index);
    // SelectTab by index, page or page name: 1 when the page is selected afterwards, -1 when there
    // is no such page or selectionchanging kept the current one.
    std::int32_t select_tab(std::int16_t index);
    std::int32_t select_tab(const TabPage& page);
    std::int32_t select_tab(std::string_view page_name);

    bool is_bold_selected_text() const { return m_bold_selected_text; }
    void set_bold_selected_text(bool on);

    // Places and sizes every page inside the tab.
    void layout_pages();

    // ---- events (no behaviour of their own) ----
    // 1 keeps the current page.
    virtual std::int32_t selectionchanging(std::int16_t oldindex, std::int16_t newindex) {
        (void)oldindex;
        (void)newindex;
        return 0;
    }
    virtual void selectionchanged(std::int16_t oldindex, std::int16_t newindex) {
        (void)oldindex;
        (void)newindex;
    }

    // ---- what a person does ----
    // A click on the header of the page at `index` (a hidden or disabled page takes no click).
    bool user_select_tab(std::int16_t index);

    bool holds_controls() const override { return true; }

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

protected:
    void geometry_changed() override { layout_pages(); }

private:
    std::int16_t m_selected{0};
    bool m_bold_selected_text{false};
};

} // namespace rt
