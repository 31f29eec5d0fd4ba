// The complaint handling windows driven as a user drives them, on a fresh workshop database with
// a fixed server clock: the handling window's numbering, line cleaning and save, the document
// operations, the audit, the repair-order pick, the drop-down calendar, the handling entry, the
// viewing window and the complaint search.

#include "complaint/handling/complaint_card.h"
#include "complaint/handling/windows.h"
#include "complaint/reception/windows.h"
#include "complaint/reception/refused_complaints_test.h"
#include "database/dialect.h"
#include "host/login.h"
#include "host/structures.h"
#include "host/uo_comctl_month_fordw.h"
#include "runtime/dw/datastore.h"
#include "runtime/object/event_dispatch.h"
#include "shell/system_window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using rt::Date;
using rt::DateTime;
using rt::Time;
using rt::Value;

// What a stood-in dialog was opened with, and what it answers.
struct Stand {
    // Class names in the order the dialogs were opened. The name is pushed before the dialog picks
    // its answer, so a dialog that only closes is counted as well.
    std::vector<std::string> opened;
    // Returned as a plain string, and to w_wtd_repair_query_ts too. An empty string plays the
    // cancelled find: the find test expects the card, its lock and its stamp to stay as the
    // previous case left them.
    std::string find_answer;       // w_query_order
    // False closes the dialog with no structure at all, which is a different cancel from a
    // structure whose ls_code is empty. The pick test runs both.
    bool pick_answers{true};       // w_wtd_repair_query_wxkh: a structure at all
    std::string pick_key;          // its ls_code
    // This field and the ones after it flow the other way: the dialog copies them out of the
    // structure it was opened with, so a test can check what the window handed over.
    std::string print_number;      // win_report_choose_ckdj: retrieve1
    std::string print_object, print_kind, print_name;
    // Taken from the global gi_rowcount at the moment the print dialog opens, because the count
    // does not travel in the print structure. The print test expects 4 for a card of one row: 1 +
    // 3.
    std::int32_t print_rowcount{0};
    std::string query_object;      // w_query_order: str_query.dw_object
    // Kept to compare addresses with the window's dw_1. It owns nothing, so it must not be
    // followed once the window that holds the control has closed.
    rt::Object* query_dw{nullptr};
};

// The runtime creates the dialogs by class name, so a test has no dialog object to prepare or to
// ask. Both sides meet in this one static instead. It outlives a single test, which is why the
// fixture's constructor replaces it with a fresh Stand.
Stand& stand() {
    static Stand s;
    return s;
}

// One class plays every dialog registered in stand_ins(): the name it was opened under decides
// what it records and how it closes. A new dialog needs its name in that list, and a branch here
// only if it must answer something.
class handling_dialog : public shell::test::stand_in_dialog {
protected:
    // Each path ends by closing the dialog, so the window code that opened it can go on within the
    // same press or trigger. A branch that forgot to close would leave that code waiting for an
    // answer.
    void answer(const shell::test::DialogOpening& opening) override {
        const std::string& name = opening.window_class;
        stand().opened.push_back(name);
        rt::Object* parm = opening.object_parm;
        if (name == "w_query_order" || name == "w_wtd_repair_query_ts") {
            // With a parameter of another type the cast yields null and the recorded fields keep
            // their earlier values. A wrong structure therefore shows up as a failed comparison in
            // the test, not as a crash here.
            if (auto* q = dynamic_cast<host::StrQuery*>(parm)) {
                stand().query_object = q->dw_object;
                stand().query_dw = q->dw.get();
            }
            rt::close_with_return(*this, stand().find_answer);
        } else if (name == "win_report_choose_ckdj") {
            if (auto* p = dynamic_cast<host::StrPrint*>(parm)) {
                stand().print_number = p->retrieve1;
                stand().print_object = p->dw_object;
                stand().print_kind = p->retrieve5;
                stand().print_name = p->name;
            }
            stand().print_rowcount = rt::to_long(rt::globals().get("gi_rowcount"));
            rt::close(*this);
        } else if (name == "w_wtd_repair_query_wxkh") {
            if (!stand().pick_answers) {
                // The early return matters: without it the dialog would go on to close a second
                // time, now with a structure.
                rt::close(*this);
                return;
            }
            auto answer = rt::create_object_as<host::StrSelect>("str_select");
            answer->ls_code = stand().pick_key;
            // The structure is handed over by move under its base type, so `answer` is empty after
            // this line. Anything to be set on it must be set before.
            rt::close_with_return(*this, std::unique_ptr<rt::Object>(std::move(answer)));
        } else {
            // Registered dialogs that need no answer close at once. They still appear in `opened`,
            // so a test can tell that one was shown.
            rt::close(*this);
        }
    }
};

class HandlingTest : public shell::test::SystemWindowTest {
protected:
    HandlingTest() {
        // The static still holds the answers and records of the test that ran before in this
        // process. Without the reset a leftover find_answer would make a find succeed that the
        // test meant to cancel.
        stand() = Stand{};
        runtime.globals().declare("is_shoujicount", Value(std::int16_t{0}));
        runtime.globals().declare("is_电话号码", Value(std::string()));
        runtime.globals().declare("is_报表标题", Value(std::string("测试汽修厂")));
        runtime.globals().declare("gi_rowcount", Value(std::int32_t{0}));
        // The id becomes part of every number this operator's first save makes: TS, the date as
        // 261226, OP and the serial 0001 give TS261226OP0001. The name lands in jdr of a new card
        // and in shr of an audited one.
        runtime.globals().set("gs_operid", Value(std::string("OP")));
        runtime.globals().set("gs_opername", Value(std::string("王经理")));
    }

    // Adds to the base tables the rules by which the database refuses certain values. The
    // failed-save tests lean on them with a line summary or a handler of "refused", which passes
    // the window's own checks and is turned down at the write.
    std::string ddl() const override {
        return SystemWindowTest::ddl() + reception::test::refused_complaints_ddl();
    }

    // Each name listed here is opened as a handling_dialog in place of the real window. A test
    // that reaches a further dialog has to add its name first.
    void stand_ins(rt::Library& library) override {
        shell::test::add_stand_ins<handling_dialog>(
            library, {"w_query_order", "w_wtd_repair_query_ts", "win_report_choose_ckdj", "w_wtd_repair_query_wxkh", "w_dw_statistic",
                      "w_dw_export", "w_set_dwfilter", "w_dw_replace", "w_set_dwsort", "w_printtool"});
    }

    // The base goes first, and the clock is fixed on what it has set up. `now` can be used here
    // although it is declared last in the class, because members are initialised before SetUp
    // runs.
    void SetUp() override {
        SystemWindowTest::SetUp();
        fix_server_time(now);
    }

    // Runs a statement and commits it.
    void run(const std::string& statement, std::initializer_list<Value> args = {}) {
        // Hides the base's run() to add a COMMIT. Rows prepared without one would vanish with the
        // first rollback of a failed save, and a second connection would not see them. A failing
        // ASSERT ends only this helper, not the test that called it.
        SystemWindowTest::run(statement, args);
        ASSERT_EQ(sqlca().commit(), 0);
    }
    // A stored complaint.
    void complaint(const char* code, Value name, std::int32_t sh, Value jdr = Value("王经理"),
                   DateTime date = DateTime(Date(2026, 12, 20), Time(9, 0, 0))) {
        // The handled flag starts at 0, so a test can read ischuli afterwards to learn whether a
        // save set it. The name is a Value and not a string because some tests need a complaint
        // whose ts_name is null.
        run("insert into VQ_kvrp_repair_shouhou_tousu ( yw_code, ts_name, jdr, ts_date, sh, ischuli ) values ( :c, "
            ":n, :j, :d, :s, 0 )",
            {Value(code), name, jdr, Value(date), Value(sh)});
    }
    // Stores a line with its number and summary and no solution. The complaint itself is not
    // checked or created, so a test calls complaint() with the same code.
    void line(const char* code, const char* zy) {
        run("insert into VQ_kvrp_repair_shouhou_tousu_bz ( yw_code, zy ) values ( :c, :z )", {Value(code), Value(zy)});
    }

    std::vector<std::string> box_texts() const {
        std::vector<std::string> out;
        for (const auto& b : front.boxes())
            out.push_back(b.request.text);
        return out;
    }
    // Fires an event by its name, which also reaches events whose button is disabled or absent.
    // The lambda has finished when run() returns, so the result captured by reference is already
    // filled.
    Value trigger(rt::Object& target, const char* event, std::initializer_list<Value> args = {}) {
        Value result;
        runtime.loop().run(event, [&] { result = rt::trigger_event(target, event, args); });
        return result;
    }
    // The number travels as the string parameter that open() reads, so it has to be given with the
    // opening and cannot be set afterwards. An empty number opens a new card in the entry window.
    // The returned reference is good until the window closes.
    template <class W> W& open_with(const char* window_class, const std::string& number) {
        runtime.loop().run("open", [&] { rt::open_with_parm(window_class, rt::OpenParm(number)); });
        return driver.window_as<W>(window_class);
    }

    // What the windows take for the server's time. Its date gives the 261226 in expected numbers,
    // and tests compare ts_date, sh_date and the calendar's starting value with it.
    const DateTime now{Date(2026, 12, 26), Time(10, 30, 0)};
};

using Chuli = handling::w_car_crm_shouhou_khts_chuli;
using Edit = handling::w_car_crm_shouhou_khts_toushu_edit;
using View = handling::w_car_crm_shouhou_khts_toushu_view;
using Search = handling::w_car_crm_shouhou_toushu_search_new;

class HandlingWindow : public HandlingTest {
protected:
    Chuli& open_chuli() {
        driver.open("w_car_crm_shouhou_khts_chuli");
        return driver.window_as<Chuli>("w_car_crm_shouhou_khts_chuli");
    }
    // Types a value into a cell of the current card row.
    void card(Chuli& w, const char* column, const char* text) {
        // Writes into the buffer directly, so neither the typing limits nor the item-changed event
        // come into play. That is how a test can place a value longer than the cell would let a
        // person type.
        w.dw_1->set_item(w.dw_1->current_row(), column, Value(text));
    }
    // Appends rows until the wanted one exists, so row 3 on a window with one line makes two more.
    // Rows passed over stay blank. Since the item-changed event does not run, no extra blank line
    // is appended behind the last one, and row counts stay what the test asked for.
    void line_text(Chuli& w, long row, const char* column, Value text) {
        while (w.dw_2->row_count() < row)
            w.dw_2->insert_row(0);
        w.dw_2->set_item(row, column, text);
    }
};

// ---- the handling window ----

TEST_F(HandlingWindow, OpensABlankCardWithTheDateAndTheReceptionistAndItsToolbar) {
    Chuli& w = open_chuli();
    EXPECT_EQ(w.title(), "客户投诉接待");
    const std::vector<std::string> captions{"新单", "删除", "保存", "打印", "查询单据", "审核", "退出"};
    const std::vector<std::string> events{"Ue_insert", "ue_delete", "ue_save", "ue_print", "ue_find", "ue_sh", "ue_close"};
    // ASSERT and not EXPECT, because the loop below reads positions 1 to 7. Toolbar positions
    // count from 1 and the vectors from 0, hence i - 1.
    ASSERT_EQ(w.dw_button->button_count(), 7);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(w.dw_button->caption(i), captions[i - 1]);
        EXPECT_EQ(w.dw_button->event_name(i), events[i - 1]);
        EXPECT_EQ(w.dw_button->tooltip(i), captions[i - 1]);
    }
    ASSERT_EQ(w.dw_1->row_count(), 1);
    EXPECT_EQ(w.dw_1->item_datetime(1, "ts_date"), Value(now));
    EXPECT_EQ(w.dw_1->item_string(1, "jdr"), Value("王经理"));
    EXPECT_TRUE(w.dw_1->item_string(1, "yw_code").is_null());
    // open() inserts one blank line so that the user can type at once. It is still new and
    // untouched, and so does not count as something to save.
    EXPECT_EQ(w.dw_2->row_count(), 1);
    EXPECT_FALSE(w.st_sh->is_visible());
    // The text is there from the start while the stamp is hidden, so the text alone does not tell
    // whether a complaint is audited. It is written with double blanks here and with single ones
    // in the entry window.
    EXPECT_EQ(w.st_sh->text(), "已  审  核");

    // The date and receptionist count as a change: the first test that stops is the complainant,
    // and only that one even without a receptionist.
    card(w, "jdr", "");
    // Boxes are scripted before the press, because the whole save runs inside it. Afterwards
    // answers_left() of 0 shows that the scripted box did appear, and the count of 1 that no
    // second one followed, such as one about the emptied jdr.
    expect_box("提示", "投诉人不能为空！");
    press(*w.dw_button, "保存");
    EXPECT_EQ(front.answers_left(), 0u);
    EXPECT_EQ(front.boxes().size(), 1u);
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu", {}), 0);
}

