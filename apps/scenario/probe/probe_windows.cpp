// The probe windows of the runner's example scenarios: what each control does is small and
// visible (a box, a text that changes, a window that answers), so a scenario can check the
// runner's every command against them.

#include "apps/scenario/probe/probe_windows.h"

#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/graph_control.h"
#include "runtime/core/format.h"
#include "runtime/controls/dw_object.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/globals.h"
#include "runtime/object/runtime.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/ui/check_box.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/picture.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/tab.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

// Builds three windows and two menus whose controls have small, observable effects, and registers
// them so that code and scenarios can create them by class name. A constructor adds the controls
// and keeps pointers to them; the handler methods are reached through the event keys that
// register_probe_library binds, while `open` and `resize` are overrides. Menu handlers do no work
// of their own: they raise an event on the parent window or close it. The probe window hands its
// plate to the pick window in the message object's string parameter and reads the answer from the
// same place. Both grids work through the application's `sqlca` transaction, so that global has to
// exist before either window opens.
void register_dw_objects_vqscenario_probe_windows(rt::Library& library);

namespace scenario {
namespace {

// The global is looked up at every call, so no pointer outlives the runtime that owns it when a
// scenario restarts the application. It must exist and hold a transaction, because the result is
// dereferenced at once.
rt::Transaction& sqlca() {
    return *rt::globals().object_as<rt::Transaction>("sqlca");
}

class m_scenario_probe : public rt::Menu {
public:
    m_scenario_probe() {
        m_file = &add_item("m_file", "文件(&F)");
        m_greet = &m_file->add_item("m_greet", "问候(&G)");
        m_file->add_item("m_-1", "-");
        m_close = &m_file->add_item("m_close", "关闭(&C)");
    }
    // Goes through the window's event table to the method that cb_greet_clicked calls directly, so
    // the menu item and the button show the same box. A triggered event is handled before this
    // returns.
    void m_greet_clicked() { rt::trigger_event(*parent_window(), "ue_greet"); }
    void m_close_clicked() { rt::close(*parent_window()); }

    rt::Menu* m_file;
    rt::Menu* m_greet;
    rt::Menu* m_close;
};

// The grid's pop-up menu.
class m_scenario_rows : public rt::Menu {
public:
    m_scenario_rows() {
        m_rows = &add_item("m_rows", "rows");
        m_delete = &m_rows->add_item("m_delete", "删除(&D)");
        m_count = &m_rows->add_item("m_count", "行数");
    }
    // Posted, so the row is deleted from the event queue later and not inside this menu's own
    // click; m_count_clicked triggers its event instead and has its box answered before it
    // returns.
    void m_delete_clicked() { rt::post_event(*parent_window(), "ue_delete_row"); }
    void m_count_clicked() { rt::trigger_event(*parent_window(), "ue_count"); }

    rt::Menu* m_rows;
    rt::Menu* m_delete;
    rt::Menu* m_count;
};

class w_scenario_probe : public rt::Window {
public:
    w_scenario_probe() {
        set_title("场景探针");
        set_size(2400, 1600);
        st_plate = &rt::add_control<rt::StaticText>(*this, "st_plate");
        st_plate->set_text("车牌号");
        sle_plate = &rt::add_control<rt::SingleLineEdit>(*this, "sle_plate");
        sle_plate->set_tab_order(10);
        cb_greet = &button("cb_greet", "问候(&G)", 20);
        cb_greet->set_default(true);
        cb_clear = &button("cb_clear", "清空", 30);
        cb_pick = &button("cb_pick", "选择...", 40);
        ddlb_kind = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_kind");
        // Set before the entries are added, so that they keep the order of the list below; with
        // sorting on, picking by number could meet another entry.
        ddlb_kind->set_sorted(false);
        ddlb_kind->set_tab_order(50);
        for (const char* kind : {"轿车", "货车", "客车"})
            ddlb_kind->add_item(kind);
        st_kind = &rt::add_control<rt::StaticText>(*this, "st_kind");
        tab_info = &rt::add_control<rt::Tab>(*this, "tab_info");
        tab_info->set_tab_order(60);
        rt::TabPage& main_page = tab_info->add_page("tabpage_main", "基本");
        rt::add_control<rt::StaticText>(main_page, "st_note").set_text("基本信息");
        rt::TabPage& more_page = tab_info->add_page("tabpage_more", "其他");
        cbx_vip = &rt::add_control<rt::CheckBox>(more_page, "cbx_vip");
        cbx_vip->set_text("贵宾");
        cbx_vip->set_tab_order(10);
        cb_disabled = &button("cb_disabled", "不可用", 70);
        // Gives a `refused` click something to meet: the runner's refusable sees that the control
        // is not enabled and answers "is disabled" without clicking.
        cb_disabled->set_enabled(false);
        dw_types = &rt::add_control<rt::DataWindowControl>(*this, "dw_types");
        dw_types->move(0, 800);
        dw_types->resize(1000, 80 + 5 * 72); // the header and five rows
        dw_types->set_tab_order(80);
        dw_types->set_data_object("d_scenario_car_types");
        cb_query = &button("cb_query", "查询", 90);
        cb_save = &button("cb_save", "保存", 100);
    }

