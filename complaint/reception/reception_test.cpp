// The complaint reception windows and pickers driven as the reception staff drive them, on a
// fresh workshop database with a fixed server time: numbering, saving, auditing, deleting,
// finding, printing and picking.

#include "complaint/reception/complaint_record.h"
#include "complaint/reception/windows.h"
#include "complaint/reception/refused_complaints_test.h"
#include "database/dialect.h"
#include "host/global_functions.h"
#include "host/structures.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/paint/color.h"
#include "runtime/sql/embedded.h"
#include "shell/system_window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using rt::DateTime;
using rt::Value;

// What the stood-in dialogs saw and answer.
struct Seen {
    std::string window_class;
    std::string dw_object;
    // Kept for comparing addresses with the window's own control; the tests do not read through
    // it.
    rt::Object* dw{nullptr};
    // Filled from a StrPrint parameter; for a find they stay empty.
    std::string retrieve1, retrieve5, name;
    // Taken from the global gi_rowcount at the moment the dialog opens, since the print parameter
    // itself does not carry it.
    std::int32_t rowcount{0};
};
// The library creates the dialogs, so a test has no handle on them; this static log is how they
// report back. It outlives a single test, which is why the fixture's constructor clears it.
std::vector<Seen>& seen() {
    static std::vector<Seen> log;
    return log;
}
// The number that w_query_order returns. Empty plays the part of a cancelled find.
std::string& query_answer() {
    static std::string answer;
    return answer;
}

// A response window, as the reception's dialogs are.
class reception_dialog : public shell::test::stand_in_dialog {
public:
    reception_dialog() { set_window_type(rt::WindowType::Response); }

protected:
    // Notes what the opener passed, then closes at once, so the button press that opened the
    // dialog can finish within the test.
    void answer(const shell::test::DialogOpening& opening) override {
        Seen s;
        s.window_class = opening.window_class;
        // The parameter's type tells a find from a print. With another type, or with no parameter,
        // both casts give null and just the window class is logged.
        if (auto* q = dynamic_cast<host::StrQuery*>(opening.object_parm)) {
            s.dw_object = q->dw_object;
            s.dw = q->dw.get();
        }
        if (auto* p = dynamic_cast<host::StrPrint*>(opening.object_parm)) {
            s.dw_object = p->dw_object;
            s.retrieve1 = p->retrieve1;
            s.retrieve5 = p->retrieve5;
            s.name = p->name;
            s.rowcount = rt::to_long(rt::globals().get("gi_rowcount"));
        }
        seen().push_back(s);
        // The find dialog alone returns a value; the print chooser and the filter dialog close
        // without one.
        if (s.window_class == "w_query_order")
            rt::close_with_return(*this, query_answer());
        else
            rt::close(*this);
    }
};

// Common ground for the tests: known operator, server time and random part, the dialogs above in
// place of the real ones, and helpers that write complaints straight to the database and read back
// what the windows stored.
class ReceptionTest : public shell::test::SystemWindowTest {
protected:
    ReceptionTest() {
        // Both are static and would otherwise carry entries from the previous test into this one.
        seen().clear();
        query_answer().clear();
        runtime.globals().declare("gi_rowcount", Value(std::int32_t{0}));
        runtime.globals().set("gs_opername", Value(std::string("王接待")));
        // A box without a scripted answer takes its default button. Tests therefore script just
        // the answers that matter to them, and boxes() still lists the unscripted ones.
        front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
        // The lambda reads random_part at each call, so a test can change it halfway and see
        // whether a new number was made.
        host::set_random_source([this](std::int32_t, std::int32_t) { return random_part; });
    }

    // Adds the complaint schema to the base one. The failed-save tests count on it to turn down a
    // row containing the text "refused".
    std::string ddl() const override {
        return SystemWindowTest::ddl() + reception::test::refused_complaints_ddl();
    }

    // These three dialogs are replaced. The repair-order picker and the complaint locator are not
    // in the list: the tests open the real windows and drive them through driver.on_modal().
    void stand_ins(rt::Library& library) override {
        shell::test::add_stand_ins<reception_dialog>(library, {"w_query_order", "win_report_choose_ckdj", "w_set_dwfilter"});
    }

    void SetUp() override {
        SystemWindowTest::SetUp();
        // Expected numbers such as TS2403160001 and the dates on new cards come from this moment.
        fix_server_time(now);
    }

    void TearDown() override {
        SystemWindowTest::TearDown();
        // The random source holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        host::set_random_source({});
    }

    // Stores a complaint directly, bypassing the windows, with a fixed receptionist and date. sh 0
    // means not audited, 1 audited. Nothing is committed here; tests that open a window afterwards
    // call commit() first.
    void complaint(const char* number, std::int32_t sh = 0, const char* name = "张三") {
        run("insert into VQ_kvrp_repair_shouhou_tousu ( yw_code, ts_name, jdr, sh, ts_date ) values ( :a, :b, "
            "'李四', :c, '2024-03-01 10:00:00' )",
            {Value(number), Value(name), Value(sh)});
    }
    // A line belongs to its complaint through yw_code alone.
    void line(const char* number, const char* zy) {
        run("insert into VQ_kvrp_repair_shouhou_tousu_bz ( yw_code, zy ) values ( :a, :b )", {Value(number), Value(zy)});
    }
    // Lists the stored numbers by xh, so expected lists have to be written in that order. An empty
    // result shows that nothing was saved.
    std::vector<std::string> numbers() {
        std::vector<std::string> out;
        rt::sql::Cursor c(sqlca(), "select yw_code from VQ_kvrp_repair_shouhou_tousu order by xh");
        c.open();
        std::string s;
        while (c.fetch_into({s}) == 0)
            out.push_back(s);
        c.close();
        return out;
    }

    // The texts of the boxes shown since the last call.
    std::vector<std::string> boxes() {
        std::vector<std::string> out;
        // m_boxes_seen marks where the last call stopped. Calling boxes() and ignoring the result
        // therefore discards the boxes so far, which several tests do before the step they check.
        for (std::size_t i = m_boxes_seen; i < front.boxes().size(); ++i)
            out.push_back(front.boxes()[i].request.title + "/" + front.boxes()[i].request.text);
        m_boxes_seen = front.boxes().size();
        return out;
    }
    // Shows null as "<null>", so that a column never filled can be told from one holding an empty
    // string.
    static std::string text(const rt::DataWindowControl& dw, long row, const char* column) {
        const Value v = dw.item_string(row, column);
        return v.is_null() ? "<null>" : v.as_string();
    }

