// Radio buttons: the group (by holder and group box), checking, and a person's click.

#include "runtime/ui/radio_button.h"

#include "runtime/ui/group_box.h"

namespace rt {

namespace {

// The innermost group box of the holder that encloses the control's top-left corner, or null.
const GroupBox* enclosing_box(const Control& control) {
    // Group boxes are siblings of the radio buttons, not their parents. Membership follows from
    // position alone and is worked out afresh on each call, so moving a control or a box can
    // change the group.
    const GroupBox* best = nullptr;
    if (control.parent() == nullptr)
        return nullptr;
    for (const auto& child : control.parent()->children()) {
        const auto* box = dynamic_cast<const GroupBox*>(child.get());
        if (box == nullptr || !box->encloses(control.x(), control.y()))
            continue;
        // The smallest area counts as innermost; on a tie the earlier child stays. The products
        // are taken in 64 bits so that large sizes cannot overflow.
        if (best == nullptr || static_cast<std::int64_t>(box->width()) * box->height() <
                                   static_cast<std::int64_t>(best->width()) * best->height())
            best = box;
    }
    return best;
}

} // namespace

std::vector<RadioButton*> RadioButton::group() const {
    std::vector<RadioButton*> result;
    if (parent() == nullptr) {
        // Without a holder there are no siblings to search, so the group is this button alone.
        result.push_back(const_cast<RadioButton*>(this));
        return result;
    }
    const GroupBox* box = enclosing_box(*this);
    for (const auto& child : parent()->children()) {
        auto* radio = dynamic_cast<RadioButton*>(child.get());
        // Boxes are compared by address; two nulls match, which puts the buttons outside every box
        // into one group.
        if (radio != nullptr && enclosing_box(*radio) == box)
            result.push_back(radio);
    }
    return result;
}

void RadioButton::set_checked(bool checked) {
    if (checked && m_automatic) {
        // Runs before the equality test below, so checking a button that is already checked still
        // clears any other checked one. The others go first, so this call never leaves two checked
        // in between.
        for (RadioButton* other : group()) {
            if (other != this && other->m_checked) {
                other->m_checked = false;
                other->changed("checked");
            }
        }
    }
    if (checked == m_checked)
        return;
    m_checked = checked;
    changed("checked");
}

void RadioButton::set_automatic(bool on) {
    if (on == m_automatic)
        return;
    m_automatic = on;
    changed("automatic");
}

void RadioButton::set_left_text(bool on) {
    if (on == m_left_text)
        return;
    m_left_text = on;
    changed("lefttext");
}

void RadioButton::click_action() {
    // A button that is not automatic keeps its state here and leaves it to the clicked handler. An
    // automatic one is checked first, so the handler sees the new state.
    if (m_automatic)
        set_checked(true);
    raise("clicked");
}

namespace {

bool is_arrow(Key key) {
    return key == Key::UpArrow || key == Key::DownArrow || key == Key::LeftArrow || key == Key::RightArrow;
}

} // namespace

bool RadioButton::handles_key(Key key, Modifiers modifiers) const {
    return is_arrow(key) && !modifiers.ctrl && !modifiers.alt && !modifiers.shift;
}

void RadioButton::own_key(Key key, Modifiers modifiers) {
    (void)modifiers;
    const std::vector<RadioButton*> members = group();
    const auto n = static_cast<long>(members.size());
    long at = 0;
    while (at < n && members[static_cast<std::size_t>(at)] != this)
        ++at;
    const long step = key == Key::DownArrow || key == Key::RightArrow ? 1 : -1;
    // Stops at n - 1 steps, so the search never comes back to this button; alone in its group, it
    // does nothing.
    for (long k = 1; k < n; ++k) {
        // The added n mends C++'s negative remainder: with three members, Up from 0 gives -1, then
        // 2, while Down from 2 gives 3, then 0.
        RadioButton* next = members[static_cast<std::size_t>(((at + step * k) % n + n) % n)];
        if (!next->accepts_input())
            continue;
        // Moving the focus can run handlers that destroy or disable the target, so both are
        // checked again before the click.
        ObjectRef target = next->ref();
        if (next->user_focus() && target.is_valid() && next->accepts_input())
            next->click_action();
        return;
    }
}

const PropertyTable& RadioButton::class_properties() {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::class_properties());
        t.add("text", &Control::text, &Control::set_text);
        t.add("checked", &RadioButton::is_checked, &RadioButton::set_checked);
        t.add("automatic", &RadioButton::is_automatic, &RadioButton::set_automatic);
        t.add("lefttext", &RadioButton::has_left_text, &RadioButton::set_left_text);
        return t;
    }();
    return table;
}

} // namespace rt
