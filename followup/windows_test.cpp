// The after-sales follow-up windows driven as a user drives them, on a fresh workshop database:
// the assignment and its restriction, the hand import, the follow-up list and its hand-offs, the
// entry dialog with its questionnaire and its one-transaction save, the drop-down calendar and
// the summary report.

#include "followup/dropdown_calendar.h"
#include "followup/windows.h"

#include "database/dialect.h"
#include "host/structures.h"
#include "host/uo_comctl_month_fordw.h"
#include "runtime/core/date_functions.h"
#include "runtime/dw/engine.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/paint/text_metrics.h"
#include "shell/system_window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using rt::Date;
using rt::DateTime;
using rt::Time;
using rt::Value;

// One entry of the dialog log: what the base DialogOpening captured about an opening, plus the SMS
// numbers. For dialogs other than w_sms_main_new, numbers stays empty.
struct Opened : shell::test::DialogOpening {
    std::string numbers; // the SMS window: the numbers it found
};

// The log is a function-local static shared by all tests of the program, so it outlives a single
// test. The fixture constructor clears it; without that, back() could return an opening from an
// earlier test.
std::vector<Opened>& opened() {
    static std::vector<Opened> log;
    return log;
}

// What the repair-order picker answers: "<none>" for no structure.
std::string& picked_order() {
    static std::string code;
    return code;
}

// Records how it was opened, then closes itself; the repair-order picker answers picked_order().
class recording_window : public shell::test::stand_in_dialog {
protected:
    void answer(const shell::test::DialogOpening& opening) override {
        Opened o;
        static_cast<shell::test::DialogOpening&>(o) = opening;
        if (o.window_class == "w_sms_main_new")
            o.numbers = rt::string_of(rt::globals().get("is_电话号码"));
        opened().push_back(o);
        if (o.window_class == "w_wtd_repair_wtd_query_new_jsd" && picked_order() != "<none>") {
            auto answer = rt::create_object_as<host::StrSelect>("str_select");
            answer->ls_code = picked_order();
            rt::close_with_return(*this, std::unique_ptr<rt::Object>(std::move(answer)));
            return;
        }
        rt::close(*this);
    }
};

// The literals in the tests depend on this day: 2026-03-11 stands for the day after it, and a
// from-date of 2026-03-12 lies after the default to-date. Move it and those literals must move
// along.
const Date k_today(2026, 3, 10);

// Common ground of all tests here: a fixed clock, an empty dialog log, a cancelled picker and the
// globals. The helpers only insert rows; a test calls commit() itself once its data is complete,
// before it opens a window.
class FollowupTest : public shell::test::SystemWindowTest {
protected:
    FollowupTest() {
        // Freezing the clock makes the default period of the list windows predictable, so rows
        // dated k_today are found without picking a date. The 9:00 also lets the import test see
        // that the time of day is dropped from gz_date.
        fix_clock(DateTime(k_today, Time(9, 0, 0)));
        opened().clear();
        picked_order() = "<none>";
        runtime.globals().declare("is_shoujicount", Value(std::int16_t{0}));
        // Read back by recording_window::answer when the SMS window opens, so it has to be
        // declared before that.
        runtime.globals().declare("is_电话号码", Value(std::string()));
        runtime.globals().declare("is_报表标题", Value(std::string("测试汽修厂")));
    }

    // Each name listed here resolves to recording_window, so opening it leaves a log entry instead
    // of a dialog waiting for input. A test that checks a hand-off to a further dialog needs that
    // name added.
    void stand_ins(rt::Library& library) override {
        shell::test::add_stand_ins<recording_window>(
            library, {"w_dw_statistic", "w_dw_export", "w_set_dwfilter", "w_dw_replace", "w_set_dwsort", "w_printtool",
                      "w_sms_main_new", "w_report_graph", "w_repair_check_fwls", "w_wtd_repair_wtd_query_new_jsd"});
    }

    // A null that still carries the String type, so it can be bound to a text column like an
    // ordinary value.
    static Value null_text() { return Value::null(rt::ValueType::String); }

    // A follow-up row.
    struct Row {
        // Tests fill this struct by position, so the order of the fields is part of every call.
        // Inserting or moving a field silently shifts the values of existing rows, since most
        // fields share the type Value.
        const char* order;
        Value person;
        Value plate;
        DateTime settled;
        // From here on the fields have defaults. To set a later one, a call has to spell out those
        // before it: giving an owner means also giving status, phone and settlement.
        Value status = null_text();
        Value phone = Value("13800000000");
        Value settlement = null_text();
        // Not null on purpose of the queries: the assignment list matches the owner with LIKE, and
        // a null owner would drop the row even when the query field is empty.
        Value owner = Value("车主");
    };
    // Adds one follow-up row without committing. The order number goes to by_2 and the follow-up
    // person to by_1. Columns not named here, such as gz_date, dh and memo, are set by tests with
    // their own update where they matter.
    void service(const Row& r) {
        // The values are bound in the order of the column list, which differs from the order of
        // the fields in Row: owner comes fourth here but last in the struct.
        run("insert into VQ_kvrp_repair_shouhou_service ( by_2, by_1, cp, cz, js_date, sm, czdh, jzzt, gzsx, xszt ) "
            "values ( :a, :b, :c, :d, :e, :f, :g, :h, 1, 1 )",
            {Value(r.order), r.person, r.plate, r.owner, Value(r.settled), r.status, r.phone, r.settlement});
    }
    // Inserts without checking for duplicates, so calling it twice with one name gives two rows;
    // the drop-down test relies on that.
    void staff(const char* name, int tybz) {
        run("insert into BA_kvrp_receive_psn_info ( jcr, tybz ) values ( :a, :b )",
            {Value(name), Value(std::int32_t{tybz})});
    }

