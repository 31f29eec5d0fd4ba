// Static texts: a label with the control's caption, alignment, border and disabled look; the
// person's click and double click raise the control's events.

#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/ui/static_text.h"

namespace desktop {

namespace {

Qt::Alignment qt_alignment(rt::Alignment alignment) {
    switch (alignment) {
    case rt::Alignment::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case rt::Alignment::Center:
        return Qt::AlignHCenter | Qt::AlignTop;
    case rt::Alignment::Justify:
        return Qt::AlignJustify | Qt::AlignTop;
    case rt::Alignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

class StaticTextAdapter final : public ControlAdapter {
public:
    StaticTextAdapter(rt::StaticText& control, WindowView& view) : ControlAdapter(control, view) {
        m_label = new ClickLabel(parent_widget());
        m_label->setTextFormat(Qt::PlainText);
        m_label->setWordWrap(true);
        m_label->on_click = [this] { deliver_click(); };
        m_label->on_double_click = [this] { deliver_double_click(); };
        set_widget(m_label, false);
    }

protected:
    void sync_kind(std::string_view property) override {
        const auto& c = *static_cast<rt::StaticText*>(control());
        if (property.empty() || property == "text")
            m_label->setText(plain_caption(qt_text(c.text())));
        if (property.empty() || property == "alignment")
            m_label->setAlignment(qt_alignment(c.alignment()));
        if (property.empty() || property == "border" || property == "borderstyle") {
            if (!c.has_border()) {
                m_label->setFrameStyle(QFrame::NoFrame);
            } else {
                // 0 box; 1 shadow box, 2 raised, 5 lowered, 6 raised: the two reliefs and a line.
                const int style = c.border_style();
                m_label->setFrameStyle(style == 5 ? QFrame::Panel | QFrame::Sunken
                                       : style == 2 || style == 6 ? QFrame::Panel | QFrame::Raised
                                                                  : QFrame::Box | QFrame::Plain);
            }
        }
        if (property == "disabledlook")
            sync_colors();
        if (property.empty() || property == "disabledlook" || property == "textcolor") {
            if (c.has_disabled_look()) {
                QPalette palette = m_label->palette();
                palette.setColor(QPalette::WindowText, palette.color(QPalette::Disabled, QPalette::WindowText));
                m_label->setPalette(palette);
            }
        }
    }

private:
    ClickLabel* m_label;
};

const AdapterRegistration k_static_text("statictext", &make_adapter<rt::StaticText, StaticTextAdapter>);

} // namespace

} // namespace desktop