    DateTime now{rt::Date(2024, 3, 16), rt::Time(9, 30, 0)};
    // With 7 the first single-card number of 2024-03-16 ends in 00017: serial 0001, then the 7
    // without padding.
    std::int32_t random_part{7};
    std::size_t m_boxes_seen{0};
};

using Strings = std::vector<std::string>;

// ---- numbering ----

TEST_F(ReceptionTest, ReceptionNumberFollowsTheHighestSerialOfEveryTsNumber) {
    // A reception number is TS, the date as yymmdd and a serial of at least four digits. The
    // serial does not restart each day: it is one more than the highest stored, whatever day that
    // one carries.
    struct Case {
        const char* name;
        Strings stored;
        const char* expected;
    };
    const Value date(DateTime(rt::Date(2024, 3, 16), rt::Time(8, 0, 0)));
    // With 0007 and 0003 stored on earlier days the next is 0008. After 9999 the serial grows to
    // five digits, and 10000 then beats 9999 because serials are compared as numbers; as text,
    // 9999 would win and 10000 would be given out twice. Numbers of another length or with letters
    // in the serial do not count, such as the 16-character single-card number.
    const std::vector<Case> cases{
        {"first complaint", {}, "TS2403160001"},
        {"runs on across days", {"TS2403150007", "TS2403140003"}, "TS2403160008"},
        {"not a number", {"TS240315AB12"}, "TS2403160001"},
        {"past 9999", {"TS2403159999"}, "TS24031610000"},
        {"numeric, not text order", {"TS24031510000", "TS2403169999"}, "TS24031610001"},
        {"other rules do not count", {"TS20240316000142", "TS240316LI0005", "TS2403160002"}, "TS2403160003"},
        {"another operator's receptions count", {"TS2403010041"}, "TS2403160042"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty table; a serial left from the case before would raise the next
        // one.
        sqlca().execute("delete from VQ_kvrp_repair_shouhou_tousu");
        for (const std::string& n : c.stored)
            complaint(n.c_str());
        const reception::NumberResult r = reception::make_reception_number(sqlca(), date, 20);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.number, c.expected);
    }
    // Four digits is a minimum width: short serials are padded and longer ones are not cut.
    EXPECT_EQ(reception::format_serial(7), "0007");
    EXPECT_EQ(reception::format_serial(123456), "123456");
    // A serial that is not a number yields no value, which is why TS240315AB12 above does not
    // disturb the count.
    EXPECT_FALSE(reception::serial_value("AB12").has_value());
}

// A single-card number is TS, the full date as yyyymmdd, a four-digit serial for that day and the
// random part unpadded. TS2019121200017 thus reads 20191212, 0001, 7.
TEST_F(ReceptionTest, SingleCardNumbersOfOneDayCountOnAndNeverRepeat) {
    const DateTime day(rt::Date(2019, 12, 12), rt::Time(10, 0, 0));
    reception::NumberResult r = reception::make_single_card_number(sqlca(), day, 7, 20);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.number, "TS2019121200017");
    // Storing the number is what moves the count on; making a number alone reserves nothing.
    complaint(r.number.c_str());
    r = reception::make_single_card_number(sqlca(), day, 42, 20);
    EXPECT_EQ(r.number, "TS20191212000242") << "the second of the day has serial 0002";
    // Two for TS, eight for the date, four for the serial and two for 42. The length varies with
    // the random part: the number made with 7 has 15 characters.
    EXPECT_EQ(r.number.size(), 16u);
    complaint(r.number.c_str());
    // Another day starts at 0001 again; reception numbers do not count.
    complaint("TS1912130005");
    r = reception::make_single_card_number(sqlca(), DateTime(rt::Date(2019, 12, 13)), 7, 20);
    EXPECT_EQ(r.number, "TS2019121300017");
}

TEST_F(ReceptionTest, AFailingNumberQueryIsReportedNotSwallowed) {
    run("drop index VQ_kvrp_repair_shouhou_tousu_yw_code");
    // With the table renamed away the numbering query cannot run. The result must then say so,
    // with ok false and an error text, and not offer a first number as if no complaint existed.
    run("alter table VQ_kvrp_repair_shouhou_tousu rename to gone");
    const reception::NumberResult r = reception::make_reception_number(sqlca(), Value(now), 20);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
}

// ---- the reception window ----

TEST_F(ReceptionTest, ReceptionOpensWithServerTimeAndNewFillsTheReceptionist) {
    auto& w = open_window<reception::w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts");
    EXPECT_EQ(w.title(), "客户投诉接待");
    // The order matters beyond the captions: the tests address buttons by position, with 2 for
    // delete, 3 for save and 6 for audit.
    const Strings captions{"新单", "删除", "保存", "打印", "查询单据", "审核", "退出"};
    ASSERT_EQ(w.dw_button->button_count(), 7);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(w.dw_button->caption(i), captions[i - 1]);
    EXPECT_EQ(w.dw_button->event_name(1), "Ue_insert");
    // The frame of the lines: Arial 9 point, the system's text colour on its button face.
    EXPECT_EQ(w.gb_4->text(), "投诉、解决方案");
    EXPECT_EQ(w.gb_4->font().face, "Arial");
    EXPECT_EQ(w.gb_4->font().size, -9);
    EXPECT_EQ(w.gb_4->font().weight, 400);
    EXPECT_EQ(w.gb_4->text_color(), rt::color::WindowText);
    EXPECT_EQ(w.gb_4->back_color(), rt::color::ButtonFace);
    // The window opens with a header and one line ready to type in. The date comes from the
    // server, but the receptionist stays null until 新单 is pressed.
    EXPECT_EQ(w.dw_1->row_count(), 1);
    EXPECT_EQ(w.dw_2->row_count(), 1);
    EXPECT_EQ(rt::to_datetime(w.dw_1->item(1, "ts_date")), now);
    EXPECT_EQ(text(*w.dw_1, 1, "jdr"), "<null>");
    EXPECT_FALSE(w.st_sh->is_visible());
    EXPECT_EQ(rt::to_long(w.dw_1->item(1, "sh")), 0);
    // The card as the program filled it in is no edit: New asks nothing.
    press(*w.dw_button, "新单");
    EXPECT_TRUE(boxes().empty());
    // Typed work is dropped only when the question is answered No.
    w.dw_1->set_item(1, "ts_name", Value("丢弃"));
    // Answers count the buttons from the left: 1 is Yes, 2 No and 3 Cancel. An answer has to be
    // queued before the press that raises the question.
    front.answer(2);
    press(*w.dw_button, "新单");
    EXPECT_EQ(boxes(), (Strings{"新单/保存所做的改变?"}));
    EXPECT_EQ(w.dw_1->row_count(), 1);
    EXPECT_EQ(text(*w.dw_1, 1, "ts_name"), "<null>");
    EXPECT_EQ(text(*w.dw_1, 1, "jdr"), "王接待");
    EXPECT_EQ(w.st_sh->text(), "未 审 核");
}