// The serial is found from the stored numbers that carry the operator's id in the right place.
// Each case stores some numbers, saves one new card and compares the number it was given.
TEST_F(HandlingWindow, FirstSaveNumbersOnFromThisOperatorsOwnNumbersOnly) {
    struct Case {
        const char* operid;
        std::vector<const char*> stored;
        const char* expected;
    };
    // An example of the reading: for operator 7, TS26120170003 is TS, 261201, 7 and 0003, so it
    // counts. TS2612010009 has no id between date and serial, and TS26120180005 belongs to
    // operator 8. The highest serial left is 3 and the new number ends in 0004. For 123456 the
    // number with 0999 belongs to 12345, so 0099 leads to 0100.
    const Case cases[] = {
        {"OP", {}, "TS261226OP0001"},
        // The date is not part of the condition.
        {"OP", {"TS250101OP0007"}, "TS261226OP0008"},
        // A reception number and another operator's number are not this operator's.
        {"OP", {"TS2612210012", "TS250101XY9999"}, "TS261226OP0001"},
        // Numeric ids: another operator's number, a single-card number, this operator's own.
        {"0001", {"TS26122600020001"}, "TS26122600010001"},
        {"0001", {"TS20261220000124", "TS26122600020077", "TS26120100010041"}, "TS26122600010042"},
        {"0002", {"TS26120100010041", "TS26122600020077"}, "TS26122600020078"},
        {"7", {"TS26120170003", "TS2612010009", "TS26120180005"}, "TS26122670004"},
        // Past 9999 in full.
        {"12", {"TS261201129999"}, "TS2612261210000"},
        {"123456", {"TS2612011234560099", "TS261201123450999"}, "TS2612261234560100"},
        // A number of an earlier, longer form stops growing: it runs on from its own serial.
        {"0001", {"TS261226000120002"}, "TS261226000120003"},
        // A stored number that differs only in the case of its letters is the same number to the
        // unique index: the next serial.
        {"OP", {"TS261226op0001"}, "TS261226OP0002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operid) + " -> " + c.expected);
        // The cases share one database, and a number left by the case before would raise the next
        // serial. Both tables are emptied and the deletion committed before the case stores its
        // own numbers.
        sqlca().execute("delete from VQ_kvrp_repair_shouhou_tousu");
        sqlca().execute("delete from VQ_kvrp_repair_shouhou_tousu_bz");
        sqlca().commit();
        runtime.globals().set("gs_operid", Value(std::string(c.operid)));
        // The stored complaints name another receptionist, yet this operator's numbers among them
        // count. Ownership is read from the number and not from jdr.
        for (const char* number : c.stored)
            complaint(number, Value("老客户"), 0, Value("别人"));
        Chuli& w = open_chuli();
        card(w, "ts_name", "张三");
        line_text(w, 1, "zy", Value("态度差"));
        expect_box("正在存盘...", "存盘成功!");
        press(*w.dw_button, "保存");
        EXPECT_EQ(w.dw_1->item_string(1, "yw_code"), Value(c.expected));
        // A count of exactly 1 says two things: the number reached the table, and it did not
        // double one of the stored ones. The line count below checks that the line was given the
        // same number in the same save.
        EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu where yw_code = :c", {Value(c.expected)}), 1);
        EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz where yw_code = :c",
                           {Value(c.expected)}),
                  1);
        EXPECT_EQ(front.answers_left(), 0u);
        // The card was just saved, so closing asks nothing, and the next case opens a window with
        // a blank card under the operator set for it.
        driver.close_box(w);
    }
}

TEST_F(HandlingWindow, ANumberLongerThanItsColumnStopsTheSaveAndWritesNothing) {
    // An eight-byte id fits with four serial digits; the serial after 9999 would make 21 bytes.
    runtime.globals().set("gs_operid", Value(std::string("00012345")));
    complaint("TS261201000123459999", Value("老客户"), 0);
    Chuli& w = open_chuli();
    card(w, "ts_name", "张三");
    line_text(w, 1, "zy", Value("态度差"));
    // A line with a solution but no summary, put here on purpose. The first save takes such lines
    // out before it asks for a number, so a failed numbering has to put this one back.
    line_text(w, 2, "jjfa", Value("只有方案"));
    // Lets the box appear without a script. Its title and text are read from the record of boxes
    // afterwards.
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    EXPECT_EQ(trigger(w, "ue_save", {Value(std::int16_t{1})}), Value(std::int32_t{-1}));
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_EQ(front.boxes()[0].request.title, "错误");
    EXPECT_EQ(front.boxes()[0].request.text,
              "生成投诉编号失败，不能保存！\n投诉编号 TS2612260001234510000 超过 20 个字节");
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu"), 1);
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz"), 0);
    EXPECT_TRUE(handling::is_empty(w.dw_1->item_string(1, "yw_code")));
    // Two lines again: the removed one had been recorded as row 2, one line was left, and 2 is
    // past the end, so put_back appended it. The solution compared next shows that its content
    // came back as well.
    EXPECT_EQ(w.dw_2->row_count(), 2);
    EXPECT_EQ(column(*w.dw_2, "jjfa")[1], "只有方案");
}

// Another desk stores the number this card was given after the card was numbered: the card's
// update tells it apart from other failures, without the grid's box, so the save can go on to the
// next number.
TEST_F(HandlingWindow, ANumberAnotherDeskStoredMeanwhileIsToldApartQuietly) {
    Chuli& w = open_chuli();
    card(w, "ts_name", "张三");
    // Set by hand in place of the numbering in ue_save, to freeze the moment between a number
    // being made and the card being written.
    card(w, "yw_code", "TS261226OP0005");
    rt::Transaction desk;
    // A connection of its own to the same database file. What it commits is out of reach of the
    // rollbacks on sqlca() further down, just as another desk's work would be.
    db::test::configure(desk, database_file());
    ASSERT_EQ(desk.connect(), 0) << desk.sql_err_text();
    ASSERT_EQ(desk.execute("insert into VQ_kvrp_repair_shouhou_tousu ( yw_code, ts_name ) values ( 'TS261226OP0005', "
                           "'别的' )"),
              0);
    ASSERT_EQ(desk.commit(), 0);
    desk.disconnect();
    // True asks for quiet handling of a number that is already stored. ue_save passes true while
    // it still has tries left, because NumberTaken is the one result that lets it go round again
    // with the next serial.
    EXPECT_EQ(reception::update_numbered_card(*w.dw_1, sqlca(), true), reception::CardWrite::NumberTaken);
    EXPECT_TRUE(front.boxes().empty());
    // The refused insert leaves the transaction open. It has to be ended before the next attempt,
    // as ue_save does after each failed try.
    sqlca().rollback();
    // Not quiet (the last try), or another failure: the grid's own box.
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    // The same collision, but now reported as Failed and with the grid's box. That is how
    // ue_save's last try ends the loop instead of asking for yet another number.
    EXPECT_EQ(reception::update_numbered_card(*w.dw_1, sqlca(), false), reception::CardWrite::Failed);
    sqlca().rollback();
    card(w, "yw_code", "TS261226OP0006");
    // The number is free by now, and thirty digits do not fit a phone column of 20 bytes. The
    // failure has another cause than the number, so even a quiet call must show it.
    card(w, "ts_phone", std::string(30, '9').c_str());
    EXPECT_EQ(reception::update_numbered_card(*w.dw_1, sqlca(), true), reception::CardWrite::Failed);
    sqlca().rollback();
    // One box for the loud collision and one for the phone; the quiet collision left none.
    ASSERT_EQ(front.boxes().size(), 2u);
    for (const auto& box : front.boxes())
        EXPECT_EQ(box.request.title, "数据库错误");
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu"), 1);
}

TEST_F(HandlingWindow, FirstSaveKeepsOnlyLinesWithASummaryAndLaterLinesGetTheNumberToo) {
    Chuli& w = open_chuli();
    card(w, "ts_name", "张三");
    line_text(w, 1, "zy", Value("等待太久"));
    // Blanks only. The save trims before it tests, so this line counts as having no summary and
    // goes, like the solution without a summary in row 3.
    line_text(w, 2, "zy", Value("   "));
    line_text(w, 3, "jjfa", Value("只有方案"));
    line_text(w, 4, "zy", Value("价格高"));
    w.dw_2->insert_row(0); // the trailing blank line
    ASSERT_EQ(w.dw_2->row_count(), 5);
    expect_box("正在存盘...", "存盘成功!");
    press(*w.dw_button, "保存");
    // The removal steps back one row after each deletion, or the line that moves up would be
    // skipped. Of five rows, row 2 goes, then the old row 3, which now stands at 2; the fourth
    // stays as the new row 2; the blank fifth goes last. Their recorded places are 2, 3 and 5,
    // counted as before the save.
    EXPECT_EQ(column(*w.dw_2, "zy"), (std::vector<std::string>{"等待太久", "价格高"}));
    EXPECT_EQ(column(*w.dw_2, "yw_code"), (std::vector<std::string>{"TS261226OP0001", "TS261226OP0001"}));

    // Nothing changed since: refused; a line added now is stored under the card's number.
    expect_box("操作提示", "没有修改数据，不能保存！");
    // A successful save settles the forms, so their rows no longer count as modified and a second
    // save finds nothing to write.
    EXPECT_EQ(trigger(w, "ue_save", {Value(std::int16_t{1})}), Value(std::int32_t{-1}));
    // Row 3 does not exist yet and is appended without a number. The card already has one, so this
    // save makes no new number and copies the card's onto the line; without it the row would not
    // be found under this complaint.
    line_text(w, 3, "zy", Value("后补"));
    // abswitch 0: saved and committed without the success box.
    EXPECT_EQ(trigger(w, "ue_save", {Value(std::int16_t{0})}), Value(std::int32_t{1}));
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz where yw_code = 'TS261226OP0001'"), 3);
    EXPECT_EQ(front.answers_left(), 0u);
    // The success box of the first save and the refusal of the second. The third save succeeded
    // with switch 0 and added none.
    EXPECT_EQ(front.boxes().size(), 2u);
}

TEST_F(HandlingWindow, AFailedSaveRollsBackAndLeavesTheCardAsItWas) {
    Chuli& w = open_chuli();
    card(w, "ts_name", "张三");
    line_text(w, 1, "zy", Value("太慢"));
    line_text(w, 2, "jjfa", Value("先记下的方案"));
    // The database turns this summary down. The card itself has been accepted by then, in the same
    // transaction, which makes this a test of the rollback and not only of the refusal.
    line_text(w, 3, "zy", Value("refused"));
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    EXPECT_EQ(trigger(w, "ue_save", {Value(std::int16_t{1})}), Value(std::int32_t{-1}));
    ASSERT_FALSE(front.boxes().empty());
    // Looks at the last box, since the grid may report the database error in one of its own before
    // the window says that the save failed.
    EXPECT_EQ(front.boxes().back().request.text, "存盘失败，请稍后再存!");
    EXPECT_EQ(front.boxes().back().request.icon, rt::Icon::StopSign);
    // The card's insert went through and was then undone with the lines. A complaint stored
    // without its lines would show here as 1.
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu"), 0);
    EXPECT_TRUE(handling::is_empty(w.dw_1->item_string(1, "yw_code")));
    // Row 2 had been removed for lack of a summary, leaving two lines. Its recorded place 2 is
    // still within them, so it is inserted in front of the refused line, which moves back to row
    // 3. The correction below relies on that.
    EXPECT_EQ(column(*w.dw_2, "jjfa")[1], "先记下的方案");
    // Mended, the same card saves with the first number.
    w.dw_2->set_item(3, "zy", Value("改短了"));
    // The retry numbers from the start again. The failed attempt stored nothing, so the serial is
    // 0001 once more, and the line without a summary is left out this time.
    EXPECT_EQ(trigger(w, "ue_save", {Value(std::int16_t{0})}), Value(std::int32_t{1}));
    EXPECT_EQ(db_value("select yw_code from VQ_kvrp_repair_shouhou_tousu", {}), Value("TS261226OP0001"));
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz"), 2);
}

