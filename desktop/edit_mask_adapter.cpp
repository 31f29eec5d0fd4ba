// Edit masks: a spin box whose line edit takes the person's typing, filtered by the control's
// mask (typed inside a date or time, the digits overwrite it), and whose arrows (shown with spin) step the control by its increment within its range.

#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/ui/edit_mask.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <functional>

namespace desktop {

namespace {

// The spin box leaves every value to the runtime: it validates nothing and steps by asking.
class MaskBox final : public QAbstractSpinBox {
public:
    explicit MaskBox(QWidget* parent) : QAbstractSpinBox(parent) {}

    // Receives the signed number of steps; stepBy does nothing while it is empty.
    std::function<void(int)> on_step;
    bool spin{false};

    // Qt keeps lineEdit() protected, and the adapter needs the edit for its connections.
    QLineEdit* edit() const { return lineEdit(); }
    // Qt passes a negative count for steps down, and more than one at a time for Page Up and Page
    // Down.
    void stepBy(int steps) override {
        if (on_step)
            on_step(steps);
    }
    // Half-typed text passes too, because the control's mask decides what stays in the field.
    QValidator::State validate(QString& input, int& pos) const override {
        (void)input;
        (void)pos;
        return QValidator::Acceptable;
    }
    void fixup(QString& input) const override { (void)input; }

protected:
    // Hiding the arrows does not by itself stop the Up and Down keys or the wheel from stepping;
    // returning StepNone does.
    StepEnabled stepEnabled() const override { return spin ? (StepUpEnabled | StepDownEnabled) : StepNone; }
};

// Each input, whether a step, a keystroke or a paste, goes to the control first, and the sync of
// "text" then shows the result the control settled on.
class EditMaskAdapter final : public ControlAdapter {
public:
    EditMaskAdapter(rt::EditMask& control, WindowView& view) : ControlAdapter(control, view) {
        m_box = new MaskBox(parent_widget());
        m_box->setKeyboardTracking(true);
        m_box->on_step = [this](int steps) {
            deliver("spin", [&](rt::Control& c) { static_cast<rt::EditMask&>(c).user_spin(steps); });
            sync("text");
        };
        // textEdited is not emitted for setText, so the sync that writes the filtered text back
        // does not deliver it again as typing.
        QObject::connect(m_box->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            deliver("type", [&](rt::Control& c) { static_cast<rt::EditControl&>(c).user_type(gbk_text(text)); });
            sync("text");
        });
        route_paste(*m_box->edit(), [this](const QString& text) {
            deliver("paste", [&](rt::Control& c) { static_cast<rt::EditControl&>(c).user_paste(gbk_text(text)); });
            sync("text");
        });
        // The mask is looked up through a callback instead of being copied here, since the
        // control's mask and kind can differ by the time it is asked for. Only date, time and
        // combined masks are returned; another kind, or no control, gives an empty string.
        type_over_mask(*m_box->edit(), [this] {
            const auto* c = static_cast<rt::EditMask*>(this->control());
            const bool dated = c != nullptr && (c->mask_kind() == rt::MaskKind::Date ||
                                                c->mask_kind() == rt::MaskKind::DateTime ||
                                                c->mask_kind() == rt::MaskKind::Time);
            return dated ? qt_text(c->mask()) : QString();
        });
        set_widget(m_box, true);
        watch(m_box->edit(), true);
    }

    bool takes_typing() const override { return true; }

protected:
    QPalette::ColorRole back_role() const override { return QPalette::Base; }
    QPalette::ColorRole text_role() const override { return QPalette::Text; }

    void sync_kind(std::string_view property) override {
        const auto& c = *static_cast<rt::EditMask*>(control());
        if (property.empty() || property == "text") {
            const QString text = qt_text(c.text());
            // This runs after every keystroke, and setText would move the cursor to the end. When
            // the control took the text exactly as typed, skipping the call leaves the cursor
            // where the person is editing.
            if (m_box->edit()->text() != text)
                m_box->edit()->setText(text);
        }
        if (property.empty() || property == "spin") {
            // The flag governs whether stepping is possible and the button symbols only what is
            // drawn, so both change together.
            m_box->spin = c.has_spin();
            m_box->setButtonSymbols(c.has_spin() ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
        }
        if (property.empty() || property == "displayonly")
            m_box->setReadOnly(c.is_display_only());
        if (property.empty() || property == "alignment")
            m_box->setAlignment(edit_alignment(static_cast<int>(c.alignment())));
    }

private:
    MaskBox* m_box;
};

// The adapter class is local to this file, so this object, constructed during static
// initialization, is what makes it available under the control's class name.
const AdapterRegistration k_edit_mask("editmask", &make_adapter<rt::EditMask, EditMaskAdapter>);

} // namespace

} // namespace desktop
