#pragma once
// The drop-down month calendar of date cells, `uo_comctl_month_fordw`, with its parameter object
// `nvo_month_dw`.
//
// A window opens the calendar as a control of its own (OpenUserObjectWithParm with an
// nvo_month_dw), by class name or as an instance made beforehand; it takes its copy of the
// parameter when it is placed in the window (created there, or shown there after an instance
// was opened invisible) and shows the cell's date, today when the cell holds none. Once shown it
// takes the focus. A pick writes the day into the cell - a DATE cell gets the day, a DATETIME
// cell the day with the time of `ld_datetime` (00:00:00 when null) - then the calendar closes
// itself. Esc or the focus leaving it closes it without writing. Whenever it goes, the
// application-wide reference (the global `uo_comctl_month_fordw`) lets go of it.
//
// Every calendar has the class's size, known before any instance exists (class_width,
// class_height), so a window can place one before it is made.
//
// The write into the cell goes through the date-cell writer. The calendar's own one types the
// value into the column of the DataWindow control's current row and accepts it, as a person's
// edit: the column's validation and itemchanged run, and a read-only DataWindow or a column that
// takes no typing (protected, display only, no tab order) keeps its value. A test may install another (set_date_cell_writer).

#include "runtime/core/date_time.h"
#include "runtime/core/object_ref.h"
#include "runtime/core/value.h"
#include "runtime/object/system_objects.h"
#include "runtime/ui/day_chooser.h"
#include "runtime/ui/user_object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// The fields of nvo_month_dw, in their order.
struct MonthCalendarParameter {
    rt::ObjectRef iw_parent;      // the window that holds the form
    rt::ObjectRef idw_datawindow; // the form whose cell was dropped down
    std::string ls_colname;       // the current column
    std::optional<rt::Date> ld_date;         // the cell's value, for a DATE column (null: none)
    std::optional<rt::DateTime> ld_datetime; // the cell's value, for a DATETIME column
    bool bl_isdate{false};                   // true for a DATE column
};

class nvo_month_dw : public rt::NonVisualObject, public MonthCalendarParameter {};

// Writes `value` (a date or a datetime) into `column` of the current row of `datawindow`, as the
// person's edit; false when it could not.
using DateCellWriter = std::function<bool(rt::Object& datawindow, std::string_view column, const rt::Value& value)>;
// Installs the writer for every calendar from now on (empty: the calendar's own again).
void set_date_cell_writer(DateCellWriter writer);
// The calendar's own writer: a person's edit of the cell of a DataWindow control (false for any
// other object, without a current row, or when the edit is refused).
bool type_into_datawindow(rt::Object& datawindow, std::string_view column, const rt::Value& value);

// The name of the application-wide calendar reference, a global of the calendar's class.
inline constexpr std::string_view month_calendar_reference = "uo_comctl_month_fordw";

class uo_comctl_month_fordw : public rt::UserObject, public rt::DayChooser {
public:
    static constexpr std::int32_t class_width = 1051;
    static constexpr std::int32_t class_height = 640;

    uo_comctl_month_fordw();

    // The copy of the parameter it was opened with (empty before it has one).
    const MonthCalendarParameter& parameter() const { return m_parameter; }
    bool has_parameter() const { return m_has_parameter; }
    // The day the calendar shows.
    rt::Date shown_date() const override { return m_shown; }

    bool takes_focus() const override { return true; }
    bool holds_controls() const override { return false; }

    // ---- events ----
    void constructor() override;
    void losefocus() override;
    // The key-down notification: Esc closes the calendar.
    std::int32_t ue_key(std::int32_t key, std::uint32_t keyflags);
    // Posted once the calendar is shown in its window: takes the focus.
    void ue_takefocus();
    void destructor() override;

    // ---- what a person does ----
    // A click on a day: the day goes into the cell, then the calendar closes. False when the
    // calendar takes no input now.
    bool user_pick(const rt::Date& day) override;

protected:
    void visibility_changed() override;

private:
    void take_parameter();
    // Closes the calendar through its window (it may be running one of its own events).
    void close_self();

    MonthCalendarParameter m_parameter;
    bool m_has_parameter{false};
    bool m_closing{false};
    rt::Date m_shown;
};

// Registers nvo_month_dw and uo_comctl_month_fordw, and declares the calendar reference.
void register_month_calendar(rt::Library& library);

} // namespace host
