// The graph wizard: its controls and opening, the column lists, the layout, the page guard and
// buttons, the chart type, the chart building and the value tip.

#include "analysis/windows.h"

#include "grid/f_str_isnull.h"
#include "grid/n_dwfunction.h"
#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/dw/expr/lexer.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/print/print_job.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/windows.h"

#include <map>
#include <string_view>
#include <utility>

namespace analysis {
namespace {

constexpr std::int32_t k_red = 255;
// Colours hold red in the low byte and green in the next: 255 + 255 * 256 = 65535 is yellow.
constexpr std::int32_t k_yellow = 65535;
constexpr std::int32_t k_window_text = 33554432;
constexpr std::int32_t k_button_face = 67108864;
constexpr std::int32_t k_transparent = 536870912;

// Looks the service up afresh on each call, because the global can be destroyed while the window
// lives. Use the reference at once and do not keep it. A missing object becomes a RuntimeError
// here instead of a null dereference at the caller.
NDwFunction& dwfunction() {
    auto* service = rt::globals().object_as<NDwFunction>("gnu_dwfunction");
    if (service == nullptr)
        throw rt::RuntimeError("空对象引用：gnu_dwfunction");
    return *service;
}

rt::Font song_font() {
    rt::Font font = rt::default_control_font();
    font.face = "宋体";
    font.size = -9;
    font.weight = 400;
    font.charset = 134;
    font.pitch = 2;
    return font;
}

// The look of the group boxes and radio buttons of the pages.
template <class C> void song_look(C& control) {
    control.set_font(song_font());
    control.set_text_color(k_window_text);
    control.set_back_color(k_button_face);
}

// The list controls of page 2.
void column_list(rt::DataWindowControl& list) {
    // This data object has to supply the columns colname, coltext and checked: wf_setobject fills
    // them by name, and the page guard and ue_buildgraph read them back.
    list.set_data_object("d_graph_object");
    list.set_title("none");
    list.set_hscroll_bar(true);
    list.set_vscroll_bar(true);
    list.set_live_scroll(true);
    list.set_border(true);
    list.set_border_style(5);
}

// Chart name to graph type; the scatter chart is never set.
const std::map<std::string_view, std::int32_t>& graph_types() {
    // A name from the gallery must match a key exactly, letter case included; one that is absent
    // makes wf_setgraphtype refuse the step to page 4. The numbers skip 13 between piegraph and
    // pie3d. The string_view keys refer to literals, so they stay valid as long as the static map.
    static const std::map<std::string_view, std::int32_t> types{
        {"areagraph", 0},       {"bargraph", 1},      {"bar3dgraph", 2},         {"bar3dobjgraph", 3},
        {"barstackgraph", 4},   {"barstack3dobjgraph", 5}, {"colgraph", 6},      {"col3dgraph", 7},
        {"col3dobjgraph", 8},   {"colstackgraph", 9}, {"colstack3dobjgraph", 10}, {"linegraph", 11},
        {"piegraph", 12},       {"pie3d", 14},        {"area3d", 15},           {"line3d", 16},
    };
    return types;
}

// The chart's look as the chart's creation sets it.
void set_text_attributes(rt::GraphControl& graph, std::string_view object, std::optional<int> size, int weight,
                         const char* face, int charset, int family, const char* expression) {
    const std::string prefix = std::string(object) + ".";
    // Title and pie labels pass no size and keep the chart's own; ue_buildgraph sets the pie
    // labels' size later.
    if (size)
        graph.set_graph_property(prefix + "textsize", rt::Value(std::int32_t{*size}));
    graph.set_graph_property(prefix + "weight", rt::Value(std::int32_t{weight}));
    graph.set_graph_property(prefix + "facename", rt::Value(face));
    graph.set_graph_property(prefix + "fontcharset", rt::Value(std::int32_t{charset}));
    graph.set_graph_property(prefix + "fontfamily", rt::Value(std::int32_t{family}));
    graph.set_graph_property(prefix + "fontpitch", rt::Value(std::int32_t{2}));
    graph.set_graph_property(prefix + "backcolor", rt::Value(k_transparent));
    graph.set_graph_property(prefix + "format", rt::Value("[General]"));
    graph.set_graph_property(prefix + "displayexpression", rt::Value(expression));
}

void set_up_chart(rt::GraphControl& graph) {
    graph.move(14, 28);
    graph.resize(2903, 1344);
    graph.set_graph_property("graphtype", rt::Value(std::int32_t{6}));
    graph.set_graph_property("title", rt::Value("(None)"));
    graph.set_graph_property("textcolor", rt::Value(k_window_text));
    graph.set_graph_property("spacing", rt::Value(std::int32_t{100}));
    graph.set_graph_property("depth", rt::Value(std::int32_t{100}));
    graph.set_graph_property("legend", rt::Value(std::int32_t{4}));
    graph.set_graph_property("seriessort", rt::Value(std::int32_t{1}));
    graph.set_graph_property("categorysort", rt::Value(std::int32_t{1}));
    graph.set_graph_property("border", rt::Value(true));
    graph.set_graph_property("borderstyle", rt::Value(std::int32_t{5}));
    graph.set_focus_rectangle(false);
    graph.set_border(true);
    graph.set_border_style(5);

    set_text_attributes(graph, "titledispattr", std::nullopt, 700, "Arial", 1, 2, "title");
    set_text_attributes(graph, "legenddispattr", 12, 400, "宋体", 134, 0, "series");
    // One series shows each slice as its percentage; several series show the series name instead.
    set_text_attributes(graph, "piedispattr", std::nullopt, 400, "Arial", 1, 2,
                        "if(seriescount > 1, series,string(percentofseries,\"0.00%\"))");
    set_text_attributes(graph, "category.dispattr", 12, 400, "宋体", 134, 0, "category");
    set_text_attributes(graph, "category.labeldispattr", 12, 400, "宋体", 134, 0, "categoryaxislabel");
    set_text_attributes(graph, "values.dispattr", 12, 400, "宋体", 134, 0, "value");
    set_text_attributes(graph, "values.labeldispattr", 12, 400, "宋体", 134, 0, "valuesaxislabel");
    set_text_attributes(graph, "series.dispattr", 12, 400, "宋体", 134, 0, "series");
    set_text_attributes(graph, "series.labeldispattr", 12, 400, "宋体", 134, 0, "seriesaxislabel");
    for (const char* axis : {"category", "values", "series"})
        graph.set_graph_property(std::string(axis) + ".label", rt::Value("(None)"));
}

} // namespace

// Builds the controls and their fixed look. Nothing here touches data, since the caller's grid is
// not known before ue_postopen. A page has to exist before the controls placed on it, and resize
// later replaces the positions of the tab, the line, the three navigation buttons, the grid and
// the chart.
WReportGraph::WReportGraph() {
    set_title("图形分析");
    set_width(3072);
    set_height(2020);

    st_1 = &rt::add_control<rt::StaticText>(*this, "st_1");
    st_1->move(0, 1760);
    st_1->resize(1317, 192);
    st_1->set_text("说明：可以选择单行分析或者多行分析，多行请按住ctrl键进行选择或者点右键选择全部");
    st_1->set_text_color(k_red);
    st_1->set_back_color(k_button_face);
    rt::Font arial = rt::default_control_font();
    arial.face = "Arial";
    arial.size = -9;
    arial.weight = 400;
    arial.charset = 0;
    st_1->set_font(arial);

    st_hint = &rt::add_control<rt::StaticText>(*this, "st_hint");
    st_hint->move(503, 1780);
    st_hint->resize(910, 60);
    st_hint->set_visible(false);
    st_hint->set_text("提示：单击图形区，查看值");
    song_look(*st_hint);

    uo_print = &rt::add_control<UButton>(*this, "uo_print");
    uo_print->move(18, 1748);
    uo_print->resize(379, 100);
    uo_print->set_visible(false);
    uo_print->set_text("打印图形");
    uo_print->set_tab_order(70);
    uob_exit = &rt::add_control<UButton>(*this, "uob_exit");
    uob_exit->move(2469, 1780);
    uob_exit->resize(393, 100);
    uob_exit->set_text("关闭");
    uob_exit->set_tab_order(80);
    uob_next = &rt::add_control<UButton>(*this, "uob_next");
    uob_next->move(1989, 1780);
    uob_next->resize(393, 100);
    uob_next->set_text("下一步");
    uob_next->set_tab_order(70);
    uob_prior = &rt::add_control<UButton>(*this, "uob_prior");
    uob_prior->move(1536, 1780);
    uob_prior->resize(393, 100);
    uob_prior->set_text("上一步");
    uob_prior->set_tab_order(60);
    uo_line = &rt::add_control<ULine>(*this, "uo_line");
    uo_line->move(0, 1704);
    uo_line->resize(2994, 36);
    uo_line->set_tab_order(20);

    tab_guide = &rt::add_control<rt::Tab>(*this, "tab_guide");
    tab_guide->move(14, 12);
    tab_guide->resize(3031, 1692);
    tab_guide->set_tab_order(10);
    tab_guide->set_font(song_font());
    tab_guide->set_back_color(k_button_face);
    tab_guide->set_bold_selected_text(true);
    tabpage_1 = &tab_guide->add_page("tabpage_1", "1.请选择数据行");
    tabpage_2 = &tab_guide->add_page("tabpage_2", "2.请选择分析项目");
    tabpage_3 = &tab_guide->add_page("tabpage_3", "3.请选择图表类型");
    tabpage_4 = &tab_guide->add_page("tabpage_4", "4.分析结果");
    for (rt::TabPage* page : tab_guide->pages()) {
        page->set_back_color(k_button_face);
        page->set_tab_text_color(k_window_text);
        page->set_picture_mask_color(k_transparent);
    }
    tab_guide->set_selected_tab(1);

    dw_rep = &rt::add_control<UDataWindow>(*tabpage_1, "dw_rep");
    dw_rep->move(9, 28);
    dw_rep->resize(2903, 1372);
    dw_rep->set_tab_order(20);
    dw_rep->of_setrowfocus(true);
    dw_rep->of_setmultisel(true);

    dw_cat = &rt::add_control<rt::DataWindowControl>(*tabpage_2, "dw_cat");
    dw_cat->move(50, 84);
    dw_cat->resize(1394, 1432);
    dw_cat->set_tab_order(20);
    column_list(*dw_cat);
    gb_1 = &rt::add_control<rt::GroupBox>(*tabpage_2, "gb_1");
    gb_1->move(27, 28);
    gb_1->resize(1454, 1508);
    gb_1->set_tab_order(20);
    gb_1->set_text("A.选择分析对象(单选)");
    song_look(*gb_1);
    dw_series = &rt::add_control<rt::DataWindowControl>(*tabpage_2, "dw_series");
    dw_series->move(1545, 84);
    dw_series->resize(1394, 1432);
    dw_series->set_tab_order(30);
    column_list(*dw_series);
    gb_2 = &rt::add_control<rt::GroupBox>(*tabpage_2, "gb_2");
    gb_2->move(1522, 28);
    gb_2->resize(1454, 1508);
    gb_2->set_tab_order(30);
    gb_2->set_text("B.选择分析指标项(可多选)");
    song_look(*gb_2);

    rb_t1 = &rt::add_control<rt::RadioButton>(*tabpage_3, "rb_t1");
    rb_t1->move(2409, 168);
    rb_t1->resize(306, 64);
    rb_t1->set_text("纵向分析");
    song_look(*rb_t1);
    rb_t2 = &rt::add_control<rt::RadioButton>(*tabpage_3, "rb_t2");
    rb_t2->move(2409, 260);
    rb_t2->resize(306, 64);
    rb_t2->set_text("横向分析");
    song_look(*rb_t2);
    // One direction must be checked from the start. ue_buildgraph asks rb_t1 alone and takes an
    // unchecked rb_t1 to mean the other direction.
    rb_t1->set_checked(true);
    uo_type = &rt::add_control<UGraphGallery>(*tabpage_3, "uo_type");
    uo_type->move(14, 0);
    uo_type->set_tab_order(30);
    uo_type->set_border(false);
    gb_3 = &rt::add_control<rt::GroupBox>(*tabpage_3, "gb_3");
    gb_3->move(2304, 72);
    gb_3->resize(535, 312);
    gb_3->set_tab_order(30);
    gb_3->set_text("分析类型");
    song_look(*gb_3);

    st_data = &rt::add_control<rt::StaticText>(*tabpage_4, "st_data");
    st_data->move(443, 100);
    st_data->resize(402, 56);
    st_data->set_visible(false);
    rt::Font tip = song_font();
    st_data->set_font(tip);
    st_data->set_back_color(k_yellow);
    st_data->set_alignment(rt::Alignment::Right);
    st_data->set_focus_rectangle(false);
    gr_graph = &rt::add_control<rt::GraphControl>(*tabpage_4, "gr_graph");
    set_up_chart(*gr_graph);
    // The tip stands over the chart.
    st_data->bring_to_top();
}

// ids_report is empty when ue_postopen gave up before creating it. close normally destroys it;
// this covers a window that goes away without its close event.
WReportGraph::~WReportGraph() {
    if (ids_report)
        rt::destroy_object(std::move(ids_report));
}

// Takes the caller's grid from the message, shares its rows into page 1 and prepares the lists.
// Each refusal closes the window and returns at once, so the steps below it can count on a grid
// with at least one row. The order matters: the data object is set before the rows are shared, and
// wf_setobject reads dw_rep.
void WReportGraph::ue_postopen() {
    WCenter::ue_postopen();
    const rt::Message* msg = rt::message();
    auto* caller = msg != nullptr ? dynamic_cast<rt::DataWindowControl*>(msg->power_object_parm().get()) : nullptr;
    if (caller == nullptr) {
        rt::message_box("系统错误", "系统参数传递错误！", rt::Icon::StopSign);
        rt::close(*this);
        return;
    }
    if (caller->row_count() < 1) {
        rt::message_box("友情提示", "这个报表没有数据，不能进行图形分析！");
        rt::close(*this);
        return;
    }
    // The page guard refuses a change while this flag is down, the window's own included, so it is
    // raised just for the call.
    ib_skiptab = true;
    ii_tabcnt = tab_guide->page_count();
    if (ii_tabcnt > 0)
        tab_guide->select_tab(1);
    ib_skiptab = false;

    const std::string dataobject = caller->data_object();
    dw_rep->set_data_object(dataobject);
    dw_rep->set_trans_object(rt::global_sqlca());
    // Kept as a reference and not as a raw pointer, so that close can find out whether the caller
    // still exists.
    m_caller = caller->ref();
    // Kept by the rows' identities: a sort in the wizard's grid reorders the caller's rows too.
    for (long r = 1; r <= caller->row_count(); ++r)
        if (caller->is_selected(r))
            m_caller_selection.push_back(caller->engine().row_id(r));
    // From here on the two grids show the same rows, so the caller's selection has to be recorded
    // before this point for close to restore it.
    caller->share_data(*dw_rep);
    dw_rep->modify("Datawindow.Selected.Mouse=No");
    dw_rep->modify("Datawindow.Row.Resize='0'");

    is_repname = caller->describe("Datawindow.Print.Documentname");
    if (f_str_isnull(rt::Value(is_repname))) {
        set_title("图形分析");
        gr_graph->set_graph_property("title", rt::Value(""));
    } else {
        set_title("图形分析 - " + is_repname);
        gr_graph->set_graph_property("title", rt::Value(is_repname));
    }

    if (wf_setobject() != 0) {
        rt::close(*this);
        return;
    }
    // Made from the same data object, so that rows_copy in ue_buildgraph meets the same columns.
    ids_report = rt::create_object_as<rt::DataStore>("datastore");
    ids_report->set_data_object(dataobject);
    ids_report->set_trans_object(rt::global_sqlca());
    if (ii_maxrow == 0)
        ii_maxrow = 1000000;
}

// Sorts the detail columns into the two lists of page 2: numeric ones go to dw_series, character
// ones to dw_cat. Other types and columns in other bands are left out. Answers 0, or -1 after a
// message, upon which ue_postopen closes the window.
std::int16_t WReportGraph::wf_setobject() {
    const std::int32_t count = rt::text_to_long(dw_rep->describe("DataWindow.Column.Count"));
    if (count < 1) {
        rt::message_box("提示", "该报表无可用的列！");
        return -1;
    }
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::string column = "#" + std::to_string(i);
        if (rt::lower(dw_rep->describe(column + ".Band")) != "detail")
            continue;
        const std::string name = dw_rep->describe(column + ".name");
        std::string caption = dw_rep->describe(name + "_t.text");
        const std::string tag = rt::trim(dw_rep->describe(column + ".tag"));
        // Four letters are enough to tell the types apart: decimal(2) becomes DECI and char(20)
        // becomes CHAR. An int becomes INT and a date DATE, which are in neither string below, so
        // such columns are dropped.
        const std::string key = rt::left(rt::upper(rt::trim(dw_rep->describe(column + ".coltype"))), 4);
        rt::DataWindowControl* list = nullptr;
        if (rt::pos("NUMB,DECI,LONG,ULON,REAL", key) > 0) {
            // A numeric column may carry its caption in its Tag: one byte, "@", the caption.
            if (tag.size() >= 2 && tag[1] == '@')
                caption = rt::trim(rt::mid(tag, 3));
            // A Tag of A@ and nothing else leaves an empty caption, and the header text takes over
            // again.
            if (f_str_isnull(rt::Value(caption)))
                caption = dw_rep->describe(name + "_t.text");
            // Captions of one byte are left out. That also drops a column without a header text,
            // for which describe answers !.
            if (rt::len(caption) > 1)
                list = dw_series;
        } else if (rt::pos("'STRI','CHAR'", key) > 0) {
            if (rt::len(rt::trim(caption)) > 1)
                list = dw_cat;
        }
        if (list == nullptr)
            continue;
        const long row = list->insert_row(0);
        list->set_item(row, "colname", rt::Value(name));
        list->set_item(row, "coltext", rt::Value(caption));
        list->set_item(row, "checked", rt::Value("N"));
    }
    // A chart needs something to name the categories and something to measure, so one empty list
    // is enough to refuse: d_sales_numbers, with no character column, ends here.
    if (dw_cat->row_count() < 1 || dw_series->row_count() < 1) {
        rt::message_box("友情提示", "这个报表没有数值列，不能进行图表分析！");
        return -1;
    }
    return 0;
}

