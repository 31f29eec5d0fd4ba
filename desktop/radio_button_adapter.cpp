// Radio buttons: the control's caption and checked state. The runtime forms the groups (by holder
// and group box), so Qt's own exclusive groups are off: a click is the control's click, and the
// others of its group are unchecked by the runtime, each telling its widget.

#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/ui/radio_button.h"

#include <QRadioButton>

namespace desktop {

namespace {

class RadioButtonAdapter final : public ControlAdapter {
public:
    RadioButtonAdapter(rt::RadioButton& control, WindowView& view) : ControlAdapter(control, view) {
        m_button = new QRadioButton(parent_widget());
        m_button->setAutoExclusive(false);
        QObject::connect(m_button, &QRadioButton::clicked, this, [this] {
            deliver_click();
            sync("checked");
        });
        set_widget(m_button, false);
    }

protected:
    void sync_kind(std::string_view property) override {
        const auto& c = *static_cast<rt::RadioButton*>(control());
        if (property.empty() || property == "text")
            set_caption(*m_button, qt_text(c.text()));
        if (property.empty() || property == "checked")
            m_button->setChecked(c.is_checked());
        if (property.empty() || property == "lefttext")
            m_button->setLayoutDirection(c.has_left_text() ? Qt::RightToLeft : Qt::LeftToRight);
    }

private:
    QRadioButton* m_button;
};

const AdapterRegistration k_radio_button("radiobutton", &make_adapter<rt::RadioButton, RadioButtonAdapter>);

} // namespace

} // namespace desktop
