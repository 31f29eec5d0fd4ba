// Custom visual user objects: a frame in the object's border and back colour that holds the
// widgets of the object's own controls, placed relative to its top-left corner.

#include "desktop/control_adapter.h"
#include "runtime/ui/user_object.h"

#include <QFrame>

namespace desktop {

namespace {

class UserObjectAdapter final : public ControlAdapter {
public:
    UserObjectAdapter(rt::UserObject& control, WindowView& view) : ControlAdapter(control, view) {
        m_frame = new QFrame(parent_widget());
        set_widget(m_frame, false);
    }

    QWidget* holder() const override { return m_frame; }

protected:
    void sync_kind(std::string_view property) override {
        const rt::Control& c = *control();
        if (property.empty() || property == "border" || property == "borderstyle") {
            const int style = c.border_style();
            m_frame->setFrameStyle(!c.has_border() ? QFrame::NoFrame
                                   : style == 5    ? QFrame::Panel | QFrame::Sunken
                                   : style == 2 || style == 6 ? QFrame::Panel | QFrame::Raised
                                                              : QFrame::Box | QFrame::Plain);
        }
    }

private:
    QFrame* m_frame;
};

const AdapterRegistration k_user_object("userobject", &make_adapter<rt::UserObject, UserObjectAdapter>);

} // namespace

} // namespace desktop