// Lays the window out from its current size and ignores the arguments. Each position builds on the
// one before it: the line comes first, the exit button hangs below the line, next stands left of
// exit and prior left of next. At 3072 by 2020 the line is at y 1700 and the exit button, 393
// wide, at x 3072 - 393 - 200 = 2479.
std::int32_t WReportGraph::resize(std::uint32_t, std::int16_t, std::int16_t) {
    const std::int32_t w = width();
    const std::int32_t h = height();
    tab_guide->move(0, 0);
    tab_guide->resize(w - 28, h - 100);
    uo_line->of_resize(20, static_cast<std::int16_t>(h - 320), static_cast<std::int16_t>(w - 60));
    uob_exit->move(w - uob_exit->width() - 200, uo_line->y() + 60);
    uob_next->move(uob_exit->x() - uob_next->width() - 100, uob_exit->y());
    uob_prior->move(uob_next->x() - uob_prior->width(), uob_exit->y());
    uo_line->bring_to_top();
    uob_prior->bring_to_top();
    uob_next->bring_to_top();
    uob_exit->bring_to_top();
    // The tab control reaches below the line: the hint, the chart's tip line and its print button
    // stand there too and are to be seen over it.
    st_1->bring_to_top();
    st_hint->bring_to_top();
    uo_print->bring_to_top();
    const std::int32_t x0 = 0;
    const std::int32_t y0 = 0;
    const std::int32_t page_width = tabpage_1->width();
    // The height that remains on a page above the line. The page's own height would also count the
    // part that lies behind the buttons.
    const std::int32_t page_height = uo_line->y() - tab_guide->y() - tabpage_1->y() - 8;
    dw_rep->move(x0, y0 + 8);
    dw_rep->resize(page_width, page_height - y0 - 8);
    gr_graph->move(x0, y0 + 8);
    gr_graph->resize(page_width, page_height - y0 - 8);
    return 0;
}

