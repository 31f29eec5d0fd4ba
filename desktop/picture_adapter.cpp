// Pictures: the control's bitmap at its own size or scaled to the control's; the person's click
// and double click raise the control's events, with the pointer where the person pointed. A
// disabled picture lets the pointer through to the control under it.

#include "desktop/control_adapter.h"
#include "desktop/widgets.h"
#include "runtime/ui/picture.h"

namespace desktop {

namespace {

class PictureAdapter final : public ControlAdapter {
public:
    PictureAdapter(rt::Picture& control, WindowView& view) : ControlAdapter(control, view) {
        m_label = new ClickLabel(parent_widget());
        m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_label->on_click = [this] { deliver_click(); };
        m_label->on_double_click = [this] { deliver_double_click(); };
        set_widget(m_label, false);
    }

protected:
    void sync_kind(std::string_view property) override {
        const auto& c = *static_cast<rt::Picture*>(control());
        if (property.empty() || property == "picturename" || property == "originalsize") {
            m_label->setPixmap(load_picture(c.picture_name()));
            m_label->setScaledContents(!c.has_original_size());
        }
        if (property.empty() || property == "border" || property == "borderstyle")
            m_label->setFrameStyle(c.has_border() ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        // A disabled picture takes no click: the click reaches what lies under it, as a button
        // whose face is a disabled picture expects.
        if (property.empty() || property == "enabled")
            m_label->setAttribute(Qt::WA_TransparentForMouseEvents, !c.is_enabled());
    }

private:
    ClickLabel* m_label;
};

const AdapterRegistration k_picture("picture", &make_adapter<rt::Picture, PictureAdapter>);

} // namespace

} // namespace desktop
