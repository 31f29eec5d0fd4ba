#pragma once
// Multi-line edits: Enter typed in one is a line break ("\r\n"), not a commit and not the
// window's default button; the change is committed when the focus leaves.

#include "runtime/ui/edit_control.h"

namespace rt {

class MultiLineEdit : public EditControl {
public:
    bool has_vscroll() const { return m_vscroll; }
    void set_vscroll(bool on);
    bool has_hscroll() const { return m_hscroll; }
    void set_hscroll(bool on);

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

protected:
    bool key_enter() override;

private:
    bool m_vscroll{false};
    bool m_hscroll{false};
};

} // namespace rt
