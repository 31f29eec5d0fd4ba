#pragma once
// What the pickers and look-ups share: the global transaction, the filters their search boxes
// build from typed text, and the structures they answer with.

#include "runtime/core/date_time.h"
#include "runtime/core/object_ref.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DataWindowControl;
class Transaction;
} // namespace rt

namespace host::pick {

// The global transaction `sqlca`, or null when there is none.
rt::Transaction* sqlca();

// A filter keeping the rows where one of `columns` contains `typed` (ASCII letters without regard
// to case), matched character by character, never inside a double-byte character. The text goes
// into the expression as a quoted string constant, so a quote in it neither ends the constant nor
// changes the condition, and a "%" or "_" in it is no wildcard. Blanks around the text do not count; ""
// (no condition) for a blank text. Columns the grid's object lacks are left out.
std::string contains_filter(rt::DataWindowControl& grid, std::initializer_list<std::string_view> columns,
                            std::string_view typed);

// A filter keeping the rows whose date `column` lies from `first` to `last`, both days included;
// a missing bound sets no condition. "" without either bound.
std::string date_filter(std::string_view column, std::optional<rt::Date> first, std::optional<rt::Date> last);

// The conditions that are not empty, joined with "and".
std::string all_of(const std::vector<std::string>& conditions);

// Applies `filter` to the grid ("" shows every row) and makes its first row current.
void apply_filter(rt::DataWindowControl& grid, const std::string& filter);

// The current row's `column` as text, "" when there is no current row or the value is null.
std::string current_text(const rt::DataWindowControl& grid, std::string_view column);

// The string parameter and the object parameter the window was opened with.
std::string string_parm();
rt::ObjectRef object_parm();

} // namespace host::pick
