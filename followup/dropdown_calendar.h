#pragma once
// The drop-down calendar of date cells: when the user drops down a date cell of a form, the
// month calendar (host::uo_comctl_month_fordw) opens just below the cell, its left edge on the
// cell's, inside the window's work space. One calendar is open at a time: the application-wide
// reference holds the one opened last, and the next drop-down closes it first.
//
// A host window carries the handler of its form's drop-down and the two position functions;
// they call the functions below with the form they serve.

#include <cstdint>
#include <functional>
#include <string_view>

namespace rt {
class DataWindowControl;
class Window;
} // namespace rt

namespace host {
class nvo_month_dw;
} // namespace host

namespace followup {

// Whether the current cell of `form` opens the calendar: a DATE column with the drop-down list
// edit style ("ddlb"), or a DATETIME column of any edit style.
bool is_calendar_cell(rt::DataWindowControl& form);

// The window functions' arguments: column, alignment (0 = left), calendar width, parent window.
using CalendarX = std::function<std::int32_t(std::string_view, std::int32_t, std::int32_t, rt::Window*)>;
// Column, calendar height, parent window.
using CalendarY = std::function<std::int32_t(std::string_view, std::int32_t, rt::Window*)>;

// The drop-down handler: for a cell that qualifies, closes the calendar the reference holds,
// places the new one with the host window's position functions, hands it the window, the form,
// the column and the cell's value, opens it on the form's window, brings it to the top and
// shows it: 1. A cell that does not qualify opens nothing: 0.
std::int32_t open_date_calendar(rt::DataWindowControl& form, const CalendarX& uf_get_x, const CalendarY& uf_get_y);

// The x of the calendar's left edge: the column's left edge as the user sees it (horizontal
// scroll taken off), plus the offsets of the containers between the form and its window,
// pulled back inside the work space of `iw_parent` (when there is one).
std::int32_t calendar_x(rt::DataWindowControl& form, std::string_view column, std::int32_t alignment,
                        std::int32_t width, rt::Window* iw_parent);
// The y of the calendar's top edge: under the cell of the current row (detail band) or 16
// below a header cell, 0 for any other band; -1 when a detail cell's position cannot be read.
std::int32_t calendar_y(rt::DataWindowControl& form, std::string_view column, std::int32_t height,
                        rt::Window* iw_parent);

// ---- what every calendar placement shares ----
// The complaint cards place their calendar by rules of their own (the pop-up made before it is
// placed, a detail cell measured 0 high or at Y 0 unmeasurable, the describe texts read as the
// numbers they spell); these functions are the same for both.

// The sum of the x (or y) offsets of the containers between the form and its window.
std::int32_t container_offset_x(rt::DataWindowControl& form);
std::int32_t container_offset_y(rt::DataWindowControl& form);

// The edge clamp: a calendar of `size` at `at` that would reach past `room` moves back to 4 short of
// it, and to 1 at the least; one that fits stays where it is.
std::int32_t keep_inside(std::int32_t at, std::int32_t room, std::int32_t size);

// The calendar's parameter object for the current cell of `form`: the window (none when
// `iw_parent` is null), the form, the current column and, by the column's type, the cell's date
// (DATE) or date-time (DATETIME) with bl_isdate.
void fill_calendar_parameters(host::nvo_month_dw& parm, rt::Window* iw_parent, rt::DataWindowControl& form);

} // namespace followup
