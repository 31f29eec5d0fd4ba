// Date pickers: a date edit with a calendar, in the short or long date format, and a check box in
// front when the control may hold no date. The person's new date (or the cleared check box) is
// the control's pick.

#include "desktop/control_adapter.h"
#include "runtime/ui/date_picker.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QWidget>

namespace desktop {

namespace {

QDate qt_date(const rt::Date& date) {
    return QDate(date.year(), date.month(), date.day());
}

rt::Date runtime_date(const QDate& date) {
    return rt::Date(date.year(), date.month(), date.day());
}

// A person's change goes through pick() to the control, and sync_kind() brings the control's state
// back to the check box and the edit.
class DatePickerAdapter final : public ControlAdapter {
public:
    DatePickerAdapter(rt::DatePicker& control, WindowView& view) : ControlAdapter(control, view) {
        m_area = new QWidget(parent_widget());
        auto* layout = new QHBoxLayout(m_area);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        m_none = new QCheckBox(m_area);
        m_edit = new QDateEdit(m_area);
        m_edit->setCalendarPopup(true);
        m_edit->setMinimumDate(QDate(100, 1, 1)); // dates long before 1900 are dates too
        layout->addWidget(m_none);
        layout->addWidget(m_edit, 1);
        // dateChanged also fires for the setDate() in sync_kind(), so a change made while syncing
        // is dropped here instead of being delivered as the person's pick.
        QObject::connect(m_edit, &QDateEdit::dateChanged, this, [this](const QDate& date) {
            if (is_syncing())
                return;
            pick(runtime_date(date));
        });
        // clicked, unlike toggled, is not emitted by setChecked(), so this needs no syncing guard.
        // Ticking picks the date still standing in the edit; clearing picks no date.
        QObject::connect(m_none, &QCheckBox::clicked, this, [this](bool checked) {
            pick(checked ? std::optional<rt::Date>(runtime_date(m_edit->date())) : std::nullopt);
        });
        set_widget(m_area, false);
        watch(m_edit, true);
        watch(m_none, true);
        // The area only holds the two widgets and takes no focus; ClickFocus keeps both out of
        // Qt's own Tab chain.
        m_area->setFocusPolicy(Qt::NoFocus);
        m_none->setFocusPolicy(Qt::ClickFocus);
        m_edit->setFocusPolicy(Qt::ClickFocus);
    }

    QWidget* focus_widget() const override { return m_edit; }
    bool takes_typing() const override { return true; }

protected:
    QPalette::ColorRole back_role() const override { return QPalette::Base; }
    QPalette::ColorRole text_role() const override { return QPalette::Text; }

    // An empty property name brings every part up to date; a given name only its own.
    void sync_kind(std::string_view property) override {
        const auto& c = *static_cast<rt::DatePicker*>(control());
        if (property.empty() || property == "shownone")
            m_none->setVisible(c.allows_no_date());
        // Any format but LongDate shows the short form: 5 March 2026 is 2026-03-05, or 2026年3月5日
        // when long.
        if (property.empty() || property == "format")
            m_edit->setDisplayFormat(c.format() == rt::DateFormat::LongDate ? QStringLiteral("yyyy年M月d日")
                                                                             : QStringLiteral("yyyy-MM-dd"));
        if (property.empty() || property == "value") {
            m_none->setChecked(c.value().has_value());
            // A control that must hold a date keeps its edit enabled even while empty, since its
            // check box is hidden and could not enable it.
            m_edit->setEnabled(c.value().has_value() || !c.allows_no_date());
            // Without a value the edit keeps its last date, which ticking the box picks again.
            if (c.value())
                m_edit->setDate(qt_date(*c.value()));
        }
    }

private:
    void pick(std::optional<rt::Date> date) {
        deliver("valuechanged", [&](rt::Control& c) { static_cast<rt::DatePicker&>(c).user_pick(date); });
        // Reads the value back after the event, so the edit is enabled or disabled to match what
        // the control now holds.
        sync("value");
    }

    QWidget* m_area;
    QCheckBox* m_none;
    QDateEdit* m_edit;
};

const AdapterRegistration k_date_picker("datepicker", &make_adapter<rt::DatePicker, DatePickerAdapter>);

} // namespace

} // namespace desktop