TEST_F(HandlingWindow, EnterAndTypingKeepABlankLineAtTheEnd) {
    Chuli& w = open_chuli();
    driver.focus(*w.dw_2);
    w.dw_2->set_column("zy");
    // Types into the cell without accepting it. The item-changed event comes with the key that
    // leaves the cell, and it is this event that appends the blank line.
    driver.type_cell(*w.dw_2, "太吵");
    // Enter accepts the summary: the typing appends a line; the cursor moves on to the solution of
    // the same line, not of the appended one.
    driver.press_in(*w.dw_2, rt::Key::Enter);
    EXPECT_EQ(w.dw_2->row_count(), 2);
    EXPECT_EQ(w.dw_2->current_row(), 1);
    EXPECT_EQ(w.dw_2->current_column_name(), "jjfa");
    // Tab does the same from the last line's summary.
    w.dw_2->set_row(2);
    w.dw_2->set_column("zy");
    driver.type_cell(*w.dw_2, "异响");
    driver.press_in(*w.dw_2, rt::Key::Tab);
    EXPECT_EQ(w.dw_2->row_count(), 3);
    EXPECT_EQ(w.dw_2->current_row(), 2);
    EXPECT_EQ(w.dw_2->current_column_name(), "jjfa");
    // Typed in row 2 of 3. The item-changed event appends a line only when the current row is the
    // last, so the count stays at 3.
    driver.type_cell(*w.dw_2, "换片");
    driver.press_in(*w.dw_2, rt::Key::Tab);
    EXPECT_EQ(column(*w.dw_2, "zy")[1], "异响");
    EXPECT_EQ(column(*w.dw_2, "jjfa")[1], "换片");
    EXPECT_EQ(w.dw_2->row_count(), 3);
    w.dw_2->set_row(1);
    w.dw_2->set_column("zy");
    // Nothing was typed and the cell is neither in the last column nor in the last row, so Enter
    // is passed on as a Tab: one cell to the right and no new line.
    driver.press_in(*w.dw_2, rt::Key::Enter);
    EXPECT_EQ(w.dw_2->current_column_name(), "jjfa");
    EXPECT_EQ(w.dw_2->current_row(), 1);
    // Enter in the solution of the last line appends one and goes to its summary.
    w.dw_2->set_row(3);
    w.dw_2->set_column("jjfa");
    // Both conditions of dw_2_ue_enter hold here, last column and last row. It appends a row,
    // scrolls to it and names the column zy, because the first column is a hidden one.
    driver.press_in(*w.dw_2, rt::Key::Enter);
    EXPECT_EQ(w.dw_2->row_count(), 4);
    EXPECT_EQ(w.dw_2->current_row(), 4);
    EXPECT_EQ(w.dw_2->current_column_name(), "zy");
}

TEST_F(HandlingWindow, UnsavedEditsAreAskedAboutBeforeNewFindAndClose) {
    complaint("TS261220OP0001", Value("李四"), 0);
    Chuli& w = open_chuli();
    // The card as the window filled it in, and a line appended by Enter, are no edits.
    driver.focus(*w.dw_2);
    w.dw_2->set_column("jjfa");
    driver.press_in(*w.dw_2, rt::Key::Enter);
    // Had the filled-in date and receptionist or the appended blank line counted as edits, the
    // change question would come up here without a script.
    press(*w.dw_button, "新单");
    EXPECT_TRUE(front.boxes().empty());

    // Cancel stays with everything typed.
    card(w, "ts_name", "张三");
    line_text(w, 1, "zy", Value("异响"));
    // The last argument is the button that answers the box: 1 for yes, 2 for no and 3 for cancel.
    // Yes saves first, no lets the edits go, and cancel leaves the card in place.
    expect_box("新单", "保存所做的改变?", 3);
    press(*w.dw_button, "新单");
    EXPECT_EQ(w.dw_1->item_string(1, "ts_name"), Value("张三"));
    EXPECT_EQ(column(*w.dw_2, "zy")[0], "异响");
    // Yes saves, then the find goes on to the picked complaint.
    stand().find_answer = "TS261220OP0001";
    expect_box("查询单据", "保存所做的改变?", 1);
    // Scripted in the order of appearance: the question first, then the save's own message. The
    // save started by the answer is the ordinary one and shows its success box.
    expect_box("正在存盘...", "存盘成功!");
    press(*w.dw_button, "查询单据");
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz where zy = '异响'"), 1);
    // The find went ahead after the save, so the card now shows the picked complaint and the
    // edited one lives on in the database.
    EXPECT_EQ(w.dw_1->item_string(1, "ts_name"), Value("李四"));
    // A retrieved complaint left as it was asks nothing.
    press(*w.dw_button, "新单");
    EXPECT_EQ(front.answers_left(), 0u);
    // Two questions and one success message so far. The New pressed just before added none.
    EXPECT_EQ(front.boxes().size(), 3u);

    // Yes whose save is refused stays; No drops the edits and closes.
    card(w, "ts_phone", "13800000000");
    // The card is new and has a phone number but no complainant. The save that the yes starts is
    // refused, and a refused save must hold the window open, or the entry would be lost.
    expect_box("关闭", "保存所做的改变?", 1);
    expect_box("提示", "投诉人不能为空！");
    press(*w.dw_button, "退出");
    ASSERT_NE(rt::window_instance("w_car_crm_shouhou_khts_chuli"), nullptr);
    EXPECT_EQ(w.dw_1->item_string(1, "ts_phone"), Value("13800000000"));
    expect_box("关闭", "保存所做的改变?", 2);
    driver.close_box(w);
    EXPECT_EQ(front.answers_left(), 0u);
    EXPECT_EQ(rt::window_instance("w_car_crm_shouhou_khts_chuli"), nullptr);
    // The complaint prepared at the start and the one saved by the first yes. The card with the
    // phone number was dropped by the answer 2.
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu"), 2);
}

TEST_F(HandlingWindow, AuditStoresLocksAndShowsTheStamp) {
    complaint("TS261220OP0001", Value("张三"), 0);
    line("TS261220OP0001", "态度差");
    stand().find_answer = "TS261220OP0001";
    Chuli& w = open_chuli();
    press(*w.dw_button, "查询单据");
    EXPECT_EQ(stand().query_object, "dw_car_crm_shouhou_tousu_find");
    // The find dialog is given the card itself as its target, checked by identity and not by
    // content.
    EXPECT_EQ(stand().query_dw, w.dw_1);
    ASSERT_EQ(w.dw_2->row_count(), 1);

    // Two pending changes: asked to save first.
    w.dw_1->set_item(1, "fzr", Value("李四"));
    // One change on the card and one on a line. The audit lets a single pending change pass and
    // takes it along, as the later step shows, but two make it ask for a save.
    w.dw_2->set_item(1, "jjfa", Value("道歉"));
    expect_box("提示", "请先保存单据！");
    press(*w.dw_button, "审核");
    EXPECT_EQ(db_count("select sh from VQ_kvrp_repair_shouhou_tousu"), 0);
    expect_box("正在存盘...", "存盘成功!");
    press(*w.dw_button, "保存");

    // One pending card change is written with the audit.
    w.dw_1->set_item(1, "fzr", Value("赵六"));
    expect_box("提示", "已审核成功！");
    press(*w.dw_button, "审核");
    EXPECT_EQ(db_count("select sh from VQ_kvrp_repair_shouhou_tousu"), 1);
    EXPECT_EQ(db_value("select shr from VQ_kvrp_repair_shouhou_tousu", {}), Value("王经理"));
    // The changed person was not saved separately. It went to the database in the same write as
    // the audit flag, the auditor and the time.
    EXPECT_EQ(db_value("select fzr from VQ_kvrp_repair_shouhou_tousu", {}), Value("赵六"));
    EXPECT_EQ(rt::to_datetime(db_value("select sh_date from VQ_kvrp_repair_shouhou_tousu", {})), now);
    EXPECT_TRUE(w.dw_1->is_edit_protected());
    EXPECT_TRUE(w.dw_2->is_edit_protected());
    // Positions of 删除, 保存 and 审核 on this toolbar. Printing, position 4, stays open, since an
    // audited complaint may still be printed.
    for (int i : {2, 3, 6})
        EXPECT_FALSE(w.dw_button->is_button_enabled(i)) << i;
    EXPECT_TRUE(w.dw_button->is_button_enabled(4));
    EXPECT_TRUE(w.st_sh->is_visible());
    EXPECT_EQ(w.st_sh->text(), "已  审  核");

    // New: editable again, 删除 保存 打印 on, 审核 stays off, stamp hidden, a blank card.
    press(*w.dw_button, "新单");
    EXPECT_FALSE(w.dw_1->is_edit_protected());
    EXPECT_FALSE(w.dw_2->is_edit_protected());
    for (int i : {2, 3, 4})
        EXPECT_TRUE(w.dw_button->is_button_enabled(i)) << i;
    EXPECT_FALSE(w.dw_button->is_button_enabled(6));
    EXPECT_FALSE(w.st_sh->is_visible());
    EXPECT_EQ(w.dw_1->row_count(), 1);
    EXPECT_EQ(w.dw_1->item_datetime(1, "ts_date"), Value(now));
    EXPECT_EQ(w.dw_1->item_string(1, "jdr"), Value("王经理"));
    EXPECT_EQ(w.dw_2->row_count(), 1);
    EXPECT_EQ(front.answers_left(), 0u);
}

TEST_F(HandlingWindow, AuditRefusesQuietlyWithoutComplainantAndAsksToSaveAnUnnumberedCard) {
    // A null name can only come from outside the windows, as their own save insists on a
    // complainant.
    complaint("TS261220OP0001", Value::null(rt::ValueType::String), 0);
    Chuli& w = open_chuli();
    // A blank card without complainant: nothing, not even the save-first box.
    press(*w.dw_button, "审核");
    EXPECT_TRUE(front.boxes().empty());
    card(w, "ts_name", "张三");
    expect_box("提示", "请先保存单据！");
    press(*w.dw_button, "审核");
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu"), 1);
    stand().find_answer = "TS261220OP0001";
    // Answer 2 drops the unsaved card, so that the find can bring in the stored complaint without
    // a name.
    expect_box("查询单据", "保存所做的改变?", 2);
    press(*w.dw_button, "查询单据");
    press(*w.dw_button, "审核");
    EXPECT_EQ(db_count("select sh from VQ_kvrp_repair_shouhou_tousu"), 0);
    EXPECT_FALSE(w.st_sh->is_visible());
    // The save-first box and the change question. The audit of the stored complaint without a
    // complainant was refused without a word, and the flag stayed 0.
    EXPECT_EQ(front.boxes().size(), 2u);
}

