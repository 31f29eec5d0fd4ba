#pragma once
// Drop-down list boxes: a list of texts (kept in the order added, or in byte order when sorted),
// the selected entry (1-based index, 0 for none) and the text shown. With AllowEdit the person may
// also type a text of their own, read back as Text. selectionchanged(index) runs when the person
// picks another entry, never for SelectItem or a script's change.

#include "runtime/core/value.h"
#include "runtime/ui/edit_control.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class DropDownListBox : public EditControl {
public:
    const std::vector<std::string>& items() const { return m_items; }
    std::int32_t total_items() const { return static_cast<std::int32_t>(m_items.size()); }
    // The entry's 1-based position, or -1. A null text adds nothing.
    std::int32_t add_item(std::string_view text);
    std::int32_t add_item(const Value& text);
    std::int32_t add_item(const char* text) { return add_item(std::string_view(text)); }
    // Before the entry at `index` (beyond the last: at the end); -1 for an index below 1.
    std::int32_t insert_item(std::string_view text, std::int32_t index);
    // The number of entries left, or -1 for an index without an entry.
    std::int32_t delete_item(std::int32_t index);
    // Removes every entry: 1.
    std::int32_t reset();
    // The first entry from `start` on (1-based) whose text begins with `text`; -1 when none.
    std::int32_t find_item(std::string_view text, std::int32_t start = 0) const;
    // SelectItem: selects the entry (its text becomes the control's); 0 clears the selection.
    // Answers the index, or -1 for an index without an entry.
    std::int32_t select_item(std::int32_t index);
    std::int32_t selected_index() const { return m_selected; }

    // With AllowEdit any text; otherwise the text of an entry (which becomes selected), or "" (no
    // selection). Other texts are refused.
    bool set_text(std::string_view text) override;

    bool allows_edit() const { return m_allow_edit; }
    void set_allow_edit(bool on);
    bool is_sorted() const { return m_sorted; }
    void set_sorted(bool on);
    bool has_vscroll() const { return m_vscroll; }
    void set_vscroll(bool on);

    // ---- events (no behaviour of their own) ----
    virtual void selectionchanged(std::int16_t index) { (void)index; }

    // ---- what a person does ----
    // The person picks the entry at `index` from the list (the focus comes here first).
    bool user_select(std::int32_t index);

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

protected:
    std::optional<std::string> accept_typing(std::string_view text) override;

private:
    void show_selected();

    std::vector<std::string> m_items;
    std::int32_t m_selected{0};
    bool m_allow_edit{false};
    bool m_sorted{true};
    bool m_vscroll{false};
};

} // namespace rt