    // Ties the grid to the transaction but fetches nothing, so the grid has no rows until
    // cb_query_clicked retrieves them. Both that retrieve and the update in cb_save_clicked need
    // the transaction set here.
    void open() override {
        change_menu("m_scenario_probe");
        dw_types->set_trans_object(&sqlca());
    }

    // Serves the button, the menu item and a scenario's own `event` command. An empty edit gets
    // the warning box, any other text the greeting with the plate appended.
    void ue_greet() {
        if (sle_plate->text().empty())
            rt::message_box("提示", "请输入车牌号！", rt::Icon::Exclamation);
        else
            rt::message_box("提示", "你好，" + sle_plate->text());
    }
    void cb_greet_clicked() { ue_greet(); }
    // The last argument makes the second button, No, the default, so the plate is cleared only on
    // the answer 1 (Yes); any other answer leaves it.
    void cb_clear_clicked() {
        if (rt::message_box("提示", "清空车牌号？", rt::Icon::Question, rt::Buttons::YesNo, 2) == 1)
            sle_plate->set_text("");
    }
    // Relies on w_scenario_pick being a response window: the open call returns after that window
    // has closed, and by then the message holds its answer. An empty answer keeps the present
    // plate, so confirming an empty edit there has the same effect here as cancelling.
    void cb_pick_clicked() {
        rt::open_with_parm("w_scenario_pick", sle_plate->text(), this);
        const std::string answer = rt::message()->string_parm();
        if (!answer.empty())
            sle_plate->set_text(answer);
    }
    void ddlb_kind_selectionchanged(std::int16_t index) {
        (void)index;
        st_kind->set_text("车型：" + ddlb_kind->text());
    }
    void cb_query_clicked() { dw_types->retrieve(); }
    // The commit has to follow a successful update, since until then the changes belong to an open
    // transaction and a query over the runner's separate connection need not see them. If the
    // update fails, the rollback drops whatever part of it had already reached the database.
    void cb_save_clicked() {
        if (dw_types->update() == 1) {
            sqlca().commit();
            rt::message_box("提示", "保存成功！");
        } else {
            sqlca().rollback();
        }
    }
    // Makes the clicked row current before the menu appears, because ue_delete_row deletes the
    // current row. A click outside the rows arrives with row 0 and leaves the current row alone.
    // The pop-up is the `m_rows` submenu, not the menu object itself, and a new menu is created
    // for each click and destroyed after it.
    std::int32_t dw_types_rbuttondown(std::int32_t, std::int32_t, std::int32_t row, rt::DwObject*) {
        if (row > 0)
            dw_types->set_row(row);
        auto menu = rt::create_object_as<m_scenario_rows>("m_scenario_rows");
        menu->m_rows->pop_menu(pointer_x(), pointer_y());
        rt::destroy_object(std::move(menu));
        return 0;
    }
    // Row 0 stands for the current row. The deletion stays in the grid's buffers until
    // cb_save_clicked writes it to the database.
    void ue_delete_row() { dw_types->delete_row(0); }
    void ue_count() { rt::message_box("提示", "共" + std::to_string(dw_types->row_count()) + "行"); }