    // Takes the vector by value and sorts the copy. Tests that don't care about row order compare
    // through it, and duplicates survive, so a row listed twice still shows up as a difference.
    static std::vector<std::string> sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

// ==== the assignment list ====

class FollowupAssignment : public FollowupTest {
protected:
    followup::w_car_crm_shouhou_list& open_list() {
        return open_window<followup::w_car_crm_shouhou_list>("w_car_crm_shouhou_list");
    }
};

// Covers what the opening does on its own: it queries with today's period, selects the first row
// and sets up the toolbar. No query button is clicked here.
TEST_F(FollowupAssignment, OpensOnTodaysUnassignedRowsWithTheTemplateButtonsHidden) {
    service({"W1", null_text(), Value("京A1"), DateTime(k_today, Time(8, 0, 0))});
    // 00:00 of the day after the to-date is inside the period.
    service({"W2", null_text(), Value("京A2"), DateTime(Date(2026, 3, 11), Time())});
    // One second past the last moment of the period. Together with the row at 00:00:00 it pins the
    // upper bound to the exact second.
    service({"W3", null_text(), Value("京A3"), DateTime(Date(2026, 3, 11), Time(0, 0, 1))});
    // Its settlement time is inside the period, so the person already assigned is the only thing
    // that keeps it out.
    service({"W4", Value("张三"), Value("京A4"), DateTime(k_today, Time(8, 0, 0))});
    commit();
    auto& w = open_list();
    EXPECT_EQ(w.title(), "售后服务");
    EXPECT_EQ(sorted(column(*w.dw_main, "yw_code")), (std::vector<std::string>{"W1", "W2"}));
    EXPECT_EQ(w.dw_main->current_row(), 1);
    EXPECT_TRUE(w.dw_main->is_selected(1));
    EXPECT_TRUE(w.ib_rowmove);
    for (const char* hidden : {"增加", "修改", "删除"})
        EXPECT_FALSE(w.dw_toolbar->is_button_visible(w.dw_toolbar->find(hidden))) << hidden;
    // Enabled because the opening found rows; the test of an empty opening shows the opposite
    // state.
    EXPECT_TRUE(w.dw_toolbar->is_button_enabled(2));
    EXPECT_TRUE(w.dw_toolbar->is_button_visible(w.dw_toolbar->find("保存")));
}

TEST_F(FollowupAssignment, ResizeStretchesTheToolbarAndTheGridUnderTheQueryRow) {
    auto& w = open_list();
    w.dw_toolbar->move(20, 30);
    w.resize(0, 5000, 2600);
    EXPECT_EQ(w.dw_toolbar->x(), 0);
    EXPECT_EQ(w.dw_toolbar->y(), 0);
    EXPECT_EQ(w.dw_toolbar->width(), 5000);
    EXPECT_EQ(w.dw_main->x(), 37);
    EXPECT_EQ(w.dw_main->y(), 464);
    // It ends at the work area's right edge, its vertical scroll bar inside the window.
    EXPECT_EQ(w.dw_main->x() + w.dw_main->width(), 5000);
    // Below the toolbar (180 high) with 300 for the query row: 2600 - 180 - 300.
    ASSERT_EQ(w.dw_toolbar->height(), 180);
    EXPECT_EQ(w.dw_main->height(), 2120);
}

// The state of buttons 2 and 3 is decided once, by the result of the opening query. A later query
// that does find rows leaves them as they are.
TEST_F(FollowupAssignment, AnEmptyOpeningLeavesButtonsTwoAndThreeDisabledForGood) {
    service({"W1", null_text(), Value("京A1"), DateTime(Date(2026, 3, 1), Time(8, 0, 0))});
    commit();
    auto& w = open_list();
    EXPECT_EQ(w.dw_main->row_count(), 0);
    // Only the from-date moves. The to-date stays at today, so the period becomes 1 to 10 March
    // and takes in W1.
    driver.pick(*w.uo_1, Date(2026, 3, 1));
    driver.click(*w.cb_1);
    EXPECT_EQ(w.dw_main->row_count(), 1);
    EXPECT_FALSE(w.dw_toolbar->is_button_enabled(2));
    EXPECT_FALSE(w.dw_toolbar->is_button_enabled(3));
}

// An empty query text becomes the pattern "%%", which matches any text but not null. That is why
// W3, without a plate, and W4, without an owner, are missing even from the query with both fields
// empty.
TEST_F(FollowupAssignment, QueryTrimsItsTextsAndLikeNeverMatchesNull) {
    service({"W1", null_text(), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), null_text(), Value("1"), null_text(), Value("张三")});
    service({"W2", null_text(), Value("京B2"), DateTime(k_today, Time(8, 0, 0)), null_text(), Value("1"), null_text(), Value("李四")});
    service({"W3", null_text(), null_text(), DateTime(k_today, Time(8, 0, 0))});
    service({"W4", null_text(), Value("京A4"), DateTime(k_today, Time(8, 0, 0)), null_text(), Value("1"), null_text(), null_text()});
    commit();
    auto& w = open_list();
    struct Case {
        const char* plate;
        const char* owner;
        std::vector<std::string> orders;
    };
    // Traced: "  A1 " becomes "%A1%" and leaves only W1. With both fields filled, both must match:
    // W4 has a fitting plate, but its null owner fails the second condition.
    for (const Case& c : {Case{"", "", {"W1", "W2"}}, Case{"  A1 ", "", {"W1"}}, Case{"", " 李 ", {"W2"}},
                          Case{"京", "张", {"W1"}}, Case{"none", "", {}}}) {
        SCOPED_TRACE(c.plate);
        driver.type(*w.sle_1, c.plate);
        driver.type(*w.sle_2, c.owner);
        // The notice has to be scripted before the click, because the box comes up while the click
        // is being handled.
        if (c.orders.empty())
            expect_box("提示信息", "该条件范围内无数据！");
        driver.click(*w.cb_1);
        EXPECT_EQ(sorted(column(*w.dw_main, "yw_code")), c.orders);
        // No scripted answer is left over, which proves that the notice really appeared in the
        // case that expected it.
        EXPECT_EQ(front.answers_left(), 0u);
    }
    // A from-date after the to-date finds nothing.
    driver.type(*w.sle_1, "");
    // The plate was just cleared, and the last case already left the owner empty, so the reversed
    // period is the only reason for an empty result: from 12 March, to 10 March.
    driver.pick(*w.uo_1, Date(2026, 3, 12));
    expect_box("提示信息", "该条件范围内无数据！");
    driver.click(*w.cb_1);
    EXPECT_EQ(w.dw_main->row_count(), 0);
}

// The values 1 and 2 of tybz drop out, 0 and -1 stay in, so the test is a comparison and not a
// check for zero.
TEST_F(FollowupAssignment, StaffDropDownHoldsOnlyActiveStaffAndNothingChosen) {
    staff("张三", 0);
    staff("李四", 1);
    staff("王五", 2);
    staff("赵六", -1);
    // The same active name a second time: the list is expected to hold it once.
    staff("张三", 0);
    commit();
    auto& w = open_list();
    EXPECT_EQ(sorted(w.ddlb_1->items()), (std::vector<std::string>{"张三", "赵六"}));
    EXPECT_EQ(w.ddlb_1->text(), "");
}

// Walks the save button through its outcomes in order: no person, question refused, question
// accepted, and accepted with nothing ticked. Each stage builds on the state the one before it
// left behind.
TEST_F(FollowupAssignment, AssignmentWritesTheTickedRowsOnlyAfterTheQuestion) {
    staff("张三", 0);
    // The order number doubles as the plate, so typing "W1" in the plate field later finds exactly
    // that order.
    for (const char* order : {"W1", "W2", "W3"})
        service({order, null_text(), Value(order), DateTime(k_today, Time(8, 0, 0))});
    commit();
    auto& w = open_list();
    ASSERT_EQ(w.dw_main->row_count(), 3);
    // No person chosen: nothing is asked.
    expect_box("提示", "请分配跟踪员");
    press(*w.dw_toolbar, "保存");
    driver.pick(*w.ddlb_1, "张三");
    // The row is looked up by its order number because the test makes no assumption about the
    // order in which the rows arrive.
    const long row_w2 = w.dw_main->find("yw_code = 'W2'", 1, 3);
    w.dw_main->set_item(row_w2, "xz", Value(std::int32_t{1}));
    // No: nothing changes.
    expect_box("提示", "你确定要分配给张三负责跟踪吗？", 2);
    press(*w.dw_toolbar, "保存");
    EXPECT_EQ(rt::to_long(db_value("select count(*) from VQ_kvrp_repair_shouhou_service where by_1 is not null")), 0);
    // The grid is checked besides the database: the name must not be put into a ticked row until
    // the question has been answered with yes.
    EXPECT_TRUE(w.dw_main->item_string(row_w2, "by_1").is_null());
    expect_box("提示", "你确定要分配给张三负责跟踪吗？", 1);
    expect_box("提示", "分配跟踪人成功！");
    press(*w.dw_toolbar, "保存");
    const auto& boxes = front.boxes();
    // The next line steps back two entries, so the log must hold at least that many. The last box
    // is the success message and the one before it the question.
    ASSERT_GE(boxes.size(), 2u);
    // The default is the second button, no, so a stray Enter does not assign anything.
    EXPECT_EQ(boxes[boxes.size() - 2].request.default_button, 2);
    EXPECT_EQ(boxes.back().request.icon, rt::Icon::Exclamation);
    // Assigning does two things to a ticked row: it writes the person and sets sm to the
    // not-yet-visited status, which the follow-up list later filters on.
    EXPECT_EQ(rt::string_of(db_value("select by_1 || '/' || sm from VQ_kvrp_repair_shouhou_service where by_2 = 'W2'")),
              "张三/未回访");
    EXPECT_TRUE(db_value("select by_1 from VQ_kvrp_repair_shouhou_service where by_2 = 'W1'").is_null());
    // The assigned row drops out of the list at once.
    EXPECT_EQ(sorted(column(*w.dw_main, "yw_code")), (std::vector<std::string>{"W1", "W3"}));
    // Nothing ticked: still asked, nothing written, success, and the list comes back without the
    // plate typed in the query field.
    driver.type(*w.sle_1, "W1");
    driver.click(*w.cb_1);
    EXPECT_EQ(column(*w.dw_main, "yw_code"), (std::vector<std::string>{"W1"}));
    expect_box("提示", "你确定要分配给张三负责跟踪吗？", 1);
    expect_box("提示", "分配跟踪人成功！");
    press(*w.dw_toolbar, "保存");
    // Still the one row from before: the second save had nothing ticked and assigned nobody.
    EXPECT_EQ(rt::to_long(db_value("select count(*) from VQ_kvrp_repair_shouhou_service where by_1 is not null")), 1);
    EXPECT_EQ(sorted(column(*w.dw_main, "yw_code")), (std::vector<std::string>{"W1", "W3"}));
    // The list was read again, so its rows come back unticked.
    EXPECT_EQ(column(*w.dw_main, "xz"), (std::vector<std::string>{"0", "0"}));
}

// The drop-down keeps a staff name just as it is stored. The blanks are removed when the save uses
// the text, so the question and the stored by_1 both show the trimmed name.
TEST_F(FollowupAssignment, TheAssignedNameIsTheDropDownTextWithoutItsBlanks) {
    staff(" 王五  ", 0);
    service({"W1", null_text(), Value("京A1"), DateTime(k_today, Time(8, 0, 0))});
    commit();
    auto& w = open_list();
    // The pick has to spell the entry with its blanks, as the drop-down holds it.
    driver.pick(*w.ddlb_1, " 王五  ");
    w.dw_main->set_item(1, "xz", Value(std::int32_t{1}));
    expect_box("提示", "你确定要分配给王五负责跟踪吗？", 1);
    expect_box("提示", "分配跟踪人成功！");
    press(*w.dw_toolbar, "保存");
    EXPECT_EQ(rt::string_of(db_value("select by_1 from VQ_kvrp_repair_shouhou_service where by_2 = 'W1'")), "王五");
}

