#pragma once
// The services a u_dw grid switches on (of_setbase, of_setsort, of_setfind, of_setfilter,
// of_setresize). Each is a non-visual object held by its grid (a child of it) and works on its
// requestor, the grid that made it.
//   n_cst_dwsrv_base, n_cst_dwsrv_sort, n_cst_dwsrv_find: nothing of their own beyond knowing
//     their grid (the grid's pfc_sortdlg opens the sort dialog; holders open the find window).
//   n_cst_dwsrv_filter: of_setstyle and of_setcolumndisplaynamestyle keep the dialog style the
//     holder asks for (the grid's pfc_filterdlg opens the filter dialog).
//   n_cst_dwsrv_resize: of_register(column, x%, y%, width%, height%) registers a column, which then
//     gets width% of the grid's width, at once and again whenever the grid's size changes (in a
//     grid its header text follows and the columns to its right move along). The x, y and height
//     shares are kept; columns only ever change their width.

#include "runtime/object/system_objects.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class u_dw;

class n_cst_dwsrv : public rt::NonVisualObject {
public:
    // The grid the service works on; null until it is set.
    std::int16_t of_setrequestor(u_dw& requestor);
    u_dw* requestor() const { return m_requestor; }

private:
    u_dw* m_requestor{nullptr};
};

class n_cst_dwsrv_base : public n_cst_dwsrv {};

class n_cst_dwsrv_sort : public n_cst_dwsrv {};

class n_cst_dwsrv_find : public n_cst_dwsrv {};

class n_cst_dwsrv_filter : public n_cst_dwsrv {
public:
    std::int16_t of_setstyle(int style);
    int style() const { return m_style; }
    std::int16_t of_setcolumndisplaynamestyle(int style);
    int column_display_name_style() const { return m_column_display_name_style; }

private:
    int m_style{0};
    int m_column_display_name_style{0};
};

class n_cst_dwsrv_resize : public n_cst_dwsrv {
public:
    struct Entry {
        std::string column; // lower case
        int xpct{0};
        int ypct{0};
        int widthpct{0};
        int heightpct{0};
    };

    // Registers (or registers again) a column: 1, or -1 for no name or a share outside 0..100. A
    // name the grid's DataWindow object does not have is kept and skipped while it has none.
    std::int16_t of_register(std::string_view column, int xpct, int ypct, int widthpct, int heightpct);
    // Gives the registered columns their shares of the grid's width now.
    void of_resize();
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    void apply(const std::vector<Entry>& entries);

    std::vector<Entry> m_entries;
};

void register_dw_services(rt::Library& library);

} // namespace host