    rt::StaticText* st_plate;
    rt::SingleLineEdit* sle_plate;
    rt::CommandButton* cb_greet;
    rt::CommandButton* cb_clear;
    rt::CommandButton* cb_pick;
    rt::DropDownListBox* ddlb_kind;
    rt::StaticText* st_kind;
    rt::Tab* tab_info;
    rt::CheckBox* cbx_vip;
    rt::CommandButton* cb_disabled;
    rt::DataWindowControl* dw_types;
    rt::CommandButton* cb_query;
    rt::CommandButton* cb_save;

private:
    // The name given here is also the first half of the event key in register_probe_library: the
    // button "cb_save" is served by "cb_save.clicked".
    rt::CommandButton& button(std::string_view name, std::string_view text, std::int16_t tab_order) {
        auto& b = rt::add_control<rt::CommandButton>(*this, name);
        b.set_text(text);
        b.set_tab_order(tab_order);
        return b;
    }
};

// Answers the plate typed into it (the opener's plate is shown first), or nothing when cancelled.
class w_scenario_pick : public rt::Window {
public:
    w_scenario_pick() {
        // The response type makes the opener wait, which cb_pick_clicked needs in order to read
        // the answer right after its open call.
        set_window_type(rt::WindowType::Response);
        set_title("选择车牌");
        sle_code = &rt::add_control<rt::SingleLineEdit>(*this, "sle_code");
        sle_code->set_tab_order(10);
        cb_ok = &rt::add_control<rt::CommandButton>(*this, "cb_ok");
        cb_ok->set_text("确定");
        cb_ok->set_default(true);
        cb_ok->set_tab_order(20);
        cb_cancel = &rt::add_control<rt::CommandButton>(*this, "cb_cancel");
        cb_cancel->set_text("取消");
        cb_cancel->set_cancel(true);
        cb_cancel->set_tab_order(30);
    }
    // Reads the parameter first thing on opening, before another use of the shared message object
    // can replace it.
    void open() override { sle_code->set_text(rt::message()->string_parm()); }
    void cb_ok_clicked() { rt::close_with_return(*this, sle_code->text()); }
    void cb_cancel_clicked() { rt::close(*this); }

    rt::SingleLineEdit* sle_code;
    rt::CommandButton* cb_ok;
    rt::CommandButton* cb_cancel;
};

// A report grid over rows of its own (two groups, a subtotal and the totals, colour and protect
// expressions, a code table and a drop-down DataWindow), a graph of its amounts that tells a
// clicked point's value, a picture that tells which half was clicked, and a user event.
class w_scenario_report : public rt::Window {
public:
    w_scenario_report() {
        set_title("场景报表");
        set_size(3000, 2400);
        dw_sales = &rt::add_control<rt::DataWindowControl>(*this, "dw_sales");
        dw_sales->resize(1100, 1000);
        dw_sales->set_tab_order(10);
        dw_sales->set_data_object("d_scenario_sales");
        gr_sales = &rt::add_control<rt::GraphControl>(*this, "gr_sales");
        gr_sales->move(1200, 0);
        gr_sales->resize(1600, 1000);
        p_pick = &rt::add_control<rt::Picture>(*this, "p_pick");
        p_pick->move(0, 1100);
        p_pick->resize(400, 200);
        st_tip = &rt::add_control<rt::StaticText>(*this, "st_tip");
        st_tip->move(500, 1100);
        st_size = &rt::add_control<rt::StaticText>(*this, "st_size");
        st_size->move(500, 1200);
    }

