// The customer archive and reminder windows driven as a user drives them, on a fresh workshop
// database: queries, periods and patterns, the shared toolbar behaviours and the SMS hand-off.

#include "customer/list_window.h"
#include "customer/windows.h"
#include "database/dialect.h"
#include "host/structures.h"
#include "runtime/paint/text_metrics.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/group_box.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/ui_state.h"
#include "shell/system_window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What a stood-in window was opened with.
struct Opened {
    std::string window_class;
    // For the print window this holds the list taken out of the request, not the request itself,
    // so tests can compare it with the list control for each dialog.
    rt::Object* parm{nullptr};
    // The SMS window: the globals as it found them.
    std::string numbers;
    std::int16_t count{0};
    // The list print: the request's members.
    std::string title_1, title_2, title_3;
    // These start at -1 because the print is expected to hand on zeros for the underlines; a
    // request that was never read would show as -1 and not pass for a zero.
    std::int16_t underline_1{-1}, underline_2{-1}, underline_3{-1}, align_3{-1};
};

inline std::vector<Opened>& opened() {
    static std::vector<Opened> log;
    return log;
}

// The answer the sort dialog stand-in closes with.
inline std::string& sort_answer() {
    static std::string answer;
    return answer;
}

// Records its class and parameter as it opens, then closes itself.
class recording_window : public shell::test::stand_in_dialog {
protected:
    // Everything is copied into the log before the window closes, because the tests look at the
    // openings after the dialog has gone.
    void answer(const shell::test::DialogOpening& opening) override {
        Opened o;
        o.window_class = opening.window_class;
        o.parm = opening.object_parm;
        // The globals are read at the moment of opening, which shows that the hand-off had filled
        // them by then. Reading them after the button press could not tell a late write from an
        // early one.
        if (o.window_class == "w_sms_main_new") {
            o.numbers = rt::string_of(rt::globals().get("is_电话号码"));
            o.count = static_cast<std::int16_t>(rt::to_integer(rt::globals().get("is_shoujicount")));
        }
        // The kind of parameter decides, not the class name: a list control or a null pointer
        // fails the cast and skips the block, and a print request passes it.
        if (auto* request = dynamic_cast<host::StrPrinttool*>(o.parm)) {
            // Replaces the request by the list it carries; the remaining members are copied
            // through `request`, which still points to the request object.
            o.parm = request->str_dw.get();
            o.title_1 = request->str_title_1;
            o.title_2 = request->str_title_2;
            o.title_3 = request->str_title_3;
            o.underline_1 = request->str_underline_1;
            o.underline_2 = request->str_underline_2;
            o.underline_3 = request->str_underline_3;
            o.align_3 = request->str_align_3;
        }
        opened().push_back(o);
        // list_sort_dialog reads its answer from the message object, so this one dialog closes
        // with a return value. The callers of the others read nothing back.
        if (o.window_class == "w_set_dwsort")
            rt::close_with_return(*this, sort_answer());
        else
            rt::close(*this);
    }
};

class CustomerTest : public shell::test::SystemWindowTest {
protected:
    CustomerTest() {
        opened().clear();
        sort_answer().clear();
        // Declared with the types the hand-off writes, a 16-bit count and a text. The report title
        // gets a recognisable value, so the print test can tell where its first title came from.
        runtime.globals().declare("is_shoujicount", rt::Value(std::int16_t{0}));
        runtime.globals().declare("is_电话号码", rt::Value(std::string()));
        runtime.globals().declare("is_报表标题", rt::Value(std::string("测试汽修厂")));
    }

    void stand_ins(rt::Library& library) override {
        shell::test::add_stand_ins<recording_window>(library, {"w_dw_statistic", "w_dw_export", "w_set_dwfilter",
                                                               "w_dw_replace", "w_set_dwsort", "w_printtool",
                                                               "w_sms_main_new"});
    }

    // Goes through string_of, so a test compares plain text whatever type the global holds.
    std::string global_text(const char* name) { return rt::string_of(runtime.globals().get(name)); }
    std::int16_t global_count() { return rt::to_integer(runtime.globals().get("is_shoujicount")); }
};


using rt::Date;
using rt::DateTime;
using rt::Time;
using rt::Value;

class CustomerWindows : public CustomerTest {
protected:
    // Inserts one archive customer; the parameters are Values so that a test can pass a NULL for
    // plate, owner or number. Nothing is committed here: the tests call commit() after their last
    // insert.
    void customer(const char* id, Value mc, Value cz, Value mobile, Value cx = Value("轿车")) {
        run("insert into BA_kvrp_repair_repaircustomer_info ( customer_id, mc, cz, mobile, cx ) values ( :i, :m, :c, :p, :x )",
            {Value(id), mc, cz, mobile, cx});
    }

    // The classes in the order they were opened, so one comparison checks which dialogs appeared,
    // how often and in what sequence.
    std::vector<std::string> opened_classes() {
        std::vector<std::string> out;
        for (const Opened& o : opened())
            out.push_back(o.window_class);
        return out;
    }
};

// ---- the archive ----

TEST_F(CustomerWindows, ArchiveToolbarFollowsItsButtonTable) {
    auto& w = open_window<customer::w_car_crm_khcar_main>("w_car_crm_khcar_main");
    EXPECT_EQ(w.title(), "客户维修档案管理");
    // Separators are not in these lists, as button_count() leaves them out; the gaps they make are
    // checked in ListToolbarsHoldTheirButtonTablesWithSeparators.
    const std::vector<std::string> captions{"定位", "统计", "合计", "导出", "排序", "发送短信", "关闭"};
    const std::vector<std::string> events{"ue_find", "ue_statistic", "ue_totalCount", "ue_daochu", "ue_sort", "ue_sms", "ue_close"};
    ASSERT_EQ(w.dw_button->button_count(), 7);
    // The toolbar numbers its buttons from 1, the vectors from 0.
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(w.dw_button->caption(i), captions[i - 1]);
        EXPECT_EQ(w.dw_button->event_name(i), events[i - 1]);
    }
    EXPECT_EQ(w.dw_button->tooltip(3), "提示文字：统计");
    // The events are sent to the object held here; if it were another object, the button presses
    // of the following tests would not reach the window.
    EXPECT_EQ(w.dw_button->igo_event.get(), &w);
}

TEST_F(CustomerWindows, ArchiveQueryTrimsItsTextsAndNeverMatchesNulls) {
    // K3 has a blank inside its plate, K4 has no plate and K5 no owner. The last two must stay out
    // of every result below, even where a pattern is "%".
    customer("K1", Value("京A1"), Value("张三"), Value("13800000001"));
    customer("K2", Value("京A2"), Value("李四"), Value("13800000002"));
    customer("K3", Value("京A 3"), Value("王五"), Value("13800000003"));
    customer("K4", Value::null(rt::ValueType::String), Value("赵六"), Value("13800000004"));
    customer("K5", Value("京B5"), Value::null(rt::ValueType::String), Value("13800000005"));
    // Plate and customer are crossed on purpose: W1 belongs to customer K1 but carries the plate
    // of K2, and W2 carries the plate of K1 under another customer. The history check further down
    // can thus tell which of the two columns links the lists.
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, khcode ) values ( 'W1', '京A2', 'K1' )");
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, khcode ) values ( 'W2', '京A1', 'K9' )");
    commit();
    auto& w = open_window<customer::w_car_crm_khcar_main>("w_car_crm_khcar_main");
    struct Case {
        const char* plate;
        const char* owner;
        std::vector<std::string> ids;
    };
    // An empty text matches any value but NULL. "京A" finds nothing because no wildcard is added to
    // it, "京A_" takes exactly one more character and so misses "京A 3", and "京A %" finds that plate
    // alone. The last case filters by owner through a typed wildcard.
    for (const Case& c : {Case{"", "", {"K1", "K2", "K3"}}, Case{"  京A1  ", "", {"K1"}}, Case{"京A", "", {}},
                          Case{"京A_", "", {"K1", "K2"}}, Case{"京A %", "", {"K3"}}, Case{"%", "李%", {"K2"}}}) {
        SCOPED_TRACE(c.plate);
        driver.type(*w.sle_1, c.plate);
        driver.type(*w.sle_2, c.owner);
        // The box has to be announced before the click that raises it; answers_left() afterwards
        // shows that it did appear.
        if (c.ids.empty())
            expect_box("提示信息", "该条件范围内无数据！");
        driver.click(*w.cb_1);
        std::vector<std::string> ids = column(*w.dw_1, "customer_id");
        // The ids are sorted because these cases test which rows are found, not their order.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(front.answers_left(), 0u);
    }
    // The history follows the current row's customer number, not the plate.
    driver.type(*w.sle_1, "京A1");
    driver.type(*w.sle_2, "");
    driver.click(*w.cb_1);
    // The current row is K1, plate 京A1. A link by plate would have shown W2.
    EXPECT_EQ(column(*w.dw_2, "yw_code"), (std::vector<std::string>{"W1"}));
    // A query that finds nothing empties the history too.
    driver.type(*w.sle_1, "none");
    expect_box("提示信息", "该条件范围内无数据！");
    driver.click(*w.cb_1);
    // The history held W1 before this query, so a zero here means it was emptied, not that it had
    // never been filled.
    EXPECT_EQ(w.dw_2->row_count(), 0);
}

TEST_F(CustomerWindows, TotalCountsTheRowsLeftVisible) {
    customer("K1", Value("P1"), Value("A"), Value("1"));
    customer("K2", Value("P2"), Value("B"), Value("2"));
    customer("K3", Value("P3"), Value("C"), Value("3"));
    commit();
    // The text can be checked without a window, since row_total_text() depends on the count alone.
    EXPECT_EQ(customer::row_total_text(0), "记录总数：  0 条");
    auto& w = open_window<customer::w_car_crm_khcar_main>("w_car_crm_khcar_main");
    // Opening the window retrieves nothing, so the total is 0 although three customers exist.
    expect_box("统计", "记录总数：  0 条");
    press(*w.dw_button, "合计");
    driver.click(*w.cb_1);
    // Takes one of the three rows out of view without a new query. The total drops to 2 because
    // filtered rows are not part of row_count().
    w.dw_1->set_filter("mc <> 'P2'");
    w.dw_1->filter();
    expect_box("统计", "记录总数：  2 条");
    press(*w.dw_button, "合计");
    EXPECT_EQ(front.boxes().back().request.icon, rt::Icon::Information);
}

