// Command buttons: a push button with the control's caption (leading blanks kept, "&" underlined);
// the person's click, with the modifier keys held, is the control's click. Enter and Esc reach
// the default and cancel buttons through the window's key routing, not through Qt.

#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/ui/command_button.h"

#include <QPushButton>

namespace desktop {

namespace {

class CommandButtonAdapter final : public ControlAdapter {
public:
    CommandButtonAdapter(rt::CommandButton& control, WindowView& view) : ControlAdapter(control, view) {
        m_button = new QPushButton(parent_widget());
        m_button->setAutoDefault(false);
        QObject::connect(m_button, &QPushButton::clicked, this, [this] { deliver_click(); });
        set_widget(m_button, false);
    }

protected:
    QPalette::ColorRole back_role() const override { return QPalette::Button; }
    QPalette::ColorRole text_role() const override { return QPalette::ButtonText; }

    void sync_kind(std::string_view property) override {
        const auto& c = *static_cast<rt::CommandButton*>(control());
        if (property.empty() || property == "text")
            set_caption(*m_button, qt_text(c.text()));
        if (property.empty() || property == "default")
            m_button->setDefault(c.is_default());
    }

private:
    QPushButton* m_button;
};

const AdapterRegistration k_command_button("commandbutton", &make_adapter<rt::CommandButton, CommandButtonAdapter>);

} // namespace

} // namespace desktop