// Follows one complaint through a first save, a refused save without changes, a silent save and a
// save with a null switch.
TEST_F(ReceptionTest, ReceptionSaveNumbersHeaderAndKeepsOnlyLinesWithText) {
    auto& w = open_window<reception::w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts");
    press(*w.dw_button, "新单");
    w.dw_1->set_item(1, "ts_name", Value("张三"));
    w.dw_2->set_item(1, "zy", Value("漆面划伤"));
    // Row 0 means append. The grid ends up with text in rows 1 and 4, spaces alone in row 2 and
    // nothing in row 3, so both kinds of blank line are tried.
    w.dw_2->insert_row(0);
    w.dw_2->set_item(2, "zy", Value("   "));
    w.dw_2->insert_row(0);
    w.dw_2->insert_row(0);
    w.dw_2->set_item(4, "zy", Value("等待太久"));
    press(*w.dw_button, "保存");
    EXPECT_EQ(boxes(), (Strings{"正在存盘.../存盘成功!"}));
    EXPECT_EQ(numbers(), (Strings{"TS2403160001"}));
    // The two counts together show that both stored lines carry the complaint's number and that no
    // line was stored without one.
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz where yw_code = 'TS2403160001'"), 2);
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz"), 2);
    // The blank lines leave the grid as well, not just the stored data.
    EXPECT_EQ(w.dw_2->row_count(), 2);
    // Nothing changed since: refused.
    press(*w.dw_button, "保存");
    EXPECT_EQ(boxes(), (Strings{"操作提示/没有修改数据，不能保存！"}));
    // A numbered complaint keeps its number, whatever its date; a new line gets the number.
    w.dw_1->set_item(1, "ts_date", Value(DateTime(rt::Date(2023, 1, 2))));
    const long added = w.dw_2->insert_row(0);
    w.dw_2->set_item(added, "zy", Value("补充"));
    // Triggered directly with 0, the save shows no boxes, so its return value of 1 is the sign of
    // success.
    EXPECT_EQ(rt::to_long(rt::trigger_event(w, "ue_save", {Value(std::int16_t{0})})), 1);
    EXPECT_TRUE(boxes().empty()) << "a silent save shows nothing";
    EXPECT_EQ(numbers(), (Strings{"TS2403160001"}));
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz where yw_code = 'TS2403160001'"), 3);
    // A null switch asks for the interactive save, as 1 does.
    w.dw_1->set_item(1, "fzr", Value("李四"));
    EXPECT_EQ(rt::to_long(rt::trigger_event(w, "ue_save", {Value::null(rt::ValueType::Integer)})), 1);
    EXPECT_EQ(boxes(), (Strings{"正在存盘.../存盘成功!"}));
}

// The typed date is still in the edit when the save starts. The number is built from the stored
// item, 2024-03-16, giving TS2403160001, while the row itself is saved with 2024-01-05.
TEST_F(ReceptionTest, ReceptionNumberTakesTheDateThatStoodBeforeThePendingEdit) {
    auto& w = open_window<reception::w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts");
    press(*w.dw_button, "新单");
    w.dw_1->set_item(1, "ts_name", Value("张三"));
    // Row and column have to be current and the control focused before typing, or the text would
    // not land in the date cell.
    w.dw_1->set_row(1);
    w.dw_1->set_column("ts_date");
    driver.focus(*w.dw_1);
    driver.type_cell(*w.dw_1, "2024-01-05");
    EXPECT_EQ(rt::to_long(rt::trigger_event(w, "ue_save", {Value(std::int16_t{1})})), 1);
    EXPECT_EQ(numbers(), (Strings{"TS2403160001"}));
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu where ts_date < '2024-02-01'"), 1)
        << "the edit itself is saved";
}

// 新单 is deliberately not pressed, so the receptionist is still null and both checks can fail in
// turn, complainant first.
TEST_F(ReceptionTest, ReceptionSaveChecksComplainantAndReceptionist) {
    auto& w = open_window<reception::w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts");
    // Some change is needed, or the save would stop earlier at the message that nothing was
    // modified.
    w.dw_2->set_item(1, "zy", Value("x"));
    press(*w.dw_button, "保存");
    EXPECT_EQ(boxes(), (Strings{"提示/投诉人不能为空！"}));
    w.dw_1->set_item(1, "ts_name", Value("张三"));
    press(*w.dw_button, "保存");
    EXPECT_EQ(boxes(), (Strings{"提示/接待人不能为空！"}));
    // The number is given after the checks, so a refused card has none and uses up no serial.
    EXPECT_EQ(text(*w.dw_1, 1, "yw_code"), "<null>");
    EXPECT_TRUE(numbers().empty());
}

