#pragma once
// Radio buttons: a caption and a checked state. An automatic radio button (the default) that is
// checked, by the person or by a script, unchecks the others of its group: the radio buttons of
// the same holder inside the same innermost group box (or outside every group box). A person's
// click checks it and raises clicked, also when it was checked already. The arrow keys move the
// focus to the next (Down, Right) or previous (Up, Left) radio button of the group that takes
// input, round the group's end, and check it as a click does.

#include "runtime/ui/control.h"

#include <vector>

namespace rt {

class RadioButton : public Control {
public:
    bool is_checked() const { return m_checked; }
    void set_checked(bool checked);
    bool is_automatic() const { return m_automatic; }
    void set_automatic(bool on);
    bool has_left_text() const { return m_left_text; }
    void set_left_text(bool on);

    // The radio buttons of its group, itself included, in creation order.
    std::vector<RadioButton*> group() const;

    bool takes_focus() const override { return true; }

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

protected:
    void click_action() override;
    bool handles_key(Key key, Modifiers modifiers) const override;
    void own_key(Key key, Modifiers modifiers) override;

private:
    bool m_checked{false};
    bool m_automatic{true};
    bool m_left_text{false};
};

} // namespace rt