// 全选 is reached by Tab, right after 检索 beside it; the query line keeps its own order.
TEST_F(FollowupAssignment, TabReachesTickAllAfterTheQueryButton) {
    auto& w = open_list();
    const std::vector<rt::Control*> sequence = w.tab_sequence();
    const auto at = std::find(sequence.begin(), sequence.end(), w.cbx_1);
    ASSERT_NE(at, sequence.end()) << "Tab never reaches 全选";
    ASSERT_NE(at, sequence.begin());
    EXPECT_EQ(*(at - 1), w.cb_1);
    const auto before = [&](rt::Control* a, rt::Control* b) {
        return std::find(sequence.begin(), sequence.end(), a) < std::find(sequence.begin(), sequence.end(), b);
    };
    EXPECT_TRUE(before(w.uo_1, w.uo_2));
    EXPECT_TRUE(before(w.sle_1, w.sle_2));
}

// The tick-all handler puts 1 into each row and ignores the state of the box, so a second click
// does not untick anything.
TEST_F(FollowupAssignment, TickAllTicksEvenWhenTheBoxIsCleared) {
    for (const char* order : {"W1", "W2"})
        service({order, null_text(), Value(order), DateTime(k_today, Time(8, 0, 0))});
    commit();
    auto& w = open_list();
    // A person ticks a row in the grid itself.
    driver.click_object(*w.dw_main, "xz", 2);
    EXPECT_EQ(column(*w.dw_main, "xz"), (std::vector<std::string>{"0", "1"}));
    driver.click(*w.cbx_1);
    // One row is unticked by hand so that the second click has a visible effect; with both rows
    // still at 1, a handler that did nothing would pass as well.
    w.dw_main->set_item(1, "xz", Value(std::int32_t{0}));
    // This click clears the box, as the next check confirms, and yet the row unticked above is
    // ticked again.
    driver.click(*w.cbx_1);
    EXPECT_FALSE(w.cbx_1->is_checked());
    EXPECT_EQ(column(*w.dw_main, "xz"), (std::vector<std::string>{"1", "1"}));
}

// Two desks assign from the same list, each on its own connection. A row is assigned once: the
// desk that comes second finds the row changed since it read it, its whole save is refused and
// rolled back, and the first desk's assignment stays; a query shows what is left. Two saves at
// the same moment wait for each other and both go in.
TEST_F(FollowupAssignment, TwoDesksNeverAssignARowTwiceAndLoseNoAssignment) {
    staff("张三", 0);
    staff("李四", 0);
    for (const char* order : {"W1", "W2", "W3", "W4", "W5"})
        service({order, null_text(), Value(order), DateTime(k_today, Time(8, 0, 0))});
    commit();
    auto& w = open_list();
    ASSERT_EQ(w.dw_main->row_count(), 5);

    rt::Transaction other;
    connect_second_desk(other);
    rt::dw::Engine desk;
    desk.set_definition(w.dw_main->engine().definition(), "dw_car_crm_shouhou_list");
    desk.set_trans_object(&other);
    ASSERT_EQ(desk.retrieve({Value(k_today), Value(rt::relative_date(k_today, 1)), Value("%"), Value("%")}), 5);
    const auto assign_on_desk = [&](const char* order) {
        const long row = desk.find(std::string("yw_code = '") + order + "'", 1, desk.row_count());
        ASSERT_GT(row, 0);
        desk.set_item(row, "by_1", Value("李四"));
        desk.set_item(row, "sm", Value("未回访"));
    };
    const auto person_of = [&](const char* order) {
        return db_text("select by_1 from VQ_kvrp_repair_shouhou_service where by_2 = :a", {Value(order)});
    };
    const auto tick = [&](const char* order) {
        const long row = w.dw_main->find(std::string("yw_code = '") + order + "'", 1, w.dw_main->row_count());
        ASSERT_GT(row, 0);
        w.dw_main->set_item(row, "xz", Value(std::int32_t{1}));
    };

    // The other desk assigns W1 and W2 first.
    assign_on_desk("W1");
    assign_on_desk("W2");
    ASSERT_EQ(desk.update(), 1) << other.sql_err_text();
    ASSERT_EQ(other.commit(), 0);

    // This desk still lists them and assigns W1 and W3: refused as a whole.
    driver.pick(*w.ddlb_1, "张三");
    tick("W1");
    tick("W3");
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    expect_box("提示", "你确定要分配给张三负责跟踪吗？", 1);
    press(*w.dw_toolbar, "保存");
    ASSERT_FALSE(front.boxes().empty());
    EXPECT_EQ(front.boxes().back().request.text, "保存数据失败！");
    EXPECT_EQ(person_of("W1"), "李四");
    EXPECT_EQ(person_of("W2"), "李四");
    EXPECT_EQ(person_of("W3"), "<null>");
    front.set_unscripted(rt::UnscriptedBoxes::Fail);

    // A query shows what is still unassigned; W3 then goes to this desk's person.
    driver.click(*w.cb_1);
    EXPECT_EQ(sorted(column(*w.dw_main, "yw_code")), (std::vector<std::string>{"W3", "W4", "W5"}));
    tick("W3");
    expect_box("提示", "你确定要分配给张三负责跟踪吗？", 1);
    expect_box("提示", "分配跟踪人成功！");
    press(*w.dw_toolbar, "保存");
    EXPECT_EQ(person_of("W3"), "张三");

    // The other desk is in the middle of its save of W4 when this desk saves W5: this one waits
    // for the other's commit, and both assignments are stored.
    ASSERT_EQ(desk.retrieve({Value(k_today), Value(rt::relative_date(k_today, 1)), Value("%"), Value("%")}), 2);
    assign_on_desk("W4");
    ASSERT_EQ(desk.update(), 1) << other.sql_err_text();
    ASSERT_TRUE(other.in_write());
    std::thread finisher([&] {
        usleep(300 * 1000);
        other.commit();
    });
    tick("W5");
    expect_box("提示", "你确定要分配给张三负责跟踪吗？", 1);
    expect_box("提示", "分配跟踪人成功！");
    press(*w.dw_toolbar, "保存");
    finisher.join();
    EXPECT_EQ(person_of("W4"), "李四");
    EXPECT_EQ(person_of("W5"), "张三");
    EXPECT_EQ(db_count("select count(*) from VQ_kvrp_repair_shouhou_service where by_1 is null"), 0);
    EXPECT_EQ(w.dw_main->row_count(), 0);
    other.disconnect();
}

// One refused row makes the whole save fail. The ticked row is valid by itself, so only a rollback
// across both rows explains that the database keeps no assignment.
TEST_F(FollowupAssignment, FailedAssignmentRollsBackAndKeepsTheGrid) {
    staff("张三", 0);
    for (const char* order : {"W1", "W2"})
        service({order, null_text(), Value(order), DateTime(k_today, Time(8, 0, 0))});
    commit();
    auto& w = open_list();
    driver.pick(*w.ddlb_1, "张三");
    w.dw_main->set_item(1, "xz", Value(std::int32_t{1}));
    // A remark longer than its column makes the database refuse the save.
    w.dw_main->set_item(2, "memo", Value(std::string(50, 'x')));
    // Boxes other than the scripted question may come up on the way to the failure message; they
    // are answered with their default button so the run can go on to it.
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    expect_box("提示", "你确定要分配给张三负责跟踪吗？", 1);
    press(*w.dw_toolbar, "保存");
    ASSERT_FALSE(front.boxes().empty());
    EXPECT_EQ(front.boxes().back().request.title, "保存");
    EXPECT_EQ(front.boxes().back().request.text, "保存数据失败！");
    // Row 1 was ticked and could have been stored; a count of 0 shows that nothing of the attempt
    // survived.
    EXPECT_EQ(rt::to_long(db_value("select count(*) from VQ_kvrp_repair_shouhou_service where by_1 is not null")), 0);
    EXPECT_EQ(w.dw_main->row_count(), 2);
    // The rows show what they held before the attempt; the tick and the typed remark stay.
    EXPECT_TRUE(w.dw_main->item_string(1, "by_1").is_null());
    // The save puts person and status into the ticked rows before it writes. After a failure both
    // must be taken back, or the grid would show an assignment the database does not have.
    EXPECT_TRUE(w.dw_main->item_string(1, "sm").is_null());
    EXPECT_EQ(rt::to_long(w.dw_main->item_number(1, "xz")), 1);
    EXPECT_EQ(rt::string_of(w.dw_main->item_string(2, "memo")), std::string(50, 'x'));
    // Corrected, the same save assigns the ticked row.
    w.dw_main->set_item(2, "memo", Value(std::string("ok")));
    // Back to the strict setting, so the repeated save has to show the two scripted boxes and no
    // others.
    front.set_unscripted(rt::UnscriptedBoxes::Fail);
    expect_box("提示", "你确定要分配给张三负责跟踪吗？", 1);
    expect_box("提示", "分配跟踪人成功！");
    press(*w.dw_toolbar, "保存");
    // The ticked row gets the person and status. The other row is written too, because its remark
    // was edited, but it stays without a person; the next check covers that half.
    EXPECT_EQ(rt::to_long(db_value("select count(*) from VQ_kvrp_repair_shouhou_service where by_1 = '张三' and "
                                   "sm = '未回访' and memo is null")),
              1);
    EXPECT_EQ(rt::to_long(db_value("select count(*) from VQ_kvrp_repair_shouhou_service where by_1 is null and "
                                   "memo = 'ok'")),
              1);
}