// By the time the database turns down the last line, the save has already numbered the rows,
// dropped the blank line and written the header. All of that has to be undone, in the database and
// on the screen.
TEST_F(ReceptionTest, AFailedReceptionSaveWritesNothingAndKeepsTheRowsAsTheyWere) {
    auto& w = open_window<reception::w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts");
    press(*w.dw_button, "新单");
    w.dw_1->set_item(1, "ts_name", Value("张三"));
    w.dw_2->set_item(1, "zy", Value("好"));
    w.dw_2->insert_row(0);
    w.dw_2->insert_row(0);
    w.dw_2->set_item(3, "zy", Value("refused"));
    press(*w.dw_button, "保存");
    const Strings shown = boxes();
    ASSERT_FALSE(shown.empty());
    // Just the last box is compared, because the database error may show boxes of its own before
    // it.
    EXPECT_EQ(shown.back(), "正在存盘.../存盘失败，请稍后再存!");
    EXPECT_TRUE(numbers().empty()) << "the header written first is rolled back";
    EXPECT_EQ(text(*w.dw_1, 1, "yw_code"), "<null>");
    ASSERT_EQ(w.dw_2->row_count(), 3) << "the blank line is back";
    EXPECT_EQ(text(*w.dw_2, 1, "yw_code"), "<null>");
    // Corrected, the next save numbers it as the first.
    w.dw_2->set_item(3, "zy", Value("短"));
    press(*w.dw_button, "保存");
    EXPECT_EQ(boxes(), (Strings{"正在存盘.../存盘成功!"}));
    // The failed attempt left no row behind, so the serial is still 0001.
    EXPECT_EQ(numbers(), (Strings{"TS2403160001"}));
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz"), 2);
}

// If no number can be made, the save ends with -1 and a single message, and the card stays
// unnumbered.
TEST_F(ReceptionTest, AFailingNumberingStopsTheReceptionSave) {
    auto& w = open_window<reception::w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts");
    press(*w.dw_button, "新单");
    w.dw_1->set_item(1, "ts_name", Value("张三"));
    run("drop index VQ_kvrp_repair_shouhou_tousu_yw_code");
    run("alter table VQ_kvrp_repair_shouhou_tousu rename to gone");
    // Committed before the save, so that a rollback inside it cannot bring the old table name
    // back.
    commit();
    EXPECT_EQ(rt::to_long(rt::trigger_event(w, "ue_save", {Value(std::int16_t{1})})), -1);
    const Strings shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    // Compares the beginning alone, since further text follows the fixed message.
    EXPECT_EQ(shown[0].rfind("错误/生成投诉编号失败，不能保存！", 0), 0u);
    EXPECT_EQ(text(*w.dw_1, 1, "yw_code"), "<null>");
}

// Takes a card through the audit's refusals in order, then through a successful audit, and checks
// which controls the audit locks and which of them 新单 releases.
TEST_F(ReceptionTest, ReceptionAuditLocksTheComplaintAndRefusesAnUnsavedOne) {
    auto& w = open_window<reception::w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts");
    press(*w.dw_button, "新单");
    w.dw_1->set_item(1, "ts_name", Value("张三"));
    press(*w.dw_button, "审核");
    EXPECT_EQ(boxes(), (Strings{"提示/请先保存单据！"})) << "never saved: no number, nothing written";
    EXPECT_TRUE(numbers().empty());
    press(*w.dw_button, "保存");
    // Drops the save's own message so that the next check sees just what the audit shows.
    boxes();
    // Without a complainant the audit does nothing and says nothing.
    w.dw_1->set_item(1, "ts_name", Value(""));
    press(*w.dw_button, "审核");
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu where sh = 1"), 0);
    w.dw_1->set_item(1, "ts_name", Value("张三"));
    // One pending change (the header) is audited with it; the audit writes it.
    w.dw_1->set_item(1, "fzr", Value("赵经理"));
    press(*w.dw_button, "审核");
    EXPECT_EQ(boxes(), (Strings{"提示/已审核成功！"}));
    // The flag, the auditor and the pending change to fzr have to be in the same row: the audit
    // stores the edit along with its own columns.
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu where sh = 1 and shr = '王接待' and fzr = "
                    "'赵经理'"),
              1);
    EXPECT_TRUE(w.st_sh->is_visible());
    EXPECT_EQ(w.st_sh->text(), "已 审 核");
    // Delete, save and audit are switched off together, and header and lines are protected too, so
    // an audited complaint cannot be changed through this window.
    for (int b : {2, 3, 6})
        EXPECT_FALSE(w.dw_button->is_button_enabled(b));
    EXPECT_TRUE(w.dw_1->is_edit_protected());
    EXPECT_TRUE(w.dw_2->is_edit_protected());
    // New leaves the audit button as the audit left it.
    press(*w.dw_button, "新单");
    EXPECT_FALSE(w.dw_button->is_button_enabled(6));
    EXPECT_TRUE(w.dw_button->is_button_enabled(3));
    EXPECT_FALSE(w.dw_1->is_edit_protected());
}

// Finds an audited complaint, cancels, finds an open one and then looks for a number that does not
// exist, all in the same window. Each find must therefore also undo the locks set by the one
// before.
TEST_F(ReceptionTest, ReceptionFindShowsTheAuditStateAndACancelChangesNothing) {
    complaint("TS2403010001", 1);
    line("TS2403010001", "一");
    complaint("TS2403010002", 0);
    commit();
    auto& w = open_window<reception::w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts");
    query_answer() = "TS2403010001";
    press(*w.dw_button, "查询单据");
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].dw_object, "dw_car_crm_shouhou_tousu_find");
    // The dialog is handed the window's own header control, not a copy.
    EXPECT_EQ(seen()[0].dw, w.dw_1);
    EXPECT_EQ(text(*w.dw_1, 1, "yw_code"), "TS2403010001");
    EXPECT_EQ(w.dw_2->row_count(), 1);
    EXPECT_TRUE(w.st_sh->is_visible());
    EXPECT_FALSE(w.dw_button->is_button_enabled(3));
    query_answer() = "";
    press(*w.dw_button, "查询单据");
    EXPECT_EQ(w.dw_1->row_count(), 1) << "a cancelled find adds no row";
    EXPECT_TRUE(w.st_sh->is_visible());
    query_answer() = "TS2403010002";
    press(*w.dw_button, "查询单据");
    EXPECT_FALSE(w.st_sh->is_visible());
    for (int b : {2, 3, 6})
        EXPECT_TRUE(w.dw_button->is_button_enabled(b));
    query_answer() = "TS9999";
    press(*w.dw_button, "查询单据");
    // An unknown number empties both grids and leaves them unprotected, unlike a cancelled find,
    // which keeps the card shown.
    EXPECT_EQ(w.dw_1->row_count(), 0);
    EXPECT_EQ(w.dw_2->row_count(), 0);
    EXPECT_FALSE(w.dw_1->is_edit_protected());
}

