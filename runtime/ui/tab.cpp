// Tab controls: pages, the selected page with its vetoable change, page layout and a person's
// click on a tab header.

#include "runtime/ui/tab.h"

#include "runtime/core/convert.h"
#include "runtime/core/text.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/paint/units.h"
#include "runtime/ui/window.h"

namespace rt {

namespace {

constexpr std::int32_t page_inset_px = 4;
constexpr std::int32_t header_px = 24;

// Climbs the parent chain starting with the control itself, so the holder counts as inside itself.
// A null control, as when nothing has the focus, gives false.
bool is_inside(const Control* control, const Control& holder) {
    for (const Object* o = control; o != nullptr; o = o->parent()) {
        if (o == &holder)
            return true;
    }
    return false;
}

} // namespace

// Page numbers come from this list, which is rebuilt from the children on each call. Children that
// are no tab pages are skipped and take no number.
std::vector<TabPage*> Tab::pages() const {
    std::vector<TabPage*> result;
    for (const auto& child : children()) {
        if (auto* p = dynamic_cast<TabPage*>(child.get()))
            result.push_back(p);
    }
    return result;
}

TabPage* Tab::page(std::int16_t index) const {
    std::vector<TabPage*> all = pages();
    // The range test comes before the subtraction below, so 0 or a negative index gives null
    // instead of a huge size_t.
    if (index < 1 || index > static_cast<std::int16_t>(all.size()))
        return nullptr;
    return all[static_cast<std::size_t>(index - 1)];
}

TabPage& Tab::add_page(std::string_view name, std::string_view text) {
    return add_page<TabPage>(name, text);
}

std::int16_t Tab::selected_tab() const {
    const std::int16_t count = page_count();
    if (count == 0)
        return 0;
    // m_selected is 0 until a page is chosen and may exceed the count when pages go away. Both
    // cases fall back to the first page: a stored 4 with 3 pages reads as 1.
    return m_selected >= 1 && m_selected <= count ? m_selected : 1;
}

bool Tab::set_selected_tab(std::int16_t index) {
    if (page(index) == nullptr)
        return false;
    // Compares the stored value, not selected_tab(): choosing page 1 on a new tab turns the stored
    // 0 into 1 and reports a change, though the getter answered 1 before.
    if (index != m_selected) {
        m_selected = index;
        changed("selectedtab");
    }
    return true;
}

std::int32_t Tab::select_tab(std::int16_t index) {
    TabPage* target = page(index);
    if (target == nullptr)
        return -1;
    const std::int16_t old = selected_tab();
    if (old == index)
        return 1;
    // The event's script may destroy this tab or remove pages. The reference tells whether the tab
    // still exists before a member is touched, and the index is looked up again.
    ObjectRef self = ref();
    Value kept = trigger_event(*this, "selectionchanging", {Value(old), Value(index)});
    if (!self.is_valid() || page(index) == nullptr)
        return -1;
    // Only a numeric 1 refuses; a result that is not numeric lets the change go on.
    if (kept.is_numeric() && to_long(kept) == 1)
        return -1;
    // The focus does not stay on a control of a page that is no longer shown.
    if (Window* w = window()) {
        TabPage* old_page = page(old);
        if (old_page != nullptr && is_inside(w->focused(), *old_page))
            w->move_focus(nullptr);
        // Moving the focus can end the tab's life too, so the reference is tested once more before
        // m_selected is written.
        if (!self.is_valid())
            return -1;
    }
    // Stored before selectionchanged is raised, so a script for that event already finds the new
    // page selected.
    m_selected = index;
    changed("selectedtab");
    trigger_event(*this, "selectionchanged", {Value(old), Value(index)});
    return 1;
}

std::int32_t Tab::select_tab(const TabPage& target) {
    // This is the place in the page's own tab. For a page of another tab it would name the wrong
    // page here, hence the owner test below.
    std::int16_t index = target.index();
    return target.tab() == this ? select_tab(index) : -1;
}

std::int32_t Tab::select_tab(std::string_view page_name) {
    const std::string wanted = lower(page_name);
    for (TabPage* p : pages()) {
        // Both names are lowercased, so case does not matter; of two pages with the same name the
        // first is taken.
        if (lower(p->name()) == wanted)
            return select_tab(*p);
    }
    return -1;
}

void Tab::set_bold_selected_text(bool on) {
    if (on == m_bold_selected_text)
        return;
    m_bold_selected_text = on;
    changed("boldselectedtext");
}

void Tab::layout_pages() {
    // A tab of 3031 x 1692 units is 663 x 423 pixels. Taking off 8 and 28 leaves 655 x 395 pixels,
    // which is 2994 x 1580 units.
    const std::int32_t w_px = units_to_pixels(width(), Axis::Horizontal) - 2 * page_inset_px;
    const std::int32_t h_px = units_to_pixels(height(), Axis::Vertical) - header_px - page_inset_px;
    const std::int32_t px = pixels_to_units(page_inset_px, Axis::Horizontal);
    const std::int32_t py = pixels_to_units(header_px, Axis::Vertical);
    // A tab smaller than its header and insets would give negative sizes; they are cut to 0.
    const std::int32_t pw = std::max(0, pixels_to_units(w_px, Axis::Horizontal));
    const std::int32_t ph = std::max(0, pixels_to_units(h_px, Axis::Vertical));
    for (TabPage* p : pages()) {
        p->move(px, py);
        p->resize(pw, ph);
    }
}

bool Tab::user_select_tab(std::int16_t index) {
    TabPage* target = page(index);
    if (target == nullptr || !accepts_input() || !target->is_visible() || !target->is_enabled())
        return false;
    // Activating the window can run scripts that destroy or disable the tab, so both are tested
    // again before the selection.
    ObjectRef self = ref();
    window()->user_activate();
    if (self.is_valid() && accepts_input())
        select_tab(index);
    // True means the click was taken, not that the page changed: selectionchanging may have kept
    // the old one.
    return true;
}

const PropertyTable& Tab::class_properties() {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::class_properties());
        t.add("selectedtab", &Tab::selected_tab, &Tab::set_selected_tab);
        t.add("boldselectedtext", &Tab::is_bold_selected_text, &Tab::set_bold_selected_text);
        return t;
    }();
    return table;
}

} // namespace rt
