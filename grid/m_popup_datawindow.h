#pragma once
// The grid's right-click menu `m_popup_datawindow`: one top item `m_pop` whose 20 entries act on
// the grid the menu was given (wf_setobject): the filter, visible-columns and sort dialogs, the
// count of all rows and of the selected rows, clearing the grid, showing the rows a filter hides,
// four paging commands, selecting all or no rows, and the graph and ABC analyses of the grid.
//
// The grid makes the menu anew for each right click and destroys it when the pop-up closes; a
// window an entry opens receives the grid, not the menu, and outlives it. The menu serves any
// DataWindow control: the grid control u_datawindow with its flags, and the host's grids (which
// reach it by class name and pop it up with the event "ue_popup_for").

#include "runtime/core/object_ref.h"
#include "runtime/ui/menu.h"

#include <cstdint>
#include <string_view>

namespace rt {
class DataWindowControl;
class Window;
}

class MPopupDataWindow : public rt::Menu {
public:
    MPopupDataWindow();

    // Stores the grid the entries act on: 0; -1, keeping the grid held before, for none.
    std::int16_t wf_setobject(rt::DataWindowControl* v_object);
    // The grid the entries act on; a run-time error (null object) while none is held or it is gone.
    rt::DataWindowControl& grid() const;

    // A right click on `grid`: gives the menu the grid, hides the selection entries without
    // multi-selection, and pops it up at the pointer, measured in the open graph wizard or else in
    // the grid's window. Returns once the person chose an entry (its action has run) or dismissed
    // the pop-up. The caller destroys the menu afterwards.
    void popup_for(rt::DataWindowControl& grid, bool multisel);
    // The same for a caller that knows the menu by class name only: the event "ue_popup_for".
    void ue_popup_for(rt::DataWindowControl* grid, bool multisel);

    // Opens `window_class` with `grid` as the open parameter and `parent` as parent; the outcome
    // is not examined. A class that no library holds is the runtime's run-time error.
    static void open_dialog(std::string_view window_class, rt::DataWindowControl& grid, rt::Window* parent);

    // ---- the entries' clicks ----
    void m_filter_clicked();
    void m_column_clicked();
    void m_sort_clicked();
    void m_count_clicked();
    void m_selcount_clicked();
    void m_clean_clicked();
    void m_showall_clicked();
    void m_first_clicked();
    void m_prior_clicked();
    void m_next_clicked();
    void m_last_clicked();
    void m_all_clicked();
    void m_no_clicked();
    void m_graph_clicked();
    void m_abc_clicked();

    rt::ObjectRef idw_object;

    rt::Menu* m_pop;
    // The entries in their order; the instance name of each where it differs from the member:
    // m_sep1..m_sep4 are "m_-1".."m_-4", m_selcount, m_graph and m_abc the selected-rows count,
    // graph analysis and ABC analysis entries (their names are set in the .cpp).
    rt::Menu* m_find;
    rt::Menu* m_filter;
    rt::Menu* m_column;
    rt::Menu* m_sort;
    rt::Menu* m_sep1;
    rt::Menu* m_count;
    rt::Menu* m_selcount;
    rt::Menu* m_clean;
    rt::Menu* m_showall;
    rt::Menu* m_sep2;
    rt::Menu* m_first;
    rt::Menu* m_prior;
    rt::Menu* m_next;
    rt::Menu* m_last;
    rt::Menu* m_sep3;
    rt::Menu* m_all;
    rt::Menu* m_no;
    rt::Menu* m_sep4;
    rt::Menu* m_graph;
    rt::Menu* m_abc;

private:
    // Opens an analysis window on the grid, the window the menu popped up in as its parent.
    void open_analysis(std::string_view window_class, const rt::Menu& item);
};