TEST_F(ReceptionTest, ReceptionDeletionAsksRemovesHeaderAndLinesAndStartsANewCard) {
    complaint("TS2403010001");
    line("TS2403010001", "一");
    line("TS2403010001", "二");
    complaint("TS2403010002");
    commit();
    auto& w = open_window<reception::w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts");
    press(*w.dw_button, "删除");
    EXPECT_EQ(boxes(), (Strings{"提示/单号为空不能删除"}));
    // The refusal also beeps: one call, with the argument 5.
    EXPECT_EQ(front.beeps(), (std::vector<int>{5}));
    query_answer() = "TS2403010001";
    press(*w.dw_button, "查询单据");
    // This form of answer names the title and text it belongs to, so it cannot be spent on some
    // other box. 2 declines, and both complaints must still be there.
    front.answer(rt::ScriptedAnswer{2, "删除确认...", "真的要删除这条 '客户投诉接待 '吗?"});
    press(*w.dw_button, "删除");
    boxes();
    EXPECT_EQ(numbers(), (Strings{"TS2403010001", "TS2403010002"}));
    // No answer is scripted this time, so the question takes its default button, which goes ahead
    // with the deletion.
    press(*w.dw_button, "删除");
    EXPECT_EQ(boxes(), (Strings{"删除确认.../真的要删除这条 '客户投诉接待 '吗?", "提示/数据删除成功"}));
    EXPECT_EQ(numbers(), (Strings{"TS2403010002"}));
    // The complaint's two lines go with its header; no line stays behind without one.
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz"), 0);
    ASSERT_EQ(w.dw_1->row_count(), 1) << "the posted New has run";
    EXPECT_EQ(text(*w.dw_1, 1, "jdr"), "王接待");
}

TEST_F(ReceptionTest, PrintHandsTheNumberAndRowCountToThePrintChooser) {
    auto& w = open_window<reception::w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts");
    press(*w.dw_button, "打印");
    ASSERT_EQ(seen().size(), 1u);
    EXPECT_EQ(seen()[0].window_class, "win_report_choose_ckdj");
    EXPECT_EQ(seen()[0].retrieve1, "") << "an unsaved card has no number";
    EXPECT_EQ(seen()[0].retrieve5, "ts");
    EXPECT_EQ(seen()[0].dw_object, "d_car_crm_shouhou_tousu_print");
    EXPECT_EQ(seen()[0].name, "投诉打印");
    EXPECT_EQ(seen()[0].rowcount, 4);
    // Without a header row the print is refused before the chooser opens, so the log still holds
    // one entry.
    w.dw_1->reset();
    press(*w.dw_button, "打印");
    EXPECT_EQ(boxes(), (Strings{"提示/没有数据不能打印"}));
    EXPECT_EQ(seen().size(), 1u);
}

// Typing in the last line and pressing Enter adds an empty line below. The second half repeats
// this in row 1, now no longer the last, and the count must stay at 2.
TEST_F(ReceptionTest, LinesGridAppendsALineAfterAChangeInTheLast) {
    auto& w = open_window<reception::w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts");
    w.dw_2->set_row(1);
    w.dw_2->set_column("zy");
    driver.focus(*w.dw_2);
    driver.type_cell(*w.dw_2, "第一行");
    driver.press_in(*w.dw_2, rt::Key::Enter);
    EXPECT_EQ(w.dw_2->row_count(), 2);
    EXPECT_EQ(text(*w.dw_2, 1, "zy"), "第一行");
    // A change in an earlier line adds nothing.
    w.dw_2->set_row(1);
    w.dw_2->set_column("zy");
    driver.type_cell(*w.dw_2, "改");
    driver.press_in(*w.dw_2, rt::Key::Enter);
    EXPECT_EQ(w.dw_2->row_count(), 2);
}

// ---- the repair-order pick ----

