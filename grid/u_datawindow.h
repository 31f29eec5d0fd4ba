#pragma once
// The grid control `u_datawindow`: the DataWindow control with a sort by a column's header text,
// the current row shown selected, Ctrl and Shift multi-row selection, a search through the filter
// dialog `w_set_dwfilter`, the right-click menu `m_popup_datawindow`, the database-error messages
// and three readers (a column's caption, the title of the grid's window, a cell as text).
//
// Selection on a click, with ib_rowfocus on and a row under the pointer (otherwise the click is
// the runtime's own):
//   Ctrl (tested first, so Ctrl+Shift is a Ctrl click): with ib_multisel the row's selection is
//     reversed; the current row stays.
//   Shift: with ib_multisel exactly the rows from the current row (the anchor) to the clicked one
//     are selected; the current row stays. Without a current row the clicked row alone.
//   neither: the clicked row becomes current; rowfocuschanged leaves it the only selected row.
// The engine's own selection by mouse is switched off whenever the grid gets a DataObject.
//
// Notifications bound to user events: the release of the left button (lbuttonup) and the pointer
// moving over the grid (mousemove); both are hooks for the holding code.
//
// Row numbers and counts are 32-bit throughout.

#include "runtime/controls/datawindow_control.h"
#include "runtime/core/value.h"
#include "runtime/core/object_ref.h"
#include "runtime/dw/engine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UDataWindow : public rt::DataWindowControl {
public:
    UDataWindow();

    // ---- setters ----
    // Sets DataObject, binds the grid to sqlca, then switches off column moving and the
    // engine's selection by mouse.
    virtual void of_setdataobject(std::string_view v_dw);
    // Each stores its flag and does nothing else.
    virtual void of_setmultisel(bool val);
    virtual void of_setrmenu(bool val);
    virtual void of_setrowfocus(bool val);
    virtual void of_setsearchall(bool val);
    // The change-log setters keep nothing and answer 0.
    virtual std::int16_t of_setlog_delete(bool ab_dellog, const std::vector<std::string>& as_colname,
                                          std::string_view as_colnameid, std::string_view as_data_name);
    virtual std::int16_t of_setlog_insert(bool ab_insert, const std::vector<std::string>& as_colname,
                                          std::string_view as_colnameid, std::string_view as_data_name);
    virtual std::int16_t of_setlog_update(bool ab_update, const std::vector<std::string>& as_colname,
                                          std::string_view as_colnameid, std::string_view as_data_name);

    // ---- current row, header sort ----
    // With ib_rowfocus, `row` (1 to rowcount) becomes the only selected row; otherwise nothing.
    virtual void of_setrow(std::int32_t row);
    // Sorts by the column whose header text ("<column>_t", any case) lies under the pointer:
    // ascending, or descending when is_sort holds that column ascending. 1 when sorted; 0, with
    // nothing changed, when no header text is under the pointer.
    virtual std::int16_t of_colsort();

    // ---- readers ----
    // The column's Tag text; the name itself for a column that does not exist or has no Tag.
    virtual std::string uf_getcolname(std::string_view as_columns);
    // The title of the window that holds the grid (through tab pages and user objects); "" when
    // no window holds it.
    virtual std::string uf_gettitle();
    // The cell as text, by the column's type, current or as retrieved (`ab_org`): a string value,
    // null for a null cell, "" for a column that does not exist or of an unknown type.
    virtual rt::Value uf_getvalue(std::int32_t al_row, std::string_view as_colname, rt::dw::Buffer adw_buffer,
                                  bool ab_org);

    // ---- user events ----
    // Hooks for the holding code (no behaviour of their own).
    virtual std::int32_t lbuttonup(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo);
    virtual std::int32_t mousemove(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo);
    virtual void ue_beforesearch() {}
    virtual void ue_search() {}
    // The search: ue_beforesearch; then, with ib_dosearch, the filter dialog; unless it was
    // cancelled ("N") or a whole-table search is refused, the grid's filter cleared and ue_search.
    virtual void ue_searching();

    // ---- runtime events ----
    void constructor() override;
    using rt::DataWindowControl::clicked;
    std::int32_t clicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo) override;
    std::int32_t rbuttondown(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo) override;
    std::int32_t rowfocuschanged(std::int32_t currentrow) override;
    std::int32_t retrievestart() override;
    std::int32_t retrieveend(std::int32_t rowcount) override;
    std::int32_t updatestart() override;
    // The message of f_dw_dberror; answers 1 (the runtime shows nothing more) when it showed one.
    std::int32_t dberror(std::int32_t sqldbcode, std::string sqlerrtext, std::string sqlsyntax, std::int32_t buffer,
                         std::int32_t row) override;

    // ---- instance variables ----
    bool ib_rowfocus{false};
    bool ib_dosearch{true};
    bool ib_multisel{false};
    bool ib_allsearch{true};
    bool ib_rmenu{true};
    std::string is_sort;
    // Settings of a change log; no operation of the grid reads or writes them.
    bool ib_setlog{false};
    bool ib_updatelog{false};
    bool ib_insertlog{false};
    bool ib_dellog{false};
    std::vector<std::string> is_colname;
    std::string is_colnameid;
    std::string is_funcname;
    std::string is_data_name;
    rt::ObjectRef ids_log;

private:
    // Column moving and the engine's selection by mouse off.
    void apply_settings();
    bool has_data_object() const;
};