// Every complaint window's audit asks for the operator's audit right before anything else:
// without it the operator reads why and nothing is stored, locked or stamped; with it the same
// card is audited.
TEST_F(HandlingTest, EveryComplaintAuditNeedsTheAuditRight) {
    struct Case {
        const char* window;
        bool opened_with_number; // else a new card, saved first
    };
    // Covers the two reception windows and the three card windows of handling. The entry and the
    // viewing window are opened with a stored complaint, the others save a new card first so that
    // there is a number to audit.
    const Case cases[] = {
        {"w_car_crm_shouhou_khts", false},           {"w_car_crm_shouhou_khts_toushu_add", false},
        {"w_car_crm_shouhou_khts_chuli", false},     {"w_car_crm_shouhou_khts_toushu_edit", true},
        {"w_car_crm_shouhou_khts_toushu_view", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        sqlca().execute("delete from VQ_kvrp_repair_shouhou_tousu");
        commit();
        complaint("TS261220OP0001", Value("张三"), 0);
        // Repeated in every round, because the round before ended with the right granted.
        host::apply_login(host::Login{.operator_id = "OP", .operator_name = "王经理", .may_audit = false});
        if (c.opened_with_number)
            open_with<host::w_public_window>(c.window, "TS261220OP0001");
        else
            driver.open(c.window);
        auto& w = driver.window_as<host::w_public_window>(c.window);
        // The two families of windows have no common base that declares dw_1 and st_sh, so the
        // window is tried as a reception window first. The second cast is to a reference and
        // throws if the window belongs to neither family.
        auto* reception_card = dynamic_cast<reception::complaint_reception_window*>(&w);
        host::u_dw& card = reception_card != nullptr ? *reception_card->dw_1
                                                     : *dynamic_cast<handling::complaint_card_window&>(w).dw_1;
        rt::StaticText& stamp = reception_card != nullptr ? *reception_card->st_sh
                                                          : *dynamic_cast<handling::complaint_card_window&>(w).st_sh;
        if (!c.opened_with_number) {
            card.set_item(1, "ts_name", Value("李四"));
            card.set_item(1, "jdr", Value("王经理"));
            ASSERT_EQ(trigger(w, "ue_save", {Value(std::int16_t{0})}), Value(std::int32_t{1}));
        }
        const Value number = card.item_string(1, "yw_code");
        ASSERT_FALSE(handling::is_empty(number));
        // Boxes pile up over all the rounds, so the check further down compares with the count
        // taken here and not with a fixed number.
        const std::size_t shown = front.boxes().size();

        expect_box("提示", "无审核权限");
        trigger(w, "ue_sh");
        EXPECT_EQ(front.answers_left(), 0u);
        EXPECT_EQ(front.boxes().size(), shown + 1) << "the refusal alone, no audit message";
        EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu where sh = 1"), 0);
        EXPECT_FALSE(card.is_edit_protected());
        // Both halves are needed. The entry window shows a stamp for an unaudited complaint too,
        // reading 未 审 核, and the handling window has the audited text in its hidden stamp.
        EXPECT_FALSE(stamp.is_visible() && stamp.text().find("已") == 0);

        host::apply_login(host::Login{.operator_id = "OP", .operator_name = "王经理", .may_audit = true});
        expect_box("提示", "已审核成功！");
        trigger(w, "ue_sh");
        EXPECT_EQ(front.answers_left(), 0u);
        // Looked up by number, because in the rounds with a new card the table also holds the
        // complaint stored at the start of the round.
        EXPECT_EQ(rt::to_long(db_value("select sh from VQ_kvrp_repair_shouhou_tousu where yw_code = :n", {number})), 1);
        EXPECT_TRUE(card.is_edit_protected());
        driver.close_box(w);
    }
}

// Two desks on one complaint. A save over a field the other desk changed since this desk read the
// card is refused and says why: the other desk's value stays, and what was typed here stays on the
// card. A change of another field of the same complaint is kept beside this desk's save.
TEST_F(HandlingTest, ASaveOverAFieldAnotherDeskChangedIsRefusedAndLosesNothing) {
    // Each case names a window, how its card is filled, the field typed here and the field the
    // other connection writes. Equal names make a conflict, different names must both survive.
    struct Case {
        const char* window;
        bool found; // else opened with the number
        const char* field_here;
        const char* field_there;
    };
    const Case cases[] = {
        {"w_car_crm_shouhou_khts_chuli", true, "fzr", "fzr"},
        {"w_car_crm_shouhou_khts_chuli", true, "fzr", "ts_phone"},
        {"w_car_crm_shouhou_khts", true, "yzx", "yzx"},
        {"w_car_crm_shouhou_khts_toushu_add", true, "fzr", "fzr"},
        {"w_car_crm_shouhou_khts_toushu_add", true, "fzr", "ts_phone"},
        {"w_car_crm_shouhou_khts_toushu_edit", false, "ts_jjfa", "ts_jjfa"},
        {"w_car_crm_shouhou_khts_toushu_edit", false, "ts_jjfa", "fzr"},
    };
    rt::Transaction other;
    connect_second_desk(other);
    for (const Case& c : cases) {
        const bool same = std::string(c.field_here) == c.field_there;
        SCOPED_TRACE(std::string(c.window) + " " + c.field_here + "/" + c.field_there);
        sqlca().execute("delete from VQ_kvrp_repair_shouhou_tousu");
        commit();
        complaint("TS261220OP0001", Value("张三"), 0);
        stand().find_answer = "TS261220OP0001";
        if (c.found) {
            driver.open(c.window);
        } else {
            open_with<host::w_public_window>(c.window, "TS261220OP0001");
        }
        auto& w = driver.window_as<host::w_public_window>(c.window);
        auto* reception_card = dynamic_cast<reception::complaint_reception_window*>(&w);
        host::u_dw& card = reception_card != nullptr ? *reception_card->dw_1
                                                     : *dynamic_cast<handling::complaint_card_window&>(w).dw_1;
        if (c.found)
            trigger(w, "ue_find");
        // ASSERT, because the edits below make sense only on the card of the stored complaint.
        ASSERT_EQ(rt::string_of(card.item_string(1, "yw_code")), "TS261220OP0001");
        card.set_item(1, c.field_here, Value("本台"));
        // The entry window refuses to save without a handler and a time. They are set for every
        // window so that one sequence of steps serves all the cases.
        card.set_item(1, "chulipsn", Value("李师傅"));
        card.set_item(1, "chulitime", Value(now));
        // Comes after the card was read and edited here. The save can notice it because the
        // database no longer holds the value this card started from.
        ASSERT_EQ(other.execute(std::string("update VQ_kvrp_repair_shouhou_tousu set ") + c.field_there +
                                " = '他台' where yw_code = 'TS261220OP0001'"),
                  0);
        ASSERT_EQ(other.commit(), 0);

        const std::size_t shown = front.boxes().size();
        // Only the save under test may show boxes without a script. The setting goes back to Fail
        // right after it, so that a stray box in a later step is noticed.
        front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
        const Value saved = trigger(w, "ue_save", {Value(std::int16_t{0})});
        front.set_unscripted(rt::UnscriptedBoxes::Fail);
        const auto stored = [&](const char* field) {
            return rt::string_of(db_value(std::string("select ") + field +
                                          " from VQ_kvrp_repair_shouhou_tousu where yw_code = 'TS261220OP0001'"));
        };
        if (same) {
            EXPECT_EQ(rt::to_long(saved), -1);
            const std::vector<std::string> texts = box_texts();
            // Searches from the boxes counted before the save onwards. Otherwise the same text
            // from an earlier case would pass for this one.
            EXPECT_NE(std::find(texts.begin() + static_cast<long>(shown), texts.end(), "检索之后该行已被其他用户修改或删除"),
                      texts.end());
            EXPECT_EQ(stored(c.field_there), "他台") << "the other desk's value stays";
        } else {
            EXPECT_EQ(rt::to_long(saved), 1);
            EXPECT_EQ(stored(c.field_there), "他台") << "the other desk's change is kept";
            EXPECT_EQ(stored(c.field_here), "本台");
        }
        EXPECT_EQ(rt::string_of(card.item_string(1, c.field_here)), "本台") << "what was typed stays on the card";
        // After a refused save the card still has changes, so closing asks. After a successful one
        // the forms are settled, and a question without a script would fail the test.
        if (same)
            expect_box("关闭", "保存所做的改变?", 2); // the refused edits go
        driver.close_box(w);
        EXPECT_EQ(front.answers_left(), 0u);
    }
}

// A complaint another desk audited after this desk showed it is neither deleted nor audited a
// second time: the window says why, and the complaint keeps its lines and the other desk's audit.
// One not audited is deleted with its lines, or audited, as before.
TEST_F(HandlingTest, AComplaintAuditedByAnotherDeskMeanwhileIsNotDeletedNorAuditedAgain) {
    rt::Transaction other;
    connect_second_desk(other);
    struct Case {
        const char* window;
        bool deletes; // else audits
        bool audited_meanwhile;
    };
    // The cases where the other desk steps in are paired with plain ones, so that a window
    // refusing every delete or every audit would not pass.
    const Case cases[] = {
        {"w_car_crm_shouhou_khts", true, true},        {"w_car_crm_shouhou_khts_toushu_add", true, true},
        {"w_car_crm_shouhou_khts_chuli", true, true},  {"w_car_crm_shouhou_khts", true, false},
        {"w_car_crm_shouhou_khts", false, true},       {"w_car_crm_shouhou_khts_toushu_add", false, true},
        {"w_car_crm_shouhou_khts_chuli", false, true}, {"w_car_crm_shouhou_khts_chuli", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + (c.deletes ? " delete" : " audit") +
                     (c.audited_meanwhile ? " audited meanwhile" : ""));
        sqlca().execute("delete from VQ_kvrp_repair_shouhou_tousu");
        sqlca().execute("delete from VQ_kvrp_repair_shouhou_tousu_bz");
        commit();
        complaint("TS261220OP0001", Value("张三"), 0);
        line("TS261220OP0001", "态度差");
        stand().find_answer = "TS261220OP0001";
        driver.open(c.window);
        auto& w = driver.window_as<host::w_public_window>(c.window);
        trigger(w, "ue_find");
        // The find has already shown the complaint as unaudited and left the window's buttons
        // enabled. The refusal therefore has to come from a look at the database, not from the
        // state of the window.
        if (c.audited_meanwhile) {
            ASSERT_EQ(other.execute("update VQ_kvrp_repair_shouhou_tousu set sh = 1, shr = '乙台' where yw_code = "
                                    "'TS261220OP0001'"),
                      0);
            ASSERT_EQ(other.commit(), 0);
        }
        if (c.deletes) {
            expect_box("删除确认...", "真的要删除这条 '客户投诉接待 '吗?", 1);
            if (c.audited_meanwhile)
                expect_box("错误", "数据删除失败：这条投诉已经审核，不能删除");
            else
                expect_box("提示", "数据删除成功");
            trigger(w, "ue_delete");
        } else {
            if (c.audited_meanwhile) {
                // Two boxes in this order: the grid finds that the row no longer matches what was
                // read, then the window reports the failed audit. The delete has its own message
                // and shows a single box after the confirmation.
                expect_box("数据库错误", "检索之后该行已被其他用户修改或删除");
                expect_box("错误", "审核失败，请稍后再审核!");
            } else {
                expect_box("提示", "已审核成功！");
            }
            trigger(w, "ue_sh");
        }
        EXPECT_EQ(front.answers_left(), 0u);
        // 0 only for a delete without an audit in between. One number serves both tables because
        // the complaint was stored with exactly one line, so complaint and lines have to stand or
        // fall together.
        const long kept = c.deletes && !c.audited_meanwhile ? 0 : 1;
        EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu"), kept);
        EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz"), kept);
        if (c.audited_meanwhile) {
            // The other desk's auditor is still named. A second audit that went through would have
            // put this operator's name there.
            EXPECT_EQ(rt::string_of(db_value("select shr from VQ_kvrp_repair_shouhou_tousu")), "乙台");
        }
        driver.close_box(w);
        EXPECT_EQ(front.answers_left(), 0u);
    }
}

TEST_F(HandlingWindow, FindFollowsTheStoredAuditFlagAndACancelChangesNothing) {
    complaint("TS261220OP0001", Value("张三"), 1);
    complaint("TS261220OP0002", Value("李四"), 0);
    Chuli& w = open_chuli();
    struct Case {
        const char* answer;
        bool audited;
        long rows;
    };
    // The order of the cases matters, as they share one window. The empty answer expects what the
    // audited complaint before it left behind, the next one must undo the lock, and the unknown
    // number ends with no card and nothing locked.
    for (const Case& c : {Case{"TS261220OP0001", true, 1}, Case{"", true, 1}, Case{"TS261220OP0002", false, 1},
                          Case{"TS999", false, 0}}) {
        SCOPED_TRACE(c.answer);
        stand().find_answer = c.answer;
        press(*w.dw_button, "查询单据");
        EXPECT_EQ(w.dw_1->row_count(), c.rows);
        EXPECT_EQ(w.dw_1->is_edit_protected(), c.audited);
        EXPECT_EQ(w.dw_2->is_edit_protected(), c.audited);
        EXPECT_EQ(w.st_sh->is_visible(), c.audited);
        for (int i : {2, 3, 6})
            EXPECT_EQ(w.dw_button->is_button_enabled(i), !c.audited) << i;
    }
}

TEST_F(HandlingWindow, DeleteAsksAndRemovesTheComplaintWithItsLines) {
    complaint("TS261220OP0001", Value("张三"), 0);
    line("TS261220OP0001", "一");
    line("TS261220OP0001", "二");
    Chuli& w = open_chuli();

    // An unsaved card: five beeps and the box.
    expect_box("提示", "单号为空不能删除");
    press(*w.dw_button, "删除");
    ASSERT_FALSE(front.beeps().empty());
    // The last beep call asked for 5 beeps, given as a count in one call.
    EXPECT_EQ(front.beeps().back(), 5);

    stand().find_answer = "TS261220OP0001";
    press(*w.dw_button, "查询单据");
    // Answer 2 declines. The two lines must then be intact in the database as well as on the form,
    // so nothing may be removed ahead of the confirmation.
    expect_box("删除确认...", "真的要删除这条 '客户投诉接待 '吗?", 2);
    press(*w.dw_button, "删除");
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz"), 2);
    EXPECT_EQ(w.dw_2->row_count(), 2);

    expect_box("删除确认...", "真的要删除这条 '客户投诉接待 '吗?", 1);
    expect_box("提示", "数据删除成功");
    press(*w.dw_button, "删除");
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu"), 0);
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz"), 0);
    // The posted new complaint follows.
    ASSERT_EQ(w.dw_1->row_count(), 1);
    EXPECT_TRUE(w.dw_1->item_string(1, "yw_code").is_null());
    EXPECT_EQ(w.dw_1->item_string(1, "jdr"), Value("王经理"));
    EXPECT_EQ(w.dw_2->row_count(), 1);
    EXPECT_EQ(front.answers_left(), 0u);
}

TEST_F(HandlingWindow, PrintHandsTheNumberAndTheRowCountPlusThree) {
    complaint("TS261220OP0001", Value("张三"), 0);
    Chuli& w = open_chuli();
    // A find for an unknown number leaves the card with no rows at all. That is the state in which
    // printing is refused; a blank card would still have one row.
    stand().find_answer = "TS999";
    press(*w.dw_button, "查询单据");
    expect_box("提示", "没有数据不能打印");
    press(*w.dw_button, "打印");
    EXPECT_EQ(front.answers_left(), 0u);
    stand().find_answer = "TS261220OP0001";
    press(*w.dw_button, "查询单据");
    press(*w.dw_button, "打印");
    EXPECT_EQ(stand().print_number, "TS261220OP0001");
    EXPECT_EQ(stand().print_object, "d_car_crm_shouhou_tousu_print");
    EXPECT_EQ(stand().print_kind, "ts");
    EXPECT_EQ(stand().print_name, "投诉打印");
    // One card row plus 3.
    EXPECT_EQ(stand().print_rowcount, 4);
}

TEST_F(HandlingWindow, ThePickCopiesTheOrderIntoTheCardAndACancelChangesNothing) {
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, jsd_id, cp, cz, yw_date, xllb, jcr, xszt ) values ( 'WX01', "
        "'WX01', '京A123', '刘备', '2026-12-01 08:00:00', '小修', '关羽', 1 )");
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, jsd_id, cp, cz, yw_date, xllb, jcr, xszt ) values ( 'WX02', "
        "'WX02', '京B9', '曹操', '2026-12-02 09:00:00', '大修', '张辽', 1 )");
    Chuli& w = open_chuli();
    card(w, "ts_name", "张三");
    stand().pick_answers = false;
    // The click on the form's own button arrives at dw_1_buttonclicked, which compares the name
    // with b_1 and starts the pick.
    driver.click_object(*w.dw_1, "b_1", 1);
    EXPECT_EQ(stand().opened, (std::vector<std::string>{"w_wtd_repair_query_wxkh"}));
    EXPECT_TRUE(w.dw_1->item_string(1, "wx_code").is_null());
    stand().pick_answers = true;
    stand().pick_key = "";
    driver.click_object(*w.dw_1, "b_1", 1);
    EXPECT_TRUE(w.dw_1->item_string(1, "wx_code").is_null());
    // Two picks in a row, so the second has to replace each field the first filled in. A value
    // left from WX01 would show in the comparisons below.
    for (const char* key : {"WX01", "WX02"}) {
        stand().pick_key = key;
        driver.click_object(*w.dw_1, "b_1", 1);
    }
    EXPECT_EQ(w.dw_1->item_string(1, "wx_code"), Value("WX02"));
    EXPECT_EQ(w.dw_1->item_string(1, "cp"), Value("京B9"));
    EXPECT_EQ(w.dw_1->item_string(1, "cz"), Value("曹操"));
    EXPECT_EQ(w.dw_1->item_string(1, "xllb"), Value("大修"));
    EXPECT_EQ(w.dw_1->item_string(1, "jcr"), Value("张辽"));
    EXPECT_EQ(rt::to_datetime(w.dw_1->item_datetime(1, "wx_date")), DateTime(Date(2026, 12, 2), Time(9, 0, 0)));
    // The pick fills the fields that come from the repair order. What was typed about the
    // complainant stays.
    EXPECT_EQ(w.dw_1->item_string(1, "ts_name"), Value("张三"));
}