class ReceptionPick : public ReceptionTest {
protected:
    // The four orders each probe one rule: W001 lies inside the period, W002 falls after 23:59:00
    // on the last day, W003 has xszt 0 and W004 is older than 30 days.
    void SetUp() override {
        ReceptionTest::SetUp();
        order("W001", "2024-03-10 08:00:00", 1);
        order("W002", "2024-03-16 23:59:30", 1);
        order("W003", "2024-03-12 09:00:00", 0);
        order("W004", "2024-02-01 09:00:00", 1);
        commit();
        // Besides the server time the clock is fixed as well; the pickers' starting dates, and
        // with them the listed period, depend on it.
        fix_clock(now);
    }
    // Owner, plate and jsd_id are derived from the order number, so a test can work out the
    // expected plate for whichever order was picked: W001 has 京AW001.
    void order(const char* number, const char* date, std::int32_t xszt) {
        run("insert into VQ_kvrp_wtd_repair_main ( yw_code, yw_date, cp, cz, xllb, jcr, xszt, jsd_id ) values ( :a, :b, "
            ":c, '车主" + std::string(number) + "', '保养', '小刘', :d, :e )",
            {Value(number), Value(date), Value(std::string("京A") + number), Value(xszt),
             Value(std::string("JS") + number)});
    }
    static Strings listed(const rt::DataWindowControl& dw) {
        Strings out;
        for (long r = 1; r <= dw.row_count(); ++r)
            out.push_back(text(dw, r, "yw_code"));
        // Sorted so that the comparison does not depend on the order in which the list shows its
        // rows.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ReceptionPick, PickerPeriodsFiltersAndAnswers) {
    auto& w = open_window<reception::w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts");
    // Filled while the picker is open and compared after it has closed, when its controls are
    // gone.
    Strings first, searched, filtered;
    // The script has to be registered before the click on b_1 below: that click opens the picker
    // modally and does not return until the script has closed it.
    driver.on_modal<reception::w_wtd_repair_query_wxkh>("w_wtd_repair_query_wxkh",
                                                        [&](reception::w_wtd_repair_query_wxkh& p) {
                                                            EXPECT_EQ(p.sle_1->border_style(), 5);
                                                            EXPECT_EQ(p.sle_cp->border_style(), 5);
                                                            EXPECT_EQ(p.st_9->font().face, "Arial");
                                                            EXPECT_EQ(p.st_9->text_color(), 255);
                                                            EXPECT_EQ(p.ln_1->line_color(), rt::color::WindowText);
                                                            EXPECT_EQ(p.ln_2->line_color(), rt::color::White);
                                                            first = listed(*p.dw_1);
                                                            // Pressed with nothing changed, so the search covers
                                                            // the pickers' own day and not the 30 days of the
                                                            // first list.
                                                            driver.click(*p.cb_5);
                                                            searched = listed(*p.dw_1);
                                                            driver.pick(*p.uo_1, rt::Date(2024, 3, 1));
                                                            // The spaces around the number must not count;
                                                            // trimmed, W00 matches the number of every order.
                                                            driver.type(*p.sle_1, "  W00  ");
                                                            driver.click(*p.cb_5);
                                                            // A space inside the text does count: the plates
                                                            // read 京AW001, without a gap, so nothing matches.
                                                            driver.type(*p.sle_cp, "A W");
                                                            driver.press(rt::Key::Enter);
                                                            EXPECT_EQ(p.dw_1->row_count(), 0);
                                                            driver.type(*p.sle_cp, "'W001");
                                                            driver.press(rt::Key::Enter);
                                                            EXPECT_EQ(p.dw_1->row_count(), 0) << "a quote is a character";
                                                            // A lone "%" clears the plate filter, so the listing
                                                            // below shows the result of the search by itself.
                                                            driver.type(*p.sle_cp, "%");
                                                            driver.press(rt::Key::Enter);
                                                            filtered = listed(*p.dw_1);
                                                            p.dw_1->set_row(1);
                                                            driver.click(*p.cb_2);
                                                        });
    driver.click_object(*w.dw_1, "b_1", 1);
    EXPECT_EQ(first, (Strings{"W001", "W002"})) << "30 days before to the day after, valid orders only";
    // Both pickers stand on 2024-03-16. The one valid order of that day is W002 at 23:59:30, half
    // a minute past the bound.
    EXPECT_EQ(searched, (Strings{})) << "the one day up to 23:59:00";
    EXPECT_EQ(filtered, (Strings{"W001"})) << "from the first day to 23:59:00 of the last";
    const std::string picked = text(*w.dw_1, 1, "wx_code");
    ASSERT_NE(picked, "<null>");
    // The picker returns just the number; the card looks up the remaining columns by it. Comparing
    // the plate with the number shows that they come from the same order.
    EXPECT_EQ(text(*w.dw_1, 1, "cp"), "京A" + picked);
    EXPECT_EQ(text(*w.dw_1, 1, "xllb"), "保养");
    EXPECT_EQ(text(*w.dw_1, 1, "jcr"), "小刘");
    EXPECT_FALSE(w.dw_1->item(1, "wx_date").is_null());
}

// The card starts with an order already entered, so an empty answer that overwrote it would show.
// OK on an empty list, the cancel button and the close box are tried in turn.
TEST_F(ReceptionPick, ACancelledPickLeavesTheCardAsItWas) {
    auto& w = open_window<reception::w_car_crm_shouhou_khts_toushu_add>("w_car_crm_shouhou_khts_toushu_add");
    w.dw_1->set_item(1, "wx_code", Value("W009"));
    w.dw_1->set_item(1, "cp", Value("京B1"));
    driver.on_modal<reception::w_wtd_repair_query_wxkh>("w_wtd_repair_query_wxkh",
                                                        [&](reception::w_wtd_repair_query_wxkh& p) {
                                                            driver.type(*p.sle_1, "none");
                                                            driver.click(*p.cb_5);
                                                            driver.click(*p.cb_2);
                                                            EXPECT_EQ(rt::window_instance("w_wtd_repair_query_wxkh"), &p)
                                                                << "OK on an empty list does nothing";
                                                            driver.click(*p.cb_3);
                                                        });
    driver.click_object(*w.dw_1, "b_1", 1);
    EXPECT_EQ(text(*w.dw_1, 1, "wx_code"), "W009");
    EXPECT_EQ(text(*w.dw_1, 1, "cp"), "京B1");
    // The close box answers an empty key as well.
    driver.on_modal<reception::w_wtd_repair_query_wxkh>("w_wtd_repair_query_wxkh",
                                                        [&](reception::w_wtd_repair_query_wxkh& p) {
                                                            driver.close_box(p);
                                                        });
    driver.click_object(*w.dw_1, "b_1", 1);
    // The result is still in the message object after the window has closed. It must be a
    // StrSelect even though no button was pressed.
    auto* answer = dynamic_cast<host::StrSelect*>(rt::message()->power_object_parm().get());
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->ls_code, "");
    EXPECT_EQ(text(*w.dw_1, 1, "cp"), "京B1");
    // A double click on the header picks the current row.
    driver.on_modal<reception::w_wtd_repair_query_wxkh>("w_wtd_repair_query_wxkh",
                                                        [&](reception::w_wtd_repair_query_wxkh& p) {
                                                            ASSERT_EQ(p.dw_1->row_count(), 2);
                                                            p.dw_1->set_row(2);
                                                            // Row 0 is the heading. The picker ignores the
                                                            // clicked row and answers with row 2, made current
                                                            // on the line before.
                                                            driver.double_click_object(*p.dw_1, "yw_date_t", 0);
                                                        });
    driver.click_object(*w.dw_1, "b_1", 1);
    // The test does not say which order stands in row 2; it checks that the old one was replaced
    // and that the plate fits the new one.
    EXPECT_NE(text(*w.dw_1, 1, "wx_code"), "W009");
    EXPECT_EQ(text(*w.dw_1, 1, "cp"), "京A" + text(*w.dw_1, 1, "wx_code"));
}

