#pragma once
// The grid service object `n_dwfunction`: tag-driven validation of a grid, describe, syntax,
// find and layout helpers, name-matched row copy and transparent objects, for any DataWindow
// (control, drop-down child or datastore). It keeps nothing between calls, so the one shared
// instance `gnu_dwfunction` serves every caller.
//
// Every function works on the engine behind the DataWindow; the control and child overloads hand
// their engine on. Counts, rows and text positions are 32-bit.

#include "runtime/controls/datawindow_child.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/dw/engine.h"
#include "runtime/object/system_objects.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class NDwFunction : public rt::NonVisualObject {
public:
    // ---- validation ----
    // Checks every visible column of every row of the primary buffer against the letters of its
    // Tag (Y not empty, P positive, N negative, Z not negative, R between 0 and 1). 1 when all
    // pass; 0 when there are no rows or no columns; -1 on the first failure, after which the
    // failing row and column are current and `set_focus` (the control's focus) has run. `v_msg`
    // false shows no message box.
    std::int32_t of_checkdwvalid(rt::dw::Engine& v_dw, bool v_msg, const std::function<void()>& set_focus = {});

    // ---- describe, syntax, find, layout ----
    // Find in any buffer: the row number within `a_buf`, 0 when none matches, -1 for an unknown
    // buffer, otherwise what the find answers.
    std::int32_t of_find(rt::dw::Engine& a_dw, std::string_view a_exp, std::int32_t a_start, std::int32_t a_end,
                         rt::dw::Buffer a_buf);
    // Splits the tab-separated answer of `a_attrib` into a_list[0], a_list[1], ... (the array
    // grows as needed, later elements keep their values): the number of items, 0 for "?", -1 for
    // "!" (a_list untouched in both). A null engine (an unbound child) counts as "!".
    std::int32_t of_getdwattriblist(rt::dw::Engine* a_dw, std::string_view a_attrib, std::vector<std::string>& a_list);
    // The height of all bands, the detail band once per row of the primary buffer.
    std::int32_t of_getdwheight(rt::dw::Engine* a_dw);
    // The object's line of the DataWindow syntax, from the line feed before it through its
    // closing carriage return; "" when there is none.
    std::string of_getdwobjsyntax(rt::dw::Engine* a_dw, std::string_view a_obj);
    std::string of_getdwselectsql(rt::dw::Engine& a_dw);
    // The SELECT, or the sort criteria, of a DataWindow object by name; "" when there is none.
    std::string of_getdwselectsql(std::string_view a_dwname);
    std::string of_getdwsort(std::string_view a_dwname);
    // The display value of one item (LookUpDisplay through Describe), "!" when that fails.
    std::string of_getitemvalue(rt::dw::Engine& dw, std::int32_t row, std::string_view col);
    // Moves an object to band `a_band` (re-created at y = 1): 1 moved, 0 nothing to do, -1 for a
    // null engine or an object whose band cannot be described.
    std::int32_t of_movedwobject(rt::dw::Engine* a_dw, std::string_view a_obj, std::string_view a_band);
    // The last position at or before `a_start` (0: the last possible) where `a_str2` occurs in
    // `a_str1`; 0 when none, -1 when `a_str1` is shorter than `a_str2` or than `a_start`.
    std::int32_t of_posback(std::string_view a_str1, std::string_view a_str2, std::int32_t a_start);
    // Puts the row's original values back and marks it not modified.
    void of_restoredwrow(rt::dw::Engine& dwobj, std::int32_t row);

    // ---- row copy, transparent objects ----
    // Copies rows startrow..endrow of `copybuffer` of `sourcedw` into new rows of `targetdw`
    // (before `beforerow`, 0 appending), each value into the target column of its name. 0 when
    // the range is done; -1 for a missing DataWindow, a row beyond the source buffer's rows or an
    // insert the target refuses (rows inserted before stay). The new rows go into the target's
    // primary buffer, whatever `targetbuffer` says.
    std::int32_t of_rowscopy(rt::dw::Engine* sourcedw, std::uint32_t startrow, std::uint32_t endrow,
                             rt::dw::Buffer copybuffer, rt::dw::Engine* targetdw, std::uint32_t beforerow,
                             rt::dw::Buffer targetbuffer);
    // Makes every column, computed field and text transparent and borderless: 1, or -1 when the
    // object list is empty or unreadable.
    std::int32_t of_setdwtrans(rt::dw::Engine* a_dw);

    // ---- the same on a DataWindow control or a DataWindow child ----
    std::int32_t of_checkdwvalid(rt::DataWindowControl& v_dw, bool v_msg) {
        return of_checkdwvalid(v_dw.engine(), v_msg, [&v_dw] { v_dw.set_focus(); });
    }
    std::int32_t of_find(rt::DataWindowControl& a_dw, std::string_view a_exp, std::int32_t a_start,
                         std::int32_t a_end, rt::dw::Buffer a_buf) {
        return of_find(a_dw.engine(), a_exp, a_start, a_end, a_buf);
    }
    std::int32_t of_getdwattriblist(rt::DataWindowOperations& a_dw, std::string_view a_attrib,
                                    std::vector<std::string>& a_list) {
        return of_getdwattriblist(a_dw.engine_or_null(), a_attrib, a_list);
    }
    std::int32_t of_getdwheight(rt::DataWindowOperations& a_dwc) { return of_getdwheight(a_dwc.engine_or_null()); }
    std::string of_getdwobjsyntax(rt::DataWindowOperations& a_dw, std::string_view a_obj) {
        return of_getdwobjsyntax(a_dw.engine_or_null(), a_obj);
    }
    std::string of_getdwselectsql(rt::DataWindowControl& a_dw) { return of_getdwselectsql(a_dw.engine()); }
    std::string of_getitemvalue(rt::DataWindowControl& dw, std::int32_t row, std::string_view col) {
        return of_getitemvalue(dw.engine(), row, col);
    }
    std::int32_t of_movedwobject(rt::DataWindowOperations& a_dw, std::string_view a_obj, std::string_view a_band) {
        return of_movedwobject(a_dw.engine_or_null(), a_obj, a_band);
    }
    void of_restoredwrow(rt::DataWindowControl& dwobj, std::int32_t row) { of_restoredwrow(dwobj.engine(), row); }
    std::int32_t of_rowscopy(rt::DataWindowControl* sourcedw, std::uint32_t startrow, std::uint32_t endrow,
                             rt::dw::Buffer copybuffer, rt::dw::Engine* targetdw, std::uint32_t beforerow,
                             rt::dw::Buffer targetbuffer) {
        return of_rowscopy(engine_of(sourcedw), startrow, endrow, copybuffer, targetdw, beforerow, targetbuffer);
    }
    std::int32_t of_rowscopy(rt::dw::Engine* sourcedw, std::uint32_t startrow, std::uint32_t endrow,
                             rt::dw::Buffer copybuffer, rt::DataWindowControl* targetdw, std::uint32_t beforerow,
                             rt::dw::Buffer targetbuffer) {
        return of_rowscopy(sourcedw, startrow, endrow, copybuffer, engine_of(targetdw), beforerow, targetbuffer);
    }
    std::int32_t of_rowscopy(rt::DataWindowControl* sourcedw, std::uint32_t startrow, std::uint32_t endrow,
                             rt::dw::Buffer copybuffer, rt::DataWindowControl* targetdw, std::uint32_t beforerow,
                             rt::dw::Buffer targetbuffer) {
        return of_rowscopy(engine_of(sourcedw), startrow, endrow, copybuffer, engine_of(targetdw), beforerow,
                           targetbuffer);
    }
    std::int32_t of_setdwtrans(rt::DataWindowOperations& a_dw) { return of_setdwtrans(a_dw.engine_or_null()); }

private:
    static rt::dw::Engine* engine_of(rt::DataWindowControl* dw) { return dw == nullptr ? nullptr : &dw->engine(); }
};
