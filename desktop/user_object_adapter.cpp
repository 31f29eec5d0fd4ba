// Custom visual user objects: a frame in the object's border and back colour that holds the
// widgets of the object's own controls, placed relative to its top-left corner.

#include "desktop/control_adapter.h"
#include "runtime/ui/day_chooser.h"
#include "runtime/ui/user_object.h"

#include <QCalendarWidget>
#include <QDate>
#include <QKeyEvent>

#include <QFrame>
#include <QHeaderView>
#include <QTableView>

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

// A user object that is a drop-down calendar: the month with its chosen day; a click on a day, or
// Enter on the day the arrows moved to, is the person's pick; Esc and Tab go to the runtime.
class DayChooserAdapter final : public ControlAdapter {
public:
    DayChooserAdapter(rt::UserObject& control, WindowView& view) : ControlAdapter(control, view) {
        m_calendar = new QCalendarWidget(parent_widget());
        m_calendar->setGridVisible(true);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        m_calendar->setAutoFillBackground(true);
        // The week rows share the height the object gives them, down to a line of the font: the
        // rows' own minimum is taller, and the last week fell below the object's edge.
        if (auto* days = m_calendar->findChild<QTableView*>())
            days->verticalHeader()->setMinimumSectionSize(days->fontMetrics().height());
        QObject::connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate day) { pick(day); });
        QObject::connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate day) { pick(day); });
        set_widget(m_calendar, true);
        for (QWidget* inner : m_calendar->findChildren<QWidget*>())
            watch(inner, true);
    }

    bool owns_key(const QKeyEvent& event) const override {
        switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
        }
    }

protected:
    void sync_kind(std::string_view property) override {
        (void)property;
        auto* chooser = dynamic_cast<rt::DayChooser*>(control());
        if (chooser == nullptr)
            return;
        const rt::Date shown = chooser->shown_date();
        const QDate day(shown.year(), shown.month(), shown.day());
        if (day.isValid() && m_calendar->selectedDate() != day)
            m_calendar->setSelectedDate(day);
    }

private:
    void pick(QDate day) {
        if (is_syncing() || !day.isValid())
            return;
        const rt::Date picked(day.year(), day.month(), day.day());
        deliver("pick", [&](rt::Control& c) {
            if (auto* chooser = dynamic_cast<rt::DayChooser*>(&c))
                chooser->user_pick(picked);
        });
    }

    QCalendarWidget* m_calendar;
};

std::unique_ptr<ControlAdapter> make_user_object_adapter(rt::Control& control, WindowView& view) {
    auto* object = dynamic_cast<rt::UserObject*>(&control);
    if (object == nullptr)
        return nullptr;
    if (dynamic_cast<rt::DayChooser*>(&control) != nullptr)
        return std::make_unique<DayChooserAdapter>(*object, view);
    return std::make_unique<UserObjectAdapter>(*object, view);
}

const AdapterRegistration k_user_object("userobject", &make_user_object_adapter);

} // namespace

} // namespace desktop