// ---- the single card and the locator ----

TEST_F(ReceptionTest, SingleCardOpensReadyAndSavesWithItsOwnNumberOnce) {
    // Unlike the reception window, the single card opens as if 新单 had been pressed, with the
    // receptionist filled in. Audit stays disabled, as there is nothing stored to audit yet.
    auto& w = open_window<reception::w_car_crm_shouhou_khts_toushu_add>("w_car_crm_shouhou_khts_toushu_add");
    EXPECT_EQ(text(*w.dw_1, 1, "jdr"), "王接待");
    EXPECT_EQ(rt::to_datetime(w.dw_1->item(1, "ts_date")), now);
    EXPECT_FALSE(w.dw_button->is_button_enabled(6));
    press(*w.dw_button, "保存");
    EXPECT_EQ(boxes(), (Strings{"提示/投诉人不能为空！"})) << "the new card's receptionist and date count as changes";
    w.dw_1->set_item(1, "ts_name", Value("张三"));
    // Answers No to the question whether to audit at once, which the interactive save asks after
    // storing the card.
    front.answer(2);
    press(*w.dw_button, "保存");
    const Strings shown = boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "正在存盘.../存盘成功!是否立即审核客户投诉接待?\n选择<是>--该单据将会立即生效;\n选择<否>--只保存当前单据但不"
                        "生效，只到审核后，该单据才会生效！\n在下次打开未审核的单据时，您可以进行审核！");
    // Index 1 because the refusal for the missing complainant was box 0. The default is button 2,
    // No, so pressing Enter does not audit by accident.
    EXPECT_EQ(front.boxes()[1].request.default_button, 2);
    EXPECT_EQ(front.boxes()[1].request.icon, rt::Icon::Question);
    EXPECT_EQ(shown[1], "提示/数据保存成功");
    EXPECT_TRUE(w.dw_button->is_button_enabled(6));
    EXPECT_EQ(numbers(), (Strings{"TS2024031600017"}));
    // Saved again it keeps its number.
    random_part = 42;
    w.dw_1->set_item(1, "ts_phone", Value("13800000000"));
    EXPECT_EQ(rt::to_long(rt::trigger_event(w, "ue_save", {Value(std::int16_t{0})})), 1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(numbers(), (Strings{"TS2024031600017"}));
    // A null switch asks the audit question as 1 does.
    w.dw_1->set_item(1, "ts_phone", Value("13900000000"));
    front.answer(2);
    EXPECT_EQ(rt::to_long(rt::trigger_event(w, "ue_save", {Value::null(rt::ValueType::Integer)})), 1);
    const Strings asked = boxes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].rfind("正在存盘.../存盘成功!是否立即审核", 0), 0u);
    EXPECT_EQ(asked[1], "提示/数据保存成功");
    press(*w.dw_button, "保存");
    EXPECT_EQ(boxes(), (Strings{"操作提示/没有修改数据，不能保存！"}));
    // A card the database refuses keeps no number and is not reported as saved.
    press(*w.dw_button, "新单");
    w.dw_1->set_item(1, "ts_name", Value("王五"));
    // The schema turns this value down, so the save fails in the database and not in the window's
    // own checks.
    w.dw_1->set_item(1, "ts_phone", Value("refused"));
    press(*w.dw_button, "保存");
    EXPECT_EQ(boxes().back(), "存盘失败.../请检查输入是否正确!");
    EXPECT_EQ(text(*w.dw_1, 1, "yw_code"), "<null>");
    EXPECT_EQ(numbers(), (Strings{"TS2024031600017"}));
    // A second card of the day gets the next serial; the refused card is given up.
    front.answer(2);
    press(*w.dw_button, "新单");
    w.dw_1->set_item(1, "ts_name", Value("李四"));
    // Yes this time: the save goes straight on to the audit, so the last box is the audit's
    // message.
    front.answer(1);
    press(*w.dw_button, "保存");
    EXPECT_EQ(boxes().back(), "提示/已审核成功！");
    // Serial 0002 followed by 42. The refused card took no serial, since nothing of it was stored.
    EXPECT_EQ(numbers(), (Strings{"TS2024031600017", "TS20240316000242"}));
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu where sh = 1"), 1);
    EXPECT_TRUE(w.dw_1->is_edit_protected());
    EXPECT_TRUE(w.st_sh->is_visible());
    for (int b : {2, 3, 6})
        EXPECT_FALSE(w.dw_button->is_button_enabled(b));
    // New unlocks the card and leaves the stamp and the audit button as they were.
    press(*w.dw_button, "新单");
    EXPECT_TRUE(w.st_sh->is_visible());
    EXPECT_EQ(w.st_sh->text(), "已 审 核");
    EXPECT_FALSE(w.dw_1->is_edit_protected());
    for (int b : {2, 3, 4})
        EXPECT_TRUE(w.dw_button->is_button_enabled(b));
    EXPECT_FALSE(w.dw_button->is_button_enabled(6));
    // The audit button enabled by a save answered No stays enabled; the unsaved card is not audited.
    w.dw_1->set_item(1, "ts_name", Value("赵六"));
    // A different random part, so the third card's ending differs from those of the first two.
    random_part = 5;
    front.answer(2);
    press(*w.dw_button, "保存");
    boxes();
    press(*w.dw_button, "新单");
    EXPECT_TRUE(w.dw_button->is_button_enabled(6));
    w.dw_1->set_item(1, "ts_name", Value("钱七"));
    press(*w.dw_button, "审核");
    EXPECT_EQ(boxes(), (Strings{"提示/请先保存单据！"}));
    // Still one audited complaint: neither the card saved with No nor the unsaved one was marked.
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu where sh = 1"), 1);
}

