#pragma once
// The behaviours every list window shares, written once: the toolbar set-up from a button table,
// the list-window open, the service dialogs, locate, total, sort, close, the SMS hand-off and the
// list print; and the report-window behaviours: the query button's patterns and period, the
// car-type drop-down fill and the report-window resize. A window calls them from its own events
// with its own list, phone column and button table; the follow-up and complaint windows of this
// library use the same functions.
//
// The dialogs are opened by class name only; a dialog reads the list control from the message
// object's object parameter and works on the list itself.

#include "runtime/core/date_time.h"
#include "runtime/core/value.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rt {
class DataWindowControl;
class DatePicker;
class DropDownListBox;
class Transaction;
class Window;
} // namespace rt

namespace host {
class qmx_vo_toolbar;
}

namespace customer {

// One entry of a button table: a separator carries nothing (separator() below).
struct ToolbarEntry {
    std::string_view bitmap;
    std::string_view caption;
    std::string_view event;
    std::string_view tooltip;
    bool is_separator() const { return event.empty() && caption.empty(); }
};
inline constexpr ToolbarEntry separator() {
    return {};
}

// The global transaction; a run-time error when the application has none.
rt::Transaction& sqlca();

// Toolbar set-up: each entry in order (of_add() for a separator), then igo_event = the window.
void toolbar_setup(host::qmx_vo_toolbar& toolbar, std::span<const ToolbarEntry> entries, rt::Window& window);

// List-window open: the list bound to sqlca; nothing retrieved.
void list_open(rt::DataWindowControl& list);

// Opens a dialog class on the list (OpenWithParm with the control); nothing is read back.
void list_open_service_window(std::string_view dialog, rt::DataWindowControl& list, rt::Window& parent);
void list_statistic(rt::DataWindowControl& list, rt::Window& parent); // w_dw_statistic
void list_export(rt::DataWindowControl& list, rt::Window& parent);    // w_dw_export
void list_filter(rt::DataWindowControl& list, rt::Window& parent);    // w_set_dwfilter
void list_locate(rt::DataWindowControl& list, rt::Window& parent);    // w_dw_replace

// Total: the statistics box with the primary buffer's row count.
void list_row_total(const rt::DataWindowControl& list);
// The text of that box for a count.
std::string row_total_text(long rows);

// Sort: w_set_dwsort on the list; a non-blank answer becomes the sort criteria as returned.
void list_sort_dialog(rt::DataWindowControl& list, rt::Window& parent);

// Close: the window closes itself (the caller runs its ancestor's ue_close first).
void close_window(rt::Window& window);

// What an SMS hand-off ended with.
enum class SmsResult {
    Sent,          // the SMS window was opened
    NoRows,        // the list has no rows
    TooManyRows,   // more rows than the 16-bit count of the hand-off holds
    EmptyNumber,   // a row without a number
    WrongLength,   // the only row's number is not 11 bytes
    NoPhoneColumn, // the list holds no mobile numbers at all
};

// The SMS hand-off on `list`, reading `phone_column`: the checks and messages of the hand-off,
// the row count and the numbers written to their globals, w_sms_main_new opened. The numbers'
// global is emptied before the numbers are gathered, so no number of an earlier hand-off reaches the SMS window;
// a list of several rows hands its numbers in the grid's order, each number once, each followed by ";".
SmsResult sms_send_list(rt::DataWindowControl& list, std::string_view phone_column);
// For a list without a phone column: tells the user so and hands nothing off.
SmsResult sms_no_phone_column();
// The largest list the hand-off takes (the 16-bit is_shoujicount).
inline constexpr long sms_max_rows = 32767;

// List print: the nothing-to-print box on an empty list, otherwise w_printtool with the list, the
// report title global, the window's title and "todaypage". The caller runs its ancestor's ue_print first.
void list_print_preview(rt::DataWindowControl& list, rt::Window& window);

// ---- report windows ----

// The query line of a window stands under its toolbar strip (180 high), framed from frame_y; the
// grid's top lies 250 below the strip, so the report-window resize lets it reach the bottom.
namespace query_line {
inline constexpr std::int32_t frame_y = 196;
inline constexpr std::int32_t frame_height = 160;
inline constexpr std::int32_t text_y = 276;   // static texts, 64 high
inline constexpr std::int32_t edit_y = 264;   // edits and pickers, 84 to 88 high
inline constexpr std::int32_t button_y = 260; // the query button, 96 high
inline constexpr std::int32_t grid_y = 430;
} // namespace query_line

// The reminder patterns: null or empty -> "%%", otherwise "%" + text + "%" (no trimming).
std::string reminder_pattern(const rt::Value& text);
// The search patterns of the archive and the appointment search, on the trimmed text:
// contains ("%" + text + "%") or as typed; an empty text gives "%" in both.
std::string trimmed_contains_pattern(std::string_view text);
std::string trimmed_exact_pattern(std::string_view text);

// The period of a query: the first picker's day and the day after the second picker's day.
struct Period {
    rt::Date first;
    rt::Date after_last;
};
Period picker_period(const rt::DatePicker& first, const rt::DatePicker& last, std::int16_t shift_days = 0);

// The reminder query button after the ancestor's script: retrieves `report` with the period and
// the plate and car-type patterns; the result is not examined.
long reminder_query(rt::DataWindowControl& report, const rt::DatePicker& first, const rt::DatePicker& last,
                    std::string_view plate_text, std::string_view car_type_text, bool trim_texts = false);

// The drop-down fill from a cursor: each fetched value added in fetch order; the list is not
// cleared first; nothing is checked or shown.
void ddlb_fill_from_cursor(rt::DropDownListBox& list, std::string_view select);
// The car types: "select distinct mc from BA_kvrp_car_type_info ".
void car_type_fill(rt::DropDownListBox& list);

// The report-window resize after the ancestor's: a null width or height takes the work space's
// size for both; the toolbar to (0, 0) at the full width; the grid, in its place, to the work
// area's right edge and `newheight - toolbar y - toolbar height - 250` high (no lower than 0).
void report_window_resize(rt::Window& window, host::qmx_vo_toolbar& toolbar, rt::DataWindowControl& grid,
                          const rt::Value& newwidth, const rt::Value& newheight);

} // namespace customer
