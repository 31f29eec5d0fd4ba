// The drop-down calendar of date cells: which cells open it, where it goes, what it is handed.

#include "followup/dropdown_calendar.h"

#include "host/uo_comctl_month_fordw.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/convert.h"
#include "runtime/core/text.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/globals.h"
#include "runtime/object/runtime.h"
#include "runtime/object/object.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <string>

namespace followup {
namespace {

// A global that is not declared, one that is null and one that holds something other than an
// object all give an empty reference, so the caller needs just one validity test.
rt::ObjectRef calendar_reference() {
    if (!rt::globals().has(host::month_calendar_reference))
        return {};
    const rt::Value& held = rt::globals().get(host::month_calendar_reference);
    if (held.is_null() || held.type() != rt::ValueType::Object)
        return {};
    return held.as<rt::ObjectRef>();
}

// Without the declared global the call does nothing, and the next opening will then find no
// earlier calendar to close.
void set_calendar_reference(const rt::ObjectRef& calendar) {
    if (rt::globals().has(host::month_calendar_reference))
        rt::globals().set(host::month_calendar_reference, rt::Value(calendar));
}

// The type is put in upper case so that the comparisons with DATE and DATETIME do not depend on
// how describe spells it.
std::string column_type(rt::DataWindowControl& form) {
    return rt::upper(form.describe(form.current_column_name() + ".ColType"));
}

// The offsets of the containers between the form and its window (tab pages, tabs, user objects).
template <class Offset> std::int32_t container_offset(rt::DataWindowControl& form, Offset offset) {
    std::int32_t sum = 0;
    // The walk starts at the form's parent, so the form's own position is not included, and it
    // ends at the first window or at the top of the chain. A form on a page at x = 20 inside a tab
    // at x = 100 gives 120; a form placed directly on the window gives 0.
    for (rt::Object* parent = form.parent(); parent != nullptr && dynamic_cast<rt::Window*>(parent) == nullptr;
         parent = parent->parent()) {
        if (auto* control = dynamic_cast<rt::Control*>(parent))
            sum += offset(*control);
    }
    return sum;
}

} // namespace

std::int32_t container_offset_x(rt::DataWindowControl& form) {
    return container_offset(form, [](const rt::Control& c) { return c.x(); });
}

std::int32_t container_offset_y(rt::DataWindowControl& form) {
    return container_offset(form, [](const rt::Control& c) { return c.y(); });
}

// Only a position that leaves too little room is moved, and it then ends 4 units short of the
// edge. With room 1000 and size 300, 800 becomes 696. If the calendar is larger than the room, as
// with 200 and 300, the result of -104 is raised to 1.
std::int32_t keep_inside(std::int32_t at, std::int32_t room, std::int32_t size) {
    if (room - at < size) {
        at = room - size - 4;
        if (at < 1)
            at = 1;
    }
    return at;
}

// The flag bl_isdate tells the calendar which of the two date fields counts. An empty cell leaves
// that field as it was created, and a column of any other type leaves both fields and the flag
// alone.
void fill_calendar_parameters(host::nvo_month_dw& parm, rt::Window* iw_parent, rt::DataWindowControl& form) {
    parm.iw_parent = iw_parent != nullptr ? iw_parent->ref() : rt::ObjectRef();
    parm.idw_datawindow = form.ref();
    parm.ls_colname = form.current_column_name();
    const long row = form.current_row();
    const std::string type = column_type(form);
    if (type == "DATE") {
        const rt::Value cell = form.item_date(row, form.current_column_name());
        if (!cell.is_null())
            parm.ld_date = cell.as<rt::Date>();
        parm.bl_isdate = true;
    } else if (type == "DATETIME") {
        const rt::Value cell = form.item_datetime(row, form.current_column_name());
        if (!cell.is_null())
            parm.ld_datetime = cell.as<rt::DateTime>();
        parm.bl_isdate = false;
    }
}

// A DATE column qualifies only with the ddlb edit style, whereas a DATETIME column qualifies with
// any style.
bool is_calendar_cell(rt::DataWindowControl& form) {
    const std::string style = form.describe(form.current_column_name() + ".Edit.Style");
    if (style == "ddlb" && column_type(form) == "DATE")
        return true;
    return column_type(form) == "DATETIME";
}

// Returns 0 when the cell takes no calendar or no window can be found, otherwise 1. The order
// matters: the old calendar goes first, then the position is worked out, then the new one is
// opened and remembered.
std::int32_t open_date_calendar(rt::DataWindowControl& form, const CalendarX& uf_get_x, const CalendarY& uf_get_y) {
    if (!is_calendar_cell(form))
        return 0;
    // A form on a tab page or in a user object has a parent that is not a window, so the window is
    // then asked of the form itself.
    rt::Window* iw_parent = dynamic_cast<rt::Window*>(form.parent());
    if (iw_parent == nullptr)
        iw_parent = form.window();
    if (iw_parent == nullptr)
        return 0;
    rt::ObjectRef reference = calendar_reference();
    if (reference.is_valid())
        rt::close_user_object(*iw_parent, reference);
    // A calendar of another window that the close could not reach is at least hidden.
    if (auto* still = dynamic_cast<rt::Control*>(reference.get()))
        still->set_visible(false);
    // Every calendar has the class's size, known before it is made.
    const std::int32_t width = host::uo_comctl_month_fordw::class_width;
    const std::int32_t height = host::uo_comctl_month_fordw::class_height;
    const std::string column = form.current_column_name();
    // The place comes from the caller's functions, which may follow their own rule. The 0 asks for
    // left alignment in the numbering used by calendar_x.
    const std::int32_t x = uf_get_x(column, 0, width, iw_parent);
    const std::int32_t y = uf_get_y(column, height, iw_parent);

    auto parm = rt::create_object_as<host::nvo_month_dw>("nvo_month_dw");
    fill_calendar_parameters(*parm, iw_parent, form);
    rt::ObjectRef opened;
    rt::open_user_object_with_parm(*iw_parent, opened, rt::OpenParm(parm->ref()), "uo_comctl_month_fordw",
                                   static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    // The parameter object has to live through the opening call that hands it over, and is
    // released directly after it.
    rt::destroy_object(std::move(parm));
    // The new reference is stored so that the next opening can find this calendar and close it.
    set_calendar_reference(opened);
    if (auto* calendar = dynamic_cast<rt::Control*>(opened.get())) {
        calendar->bring_to_top();
        calendar->set_visible(true);
    }
    return 1;
}

// The result is in window coordinates. With form x 50, column x 400 and width 200, scrolled by
// 100, and a calendar 300 wide, left alignment gives 350, centre (2) gives 350 + 100 - 150 = 300,
// and right (1) gives 350 + 200 - 300 = 250.
std::int32_t calendar_x(rt::DataWindowControl& form, std::string_view column, std::int32_t alignment,
                        std::int32_t width, rt::Window* iw_parent) {
    const std::string object(column);
    const std::int32_t l_p = rt::text_to_integer(form.describe("DataWindow.HorizontalScrollPosition"));
    const std::int32_t n_colx = rt::text_to_integer(form.describe(object + ".x"));
    const std::int32_t n_colw = rt::text_to_integer(form.describe(object + ".width"));
    std::int32_t l_x = form.x() + n_colx - l_p;
    // Centre and right line the calendar up with the column's middle and right edge.
    if (alignment == 2)
        l_x += n_colw / 2 - width / 2;
    else if (alignment == 1)
        l_x += n_colw - width;
    // The container offsets must be added before the limit is applied, because the workspace width
    // is measured from the window and not from the tab page.
    l_x += container_offset_x(form);
    if (iw_parent != nullptr)
        l_x = keep_inside(l_x, iw_parent->workspace_width(), width);
    return l_x;
}

// Places the calendar below the cell. For a band other than detail or header the position inside
// the form counts as 0, and only the container offsets and the window limit take effect.
std::int32_t calendar_y(rt::DataWindowControl& form, std::string_view column, std::int32_t height,
                        rt::Window* iw_parent) {
    const std::string object(column);
    const std::string band = form.describe(object + ".band");
    std::int32_t l_y = 0;
    if (band == "detail") {
        const std::string sz_colh = form.describe(object + ".Height");
        const std::string sz_coly = form.describe(object + ".Y");
        const std::string sz_rowh = form.describe("DataWindow.Detail.Height");
        const std::string sz_hh = form.describe("DataWindow.Header.Height");
        // Without these three numbers no row position can be worked out, so -1 is returned at
        // once, without offsets or limit. A missing header height is milder and counts as 0.
        if (!rt::is_number(sz_coly) || !rt::is_number(sz_colh) || !rt::is_number(sz_rowh))
            return -1;
        const std::int32_t l_hh = rt::is_number(sz_hh) ? rt::text_to_long(sz_hh) : 0;
        const std::int32_t l_coly = rt::text_to_long(sz_coly);
        const std::int32_t l_colh = rt::text_to_long(sz_colh);
        const std::int32_t l_rowh = rt::text_to_long(sz_rowh);
        const std::int32_t l_firstrow = rt::text_to_integer(form.describe("datawindow.firstrowonpage"));
        const std::int32_t l_rows = static_cast<std::int32_t>(form.current_row());
        // Only the rows from the first visible one down to the current one add height. With form y
        // 100, row height 80, current row 5, first row 3, column y 8, column height 64 and header
        // 120, this gives 100 + 160 + 8 + 64 + 120 = 452.
        l_y = form.y() + l_rowh * (l_rows - l_firstrow) + l_coly + l_colh + l_hh;
    } else if (band == "header") {
        // In the header there is no row to count; the calendar goes 16 units below the column's
        // lower edge, 8 added here and 8 in the sum.
        const std::int32_t l_colh = rt::text_to_long(form.describe(object + ".height")) + 8;
        const std::int32_t l_coly = rt::text_to_long(form.describe(object + ".Y"));
        l_y = form.y() + l_coly + l_colh + 8;
    }
    l_y += container_offset_y(form);
    if (iw_parent != nullptr)
        l_y = keep_inside(l_y, iw_parent->workspace_height(), height);
    return l_y;
}

} // namespace followup
