// The grid's right-click menu: its entries with their texts, and what each one does on the grid it
// serves. Results of the grid's operations and of the openings are not examined; the only messages
// are the two counts.

#include "grid/m_popup_datawindow.h"

#include "grid/u_datawindow.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/error.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <string>

MPopupDataWindow::MPopupDataWindow() {
    set_text("m_popup_datawindow");
    m_pop = &add_item("m_pop", "pop");
    m_find = &m_pop->add_item("m_find", "自定义查找……");
    m_find->set_visible(false);
    m_filter = &m_pop->add_item("m_filter", "自定义查询……");
    m_column = &m_pop->add_item("m_column", "自定义显示字段……");
    m_sort = &m_pop->add_item("m_sort", "自定义排序……");
    m_sep1 = &m_pop->add_item("m_-1", "-");
    m_count = &m_pop->add_item("m_count", "统计记录总数");
    m_selcount = &m_pop->add_item("m_统计选中记录数", "统计选中记录数");
    m_clean = &m_pop->add_item("m_clean", "清除显示内容");
    m_showall = &m_pop->add_item("m_showall", "显示所有记录");
    m_sep2 = &m_pop->add_item("m_-2", "-");
    m_first = &m_pop->add_item("m_first", "第一页");
    m_prior = &m_pop->add_item("m_prior", "上一页");
    m_next = &m_pop->add_item("m_next", "下一页");
    m_last = &m_pop->add_item("m_last", "最后一页");
    m_sep3 = &m_pop->add_item("m_-3", "-");
    m_all = &m_pop->add_item("m_all", "全选");
    m_no = &m_pop->add_item("m_no", "不选");
    m_sep4 = &m_pop->add_item("m_-4", "-");
    m_graph = &m_pop->add_item("m_图形分析", "图形分析");
    m_abc = &m_pop->add_item("m_abc分析", "ABC分析");
    // The analysis windows live in a library of their own; while no library holds one, its entry
    // is not offered (and the separator before them goes with the last of them).
    m_graph->set_visible(rt::has_window_class("w_report_graph"));
    m_abc->set_visible(rt::has_window_class("w_rep_abc"));
    m_sep4->set_visible(m_graph->is_visible() || m_abc->is_visible());
}

std::int16_t MPopupDataWindow::wf_setobject(rt::DataWindowControl* v_object) {
    if (v_object == nullptr)
        return -1;
    idw_object = v_object->ref();
    return 0;
}

rt::DataWindowControl& MPopupDataWindow::grid() const {
    auto* grid = dynamic_cast<rt::DataWindowControl*>(idw_object.get());
    if (grid == nullptr)
        throw rt::RuntimeError("空对象引用：idw_object");
    return *grid;
}

void MPopupDataWindow::popup_for(rt::DataWindowControl& grid, bool multisel) {
    wf_setobject(&grid);
    if (!multisel) {
        m_all->set_visible(false);
        m_no->set_visible(false);
        m_sep3->set_visible(false);
    }
    // The pointer is measured in the graph wizard when one is open, as the wizard's grid needs;
    // otherwise in the grid's own window. The menu pops up in the window it was measured in.
    rt::Window* at = rt::window_instance("w_report_graph");
    if (at == nullptr)
        at = grid.window();
    if (at != nullptr) {
        set_parent_window(at);
        m_pop->pop_menu(at->pointer_x(), at->pointer_y());
    }
}

void MPopupDataWindow::ue_popup_for(rt::DataWindowControl* grid, bool multisel) {
    if (grid != nullptr)
        popup_for(*grid, multisel);
}

void MPopupDataWindow::open_dialog(std::string_view window_class, rt::DataWindowControl& grid, rt::Window* parent) {
    rt::open_with_parm(window_class, rt::OpenParm(grid.ref()), parent);
}

void MPopupDataWindow::open_analysis(std::string_view window_class, const rt::Menu& item) {
    open_dialog(window_class, grid(), item.parent_window());
}

namespace {

// Select all / none act on a grid control with row highlighting and multi-selection switched on;
// other grids have neither flag.
bool selects_rows(rt::DataWindowControl& dw) {
    auto* control = dynamic_cast<UDataWindow*>(&dw);
    return control != nullptr && control->ib_rowfocus && control->ib_multisel;
}

} // namespace

// ---- the entries' clicks ----

void MPopupDataWindow::m_filter_clicked() {
    open_dialog("w_set_dwfilter", grid(), nullptr);
}

void MPopupDataWindow::m_column_clicked() {
    open_dialog("w_set_dwcolumn", grid(), nullptr);
}

void MPopupDataWindow::m_sort_clicked() {
    open_dialog("w_set_dwsort", grid(), nullptr);
}

void MPopupDataWindow::m_count_clicked() {
    const long count = grid().row_count();
    rt::message_box("统计", "记录总数：  " + std::to_string(count) + " 条", rt::Icon::Information);
}

void MPopupDataWindow::m_selcount_clicked() {
    const std::string selected = grid().describe("evaluate('sum(if(IsSelected(),1,0))',3)");
    rt::message_box("统计", "选中记录总数：  " + selected + " 条", rt::Icon::Information);
}

void MPopupDataWindow::m_clean_clicked() {
    rt::DataWindowControl& dw = grid();
    // A grid that shows another DataWindow's rows (the graph wizard's grid shows its caller's)
    // ends the share first: it is emptied, the rows of the other one stay as they are.
    if (dw.engine().share_primary() != nullptr)
        dw.share_data_off();
    dw.reset();
}

void MPopupDataWindow::m_showall_clicked() {
    rt::DataWindowControl& dw = grid();
    dw.set_filter("");
    dw.filter();
}

void MPopupDataWindow::m_first_clicked() {
    rt::DataWindowControl& dw = grid();
    if (dw.row_count() < 1)
        return;
    dw.scroll_to_row(0);
}

void MPopupDataWindow::m_prior_clicked() {
    rt::DataWindowControl& dw = grid();
    if (dw.row_count() < 1)
        return;
    dw.scroll_prior_page();
}

void MPopupDataWindow::m_next_clicked() {
    rt::DataWindowControl& dw = grid();
    if (dw.row_count() < 1)
        return;
    dw.scroll_next_page();
}

void MPopupDataWindow::m_last_clicked() {
    rt::DataWindowControl& dw = grid();
    if (dw.row_count() < 1)
        return;
    dw.scroll_to_row(dw.row_count());
}

void MPopupDataWindow::m_all_clicked() {
    rt::DataWindowControl& dw = grid();
    if (selects_rows(dw))
        dw.select_row(0, true);
}

void MPopupDataWindow::m_no_clicked() {
    rt::DataWindowControl& dw = grid();
    if (selects_rows(dw))
        dw.select_row(0, false);
}

void MPopupDataWindow::m_graph_clicked() {
    open_analysis("w_report_graph", *m_graph);
}

void MPopupDataWindow::m_abc_clicked() {
    open_analysis("w_rep_abc", *m_abc);
}
