#pragma once
// A person's input into a grid (a DataWindow control): a click, double click or right click on
// an object the grid shows for a row (a cell, a button) or outside the rows (a header text, row
// 0), and typing into a cell. The grid is scrolled to the row first when the row is out of view,
// as a person scrolls before clicking.

#include "runtime/ui/keys.h"

#include <cstdint>
#include <string_view>

namespace rt {
class Control;
class TestDriver;
} // namespace rt

namespace scenario {

enum class GridClick { Click, DoubleClick, RightClick };

// Clicks `object` (GBK: a column's name, or the name of any object the grid shows) in row `row`
// of the grid `control`; with no object, the row's first shown column. ActionError when the
// control is no grid, the row does not exist or the grid does not show the object there.
void click_cell(rt::TestDriver& driver, rt::Control& control, std::int32_t row, std::string_view object,
                rt::Modifiers modifiers, GridClick click);

// Clicks the cell, then types `text` (GBK) over its content. As in an edit, the value is accepted
// when the person moves on (another cell, Tab, Enter) or leaves the grid.
void type_into_cell(rt::TestDriver& driver, rt::Control& control, std::int32_t row, std::string_view column,
                    std::string_view text);

// A key pressed in the active window: a grid with the focus takes it first (Tab between its
// columns, Enter its own handling), any other control through the window's key routing.
void press(rt::TestDriver& driver, rt::Key key, rt::Modifiers modifiers);

} // namespace scenario