void WReportGraph::close() {
    WCenter::close();
    // The caller may be gone by now, or was never set because the opening was refused; the cast
    // then gives null and there is no selection to restore.
    if (auto* caller = dynamic_cast<rt::DataWindowControl*>(m_caller.get())) {
        // Row 0 stands for all rows: what the wizard selected is cleared before the recorded rows
        // are selected again. A row whose identity is no longer found is passed over.
        caller->select_row(0, false);
        for (long id : m_caller_selection)
            if (const long r = caller->engine().row_of_id(id); r > 0)
                caller->select_row(r, true);
    }
    if (ids_report)
        rt::destroy_object(std::move(ids_report));
}

// ---- pages and navigation ----

std::int32_t WReportGraph::tab_guide_selectionchanging(std::int16_t oldindex, std::int16_t newindex) {
    // Answering 1 refuses the change and 0 allows it. The flag is raised just around the window's
    // own select_tab calls, so a click on a tab is refused and the buttons are the way through the
    // pages.
    if (!ib_skiptab)
        return 1;
    // The checks apply to a step forward by one page; going back is free, and what was chosen on
    // the earlier pages stays.
    if (oldindex == 1 && newindex == 2) {
        const std::int32_t selected = wf_get_selrowcnt(*dw_rep);
        if (selected < 1 || selected > ii_maxrow) {
            rt::message_box("错误", "图形分析应至少选择1行数据，及不超过" + std::to_string(ii_maxrow) + "行！请重新选择！",
                            rt::Icon::Exclamation);
            return 1;
        }
    } else if (oldindex == 2 && newindex == 3) {
        if (dw_cat->find("checked='Y'", 1, dw_cat->row_count()) <= 0) {
            rt::message_box("提示", "您必须选择分析对象!", rt::Icon::Exclamation);
            return 1;
        }
        if (dw_series->find("checked='Y'", 1, dw_series->row_count()) <= 0) {
            rt::message_box("提示", "您必须选择至少一项分析指标!", rt::Icon::Exclamation);
            return 1;
        }
    } else if (oldindex == 3 && newindex == 4) {
        // The type is set before the chart is built, and the chart is filled before page 4 is let
        // through. A refused type leaves the chart as it was.
        if (wf_setgraphtype() != 0)
            return 1;
        rt::trigger_event(*this, "ue_buildgraph");
    }
    return 0;
}