// Only W1 meets the whole condition: settled, and zt null. W2 is settled but has zt filled, W3 is
// not settled, and W9 has no repair order at all, so these three stay visible to restricted users.
TEST_F(FollowupAssignment, RestrictionHidesSettledOrdersOfUsersWhoseCodeBeginsWithA) {
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, djzt, zt ) values ( 'W1', '完工已结算', null )");
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, djzt, zt ) values ( 'W2', '完工已结算', '是' )");
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, djzt, zt ) values ( 'W3', '未结算', null )");
    // An order without a number must not hide every row.
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, djzt, zt ) values ( null, '完工已结算', null )");
    for (const char* order : {"W1", "W2", "W3", "W9"})
        service({order, null_text(), Value(order), DateTime(k_today, Time(8, 0, 0))});
    commit();
    struct Case {
        const char* code;
        std::vector<std::string> orders;
    };
    const std::vector<std::string> all{"W1", "W2", "W3", "W9"};
    // The letter counts in either case, but the code is not trimmed: " A" begins with a blank and
    // is therefore not restricted. An empty code is not restricted either.
    for (const Case& c : {Case{"A01", {"W2", "W3", "W9"}}, Case{"a7", {"W2", "W3", "W9"}}, Case{" A", all},
                          Case{"", all}, Case{"B1", all}}) {
        SCOPED_TRACE(c.code);
        // Must be set before the window opens, because the opening already applies the
        // restriction.
        runtime.globals().set("g_ry_code", Value(std::string(c.code)));
        auto& w = open_list();
        EXPECT_EQ(sorted(column(*w.dw_main, "yw_code")), c.orders);
        // Closed so that the next case opens a new window, whose SELECT is built for its own staff
        // code.
        rt::close(w);
    }
    // ue_zbs starts from the SELECT of the opening: twice leaves the condition once, and a code
    // that does not match gets the unrestricted list back.
    runtime.globals().set("g_ry_code", Value(std::string("A01")));
    auto& w = open_list();
    rt::trigger_event(w, "ue_zbs");
    rt::trigger_event(w, "ue_zbs");
    const std::string restricted = w.dw_main->describe("DataWindow.Table.Select");
    // The condition appears once although the opening and two events have applied it, because each
    // time the statement is rebuilt from is_select and not from the current one.
    EXPECT_EQ(restricted, w.is_select + " and " + w.is_filter + " and (1 = 1) ");
    runtime.globals().set("g_ry_code", Value(std::string("B1")));
    rt::trigger_event(w, "ue_zbs");
    // Exactly the saved text again, with no remainder of the condition.
    EXPECT_EQ(w.dw_main->describe("DataWindow.Table.Select"), w.is_select);
    // The rows shown so far come from the restricted statement; the query reads them again with
    // the restored one.
    driver.click(*w.cb_1);
    EXPECT_EQ(sorted(column(*w.dw_main, "yw_code")), all);
}

// Follows a repair order from the picker into the grid and on to the database. The picker runs
// through three answers: cancelled, an existing order and an unknown one.
TEST_F(FollowupAssignment, HandImportAppendsTheOrderAndTheNextSaveInsertsIt) {
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, cz, cx, lxr, czdh, fdjhm, cjhm, xllb ) values "
        "( 'W7', '京C7', '王五', '轿车', '小王', '13900000007', 'E7', 'C7', '保养' )");
    staff("张三", 0);
    commit();
    auto& w = open_list();
    // The picker cancelled: nothing asked, nothing added.
    rt::trigger_event(w, "ue_add");
    driver.press(rt::Key::Escape); // a turn of the loop for the posted import
    EXPECT_EQ(w.dw_main->row_count(), 0);
    ASSERT_FALSE(opened().empty());
    EXPECT_EQ(opened().back().window_class, "w_wtd_repair_wtd_query_new_jsd");
    // Picked, but the owner's information refused.
    picked_order() = "W7";
    // Refusing the question must leave the grid untouched even though an order was picked. The
    // Insert key leads to the same import as ue_add.
    expect_box("提示", "是否导入车主信息？", 2);
    driver.press(w, rt::Key::Insert);
    EXPECT_EQ(w.dw_main->row_count(), 0);
    expect_box("提示", "是否导入车主信息？", 1);
    driver.press(w, rt::Key::Insert);
    ASSERT_EQ(w.dw_main->row_count(), 1);
    EXPECT_EQ(rt::string_of(w.dw_main->item_string(1, "cp")), "京C7");
    EXPECT_EQ(rt::string_of(w.dw_main->item_string(1, "xllb")), "保养");
    // The follow-up date is today's day at 00:00, although the clock stands at 9:00.
    EXPECT_EQ(w.dw_main->item_datetime(1, "gz_date"), Value(DateTime(k_today, Time())));
    EXPECT_EQ(rt::to_long(w.dw_main->item_number(1, "gzsx")), 1);
    // An order that does not exist still gives a row, with empty values.
    picked_order() = "NOPE";
    expect_box("提示", "是否导入车主信息？", 1);
    driver.press(w, rt::Key::Insert);
    ASSERT_EQ(w.dw_main->row_count(), 2);
    EXPECT_EQ(rt::string_of(w.dw_main->item_string(2, "cp")), "");
    // The assignment save writes the imported rows, ticked or not.
    driver.pick(*w.ddlb_1, "张三");
    // Row 1 is ticked, row 2 is not. The save therefore shows the difference: both are inserted,
    // only the first gets the person.
    w.dw_main->set_item(1, "xz", Value(std::int32_t{1}));
    expect_box("提示", "你确定要分配给张三负责跟踪吗？", 1);
    expect_box("提示", "分配跟踪人成功！");
    press(*w.dw_toolbar, "保存");
    // Three sources meet in this text: the person from the drop-down, the owner from the repair
    // order, and xszt, which the import has to fill itself since no service() call set it.
    EXPECT_EQ(rt::string_of(db_value("select by_1 || '/' || cz || '/' || xszt from VQ_kvrp_repair_shouhou_service where by_2 = 'W7'")),
              "张三/王五/1");
    EXPECT_EQ(rt::to_long(db_value("select count(*) from VQ_kvrp_repair_shouhou_service")), 2);
    // Neither has a settlement date, so the list does not offer them again.
    EXPECT_EQ(w.dw_main->row_count(), 0);
}

TEST_F(FollowupAssignment, SmsReadsTheOwnersPhoneAndPrintNamesTheWindow) {
    service({"W1", null_text(), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), null_text(), Value("13800000001")});
    service({"W2", null_text(), Value("京A2"), DateTime(k_today, Time(8, 0, 0)), null_text(), Value("13800000002")});
    commit();
    auto& w = open_list();
    runtime.globals().set("is_电话号码", Value(std::string("old;")));
    press(*w.dw_toolbar, "发送短信");
    ASSERT_FALSE(opened().empty());
    EXPECT_EQ(opened().back().window_class, "w_sms_main_new");
    const std::string n1 = rt::string_of(w.dw_main->item_string(1, "czdh"));
    const std::string n2 = rt::string_of(w.dw_main->item_string(2, "czdh"));
    EXPECT_EQ(opened().back().numbers, n1 + ";" + n2 + ";");
    press(*w.dw_toolbar, "打印");
    EXPECT_EQ(opened().back().window_class, "w_printtool");
    press(*w.dw_toolbar, "查询");
    EXPECT_EQ(opened().back().window_class, "w_set_dwfilter");
    EXPECT_EQ(opened().back().object_parm, w.dw_main);
}

// ==== the follow-up list ====

class FollowupList : public FollowupTest {
protected:
    followup::w_car_crm_khcar_genzong_main& open_list() {
        return open_window<followup::w_car_crm_khcar_genzong_main>("w_car_crm_khcar_genzong_main");
    }
};

// Button positions matter: captions are compared by index, so adding or moving a button in the
// table shifts the expected list and the number 4 used below.
TEST_F(FollowupList, ToolbarFollowsItsButtonTable) {
    auto& w = open_list();
    EXPECT_EQ(w.title(), "跟踪信息");
    const std::vector<std::string> captions{"图形分析", "定位", "统计", "合计", "导出", "排序", "查询",
                                            "打印单据", "发送短信", "关闭"};
    ASSERT_EQ(w.dw_button->button_count(), 10);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(w.dw_button->caption(i), captions[static_cast<std::size_t>(i - 1)]);
    // The table spells the event with a capital C while the method is ue_totalcount, so the match
    // between them must not depend on case. Pressing this button in the hand-off test shows that
    // it arrives.
    EXPECT_EQ(w.dw_button->event_name(4), "ue_totalCount");
    EXPECT_EQ(w.dw_button->tooltip(4), "提示文字：统计");
    EXPECT_EQ(w.dw_1->row_count(), 0);
    EXPECT_EQ(w.ddlb_2->total_items(), 2);
    EXPECT_EQ(w.ddlb_2->text(), "");
}

