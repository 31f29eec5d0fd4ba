// Single-line edits: a line edit showing the control's text; what the person types goes to the
// control as typing over its content (the control keeps what it takes, within its limit), what
// the person pastes as a paste (refused whole over the limit).

#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/ui/single_line_edit.h"

#include <QLineEdit>

namespace desktop {

namespace {

class SingleLineEditAdapter final : public ControlAdapter {
public:
    SingleLineEditAdapter(rt::SingleLineEdit& control, WindowView& view) : ControlAdapter(control, view) {
        m_edit = new QLineEdit(parent_widget());
        QObject::connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
            deliver("type", [&](rt::Control& c) { static_cast<rt::EditControl&>(c).user_type(gbk_text(text)); });
            sync("text");
        });
        route_paste(*m_edit, [this](const QString& text) {
            deliver("paste", [&](rt::Control& c) { static_cast<rt::EditControl&>(c).user_paste(gbk_text(text)); });
            sync("text");
        });
        set_widget(m_edit, true);
    }

    bool takes_typing() const override { return true; }

protected:
    QPalette::ColorRole back_role() const override { return QPalette::Base; }
    QPalette::ColorRole text_role() const override { return QPalette::Text; }

    void sync_kind(std::string_view property) override {
        const auto& c = *static_cast<rt::SingleLineEdit*>(control());
        if (property.empty() || property == "text") {
            const QString text = qt_text(c.text());
            // setText() moves the cursor to the end, so writing an equal text would make it jump
            // after each letter typed mid-word.
            if (m_edit->text() != text)
                m_edit->setText(text);
        }
        if (property.empty() || property == "password")
            m_edit->setEchoMode(c.is_password() ? QLineEdit::Password : QLineEdit::Normal);
        if (property.empty() || property == "displayonly")
            m_edit->setReadOnly(c.is_display_only());
        if (property.empty() || property == "alignment")
            m_edit->setAlignment(edit_alignment(static_cast<int>(c.alignment())));
    }

private:
    QLineEdit* m_edit;
};

const AdapterRegistration k_single_line_edit("singlelineedit",
                                             &make_adapter<rt::SingleLineEdit, SingleLineEditAdapter>);

} // namespace

} // namespace desktop