// Reads the page that is really selected, so it has to run after select_tab: a step to page 4 that
// the guard refuses then leaves both controls hidden.
void WReportGraph::show_page_extras() {
    const bool last = tab_guide->selected_tab() == 4;
    uo_print->set_visible(last);
    st_hint->set_visible(last);
}

void WReportGraph::uob_next_clicked() {
    st_1->hide();
    if (tab_guide->selected_tab() < ii_tabcnt) {
        // The guard runs inside select_tab and needs the flag up; it goes down right after, so
        // that tab clicks are refused again.
        ib_skiptab = true;
        tab_guide->select_tab(static_cast<std::int16_t>(tab_guide->selected_tab() + 1));
        ib_skiptab = false;
        show_page_extras();
    }
}

void WReportGraph::uob_prior_clicked() {
    st_1->show();
    if (tab_guide->selected_tab() > 1) {
        ib_skiptab = true;
        tab_guide->select_tab(static_cast<std::int16_t>(tab_guide->selected_tab() - 1));
        ib_skiptab = false;
        show_page_extras();
    }
}

void WReportGraph::uob_exit_clicked() {
    rt::close(*this);
}

void WReportGraph::uo_print_clicked() {
    rt::PrintSpooler& spooler = rt::runtime().print_spooler();
    const long job = spooler.open();
    if (job < 1)
        return;
    gr_graph->print(*spooler.job(job), 100, 100);
    spooler.close(job);
}

