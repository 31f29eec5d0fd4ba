// Picture buttons: a push button showing the control's picture (its disabled picture while
// disabled) and its caption; a click as for a command button.

#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/ui/picture_button.h"

#include <QIcon>
#include <QPushButton>

namespace desktop {

namespace {

class PictureButtonAdapter final : public ControlAdapter {
public:
    PictureButtonAdapter(rt::PictureButton& control, WindowView& view) : ControlAdapter(control, view) {
        m_button = new QPushButton(parent_widget());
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
        if (property.empty() || property == "picturename" || property == "disabledname" ||
            property == "originalsize" || property == "width" || property == "height") {
            QIcon icon;
            const QPixmap picture = load_picture(c.picture_name());
            if (!picture.isNull())
                icon.addPixmap(picture, QIcon::Normal);
            const QPixmap disabled = load_picture(c.disabled_name());
            if (!disabled.isNull())
                icon.addPixmap(disabled, QIcon::Disabled);
            m_button->setIcon(icon);
            if (c.has_original_size() && !picture.isNull())
                m_button->setIconSize(picture.size());
            else
                m_button->setIconSize(m_button->size() - QSize(6, 6));
        }
    }

private:
    QPushButton* m_button;
};

const AdapterRegistration k_picture_button("picturebutton", &make_adapter<rt::PictureButton, PictureButtonAdapter>);

} // namespace

} // namespace desktop
