#pragma once
// The grid class `u_dw` (also known by the name `u_dw_base`), its services and the transaction
// class `n_tr`.
//
// u_dw is the DataWindow control with the application's own grid habits:
//   set_edit_protect(true) makes every column refuse input; false gives each column back its own
//     protect setting (the one it had when protection was switched on, or the definition's).
//   set_white_yellow(color1, color2) paints the detail band in alternating colours, odd rows
//     color1, even rows color2 (an expression on the band colour, so it follows sort and filter).
//   of_set_sortbycolumn(true): a click on a header text sorts by its column, ascending at the
//     first click, descending at the next click on the same header, and so on.
//   of_setbase / of_setsort / of_setfind / of_setfilter / of_setresize (true) make the service
//     (inv_base, inv_sort, inv_find, inv_filter, inv_resize) and answer 1, or 0 when it is there
//     already (it is kept); false drops it again (null) and answers 1.
//
// Events (own script first; a holder extends them as "dw_1.<event>", calling the grid's method):
//   itemchanged: the own script raises itemchanged_user (row, dwo, data). The value is kept
//     whatever itemchanged_user answers, and lands in the event's row even when the handler
//     appended a row and moved the current row.
//   ue_enter (EnterKey notification) and ue_dropdown (DropDown notification): raised only when the
//     holder declares "<grid>.ue_enter" / "<grid>.ue_dropdown"; 1 = handled.
//   pfc_rowchanged: nothing of its own. pfc_filterdlg / pfc_sortdlg: open the window class
//     "w_set_dwfilter" / "w_set_dwsort" with this grid as parameter (OpenWithParm); nothing when
//     no such class exists.
//   dberror: one message box with the database's message, result 1, shown after the failed write
//     was rolled back (no other desk waits while the box is open); silent, and nothing rolled back,
//     when the holder shows its own (ib_holder_reports_dberror).
//   clicked: the header click sort above, when it is switched on.
//   rbuttondown: pops up the grid menu "m_popup_datawindow" for this grid (without the selection
//     entries), unless the holder declares "<grid>.rbuttondown" of its own.
//   constructor, retrieveend, buttonclicked, doubleclicked, rowfocuschanged: empty.

#include "host/dw_services.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/object/forward.h"
#include "runtime/sql/transaction.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace host {

class u_dw : public rt::DataWindowControl {
public:
    u_dw();
    ~u_dw() override;

    // ---- the grid's own functions ----
    std::int16_t set_edit_protect(bool protect);
    bool is_edit_protected() const { return m_edit_protected && m_protect_object == data_object(); }
    std::int16_t set_white_yellow(std::string_view color1, std::string_view color2);
    std::int16_t of_set_sortbycolumn(bool on);
    bool is_sort_by_column() const { return m_sort_by_column; }

    // ---- services ----
    std::int16_t of_setbase(bool on);
    std::int16_t of_setsort(bool on);
    std::int16_t of_setfind(bool on);
    std::int16_t of_setfilter(bool on);
    std::int16_t of_setresize(bool on);

    n_cst_dwsrv_base* inv_base{nullptr};
    n_cst_dwsrv_sort* inv_sort{nullptr};
    n_cst_dwsrv_find* inv_find{nullptr};
    n_cst_dwsrv_filter* inv_filter{nullptr};
    n_cst_dwsrv_resize* inv_resize{nullptr};

    // A holder that shows its own box for a database error (w_fb) sets this: dberror then answers
    // 1 without a box of its own.
    bool ib_holder_reports_dberror{false};

    // ---- events ----
    void constructor() override;
    using rt::DataWindowControl::clicked;
    using rt::DataWindowControl::doubleclicked;
    std::int32_t clicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo) override;
    std::int32_t doubleclicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo) override;
    std::int32_t buttonclicked(std::int32_t row, std::int32_t actionreturncode, rt::DwObject* dwo) override;
    std::int32_t rbuttondown(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo) override;
    std::int32_t itemchanged(std::int32_t row, rt::DwObject* dwo, std::string data) override;
    std::int32_t rowfocuschanged(std::int32_t currentrow) override;
    std::int32_t retrieveend(std::int32_t rowcount) override;
    std::int32_t dberror(std::int32_t sqldbcode, std::string sqlerrtext, std::string sqlsyntax, std::int32_t buffer,
                         std::int32_t row) override;
    virtual std::int32_t itemchanged_user(std::int32_t row, rt::DwObject* dwo, std::string data);
    // The Enter key and the drop-down: their own scripts do nothing and answer 0 (not handled).
    virtual std::int32_t ue_enter();
    virtual std::int32_t ue_dropdown();
    virtual void pfc_rowchanged();
    virtual std::int32_t pfc_filterdlg();
    virtual std::int32_t pfc_sortdlg();

    // The grid's own script for the header click sort (run by clicked with of_set_sortbycolumn on):
    // sorts by the column of the header text `header` (the text object's name); false when it
    // names no column's header.
    bool sort_by_header(std::string_view header);

protected:
    void geometry_changed() override;

private:
    // Opens a dialog class by name with this grid; 0 when the class does not exist.
    std::int32_t open_dialog(std::string_view window_class);

    bool m_edit_protected{false};
    std::map<std::string, std::string> m_own_protect; // column object (lower case) -> its own protect
    std::string m_protect_object;                       // the DataWindow object they belong to
    bool m_sort_by_column{false};
    std::string m_sort_header;   // the header last clicked (lower case)
    bool m_sort_ascending{true}; // the order of that last click
};

class n_tr : public rt::Transaction {};

void register_u_dw(rt::Library& library);

} // namespace host