TEST_F(CustomerWindows, ServiceDialogsAndSortWorkOnTheList) {
    customer("K1", Value("P1"), Value("A"), Value("1"));
    customer("K2", Value("P2"), Value("B"), Value("2"));
    commit();
    auto& w = open_window<customer::w_car_crm_khcar_main>("w_car_crm_khcar_main");
    driver.click(*w.cb_1);
    // Known criteria come first, so the blank answer below can be seen to leave both the order and
    // the stored criteria alone.
    w.dw_1->set_sort("mc A");
    w.dw_1->sort();
    // The expected classes below follow this order: locate opens w_dw_replace, statistics
    // w_dw_statistic and export w_dw_export.
    for (const char* caption : {"定位", "统计", "导出"})
        press(*w.dw_button, caption);
    EXPECT_EQ(opened_classes(), (std::vector<std::string>{"w_dw_replace", "w_dw_statistic", "w_dw_export"}));
    // Each dialog must receive the list control of the window, since it works on that list
    // directly and hands nothing back.
    for (const Opened& o : opened())
        EXPECT_EQ(o.parm, w.dw_1);
    // A blank answer keeps the order; an answer is applied as returned.
    sort_answer() = "   ";
    // The blank answer makes list_sort_dialog return before set_sort(), so "mc A" is still what
    // describe() reports.
    press(*w.dw_button, "排序");
    EXPECT_EQ(column(*w.dw_1, "mc"), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(w.dw_1->describe("datawindow.table.sort"), "mc A");
    sort_answer() = "mc D";
    press(*w.dw_button, "排序");
    // Descending order puts P2 first, which shows that the criteria were applied to the rows and
    // not merely stored.
    EXPECT_EQ(column(*w.dw_1, "mc"), (std::vector<std::string>{"P2", "P1"}));
    press(*w.dw_button, "关闭");
    // A closed window is no longer found under its class name.
    EXPECT_EQ(rt::window_instance("w_car_crm_khcar_main"), nullptr);
}

// ---- the SMS hand-off ----

TEST_F(CustomerWindows, SmsHandOffChecksEveryNumberAndEmptiesTheEarlierList) {
    auto& w = open_window<customer::w_car_crm_khcar_main>("w_car_crm_khcar_main");
    // One hand-off: the numbers put into the list, the message expected, and what the two globals
    // must hold afterwards, also when the hand-off is refused.
    struct Case {
        const char* name;
        std::vector<Value> numbers;
        const char* message; // null: handed off
        std::int16_t count;
        const char* handed;
    };
    const Value empty = Value::null(rt::ValueType::String);
    // With no rows both globals keep the earlier 9 and "OLD;", because the check comes before any
    // write. In the other cases the count is the number of rows, even after a refusal, and a
    // refused single row leaves the numbers empty. The case with a gap in its second row keeps the
    // number gathered before it.
    const std::vector<Case> cases{
        {"no rows", {}, "无数据,不能发短信", 9, "OLD;"},
        {"one row, 12 digits", {Value("138000000001")}, "手机号码不正确，请查证!", 1, ""},
        {"one row, empty", {Value("")}, "资料列表中有电话号码为空，请填写电话号码后再发送短信!", 1, ""},
        {"one row, null", {empty}, "资料列表中有电话号码为空，请填写电话号码后再发送短信!", 1, ""},
        {"one row, 11 blanks", {Value("           ")}, nullptr, 1, "           "},
        {"one row", {Value("13800000001")}, nullptr, 1, "13800000001"},
        {"two rows, 7 digits", {Value("1234567"), Value("7654321")}, nullptr, 2, "1234567;7654321;"},
        {"four rows in the grid's order, a repeated number once",
         {Value("13800000003"), Value("13800000001"), Value("13800000003"), Value("13800000002")}, nullptr, 4,
         "13800000003;13800000001;13800000002;"},
        {"three rows, second empty", {Value("111"), Value(""), Value("333")},
         "资料列表中有电话号码为空，请填写电话号码后再发送短信!", 3, "111;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened().clear();
        // Plants the remains of an earlier hand-off. A number or count that is not replaced would
        // show up in the comparisons below.
        runtime.globals().set("is_电话号码", Value("OLD;"));
        runtime.globals().set("is_shoujicount", Value(std::int16_t{9}));
        // Empties the list without a query; each case then appends its own rows, as insert_row(0)
        // adds at the end and returns the new row's number.
        w.dw_1->reset();
        for (const Value& number : c.numbers)
            w.dw_1->set_item(w.dw_1->insert_row(0), "mobile", number);
        if (c.message != nullptr)
            expect_box("提示", c.message);
        press(*w.dw_button, "发送短信");
        EXPECT_EQ(front.answers_left(), 0u);
        EXPECT_EQ(global_count(), c.count);
        EXPECT_EQ(global_text("is_电话号码"), c.handed);
        if (c.message == nullptr) {
            ASSERT_EQ(opened().size(), 1u);
            EXPECT_EQ(opened()[0].window_class, "w_sms_main_new");
            // What the SMS window found as it opened must equal what the global holds after the
            // press, so nothing is added or removed once the window is open.
            EXPECT_EQ(opened()[0].numbers, c.handed);
            EXPECT_EQ(opened()[0].count, c.count);
            // Pressed again: the same list, nothing carried over.
            press(*w.dw_button, "发送短信");
            // The numbers are built afresh on each press. If they were appended, the case with two
            // rows would now read "1234567;7654321;1234567;7654321;".
            EXPECT_EQ(global_text("is_电话号码"), c.handed);
        } else {
            EXPECT_TRUE(opened().empty());
        }
    }
}

TEST_F(CustomerWindows, SmsHandOffRefusesAListThe16BitCountCannotHold) {
    auto& w = open_window<customer::w_car_crm_khcar_main>("w_car_crm_khcar_main");
    // 32768 rows, one more than the count can hold. The numbers are the same throughout, as only
    // the row count matters here.
    for (long i = 0; i < customer::sms_max_rows + 1; ++i)
        w.dw_1->set_item(w.dw_1->insert_row(0), "mobile", Value("13800000001"));
    runtime.globals().set("is_shoujicount", Value(std::int16_t{5}));
    // The answer names the title of the box but no text; the text is searched below for the limit
    // instead.
    front.answer(rt::ScriptedAnswer{1, std::string("提示"), std::nullopt});
    press(*w.dw_button, "发送短信");
    ASSERT_FALSE(front.boxes().empty());
    EXPECT_NE(front.boxes().back().request.text.find("32767"), std::string::npos);
    // Still the 5 planted above: the size check returns before the count is written.
    EXPECT_EQ(global_count(), 5);
    EXPECT_TRUE(opened().empty());
    // The largest list that fits is handed off.
    w.dw_1->delete_row(1);
    press(*w.dw_button, "发送短信");
    // Exactly at the limit the list passes, because the check refuses only counts above it. The
    // rows share one number, yet the count is that of the rows.
    EXPECT_EQ(global_count(), 32767);
    EXPECT_EQ(opened_classes(), (std::vector<std::string>{"w_sms_main_new"}));
}

// ---- the date-range reminders ----

TEST_F(CustomerWindows, RemindersListUpToMidnightAfterTheLastDayWithUntrimmedPatterns) {
    // Plate, car type and expiry date vary from row to row; the mobile number is fixed because no
    // case here depends on it.
    const char* insert = "insert into BA_kvrp_repair_repaircustomer_info ( customer_id, mc, cx, bx_datee, mobile ) values ( :i, :m, :x, :d, '13800000001' )";
    // The pickers below are set to 1 and 2 May, so the period ends at 3 May 00:00:00. IN lies on
    // the first moment, EDGE on the last, and OUT one second beyond it. NOCX and NOMC lie inside
    // but hold a NULL that no pattern matches, and BLANK has a blank in its plate.
    run(insert, {Value("IN"), Value("京A1"), Value("大众轿车"), Value("2024-05-01 00:00:00")});
    run(insert, {Value("EDGE"), Value("京A2"), Value("轿车"), Value("2024-05-03 00:00:00")});
    run(insert, {Value("OUT"), Value("京A3"), Value("轿车"), Value("2024-05-03 00:00:01")});
    run(insert, {Value("NOCX"), Value("京A4"), Value::null(rt::ValueType::String), Value("2024-05-02 00:00:00")});
    run(insert, {Value("NOMC"), Value::null(rt::ValueType::String), Value("轿车"), Value("2024-05-02 00:00:00")});
    run(insert, {Value("BLANK"), Value("京 A5"), Value("轿车"), Value("2024-05-02 00:00:00")});
    run("insert into BA_kvrp_car_type_info ( mc ) values ( '轿车' )");
    run("insert into BA_kvrp_car_type_info ( mc ) values ( '客车' )");
    commit();
    auto& w = open_window<customer::w_car_crm_khcar_bxdq>("w_car_crm_khcar_bxdq");
    EXPECT_EQ(w.title(), "保险到期提醒");
    EXPECT_EQ(w.st_1->text(), "保险到期日期:");
    EXPECT_EQ(w.st_3->text(), "车牌;");
    // Two car types give two entries: this window puts no empty entry in front.
    EXPECT_EQ(w.ddlb_1->total_items(), 2);
    driver.pick(*w.uo_1, Date(2024, 5, 1));
    driver.pick(*w.uo_2, Date(2024, 5, 2));
    struct Case {
        const char* plate;
        const char* car_type;
        std::vector<std::string> ids;
    };
    // The fields are used as typed. One blank becomes "% %" and finds just the plate with a blank
    // in it; "大众" and "轿" match inside the car type; "京A_" becomes "%京A_%" and misses "京 A5".
    for (const Case& c : {Case{"", "", {"BLANK", "EDGE", "IN"}}, Case{" ", "", {"BLANK"}}, Case{"", "大众", {"IN"}},
                          Case{"京A_", "", {"EDGE", "IN"}}, Case{"", "轿", {"BLANK", "EDGE", "IN"}}}) {
        SCOPED_TRACE(std::string(c.plate) + "/" + c.car_type);
        driver.type(*w.sle_1, c.plate);
        // The car type is typed, not picked from the list, so a part such as "轿" can be searched
        // for.
        driver.type(*w.ddlb_1, c.car_type);
        driver.click(*w.cb_1);
        std::vector<std::string> ids = column(*w.dw_report, "customer_id");
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
    }
    // A second date before the first lists nothing.
    driver.pick(*w.uo_2, Date(2024, 4, 29));
    // Both texts are emptied, so the period alone accounts for the empty result: it now runs from
    // 1 May back to 30 April.
    driver.type(*w.sle_1, "");
    driver.type(*w.ddlb_1, "");
    driver.click(*w.cb_1);
    EXPECT_EQ(w.dw_report->row_count(), 0);
    // The same empty list then refuses the SMS hand-off, which shows that this window's button
    // reaches the shared checks.
    expect_box("提示", "无数据,不能发短信");
    press(*w.dw_button, "发送短信");
}

TEST_F(CustomerWindows, VehicleLicenceDropDownHoldsItsEmptyEntryFirst) {
    // The one car type on offer differs from the customer's 客车, so picking it would find nobody;
    // only the empty entry can find this customer.
    run("insert into BA_kvrp_car_type_info ( mc ) values ( '轿车' )");
    run("insert into BA_kvrp_repair_repaircustomer_info ( customer_id, mc, cx, ns_date ) values ( 'A', 'P', '客车', '2024-05-01 08:00:00' )");
    commit();
    auto& w = open_window<customer::w_car_crm_khcar_xszdq>("w_car_crm_khcar_xszdq");
    // The cursor fill adds to what the list holds and does not clear it, so the empty entry stays
    // in front of the fetched types.
    EXPECT_EQ(w.ddlb_1->items(), (std::vector<std::string>{"", "轿车"}));
    EXPECT_EQ(w.st_1->text(), "日期从:");
    driver.pick(*w.uo_1, Date(2024, 5, 1));
    // Both pickers show the same day. The period still covers that whole day, as it ends at the
    // following midnight, so 08:00 is inside it.
    driver.pick(*w.uo_2, Date(2024, 5, 1));
    // Entry 1 is the empty one. It gives the pattern "%%", which matches any car type that is
    // recorded.
    driver.pick(*w.ddlb_1, 1);
    driver.click(*w.cb_1);
    EXPECT_EQ(column(*w.dw_report, "customer_id"), (std::vector<std::string>{"A"}));
    auto& j = open_window<customer::w_car_crm_khcar_jzdq>("w_car_crm_khcar_jzdq");
    // gb_1 is null in the windows without a frame, so it is asserted before its text is read.
    ASSERT_NE(j.gb_1, nullptr);
    EXPECT_EQ(j.gb_1->text(), "功能查询区");
    // The same table fills this list, but without the empty entry: the two windows differ in that
    // setting.
    EXPECT_EQ(j.ddlb_1->items(), (std::vector<std::string>{"轿车"}));
}

TEST_F(CustomerWindows, ReportWindowResizePutsTheToolbarOnTopAtFullWidth) {
    auto& w = open_window<customer::w_car_crm_khcar_jzdq>("w_car_crm_khcar_jzdq");
    // The toolbar is moved away first; otherwise finding it at (0, 0) would prove nothing.
    w.dw_button->move(40, 30);
    // The event is called with the new size directly, so the result depends on these arguments and
    // not on the real size of the window.
    w.resize(0, 3000, 2000);
    EXPECT_EQ(w.dw_button->x(), 0);
    EXPECT_EQ(w.dw_button->y(), 0);
    EXPECT_EQ(w.dw_button->width(), 3000);
    // The grid keeps its place and ends at the work area's right edge.
    EXPECT_EQ(w.dw_report->x() + w.dw_report->width(), 3000);
    // Below the toolbar (180 high) and 250 for the query line: 2000 - 180 - 250.
    ASSERT_EQ(w.dw_button->height(), 180);
    EXPECT_EQ(w.dw_report->height(), 1570);
    // A size without a width takes the work space's, 2016 by 1400 here: 1400 - 180 - 250.
    w.set_size(2016 + (w.width() - w.workspace_width()), 1400 + (w.height() - w.workspace_height()));
    // The outer size set above includes the window's own border and title, added as the difference
    // between outer size and work space. These asserts make sure that the numbers below start from
    // 2016 by 1400.
    ASSERT_EQ(w.workspace_width(), 2016);
    ASSERT_EQ(w.workspace_height(), 1400);
    // Only the width is null, yet the height of 900 is dropped with it: using it would give 900 -
    // 180 - 250 = 470 and not the 970 expected below.
    customer::report_window_resize(w, *w.dw_button, *w.dw_report, Value::null(rt::ValueType::Integer), Value(std::int16_t{900}));
    EXPECT_EQ(w.dw_report->x() + w.dw_report->width(), 2016);
    EXPECT_EQ(w.dw_report->height(), 970);
    // A work space lower than the toolbar and the margin leaves no room, not a negative size.
    customer::report_window_resize(w, *w.dw_button, *w.dw_report, Value(std::int16_t{500}), Value(std::int16_t{100}));
    // 100 - 180 - 250 is -330, which is held at 0.
    EXPECT_EQ(w.dw_report->height(), 0);
}

TEST_F(CustomerWindows, RankingGroupsByReceptionistAndHandsNoNumbersOff) {
    const char* insert = "insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, cx, cz, jcr, zje, js_date ) values ( :c, :p, '轿车', 'O', :j, 10, :d )";
    // Three groups come out of the five orders: P-B with J1, P-A with J1 and P-A with J2. Grouping
    // by plate alone would give two rows. Order 5 has no js_date, so it falls in no period.
    run(insert, {Value("1"), Value("P-A"), Value("J1"), Value("2024-01-05 10:00:00")});
    run(insert, {Value("2"), Value("P-B"), Value("J1"), Value("2024-01-06 10:00:00")});
    run(insert, {Value("3"), Value("P-B"), Value("J1"), Value("2024-01-07 10:00:00")});
    run(insert, {Value("4"), Value("P-A"), Value("J2"), Value("2024-01-08 10:00:00")});
    run(insert, {Value("5"), Value("P-B"), Value("J1"), Value::null(rt::ValueType::DateTime)});
    commit();
    auto& w = open_window<customer::w_car_crm_khcar_xfph>("w_car_crm_khcar_xfph");
    EXPECT_EQ(w.title(), "客户消费排行");
    driver.pick(*w.uo_1, Date(2024, 1, 1));
    driver.pick(*w.uo_2, Date(2024, 1, 31));
    driver.click(*w.cb_1);
    ASSERT_EQ(w.dw_report->row_count(), 3);
    // P-B leads the ranking with its two dated orders of 10 each.
    EXPECT_EQ(column(*w.dw_report, "cp")[0], "P-B");
    // The count is 2 and not 3, since the order without a date is left out.
    EXPECT_EQ(rt::to_long(w.dw_report->item(1, "compute_0001")), 2);
    // Planted so that the end of the test can show that the refusal writes no global: the window
    // never reaches sms_send_list().
    runtime.globals().set("is_电话号码", Value("OLD;"));
    front.answer(rt::ScriptedAnswer{1, std::string("提示"), std::nullopt});
    press(*w.dw_button, "发送短信");
    // The text is searched for the words for mobile number, so the user is told the reason rather
    // than shown an empty hand-off.
    EXPECT_NE(front.boxes().back().request.text.find("手机号码"), std::string::npos);
    EXPECT_EQ(global_text("is_电话号码"), "OLD;");
    EXPECT_TRUE(opened().empty());
}

// ---- the maintenance reminder ----

TEST_F(CustomerWindows, MaintenanceShiftMovesBothEndsAndMileageComparesAsNumbers) {
    const char* insert = "insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, cx, jclc, js_date ) values ( :c, 'P', '轿车', :m, :d )";
    // Shifted by 30 days, the period 1 to 31 January runs from 31 January 00:00:00 to 3 March
    // 00:00:00. FIRST and LAST lie on its two ends, BEFORE and AFTER one second outside. TEXT lies
    // inside but has a mileage that is no number.
    run(insert, {Value("BEFORE"), Value("9000"), Value("2023-01-30 23:59:59")});
    run(insert, {Value("FIRST"), Value("9000"), Value("2023-01-31 00:00:00")});
    run(insert, {Value("LAST"), Value("12000"), Value("2023-03-03 00:00:00")});
    run(insert, {Value("AFTER"), Value("12000"), Value("2023-03-03 00:00:01")});
    run(insert, {Value("TEXT"), Value("abc"), Value("2023-02-10 00:00:00")});
    commit();
    auto& w = open_window<customer::w_car_crm_khcar_khls>("w_car_crm_khcar_khls");
    EXPECT_EQ(w.title(), "客户保养提醒");
    // The mileage field opens holding one blank, which the first case below repeats and which sets
    // no limit.
    EXPECT_EQ(w.sle_2->text(), " ");
    driver.pick(*w.uo_1, Date(2023, 1, 1));
    driver.pick(*w.uo_2, Date(2023, 1, 31));
    struct Case {
        const char* shift;
        const char* mileage;
        std::vector<std::string> orders;
    };
    // With a limit of 10000 only 12000 remains; compared as text, "9000" would count as the
    // greater. A limit of 9000 includes 9000 itself, and "abc" drops out as soon as there is a
    // limit. An empty or unreadable shift counts as 0, so the period ends at 1 February 00:00:00
    // and holds BEFORE and FIRST.
    for (const Case& c : {Case{" 30 ", " ", {"FIRST", "LAST", "TEXT"}}, Case{"30", "10000", {"LAST"}},
                          Case{"30", "9000", {"FIRST", "LAST"}}, Case{"", "", {"BEFORE", "FIRST"}},
                          Case{"x", "", {"BEFORE", "FIRST"}}}) {
        SCOPED_TRACE(std::string(c.shift) + "/" + c.mileage);
        driver.type(*w.sle_4, c.shift);
        driver.type(*w.sle_2, c.mileage);
        driver.click(*w.cb_1);
        std::vector<std::string> orders;
        for (long r = 1; r <= w.dw_report->row_count(); ++r) {
            // Each order is recognised by its js_date, which no two of them share. A date that is
            // not expected goes into the list as it stands, so a failure shows which row came
            // through.
            const std::string when = w.dw_report->engine().display_text(r, "js_date");
            orders.push_back(when == "2023-01-31 00:00:00" ? "FIRST"
                             : when == "2023-03-03 00:00:00" ? "LAST"
                             : when == "2023-02-10 00:00:00" ? "TEXT"
                             : when == "2023-01-30 23:59:59" ? "BEFORE" : when);
        }
        std::sort(orders.begin(), orders.end());
        EXPECT_EQ(orders, c.orders);
    }
    // Minus 30 days moves the period earlier.
    driver.pick(*w.uo_1, Date(2023, 3, 1));
    driver.pick(*w.uo_2, Date(2023, 3, 1));
    // The mileage field is still empty from the last case, so the shifted period alone decides the
    // count below.
    driver.type(*w.sle_4, "-30");
    driver.click(*w.cb_1);
    EXPECT_EQ(w.dw_report->row_count(), 2); // 30 January 00:00:00 to 31 January 00:00:00: BEFORE and FIRST
}

// The plate and car-type fields of the maintenance reminder lose their blanks first; what is left
// matches as a substring, with % and _ as wildcards, and never matches a NULL.
TEST_F(CustomerWindows, MaintenancePlateAndCarTypeAreTrimmedSubstrings) {
    // Mileage and date are the same in each row and lie inside the period, so the two patterns
    // alone select.
    const char* insert = "insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, cx, jclc, js_date ) values ( :c, :p, :x, '9000', "
                         "'2023-01-10 10:00:00' )";
    // Between them the rows cover two plate prefixes and a car type contained in a longer one; the
    // last two hold a NULL in one of the searched columns.
    run(insert, {Value("A1"), Value("京A1"), Value("大众轿车")});
    run(insert, {Value("A2"), Value("京A2"), Value("客车")});
    run(insert, {Value("B3"), Value("沪B3"), Value("轿车")});
    run(insert, {Value("NOCP"), Value::null(rt::ValueType::String), Value("轿车")});
    run(insert, {Value("NOCX"), Value("京A9"), Value::null(rt::ValueType::String)});
    commit();
    auto& w = open_window<customer::w_car_crm_khcar_khls>("w_car_crm_khcar_khls");
    driver.pick(*w.uo_1, Date(2023, 1, 1));
    driver.pick(*w.uo_2, Date(2023, 1, 31));
    struct Case {
        const char* plate;
        const char* car_type;
        std::vector<std::string> orders;
    };
    // Blank fields behave like empty ones. " A " becomes "%A%" and finds both A plates but not
    // 京A9, whose car type is NULL. " 轿车 " also finds the longer 大众轿车, and "京_1" and "京%2" show
    // that typed wildcards work.
    for (const Case& c : {Case{"", "", {"A1", "A2", "B3"}}, Case{"   ", "  ", {"A1", "A2", "B3"}},
                          Case{" A ", "", {"A1", "A2"}}, Case{"京_1", "", {"A1"}}, Case{"", " 轿车 ", {"A1", "B3"}},
                          Case{"京%2", "", {"A2"}}, Case{"", "货车", {}}}) {
        SCOPED_TRACE(std::string(c.plate) + "/" + c.car_type);
        driver.type(*w.sle_1, c.plate);
        driver.type(*w.ddlb_1, c.car_type);
        driver.click(*w.cb_1);
        std::vector<std::string> orders;
        for (long r = 1; r <= w.dw_report->row_count(); ++r) {
            const std::string plate = rt::string_of(w.dw_report->item(r, "cp"));
            // The plate identifies the order. A row that should not be there, such as one with a
            // NULL car type, would appear under its own plate and fail the comparison.
            orders.push_back(plate == "京A1" ? "A1" : plate == "京A2" ? "A2" : plate == "沪B3" ? "B3" : plate);
        }
        std::sort(orders.begin(), orders.end());
        EXPECT_EQ(orders, c.orders);
    }
}

// ---- the birthday reminder ----

class BirthdayReminder : public CustomerWindows {
protected:
    // The remark bz defaults to NULL. A test can pass a stored "y" to show that the window's own
    // marking replaces it.
    void birthday(const char* id, Value when, Value bz = Value::null(rt::ValueType::String)) {
        run("insert into BA_kvrp_repair_repaircustomer_info ( customer_id, mc, mobile, birthday, bz ) values ( :i, :i, '13800000001', :b, :z )",
            {Value(id), when, bz});
    }
    void setting(Value io, Value shu) {
        // Clears the table first, so each call leaves one setting row and a test can change the
        // setting between openings.
        sqlca().execute("delete from vq_kvrp_car_repair_xxtx");
        run("insert into vq_kvrp_car_repair_xxtx ( id, io, shu ) values ( 102, :io, :shu )", {io, shu});
    }
    // Opens the window on that server date and answers the listed ids and the caption.
    std::pair<std::vector<std::string>, std::string> listed(const Date& server) {
        // The inserts made so far are committed before the window opens, because it builds its
        // list once, in open().
        commit();
        // The server's clock stands at half past three in the afternoon, so birthdays stored with
        // an earlier time of day show that only the date matters.
        db::set_fixed_server_time(DateTime(server, Time(15, 30, 0)));
        auto& w = open_window<customer::w_car_crm_khcar_khsr>("w_car_crm_khcar_khsr");
        std::vector<std::string> ids = column(*w.dw_report, "customer_id");
        std::sort(ids.begin(), ids.end());
        // Both results are copied out before the window behind `w` is closed.
        std::pair<std::vector<std::string>, std::string> out{ids, w.st_1->text()};
        rt::close(w);
        return out;
    }
};

TEST_F(BirthdayReminder, WindowCountsMonthAndDayAcrossTheYearEndAnd29February) {
    // For a server date of 10 March 2024 and seven days, MAR10 and MAR17 are the two ends of the
    // window, whatever their time of day, and MAR09 and MAR18 are the days just outside. The
    // December and January rows do the same for the turn of the year.
    birthday("MAR09", Value("1980-03-09 12:00:00"));
    birthday("MAR10", Value("1980-03-10 23:00:00"));
    birthday("MAR17", Value("1975-03-17 23:59:59"));
    birthday("MAR18", Value("1975-03-18 00:00:00"));
    birthday("DEC28", Value("1990-12-28 08:00:00"));
    birthday("JAN04", Value("1990-01-04 08:00:00"));
    birthday("JAN05", Value("1990-01-05 08:00:00"));
    birthday("FEB28", Value("1988-02-28 08:00:00"));
    birthday("FEB29", Value("1988-02-29 08:00:00"));
    birthday("MAR01", Value("1988-03-01 08:00:00"));
    // A customer without a birthday is never marked, and MARKED enters with a "y" already stored
    // although its day is in July. Neither may be listed.
    birthday("NONE", Value::null(rt::ValueType::DateTime));
    birthday("MARKED", Value("1970-07-07 00:00:00"), Value("y"));
    setting(Value("t"), Value(std::int32_t{7}));
    auto march = listed(Date(2024, 3, 10));
    EXPECT_EQ(march.first, (std::vector<std::string>{"MAR10", "MAR17"}));
    EXPECT_EQ(march.second, "以下客户将在7天内过生日");
    // Seven days from 28 December 2023 end on 4 January 2024, so the birthday is tried in both
    // years: DEC28 matches in 2023 and JAN04 in 2024, while JAN05 is one day late.
    EXPECT_EQ(listed(Date(2023, 12, 28)).first, (std::vector<std::string>{"DEC28", "JAN04"}));
    setting(Value("t"), Value(std::int32_t{0}));
    // With N = 0 the window is the server's day alone.
    EXPECT_EQ(listed(Date(2024, 3, 10)).first, (std::vector<std::string>{"MAR10"}));
}

// The window holds the calendar's own days from the server's date on: in a year without 29
// February it does not lose the last day after February's end, and a birthday on 29 February
// falls on 28 February there.
TEST_F(BirthdayReminder, TheWindowRunsOverTheCalendarsOwnDays) {
    // The birthdays are all in 1988, a leap year, so 29 February is a valid stored date; the year
    // itself plays no part in the result.
    birthday("FEB27", Value("1988-02-27 08:00:00"));
    birthday("FEB28", Value("1988-02-28 08:00:00"));
    birthday("FEB29", Value("1988-02-29 08:00:00"));
    birthday("MAR01", Value("1988-03-01 08:00:00"));
    birthday("MAR04", Value("1988-03-04 08:00:00"));
    birthday("DEC31", Value("1988-12-31 08:00:00"));
    birthday("JAN01", Value("1988-01-01 08:00:00"));
    using Ids = std::vector<std::string>;
    struct Case {
        Date server;
        int days;
        Ids ids;
    };
    // From 25 February seven days reach 4 March in 2027 but only 3 March in 2028, so MAR04 is
    // listed in the first case and not in the second. 365 days from 1 January 2027 end on 1
    // January 2028 and take in each birthday. With -3 the last day lies before the first, and no
    // day can satisfy both bounds.
    for (const Case& c : {
             Case{Date(2027, 2, 28), 1, Ids{"FEB28", "FEB29", "MAR01"}}, // tomorrow is 1 March
             Case{Date(2027, 2, 25), 7, Ids{"FEB27", "FEB28", "FEB29", "MAR01", "MAR04"}},
             Case{Date(2027, 3, 1), 0, Ids{"MAR01"}},
             Case{Date(2027, 2, 28), 0, Ids{"FEB28", "FEB29"}},
             Case{Date(2028, 2, 28), 1, Ids{"FEB28", "FEB29"}}, // a leap year: 29 February is its own day
             Case{Date(2028, 2, 29), 1, Ids{"FEB29", "MAR01"}},
             Case{Date(2028, 2, 25), 7, Ids{"FEB27", "FEB28", "FEB29", "MAR01"}},
             Case{Date(2026, 12, 31), 1, Ids{"DEC31", "JAN01"}},
             Case{Date(2026, 12, 31), 0, Ids{"DEC31"}},
             Case{Date(2027, 1, 1), 365, Ids{"DEC31", "FEB27", "FEB28", "FEB29", "JAN01", "MAR01", "MAR04"}},
             Case{Date(2027, 3, 5), -3, Ids{}},
         }) {
        SCOPED_TRACE(testing::Message() << c.server.year() << "-" << c.server.month() << "-" << c.server.day() << " + " << c.days);
        // Replaces the setting of the previous case; the birthdays stay the same throughout the
        // loop.
        setting(Value("t"), Value(std::int32_t{c.days}));
        EXPECT_EQ(listed(c.server).first, c.ids);
    }
}

TEST_F(BirthdayReminder, ReminderFlagDecidesWhetherAnythingIsListed) {
    birthday("MAR10", Value("1980-03-10 23:00:00"));
    struct Case {
        Value io;
        Value shu;
        bool lists;
        const char* caption;
    };
    // The flag is compared exactly, so "T" stops the window just as "f" does, before anything is
    // retrieved and with the caption left empty. A NULL flag counts as switched on. With a NULL
    // number of days the list is retrieved, but no row is marked and no caption is written.
    for (const Case& c : {Case{Value("T"), Value(std::int32_t{7}), false, ""},
                          Case{Value("f"), Value(std::int32_t{7}), false, ""},
                          Case{Value::null(rt::ValueType::String), Value(std::int32_t{7}), true, "以下客户将在7天内过生日"},
                          Case{Value("t"), Value::null(rt::ValueType::Long), false, ""}}) {
        SCOPED_TRACE(c.caption);
        setting(c.io, c.shu);
        auto got = listed(Date(2024, 3, 10));
        EXPECT_EQ(got.first.size(), c.lists ? 1u : 0u);
        EXPECT_EQ(got.second, c.caption);
    }
    // Asserted before the window is opened, since a setting row left behind would make the check
    // that follows meaningless.
    ASSERT_EQ(sqlca().execute("delete from vq_kvrp_car_repair_xxtx"), 0);
    EXPECT_TRUE(listed(Date(2024, 3, 10)).first.empty());
}

TEST_F(BirthdayReminder, SmsHandsOnOnlyTheListedCustomers) {
    // From 10 March with seven days A's birthday falls inside the window and B's does not. Both
    // have numbers, so a hand-off that read filtered rows would show B's as well.
    run("insert into BA_kvrp_repair_repaircustomer_info ( customer_id, mc, mobile, birthday ) values ( 'A', 'A', '13800000001', '1980-03-11' )");
    run("insert into BA_kvrp_repair_repaircustomer_info ( customer_id, mc, mobile, birthday ) values ( 'B', 'B', '13800000002', '1980-06-11' )");
    setting(Value("t"), Value(std::int32_t{7}));
    commit();
    // The window is opened here and not through listed(), which closes it again before a button
    // could be pressed.
    db::set_fixed_server_time(DateTime(Date(2024, 3, 10), Time(9, 0, 0)));
    auto& w = open_window<customer::w_car_crm_khcar_khsr>("w_car_crm_khcar_khsr");
    // The inherited pickers and query button are hidden, as the list is built on opening and not
    // by a query.
    EXPECT_FALSE(w.uo_1->is_visible());
    EXPECT_FALSE(w.cb_1->is_visible());
    EXPECT_EQ(w.st_1->font().weight, 700);
    // The totals line counts the listed rows only, not those the filter took out.
    EXPECT_EQ(w.dw_report->engine().evaluate(w.dw_report->describe("compute_3.expression"), 1), Value("共1行数据"));
    press(*w.dw_button, "发送短信");
    // One visible row takes the single-number path, so the number stands without a ";".
    EXPECT_EQ(global_text("is_电话号码"), "13800000001");
    EXPECT_EQ(opened_classes(), (std::vector<std::string>{"w_sms_main_new"}));
}

// ---- the lapsed customers ----

TEST_F(CustomerWindows, LapsedCustomersCountBackFromTheComputersDate) {
    // The window counts from the date of the computer, not of the server, so this clock is fixed.
    // 30 days before 31 March 2024 is 1 March, the cut-off for the orders below.
    const rt::FixedClock clock(DateTime(Date(2024, 3, 31), Time(11, 0, 0)));
    const char* insert = "insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, cz, yw_date, xszt, lxdh ) values ( :c, :p, 'O', :d, :x, :t )";
    // P1 has three visits, the last before the cut-off. P2 has two and then a return one second
    // after it. P3 has two, followed by an order with xszt 0, which is no return.
    run(insert, {Value("1"), Value("P1"), Value("2024-01-10 09:00:00"), Value(std::int32_t{1}), Value("13800000001")});
    run(insert, {Value("2"), Value("P1"), Value("2024-02-05 09:00:00"), Value(std::int32_t{1}), Value("13800000001")});
    run(insert, {Value("3"), Value("P1"), Value("2024-02-20 09:00:00"), Value(std::int32_t{1}), Value("13800000001")});
    run(insert, {Value("4"), Value("P2"), Value("2024-01-10 09:00:00"), Value(std::int32_t{1}), Value("13900000002")});
    run(insert, {Value("5"), Value("P2"), Value("2024-02-10 09:00:00"), Value(std::int32_t{1}), Value("13900000002")});
    run(insert, {Value("6"), Value("P2"), Value("2024-03-01 00:00:01"), Value(std::int32_t{1}), Value("13900000002")});
    run(insert, {Value("7"), Value("P3"), Value("2024-01-10 09:00:00"), Value(std::int32_t{1}), Value("13700000003")});
    run(insert, {Value("8"), Value("P3"), Value("2024-01-11 09:00:00"), Value(std::int32_t{1}), Value("13700000003")});
    run(insert, {Value("9"), Value("P3"), Value("2024-03-15 09:00:00"), Value(std::int32_t{0}), Value("13700000003")});
    // A valid order after the cut-off, but without a plate. In SQL a NOT IN over a list containing
    // a NULL is never true, so a NULL taken into the list of returned plates could empty the whole
    // result.
    run(insert, {Value("10"), Value::null(rt::ValueType::String), Value("2024-03-20 09:00:00"), Value(std::int32_t{1}), Value("x")});
    commit();
    auto& w = open_window<customer::w_car_crm_khcar_lost_serach>("w_car_crm_khcar_lost_serach");
    EXPECT_EQ(w.title(), "客户流失统计");
    // The fields open with at least two visits and 30 days, so the first click needs no typing.
    EXPECT_EQ(w.em_1->text(), "2");
    EXPECT_EQ(w.em_2->text(), "30");
    EXPECT_FALSE(w.uo_1->is_visible());
    driver.click(*w.cb_1);
    // P2 came back after the cut-off of 1 March 00:00:00; the order without a plate removes nobody.
    EXPECT_EQ(column(*w.dw_report, "cp"), (std::vector<std::string>{"P1", "P3"}));
    // All three orders of P1 count as visits, and the date below is that of the latest.
    EXPECT_EQ(rt::to_long(w.dw_report->item(1, "compute_0010")), 3);
    EXPECT_EQ(w.dw_report->engine().display_text(1, "yw_date"), "2024-02-20 09:00:00");
    press(*w.dw_button, "发送短信");
    // Two rows are listed, so each number is followed by ";". P2 is not in the list and its number
    // is not handed on.
    EXPECT_EQ(global_text("is_电话号码"), "13800000001;13700000003;");
    driver.type(*w.em_1, "3");
    driver.click(*w.cb_1);
    // P1 alone has three visits; P3 has two that count and drops out.
    EXPECT_EQ(column(*w.dw_report, "cp"), (std::vector<std::string>{"P1"}));
    // A visit count past 16 bits stays a large count: nobody has that many orders.
    driver.type(*w.em_1, "40000");
    driver.click(*w.cb_1);
    // Cut to 16 bits, 40000 would become -25536, a minimum that any customer reaches, and the list
    // would be full instead of empty.
    EXPECT_EQ(w.dw_report->row_count(), 0);
}

// A plate whose owner changed forms one row per owner, each with its own orders; an order of that
// plate with xszt 1 after the cut-off takes every row of the plate off the list.
TEST_F(CustomerWindows, LapsedCustomersFormOneRowPerOwnerAndLoseThePlateAsAWhole) {
    const rt::FixedClock clock(DateTime(Date(2024, 3, 31), Time(11, 0, 0)));
    const char* insert = "insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, cz, yw_date, xszt ) values ( :c, :p, :o, :d, :x )";
    // P1 passes from one owner with two visits to another with three; P2 from an owner with one to
    // an owner with two. Each visit is older than the cut-off of 1 March.
    run(insert, {Value("1"), Value("P1"), Value("旧车主"), Value("2023-10-10 09:00:00"), Value(std::int32_t{1})});
    run(insert, {Value("2"), Value("P1"), Value("旧车主"), Value("2023-11-10 09:00:00"), Value(std::int32_t{1})});
    run(insert, {Value("3"), Value("P1"), Value("新车主"), Value("2024-01-10 09:00:00"), Value(std::int32_t{1})});
    run(insert, {Value("4"), Value("P1"), Value("新车主"), Value("2024-02-10 09:00:00"), Value(std::int32_t{1})});
    run(insert, {Value("5"), Value("P1"), Value("新车主"), Value("2024-02-11 09:00:00"), Value(std::int32_t{1})});
    run(insert, {Value("6"), Value("P2"), Value("甲"), Value("2024-01-10 09:00:00"), Value(std::int32_t{1})});
    run(insert, {Value("7"), Value("P2"), Value("乙"), Value("2024-01-11 09:00:00"), Value(std::int32_t{1})});
    run(insert, {Value("8"), Value("P2"), Value("乙"), Value("2024-01-12 09:00:00"), Value(std::int32_t{1})});
    commit();
    auto& w = open_window<customer::w_car_crm_khcar_lost_serach>("w_car_crm_khcar_lost_serach");
    driver.click(*w.cb_1);
    // P2's first owner has one order only; the others have two or more.
    std::vector<std::string> rows;
    // Plate, owner and visit count are joined into one text, so the comparison ties each count to
    // its owner and not just to the plate.
    for (long r = 1; r <= w.dw_report->row_count(); ++r)
        rows.push_back(rt::string_of(w.dw_report->item(r, "cp")) + "/" + rt::string_of(w.dw_report->item(r, "cz")) + "/" +
                       std::to_string(rt::to_long(w.dw_report->item(r, "compute_0010"))));
    std::sort(rows.begin(), rows.end());
    // The counts are per owner: taken per plate, P1 would show 5, and the first owner of P2 would
    // have been carried over the minimum of two.
    EXPECT_EQ(rows, (std::vector<std::string>{"P1/旧车主/2", "P1/新车主/3", "P2/乙/2"}));
    // The new owner comes back: neither owner of P1 is listed any longer.
    run(insert, {Value("9"), Value("P1"), Value("新车主"), Value("2024-03-20 09:00:00"), Value(std::int32_t{1})});
    // The window stays open; the next click on the same button queries again and sees the new
    // order.
    commit();
    driver.click(*w.cb_1);
    // The return on 20 March is by the new owner, but the former owner's row goes too. P2 keeps
    // its one row.
    EXPECT_EQ(column(*w.dw_report, "cp"), (std::vector<std::string>{"P2"}));
}

// The contact shown, and the number the SMS action hands on, are those of the owner's last visit up
// to the cut-off, taken together from that one order: not the greatest text among all the visits
// (a one-off number, or one contact's name beside another contact's number).
TEST_F(CustomerWindows, LapsedCustomersShowTheContactOfTheLastVisit) {
    const rt::FixedClock clock(DateTime(Date(2024, 3, 31), Time(11, 0, 0)));
    const char* insert =
        "insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, cz, yw_date, xszt, lxr, lxdh ) values ( :c, :p, :o, :d, :x, :r, :t )";
    // One order as inserted; `valid` goes into xszt.
    struct Visit {
        const char* code;
        const char* plate;
        const char* owner; // nullptr: no owner recorded
        const char* when;
        int valid;
        const char* contact;
        const char* phone;
    };
    // The phone numbers are chosen so that the greatest text is not the right answer: in P1 it
    // belongs to the middle visit, in P2 to an earlier one than the last, and in P3 to an order
    // that does not count.
    const Visit visits[] = {
        // A one-off number that is the greatest text, then the usual one again.
        {"1", "P1", "钱梓", "2024-01-10 09:00:00", 1, "钱梓", "13400000001"},
        {"2", "P1", "钱梓", "2024-01-20 09:00:00", 1, "钱梓", "18900000009"},
        {"3", "P1", "钱梓", "2024-02-20 09:00:00", 1, "钱梓", "13400000001"},
        // Someone else brought the car last: his name with his number, not the owner's number.
        {"4", "P2", "周敏", "2024-01-10 09:00:00", 1, "周敏", "15900000002"},
        {"5", "P2", "周敏", "2024-02-10 09:00:00", 1, "陶军", "15500000005"},
        // A visit after the cut-off (not valid, so the plate stays listed) does not count.
        {"6", "P3", nullptr, "2024-01-10 09:00:00", 1, "甲", "13700000003"},
        {"7", "P3", nullptr, "2024-02-01 09:00:00", 1, "甲", "13700000007"},
        {"8", "P3", nullptr, "2024-03-15 09:00:00", 0, "乙", "19900000008"},
        // Two visits at the same moment: one order gives both texts.
        {"9", "P4", "孙", "2024-01-05 10:00:00", 1, "孙", "13600000009"},
        {"10", "P4", "孙", "2024-01-05 10:00:00", 1, "钱", "13600000010"},
    };
    // An owner of nullptr is inserted as NULL. P3 must still form one row with its two visits
    // although its owner is not known.
    for (const Visit& v : visits)
        run(insert, {Value(v.code), Value(v.plate), v.owner ? Value(v.owner) : Value::null(rt::ValueType::String),
                     Value(v.when), Value(std::int32_t{v.valid}), Value(v.contact), Value(v.phone)});
    // A last visit without a number: the contact and number of the last visit that has one.
    run(insert, {Value("11"), Value("P5"), Value("吴"), Value("2024-01-05 10:00:00"), Value(std::int32_t{1}), Value("吴"),
                 Value("13300000011")});
    // The last visit of P5 has an empty number, so both texts must come from the visit of the day
    // before: 吴 with his number, not 郑 beside it.
    run(insert, {Value("12"), Value("P5"), Value("吴"), Value("2024-01-06 10:00:00"), Value(std::int32_t{1}), Value("郑"),
                 Value("")});
    // No visit with a number: the contact of the last visit, and no number.
    run(insert, {Value("13"), Value("P6"), Value("王"), Value("2024-01-05 10:00:00"), Value(std::int32_t{1}), Value("王"),
                 Value::null(rt::ValueType::String)});
    // The last visit of P6 has neither contact nor number and no earlier visit has a number, so
    // the row shows both as empty; the contact 王 of the earlier visit is not brought forward.
    run(insert, {Value("14"), Value("P6"), Value("王"), Value("2024-01-06 10:00:00"), Value(std::int32_t{1}),
                 Value::null(rt::ValueType::String), Value::null(rt::ValueType::String)});
    commit();
    auto& w = open_window<customer::w_car_crm_khcar_lost_serach>("w_car_crm_khcar_lost_serach");
    driver.click(*w.cb_1);
    std::vector<std::string> rows;
    for (long r = 1; r <= w.dw_report->row_count(); ++r)
        rows.push_back(rt::string_of(w.dw_report->item(r, "cp")) + "/" + rt::string_of(w.dw_report->item(r, "lxr")) + "/" +
                       rt::string_of(w.dw_report->item(r, "lxdh")) + "/" +
                       std::to_string(rt::to_long(w.dw_report->item(r, "compute_0010"))));
    // Compared in the order of the grid, without sorting. The counts show which orders were taken:
    // P3 has 2 and not 3, and P5 counts the visit without a number. For P4 both texts come from
    // order 9.
    EXPECT_EQ(rows, (std::vector<std::string>{"P1/钱梓/13400000001/3", "P2/陶军/15500000005/2", "P3/甲/13700000007/2",
                                              "P4/孙/13600000009/2", "P5/吴/13300000011/2", "P6///2"}));
    // P6 has no number, and a single row without one makes the hand-off stop and refuse, so it is
    // removed to test the numbers of the rest.
    run("delete from VQ_kvrp_wtd_repair_main where cp = 'P6'");
    commit();
    driver.click(*w.cb_1);
    press(*w.dw_button, "发送短信");
    // The numbers shown in the list are the ones handed on, in the grid's order; none of the other
    // visits' numbers appears.
    EXPECT_EQ(global_text("is_电话号码"), "13400000001;15500000005;13700000007;13600000009;13300000011;");
}

// The car type, address, receptionist and repair category beside the last repair date are those of
// that last visit up to the cut-off: not the greatest text among all the visits, which put the
// receptionist and category of an older visit (or of none) beside the date of the last one.
TEST_F(CustomerWindows, LapsedCustomersDescribeTheirLastVisit) {
    const rt::FixedClock clock(DateTime(Date(2024, 3, 31), Time(11, 0, 0)));
    const char* insert = "insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, cz, yw_date, xszt, lxdh, cx, khdz, jcr, xllb ) "
                         "values ( :c, :p, :o, :d, :x, '13800000001', :t, :a, :r, :k )";
    // One order of the test; the texts that may be nullptr go in as NULL through the helper below.
    struct Visit {
        const char* code;
        const char* plate;
        const char* when;
        int valid;
        const char* car_type; // nullptr: not recorded
        const char* address;
        const char* receptionist;
        const char* category;
    };
    // In P1 the older visit has Z, which sorts after A, so choosing the greatest text would pick
    // the wrong visit. The order after the cut-off has its own letter, so a leak from it could be
    // recognised.
    const Visit visits[] = {
        // The older visit holds the greater texts.
        {"1", "P1", "2024-01-10 09:00:00", 1, "Z型", "杭州市Z路", "Z接待", "维修"},
        {"2", "P1", "2024-02-20 09:00:00", 1, "A型", "杭州市A路", "A接待", "保养"},
        // A visit after the cut-off (not valid, so the plate stays listed) does not count.
        {"3", "P1", "2024-03-15 09:00:00", 0, "Q型", "杭州市Q路", "Q接待", "钣喷"},
        // The last visit recorded no receptionist and no category: none is shown.
        {"4", "P2", "2024-01-10 09:00:00", 1, "B型", "杭州市B路", "B接待", "维修"},
        {"5", "P2", "2024-02-10 09:00:00", 1, "B型", "杭州市B路", nullptr, nullptr},
        // Two visits at the same moment: one order gives every text.
        {"6", "P3", "2024-01-05 10:00:00", 1, "C型", "杭州市C路", "C接待", "保养"},
        {"7", "P3", "2024-01-05 10:00:00", 1, "D型", "杭州市D路", "D接待", "维修"},
    };
    // Turns a missing text into a NULL of the string type, so that "not recorded" differs from an
    // empty text in the database.
    const auto text = [](const char* t) { return t ? Value(t) : Value::null(rt::ValueType::String); };
    // Owner and phone number are the same in each order, which leaves one row per plate and lets
    // the comparison look at the details of the visit alone.
    for (const Visit& v : visits)
        run(insert, {Value(v.code), Value(v.plate), Value("车主"), Value(v.when), Value(std::int32_t{v.valid}),
                     text(v.car_type), text(v.address), text(v.receptionist), text(v.category)});
    commit();
    auto& w = open_window<customer::w_car_crm_khcar_lost_serach>("w_car_crm_khcar_lost_serach");
    driver.click(*w.cb_1);
    std::vector<std::string> rows;
    for (long r = 1; r <= w.dw_report->row_count(); ++r) {
        // The date leads the text, so each detail is compared together with the date it stands
        // beside.
        std::string row = w.dw_report->engine().display_text(r, "yw_date");
        for (const char* name : {"cp", "cx", "khdz", "jcr", "xllb"})
            row += "/" + rt::string_of(w.dw_report->item(r, name));
        rows.push_back(row);
    }
    // P2 ends in two empty parts: its last visit has no receptionist or category, and those of the
    // older visit are not used to fill them. For P3 every text comes from order 7.
    EXPECT_EQ(rows, (std::vector<std::string>{"2024-02-20 09:00:00/P1/A型/杭州市A路/A接待/保养",
                                              "2024-02-10 09:00:00/P2/B型/杭州市B路//",
                                              "2024-01-05 10:00:00/P3/D型/杭州市D路/D接待/维修"}));
}

// Only orders in force are visits: a voided order up to the cut-off neither adds to the count nor
// gives the last repair date, the contact, the number or the receptionist, as a voided order after
// the cut-off is no return either.
TEST_F(CustomerWindows, LapsedCustomersCountOnlyOrdersInForce) {
    const rt::FixedClock clock(DateTime(Date(2024, 3, 31), Time(11, 0, 0)));
    const char* insert = "insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, cz, yw_date, xszt, lxr, lxdh, jcr ) "
                         "values ( :c, :p, '车主', :d, :x, :r, :t, :j )";
    // One order of the test; `in_force` goes into xszt, 1 for a valid order and 0 for a voided
    // one.
    struct Order {
        const char* code;
        const char* plate;
        const char* when;
        int in_force;
        const char* contact;
        const char* phone;
        const char* receptionist;
    };
    // Each order lies before the cut-off of 1 March, so the flag alone decides which of them are
    // visits. The voided order of P2 has a contact, number and receptionist of its own, so any
    // text taken from it would be noticed.
    const Order orders[] = {
        // One real visit and a voided order: one visit, short of the least two.
        {"1", "P1", "2024-01-10 09:00:00", 1, "甲", "13800000001", "A接待"},
        {"2", "P1", "2024-01-20 09:00:00", 0, "甲", "13800000001", "A接待"},
        // Two real visits; the voided order after them is not the last visit.
        {"3", "P2", "2024-01-10 09:00:00", 1, "乙", "13900000002", "B接待"},
        {"4", "P2", "2024-01-20 09:00:00", 1, "乙", "13900000002", "B接待"},
        {"5", "P2", "2024-02-20 09:00:00", 0, "丙", "13700000005", "C接待"},
    };
    for (const Order& o : orders)
        run(insert, {Value(o.code), Value(o.plate), Value(o.when), Value(std::int32_t{o.in_force}), Value(o.contact),
                     Value(o.phone), Value(o.receptionist)});
    commit();
    auto& w = open_window<customer::w_car_crm_khcar_lost_serach>("w_car_crm_khcar_lost_serach");
    driver.click(*w.cb_1);
    // Counting the voided order would give P1 two visits and bring it into the list. The assert
    // also guards the reads of row 1 below.
    ASSERT_EQ(column(*w.dw_report, "cp"), (std::vector<std::string>{"P2"}));
    EXPECT_EQ(rt::to_long(w.dw_report->item(1, "compute_0010")), 2);
    // The date of the second real visit; the voided order of 20 February would have been the later
    // one.
    EXPECT_EQ(w.dw_report->engine().display_text(1, "yw_date"), "2024-01-20 09:00:00");
    EXPECT_EQ(rt::string_of(w.dw_report->item(1, "lxr")) + "/" + rt::string_of(w.dw_report->item(1, "lxdh")) + "/" +
                  rt::string_of(w.dw_report->item(1, "jcr")),
              "乙/13900000002/B接待");
}

// ---- the appointment search ----

TEST_F(CustomerWindows, AppointmentSearchToolbarAndListPrint) {
    auto& w = open_window<customer::w_repair_car_yuyue_search_report>("w_repair_car_yuyue_search_report");
    EXPECT_EQ(w.title(), "查询待预约客户");
    // Eight buttons, one more than the archive: this window adds a search and a print button and
    // has none for SMS.
    ASSERT_EQ(w.dw_button->button_count(), 8);
    EXPECT_EQ(w.dw_button->caption(1), "查询");
    EXPECT_EQ(w.dw_button->caption(7), "自定义打印");
    // Nothing has been retrieved yet, so the print stops at its message and the print window must
    // not be opened.
    expect_box("提示", "无打印数据");
    press(*w.dw_button, "自定义打印");
    EXPECT_TRUE(opened().empty());
    press(*w.dw_button, "查询");
    // The search button opens the filter dialog on the list; the query itself belongs to the
    // button in the query line.
    EXPECT_EQ(opened_classes(), (std::vector<std::string>{"w_set_dwfilter"}));
    // A list with rows goes to the print window with the window's title.
    opened().clear();
    // One inserted row is enough for the print to go ahead, as list_print_preview() looks only at
    // the row count and passes the list on. The DataWindow object of the archive serves here just
    // to take a row.
    w.dw_1->set_data_object("dw_car_crm_khcar_main");
    w.dw_1->insert_row(0);
    press(*w.dw_button, "自定义打印");
    ASSERT_EQ(opened().size(), 1u);
    // A reference into the log: it holds only as long as no further window is recorded, because a
    // growing vector may move its elements.
    const Opened& print = opened()[0];
    EXPECT_EQ(print.window_class, "w_printtool");
    EXPECT_EQ(print.parm, w.dw_1);
    // The first title comes from the global set in the fixture, the second from the title bar of
    // the window.
    EXPECT_EQ(print.title_1, "测试汽修厂");
    EXPECT_EQ(print.title_2, "查询待预约客户");
    EXPECT_EQ(print.title_3, "todaypage");
    EXPECT_EQ(print.underline_1 + print.underline_2 + print.underline_3, 0);
    EXPECT_EQ(print.align_3, 3);
    press(*w.dw_button, "关闭");
    // The close button removes this window as it does the archive.
    EXPECT_EQ(rt::window_instance("w_repair_car_yuyue_search_report"), nullptr);
}

TEST_F(CustomerWindows, AppointmentQueryTrimsItsTextsAndMatchesAnywhere) {
    const char* insert = "insert into VQ_kvrp_repair_yuyue ( yw_code, cp, yy_date ) values ( :c, :p, :d )";
    // Both pickers are set to 10 June. The order at 23:59:59 is still inside, but the one at
    // midnight after it is not, unlike the reminders, which include that moment. YY0004 lies
    // inside without a plate.
    run(insert, {Value("YY0001"), Value("京A1"), Value("2024-06-10 09:00:00")});
    run(insert, {Value("YY0002"), Value("京B2"), Value("2024-06-10 23:59:59")});
    run(insert, {Value("YY0003"), Value("京A3"), Value("2024-06-11 00:00:00")});
    run(insert, {Value("YY0004"), Value::null(rt::ValueType::String), Value("2024-06-10 10:00:00")});
    commit();
    auto& w = open_window<customer::w_repair_car_yuyue_search_report>("w_repair_car_yuyue_search_report");
    driver.pick(*w.uo_1, Date(2024, 6, 10));
    driver.pick(*w.uo_2, Date(2024, 6, 10));
    struct Case {
        const char* number;
        const char* plate;
        std::vector<std::string> codes;
    };
    // With both fields empty the order without a plate is listed too; once a plate text is given
    // it drops out. The order number is trimmed and matched anywhere, so "  0002 " finds YY0002,
    // and "_" stands for one character.
    for (const Case& c : {Case{"", "", {"YY0001", "YY0002", "YY0004"}}, Case{"  0002 ", "", {"YY0002"}},
                          Case{"", " A ", {"YY0001"}}, Case{"", "京_2", {"YY0002"}}}) {
        SCOPED_TRACE(std::string(c.number) + "/" + c.plate);
        driver.type(*w.sle_1, c.number);
        driver.type(*w.sle_2, c.plate);
        driver.click(*w.cb_1);
        std::vector<std::string> codes = column(*w.dw_1, "yw_code");
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(codes, c.codes);
    }
    // A last day before the first still queries, finds nothing and says nothing; printing then
    // has nothing to print.
    driver.pick(*w.uo_2, Date(2024, 6, 1));
    driver.click(*w.cb_1);
    // The period now ends before it begins, so no order can lie in it.
    EXPECT_EQ(w.dw_1->row_count(), 0);
    // No box has appeared since the window opened: neither the successful queries nor the empty
    // one show a message.
    EXPECT_TRUE(front.boxes().empty());
    expect_box("提示", "无打印数据");
    press(*w.dw_button, "自定义打印");
}

// ---- the list toolbars ----

// Both list toolbars hold their buttons with picture, caption, event and tooltip in table order;
// a separator shows as a wider gap before the button that follows it.
TEST_F(CustomerWindows, ListToolbarsHoldTheirButtonTablesWithSeparators) {
    // A button as the user sees it; separator_before tells whether its gap to the previous button
    // must be wider than a plain one.
    struct Button {
        bool separator_before;
        const char* bitmap;
        const char* caption;
        const char* event;
        const char* tooltip;
    };
    struct Case {
        const char* window;
        std::vector<Button> buttons;
    };
    // The tooltips and pictures are listed in full because several buttons share them; comparing
    // captions alone would miss an entry whose other texts had been mixed up.
    const std::vector<Case> cases{
        {"w_car_crm_khcar_main",
         {{true, "pics\\wtb_undo.bmp", "定位", "ue_find", "提示文字：定位"},
          {false, "pics\\wtb_clear.bmp", "统计", "ue_statistic", "提示文字：统计"},
          {false, "pics\\wtb_clear.bmp", "合计", "ue_totalCount", "提示文字：统计"},
          {true, "pics\\wtb_copyimport.bmp", "导出", "ue_daochu", "导出"},
          {true, "pics\\wtb_filter.bmp", "排序", "ue_sort", "排序"},
          {false, "pics\\sms.bmp", "发送短信", "ue_sms", "发送短信"},
          {true, "pics\\wtb_close.bmp", "关闭", "ue_close", "关闭"}}},
        {"w_repair_car_yuyue_search_report",
         {{false, "pics\\wtb_copyimport.bmp", "查询", "ue_search", "查询"},
          {true, "pics\\wtb_copyimport.bmp", "导出", "ue_daochu", "导出"},
          {false, "pics\\wtb_filter.bmp", "排序", "ue_sort", "排序"},
          {false, "pics\\wtb_undo.bmp", "定位", "ue_find", "提示文字：定位"},
          {false, "pics\\wtb_clear.bmp", "统计", "ue_statistic", "提示文字：统计"},
          {false, "pics\\wtb_clear.bmp", "合计", "ue_totalCount", "提示文字：统计"},
          {true, "pics\\wtb_print.bmp", "自定义打印", "ue_print", "自定义打印"},
          {false, "pics\\wtb_close.bmp", "关闭", "ue_close", "关闭"}}},
    };
    // Collects where the first button stands in each window, as a leading separator has no earlier
    // button to measure a gap from.
    std::vector<std::int32_t> first_x;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // Opened through the base class because the loop covers two unrelated window classes; the
        // toolbar is then found by its name.
        auto& w = open_window<rt::Window>(c.window);
        auto* bar = dynamic_cast<host::qmx_vo_toolbar*>(w.child("dw_button"));
        ASSERT_NE(bar, nullptr);
        // Asserted, since the loop below uses the button number as an index into the expected
        // table.
        ASSERT_EQ(bar->button_count(), static_cast<std::int16_t>(c.buttons.size()));
        std::vector<std::int32_t> gaps;
        for (std::int32_t i = 1; i <= bar->button_count(); ++i) {
            const Button& b = c.buttons[static_cast<std::size_t>(i - 1)];
            SCOPED_TRACE(b.caption);
            EXPECT_EQ(bar->button(i)->picture_name(), b.bitmap);
            EXPECT_EQ(bar->caption(i), b.caption);
            EXPECT_EQ(bar->event_name(i), b.event);
            EXPECT_EQ(bar->tooltip(i), b.tooltip);
            // The distance from the right edge of the previous button to the left edge of this
            // one. The first gap belongs to button 2.
            if (i > 1)
                gaps.push_back(bar->button(i)->x() - (bar->button(i - 1)->x() + bar->button(i - 1)->width()));
        }
        // The smallest gap is taken as the plain one, so no width is written into the test. This
        // needs at least one pair of buttons without a separator between them, which both tables
        // have.
        const std::int32_t plain_gap = *std::min_element(gaps.begin(), gaps.end());
        for (std::size_t i = 1; i < c.buttons.size(); ++i) {
            SCOPED_TRACE(c.buttons[i].caption);
            // gaps[i - 1] is the gap before the button at index i, as the loop starts from the
            // second button.
            EXPECT_EQ(gaps[i - 1] > plain_gap, c.buttons[i].separator_before);
        }
        first_x.push_back(bar->button(1)->x());
        rt::close(w);
    }
    // The archive's toolbar begins with a separator, the appointment search's with a button.
    EXPECT_GT(first_x[0], first_x[1]);
}

// ---- the query lines ----

// Each window's query line reads left to right in the order the user sees it, below the toolbar,
// inside its frame and above the grid; every caption fits its control, and Tab walks the line in
// the same order before it reaches the grid.
TEST_F(CustomerWindows, QueryLinesReadLeftToRightInsideTheirFrameAndTabInThatOrder) {
    // What is expected of one window: the visible controls of its query line, the frame around
    // them, the grid under them and the names that Tab visits.
    struct Case {
        const char* window;
        std::vector<const char*> line; // visible controls from left to right
        const char* frame;             // null: no frame
        const char* grid;
        std::vector<std::string> tabs;
    };
    // Shared by the four windows built on plate_car_type_report, which have the same fields in the
    // same order and differ in having a frame or not.
    const std::vector<const char*> reminder_line{"st_1", "uo_1", "st_2", "uo_2", "st_3", "sle_1", "st_4", "ddlb_1", "cb_1"};
    const std::vector<std::string> reminder_tabs{"uo_1", "uo_2", "sle_1", "ddlb_1", "cb_1", "dw_report"};
    // The birthday window shows one text and no fields, so its tab order consists of the grid
    // alone. The maintenance window places shift and mileage before plate and car type, and its
    // tabs follow that.
    const std::vector<Case> cases{
        {"w_car_crm_khcar_main", {"st_1", "sle_1", "st_2", "sle_2", "cb_1"}, "gb_2", "dw_1",
         {"sle_1", "sle_2", "cb_1", "dw_1", "dw_2"}},
        {"w_car_crm_khcar_bxdq", reminder_line, nullptr, "dw_report", reminder_tabs},
        {"w_car_crm_khcar_jzdq", reminder_line, "gb_1", "dw_report", reminder_tabs},
        {"w_car_crm_khcar_xszdq", reminder_line, nullptr, "dw_report", reminder_tabs},
        {"w_car_crm_khcar_xfph", reminder_line, "gb_1", "dw_report", reminder_tabs},
        {"w_car_crm_khcar_khls",
         {"st_1", "uo_1", "st_2", "uo_2", "st_7", "sle_4", "st_8", "st_5", "sle_2", "st_9", "st_3", "sle_1", "st_4",
          "ddlb_1", "cb_1"},
         "gb_1", "dw_report", {"uo_1", "uo_2", "sle_4", "sle_2", "sle_1", "ddlb_1", "cb_1", "dw_report"}},
        {"w_car_crm_khcar_khsr", {"st_1"}, nullptr, "dw_report", {"dw_report"}},
        {"w_car_crm_khcar_lost_serach", {"st_3", "em_1", "st_4", "em_2", "st_5", "cb_1"}, "gb_1", "dw_report",
         {"em_1", "em_2", "cb_1", "dw_report"}},
        {"w_repair_car_yuyue_search_report", {"st_1", "uo_1", "st_4", "uo_2", "st_2", "sle_1", "st_3", "sle_2", "cb_1"},
         "gb_1", "dw_1", {"uo_1", "uo_2", "sle_1", "sle_2", "cb_1", "dw_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        auto& w = open_window<rt::Window>(c.window);
        // A name that is missing or is no control stops the test with that name in the message, so
        // the code below can use references without null checks.
        const auto control = [&](const char* name) -> rt::Control& {
            auto* found = dynamic_cast<rt::Control*>(w.child(name));
            if (found == nullptr)
                throw std::runtime_error(std::string("no control ") + name);
            return *found;
        };
        const rt::Control& grid = control(c.grid);
        const rt::Control& toolbar = control("dw_button");
        // The lowest edge of the toolbar; the frame and each control of the line must begin at or
        // below it.
        const std::int32_t below_toolbar = toolbar.y() + toolbar.height();
        if (c.frame != nullptr) {
            EXPECT_GE(control(c.frame).y(), below_toolbar);
        }
        for (std::size_t i = 0; i < c.line.size(); ++i) {
            const rt::Control& here = control(c.line[i]);
            SCOPED_TRACE(c.line[i]);
            EXPECT_TRUE(here.is_visible());
            EXPECT_GE(here.y(), below_toolbar);
            // Comparing the right edge of one control with the left edge of the next proves the
            // order and the absence of overlap at once. The last control has no neighbour to
            // compare with.
            if (i + 1 < c.line.size()) {
                EXPECT_LE(here.x() + here.width(), control(c.line[i + 1]).x()) << "overlaps " << c.line[i + 1];
            }
            // A drop-down list's height includes its dropped list.
            const bool drops_down = dynamic_cast<const rt::DropDownListBox*>(&here) != nullptr;
            // Counting the dropped list would make the drop-down reach over the grid, so it is
            // left out of both checks on the lower edge.
            if (!drops_down) {
                EXPECT_LE(here.y() + here.height(), grid.y());
            }
            if (c.frame != nullptr) {
                const rt::Control& frame = control(c.frame);
                EXPECT_GE(here.x(), frame.x());
                EXPECT_LE(here.x() + here.width(), frame.x() + frame.width());
                // Strictly below the top, where a group box draws its caption, while the other
                // edges may touch the frame.
                EXPECT_GT(here.y(), frame.y());
                if (!drops_down) {
                    EXPECT_LE(here.y() + here.height(), frame.y() + frame.height());
                }
            }
        }
        // Goes through each control of the window, not only those named in the line, so the
        // frame's caption and any other visible text are measured too.
        for (rt::Control* each : w.controls()) {
            const bool captioned = dynamic_cast<rt::StaticText*>(each) != nullptr ||
                                   dynamic_cast<rt::CommandButton*>(each) != nullptr ||
                                   dynamic_cast<rt::GroupBox*>(each) != nullptr;
            if (captioned && each->is_visible() && !each->text().empty()) {
                // The text is measured in the control's own font, so a bold or larger caption
                // needs a correspondingly wider control.
                EXPECT_LE(rt::text_width_units(each->font(), each->text()), each->width())
                    << each->name() << " cannot show " << each->text();
            }
        }
        std::vector<std::string> tabs;
        // The toolbar and controls with another parent, such as the inner parts of a composite
        // control, are skipped, so that the list compares just the window's own stops.
        for (rt::Control* each : w.tab_sequence())
            if (dynamic_cast<host::qmx_vo_toolbar*>(each) == nullptr && each->parent() == &w)
                tabs.push_back(each->name());
        EXPECT_EQ(tabs, c.tabs);
        rt::close(w);
    }
}

// Checks the pattern functions without a window or database. The reminder pattern keeps blanks, so
// " " becomes "% %", while the trimmed ones treat it as empty.
TEST(CustomerPatterns, QueryTextsBecomeLikePatterns) {
    EXPECT_EQ(customer::reminder_pattern(Value::null(rt::ValueType::String)), "%%");
    EXPECT_EQ(customer::reminder_pattern(Value("")), "%%");
    EXPECT_EQ(customer::reminder_pattern(Value(" ")), "% %");
    // Typed wildcards are passed through unescaped, which is what lets users search with "_" and
    // "%" in the windows above.
    EXPECT_EQ(customer::reminder_pattern(Value("A_%")), "%A_%%");
    EXPECT_EQ(customer::trimmed_contains_pattern("  "), "%");
    EXPECT_EQ(customer::trimmed_contains_pattern(" YY 1 "), "%YY 1%");
    // The exact pattern turns an empty field into "%" as well; an empty pattern would match empty
    // texts only, and the query would find next to nothing.
    EXPECT_EQ(customer::trimmed_exact_pattern(""), "%");
    EXPECT_EQ(customer::trimmed_exact_pattern(" 京A1 "), "京A1");
}

} // namespace