    // Fills the grid with three fixed rows, so what it shows does not depend on the database, then
    // copies names and amounts into the graph.
    void open() override {
        dw_sales->set_trans_object(&sqlca());
        const struct {
            const char* kind;
            const char* name;
            int amount;
        } rows[] = {{"1", "甲", 50}, {"2", "丙", 80}, {"1", "乙", 150}};
        for (const auto& r : rows) {
            // Row 0 asks for a new row at the end; the number returned is the one the three
            // set_item calls must use.
            const long row = dw_sales->insert_row(0);
            dw_sales->set_item(row, "kind", rt::Value(r.kind));
            dw_sales->set_item(row, "name", rt::Value(r.name));
            dw_sales->set_item(row, "amount", rt::Value(rt::Decimal(r.amount)));
        }
        // Group breaks are found between neighbouring rows, so the sort has to come before
        // group_calc. The rows arrive with the kinds 1, 2, 1, and left in that order kind 1 would
        // fall into two groups.
        dw_sales->sort();
        dw_sales->group_calc();
        gr_sales->set_graph_property("graphtype", rt::Value(std::int32_t{7}));
        const int series = gr_sales->add_series("金额");
        // Runs after the sort, so the points are added in the order in which the grid shows its
        // rows.
        for (long row = 1; row <= dw_sales->row_count(); ++row)
            gr_sales->add_data(series, rt::Value(rt::to_double(dw_sales->item(row, "amount"))),
                               rt::string_of(dw_sales->item(row, "name")));
    }
    // Shows the size the handler received, which lets a scenario check its `resize` command: 800
    // by 600 reads "800x600".
    std::int32_t resize(std::uint32_t, std::int16_t newwidth, std::int16_t newheight) override {
        st_size->set_text(std::to_string(newwidth) + "x" + std::to_string(newheight));
        return 0;
    }
    std::int32_t dw_sales_clicked(std::int32_t, std::int32_t, std::int32_t row, rt::DwObject*) {
        if (row > 0) {
            // Row 0 with false clears the selection of all rows, so after a click on a row exactly
            // that row is selected. A click outside the rows does not get here and keeps the
            // earlier selection.
            dw_sales->select_row(0, false);
            dw_sales->select_row(row, true);
        }
        return 0;
    }
    // object_at_pointer fills both numbers by reference, and they index the data call that
    // follows. A null value empties the text; an amount of 150 shows as "150", and one of 1500
    // would show as "1,500".
    void gr_sales_clicked() {
        int series = 0;
        int point = 0;
        gr_sales->object_at_pointer(series, point);
        const rt::Value value = gr_sales->data(series, point, 1);
        st_tip->set_text(value.is_null() ? std::string() : rt::format(value, "#,##0"));
    }
    // The picture is 400 wide, so pointer positions 0 to 199 give the left text and 200 upwards
    // the right one.
    void p_pick_clicked() { st_tip->set_text(p_pick->pointer_x() < p_pick->width() / 2 ? "左" : "右"); }
    void ue_note(std::string text) { st_tip->set_text("备注：" + text); }

    rt::DataWindowControl* dw_sales;
    rt::GraphControl* gr_sales;
    rt::Picture* p_pick;
    rt::StaticText* st_tip;
    rt::StaticText* st_size;
};

} // namespace

// Class names and event keys are plain strings that the compiler cannot check against the code
// above. A class name must equal the one used to open or create it, such as "w_scenario_pick" in
// cb_pick_clicked, and a key must be built from the names given to add_control or add_item.
// Renaming a control therefore means changing its key here as well.
void register_probe_library(rt::Library& library) {
    register_dw_objects_vqscenario_probe_windows(library);
    // A menu key is the path of item names from the top: "m_delete" was added below "m_rows",
    // which gives "m_rows.m_delete.clicked".
    library.add_class<m_scenario_rows>("m_scenario_rows", "menu")
        .event("m_rows.m_delete.clicked", &m_scenario_rows::m_delete_clicked)
        .event("m_rows.m_count.clicked", &m_scenario_rows::m_count_clicked);
    library.add_class<m_scenario_probe>("m_scenario_probe", "menu")
        .event("m_file.m_greet.clicked", &m_scenario_probe::m_greet_clicked)
        .event("m_file.m_close.clicked", &m_scenario_probe::m_close_clicked);
    library.add_class<w_scenario_probe>("w_scenario_probe", "window")
        .event("ue_greet", &w_scenario_probe::ue_greet)
        .event("cb_greet.clicked", &w_scenario_probe::cb_greet_clicked)
        .event("cb_clear.clicked", &w_scenario_probe::cb_clear_clicked)
        .event("cb_pick.clicked", &w_scenario_probe::cb_pick_clicked)
        .event("ddlb_kind.selectionchanged", &w_scenario_probe::ddlb_kind_selectionchanged)
        .event("cb_query.clicked", &w_scenario_probe::cb_query_clicked)
        .event("cb_save.clicked", &w_scenario_probe::cb_save_clicked)
        .event("dw_types.rbuttondown", &w_scenario_probe::dw_types_rbuttondown)
        .event("ue_delete_row", &w_scenario_probe::ue_delete_row)
        .event("ue_count", &w_scenario_probe::ue_count);
    library.add_class<w_scenario_report>("w_scenario_report", "window")
        .event("dw_sales.clicked", &w_scenario_report::dw_sales_clicked)
        .event("gr_sales.clicked", &w_scenario_report::gr_sales_clicked)
        .event("p_pick.clicked", &w_scenario_report::p_pick_clicked)
        .event("ue_note", &w_scenario_report::ue_note);
    library.add_class<w_scenario_pick>("w_scenario_pick", "window")
        .event("cb_ok.clicked", &w_scenario_pick::cb_ok_clicked)
        .event("cb_cancel.clicked", &w_scenario_pick::cb_cancel_clicked);
}

} // namespace scenario
