// Check boxes: the control's caption and checked state; the person's click is the control's click,
// which turns the state over (or not, for a box that is not automatic).

#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/ui/check_box.h"

#include <QCheckBox>

namespace desktop {

namespace {

class CheckBoxAdapter final : public ControlAdapter {
public:
    CheckBoxAdapter(rt::CheckBox& control, WindowView& view) : ControlAdapter(control, view) {
        m_box = new QCheckBox(parent_widget());
        QObject::connect(m_box, &QCheckBox::clicked, this, [this] {
            deliver_click();
            // Qt turned the box over already; the control says what it is.
            sync("checked");
        });
        set_widget(m_box, false);
    }

protected:
    void sync_kind(std::string_view property) override {
        const auto& c = *static_cast<rt::CheckBox*>(control());
        if (property.empty() || property == "text")
            set_caption(*m_box, qt_text(c.text()));
        if (property.empty() || property == "checked")
            m_box->setChecked(c.is_checked());
        if (property.empty() || property == "lefttext")
            m_box->setLayoutDirection(c.has_left_text() ? Qt::RightToLeft : Qt::LeftToRight);
    }

private:
    QCheckBox* m_box;
};

const AdapterRegistration k_check_box("checkbox", &make_adapter<rt::CheckBox, CheckBoxAdapter>);

} // namespace

} // namespace desktop