// The complaint has a header and no lines; the deletion must succeed all the same and then leave a
// fresh card.
TEST_F(ReceptionTest, SingleCardDeletesAComplaintWithoutLines) {
    complaint("TS2024030100011", 0);
    commit();
    auto& w = open_window<reception::w_car_crm_shouhou_khts_toushu_add>("w_car_crm_shouhou_khts_toushu_add");
    // The real locator runs here. Its OK button returns the current row, and with one complaint
    // stored no row has to be selected first.
    driver.on_modal<reception::w_wtd_repair_query_ts>("w_wtd_repair_query_ts", [&](reception::w_wtd_repair_query_ts& l) {
        EXPECT_EQ(l.title(), "记录定位");
        driver.click(*l.cb_2);
    });
    press(*w.dw_button, "查询单据");
    ASSERT_EQ(text(*w.dw_1, 1, "yw_code"), "TS2024030100011");
    press(*w.dw_button, "删除");
    EXPECT_EQ(boxes(), (Strings{"删除确认.../真的要删除这条 '客户投诉接待 '吗?", "提示/数据删除成功"}));
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(w.dw_1->row_count(), 1);
}

// Covers the two ways typed work can be lost, a find and closing the window, with each possible
// answer to the question.
TEST_F(ReceptionTest, SingleCardAsksBeforeAFindOrClosingDropsWhatWasTyped) {
    complaint("TS2024030100011", 0);
    commit();
    auto& w = open_window<reception::w_car_crm_shouhou_khts_toushu_add>("w_car_crm_shouhou_khts_toushu_add");
    // Registers a locator script that accepts the current row. It is called again before each
    // find, because a script is tied to the next opening of the window.
    const auto pick_first = [&] {
        driver.on_modal<reception::w_wtd_repair_query_ts>("w_wtd_repair_query_ts",
                                                          [&](reception::w_wtd_repair_query_ts& l) { driver.click(*l.cb_2); });
    };
    // Nothing typed: the find replaces the card without a question.
    pick_first();
    press(*w.dw_button, "查询单据");
    EXPECT_TRUE(boxes().empty());
    ASSERT_EQ(text(*w.dw_1, 1, "yw_code"), "TS2024030100011");
    // Typed: Cancel keeps it, No lets the find replace it.
    w.dw_1->set_item(1, "ts_zy", Value("刹车异响"));
    // 3 is Cancel: the find is given up and the typed text stays on the card.
    front.answer(3);
    pick_first();
    press(*w.dw_button, "查询单据");
    EXPECT_EQ(boxes(), (Strings{"查询单据/保存所做的改变?"}));
    EXPECT_EQ(text(*w.dw_1, 1, "ts_zy"), "刹车异响");
    // 2 is No: the find goes ahead, and the card is read from the database again, where ts_zy was
    // never stored.
    front.answer(2);
    pick_first();
    press(*w.dw_button, "查询单据");
    EXPECT_EQ(boxes(), (Strings{"查询单据/保存所做的改变?"}));
    EXPECT_EQ(text(*w.dw_1, 1, "ts_zy"), "<null>");
    // Closing: Yes saves (the save's own audit question answered No), then the window closes.
    w.dw_1->set_item(1, "ts_zy", Value("修后三天复发"));
    // Answers are used in the order queued: Yes to saving before closing, then No to the audit
    // question that this save asks.
    front.answer(1);
    front.answer(2);
    press(*w.dw_button, "退出");
    const Strings asked = boxes();
    // The close question, the save with its audit question and the final success message. The
    // middle one is checked in full by the single-card save test.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], "关闭/保存所做的改变?");
    EXPECT_EQ(asked[2], "提示/数据保存成功");
    // A null instance shows that the window has really closed once the save succeeded.
    EXPECT_EQ(rt::window_instance("w_car_crm_shouhou_khts_toushu_add"), nullptr);
    EXPECT_EQ(db_text("select ts_zy from VQ_kvrp_repair_shouhou_tousu"), "修后三天复发");
}

TEST_F(ReceptionTest, LocatorNarrowsByStateAndNumberAndAnswersTheCurrentRow) {
    complaint("TS2403010001", 1);
    complaint("TS2403010002", 0);
    // The quote here is in the name, not in the number, so the search for a quote below must find
    // nothing.
    complaint("TS2403020003", 0, "O'Brien");
    commit();
    auto& w = open_window<reception::w_car_crm_shouhou_khts_toushu_add>("w_car_crm_shouhou_khts_toushu_add");
    driver.on_modal<reception::w_wtd_repair_query_ts>("w_wtd_repair_query_ts", [&](reception::w_wtd_repair_query_ts& l) {
        EXPECT_EQ(l.dw_1->row_count(), 3) << "nothing shared with the card: the locator lists every complaint";
        driver.pick(*l.ddlb_1, "已审核");
        EXPECT_EQ(l.dw_1->row_count(), 1);
        driver.pick(*l.ddlb_1, "未审核");
        EXPECT_EQ(l.dw_1->row_count(), 2);
        // Trimmed to 0200, which occurs in TS2403020003 but not in the other two numbers.
        driver.type(*l.sle_1, "  0200  ");
        driver.click(*l.cb_5);
        EXPECT_EQ(l.dw_1->row_count(), 1) << "the number replaces the state filter";
        driver.type(*l.sle_1, "'");
        driver.click(*l.cb_5);
        EXPECT_EQ(l.dw_1->row_count(), 0) << "a quote is searched for, not an error";
        // An empty box gives the pattern "%", and with the state filter already replaced all three
        // complaints are back.
        driver.type(*l.sle_1, "");
        driver.click(*l.cb_5);
        EXPECT_EQ(l.dw_1->row_count(), 3);
        // Row 2 is TS2403010002; the check after the locator closes depends on this row order.
        l.dw_1->set_row(2);
        driver.click(*l.cb_2);
    });
    press(*w.dw_button, "查询单据");
    EXPECT_EQ(text(*w.dw_1, 1, "yw_code"), "TS2403010002");
    // Cancel: nothing changes, no row added.
    driver.on_modal<reception::w_wtd_repair_query_ts>("w_wtd_repair_query_ts",
                                                      [&](reception::w_wtd_repair_query_ts& l) { driver.click(*l.cb_3); });
    press(*w.dw_button, "查询单据");
    EXPECT_EQ(w.dw_1->row_count(), 1);
    EXPECT_EQ(text(*w.dw_1, 1, "yw_code"), "TS2403010002");
}

} // namespace