// The picked order's plate, owner and category land in columns as wide as the order's own.
TEST_F(HandlingWindow, AComplaintAboutAPickedOrderWithLongNamesSavesWithItsLines) {
    // The byte counts take a Chinese character as two bytes and an ASCII one as one: 18 characters
    // make 36. The plate is 2 + 1 + 2 + 6 + 2 = 13.
    const std::string owner = "广州市白云区永盛汽车运输服务有限公司"; // 36 bytes
    const std::string plate = "粤A·D12345挂";                         // 13 bytes
    const std::string category = "事故车钣金喷漆";                     // 14 bytes
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, jsd_id, cp, cz, yw_date, xllb, jcr, xszt ) values ( 'WX01', "
        "'WX01', :p, :o, '2026-12-01 08:00:00', :c, '关羽', 1 )",
        {Value(plate), Value(owner), Value(category)});
    Chuli& w = open_chuli();
    card(w, "ts_name", "张三");
    card(w, "ts_phone", "13800000000");
    stand().pick_key = "WX01";
    driver.click_object(*w.dw_1, "b_1", 1);
    line_text(w, 1, "zy", Value("异响"));
    line_text(w, 1, "jjfa", Value("换片"));
    expect_box("正在存盘...", "存盘成功!");
    press(*w.dw_button, "保存");
    EXPECT_EQ(front.answers_left(), 0u);
    // Compared in full with the original text, so a value cut to a narrower column would fail here
    // even though the save reported success.
    EXPECT_EQ(db_value("select cz from VQ_kvrp_repair_shouhou_tousu", {}), Value(owner));
    EXPECT_EQ(db_value("select cp from VQ_kvrp_repair_shouhou_tousu", {}), Value(plate));
    EXPECT_EQ(db_value("select xllb from VQ_kvrp_repair_shouhou_tousu", {}), Value(category));
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz where jjfa = '换片'"), 1);
}

// A value longer than its column (set by the program, past the typing limits) stops the save
// before anything is written, naming the field as the card shows it.
TEST_F(HandlingTest, ATooLongValueNamesItsFieldAndWritesNothing) {
    complaint("TS261220OP0001", Value("张三"), 1);
    struct Case {
        const char* window;
        const char* column; // of the card; "zy" is the lines' summary
        std::size_t bytes;
        const char* caption;
        long width;
    };
    // In each case the value is one byte longer than its column: 21 for 20, 256 for 255 and 51 for
    // 50. The caption is the label as it stands on the form, which is why one of them ends in a
    // colon.
    const Case cases[] = {
        {"w_car_crm_shouhou_khts_chuli", "ts_phone", 21, "投诉人电话", 20},
        {"w_car_crm_shouhou_khts_chuli", "zy", 256, "投诉摘要", 255},
        {"w_car_crm_shouhou_khts_toushu_edit", "ts_jjfa", 256, "解决方案与处理结果", 255},
        {"w_car_crm_shouhou_khts_toushu_edit", "chulipsn", 51, "处理人：", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + "." + c.column);
        const bool entry = std::string(c.window) == "w_car_crm_shouhou_khts_toushu_edit";
        // Stays null for the handling window, which is opened by the next statement and not with a
        // number.
        Edit* edit = entry ? &open_with<Edit>(c.window, "TS261220OP0001") : nullptr;
        if (!entry)
            driver.open(c.window);
        handling::complaint_card_window& w = entry ? static_cast<handling::complaint_card_window&>(*edit)
                                                   : driver.window_as<Chuli>(c.window);
        // The length check comes after the checks for complainant, handler and time. Those are
        // filled in first, or an earlier refusal would hide the one under test.
        w.dw_1->set_item(1, "ts_name", Value("李四"));
        w.dw_1->set_item(1, "chulipsn", Value("李师傅"));
        w.dw_1->set_item(1, "chulitime", Value(now));
        if (std::string(c.column) == "zy")
            static_cast<Chuli&>(w).dw_2->set_item(1, "zy", Value(std::string(c.bytes, 'x')));
        else
            w.dw_1->set_item(1, c.column, Value(std::string(c.bytes, 'x')));
        expect_box("提示", std::string("“") + c.caption + "”太长：最多 " + std::to_string(c.width) +
                               " 个字节（半角字符一个字节，汉字两个字节），请改短后再保存！");
        EXPECT_EQ(trigger(w, "ue_save", {Value(std::int16_t{1})}), Value(std::int32_t{-1}));
        EXPECT_EQ(front.answers_left(), 0u);
        EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu"), 1);
        // The entry window sets the handled flag only after the length check has passed, so a
        // refused value must not leave a complaint marked as handled.
        EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu where ischuli = 1"), 0);
        EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz"), 0);
        // A refused first save must not leave a number on the handling window's card. The entry
        // window's complaint came with one, so it is excepted.
        EXPECT_TRUE(handling::is_empty(w.dw_1->item_string(1, "yw_code")) || entry);
        expect_box("关闭", "保存所做的改变?", 2);
        driver.close_box(w);
    }
}

TEST_F(HandlingWindow, TheCalendarOpensUnderDatetimeCellsOnlyOneAtATime) {
    Chuli& w = open_chuli();
    // Counts the calendar controls that stand on the window at this moment, so a calendar left
    // behind by an earlier drop-down is seen as a second one.
    auto calendars = [&] {
        int n = 0;
        for (rt::Control* c : w.controls())
            if (dynamic_cast<host::uo_comctl_month_fordw*>(c) != nullptr)
                ++n;
        return n;
    };
    driver.focus(*w.dw_1);
    w.dw_1->set_column("ts_name");
    Value result;
    runtime.loop().run("dropdown", [&] { result = Value(w.dw_1_ue_dropdown()); });
    EXPECT_EQ(calendars(), 0);
    // For a cell without a date the event does not return 1, the value it gives when it has opened
    // a calendar itself.
    EXPECT_NE(result, Value(std::int32_t{1}));
    // A second drop-down closes the first calendar.
    w.dw_1->set_column("ts_date");
    for (int i = 0; i < 2; ++i) {
        runtime.loop().run("dropdown", [&] { result = Value(w.dw_1_ue_dropdown()); });
        EXPECT_EQ(result, Value(std::int32_t{1}));
        EXPECT_EQ(calendars(), 1);
    }
    // The open calendar is reached through a global reference, since the window has no member of
    // its own for it.
    auto* calendar = dynamic_cast<host::uo_comctl_month_fordw*>(
        runtime.globals().object(host::month_calendar_reference));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->parameter().ls_colname, "ts_date");
    EXPECT_EQ(calendar->parameter().ld_datetime, std::optional<DateTime>(now));
    EXPECT_FALSE(calendar->parameter().bl_isdate);
    // The cell's place is relative to the form, so the form's own place is added to get window
    // coordinates. With the form at 27, a cell at 500 would put the calendar at 527.
    const std::int32_t cx = rt::text_to_long(w.dw_1->describe("ts_date.x"));
    const std::int32_t expected_x = std::min(w.dw_1->x() + cx, w.workspace_width() - calendar->width() - 4);
    // If the space to the right of the cell is narrower than the calendar, it is moved left to end
    // 4 units before the window's edge. Otherwise it stands flush with the cell.
    EXPECT_EQ(calendar->x(), w.workspace_width() - (w.dw_1->x() + cx) < calendar->width() ? expected_x : w.dw_1->x() + cx);
    const std::int32_t y = w.dw_1->y() + rt::text_to_long(w.dw_1->describe("ts_date.y")) +
                           rt::text_to_long(w.dw_1->describe("ts_date.height"));
    // The same rule downwards: the calendar hangs from the lower edge of the cell, or ends 4 units
    // above the window's bottom when there is not enough room.
    EXPECT_EQ(calendar->y(), w.workspace_height() - y < calendar->height() ? w.workspace_height() - calendar->height() - 4 : y);
}

TEST_F(HandlingWindow, PlacementClampsAtTheEdgesAndUnmeasurableCellsGoToMinusOne) {
    Chuli& w = open_chuli();
    const std::int32_t ww = w.workspace_width();
    const std::int32_t wh = w.workspace_height();
    // A pop-up as wide as the window would have to start at ww - ww - 4 = -4. The result is held
    // at 1, so that its left edge stays in sight. The height behaves alike in the next line.
    EXPECT_EQ(w.uf_get_x("ts_date", 0, ww, &w), 1);
    EXPECT_EQ(w.uf_get_y("ts_date", wh, &w), 1);
    // Clamped but still inside: ww - (ww - 20) - 4 = 16, which is above the lower limit of 1.
    EXPECT_EQ(w.uf_get_x("ts_date", 0, ww - 20, &w), std::max(1, 16));
    // Sideways scrolling moves the pop-up left; a later row moves it down by the detail height.
    const std::int32_t x = w.uf_get_x("ts_date", 0, 10, &w);
    const std::int32_t y = w.uf_get_y("ts_date", 10, &w);
    ASSERT_TRUE(w.dw_1->set_horizontal_scroll_position(100));
    // x was measured before scrolling. The cell has moved 100 units to the left under the window,
    // and the pop-up has to follow it.
    EXPECT_EQ(w.uf_get_x("ts_date", 0, 10, &w), x - 100);
    w.dw_1->set_horizontal_scroll_position(0);
    w.dw_1->resize(w.dw_1->width(), 4000); // room for two cards
    w.dw_1->insert_row(0);
    w.dw_1->set_row(2);
    // The expected value below counts rows from the first visible one. Both rows must fit on the
    // page, or setting row 2 would scroll row 1 away and the difference would be 0.
    ASSERT_EQ(w.dw_1->first_row_on_page(), 1);
    const std::int32_t detail = rt::text_to_long(w.dw_1->describe("DataWindow.Detail.Height"));
    // One detail height lower, as row 2 is one row below the first visible row: detail * (2 - 1).
    EXPECT_EQ(w.uf_get_y("ts_date", 10, nullptr), y + detail * (2 - w.dw_1->first_row_on_page()));
    // A cell at position 0 cannot be told from one that has no position, so the function answers
    // -1 instead of a place.
    w.dw_1->modify("ts_date.y=0");
    EXPECT_EQ(w.uf_get_y("ts_date", 10, &w), -1);
    EXPECT_EQ(w.uf_get_y("no_such_column", 10, nullptr), 0);
}

