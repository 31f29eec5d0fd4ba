// Group boxes: a captioned frame in the caption's colour and font. It takes no input: clicks fall
// through to what lies below (its radio buttons are its holder's controls, not its own). Its
// inside is not painted, and it is drawn on its holder's surface behind every control, whatever
// their front-to-back order: its lines never cut a field or button that reaches its edge. The
// caption stands on the frame's top line, which runs at half the caption's height, so the frame
// encloses what the window places under the caption.

#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/ui/group_box.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QPainter>

#include <algorithm>

namespace desktop {

namespace {

class FrameBox final : public QGroupBox {
public:
    explicit FrameBox(QWidget* parent) : QGroupBox(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        (void)event;
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const QString caption = title();
        const int top = std::min(metrics.height() / 2, std::max(0, height() - 2));
        const int gap_left = 6;
        const int gap_right = caption.isEmpty() ? gap_left : gap_left + metrics.horizontalAdvance(caption) + 4;
        const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
        // An etched frame: a dark line with a light one beside it.
        const auto frame = [&](const QColor& colour, int offset) {
            painter.setPen(colour);
            const int left = offset;
            const int right = width() - 2 + offset;
            const int y = top + offset;
            const int bottom = height() - 2 + offset;
            painter.drawLine(left, y, left, bottom);
            painter.drawLine(left, bottom, right, bottom);
            painter.drawLine(right, y, right, bottom);
            painter.drawLine(left, y, std::min(right, gap_left), y);
            if (gap_right < right)
                painter.drawLine(gap_right, y, right, y);
        };
        frame(palette().color(group, QPalette::Mid), 0);
        frame(palette().color(group, QPalette::Light), 1);
        if (!caption.isEmpty()) {
            painter.setPen(palette().color(group, QPalette::WindowText));
            painter.drawText(QRect(gap_left + 2, 0, gap_right - gap_left, metrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, caption);
        }
    }
};

class GroupBoxAdapter final : public ControlAdapter {
public:
    GroupBoxAdapter(rt::GroupBox& control, WindowView& view) : ControlAdapter(control, view) {
        m_box = new FrameBox(parent_widget());
        m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
        set_widget(m_box, false);
    }

    bool is_drawing() const override { return true; }

protected:
    bool fills_background() const override { return false; }

    void sync_kind(std::string_view property) override {
        if (property.empty() || property == "text")
            m_box->setTitle(plain_caption(qt_text(control()->text())));
        m_box->update();
    }

private:
    QGroupBox* m_box;
};

const AdapterRegistration k_group_box("groupbox", &make_adapter<rt::GroupBox, GroupBoxAdapter>);

} // namespace

} // namespace desktop
