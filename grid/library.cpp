// The entry function of the library statdw, the grid services and the analysis windows. Each
// class and DataWindow object of the two folders is registered here.

#include "grid/library.h"

#include "analysis/register.h"

#include "grid/m_popup_datawindow.h"
#include "grid/n_dwfunction.h"
#include "grid/u_button.h"
#include "grid/u_datawindow.h"
#include "grid/w_center.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/class_registry.h"

// The parameter type must match the definition exactly: in C++ a different one declares another
// overload, and the call below would then fail at link time.
void register_dw_objects_statdw(rt::Library& library);

// Handed to the library list as a callback that fills the library it is given. The class names are
// lookup keys: the shell's automatic global is declared with "n_dwfunction", so a changed spelling
// here breaks it.
void register_statdw(rt::Library& library) {
    register_dw_objects_statdw(library);
    library.add_class<NDwFunction>("n_dwfunction", "nonvisualobject");
    library.add_class<WCenter>("w_center", "window").event("ue_postopen", &WCenter::ue_postopen);
    library.add_class<UButton>("u_button", "commandbutton").event("ue_keyenter", &UButton::ue_keyenter);
    library.add_class<UDataWindow>("u_datawindow", "datawindow")
        .event("lbuttonup", &UDataWindow::lbuttonup)
        .event("mousemove", &UDataWindow::mousemove)
        .event("ue_beforesearch", &UDataWindow::ue_beforesearch)
        .event("ue_search", &UDataWindow::ue_search)
        .event("ue_searching", &UDataWindow::ue_searching);
    using M = MPopupDataWindow;
    // Each path repeats the instance names given to add_item in the menu's constructor, not the
    // C++ member names: m_selcount is reached as m_统计选中记录数. Rename an entry in both places. m_find
    // stays hidden and has no click here.
    library.add_class<M>("m_popup_datawindow", "menu")
        .event("ue_popup_for", &M::ue_popup_for)
        .event("m_pop.m_filter.clicked", &M::m_filter_clicked)
        .event("m_pop.m_column.clicked", &M::m_column_clicked)
        .event("m_pop.m_sort.clicked", &M::m_sort_clicked)
        .event("m_pop.m_count.clicked", &M::m_count_clicked)
        .event("m_pop.m_统计选中记录数.clicked", &M::m_selcount_clicked)
        .event("m_pop.m_clean.clicked", &M::m_clean_clicked)
        .event("m_pop.m_showall.clicked", &M::m_showall_clicked)
        .event("m_pop.m_first.clicked", &M::m_first_clicked)
        .event("m_pop.m_prior.clicked", &M::m_prior_clicked)
        .event("m_pop.m_next.clicked", &M::m_next_clicked)
        .event("m_pop.m_last.clicked", &M::m_last_clicked)
        .event("m_pop.m_all.clicked", &M::m_all_clicked)
        .event("m_pop.m_no.clicked", &M::m_no_clicked)
        .event("m_pop.m_图形分析.clicked", &M::m_graph_clicked)
        .event("m_pop.m_abc分析.clicked", &M::m_abc_clicked);
    // The menu's constructor asks for w_report_graph and w_rep_abc by name and hides the entry of
    // a class no library holds.
    analysis::register_analysis_windows(library);
}