// ---- the handling entry and the viewing window ----

TEST_F(HandlingTest, EntryOpensByNumberWithTheStampAndThePickButton) {
    complaint("TS261220OP0001", Value("张三"), 1);
    complaint("TS261220OP0002", Value("李四"), 0);
    // Inserted without sh, unlike the other two, so no audit flag was ever written for this
    // complaint. It has to be treated as not audited, with the pick left open.
    run("insert into VQ_kvrp_repair_shouhou_tousu ( yw_code, ts_name, jdr, ts_date ) values ( 'TS261220OP0003', '王五', "
        "'王经理', '2026-12-20 09:00:00' )");
    struct Case {
        const char* number;
        const char* stamp;
        bool pick;
    };
    for (const Case& c : {Case{"TS261220OP0001", "已 审 核", false}, Case{"TS261220OP0002", "未 审 核", true},
                          Case{"TS261220OP0003", "未 审 核", true}}) {
        SCOPED_TRACE(c.number);
        Edit& w = open_with<Edit>("w_car_crm_shouhou_khts_toushu_edit", c.number);
        EXPECT_EQ(w.title(), "客户投诉接待处理");
        EXPECT_EQ(w.is_tousu_code, c.number);
        EXPECT_TRUE(w.st_sh->is_visible());
        EXPECT_EQ(w.st_sh->text(), c.stamp);
        EXPECT_EQ(w.pb_1->is_enabled(), c.pick);
        // The toolbar is built from six entries, three of them separators, and the count takes in
        // the buttons alone.
        ASSERT_EQ(w.dw_button->button_count(), 3);
        EXPECT_EQ(w.dw_button->caption(1), "保存处理结果");
        EXPECT_EQ(w.dw_button->caption(2), "打印");
        EXPECT_EQ(w.dw_button->caption(3), "退出");
        // The handling cells take typing whatever the audit state; the others are display only.
        driver.focus(*w.dw_1);
        for (const char* cell : {"fzr", "yzx", "yxj", "ts_zy", "ts_jjfa", "chulipsn", "chulitime"}) {
            // set_column gives 1 when the column accepts the cursor. Further down ts_name must not
            // give 1, since the complainant is display only in this window.
            EXPECT_EQ(w.dw_1->set_column(cell), 1) << cell;
            EXPECT_TRUE(w.dw_1->can_type()) << cell;
        }
        EXPECT_NE(w.dw_1->set_column("ts_name"), 1);
        press(*w.dw_button, "退出");
    }
    // An empty number opens a card to be filled in, with date and receptionist set as in the
    // handling window. open() leaves before it reads an audit flag, so the stamp stays hidden and
    // the pick button enabled.
    Edit& blank = open_with<Edit>("w_car_crm_shouhou_khts_toushu_edit", "");
    EXPECT_FALSE(blank.st_sh->is_visible());
    EXPECT_TRUE(blank.pb_1->is_enabled());
    EXPECT_EQ(blank.dw_1->item_datetime(1, "ts_date"), Value(now));
    EXPECT_EQ(blank.dw_1->item_string(1, "jdr"), Value("王经理"));
    expect_box("提示", "投诉人不能为空！");
    press(*blank.dw_button, "保存处理结果");
    EXPECT_EQ(front.answers_left(), 0u);
}

TEST_F(HandlingTest, EntrySaveRequiresHandlerAndTimeAndMarksTheComplaintHandled) {
    complaint("TS261220OP0001", Value("张三"), 1);
    Edit& w = open_with<Edit>("w_car_crm_shouhou_khts_toushu_edit", "TS261220OP0001");
    // The refusals come in the order of the checks in ue_save: first whether anything changed,
    // then the names, the handler and the time. Each step below fills in just enough to reach the
    // next check.
    expect_box("操作提示", "没有修改数据，不能保存！");
    press(*w.dw_button, "保存处理结果");
    w.dw_1->set_item(1, "ts_jjfa", Value("更换配件并道歉"));
    expect_box("提示", "处理人不能为空！");
    press(*w.dw_button, "保存处理结果");
    // Two blanks are a value and not an empty one, so the check goes on to the time. They are
    // stored as typed, which the later comparisons rely on.
    w.dw_1->set_item(1, "chulipsn", Value("  "));
    expect_box("提示", "请填写处理时间！");
    press(*w.dw_button, "保存处理结果");
    w.dw_1->set_item(1, "chulitime", Value(DateTime(Date(2026, 12, 26), Time(11, 0, 0))));
    EXPECT_EQ(trigger(w, "ue_save", {Value(std::int16_t{0})}), Value(std::int32_t{1}));
    EXPECT_EQ(front.answers_left(), 0u);
    // Three refusals. The save with switch 0 succeeded without a box of its own.
    EXPECT_EQ(front.boxes().size(), 3u);
    // A null switch shows the success box, as 1 does.
    w.dw_1->set_item(1, "fzr", Value("李四"));
    expect_box("正在存盘...", "存盘成功!");
    EXPECT_EQ(trigger(w, "ue_save", {Value::null(rt::ValueType::Integer)}), Value(std::int32_t{1}));
    EXPECT_EQ(front.answers_left(), 0u);
    EXPECT_EQ(db_count("select ischuli from VQ_kvrp_repair_shouhou_tousu"), 1);
    EXPECT_EQ(db_value("select ts_jjfa from VQ_kvrp_repair_shouhou_tousu", {}), Value("更换配件并道歉"));
    EXPECT_EQ(db_value("select chulipsn from VQ_kvrp_repair_shouhou_tousu", {}), Value("  "));
    // The entry window saves under the number the complaint came with and makes no new one.
    EXPECT_EQ(db_value("select yw_code from VQ_kvrp_repair_shouhou_tousu", {}), Value("TS261220OP0001"));
    // Saved again without a change: refused.
    expect_box("操作提示", "没有修改数据，不能保存！");
    press(*w.dw_button, "保存处理结果");
    // A database refusal: rolled back, the entries stay, the flag is not claimed.
    w.dw_1->set_item(1, "chulipsn", Value("refused"));
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    EXPECT_EQ(trigger(w, "ue_save", {Value(std::int16_t{1})}), Value(std::int32_t{-1}));
    EXPECT_EQ(front.boxes().back().request.text, "存盘失败，请稍后再存!");
    EXPECT_EQ(front.boxes().back().request.icon, rt::Icon::StopSign);
    EXPECT_EQ(w.dw_1->item_string(1, "chulipsn"), Value("refused"));
    // The value of the last successful save is still stored. On the card, by contrast, the refused
    // text stays for the user to correct.
    EXPECT_EQ(db_value("select chulipsn from VQ_kvrp_repair_shouhou_tousu", {}), Value("  "));
}

TEST_F(HandlingTest, EntryAsksBeforeItClosesWithHandlingNotSaved) {
    complaint("TS261220OP0001", Value("张三"), 1);
    Edit& w = open_with<Edit>("w_car_crm_shouhou_khts_toushu_edit", "TS261220OP0001");
    w.dw_1->set_item(1, "ts_jjfa", Value("更换刹车片"));
    // Yes, but the handler is missing: the save refuses and the window stays.
    expect_box("关闭", "保存所做的改变?", 1);
    // The save started from the close question runs the usual checks, so its refusal appears as a
    // second box and the close is called off.
    expect_box("提示", "处理人不能为空！");
    press(*w.dw_button, "退出");
    ASSERT_NE(rt::window_instance("w_car_crm_shouhou_khts_toushu_edit"), nullptr);
    expect_box("关闭", "保存所做的改变?", 3);
    driver.close_box(w);
    ASSERT_NE(rt::window_instance("w_car_crm_shouhou_khts_toushu_edit"), nullptr);
    // Neither the refused save nor the cancel may touch what was typed.
    EXPECT_EQ(w.dw_1->item_string(1, "ts_jjfa"), Value("更换刹车片"));
    w.dw_1->set_item(1, "chulipsn", Value("李师傅"));
    w.dw_1->set_item(1, "chulitime", Value(DateTime(Date(2026, 12, 26), Time(11, 0, 0))));
    expect_box("关闭", "保存所做的改变?", 1);
    expect_box("正在存盘...", "存盘成功!");
    press(*w.dw_button, "退出");
    EXPECT_EQ(front.answers_left(), 0u);
    EXPECT_EQ(rt::window_instance("w_car_crm_shouhou_khts_toushu_edit"), nullptr);
    EXPECT_EQ(db_value("select ts_jjfa from VQ_kvrp_repair_shouhou_tousu", {}), Value("更换刹车片"));
}

TEST_F(HandlingTest, ViewingWindowNamesItselfOffersPrintAndCloseAndWritesNothing) {
    complaint("TS261220OP0001", Value("张三"), 1);
    View& w = open_with<View>("w_car_crm_shouhou_khts_toushu_view", "TS261220OP0001");
    // The other title is set through retrieved_title(), which open() calls once the complaint was
    // read. The blank window at the end of this test keeps the entry window's title for that
    // reason.
    EXPECT_EQ(w.title(), "客户投诉接待查看");
    EXPECT_EQ(w.st_sh->text(), "已 审 核");
    EXPECT_FALSE(w.pb_1->is_enabled());
    ASSERT_EQ(w.dw_button->button_count(), 2);
    EXPECT_EQ(w.dw_button->caption(1), "打印");
    EXPECT_EQ(w.dw_button->caption(2), "退出");
    press(*w.dw_button, "打印");
    EXPECT_EQ(stand().print_number, "TS261220OP0001");
    EXPECT_EQ(stand().print_rowcount, 4);
    // Fired by name, the shared events switch the positions they name (here 退出) and pass over
    // the positions that name no button.
    stand().find_answer = "TS261220OP0001";
    trigger(w, "ue_find");
    EXPECT_EQ(w.dw_button->button_count(), 2);
    EXPECT_TRUE(w.dw_button->is_button_enabled(1));
    // For an audited complaint the shared code switches off positions 2, 3 and 6. Only position 2
    // exists on this toolbar, and here it is the button for leaving.
    EXPECT_FALSE(w.dw_button->is_button_enabled(2));
    trigger(w, "ue_insert");
    EXPECT_TRUE(w.dw_button->is_button_enabled(2));
    stand().find_answer = "TS261220OP0001";
    trigger(w, "ue_find");
    w.dw_1->set_item(1, "ts_jjfa", Value("看看而已"));
    // An edit made by the program is pending at this point. The window closes without a question
    // because its closequery() lets it go, and the null read afterwards shows that nothing was
    // written.
    driver.close_box(w);
    EXPECT_EQ(driver.front_end().boxes().size(), 0u);
    EXPECT_TRUE(db_value("select ts_jjfa from VQ_kvrp_repair_shouhou_tousu", {}).is_null());

    View& blank = open_with<View>("w_car_crm_shouhou_khts_toushu_view", "");
    EXPECT_EQ(blank.title(), "客户投诉接待处理");
    EXPECT_FALSE(blank.st_sh->is_visible());
    // Nothing in the viewing window opens a picker.
    EXPECT_FALSE(blank.pb_1->is_enabled());
}

TEST_F(HandlingTest, EntryPickButtonFillsTheCard) {
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, jsd_id, cp, cz, yw_date, xllb, jcr, xszt ) values ( 'WX01', "
        "'WX01', '京A123', '刘备', '2026-12-01 08:00:00', '小修', '关羽', 1 )");
    complaint("TS261220OP0002", Value("李四"), 0);
    Edit& w = open_with<Edit>("w_car_crm_shouhou_khts_toushu_edit", "TS261220OP0002");
    stand().pick_key = "WX01";
    // The picture button goes its own way into the pick, through pb_1_clicked, while the handling
    // window starts it from the form's b_1. Both end in pick_repair_order().
    driver.click(*w.pb_1);
    EXPECT_EQ(w.dw_1->item_string(1, "wx_code"), Value("WX01"));
    EXPECT_EQ(w.dw_1->item_string(1, "jcr"), Value("关羽"));
}

