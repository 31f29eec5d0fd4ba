// Drop-down list boxes: entries, selection, the shown text, and a person's pick from the list.

#include "runtime/ui/drop_down_list_box.h"

#include <algorithm>

namespace rt {

// Keeps three things in step: the entries, the 1-based selection (0 for none) and the text shown.
// Adding or deleting entries shifts the selection so that it stays on the same entry. Scripts
// change the selection through select_item and set_text, which raise no selectionchanged; a
// person's pick goes through user_select, which raises it and also leaves a change to commit.
std::int32_t DropDownListBox::add_item(std::string_view text) {
    auto at = m_items.end();
    if (m_sorted)
        at = std::upper_bound(
            m_items.begin(), m_items.end(), text,
            [](std::string_view a, const std::string& b) { return a < std::string_view(b); });
    // Worked out before the insert, which invalidates the iterator.
    const auto index = static_cast<std::int32_t>(at - m_items.begin()) + 1;
    m_items.insert(at, std::string(text));
    if (m_selected >= index)
        ++m_selected;
    changed("items");
    return index;
}

std::int32_t DropDownListBox::add_item(const Value& text) {
    if (text.is_null() || text.type() != ValueType::String)
        return -1;
    return add_item(std::string_view(text.as_string()));
}

std::int32_t DropDownListBox::insert_item(std::string_view text, std::int32_t index) {
    if (index < 1)
        return -1;
    // With three entries an index of 9 becomes 4, the place after the last.
    const std::int32_t at = std::min(index, total_items() + 1);
    m_items.insert(m_items.begin() + (at - 1), std::string(text));
    if (m_selected >= at)
        ++m_selected;
    changed("items");
    return at;
}

std::int32_t DropDownListBox::delete_item(std::int32_t index) {
    if (index < 1 || index > total_items())
        return -1;
    m_items.erase(m_items.begin() + (index - 1));
    // Deleting entry 1 while entry 3 is selected leaves 2 selected, which is the same entry.
    if (m_selected == index) {
        m_selected = 0;
        // An editable box keeps its text, since that need not come from the list.
        if (!m_allow_edit)
            Control::set_text("");
    } else if (m_selected > index) {
        --m_selected;
    }
    changed("items");
    return total_items();
}

std::int32_t DropDownListBox::reset() {
    m_items.clear();
    m_selected = 0;
    if (!m_allow_edit)
        EditControl::set_text("");
    changed("items");
    return 1;
}

std::int32_t DropDownListBox::find_item(std::string_view text, std::int32_t start) const {
    // A start of 0 or below begins at the first entry, and the search does not wrap round. An
    // empty text matches the first entry looked at.
    for (std::int32_t i = std::max(start, 1); i <= total_items(); ++i) {
        if (std::string_view(m_items[static_cast<std::size_t>(i - 1)]).starts_with(text))
            return i;
    }
    return -1;
}

std::int32_t DropDownListBox::select_item(std::int32_t index) {
    if (index < 0 || index > total_items())
        return -1;
    m_selected = index;
    show_selected();
    changed("selected");
    return index;
}

void DropDownListBox::show_selected() {
    // Calls the base directly, because this class's own set_text looks the text up again: with two
    // equal entries, selecting the second would fall back to the first.
    EditControl::set_text(m_selected > 0 ? m_items[static_cast<std::size_t>(m_selected - 1)] : std::string());
}

bool DropDownListBox::set_text(std::string_view text) {
    if (m_allow_edit)
        return EditControl::set_text(text);
    if (text.empty()) {
        m_selected = 0;
        return EditControl::set_text(text);
    }
    // The whole text must match byte for byte; among equal entries the first is selected.
    auto it = std::find(m_items.begin(), m_items.end(), text);
    if (it == m_items.end())
        return false;
    m_selected = static_cast<std::int32_t>(it - m_items.begin()) + 1;
    return EditControl::set_text(text);
}

void DropDownListBox::set_allow_edit(bool on) {
    if (on == m_allow_edit)
        return;
    m_allow_edit = on;
    changed("allowedit");
}

void DropDownListBox::set_sorted(bool on) {
    if (on == m_sorted)
        return;
    m_sorted = on;
    changed("sorted");
}

void DropDownListBox::set_vscroll(bool on) {
    if (on == m_vscroll)
        return;
    m_vscroll = on;
    changed("vscrollbar");
}

std::optional<std::string> DropDownListBox::accept_typing(std::string_view text) {
    if (!m_allow_edit)
        return std::nullopt;
    // A typed text counts as the person's own, even when it equals an entry.
    m_selected = 0;
    return std::string(text);
}

bool DropDownListBox::user_select(std::int32_t index) {
    if (index < 1 || index > total_items() || !accepts_input())
        return false;
    ObjectRef self = ref();
    if (!has_focus()) {
        user_focus();
        if (!self.is_valid() || !accepts_input())
            return false;
    }
    // Picking the selected entry again succeeds without an event, though the focus has moved here.
    if (index == m_selected)
        return true;
    m_selected = index;
    // Marks the text as the person's change, so modified follows at the next commit. Selection and
    // text are both set before the event, so its handler reads the new ones.
    set_typed_text(m_items[static_cast<std::size_t>(index - 1)]);
    changed("selected");
    raise("selectionchanged", {Value(static_cast<std::int16_t>(index))});
    return true;
}

const PropertyTable& DropDownListBox::class_properties() {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::class_properties());
        t.add("text", &Control::text, &Control::set_text);
        t.add("limit", &EditControl::limit, &EditControl::set_limit);
        t.add("allowedit", &DropDownListBox::allows_edit, &DropDownListBox::set_allow_edit);
        t.add("sorted", &DropDownListBox::is_sorted, &DropDownListBox::set_sorted);
        t.add("vscrollbar", &DropDownListBox::has_vscroll, &DropDownListBox::set_vscroll);
        t.add("border", &Control::has_border, &Control::set_border);
        t.add("borderstyle", &Control::border_style, &Control::set_border_style);
        return t;
    }();
    return table;
}

} // namespace rt
