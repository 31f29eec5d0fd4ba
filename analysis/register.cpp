/*
 * Binds the chart wizard, the ABC dialog, the gallery and the separator line to class names in an
 * rt::Library, and their event names to member functions. A key without a dot names an event of
 * the object itself, while a dotted key starts with a control inside it, so that prefix must match
 * the name given to add_control. Code that raises an event by name, such as the gallery's double
 * click, reaches its handler through these entries.
 */
#include "analysis/register.h"

#include "analysis/windows.h"
#include "runtime/object/class_registry.h"

namespace analysis {

void register_analysis_windows(rt::Library& library) {
    library.add_class<ULine>("u_line", "userobject");
    library.add_class<UGraphGallery>("u_graph_gallery", "userobject")
        .event("gallery_ok", &UGraphGallery::gallery_ok)
        .event("gallery_cancel", &UGraphGallery::gallery_cancel)
        .event("p_gallery.clicked", &UGraphGallery::p_gallery_clicked)
        .event("p_gallery.doubleclicked", &UGraphGallery::p_gallery_doubleclicked)
        .event("cb_ok.clicked", &UGraphGallery::cb_ok_clicked)
        .event("cb_cancel.clicked", &UGraphGallery::cb_cancel_clicked);

    using G = WReportGraph;
    library.add_class<G>("w_report_graph", "w_center")
        .event("ue_buildgraph", &G::ue_buildgraph)
        .event("tab_guide.selectionchanging", &G::tab_guide_selectionchanging)
        .event("uob_next.clicked", &G::uob_next_clicked)
        .event("uob_prior.clicked", &G::uob_prior_clicked)
        .event("uob_exit.clicked", &G::uob_exit_clicked)
        .event("uo_print.clicked", &G::uo_print_clicked)
        .event("tab_guide.tabpage_2.dw_cat.itemchanged", &G::dw_cat_itemchanged)
        .event("tab_guide.tabpage_2.dw_cat.itemerror", &G::dw_cat_itemerror)
        .event("tab_guide.tabpage_3.uo_type.gallery_ok", &G::uo_type_gallery_ok)
        .event("tab_guide.tabpage_4.gr_graph.clicked", &G::gr_graph_clicked);

    using A = WRepAbc;
    // em_a.modified also runs without an edit: the dialog triggers it by name while it opens, to
    // bring the shares into line.
    library.add_class<A>("w_rep_abc", "w_center")
        .event("em_a.modified", &A::em_a_modified)
        .event("em_b.modified", &A::em_b_modified)
        .event("uob_color1.clicked", &A::uob_color1_clicked)
        .event("uob_color2.clicked", &A::uob_color2_clicked)
        .event("uob_color3.clicked", &A::uob_color3_clicked)
        .event("ddlb_1.selectionchanged", &A::ddlb_1_selectionchanged)
        .event("uob_cancel.clicked", &A::uob_cancel_clicked)
        .event("uob_ok.clicked", &A::uob_ok_clicked);
}

} // namespace analysis