// W1 to W3 are complete rows. W4, W5 and W6 each lack one of the matched columns and drop out of
// every LIKE, even with empty fields; W7 lies one second after the period, while W3 sits exactly
// on its end.
TEST_F(FollowupList, QueryByPeriodPlatePersonAndStatus) {
    // This name is contained in the next one, which shows that the person is matched as a part of
    // the text: choosing it finds W1 and W2, choosing the longer one finds only W1.
    staff("张", 0);
    staff("张三", 0);
    const DateTime in(k_today, Time(8, 0, 0));
    service({"W1", Value("张三"), Value("京A1"), in, Value("未回访")});
    service({"W2", Value("张"), Value("京A2"), in, Value("已跟踪")});
    service({"W3", Value("李四"), Value("沪A1"), DateTime(Date(2026, 3, 11), Time()), Value("已跟踪")});
    service({"W4", null_text(), Value("京A4"), in, Value("未回访")});
    service({"W5", Value("张三"), null_text(), in, Value("已跟踪")});
    service({"W6", Value("张三"), Value("京A6"), in, null_text()});
    service({"W7", Value("张三"), Value("京A7"), DateTime(Date(2026, 3, 11), Time(0, 0, 1)), Value("已跟踪")});
    commit();
    auto* w = &open_list();
    struct Case {
        const char* plate;
        const char* person;
        const char* status;
        std::vector<std::string> orders;
    };
    // The last case chooses 未跟踪, yet the row it finds has 未回访 stored. The drop-down text is not
    // the stored value; status_pattern has to translate it.
    for (const Case& c : {Case{"", "", "", {"W1", "W2", "W3"}}, Case{" A1 ", "", "", {"W1", "W3"}},
                          Case{"", "张", "", {"W1", "W2"}}, Case{"", "张三", "", {"W1"}},
                          Case{"", "", "已跟踪", {"W2", "W3"}}, Case{"", "", "未跟踪", {"W1"}}}) {
        SCOPED_TRACE(std::string(c.plate) + c.person + c.status);
        driver.type(*w->sle_1, c.plate);
        // An empty person or status means leaving the drop-down alone, since its lists are chosen
        // from and not typed into here.
        if (*c.person != 0)
            driver.pick(*w->ddlb_1, c.person);
        if (*c.status != 0)
            driver.pick(*w->ddlb_2, c.status);
        driver.click(*w->cb_1);
        EXPECT_EQ(sorted(column(*w->dw_1, "by_2")), c.orders);
        // A choice made in a drop-down would carry over into the next case, so the window is
        // closed and opened again. That is also why w is a pointer.
        rt::close(*w);
        w = &open_list();
    }
    driver.pick(*w->uo_1, Date(2026, 3, 12));
    expect_box("提示信息", "该条件范围内无数据！");
    driver.click(*w->cb_1);
    EXPECT_EQ(w->dw_1->row_count(), 0);
}

// The entry button checks in order: rows in the grid, then a chosen person. It does not compare
// that person with the one assigned to the row.
TEST_F(FollowupList, EntryButtonNeedsRowsAndAPersonButNotTheRowsOwnPerson) {
    staff("张三", 0);
    staff("李四", 0);
    service({"W1", Value("张三"), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), Value("未回访")});
    commit();
    auto& w = open_list();
    // W1 is committed and inside the default period, so the empty grid also shows that this list,
    // unlike the assignment list, does not query when it opens.
    driver.click(*w.cb_2); // empty grid: nothing at all
    EXPECT_EQ(front.boxes().size(), 0u);
    driver.click(*w.cb_1);
    expect_box("提示", "请选择跟踪人员！");
    driver.click(*w.cb_2);
    // Someone other than the person of W1; the dialog opens for the row all the same.
    driver.pick(*w.ddlb_1, "李四");
    driver.click(*w.cb_2);
    auto& detail = driver.window_as<followup::w_car_crm_khcar_genzong_detail>("w_car_crm_khcar_genzong_detail");
    EXPECT_EQ(rt::string_of(detail.dw_1->item_string(1, "by_2")), "W1");
}

// The grid is filled first because the SMS text and the record count are taken from its rows.
TEST_F(FollowupList, HandOffsGetTheGridAndSmsReadsTheOwnersPhone) {
    service({"W1", Value("张三"), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), Value("未回访"), Value("13800000001")});
    // A second, different number in dh. If the handler read that column instead of czdh, the check
    // on the numbers would fail.
    run("update VQ_kvrp_repair_shouhou_service set dh = '021-1234'");
    commit();
    auto& w = open_list();
    driver.click(*w.cb_1);
    struct Case {
        const char* caption;
        const char* dialog;
    };
    for (const Case& c : {Case{"图形分析", "w_report_graph"}, Case{"定位", "w_dw_replace"}, Case{"统计", "w_dw_statistic"},
                          Case{"导出", "w_dw_export"}, Case{"排序", "w_set_dwsort"}, Case{"查询", "w_set_dwfilter"},
                          Case{"打印单据", "w_printtool"}}) {
        SCOPED_TRACE(c.dialog);
        press(*w.dw_button, c.caption);
        ASSERT_FALSE(opened().empty());
        EXPECT_EQ(opened().back().window_class, c.dialog);
        // The print tool is left out of this check; for the other dialogs the parameter must be
        // the very grid of this window, not a copy.
        if (std::string(c.dialog) != "w_printtool") {
            EXPECT_EQ(opened().back().object_parm, w.dw_1);
        }
    }
    press(*w.dw_button, "发送短信");
    // A single number stands alone here, without the closing semicolon that the assignment list
    // adds.
    EXPECT_EQ(opened().back().numbers, "13800000001");
    expect_box("统计", "记录总数：  1 条");
    press(*w.dw_button, "合计");
    press(*w.dw_button, "关闭");
    EXPECT_EQ(rt::window_instance("w_car_crm_khcar_genzong_main"), nullptr);
}

// ==== the entry dialog ====

class FollowupEntry : public FollowupTest {
protected:
    // The order number travels as a string parameter, the way the follow-up list opens the dialog.
    // Messages raised during the opening must be scripted before this call.
    followup::w_car_crm_khcar_genzong_detail& open_entry(const char* order) {
        rt::open_with_parm("w_car_crm_khcar_genzong_detail", std::string(order));
        return driver.window_as<followup::w_car_crm_khcar_genzong_detail>("w_car_crm_khcar_genzong_detail");
    }
    // Counts the stored questionnaire rows of an order; the tests use it to tell an insert from an
    // update and to detect a rollback.
    long answers(const char* order) {
        return rt::to_long(db_value("select count(*) from VQ_kvrp_repair_shouhou_genzong where yw_code = :a", {Value(order)}));
    }
    // Sets an answer in the current questionnaire row, as a tick by hand would. There must be a
    // row, so it cannot be used after opening an unknown order.
    void tick(followup::w_car_crm_khcar_genzong_detail& w, const char* answer) {
        w.dw_2->set_item(w.dw_2->current_row(), answer, Value(std::int32_t{1}));
    }
};

// With no follow-up row the dialog still opens, but it adds no questionnaire row either. Save and
// repair history must then cope with empty grids.
TEST_F(FollowupEntry, AnUnknownOrderOpensEmptyWithItsNotice) {
    expect_box("提示", "没有该跟踪员数据，不能录入跟踪信息");
    auto& w = open_entry("NOPE");
    EXPECT_EQ(w.dw_1->row_count(), 0);
    EXPECT_EQ(w.dw_2->row_count(), 0);
    expect_box("操作提示", "没有修改数据，不能保存！");
    driver.click(*w.cb_3);
    driver.click(*w.cb_1); // repair history: no row, nothing opens
    EXPECT_TRUE(opened().empty());
}