// What reception records line by line reaches the windows that show the complaint's card: the
// handling entry, the viewing window and the print.
TEST_F(HandlingTest, ReceptionSummaryLinesReachTheEntryTheViewAndThePrint) {
    driver.open("w_car_crm_shouhou_khts");
    // From here on the plain name is the window. In front of :: it still means the namespace,
    // because that lookup passes over variables.
    auto& reception = driver.window_as<reception::w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts");
    reception.dw_1->set_item(1, "ts_name", Value("张三"));
    reception.dw_1->set_item(1, "jdr", Value("王经理"));
    reception.dw_2->set_item(1, "zy", Value("刹车异响，修后三天复发"));
    reception.dw_2->insert_row(0);
    reception.dw_2->insert_row(0);
    // Surrounded by blanks and placed after an empty second line. The summary is expected trimmed,
    // without a gap for the empty line, and with a carriage return and line feed between the
    // lines.
    reception.dw_2->set_item(3, "zy", Value(" 等待太久 "));
    expect_box("正在存盘...", "存盘成功!");
    press(*reception.dw_button, "保存");
    const std::string number = rt::string_of(reception.dw_1->item_string(1, "yw_code"));
    const Value summary("刹车异响，修后三天复发\r\n等待太久");
    EXPECT_EQ(db_value("select ts_zy from VQ_kvrp_repair_shouhou_tousu", {}), summary);
    expect_box("提示", "已审核成功！");
    press(*reception.dw_button, "审核");
    // A later line comes into the summary too.
    reception.dw_1->set_edit_protect(false);
    reception.dw_2->set_edit_protect(false);
    // insert_row(0) appends and returns the number of the new row, so the text goes into the row
    // just made, whatever its position.
    reception.dw_2->set_item(reception.dw_2->insert_row(0), "zy", Value("价格高"));
    EXPECT_EQ(trigger(reception, "ue_save", {Value(std::int16_t{0})}), Value(std::int32_t{1}));
    const Value three("刹车异响，修后三天复发\r\n等待太久\r\n价格高");
    EXPECT_EQ(db_value("select ts_zy from VQ_kvrp_repair_shouhou_tousu", {}), three);
    EXPECT_EQ(front.answers_left(), 0u);
    press(*reception.dw_button, "退出");

    Edit& entry = open_with<Edit>("w_car_crm_shouhou_khts_toushu_edit", number);
    EXPECT_EQ(entry.dw_1->item_string(1, "ts_zy"), three);
    press(*entry.dw_button, "退出");
    View& view = open_with<View>("w_car_crm_shouhou_khts_toushu_view", number);
    EXPECT_EQ(view.dw_1->item_string(1, "ts_zy"), three);
    // A DataStore runs the report's query without a window, so the printed content can be checked
    // with no print dialog involved.
    auto print = rt::create_object_as<rt::DataStore>("datastore");
    ASSERT_EQ(print->set_data_object("d_car_crm_shouhou_tousu_print"), 1);
    print->set_trans_object(&sqlca());
    ASSERT_EQ(print->retrieve({Value(number)}), 1);
    EXPECT_EQ(print->item(1, "ts_zy"), three);
}

// The width is a limit in bytes. Lines are taken whole while they fit, and if some remain, the
// mark has to fit behind the last one taken; if it does not, lines give way to the mark.
TEST_F(HandlingTest, SummaryOfLinesKeepsWholeLinesThatFitAndMarksTheRest) {
    struct Case {
        std::vector<const char*> lines;
        std::size_t width;
        const char* expected;
    };
    // The mark …… takes 4 bytes. At width 10, 一二, the break and the mark give 4 + 2 + 4 = 10 and
    // just fit. At width 7 they do not, so the mark stands alone. At width 12 it is 2 + 2 + 2 + 2
    // + 4 = 12.
    const Case cases[] = {
        {{}, 255, ""},
        {{"  ", "一"}, 255, "一"},
        {{"一二", "三"}, 8, "一二\r\n三"},          // 4 + 2 + 2 bytes
        {{"一二", "三"}, 7, "……"},                // no room for the first line and the mark
        {{"一二", "三四五六"}, 10, "一二\r\n……"},    // the second line does not fit; the mark does
        {{"一", "二", "三四五六七"}, 12, "一\r\n二\r\n……"},
        {{"一二三四五"}, 8, "……"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        rt::DataStore lines;
        ASSERT_EQ(lines.set_data_object("dw_car_crm_shouhou_tousu_chuli_detail"), 1);
        for (const char* text : c.lines)
            lines.set_item(lines.insert_row(0), "zy", Value(text));
        const std::string summary = reception::summary_of_lines(lines, c.width);
        // size() counts bytes, the same unit as the width, so characters are not what is compared
        // here.
        EXPECT_LE(summary.size(), c.width);
        EXPECT_EQ(summary, std::string(c.expected));
    }
}

TEST_F(HandlingWindow, AnAuditedComplaintTakesNoPick) {
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, jsd_id, cp, cz, yw_date, xllb, jcr, xszt ) values ( 'WX02', "
        "'WX02', '京B9', '曹操', '2026-12-02 09:00:00', '大修', '张辽', 1 )");
    complaint("TS261220OP0001", Value("张三"), 1);
    Chuli& w = open_chuli();
    EXPECT_EQ(w.dw_1->describe("b_1.visible"), "1");
    stand().find_answer = "TS261220OP0001";
    press(*w.dw_button, "查询单据");
    EXPECT_EQ(w.dw_1->describe("b_1.visible"), "0");
    stand().pick_key = "WX02";
    // Called directly, as the button for it is hidden by now. The function itself has to refuse an
    // audited complaint, whatever started it.
    w.pick_repair_order();
    // The find dialog has already been recorded, so the list is not empty. What matters is that
    // its last entry is not the repair-order query.
    EXPECT_TRUE(stand().opened.empty() || stand().opened.back() != "w_wtd_repair_query_wxkh");
    EXPECT_TRUE(w.dw_1->item_string(1, "wx_code").is_null());
    // A refused pick must not leave the card modified either, or closing it would ask about
    // changes nobody made.
    EXPECT_EQ(w.dw_1->modified_count(), 0);
    // A new complaint may be linked again.
    press(*w.dw_button, "新单");
    EXPECT_EQ(w.dw_1->describe("b_1.visible"), "1");
    driver.click_object(*w.dw_1, "b_1", 1);
    EXPECT_EQ(w.dw_1->item_string(1, "wx_code"), Value("WX02"));
}

TEST_F(HandlingTest, AnUnknownNumberIsToldAndTheViewingWindowOpensNoPicker) {
    for (const char* window : {"w_car_crm_shouhou_khts_toushu_edit", "w_car_crm_shouhou_khts_toushu_view"}) {
        SCOPED_TRACE(window);
        // Scripted before the window opens, because the box comes up inside open() itself.
        expect_box("提示", "没有找到投诉单号为 TS999 的投诉！");
        Edit& w = open_with<Edit>(window, "TS999");
        EXPECT_EQ(front.answers_left(), 0u);
        EXPECT_EQ(w.dw_1->row_count(), 0);
        EXPECT_FALSE(w.st_sh->is_visible());
        // With no row on the card the pick would have nowhere to write, so open() switches the
        // button off before it shows the message.
        EXPECT_FALSE(w.pb_1->is_enabled());
        driver.close_box(w);
    }
    complaint("TS261220OP0002", Value("李四"), 0);
    View& view = open_with<View>("w_car_crm_shouhou_khts_toushu_view", "TS261220OP0002");
    EXPECT_FALSE(view.pb_1->is_enabled());
    // The form carries a pick button of its own besides pb_1, and the viewing window has to take
    // away both.
    EXPECT_EQ(view.dw_1->describe("b_1.visible"), "0");
    // Fired by name, the event arrives even though the button is disabled. The viewing window's
    // own handler does nothing, so no dialog opens.
    trigger(view, "pb_1.clicked");
    driver.focus(*view.dw_1);
    view.dw_1->set_column("chulitime");
    runtime.loop().run("dropdown", [&] { view.dw_1_ue_dropdown(); });
    EXPECT_TRUE(stand().opened.empty());
    for (rt::Control* c : view.controls())
        EXPECT_EQ(dynamic_cast<host::uo_comctl_month_fordw*>(c), nullptr);
    // One message for each of the two windows in the loop; the viewing window opened afterwards
    // added none.
    EXPECT_TRUE(front.boxes().size() == 2u);
}

// ---- the complaint search ----

class SearchWindow : public HandlingTest {
protected:
    Search& open_search() {
        driver.open("w_car_crm_shouhou_toushu_search_new");
        return driver.window_as<Search>("w_car_crm_shouhou_toushu_search_new");
    }
    // Fills in the four conditions as a user would and runs the search with the button. Both texts
    // are typed every time, so an empty argument also clears what the previous query left.
    void query(Search& w, Date first, Date last, const char* receptionist, const char* complainant) {
        driver.pick(*w.uo_1, first);
        driver.pick(*w.uo_2, last);
        driver.type(*w.ddlb_1, receptionist);
        driver.type(*w.sle_1, complainant);
        driver.click(*w.cb_1);
    }
};

TEST_F(SearchWindow, AnEmptyListRefusesHandlingViewingAndPrint) {
    Search& w = open_search();
    EXPECT_EQ(w.title(), "客户投诉处理及分析");
    ASSERT_EQ(w.dw_button->button_count(), 9);
    EXPECT_EQ(w.dw_button->event_name(7), "ue_totalCount");
    expect_box("提示", "系统没有数据不能修改");
    press(*w.dw_button, "处理投诉");
    expect_box("提示", "系统没有数据不能修改");
    // A double click leads to viewing, which needs a row just as handling does and refuses with
    // the same message.
    driver.double_click(*w.dw_1);
    expect_box("统计", "记录总数：  0 条");
    press(*w.dw_button, "合计");
    expect_box("提示", "无打印数据");
    press(*w.dw_button, "自定义打印");
    EXPECT_EQ(front.answers_left(), 0u);
}

TEST_F(SearchWindow, ResizeLaysOutTheToolbarAndTheListBelowIt) {
    Search& w = open_search();
    // The size is passed as the event's arguments, so the layout is worked out from 3000 by 2000
    // and not from the window's real size.
    trigger(w, "resize", {Value(std::uint32_t{0}), Value(std::int16_t{3000}), Value(std::int16_t{2000})});
    EXPECT_EQ(w.dw_button->x(), 0);
    EXPECT_EQ(w.dw_button->y(), 0);
    EXPECT_EQ(w.dw_1->x(), 9);
    EXPECT_EQ(w.dw_1->y(), 436);
    // The list starts at 9 and must end exactly at the new right edge, which makes it 2991 wide.
    // Its height is what remains of 2000 after the toolbar and a fixed 250.
    EXPECT_EQ(w.dw_1->x() + w.dw_1->width(), 3000);
    EXPECT_EQ(w.dw_1->height(), 2000 - w.dw_button->height() - 250);
}

TEST_F(SearchWindow, QueryTrimsItsTextsAndRunsToMidnightAfterTheLastDay) {
    run("insert into BA_kvrp_receive_psn_info ( jcr, tybz ) values ( '张明', 0 )");
    // Differs from the other receptionist in tybz. The drop-down list is expected to offer one
    // name, so this one is left out, although complaints that carry the name are still found.
    run("insert into BA_kvrp_receive_psn_info ( jcr, tybz ) values ( '李华', 1 )");
    complaint("TS1", Value("顾客甲"), 1, Value("张明"), DateTime(Date(2026, 12, 1), Time(0, 0, 0)));
    // The edges of a query from the 1st to the 10th: TS1 lies on its first instant and this one on
    // the midnight that ends the 10th, and both are found. TS3, one second later, is not. TS4 lies
    // inside the range but has no complainant and is missing even when no name is asked for.
    complaint("TS2", Value("顾客乙"), 0, Value("李华"), DateTime(Date(2026, 12, 11), Time(0, 0, 0)));
    complaint("TS3", Value("顾客丙"), 0, Value("张明"), DateTime(Date(2026, 12, 11), Time(0, 0, 1)));
    complaint("TS4", Value::null(rt::ValueType::String), 0, Value("张明"), DateTime(Date(2026, 12, 5), Time(8, 0, 0)));
    Search& w = open_search();
    ASSERT_EQ(w.ddlb_1->total_items(), 1);
    struct Case {
        const char* receptionist;
        const char* complainant;
        std::vector<std::string> codes;
    };
    // The blanks around 张 are trimmed before matching, and TS1 is the one match inside the range.
    // The underscore in the last case works as the SQL wildcard for a single character, so it
    // finds both names.
    for (const Case& c : {Case{"", "", {"TS1", "TS2"}}, Case{" 张 ", "", {"TS1"}}, Case{"", "乙", {"TS2"}},
                          Case{"", "顾客_", {"TS1", "TS2"}}}) {
        SCOPED_TRACE(c.receptionist);
        query(w, Date(2026, 12, 1), Date(2026, 12, 10), c.receptionist, c.complainant);
        std::vector<std::string> codes = column(*w.dw_1, "yw_code");
        // Sorted before comparing, because these cases are about which complaints are found and
        // not about their order.
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(codes, c.codes);
    }
    // A first day after the last day matches nothing. The list is emptied without a message.
    query(w, Date(2026, 12, 10), Date(2026, 12, 1), "", "");
    EXPECT_EQ(w.dw_1->row_count(), 0);
    EXPECT_EQ(front.boxes().size(), 0u);
}

