// Static texts: a label with the control's caption, alignment, border and disabled look; the
// person's click and double click raise the control's events. A label one line tall keeps its
// text on that line: when the screen's font draws the line wider than the label, the label
// reaches past the edge it is not aligned to (both edges when centred), rather than wrapping the
// rest of the line out of sight. A line that would so reach past its holder's edge wraps in its
// label's width instead, the label growing downwards as far as the holder has room.

#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/paint/units.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/window.h"

#include <QFontMetrics>

#include <algorithm>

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
    void sync_geometry() override { fit_line(); }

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
        if (property.empty() || property == "text" || property == "font" || property == "alignment" ||
            property == "border" || property == "borderstyle")
            fit_line();
    }

private:
    void fit_line() {
        const auto& c = *static_cast<rt::StaticText*>(control());
        const int left = rt::units_to_pixels(c.x(), rt::Axis::Horizontal);
        const int width = rt::units_to_pixels(c.width(), rt::Axis::Horizontal);
        QRect shown(left, rt::units_to_pixels(c.y(), rt::Axis::Vertical), width,
                    rt::units_to_pixels(c.height(), rt::Axis::Vertical));
        const QFontMetrics metrics(m_label->font());
        const QString text = m_label->text();
        const bool one_line = shown.height() < 2 * metrics.height() && !text.contains(QLatin1Char('\n'));
        m_label->setWordWrap(!one_line);
        const int needed = metrics.horizontalAdvance(text) + 2 * m_label->frameWidth() + 1;
        const int more = needed - width;
        if (one_line && more > 0) {
            QRect reached = shown;
            switch (c.alignment()) {
            case rt::Alignment::Right:
                reached.setLeft(left - more);
                break;
            case rt::Alignment::Center:
                reached.adjust(-more / 2, 0, more - more / 2, 0);
                break;
            case rt::Alignment::Left:
            case rt::Alignment::Justify:
                reached.setWidth(needed);
                break;
            }
            const QSize room = holder_size();
            if (room.width() <= 0 || (reached.left() >= 0 && reached.left() + reached.width() <= room.width())) {
                shown = reached;
            } else {
                // Past the holder's edge: the line wraps in the label's width instead.
                m_label->setWordWrap(true);
                const int tall = m_label->heightForWidth(width);
                const int below = room.height() - shown.top();
                if (tall > shown.height() && below > shown.height())
                    shown.setHeight(std::min(tall, below));
            }
        }
        m_label->setGeometry(shown);
    }

    // The holder's client area in pixels; empty when the holder is neither a window nor a control.
    QSize holder_size() const {
        const rt::Object* holder = control()->parent();
        std::int32_t w = 0, h = 0;
        if (const auto* window = dynamic_cast<const rt::Window*>(holder)) {
            w = window->workspace_width();
            h = window->workspace_height();
        } else if (const auto* owner = dynamic_cast<const rt::Control*>(holder)) {
            w = owner->width();
            h = owner->height();
        }
        return QSize(rt::units_to_pixels(w, rt::Axis::Horizontal), rt::units_to_pixels(h, rt::Axis::Vertical));
    }

    ClickLabel* m_label;
};

const AdapterRegistration k_static_text("statictext", &make_adapter<rt::StaticText, StaticTextAdapter>);

} // namespace

} // namespace desktop