// Goes through the life of one questionnaire: nothing to save, refused, first save, a second save
// in the same window, and a save after opening again. The stored count must stay at 1 from the
// first save on.
TEST_F(FollowupEntry, FirstSaveStoresTheQuestionnaireAndMarksTheRowFollowedUp) {
    service({"W1", Value("张三"), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), Value("未回访"), Value("1"),
             Value("已付部分款")});
    commit();
    auto& w = open_entry("W1");
    EXPECT_EQ(w.title(), "跟踪信息录入");
    EXPECT_FALSE(w.cb_2->is_visible());
    ASSERT_EQ(w.dw_2->row_count(), 1);
    // The row focus ran before the questionnaire row existed: nothing is ticked.
    EXPECT_EQ(rt::to_long(w.dw_2->item_number(1, "部分付费")), 0);
    expect_box("操作提示", "没有修改数据，不能保存！");
    driver.click(*w.cb_3);
    tick(w, "很好");
    tick(w, "保养");
    w.dw_3->set_item(1, "memo", Value(std::string("客户满意")));
    // No: nothing stored.
    expect_box("提示", "是否确定录入单据——W1——跟踪信息?", 2);
    driver.click(*w.cb_3);
    EXPECT_EQ(answers("W1"), 0);
    // Here the default is the first button, yes, unlike the question of the assignment list.
    EXPECT_EQ(front.boxes().back().request.default_button, 1);
    expect_box("提示", "是否确定录入单据——W1——跟踪信息?", 1);
    expect_box("正在存盘...", "存盘成功!");
    driver.click(*w.cb_3);
    EXPECT_EQ(answers("W1"), 1);
    // Packs three answers into one number: 1 + 1 * 10 + 0 * 100 = 11. A wrongly stored settlement
    // tick would give 111.
    EXPECT_EQ(rt::to_long(db_value("select \"很好\" + \"保养\" * 10 + \"部分付费\" * 100 from VQ_kvrp_repair_shouhou_genzong")), 11);
    // The status was 未回访 before; saving the entry itself turns it into 已跟踪 along with the remark.
    EXPECT_EQ(rt::string_of(db_value("select sm || '/' || memo from VQ_kvrp_repair_shouhou_service where by_2 = 'W1'")),
              "已跟踪/客户满意");
    // The modified flags are cleared after a successful save. Otherwise the next save would send
    // the same questionnaire again.
    EXPECT_EQ(w.dw_2->modified_count(), 0);
    // Saved once, it can be changed and saved again without a second questionnaire row.
    tick(w, "投诉");
    expect_box("提示", "是否确定录入单据——W1——跟踪信息?", 1);
    expect_box("正在存盘...", "存盘成功!");
    driver.click(*w.cb_3);
    // The second save updates the row that the first one inserted.
    EXPECT_EQ(answers("W1"), 1);
    EXPECT_EQ(rt::to_long(db_value("select \"投诉\" from VQ_kvrp_repair_shouhou_genzong")), 1);
    rt::close(w);

    // Opened again: the saved answers, then the blank row the opening appends, never stored.
    auto& again = open_entry("W1");
    ASSERT_EQ(again.dw_2->row_count(), 2);
    EXPECT_EQ(rt::to_long(again.dw_2->item_number(1, "很好")), 1);
    // The saved answers are the current row, so what is ticked now changes them and not the
    // appended blank row.
    EXPECT_EQ(again.dw_2->current_row(), 1);
    // A changed remark alone is enough to count as modified data. The blank questionnaire row is
    // left untouched, and an untouched row must not be inserted.
    again.dw_3->set_item(1, "memo", Value(std::string("再访")));
    expect_box("提示", "是否确定录入单据——W1——跟踪信息?", 1);
    expect_box("正在存盘...", "存盘成功!");
    driver.click(*again.cb_3);
    EXPECT_EQ(answers("W1"), 1);
}

TEST_F(FollowupEntry, RowFocusTicksTheSettlementStateOfRowsNotFollowedUp) {
    struct Case {
        const char* settlement;
        const char* ticked; // null: neither
    };
    for (const Case& c : {Case{"已付部分款", "部分付费"}, Case{"已付清", "全部付费"}, Case{"未付款", nullptr}}) {
        SCOPED_TRACE(c.settlement);
        sqlca().execute("delete from VQ_kvrp_repair_shouhou_service", {}); // 100 when there is none yet
        // The other row's state ticks nothing, so the order the rows come in does not matter.
        service({"W1", Value("张三"), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), Value("未回访"), Value("1"),
                 Value("未付款")});
        service({"W1", Value("李四"), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), Value("未回访"), Value("1"),
                 Value(c.settlement)});
        commit();
        auto& w = open_entry("W1");
        ASSERT_EQ(w.dw_1->row_count(), 2);
        const long row = rt::string_of(w.dw_1->item_string(1, "by_1")) == "李四" ? 1 : 2;
        // Focus moves to that row (away and back when it is the current one already).
        if (w.dw_1->current_row() == row)
            w.dw_1->set_row(3 - row);
        w.dw_1->set_row(row);
        EXPECT_EQ(rt::to_long(w.dw_2->item_number(1, "部分付费")) * 10 + rt::to_long(w.dw_2->item_number(1, "全部付费")),
                  c.ticked == nullptr ? 0 : (std::string(c.ticked) == "部分付费" ? 10 : 1));
        EXPECT_EQ(rt::string_of(w.dw_2->item_string(1, "yw_code")), "W1");
        // What the row focus set is an unsaved change of the questionnaire.
        expect_box("关闭", "保存所做的改变?", 2);
        rt::close(w);
    }
}

// The questionnaire and the follow-up row are saved in one transaction, so a failure in the last
// part must undo the insert that went before it.
TEST_F(FollowupEntry, AFailedUpdateRollsBackAllThreeAndKeepsWhatWasTyped) {
    service({"W1", Value("张三"), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), Value("未回访")});
    commit();
    auto& w = open_entry("W1");
    tick(w, "很好");
    // The remark is longer than its column: the third update fails after the questionnaire's insert.
    w.dw_3->set_item(1, "memo", Value(std::string(50, 'x')));
    // The failed update may raise a box of its own before the dialog's message, so unscripted
    // boxes get their default answer for this attempt.
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    expect_box("提示", "是否确定录入单据——W1——跟踪信息?", 1);
    driver.click(*w.cb_3);
    EXPECT_EQ(front.boxes().back().request.title, "存盘失败...");
    EXPECT_EQ(front.boxes().back().request.text, "请检查输入是否正确!");
    EXPECT_EQ(front.boxes().back().request.icon, rt::Icon::StopSign);
    EXPECT_EQ(answers("W1"), 0);
    EXPECT_EQ(rt::string_of(db_value("select sm from VQ_kvrp_repair_shouhou_service")), "未回访");
    EXPECT_EQ(rt::to_long(w.dw_2->item_number(1, "很好")), 1);
    // The save marks the row as followed up before it writes; after the failure the form must show
    // the old status again.
    EXPECT_EQ(rt::string_of(w.dw_3->item_string(1, "sm")), "未回访");
    // Corrected, the same answers go in once.
    w.dw_3->set_item(1, "memo", Value(std::string("ok")));
    front.set_unscripted(rt::UnscriptedBoxes::Fail);
    expect_box("提示", "是否确定录入单据——W1——跟踪信息?", 1);
    expect_box("正在存盘...", "存盘成功!");
    driver.click(*w.cb_3);
    // The typed answers were still pending as a new row after the rollback, so the second attempt
    // inserts them, and only once.
    EXPECT_EQ(answers("W1"), 1);
    EXPECT_EQ(rt::string_of(db_value("select sm from VQ_kvrp_repair_shouhou_service")), "已跟踪");
}

// Two desks record the visit of one order. The desk that saves second finds the row changed since
// it read it: its whole save is refused and rolled back, the first desk's visit stays, and what
// this desk typed stays in the entry.
TEST_F(FollowupEntry, ASecondDeskRecordingTheSameVisitIsRefusedAndLosesNothing) {
    service({"W1", Value("张三"), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), Value("未回访")});
    commit();
    auto& w = open_entry("W1");
    tick(w, "很好");
    w.dw_3->set_item(1, "memo", Value(std::string("甲台：满意")));

    rt::Transaction other;
    connect_second_desk(other);
    ASSERT_EQ(other.execute("update VQ_kvrp_repair_shouhou_service set sm = '已跟踪', memo = '乙台：不满意' where by_2 = "
                            "'W1'"),
              0);
    ASSERT_EQ(other.commit(), 0);

    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    expect_box("提示", "是否确定录入单据——W1——跟踪信息?", 1);
    driver.click(*w.cb_3);
    front.set_unscripted(rt::UnscriptedBoxes::Fail);
    std::vector<std::string> texts;
    for (const auto& b : front.boxes())
        texts.push_back(b.request.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "检索之后该行已被其他用户修改或删除"), texts.end());
    EXPECT_EQ(texts.back(), "请检查输入是否正确!");
    EXPECT_EQ(rt::string_of(db_value("select sm || '/' || memo from VQ_kvrp_repair_shouhou_service")),
              "已跟踪/乙台：不满意");
    EXPECT_EQ(answers("W1"), 0) << "no questionnaire of the refused save";
    EXPECT_EQ(rt::string_of(w.dw_3->item_string(1, "memo")), "甲台：满意");
    EXPECT_EQ(rt::to_long(w.dw_2->item_number(1, "很好")), 1);
    expect_box("关闭", "保存所做的改变?", 2);
    rt::close(w);
}

