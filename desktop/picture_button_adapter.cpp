// Picture buttons: a push button showing the control's picture (its disabled picture while
// disabled, else the picture greyed) with the caption beneath it, or the caption alone without a
// picture; its tip while the pointer rests on it; a click as for a command button. The picture is
// drawn at its own size (original size, unless that does not fit) or scaled to the room above
// the caption.

#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/ui/picture_button.h"

#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace desktop {

namespace {

// Paints a push button by hand so that the picture and its caption can stand one above the other.
// The adapter below copies the control's pictures and size flag into the widget's public fields
// and asks for a repaint; paintEvent then works out the layout afresh from those fields, the
// enabled state and the caption. Clicks go the other way, from the button's signal to
// deliver_click.
class PictureButtonWidget final : public QPushButton {
public:
    explicit PictureButtonWidget(QWidget* parent) : QPushButton(parent) {}

    // A null pixmap means that there is no such picture; paintEvent tests for that rather than for
    // a name.
    QPixmap picture;
    QPixmap disabled_picture;
    bool original_size{false};

protected:
    void paintEvent(QPaintEvent* event) override {
        (void)event;
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // The caption is kept aside and the option stripped of text and icon, so the style draws a
        // bare button and the label is placed by the code below.
        const QString caption = option.text;
        option.text.clear();
        option.icon = QIcon();
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
        const QRect inner = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        // An enabled button shows its picture. A disabled one shows the disabled picture if it has
        // one, else the normal picture, which the next step has the style grey.
        QPixmap shown = isEnabled() || disabled_picture.isNull() ? picture : disabled_picture;
        if (!isEnabled() && disabled_picture.isNull() && !shown.isNull())
            shown = style()->generatedIconPixmap(QIcon::Disabled, shown, &option);
        const int caption_height = caption.isEmpty() ? 0 : fontMetrics().height();
        if (!shown.isNull()) {
            const QRect room = inner.adjusted(0, 0, 0, -caption_height);
            QSize size = shown.size();
            // Examples in a room of 40 x 20: a 16 x 16 picture at original size stays as it is,
            // and is enlarged to 20 x 20 otherwise; an 80 x 20 picture does not fit and becomes 40
            // x 10 in both cases.
            const bool fits = size.width() <= room.width() && size.height() <= room.height();
            if (!original_size || !fits)
                size.scale(room.size().expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), size);
            target.moveCenter(room.center());
            painter.drawPixmap(target, shown);
        }
        if (!caption.isEmpty()) {
            // QRect::bottom() is the last row inside the rectangle, hence the + 1. With 30 rows
            // from 0 and a caption of 12, the text takes rows 18 to 29 and the picture's room rows
            // 0 to 17.
            const QRect text_room = shown.isNull()
                                        ? inner
                                        : QRect(inner.left(), inner.bottom() - caption_height + 1, inner.width(),
                                                caption_height);
            style()->drawItemText(&painter, text_room, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                                  isEnabled(), caption, QPalette::ButtonText);
        }
    }
};

class PictureButtonAdapter final : public ControlAdapter {
public:
    PictureButtonAdapter(rt::PictureButton& control, WindowView& view) : ControlAdapter(control, view) {
        m_button = new PictureButtonWidget(parent_widget());
        // In a dialog Qt makes push buttons auto-default, so that Enter could press whichever has
        // the focus; this turns that off.
        m_button->setAutoDefault(false);
        QObject::connect(m_button, &QPushButton::clicked, this, [this] { deliver_click(); });
        set_widget(m_button, false);
    }

protected:
    QPalette::ColorRole back_role() const override { return QPalette::Button; }
    QPalette::ColorRole text_role() const override { return QPalette::ButtonText; }

    void sync_kind(std::string_view property) override {
        const auto& c = *static_cast<rt::PictureButton*>(control());
        if (property.empty() || property == "text")
            set_caption(*m_button, qt_text(c.text()));
        if (property.empty() || property == "tooltip")
            m_button->setToolTip(qt_text(c.tooltip()));
        if (property.empty() || property == "picturename" || property == "disabledname" ||
            property == "originalsize") {
            m_button->picture = load_picture(c.picture_name());
            m_button->disabled_picture = load_picture(c.disabled_name());
            m_button->original_size = c.has_original_size();
            // The pictures and the flag are plain fields, so changing them does not repaint the
            // button by itself.
            m_button->update();
        }
    }

private:
    PictureButtonWidget* m_button;
};

const AdapterRegistration k_picture_button("picturebutton", &make_adapter<rt::PictureButton, PictureButtonAdapter>);

} // namespace

} // namespace desktop