std::int32_t WReportGraph::dw_cat_itemchanged(std::int32_t row, rt::DwObject* dwo, std::string data) {
    if (dwo == nullptr || rt::lower(dwo->name()) != "checked")
        return 0;
    const long count = dw_cat->row_count();
    // The event comes before the new value is stored, so the row itself is left alone here and the
    // others are set to N, which keeps one choice at most.
    if (data == "Y") {
        for (long r = 1; r <= count; ++r) {
            if (r != row && rt::string_of(dw_cat->item_string(r, "checked")) == "Y")
                dw_cat->set_item(r, "checked", rt::Value("N"));
        }
        return 0;
    }
    // The only checked row stays checked: one analysis object is always chosen once one was.
    const long checked = dw_cat->find("checked='Y'", 1, count);
    // The item still holds Y at this moment, so the search can find the very row being unchecked.
    // With row 3 the single checked one, clearing it finds 3 and is turned down with 2.
    if (checked < 1 || checked == row)
        return 2;
    return 0;
}

std::int32_t WReportGraph::dw_cat_itemerror(std::int32_t, rt::DwObject*, std::string) {
    return 1;
}

std::optional<std::int32_t> WReportGraph::uo_type_gallery_ok(std::uint32_t, std::int32_t) {
    // Goes through the next button's event, so the page guard and the flag apply just as for a
    // click.
    rt::trigger_event(*uob_next, "clicked");
    return std::nullopt;
}