TEST_F(FollowupEntry, RepairHistoryGetsThePlate) {
    service({"W1", Value("张三"), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), Value("未回访")});
    commit();
    auto& w = open_entry("W1");
    driver.click(*w.cb_1);
    ASSERT_FALSE(opened().empty());
    EXPECT_EQ(opened().back().window_class, "w_repair_check_fwls");
    EXPECT_EQ(opened().back().string_parm, "京A1");
}

// 取消 with unsaved ticks asks; 是 saves without the save's own question and closes only when the
// save went through, 否 drops them, 取消 stays with everything ticked. Unchanged, it just closes.
TEST_F(FollowupEntry, CancelWithUnsavedTicksAsksFirst) {
    service({"W1", Value("张三"), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), Value("未回访")});
    commit();
    const auto is_open = [] { return rt::window_instance("w_car_crm_khcar_genzong_detail") != nullptr; };

    auto* w = &open_entry("W1");
    driver.click(*w->cb_4); // nothing changed: no question
    EXPECT_FALSE(is_open());
    EXPECT_TRUE(front.boxes().empty());

    w = &open_entry("W1");
    tick(*w, "好");
    expect_box("关闭", "保存所做的改变?", 3);
    driver.click(*w->cb_4);
    EXPECT_EQ(front.boxes().back().request.icon, rt::Icon::Question);
    EXPECT_EQ(front.boxes().back().request.default_button, 3);
    ASSERT_TRUE(is_open());
    EXPECT_EQ(rt::to_long(w->dw_2->item_number(1, "好")), 1);

    // 是 with a save that fails: the failure is shown and the dialog stays with its ticks.
    w->dw_3->set_item(1, "memo", Value(std::string(50, 'x')));
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    expect_box("关闭", "保存所做的改变?", 1);
    driver.click(*w->cb_4);
    EXPECT_EQ(front.boxes().back().request.title, "存盘失败...");
    front.set_unscripted(rt::UnscriptedBoxes::Fail);
    ASSERT_TRUE(is_open());
    EXPECT_EQ(answers("W1"), 0);
    EXPECT_EQ(rt::to_long(w->dw_2->item_number(1, "好")), 1);

    // 是 with a save that works: stored once, marked followed up, closed.
    w->dw_3->set_item(1, "memo", Value(std::string("回访")));
    expect_box("关闭", "保存所做的改变?", 1);
    expect_box("正在存盘...", "存盘成功!");
    driver.click(*w->cb_4);
    EXPECT_FALSE(is_open());
    EXPECT_EQ(answers("W1"), 1);
    EXPECT_EQ(rt::to_long(db_value("select \"好\" from VQ_kvrp_repair_shouhou_genzong")), 1);
    EXPECT_EQ(rt::string_of(db_value("select sm || '/' || memo from VQ_kvrp_repair_shouhou_service")), "已跟踪/回访");

    // 否 drops the change; the close box asks the same as 取消.
    w = &open_entry("W1");
    tick(*w, "投诉");
    expect_box("关闭", "保存所做的改变?", 2);
    driver.close_box(*w);
    EXPECT_FALSE(is_open());
    EXPECT_EQ(rt::to_long(db_value("select \"投诉\" from VQ_kvrp_repair_shouhou_genzong")), 0);

    // Saved with 确定, nothing is left to ask about.
    w = &open_entry("W1");
    tick(*w, "投诉");
    expect_box("提示", "是否确定录入单据——W1——跟踪信息?", 1);
    expect_box("正在存盘...", "存盘成功!");
    driver.click(*w->cb_3);
    const std::size_t shown = front.boxes().size();
    driver.click(*w->cb_4);
    EXPECT_FALSE(is_open());
    EXPECT_EQ(front.boxes().size(), shown);
}

// Every box of the questionnaire lies whole inside dw_2 at the dialog's own size, under a caption
// wide enough for its text, and a click on it ticks it.
TEST_F(FollowupEntry, EveryQuestionnaireBoxIsVisibleAndTicksOnAClick) {
    service({"W1", Value("张三"), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), Value("未回访")});
    commit();
    auto& w = open_entry("W1");
    for (rt::Control* c : std::vector<rt::Control*>{w.dw_1, w.dw_2, w.dw_3, w.gb_1, w.cb_1, w.cb_3, w.cb_4}) {
        SCOPED_TRACE(c->name());
        EXPECT_LE(c->x() + c->width(), w.workspace_width());
        EXPECT_LE(c->y() + c->height(), w.workspace_height());
    }
    const std::vector<std::string> boxes{"索赔免费", "部分付费", "全部付费", "保养", "维修", "电话错误", "拒绝回访",
                                         "其他", "很好", "好", "一般", "不满意", "投诉", "服务态度", "维修质量",
                                         "维修价格", "维修时间", "配件供应", "其他2"};
    rt::DataWindowControl& form = *w.dw_2;
    std::int32_t last_right = 0;
    for (const std::string& name : boxes) {
        SCOPED_TRACE(name);
        const std::int32_t x = rt::text_to_long(form.describe(name + ".x"));
        const std::int32_t width = rt::text_to_long(form.describe(name + ".width"));
        const std::optional<rt::Rect> shown = form.object_rect(name, 1);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->x, static_cast<double>(x)); // nothing of it cut off at the right
        EXPECT_EQ(shown->width, static_cast<double>(width));
        EXPECT_GT(x, last_right); // left to right in column order
        last_right = x + width;
        const std::string caption = name + "_t";
        const std::int32_t caption_x = rt::text_to_long(form.describe(caption + ".x"));
        const std::int32_t caption_width = rt::text_to_long(form.describe(caption + ".width"));
        const std::optional<rt::Rect> label = form.object_rect(caption, 1);
        ASSERT_TRUE(label.has_value());
        EXPECT_EQ(label->width, static_cast<double>(caption_width));
        EXPECT_LE(caption_x, x); // the box stands under its caption
        EXPECT_GE(caption_x + caption_width, x + width);
        rt::Font font;
        font.face = "Arial";
        font.size = -9;
        EXPECT_LE(rt::text_width_units(font, form.describe(caption + ".text")), caption_width);
        driver.click_object(form, name, 1);
        EXPECT_EQ(rt::to_long(form.item_number(1, name)), 1);
    }
    EXPECT_EQ(form.describe("其他2_t.text"), "其他");
}

// ==== the drop-down calendar ====

TEST_F(FollowupEntry, CalendarOpensUnderTheFollowUpDateWithItsValueOneAtATime) {
    service({"W1", Value("张三"), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), Value("未回访")});
    // A time other than midnight, so that the pick below can show whether the cell's time
    // survives.
    run("update VQ_kvrp_repair_shouhou_service set gz_date = '2026-03-09 14:30:00'");
    commit();
    auto& w = open_entry("W1");
    driver.click_object(*w.dw_3, "gz_date", 1);
    driver.drop_down(*w.dw_3);
    // The open calendar is found through the global reference. The cast gives null both when
    // nothing is registered and when the object has another type.
    auto* first = dynamic_cast<host::uo_comctl_month_fordw*>(rt::globals().object(host::month_calendar_reference));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->is_visible());
    EXPECT_EQ(first->parameter().ls_colname, "gz_date");
    // The cell holds a date with a time, so the calendar must not treat it as a plain date.
    EXPECT_FALSE(first->parameter().bl_isdate);
    ASSERT_TRUE(first->parameter().ld_datetime.has_value());
    EXPECT_EQ(*first->parameter().ld_datetime, DateTime(Date(2026, 3, 9), Time(14, 30, 0)));
    EXPECT_EQ(first->parameter().idw_datawindow.get(), w.dw_3);
    // Computed with the calendar's own size and the dialog as the limit, so the check also covers
    // a position that was pulled back at the window's edge.
    const std::int32_t x = w.uf_get_x("gz_date", 0, host::uo_comctl_month_fordw::class_width, &w);
    const std::int32_t y = w.uf_get_y("gz_date", host::uo_comctl_month_fordw::class_height, &w);
    EXPECT_EQ(first->x(), x);
    EXPECT_EQ(first->y(), y);
    // A pick writes the day with the cell's time.
    runtime.loop().run("pick", [&] { first->user_pick(Date(2026, 3, 8)); });
    EXPECT_EQ(w.dw_3->item_datetime(1, "gz_date"), Value(DateTime(Date(2026, 3, 8), Time(14, 30, 0))));
    // The pick also ends the calendar and empties the reference; a stale one would mislead the
    // next drop-down.
    EXPECT_EQ(rt::globals().object(host::month_calendar_reference), nullptr);
    // Two drop-downs in a row leave one calendar.
    driver.click_object(*w.dw_3, "gz_date", 1);
    driver.drop_down(*w.dw_3);
    rt::Object* one = rt::globals().object(host::month_calendar_reference);
    ASSERT_NE(one, nullptr);
    // A checked reference taken while the first calendar is alive. After the second drop-down the
    // raw pointer may dangle, and comparing addresses would prove nothing, as a new object can
    // reuse the old place.
    const rt::ObjectRef one_ref = one->ref();
    runtime.loop().run("again", [&] { rt::trigger_event(*w.dw_3, "ue_dropdown"); });
    EXPECT_FALSE(one_ref.is_valid());
    EXPECT_NE(rt::globals().object(host::month_calendar_reference), nullptr);
}

