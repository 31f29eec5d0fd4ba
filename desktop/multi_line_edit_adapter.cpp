// Multi-line edits: a plain text edit; the runtime's "\r\n" line breaks are Qt's "\n". Enter is a
// line break in it, after the window's key routing has seen the key.

#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/ui/multi_line_edit.h"

#include <QPlainTextEdit>

namespace desktop {

namespace {

class MultiLineEditAdapter final : public ControlAdapter {
public:
    MultiLineEditAdapter(rt::MultiLineEdit& control, WindowView& view) : ControlAdapter(control, view) {
        m_edit = new QPlainTextEdit(parent_widget());
        m_edit->setTabChangesFocus(true);
        QObject::connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
            if (is_syncing())
                return;
            const std::string typed = gbk_lines(m_edit->toPlainText());
            deliver("type", [&](rt::Control& c) { static_cast<rt::EditControl&>(c).user_type(typed); });
            sync("text");
        });
        route_paste(*m_edit, [this](const QString& text) {
            const std::string pasted = gbk_lines(text);
            deliver("paste", [&](rt::Control& c) { static_cast<rt::EditControl&>(c).user_paste(pasted); });
            sync("text");
        });
        set_widget(m_edit, true);
        watch(m_edit->viewport(), true);
    }

    QWidget* focus_widget() const override { return m_edit; }
    bool takes_typing() const override { return true; }
    bool keeps_enter() const override { return true; }

protected:
    QPalette::ColorRole back_role() const override { return QPalette::Base; }
    QPalette::ColorRole text_role() const override { return QPalette::Text; }

    void sync_kind(std::string_view property) override {
        const auto& c = *static_cast<rt::MultiLineEdit*>(control());
        if (property.empty() || property == "text") {
            const QString text = qt_lines(c.text());
            // setPlainText resets the cursor and the undo history, so it runs only when the texts
            // differ; otherwise the sync after each keystroke would throw the cursor back to the
            // start.
            if (m_edit->toPlainText() != text)
                m_edit->setPlainText(text);
        }
        if (property.empty() || property == "displayonly")
            m_edit->setReadOnly(c.is_display_only());
        if (property.empty() || property == "vscrollbar")
            m_edit->setVerticalScrollBarPolicy(c.has_vscroll() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        if (property.empty() || property == "hscrollbar") {
            m_edit->setHorizontalScrollBarPolicy(c.has_hscroll() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            // Without a horizontal scroll bar long lines wrap at the edge.
            m_edit->setLineWrapMode(c.has_hscroll() ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        }
    }

private:
    QPlainTextEdit* m_edit;
};

const AdapterRegistration k_multi_line_edit("multilineedit", &make_adapter<rt::MultiLineEdit, MultiLineEditAdapter>);

} // namespace

} // namespace desktop