std::int16_t WReportGraph::wf_setgraphtype() {
    std::int16_t row = 0;
    std::int16_t col = 0;
    std::string type;
    if (uo_type->uf_query_gallery(row, col, type) == 0) {
        rt::message_box("提示", "请选择正确的图表类型！", rt::Icon::Exclamation);
        return -1;
    }
    const auto& types = graph_types();
    const auto found = types.find(type);
    if (found == types.end()) {
        rt::message_box("错误", "无效图表类型！");
        return -1;
    }
    gr_graph->set_graph_property("graphtype", rt::Value(found->second));
    return 0;
}

// ---- chart building ----

std::int32_t WReportGraph::wf_get_selrowcnt(rt::DataWindowControl& v_dw) {
    const long n = v_dw.row_count();
    std::int32_t count = 0;
    for (long r = 1; r <= n; ++r) {
        if (v_dw.is_selected(r))
            ++count;
    }
    return count;
}

std::string WReportGraph::category_display(const std::string& column, const std::string& value) {
    // The value is quoted, so quote marks inside it cannot end the search expression early. The
    // name 空, which ue_buildgraph puts into its copy for a missing category, does not come from
    // the grid; when the search finds no such row, it is shown as it stands.
    const long row = dw_rep->find(column + "=" + rt::expr::quote_string(value), 1, dw_rep->row_count());
    if (row > 0)
        return dwfunction().of_getitemvalue(dw_rep->engine(), static_cast<std::int32_t>(row), column);
    return value;
}