TEST_F(SearchWindow, HandlingNeedsAnAuditedComplaintAndViewingOpensAny) {
    complaint("TS1", Value("顾客甲"), 1, Value("张明"), DateTime(Date(2026, 12, 1), Time(9, 0, 0)));
    complaint("TS2", Value("顾客乙"), 0, Value("张明"), DateTime(Date(2026, 12, 2), Time(9, 0, 0)));
    Search& w = open_search();
    query(w, Date(2026, 12, 1), Date(2026, 12, 10), "", "");
    ASSERT_EQ(w.dw_1->row_count(), 2);
    // The row is looked up by number, so the test does not depend on how the list is ordered. Both
    // actions work on the current row, which is set from it.
    const long unaudited = w.dw_1->find("yw_code = 'TS2'", 1, 2);
    w.dw_1->set_row(unaudited);
    expect_box("温馨提示", "该条记录没有审核，请先审核后在处理单据");
    press(*w.dw_button, "处理投诉");
    EXPECT_EQ(rt::window_instance("w_car_crm_shouhou_khts_toushu_edit"), nullptr);
    // The same unaudited row that handling has just refused opens for viewing.
    driver.double_click(*w.dw_1);
    auto* view = rt::window_instance_as<View>("w_car_crm_shouhou_khts_toushu_view");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->is_tousu_code, "TS2");
    EXPECT_EQ(view->st_sh->text(), "未 审 核");

    w.dw_1->set_row(w.dw_1->find("yw_code = 'TS1'", 1, 2));
    press(*w.dw_button, "处理投诉");
    auto* edit = rt::window_instance_as<Edit>("w_car_crm_shouhou_khts_toushu_edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->is_tousu_code, "TS1");
    EXPECT_EQ(edit->st_sh->text(), "已 审 核");
    EXPECT_EQ(front.answers_left(), 0u);
}


// ---- a COMMIT that fails ----

// The database refuses the COMMIT (a deferred constraint) of any save that writes a complaint whose
// responsible person is "refuse": every statement of the save succeeds, only the COMMIT fails.
class HandlingCommitFails : public HandlingWindow {
protected:
    // The triggers insert a row that points to parent 1, and no parent is ever stored. As the
    // constraint is deferred, the insert passes and the violation is raised at COMMIT. Updates
    // have a trigger too, because the entry window changes an existing complaint.
    std::string ddl() const override {
        return HandlingWindow::ddl() +
               "CREATE TABLE commit_gate_parent ( id integer PRIMARY KEY );\n"
               "CREATE TABLE commit_gate ( parent integer REFERENCES commit_gate_parent ( id ) DEFERRABLE INITIALLY "
               "DEFERRED );\n"
               "CREATE TRIGGER commit_gate_insert AFTER INSERT ON VQ_kvrp_repair_shouhou_tousu WHEN NEW.fzr = 'refuse' "
               "BEGIN INSERT INTO commit_gate ( parent ) VALUES ( 1 ); END;\n"
               "CREATE TRIGGER commit_gate_update AFTER UPDATE ON VQ_kvrp_repair_shouhou_tousu WHEN NEW.fzr = 'refuse' "
               "BEGIN INSERT INTO commit_gate ( parent ) VALUES ( 1 ); END;\n";
    }
};

TEST_F(HandlingCommitFails, HandlingWindowSaveIsAFailureAndKeepsEverything) {
    Chuli& w = open_chuli();
    card(w, "ts_name", "张三");
    card(w, "fzr", "refuse");
    line_text(w, 1, "zy", Value("异响"));
    line_text(w, 1, "jjfa", Value("换片"));
    line_text(w, 2, "jjfa", Value("没有摘要的方案"));
    // The failure is shown under the title that a success has as well, so the text and the stop
    // icon are what tell them apart.
    expect_box("正在存盘...", "存盘失败，请稍后再存!");
    EXPECT_EQ(trigger(w, "ue_save", {Value(std::int16_t{1})}), Value(std::int32_t{-1}));
    EXPECT_EQ(front.answers_left(), 0u);
    EXPECT_EQ(front.boxes().back().request.icon, rt::Icon::StopSign);
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu"), 0);
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz"), 0);
    // The card and every line as typed, no number claimed.
    EXPECT_TRUE(handling::is_empty(w.dw_1->item_string(1, "yw_code")));
    EXPECT_EQ(column(*w.dw_2, "zy")[0], "异响");
    // The second line had been removed before the write. One line was left then, so its recorded
    // place 2 lay past the end and it was appended, which restores the order typed.
    EXPECT_EQ(column(*w.dw_2, "jjfa"), (std::vector<std::string>{"换片", "没有摘要的方案"}));
    // The updates ran without clearing the change flags; that is done only after a successful
    // COMMIT. The rows therefore still count as changed, and the retry below writes them again.
    EXPECT_GT(w.dw_1->modified_count(), 0);
    // Mended, the same card saves.
    card(w, "fzr", "李四");
    EXPECT_EQ(trigger(w, "ue_save", {Value(std::int16_t{0})}), Value(std::int32_t{1}));
    EXPECT_EQ(db_count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu_bz where zy = '异响'"), 1);
}

TEST_F(HandlingCommitFails, EntrySaveIsAFailureAndKeepsTheHandlingTyped) {
    complaint("TS261220OP0001", Value("张三"), 1);
    Edit& w = open_with<Edit>("w_car_crm_shouhou_khts_toushu_edit", "TS261220OP0001");
    w.dw_1->set_item(1, "fzr", Value("refuse"));
    w.dw_1->set_item(1, "ts_jjfa", Value("更换刹车片"));
    w.dw_1->set_item(1, "chulipsn", Value("李师傅"));
    w.dw_1->set_item(1, "chulitime", Value(DateTime(Date(2026, 12, 26), Time(11, 0, 0))));
    expect_box("正在存盘...", "存盘失败，请稍后再存!");
    EXPECT_EQ(trigger(w, "ue_save", {Value(std::int16_t{1})}), Value(std::int32_t{-1}));
    EXPECT_EQ(front.answers_left(), 0u);
    // The update had set the flag to 1 inside the transaction. The rollback takes it back together
    // with the handling text.
    EXPECT_EQ(db_count("select ischuli from VQ_kvrp_repair_shouhou_tousu"), 0);
    EXPECT_TRUE(db_value("select ts_jjfa from VQ_kvrp_repair_shouhou_tousu", {}).is_null());
    EXPECT_EQ(w.dw_1->item_string(1, "ts_jjfa"), Value("更换刹车片"));
    EXPECT_EQ(w.dw_1->item_string(1, "chulipsn"), Value("李师傅"));
    w.dw_1->set_item(1, "fzr", Value("李四"));
    // The retry goes through with no more than the person replaced: handler, time and solution
    // were still on the card.
    EXPECT_EQ(trigger(w, "ue_save", {Value(std::int16_t{0})}), Value(std::int32_t{1}));
    EXPECT_EQ(db_count("select ischuli from VQ_kvrp_repair_shouhou_tousu"), 1);
}

} // namespace

// ---- where the stamp and the pick button stand ----

namespace {

// Shared edges count as inside, so a box lies within another of the same size.
bool inside(const rt::Rect& inner, const rt::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Strict comparisons: rectangles that merely touch do not overlap. One that ends at x 100 and one
// that starts there are clear of each other.
bool overlap(const rt::Rect& a, const rt::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The form's detail objects of its first row, in the window's coordinates.
std::vector<std::pair<const rt::dw::Object*, rt::Rect>> form_objects(rt::DataWindowControl& form) {
    // The pointers belong to the form's definition, so the list is good only as long as the window
    // is open.
    std::vector<std::pair<const rt::dw::Object*, rt::Rect>> out;
    for (const auto& object : form.engine().definition().objects()) {
        if (object->band.kind != rt::dw::BandKind::Detail)
            continue;
        // An object for which the form gives no rectangle is left out, so it takes no part in the
        // overlap checks. Where there is one, it is relative to the form and is shifted by the
        // form's place.
        if (std::optional<rt::Rect> r = form.object_rect(object->name, 1)) {
            r->x += form.x();
            r->y += form.y();
            out.emplace_back(object.get(), *r);
        }
    }
    return out;
}

// Returns an empty rectangle at the origin for null or for an object that is not a control, so the
// caller checks first that the child exists.
rt::Rect control_rect(const rt::Object* object) {
    const auto* c = dynamic_cast<const rt::Control*>(object);
    if (c == nullptr)
        return rt::Rect{};
    return rt::Rect{static_cast<double>(c->x()), static_cast<double>(c->y()), static_cast<double>(c->width()),
                    static_cast<double>(c->height())};
}

} // namespace

// The audit stamp lies over the card form clear of its fields, labels and buttons, and either
// wholly inside a group box under its caption or clear of its frame; the pick button covers the
// form's "..." button it stands for.
TEST_F(HandlingTest, TheStampAndThePickButtonLieClearOfTheCardFormsFrames) {
    struct Card {
        const char* window;
        bool pick_button;
    };
    const Card cards[] = {
        {"w_car_crm_shouhou_khts_chuli", false},
        {"w_car_crm_shouhou_khts_toushu_edit", true},
        // The viewing window hides the form's "..." button: it offers no pick.
        {"w_car_crm_shouhou_khts_toushu_view", false},
        {"w_car_crm_shouhou_khts", false},
        {"w_car_crm_shouhou_khts_toushu_add", false},
    };
    // A group box's caption stands on its top line.
    const double caption = 64;
    for (const Card& c : cards) {
        SCOPED_TRACE(c.window);
        runtime.loop().run("open", [&] { rt::open(c.window); });
        rt::Window* w = rt::window_instance(c.window);
        ASSERT_NE(w, nullptr);
        auto* form = dynamic_cast<rt::DataWindowControl*>(w->child("dw_1"));
        ASSERT_NE(form, nullptr);
        ASSERT_NE(w->child("st_sh"), nullptr);
        // A window opened without a number may show no card: the objects of a blank one.
        if (form->row_count() == 0)
            form->insert_row(0);
        const rt::Rect at = control_rect(w->child("st_sh"));
        const auto objects = form_objects(*form);
        // The checks below sit in a loop and would pass on an empty list. Asking for more than ten
        // objects makes sure there is something to compare with.
        EXPECT_GT(objects.size(), 10u);
        bool pick_checked = false;
        for (const auto& [object, box] : objects) {
            SCOPED_TRACE(object->name);
            if (object->kind() == rt::dw::ObjectKind::GroupBox) {
                // Takes the caption's strip off the top of the box. A box from 100 with a height
                // of 500 leaves 164 to 600 for the stamp, so a stamp at 150 would fail as lying on
                // the caption.
                const rt::Rect within{box.x, box.y + caption, box.width, box.height - caption};
                EXPECT_TRUE(inside(at, within) || !overlap(at, box)) << "the stamp lies on the frame";
            } else {
                EXPECT_FALSE(overlap(at, box)) << "the stamp covers it";
            }
            if (c.pick_button && object->name == "b_1") {
                EXPECT_TRUE(inside(box, control_rect(w->child("pb_1")))) << "the form's button shows beside pb_1";
                pick_checked = true;
            }
        }
        // Where a pick button is expected, this also demands that the form's b_1 was found.
        // Without it a renamed button would skip the comparison and go unnoticed.
        EXPECT_EQ(pick_checked, c.pick_button);
        runtime.loop().run("close", [&] { rt::close(*w); });
        // Confirms that the window really went, with no question holding it open, before the next
        // one is opened.
        ASSERT_EQ(rt::window_instance(c.window), nullptr);
    }
}
