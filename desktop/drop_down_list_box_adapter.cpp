// Drop-down list boxes: a combo box with the control's entries in the control's order; the
// person's pick selects the entry in the control, and with AllowEdit the typed text is typing.
// The control's height is the height of the list dropped down, as the scripts lay it out: the box
// itself keeps its own height and shows as many entries as fit in the control's.

#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/paint/units.h"
#include "runtime/ui/drop_down_list_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace desktop {

namespace {

// Keeps a combo box and the runtime's list control in step, with the control owning the state. A
// pick, typed text or a paste is first delivered to the control, and then a sync copies what the
// control now holds back into the box. Syncs name one property, or pass an empty name to refresh
// everything. Geometry is handled apart, because the control's height covers the dropped list as
// well as the box.
class DropDownListBoxAdapter final : public ControlAdapter {
public:
    DropDownListBoxAdapter(rt::DropDownListBox& control, WindowView& view) : ControlAdapter(control, view) {
        m_box = new ListBox(parent_widget());
        // Otherwise Enter in the editable box could add the typed text as a new row, and rows
        // would no longer match the control's entries by position.
        m_box->setInsertPolicy(QComboBox::NoInsert);
        // Qt emits this for the person's choice only, so setCurrentIndex in a sync does not come
        // back here. Qt counts rows from 0 and the control from 1: the first row arrives as 0 and
        // is delivered as 1.
        QObject::connect(m_box, &QComboBox::activated, this, [this](int index) {
            deliver("selectionchanged", [&](rt::Control& c) {
                static_cast<rt::DropDownListBox&>(c).user_select(index + 1);
            });
            sync("selected");
        });
        set_widget(m_box, true);
    }

    bool takes_typing() const override {
        const auto* c = static_cast<rt::DropDownListBox*>(control());
        return c != nullptr && c->allows_edit();
    }

protected:
    QPalette::ColorRole back_role() const override { return QPalette::Base; }
    QPalette::ColorRole text_role() const override { return QPalette::Text; }

    // With a control 400 pixels high, a size hint of 24 and a font height of 16, the box gets 24
    // pixels and (400 - 24) / 18 gives 20 visible entries. A control lower than the hint shrinks
    // the box, and the list still shows one entry.
    void sync_geometry() override {
        const auto& c = *static_cast<rt::DropDownListBox*>(control());
        const int list_height = rt::units_to_pixels(c.height(), rt::Axis::Vertical);
        const int height = std::min(list_height, m_box->sizeHint().height());
        m_box->setGeometry(rt::units_to_pixels(c.x(), rt::Axis::Horizontal),
                           rt::units_to_pixels(c.y(), rt::Axis::Vertical),
                           rt::units_to_pixels(c.width(), rt::Axis::Horizontal), std::max(height, 1));
        const int entry = std::max(1, m_box->fontMetrics().height() + 2);
        m_box->setMaxVisibleItems(std::max(1, (list_height - height) / entry));
    }

    // The order matters: editability decides whether a line edit exists, and the rows must be in
    // place before an index can select one.
    void sync_kind(std::string_view property) override {
        const auto& c = *static_cast<rt::DropDownListBox*>(control());
        if (property.empty() || property == "allowedit") {
            m_box->setEditable(c.allows_edit());
            QLineEdit* edit = m_box->lineEdit();
            // Turning editing off and on again gives the combo box a new line edit, which needs
            // its own connections. The comparison keeps an edit already wired from being connected
            // twice.
            if (edit != nullptr && edit != m_edit) {
                m_edit = edit;
                QObject::connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
                    deliver("type",
                            [&](rt::Control& target) { static_cast<rt::EditControl&>(target).user_type(gbk_text(text)); });
                    sync("text");
                });
                route_paste(*edit, [this](const QString& text) {
                    deliver("paste",
                            [&](rt::Control& target) { static_cast<rt::EditControl&>(target).user_paste(gbk_text(text)); });
                    sync("text");
                });
                watch(edit, true);
            }
        }
        if (property.empty() || property == "items" || property == "sorted") {
            m_box->clear();
            for (const std::string& item : c.items())
                m_box->addItem(qt_text(item));
        }
        if (property.empty() || property == "items" || property == "sorted" || property == "selected" ||
            property == "text" || property == "allowedit") {
            // An index of 0 becomes -1, Qt's value for no current entry. Setting the index also
            // rewrites the line edit, so the control's own text has to follow it.
            m_box->setCurrentIndex(c.selected_index() - 1);
            if (c.allows_edit() && m_box->lineEdit() != nullptr && m_box->currentText() != qt_text(c.text()))
                m_box->setEditText(qt_text(c.text()));
        }
        if (property.empty() || property == "vscrollbar")
            m_box->view()->setVerticalScrollBarPolicy(c.has_vscroll() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // A display-only list shows its text but cannot be dropped down.
        if (property.empty() || property == "displayonly" || property == "enabled")
            m_box->setEnabled(c.is_enabled() && !c.is_display_only());
    }

private:
    QComboBox* m_box;
    // Becomes null when Qt destroys the line edit, so no dangling address is compared with a new
    // one.
    QPointer<QLineEdit> m_edit;
};

const AdapterRegistration k_drop_down_list_box("dropdownlistbox",
                                               &make_adapter<rt::DropDownListBox, DropDownListBoxAdapter>);

} // namespace

} // namespace desktop