// Builds the chart afresh each time page 4 is entered: copy the selected rows, name the missing
// categories, merge the rows of one category, then fill series and data. The page guard has made
// sure of at least one row, one category column and one indicator. Redraw stays off until the end,
// so the half-built chart is not shown.
void WReportGraph::ue_buildgraph() {
    gr_graph->set_graph_property("piedispattr.textsize", rt::Value(std::int32_t{-9}));
    gr_graph->set_redraw(false);
    gr_graph->reset();

    std::string category;
    std::string caption;
    const long checked = dw_cat->find("checked='Y'", 1, dw_cat->row_count());
    if (checked > 0) {
        category = rt::string_of(dw_cat->item_string(checked, "colname"));
        caption = rt::string_of(dw_cat->item_string(checked, "coltext"));
    }
    gr_graph->set_graph_property("category.label", rt::Value(caption));
    gr_graph->set_graph_property("values.label", rt::Value("值"));

    // The selected rows, copied: every change below falls on the copy, never on the caller.
    rt::DataStore& report = *ids_report;
    // Rows from an earlier visit to page 4 would otherwise be counted in again.
    report.reset();
    const long rows = dw_rep->row_count();
    for (long i = 1; i <= rows; ++i) {
        if (dw_rep->is_selected(i))
            dw_rep->rows_copy(i, i, rt::dw::Buffer::Primary, report, report.row_count() + 1, rt::dw::Buffer::Primary);
    }
    const auto category_of = [&](long row) {
        const rt::Value v = report.item_string(row, category);
        return v.is_null() ? std::string() : v.as_string();
    };
    for (long r = 1; r <= report.row_count(); ++r) {
        if (f_str_isnull(report.item_string(r, category)))
            report.set_item(r, category, rt::Value("空"));
    }

    // The marked indicators in list order.
    struct Indicator {
        std::string column;
        std::string caption;
    };
    std::vector<Indicator> indicators;
    for (long k = 1; k <= dw_series->row_count(); ++k) {
        if (rt::string_of(dw_series->item_string(k, "checked")) == "Y")
            indicators.push_back({rt::string_of(dw_series->item_string(k, "colname")),
                                  rt::string_of(dw_series->item_string(k, "coltext"))});
    }

    // Rows of one category become one, where the value first occurs, their indicators summed
    // (a null counting as 0).
    for (long i = 1; i <= report.row_count() - 1; ++i) {
        // Rows A 5, B 3, A 2 show the course: for i = 1 the match is at j = 3, row 1 becomes A 7
        // and row 3 is deleted, which leaves A 7 and B 3.
        for (long j = i + 1; j <= report.row_count(); ++j) {
            if (category_of(j) != category_of(i))
                continue;
            for (const Indicator& ind : indicators) {
                // Nulls are replaced here, in a merge, and not for all rows: a category with a
                // single row keeps its null, which value_of passes on to the chart as null.
                if (report.item_number(i, ind.column).is_null())
                    report.set_item(i, ind.column, rt::Value(0.0));
                if (report.item_number(j, ind.column).is_null())
                    report.set_item(j, ind.column, rt::Value(0.0));
                const double sum =
                    rt::to_double(report.item_number(i, ind.column)) + rt::to_double(report.item_number(j, ind.column));
                report.set_item(i, ind.column, rt::Value(sum));
            }
            report.delete_row(j);
            // Deleting moves the next row up to j, so j steps back to have that row compared too.
            --j;
        }
    }

    const long merged = report.row_count();
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(merged));
    for (long i = 1; i <= merged; ++i)
        names.push_back(category_display(category, category_of(i)));

    const auto value_of = [&](long row, const std::string& column) {
        const rt::Value v = report.item_number(row, column);
        return v.is_null() ? rt::Value::null(rt::ValueType::Double) : rt::Value(rt::to_double(v));
    };
    // For 3 merged rows and 2 indicators this branch gives 2 series of 3 values, the other one 3
    // series of 2.
    if (rb_t1->is_checked()) {
        // Series are the indicators, categories the merged rows. Each series keeps the column
        // it was added for (the first one, where two indicators share a caption).
        std::map<int, std::string> series_column;
        // try_emplace leaves an existing entry alone, so when add_series answers a number it gave
        // before, the first column stays.
        for (const Indicator& ind : indicators)
            series_column.try_emplace(gr_graph->add_series(ind.caption), ind.column);
        for (long i = 1; i <= merged; ++i) {
            const int n = gr_graph->add_category(names[static_cast<std::size_t>(i - 1)]);
            for (int s = 1; s <= gr_graph->series_count(); ++s)
                gr_graph->add_data(s, value_of(i, series_column[s]), gr_graph->category_name(n));
        }
    } else {
        // Series are the merged rows, categories the indicators.
        std::vector<int> series_of_row;
        // The numbers that add_series answers are kept by row, so the loop below does not rely on
        // a series having the same number as its row.
        for (long i = 1; i <= merged; ++i)
            series_of_row.push_back(gr_graph->add_series(names[static_cast<std::size_t>(i - 1)]));
        for (const Indicator& ind : indicators) {
            const int n = gr_graph->add_category(ind.caption);
            for (long i = 1; i <= merged; ++i)
                gr_graph->add_data(series_of_row[static_cast<std::size_t>(i - 1)], value_of(i, ind.column),
                                   gr_graph->category_name(n));
        }
    }
    gr_graph->set_redraw(true);
}

// ---- the value tip ----

void WReportGraph::gr_graph_clicked() {
    int series = 0;
    int point = 0;
    gr_graph->object_at_pointer(series, point);
    const rt::Value value = gr_graph->data(series, point, 1);
    if (value.is_null() || rt::to_double(value) <= 0) {
        st_data->hide();
        return;
    }
    // st_data is a child of page 4, so the pointer is read in that page's coordinates.
    st_data->move(tabpage_4->pointer_x(), tabpage_4->pointer_y());
    st_data->set_text(rt::format(value, "#,###"));
    const std::int32_t width = rt::text_to_long(st_data->tag()) * static_cast<std::int32_t>(rt::len(rt::string_of(value)));
    st_data->set_width(width < 150 ? 150 : width);
    st_data->show();
}

} // namespace analysis
