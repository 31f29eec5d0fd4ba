// Group boxes: a captioned frame in the caption's colour and font. It takes no input: clicks fall
// through to what lies below (its radio buttons are its holder's controls, not its own).

#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/ui/group_box.h"

#include <QGroupBox>

namespace desktop {

namespace {

class GroupBoxAdapter final : public ControlAdapter {
public:
    GroupBoxAdapter(rt::GroupBox& control, WindowView& view) : ControlAdapter(control, view) {
        m_box = new QGroupBox(parent_widget());
        m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
        set_widget(m_box, false);
    }

protected:
    void sync_kind(std::string_view property) override {
        if (property.empty() || property == "text")
            m_box->setTitle(plain_caption(qt_text(control()->text())));
    }

private:
    QGroupBox* m_box;
};

const AdapterRegistration k_group_box("groupbox", &make_adapter<rt::GroupBox, GroupBoxAdapter>);

} // namespace

} // namespace desktop
