// A person's clicks and typing on a grid: the object found where the grid shows it (the grid
// scrolled to the row first when it is out of view), the pointer put on its middle, then the
// driver's click; typing goes through the driver into the cell the click made current.

#include "apps/scenario/grid.h"

#include "apps/scenario/screen.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/encoding.h"
#include "runtime/core/text.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/test_driver.h"
#include "runtime/ui/window.h"

namespace scenario {
namespace {

std::string utf8(std::string_view gbk) {
    return rt::gbk_to_utf8(gbk);
}

rt::DataWindowControl& grid_of(rt::Control& control) {
    auto* grid = dynamic_cast<rt::DataWindowControl*>(&control);
    if (grid == nullptr)
        throw ActionError(utf8(control.name()) + " is no grid");
    return *grid;
}

bool is_shown(const rt::dw::Object& object) {
    return object.visible.value != "0" || object.visible.has_expression();
}

// The object a click on `name` aims at: the object shown for a column of that name, else the
// object of that name; with no name, the first column the detail band shows (leftmost, then
// topmost).
std::string object_named(const rt::DataWindowControl& grid, std::string_view name) {
    const rt::dw::Engine& engine = grid.engine();
    if (!name.empty()) {
        if (const int id = engine.column_id(name); id != 0) {
            if (const rt::dw::ColumnObject* object = engine.definition().column_object(id))
                return object->name;
            throw ActionError(utf8(grid.name()) + " does not show column " + utf8(name));
        }
        if (engine.definition().find_object(name) == nullptr)
            throw ActionError(utf8(grid.name()) + " has no column or object " + utf8(name));
        return std::string(name);
    }
    const rt::dw::ColumnObject* first = nullptr;
    for (const auto& object : engine.definition().objects()) {
        const auto* c = dynamic_cast<const rt::dw::ColumnObject*>(object.get());
        if (c == nullptr || c->band.kind != rt::dw::BandKind::Detail || !is_shown(*c))
            continue;
        if (first == nullptr || c->box.x < first->box.x || (c->box.x == first->box.x && c->box.y < first->box.y))
            first = c;
    }
    if (first == nullptr)
        throw ActionError(utf8(grid.name()) + " shows no column to click");
    return first->name;
}

// Puts the pointer on the middle of the object, scrolling the row into view first when needed.
void point_at(rt::TestDriver& driver, rt::DataWindowControl& grid, std::int32_t row, const std::string& object) {
    const long rows = grid.engine().row_count();
    if (row > rows)
        throw ActionError(utf8(grid.name()) + " has " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
                          ", no row " + std::to_string(row));
    std::optional<rt::Rect> box = grid.object_rect(object, row);
    if (!box && row > 0) {
        rt::event_loop().run("scroll", [&] { grid.user_scroll(row); });
        box = grid.object_rect(object, row);
    }
    if (!box)
        throw ActionError(utf8(grid.name()) + " does not show " + utf8(object) +
                          (row > 0 ? " in row " + std::to_string(row) : std::string()));
    driver.point_at(grid, static_cast<std::int32_t>(box->x + box->width / 2),
                    static_cast<std::int32_t>(box->y + box->height / 2));
}

} // namespace

void click_cell(rt::TestDriver& driver, rt::Control& control, std::int32_t row, std::string_view object,
                rt::Modifiers modifiers, GridClick click) {
    rt::DataWindowControl& grid = grid_of(control);
    const std::string name = object_named(grid, object);
    point_at(driver, grid, row, name);
    switch (click) {
    case GridClick::Click:
        driver.click(grid, modifiers);
        break;
    case GridClick::DoubleClick:
        driver.double_click(grid, modifiers);
        break;
    case GridClick::RightClick:
        driver.right_click_object(grid, name, row);
        break;
    }
}

void type_into_cell(rt::TestDriver& driver, rt::Control& control, std::int32_t row, std::string_view column,
                    std::string_view text) {
    rt::DataWindowControl& grid = grid_of(control);
    const int id = grid.engine().column_id(column);
    if (id == 0)
        throw ActionError(utf8(grid.name()) + " has no column " + utf8(column));
    click_cell(driver, grid, row, column, {}, GridClick::Click);
    if (grid.engine().current_row() != row || grid.engine().current_column() != id)
        throw ActionError("the click did not make row " + std::to_string(row) + " column " + utf8(column) + " of " +
                          utf8(grid.name()) + " current");
    driver.type_cell(grid, text);
}

void press(rt::TestDriver& driver, rt::Key key, rt::Modifiers modifiers) {
    rt::Window& window = driver.active_window();
    if (auto* grid = dynamic_cast<rt::DataWindowControl*>(window.focused()))
        driver.press_in(*grid, key, modifiers);
    else
        driver.press(window, key, modifiers);
}

} // namespace scenario