// The positions worked out by hand for a form at x 50, y 100 whose date column stands at x 300,
// y 8, 60 high, under a header 80 high, with rows 72 high.
TEST_F(FollowupEntry, CalendarPositionFollowsScrollBandsAndTheWorkSpace) {
    service({"W1", Value("张三"), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), Value("未回访")});
    commit();
    auto& w = open_entry("W1");
    rt::DataWindowControl& form = *w.dw_3;
    form.move(50, 100);
    form.resize(400, 300); // the header and three rows
    form.modify("gz_date.x=300 gz_date.y=8 gz_date.height=60 DataWindow.Detail.Height=72 DataWindow.Header.Height=80");
    for (int i = 0; i < 6; ++i)
        form.insert_row(0);
    // A work space of 704 by 600 (whole pixels at the headless metrics, so no rounding).
    w.set_title_bar(false);
    w.set_border(false);
    w.set_resizable(false);
    w.set_size(704, 600);
    ASSERT_EQ(w.workspace_width(), 704);
    ASSERT_EQ(w.workspace_height(), 600);

    // Left edge: 50 + 300 - 100 of horizontal scroll.
    form.modify("DataWindow.HorizontalScrollPosition=100");
    ASSERT_EQ(form.describe("DataWindow.HorizontalScrollPosition"), "100");
    EXPECT_EQ(followup::calendar_x(form, "gz_date", 0, 600, nullptr), 250);
    EXPECT_EQ(followup::calendar_x(form, "gz_date", 0, 454, &w), 250); // 704 - 250 is just wide enough
    EXPECT_EQ(followup::calendar_x(form, "gz_date", 0, 600, &w), 100); // 704 - 600 - 4
    EXPECT_EQ(followup::calendar_x(form, "gz_date", 0, 800, &w), 1);   // 704 - 800 - 4 is raised to 1

    // Detail band, current row 5 with row 3 the first shown: 100 + 72 * 2 + 8 + 60 + 80.
    form.set_row(5); // rows 3 to 5 in view
    ASSERT_EQ(form.first_row_on_page(), 3);
    ASSERT_EQ(form.current_row(), 5);
    EXPECT_EQ(followup::calendar_y(form, "gz_date", 400, nullptr), 392);
    EXPECT_EQ(followup::calendar_y(form, "gz_date", 208, &w), 392); // 600 - 392 is just high enough
    EXPECT_EQ(followup::calendar_y(form, "gz_date", 400, &w), 196); // 600 - 400 - 4
    EXPECT_EQ(followup::calendar_y(form, "gz_date", 700, &w), 1);
    // Header band: 100 + 10 + (60 + 8) + 8; footer: 0; an unknown object: 0.
    form.modify("create text(band=header text=\"h\" x=\"10\" y=\"10\" height=\"60\" width=\"100\" name=h_1 )");
    EXPECT_EQ(followup::calendar_y(form, "h_1", 100, nullptr), 186);
    form.modify("create text(band=footer text=\"f\" x=\"10\" y=\"10\" height=\"60\" width=\"100\" name=f_1 )");
    EXPECT_EQ(followup::calendar_y(form, "f_1", 100, nullptr), 0);
    EXPECT_EQ(followup::calendar_y(form, "nothing", 100, &w), 0);
}

// The decision rests on the current column of the form, so each check first moves the column
// focus.
TEST_F(FollowupEntry, OnlyDateListCellsAndDateTimeCellsOpenTheCalendar) {
    service({"W1", Value("张三"), Value("京A1"), DateTime(k_today, Time(8, 0, 0)), Value("未回访")});
    commit();
    auto& w = open_entry("W1");
    rt::DataWindowControl& form = *w.dw_3;
    form.set_column("gz_date");
    EXPECT_TRUE(followup::is_calendar_cell(form));
    form.set_column("memo");
    EXPECT_FALSE(followup::is_calendar_cell(form));
    // Gives the text column a drop-down list, to show that a list alone does not make it a date
    // cell.
    form.modify("memo.ddlb.limit=0");
    EXPECT_FALSE(followup::is_calendar_cell(form)); // char(40) with a list: nothing
    // The event itself must also stay quiet for such a cell: it returns 0 and no calendar gets
    // registered.
    EXPECT_EQ(w.dw_3_ue_dropdown(), 0);
    EXPECT_EQ(rt::globals().object(host::month_calendar_reference), nullptr);
}

// ==== the summary report ====

class FollowupSummary : public FollowupTest {};

// Each stored questionnaire gives a line, so W2 with two appears twice. W3 has none, W4 has no
// plate and W5 has no follow-up date, and each of these drops out for that one reason.
TEST_F(FollowupSummary, ListsEachFollowUpPairWithItsAnswersByFollowUpDate) {
    const DateTime in(k_today, Time(8, 0, 0));
    service({"W1", Value("张三"), Value("京A1"), in});
    service({"W2", Value("张三丰"), Value("京A2"), in});
    service({"W3", Value("李四"), Value("京A3"), in}); // no questionnaire
    service({"W4", Value("李四"), null_text(), in});
    service({"W5", Value("李四"), Value("京A5"), in});
    run("update VQ_kvrp_repair_shouhou_service set gz_date = '2026-03-10 10:00:00'");
    // Runs after the update of all rows, which would otherwise overwrite it. Midnight of the day
    // after the last date still counts, as in the lists.
    run("update VQ_kvrp_repair_shouhou_service set gz_date = '2026-03-11 00:00:00' where by_2 = 'W2'");
    run("update VQ_kvrp_repair_shouhou_service set gz_date = null where by_2 = 'W5'");
    for (const char* order : {"W1", "W2", "W2", "W4", "W5"})
        run("insert into VQ_kvrp_repair_shouhou_genzong ( yw_code, \"部分付费\", \"全部付费\" ) values ( :a, 1, 0 )",
            {Value(order)});
    commit();
    // The comma expression opens the window first and then yields its class name, so window_as
    // looks for a window that already exists.
    auto& w = driver.window_as<followup::w_car_crm_shouhou_genzong_search>(
        (driver.open("w_car_crm_shouhou_genzong_search"), "w_car_crm_shouhou_genzong_search"));
    EXPECT_EQ(w.title(), "客户售后跟踪汇总表");
    EXPECT_EQ(w.st_1->text(), "跟踪日期从:");
    struct Case {
        const char* person;
        const char* plate;
        std::vector<std::string> orders;
    };
    // The person is matched as a trimmed part of the name, so the second case finds W1 as well as
    // both lines of W2, while the third finds only W2.
    for (const Case& c : {Case{"", "", {"W1", "W2", "W2"}}, Case{"张三", "", {"W1", "W2", "W2"}},
                          Case{" 三丰 ", "", {"W2", "W2"}}, Case{"", "A1", {"W1"}}, Case{"王", "", {}}}) {
        SCOPED_TRACE(c.person);
        // The person is typed, not picked, so this report works without any staff rows in the
        // database.
        driver.type(*w.ddlb_1, c.person);
        driver.type(*w.sle_1, c.plate);
        if (c.orders.empty())
            expect_box("提示信息", "该条件范围内无数据！");
        driver.click(*w.cb_1);
        EXPECT_EQ(sorted(column(*w.dw_report, "by_2")), c.orders);
        EXPECT_EQ(front.answers_left(), 0u);
    }
    // Back to the one line of W1, so that row 1 is certain to be the row whose answers are
    // checked.
    driver.type(*w.ddlb_1, "");
    driver.type(*w.sle_1, "A1");
    driver.click(*w.cb_1);
    EXPECT_EQ(rt::to_long(w.dw_report->item_number(1, "vq_kvrp_repair_shouhou_genzong_部分付费")), 1);
    EXPECT_EQ(rt::to_long(w.dw_report->item_number(1, "vq_kvrp_repair_shouhou_genzong_全部付费")), 0);
    // Evaluated for row 1, as there is a line; the check at the end asks for row 0, because an
    // empty report has no row to name.
    EXPECT_EQ(w.dw_report->describe("Evaluate('compute_2', 1)"), "共1行数据");
    // A first date after the last one: no lines, the notice, and the count line reads 0.
    driver.type(*w.sle_1, "");
    // The last date stays at its default, so the period is reversed and even the lines found
    // before are gone.
    driver.pick(*w.uo_1, Date(2026, 3, 12));
    expect_box("提示信息", "该条件范围内无数据！");
    driver.click(*w.cb_1);
    EXPECT_EQ(w.dw_report->row_count(), 0);
    EXPECT_EQ(w.dw_report->describe("Evaluate('compute_2', 0)"), "共0行数据");
}

} // namespace
