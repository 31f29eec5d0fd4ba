// The tool purchase order and the finance reports driven as a user drives them, on a fresh
// workshop database: saves and their refusals, payment, locating and part picking, the cash
// journal, the management summary, the sundry-fee and tool reports and the non-operating list.

#include "sundry/windows.h"

#include "host/dialogs/w_dw_export.h"
#include "host/print/win_report_bz.h"
#include "host/print/win_report_retrieve.h"
#include "host/structures.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/paint/text_metrics.h"
#include "runtime/ui/keys.h"
#include "shell/system_window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using rt::Date;
using rt::DateTime;
using rt::Decimal;
using rt::Time;
using rt::Value;

// What the stood-in dialogs were opened with and answer.
struct Dialogs {
    // The class names of the dialogs in the order they were opened. Tests compare the whole list
    // or count one name, and some clear it between cases.
    std::vector<std::string> opened;
    // The text the payment dialog returns to ue_fk, where "1" and "0" mark the order as posted.
    std::string payment_answer;
    // Taken from the payment request while the dialog is open, so a test can look at them after
    // ue_fk has finished with the request object.
    std::string khmc, yw_code;
    Decimal zje;
    // The order number the locating dialog returns; left empty, it acts as a cancelled search.
    std::string locate_answer;
    std::string locate_object;
    // Two ways of picking nothing are told apart: false closes the picker without an answer
    // object, while true with an empty picked list returns an object that holds no codes. The
    // window must leave its lines alone in both cases.
    bool picker_answers{true};
    std::vector<std::string> picked;
    std::string picker_parm;
    struct {
        std::string dw_object, filter, retrieve1, name;
    } print; // the last print request, copied
    // Records whether the request carried a DataWindow reference, not which one it was.
    bool print_had_dw{false};
};

// Whether the host's own report print serves the test instead of the recording stand-in.
bool& host_report_print() {
    // stand_ins reads this flag while it registers the window classes, so a suite has to set it
    // before its first test starts.
    static bool on = false;
    return on;
}

Dialogs& dialogs() {
    static Dialogs d;
    return d;
}

class payment_stand_in : public shell::test::stand_in_dialog {
protected:
    void answer(const shell::test::DialogOpening& opening) override {
        dialogs().opened.push_back("w_jsjh_fk");
        if (auto* fk = dynamic_cast<host::StFk*>(opening.object_parm)) {
            dialogs().khmc = fk->khmc;
            dialogs().yw_code = fk->yw_code;
            dialogs().zje = fk->zje;
        }
        rt::close_with_return(*this, dialogs().payment_answer);
    }
};

class locator_stand_in : public shell::test::stand_in_dialog {
protected:
    void answer(const shell::test::DialogOpening& opening) override {
        dialogs().opened.push_back("w_query");
        if (auto* q = dynamic_cast<host::StrQuery*>(opening.object_parm))
            dialogs().locate_object = q->dw_object;
        rt::close_with_return(*this, dialogs().locate_answer);
    }
};

class picker_stand_in : public shell::test::stand_in_dialog {
protected:
    void answer(const shell::test::DialogOpening& opening) override {
        dialogs().opened.push_back("w_car_part_select_jcsp");
        dialogs().picker_parm = opening.string_parm;
        if (!dialogs().picker_answers) {
            rt::close(*this);
            return;
        }
        auto answer = rt::create_object_as<host::StrSelect>("str_select");
        answer->s_code = dialogs().picked;
        rt::close_with_return(*this, std::unique_ptr<rt::Object>(std::move(answer)));
    }
};

class print_stand_in : public shell::test::stand_in_dialog {
protected:
    void answer(const shell::test::DialogOpening& opening) override {
        dialogs().opened.push_back(opening.window_class);
        if (auto* p = dynamic_cast<host::StrPrint*>(opening.object_parm)) {
            dialogs().print.dw_object = p->dw_object;
            dialogs().print.filter = p->filter;
            dialogs().print.retrieve1 = p->retrieve1;
            dialogs().print.name = p->name;
            dialogs().print_had_dw = p->dw.get() != nullptr;
        }
        rt::close(*this);
    }
};

class SundryWindows : public shell::test::SystemWindowTest {
protected:
    SundryWindows() {
        dialogs() = Dialogs{};
        runtime.globals().declare("is_报表标题", Value(std::string()));
        runtime.globals().declare("gi_rowcount", Value(std::int16_t{0}));
    }

    void stand_ins(rt::Library& lib) override {
        lib.add_class<payment_stand_in>("w_jsjh_fk", "window");
        lib.add_class<locator_stand_in>("w_query", "window");
        lib.add_class<picker_stand_in>("w_car_part_select_jcsp", "window");
        shell::test::add_stand_ins<print_stand_in>(lib, {"w_set_dwfilter", "w_set_dwsort"});
        if (!host_report_print())
            shell::test::add_stand_ins<print_stand_in>(lib, {"win_report_bz", "win_report_retrieve"});
    }

    // An event as the toolbar or a key raises it, with the posted events after it.
    Value dispatch(rt::Object& target, const char* event, std::initializer_list<Value> args = {}) {
        return rt::event_loop().dispatch(target, event, args);
    }

    // A report window opened by name and queried for the period.
    host::w_report_class& query_report(const char* window, const Date& from, const Date& to) {
        auto& w = open_window<host::w_report_class>(window);
        driver.pick(*w.uo_1, from);
        driver.pick(*w.uo_2, to);
        driver.click(*w.cb_1);
        return w;
    }

    // The values of a column, row by row, as text ("<null>" for null).
    static std::vector<std::string> column(const rt::DataWindowControl& grid, const char* name) {
        // Rows are numbered from 1. Null gets its own text because the tests must tell it from an
        // empty string: a picked part without a name gives "", while a line never given one gives
        // "<null>".
        std::vector<std::string> out;
        for (long r = 1; r <= grid.row_count(); ++r) {
            Value v = grid.item(r, name);
            out.push_back(v.is_null() ? "<null>" : rt::string_of(v));
        }
        return out;
    }
};

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- the tool purchase order

class ToolOrder : public SundryWindows {
protected:
    sundry::w_repair_tool_buy_login& open_order() {
        return open_window<sundry::w_repair_tool_buy_login>("w_repair_tool_buy_login");
    }

    // A header ready to save, and its one line filled.
    void fill(sundry::w_repair_tool_buy_login& w) {
        w.dw_1->set_item(1, "gys", Value("五金商行"));
        w.dw_1->set_item(1, "ck", Value("工具库"));
        w.dw_2->set_item(1, "pjbm", Value("T01"));
        w.dw_2->set_item(1, "pjmc", Value("扳手"));
        w.dw_2->set_item(1, "sl", Value(Decimal(2)));
        w.dw_2->set_item(1, "dj", Value(Decimal(15)));
    }

    // Raises the event with its argument and turns the result into a number: 1 saved, 0 nothing to
    // save, -1 refused or failed. The events posted by a successful save have run by the time this
    // returns.
    std::int32_t save(sundry::w_repair_tool_buy_login& w) {
        return rt::to_long(dispatch(w, "ue_save", {Value(std::int16_t{1})}));
    }

    // Writes a header and one line straight to the database and commits them, so that a test can
    // locate an order the window did not save itself. A null state pointer stores NULL; xszt 2
    // marks both rows as belonging to a tool order.
    void saved_order(const char* code, const char* state, Value total = Value(Decimal(100))) {
        run("insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code, zd_date, gys, ck, zje, zt, xszt ) values "
            "( :c, :d, '五金商行', '工具库', :z, :s, 2 )",
            {Value(code), Value(DateTime(Date(2026, 3, 2), Time(9, 0, 0))), total,
             state ? Value(state) : Value::null(rt::ValueType::String)});
        run("insert into VQ_kvrp_qipei_JH_Stock_detail ( yw_code, pjbm, pjmc, sl, dj, je, zt, xszt ) values "
            "( :c, 'T01', '扳手', 1, 100, 100, '未进货', 2 )",
            {Value(code)});
        commit();
    }
};

// The rows checked here come from the ue_insert event that open posts, so they exist only after
// the posted events have run. ismodify is 1 on a new order, which makes the expression below give
// 0.
TEST_F(ToolOrder, OpensOnANewOrderWithItsInitialValues) {
    auto& w = open_order();
    EXPECT_EQ(w.title(), "工具进货单");
    ASSERT_EQ(w.dw_1->row_count(), 1);
    ASSERT_EQ(w.dw_2->row_count(), 1);
    EXPECT_EQ(rt::string_of(w.dw_1->item(1, "zt")), "未入帐");
    EXPECT_EQ(rt::to_long(w.dw_1->item(1, "xszt")), 2);
    EXPECT_EQ(rt::to_long(w.dw_1->item(1, "ismodify")), 1);
    EXPECT_EQ(rt::string_of(w.dw_2->item(1, "zt")), "未进货");
    EXPECT_EQ(rt::to_long(w.dw_2->item(1, "xszt")), 2);
    // The new order's warehouse is open to choice.
    EXPECT_EQ(w.dw_1->describe("Evaluate('if( ismodify =1,0,1)', 1)"), "0");
}

// Goes through the refusals of an order that has no changed lines. The final count shows that none
// of them reached the database.
TEST_F(ToolOrder, SaveRefusals) {
    auto& w = open_order();
    // Nothing typed: five beeps and 0.
    EXPECT_EQ(save(w), 0);
    ASSERT_EQ(front.beeps(), (std::vector<int>{5}));
    EXPECT_TRUE(front.boxes().empty());

    struct Case {
        const char* gys;
        const char* ck;
        const char* text;
    };
    // The first case has a supplier made of spaces, which is trimmed to nothing. The second has a
    // proper supplier and an empty warehouse, so it passes the first check and is stopped by the
    // second.
    for (const Case& c : {Case{"   ", "工具库", "'供应商' 字段不能为空!"}, Case{"五金商行", "", "'仓库' 字段不能为空!"}}) {
        SCOPED_TRACE(c.text);
        w.dw_1->set_item(1, "gys", Value(c.gys));
        w.dw_1->set_item(1, "ck", Value(c.ck));
        // The expected box is scripted before the save. answers_left returning to 0 shows that it
        // really appeared.
        expect_box("正在存盘...", c.text);
        EXPECT_EQ(save(w), -1);
        EXPECT_EQ(front.answers_left(), 0u);
    }
    EXPECT_EQ(db_text("select count(*) from VQ_kvrp_qipei_JH_Stock_main"), "0");
}

// Covers the line checks and then the successful save of the same order, so it also shows that a
// refusal leaves the order ready to be completed.
TEST_F(ToolOrder, ChangedLinesNeedCodeAndNameAndUntouchedLinesAreSkipped) {
    auto& w = open_order();
    fill(w);
    w.dw_2->insert_row(0); // line 2: new, untouched
    const long third = w.dw_2->insert_row(0);
    w.dw_2->set_item(third, "sl", Value(Decimal(1))); // line 3: changed, no code, no name
    // The message names row 3: row 1 is filled and row 2, still New, is skipped without being
    // counted as an error. The code is checked before the name, so of two missing fields only the
    // code is reported.
    expect_box("正在存盘...", "第3行,'配件编码' 字段不能为空!");
    EXPECT_EQ(save(w), -1);
    w.dw_2->set_item(third, "pjbm", Value("T02"));
    expect_box("正在存盘...", "第3行,'配件名称' 字段不能为空!");
    EXPECT_EQ(save(w), -1);
    EXPECT_EQ(front.answers_left(), 0u);

    w.dw_2->set_item(third, "pjmc", Value("钳子"));
    EXPECT_EQ(save(w), 1);
    EXPECT_TRUE(front.boxes().size() == 2u) << "no message on success";
    // The header and the two changed lines are written as a tool document; the untouched line is not.
    const std::string code = rt::string_of(w.dw_1->item(1, "yw_code"));
    EXPECT_EQ(code.substr(0, 2), "GJ");
    EXPECT_EQ(db_text("select zt || '/' || xszt || '/' || gys from VQ_kvrp_qipei_JH_Stock_main where yw_code = :c",
                     {Value(code)}),
              "未入帐/2/五金商行");
    EXPECT_EQ(db_text("select count(*) from VQ_kvrp_qipei_JH_Stock_detail where yw_code = :c and xszt = 2", {Value(code)}),
              "2");
    EXPECT_EQ(db_text("select zje from VQ_kvrp_qipei_JH_Stock_main where yw_code = :c", {Value(code)}), "30");
    // The header refuses typing now; the lines do not.
    EXPECT_EQ(rt::lower(w.dw_1->describe("DataWindow.ReadOnly")), "yes");
    EXPECT_EQ(rt::lower(w.dw_2->describe("DataWindow.ReadOnly")), "no");
    // Read again: the saved order's warehouse is protected.
    EXPECT_EQ(w.dw_1->row_count(), 1);
}

// The typed invoice number is still in the edit field when the save is raised. It reaches the
// database only because ue_save accepts the text first.
TEST_F(ToolOrder, APendingEditIsAcceptedFirst) {
    auto& w = open_order();
    fill(w);
    driver.click_object(*w.dw_1, "fphm", 1);
    driver.type_cell(*w.dw_1, "FP-9");
    EXPECT_EQ(save(w), 1);
    EXPECT_EQ(db_text("select fphm from VQ_kvrp_qipei_JH_Stock_main"), "FP-9");
}

// The header is accepted and the line refused, so the empty header table afterwards proves that
// the rollback covers both.
TEST_F(ToolOrder, AFailedLineUpdateRollsBackTheHeaderAndKeepsEverything) {
    auto& w = open_order();
    fill(w);
    // A part code longer than its column: the database refuses the line.
    w.dw_2->set_item(1, "pjbm", Value(std::string(30, 'X')));
    // The refused line may bring up boxes of its own, so unscripted boxes get their default
    // answer. The check then counts the title of the save failure instead of comparing the whole
    // list.
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    EXPECT_EQ(save(w), -1);
    Strings titles;
    for (const auto& b : front.boxes())
        titles.push_back(b.request.title);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), std::string("存盘失败...")), 1);
    EXPECT_EQ(db_text("select count(*) from VQ_kvrp_qipei_JH_Stock_main"), "0");
    EXPECT_EQ(db_text("select count(*) from VQ_kvrp_qipei_JH_Stock_detail"), "0");
    // Nothing typed is lost, and the order can be corrected and saved.
    EXPECT_GT(w.dw_1->modified_count(), 0);
    EXPECT_EQ(rt::lower(w.dw_1->describe("DataWindow.ReadOnly")), "no");
    // The second save works on the same buffers. Had the failed update cleared the change flags,
    // the header would no longer count as changed and would not be written.
    w.dw_2->set_item(1, "pjbm", Value("T01"));
    EXPECT_EQ(save(w), 1);
    EXPECT_EQ(db_text("select count(*) from VQ_kvrp_qipei_JH_Stock_main"), "1");
    EXPECT_EQ(db_text("select count(*) from VQ_kvrp_qipei_JH_Stock_detail"), "1");
}

// The mirror of the case before: the header is refused and the line is good. The line may have
// been written before the rollback, so its table must be empty again.
TEST_F(ToolOrder, AFailedHeaderUpdateStillTriesTheLinesThenRollsBackBoth) {
    auto& w = open_order();
    fill(w);
    // An invoice number longer than its column: the database refuses the header.
    w.dw_1->set_item(1, "fphm", Value(std::string(30, '9')));
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    EXPECT_EQ(save(w), -1);
    Strings titles;
    for (const auto& b : front.boxes())
        titles.push_back(b.request.title);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), std::string("存盘失败...")), 1);
    EXPECT_EQ(db_text("select count(*) from VQ_kvrp_qipei_JH_Stock_main"), "0");
    EXPECT_EQ(db_text("select count(*) from VQ_kvrp_qipei_JH_Stock_detail"), "0");
    // The new order keeps its open warehouse and everything typed.
    EXPECT_EQ(rt::to_long(w.dw_1->item(1, "ismodify")), 1);
    EXPECT_EQ(w.dw_1->describe("Evaluate('if( ismodify =1,0,1)', 1)"), "0");
    // The line keeps its value and its change mark although its own update was not the one
    // refused. After the invoice number is corrected, the repeated save therefore writes it.
    EXPECT_EQ(rt::string_of(w.dw_2->item(1, "pjbm")), "T01");
    EXPECT_GT(w.dw_2->modified_count(), 0);
    w.dw_1->set_item(1, "fphm", Value("FP-1"));
    EXPECT_EQ(save(w), 1);
    EXPECT_EQ(db_text("select count(*) from VQ_kvrp_qipei_JH_Stock_detail"), "1");
}

TEST_F(ToolOrder, TheDropDownsTakeTypedValuesInAnEmptyShop) {
    // No supplier, warehouse, part, car type, currency or unit is listed yet: what is typed is
    // taken and saved as typed.
    auto& w = open_order();
    struct Cell {
        rt::DataWindowControl* grid;
        const char* column;
        const char* text;
    };
    const std::vector<Cell> cells{
        {w.dw_1, "gys", "永盛五金工具店"}, {w.dw_1, "ck", "主仓库"}, {w.dw_2, "pjbm", "T001"},
        {w.dw_2, "pjmc", "扭力扳手"},      {w.dw_2, "by_1", "通用"}, {w.dw_2, "bz", "人民币"},
        {w.dw_2, "dw", "把"},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.column);
        driver.click_object(*c.grid, c.column, 1);
        driver.type_cell(*c.grid, c.text);
        EXPECT_EQ(c.grid->accept_text(), 1);
        EXPECT_EQ(rt::string_of(c.grid->item(1, c.column)), c.text);
    }
    EXPECT_TRUE(front.boxes().empty());
    w.dw_2->set_item(1, "sl", Value(Decimal(2)));
    w.dw_2->set_item(1, "dj", Value(Decimal(150)));
    ASSERT_EQ(save(w), 1);
    EXPECT_EQ(db_text("select gys || '/' || ck || '/' || zje from VQ_kvrp_qipei_JH_Stock_main"), "永盛五金工具店/主仓库/300");
    EXPECT_EQ(db_text("select pjbm || '/' || pjmc || '/' || by_1 || '/' || bz || '/' || dw from VQ_kvrp_qipei_JH_Stock_detail"),
              "T001/扭力扳手/通用/人民币/把");
}

// The text "abc" does not fit the quantity, so accept_text fails and ue_save returns -1 before it
// checks fields or writes.
TEST_F(ToolOrder, APendingEditTheColumnRefusesEndsTheSaveWithFiveBeeps) {
    auto& w = open_order();
    fill(w);
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    driver.click_object(*w.dw_2, "sl", 1);
    driver.type_cell(*w.dw_2, "abc");
    // The list of beeps grows through the whole test and the typing may add to it, so only the
    // beeps after this point are compared.
    const std::size_t beeps_before = front.beeps().size();
    EXPECT_EQ(save(w), -1);
    const std::vector<int> beeps(front.beeps().begin() + static_cast<long>(beeps_before), front.beeps().end());
    EXPECT_EQ(beeps, std::vector<int>{5});
    // The refusal of the text may show a box of its own; what must be absent is a message from the
    // field checks of the save.
    for (const auto& b : front.boxes())
        EXPECT_NE(b.request.title, "正在存盘...");
    EXPECT_EQ(db_text("select count(*) from VQ_kvrp_qipei_JH_Stock_main"), "0");
}

// No cell is changed here, so the save goes ahead only because the deleted count is part of the
// sum. With that count left out, ue_save would beep and return 0.
TEST_F(ToolOrder, AnOrderWhoseOnlyChangeIsADeletedLineIsSaved) {
    saved_order("GJ202603020001", "未入帐");
    auto& w = open_order();
    dialogs().locate_answer = "GJ202603020001";
    dispatch(w, "ue_find");
    // A located order is read-only; delete its line directly in the buffer as the ancestor would
    // on a writable grid.
    w.dw_2->modify("DataWindow.ReadOnly=no");
    w.dw_1->modify("DataWindow.ReadOnly=no");
    ASSERT_EQ(w.dw_2->row_count(), 1);
    w.dw_2->delete_row(1);
    EXPECT_EQ(save(w), 1);
    EXPECT_EQ(db_text("select count(*) from VQ_kvrp_qipei_JH_Stock_detail"), "0");
}

// The order has not been saved, yet its number is already in the header and is handed over as
// retrieve1. The list of opened dialogs has one name, so nothing else was asked first.
TEST_F(ToolOrder, PrintHandsOverTheNumberTheFormHolds) {
    auto& w = open_order();
    const std::string code = rt::string_of(w.dw_1->item(1, "yw_code"));
    dispatch(w, "ue_print");
    ASSERT_EQ(dialogs().opened, Strings{"win_report_retrieve"});
    EXPECT_EQ(dialogs().print.name, "工具进货单");
    EXPECT_EQ(dialogs().print.dw_object, "dw_car_buy_part_gongju_print");
    EXPECT_EQ(dialogs().print.filter, "peijian");
    EXPECT_EQ(dialogs().print.retrieve1, code);
}

TEST_F(ToolOrder, PaymentRequestByStateTotalAndAnswer) {
    struct Case {
        const char* state; // null: NULL
        Value total;
        const char* answer;
        bool opens;
        const char* after; // on the card and in the table
        const char* booked; // the ledger row "way/amount", or nullptr for none
    };
    const Value null_total = Value::null(rt::ValueType::Decimal);
    const std::vector<Case> cases{
        {"未入帐", Value(Decimal(100)), "1", true, "已入帐", "1/100"},
        {"未入帐", Value(Decimal(100)), "0", true, "已入帐", "0/100"},
        {"未入帐", Value(Decimal(100)), "", true, "未入帐", nullptr},
        {"未入帐", Value(Decimal(100)), "2", true, "未入帐", nullptr},
        {"已入账", Value(Decimal(100)), "1", false, "已入账", nullptr},
        // Either spelling of the posted state: a paid order is never paid twice.
        {"已入帐", Value(Decimal(100)), "1", false, "已入帐", nullptr},
        {nullptr, Value(Decimal(100)), "1", false, "<null>", nullptr},
        // The amount booked is the one the payment window showed and the person confirmed.
        {"未入帐", Value(Decimal(0)), "1", true, "已入帐", "1/0"},
        {"未入帐", null_total, "1", true, "已入帐", "1/0"},
        {"未入帐", Value(Decimal::parse("-0.01").value()), "1", false, "未入帐", nullptr},
    };
    auto& w = open_order();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state ? c.state : "null") + " / " + c.answer);
        const std::string code = "GJ2026030200" + std::to_string(10 + ++n);
        saved_order(code.c_str(), c.state, c.total);
        dialogs().locate_answer = code;
        dispatch(w, "ue_find");
        ASSERT_EQ(column(*w.dw_1, "yw_code"), Strings{code});
        dialogs().opened.clear();
        const std::size_t beeps_before = front.beeps().size();
        dialogs().payment_answer = c.answer;
        dispatch(w, "ue_fk");
        EXPECT_EQ(dialogs().opened.size(), c.opens ? 1u : 0u);
        const bool refused_by_state = c.state == nullptr || std::string(c.state).rfind("已入", 0) == 0;
        const std::vector<int> beeps(front.beeps().begin() + static_cast<long>(beeps_before), front.beeps().end());
        EXPECT_EQ(beeps, refused_by_state ? std::vector<int>{5} : std::vector<int>{});
        EXPECT_EQ(column(*w.dw_1, "zt"), Strings{c.after});
        EXPECT_EQ(db_text("select zt from VQ_kvrp_qipei_JH_Stock_main where yw_code = :c", {Value(code)}), c.after);
        EXPECT_EQ(db_text("select rzfangshi || '/' || bcsk from VQ_kvrp_repair_jiesuan_main where yw_code = :c",
                          {Value(code)}),
                  c.booked ? c.booked : "");
        if (c.opens) {
            EXPECT_EQ(dialogs().khmc, "五金商行");
            EXPECT_EQ(dialogs().yw_code, code);
        }
        // 入账 is offered only while the order is not posted.
        EXPECT_EQ(w.dw_button->is_button_enabled(w.dw_button->find("入账")),
                  std::string(c.after) == "未入帐");
    }
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(ToolOrder, AConfirmedPaymentIsStoredAndReachesTheCashJournal) {
    fix_clock(DateTime(Date(2026, 3, 5), Time(10, 0, 0)));
    auto& w = open_order();
    EXPECT_TRUE(w.dw_button->is_button_enabled(w.dw_button->find("入账")));
    fill(w);
    w.dw_2->set_item(1, "dj", Value(Decimal(150))); // 2 x 150
    ASSERT_EQ(save(w), 1);
    const std::string code = rt::string_of(w.dw_1->item(1, "yw_code"));
    dialogs().payment_answer = "1";
    dispatch(w, "ue_fk");
    EXPECT_EQ(dialogs().zje, Decimal(300));
    EXPECT_EQ(column(*w.dw_1, "zt"), Strings{"已入帐"});
    EXPECT_FALSE(w.dw_button->is_button_enabled(w.dw_button->find("入账")));
    EXPECT_EQ(w.dw_1->modified_count(), 0);
    EXPECT_EQ(db_text("select zt from VQ_kvrp_qipei_JH_Stock_main where yw_code = :c", {Value(code)}), "已入帐");
    EXPECT_EQ(db_text("select zt || '/' || kh || '/' || rzfangshi || '/' || bcfse || '/' || bcsk || '/' || bcye || "
                      "'/' || xszt || '/' || yw_date from VQ_kvrp_repair_jiesuan_main where yw_code = :c",
                      {Value(code)}),
              "jh/五金商行/1/300/300/0/1/2026-03-05 00:00:00");

    // 刷新 and a new locate read the posted order back; 入账 stays off for it.
    dispatch(w, "ue_retrievedw1");
    EXPECT_EQ(column(*w.dw_1, "zt"), Strings{"已入帐"});
    dispatch(w, "ue_insert");
    EXPECT_TRUE(w.dw_button->is_button_enabled(w.dw_button->find("入账")));
    dialogs().locate_answer = code;
    dispatch(w, "ue_find");
    EXPECT_EQ(column(*w.dw_1, "zt"), Strings{"已入帐"});
    EXPECT_FALSE(w.dw_button->is_button_enabled(w.dw_button->find("入账")));
    // F4 on it only beeps.
    dialogs().opened.clear();
    driver.press(w, static_cast<rt::Key>(rt::key_code(rt::Key::F1) + 3));
    EXPECT_TRUE(dialogs().opened.empty());

    // The cash journal of the day lists the payment as cash paid out.
    auto& journal = open_window<sundry::w_repair_other_money_checkout_search>("w_repair_other_money_checkout_search");
    driver.pick(*journal.uo_1, Date(2026, 3, 5));
    driver.pick(*journal.uo_2, Date(2026, 3, 5));
    driver.click(*journal.cb_1);
    ASSERT_EQ(journal.dw_report->row_count(), 1);
    EXPECT_EQ(column(*journal.dw_report, "lb"), Strings{"散件入库"});
    EXPECT_EQ(rt::string_of(journal.dw_report->item(1, "xjzc")), "300");
}

// Two desks pay one order. The desk that still shows it unpaid is refused when it books the
// payment: the order is paid once, the ledger holds one payment, and the cash journal's sum is
// the order's total.
TEST_F(ToolOrder, AnOrderAnotherDeskPaidMeanwhileIsNotPaidTwice) {
    auto& w = open_order();
    fill(w);
    ASSERT_EQ(save(w), 1);
    const std::string code = rt::string_of(w.dw_1->item(1, "yw_code"));
    rt::Transaction other;
    connect_second_desk(other);
    ASSERT_EQ(other.execute("update VQ_kvrp_qipei_JH_Stock_main set zt = '已入帐' where yw_code = :c", {Value(code)}), 0);
    ASSERT_EQ(other.execute("insert into VQ_kvrp_repair_jiesuan_main ( xh, yw_date, yw_code, kh, zt, qc, bcfse, bcsk, "
                            "bcye, qm, rzfangshi, xszt ) values ( 1, '2026-03-05', :c, '五金商行', 'jh', 0, 30, 30, 0, "
                            "0, '1', 1 )",
                            {Value(code)}),
              0);
    ASSERT_EQ(other.commit(), 0);

    dialogs().payment_answer = "1";
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    dispatch(w, "ue_fk");
    front.set_unscripted(rt::UnscriptedBoxes::Fail);
    ASSERT_FALSE(front.boxes().empty());
    EXPECT_EQ(front.boxes().back().request.title, "入账");
    EXPECT_EQ(db_text("select count(*) from VQ_kvrp_repair_jiesuan_main where yw_code = :c", {Value(code)}), "1");
    EXPECT_EQ(rt::to_dec(db_value("select sum(bcfse) from VQ_kvrp_repair_jiesuan_main where yw_code = :c", {Value(code)})),
              Decimal(30));
    EXPECT_EQ(db_text("select zt from VQ_kvrp_qipei_JH_Stock_main where yw_code = :c", {Value(code)}), "已入帐");
}

TEST_F(ToolOrder, PaymentOfAnUnsavedOrderSavesTheOrderFirst) {
    auto& w = open_order();
    fill(w); // 2 x 15, not saved
    dialogs().payment_answer = "0";
    dispatch(w, "ue_fk");
    // The payment window shows the total that is stored with the order.
    ASSERT_EQ(dialogs().opened, Strings{"w_jsjh_fk"});
    EXPECT_EQ(dialogs().zje, Decimal(30));
    const std::string code = rt::string_of(w.dw_1->item(1, "yw_code"));
    EXPECT_EQ(db_text("select zt || '/' || zje from VQ_kvrp_qipei_JH_Stock_main where yw_code = :c", {Value(code)}),
              "已入帐/30");
    EXPECT_EQ(db_text("select rzfangshi || '/' || bcsk from VQ_kvrp_repair_jiesuan_main where yw_code = :c",
                      {Value(code)}),
              "0/30");

    // An order that cannot be saved is not paid: its own message, no payment window.
    dispatch(w, "ue_insert");
    w.dw_2->set_item(1, "pjbm", Value("T02"));
    dialogs().opened.clear();
    expect_box("正在存盘...", "'供应商' 字段不能为空!");
    dispatch(w, "ue_fk");
    EXPECT_TRUE(dialogs().opened.empty());
    EXPECT_EQ(front.answers_left(), 0u);
    EXPECT_EQ(db_count("select count(*) from VQ_kvrp_repair_jiesuan_main"), 1);
}

// The ledger refuses every new row.
class ToolOrderLedgerRefuses : public ToolOrder {
protected:
    std::string ddl() const override {
        return ToolOrder::ddl() + "CREATE TRIGGER no_ledger BEFORE INSERT ON VQ_kvrp_repair_jiesuan_main BEGIN SELECT "
                                  "RAISE ( ABORT, 'locked' ); END;\n";
    }
};

TEST_F(ToolOrderLedgerRefuses, APaymentThatCannotBeBookedLeavesTheOrderUnposted) {
    saved_order("GJ202603020001", "未入帐");
    auto& w = open_order();
    dialogs().locate_answer = "GJ202603020001";
    dispatch(w, "ue_find");
    dialogs().payment_answer = "1";
    expect_box("存盘失败...", "请检查输入是否正确!");
    expect_box("入账", "入账没有保存，单据仍未入帐!");
    dispatch(w, "ue_fk");
    EXPECT_EQ(front.answers_left(), 0u);
    EXPECT_EQ(column(*w.dw_1, "zt"), Strings{"未入帐"});
    EXPECT_EQ(w.dw_1->modified_count(), 0);
    EXPECT_TRUE(w.dw_button->is_button_enabled(w.dw_button->find("入账")));
    EXPECT_EQ(db_text("select zt from VQ_kvrp_qipei_JH_Stock_main where yw_code = 'GJ202603020001'"), "未入帐");
    EXPECT_EQ(db_count("select count(*) from VQ_kvrp_repair_jiesuan_main"), 0);
}

// Two orders are stored so that the filter has something to leave out. The cancelled search comes
// first, while the window still shows its new order.
TEST_F(ToolOrder, LocateShowsTheOrderReadOnlyAndCancelChangesNothing) {
    saved_order("GJ202603020001", "未入帐");
    saved_order("GJ202603020002", "未入帐");
    auto& w = open_order();
    // Cancelled: the new order stays, editable.
    dialogs().locate_answer = "";
    dispatch(w, "ue_find");
    EXPECT_EQ(dialogs().locate_object, "d_jh_jhd_main_grid_gjjh");
    EXPECT_EQ(w.dw_1->row_count(), 1);
    EXPECT_EQ(rt::lower(w.dw_1->describe("DataWindow.ReadOnly")), "no");
    EXPECT_TRUE(w.dw_button->is_button_enabled(1));

    // The header grid reads both stored orders and the filter leaves the chosen one, while the
    // lines are retrieved by number. The checks that follow show the two grids agreeing on one
    // order, both of them read-only.
    dialogs().locate_answer = "GJ202603020002";
    dispatch(w, "ue_find");
    EXPECT_EQ(column(*w.dw_1, "yw_code"), Strings{"GJ202603020002"});
    EXPECT_EQ(column(*w.dw_2, "pjbm"), Strings{"T01"});
    EXPECT_EQ(rt::lower(w.dw_1->describe("DataWindow.ReadOnly")), "yes");
    EXPECT_EQ(rt::lower(w.dw_2->describe("DataWindow.ReadOnly")), "yes");
    EXPECT_FALSE(w.dw_button->is_button_enabled(1));
    // The retrieved order's warehouse is protected.
    EXPECT_EQ(w.dw_1->describe("Evaluate('if( ismodify =1,0,1)', 1)"), "1");
    // A double-click on the part code picks nothing now.
    driver.double_click_object(*w.dw_2, "pjbm", 1);
    // The handler returns at its read-only check before opening the picker, so the picker's name
    // is not in the record.
    EXPECT_EQ(std::count(dialogs().opened.begin(), dialogs().opened.end(), std::string("w_car_part_select_jcsp")), 0);

    // A number no header has, and one with a quote: no row, and no expression error.
    for (const char* number : {"GJ-NONE", "GJ\"1"}) {
        SCOPED_TRACE(number);
        dialogs().locate_answer = number;
        dispatch(w, "ue_find");
        EXPECT_EQ(w.dw_1->row_count(), 0);
    }
}

// Typed work on an order is not dropped without a question: New (the key Insert), a locate that
// replaces the order, and closing ask "保存所做的改变?"; 否 drops the order, 取消 keeps everything
// as typed, 是 saves and goes on only when the save succeeded. An order nobody typed into goes
// without a question.
TEST_F(ToolOrder, TypedWorkIsNotDroppedWithoutAQuestion) {
    saved_order("GJ202603020001", "未入帐");
    struct Case {
        const char* action;
        const char* title;
        int answer;
        bool saves;     // 是 with a complete order
        bool goes_on;   // the order is replaced or the window closes
    };
    const Case cases[] = {
        {"new", "新单", 2, false, true},   {"new", "新单", 3, false, false},  {"new", "新单", 1, true, true},
        {"locate", "查找", 2, false, true}, {"locate", "查找", 3, false, false}, {"close", "关闭", 2, false, true},
        {"close", "关闭", 3, false, false}, {"close", "关闭", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.answer));
        sqlca().execute("delete from VQ_kvrp_qipei_JH_Stock_main where yw_code <> 'GJ202603020001'");
        commit();
        auto& w = open_order();
        // Untouched: no question.
        const std::size_t shown_before = front.boxes().size();
        driver.press(rt::Key::Insert);
        EXPECT_EQ(front.boxes().size(), shown_before);
        fill(w);
        const std::string number = rt::string_of(w.dw_1->item(1, "yw_code"));
        expect_box(c.title, "保存所做的改变?", c.answer);
        rt::ObjectRef alive = w.ref();
        if (std::string(c.action) == "new") {
            driver.press(rt::Key::Insert);
        } else if (std::string(c.action) == "locate") {
            dialogs().locate_answer = "GJ202603020001";
            dispatch(w, "ue_find");
        } else {
            driver.close_box(w);
        }
        EXPECT_EQ(front.answers_left(), 0u);
        EXPECT_EQ(db_text("select count(*) from VQ_kvrp_qipei_JH_Stock_main where yw_code = :c", {Value(number)}),
                  c.saves ? "1" : "0");
        EXPECT_EQ(alive.is_valid(), !(std::string(c.action) == "close" && c.goes_on));
        if (alive.is_valid()) {
            const std::string shown = rt::string_of(w.dw_1->item(1, "yw_code"));
            const std::string supplier = rt::string_of(w.dw_1->item(1, "gys"));
            if (c.goes_on && std::string(c.action) == "locate") {
                EXPECT_EQ(shown, "GJ202603020001");
            } else if (c.goes_on) {
                EXPECT_EQ(w.dw_1->item(1, "gys").is_null() ? std::string() : supplier, "") << "a new order";
            } else {
                EXPECT_EQ(shown, number);
                EXPECT_EQ(supplier, "五金商行") << "what was typed stays";
                EXPECT_EQ(column(*w.dw_2, "pjmc"), Strings{"扳手"});
            }
            if (!c.goes_on)
                expect_box("关闭", "保存所做的改变?", 2);
            driver.close_box(w);
            EXPECT_FALSE(alive.is_valid());
        }
    }
}

// Starts with master rows that differ in which value is missing: P1 is complete, P2 has no name
// and no price, P3 has no car.
TEST_F(ToolOrder, PickingReplacesTheCurrentLineWithThePickedParts) {
    run("insert into ba_car_partinfo_list ( 配件编码, 配件名称规格, 所属车型, 单位, 进价 ) values ( 'P1', '扳手', '轿车', '把', 12.5 )");
    run("insert into ba_car_partinfo_list ( 配件编码, 配件名称规格, 所属车型, 单位, 进价 ) values ( 'P2', NULL, '货车', '个', NULL )");
    run("insert into ba_car_partinfo_list ( 配件编码, 配件名称规格, 所属车型, 单位, 进价 ) values ( 'P3', '钳子', NULL, '把', 8 )");
    commit();
    auto& w = open_order();
    // Three lines are added to the one the window opens with, giving four, which are then labelled
    // L1 to L4 so that their order can be followed.
    for (int i = 0; i < 3; ++i)
        w.dw_2->insert_row(0);
    for (long r = 1; r <= 4; ++r)
        w.dw_2->set_item(r, "pjbm", Value("L" + std::to_string(r)));
    const std::string code = rt::string_of(w.dw_1->item(1, "yw_code"));

    // Cancelled, or a double-click elsewhere: nothing changes.
    dialogs().picker_answers = false;
    driver.double_click_object(*w.dw_2, "pjbm", 2);
    EXPECT_EQ(dialogs().picker_parm, "M");
    dialogs().picker_answers = true;
    dialogs().picked = {};
    driver.double_click_object(*w.dw_2, "pjbm", 2);
    dialogs().picked = {"P1", "P2", "P3"};
    driver.double_click_object(*w.dw_2, "sl", 2);
    EXPECT_EQ(column(*w.dw_2, "pjbm"), (Strings{"L1", "L2", "L3", "L4"}));
    // Two openings: the cancelled picking and the empty one. The double-click on sl added none.
    EXPECT_EQ(dialogs().opened.size(), 2u);

    driver.double_click_object(*w.dw_2, "pjbm", 2);
    // L2 was the current line and is gone; the three parts follow after L4. P2 shows the replaced
    // nulls, "" for the name and 0 for the price, while P3 keeps its null car.
    EXPECT_EQ(column(*w.dw_2, "pjbm"), (Strings{"L1", "L3", "L4", "P1", "P2", "P3"}));
    EXPECT_EQ(column(*w.dw_2, "pjmc"), (Strings{"<null>", "<null>", "<null>", "扳手", "", "钳子"}));
    EXPECT_EQ(column(*w.dw_2, "by_1"), (Strings{"<null>", "<null>", "<null>", "轿车", "货车", "<null>"}));
    EXPECT_EQ(column(*w.dw_2, "dj"), (Strings{"<null>", "<null>", "<null>", "12.5", "0", "8"}));
    // The order number is filled in on the picked lines only. The older lines were given nothing
    // but a part code and still hold null.
    EXPECT_EQ(column(*w.dw_2, "yw_code"), (Strings{"<null>", "<null>", "<null>", code, code, code}));
    EXPECT_EQ(rt::string_of(w.dw_2->item(4, "zt")), "未进货");

    // A code the part master lacks takes nothing over from the part before it: its line has no
    // code and no name, so the save asks for them.
    dialogs().picked = {"P1", "NOPE"};
    driver.double_click_object(*w.dw_2, "pjbm", 6);
    EXPECT_EQ(column(*w.dw_2, "pjbm"), (Strings{"L1", "L3", "L4", "P1", "P2", "P1", ""}));
    EXPECT_EQ(column(*w.dw_2, "pjmc"), (Strings{"<null>", "<null>", "<null>", "扳手", "", "扳手", ""}));
    EXPECT_EQ(column(*w.dw_2, "dj"), (Strings{"<null>", "<null>", "<null>", "12.5", "0", "12.5", "0"}));
}

// ---------------------------------------------------------------- the cash journal

class CashJournal : public SundryWindows {
protected:
    // Stores one settlement row. Null pointers for kh and cp become NULL, which the journal treats
    // differently from empty text, and xszt is 1 unless a test wants a row that does not count as
    // valid.
    void settlement(const Date& day, const char* kh, const char* cp, const char* zt, const char* way, Value bcsk,
                    int xszt = 1) {
        run("insert into VQ_kvrp_repair_jiesuan_main ( yw_date, kh, cp, zt, rzfangshi, bcsk, xszt ) values "
            "( :d, :k, :c, :z, :r, :b, :x )",
            {Value(day), kh ? Value(kh) : Value::null(rt::ValueType::String),
             cp ? Value(cp) : Value::null(rt::ValueType::String), Value(zt), Value(way), bcsk, Value(std::int32_t{xszt})});
    }
    // Stores one non-operating entry with xszt 1. The amounts and by_2 are passed as values so
    // that a test can make them null.
    void entry(const Date& day, const char* zy, Value srje, Value zcje, Value by_2) {
        run("insert into qt_yywsz ( yw_date, zy, srje, zcje, by_2, xszt ) values ( :d, :z, :s, :c, :b, 1 )",
            {Value(day), Value(zy), srje, zcje, by_2});
    }
    static Value dec(const char* text) { return Value(Decimal::parse(text).value()); }
};

// Holds settlements of the five known kinds, rows that must stay out and three entries, and
// compares the report column by column. The dates rise from row to row, which makes the sorted
// order predictable.
TEST_F(CashJournal, BooksEachMovementIntoItsColumn) {
    const Value null_dec = Value::null(rt::ValueType::Decimal);
    // A jsd with plate and cash shows as "京A1 - 张三" in sr. The next one has no plate and another
    // way of payment, so it shows the bare name in zpsr. The third has a plate but no name, and xm
    // stays null.
    settlement(Date(2026, 3, 5), "张三", "京A1", "jsd", "1", dec("300"));
    settlement(Date(2026, 3, 6), "李四", nullptr, "jsd", "0", dec("200"));
    settlement(Date(2026, 3, 7), nullptr, "京A3", "jsd", "1", dec("50"));
    settlement(Date(2026, 3, 8), "零售客", "京A4", "xs", "0", dec("40"));
    settlement(Date(2026, 3, 9), "供货商", nullptr, "jh", "1", dec("70"));
    settlement(Date(2026, 3, 10), "供货商", nullptr, "jhth", "0", dec("20"));
    settlement(Date(2026, 3, 11), "退货客", nullptr, "xsth", "0", dec("10"));
    settlement(Date(2026, 3, 12), "空额", nullptr, "jsd", "1", null_dec);   // no amount: no row
    settlement(Date(2026, 3, 12), "挂账", nullptr, "jsd", "2", dec("99"));  // on account: never
    settlement(Date(2026, 3, 12), "作废", nullptr, "jsd", "1", dec("99"), 0); // not valid: never
    settlement(Date(2026, 4, 1), "次日", nullptr, "jsd", "1", dec("99"));   // after the to-date
    // Entries differ in by_2: 1 books to sr and xjzc, null and 0 to zpsr and zc. The last one is
    // zero on both sides and still gets its row, unlike a settlement without an amount.
    entry(Date(2026, 3, 20), "房租收入", dec("100"), dec("0"), dec("1"));
    entry(Date(2026, 3, 20), "利息", dec("100"), dec("0"), null_dec);
    entry(Date(2026, 3, 31), "空", dec("0"), dec("0"), dec("0"));
    commit();
    auto& w = open_window<sundry::w_repair_other_money_checkout_search>("w_repair_other_money_checkout_search");
    EXPECT_EQ(w.title(), "资金流水帐");
    driver.pick(*w.uo_1, Date(2026, 3, 1));
    driver.pick(*w.uo_2, Date(2026, 3, 31));
    // The second press must give the same ten rows. If the report were not emptied first, it would
    // show twenty.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        driver.click(*w.cb_1);
        EXPECT_TRUE(front.boxes().empty());
        EXPECT_EQ(column(*w.dw_report, "lb"), (Strings{"维修结算", "维修结算", "维修结算", "零售", "散件入库", "进货退货",
                                                        "零售退货", "营业外收支", "营业外收支", "营业外收支"}));
        EXPECT_EQ(column(*w.dw_report, "xm"), (Strings{"京A1 - 张三", "李四", "<null>", "零售客", "供货商", "供货商",
                                                        "退货客", "房租收入", "利息", "空"}));
        // The amounts are read by column. Each settlement row has a value in one of the four
        // columns and null in the others, while an entry fills one income and one expense column,
        // so its zero appears as "0".
        EXPECT_EQ(column(*w.dw_report, "sr"), (Strings{"300", "<null>", "50", "<null>", "<null>", "<null>", "<null>", "100",
                                                        "<null>", "<null>"}));
        EXPECT_EQ(column(*w.dw_report, "zpsr"), (Strings{"<null>", "200", "<null>", "40", "<null>", "20", "<null>", "<null>",
                                                          "100", "0"}));
        EXPECT_EQ(column(*w.dw_report, "xjzc"), (Strings{"<null>", "<null>", "<null>", "<null>", "70", "<null>", "<null>",
                                                          "0", "<null>", "<null>"}));
        EXPECT_EQ(column(*w.dw_report, "zc"), (Strings{"<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "10",
                                                        "<null>", "0", "0"}));
    }
    // Balances: overall, cash, cheque; the header's period is that of the rows.
    EXPECT_EQ(w.dw_report->describe("Evaluate('compute_11', 1)"), "730");
    // Cash is 300 + 50 + 100 received less 70 paid, which is 380. The other way is 200 + 40 + 20 +
    // 100 less 10, which is 350, and together they make the 730 above.
    EXPECT_EQ(w.dw_report->describe("Evaluate('compute_12', 1)"), "380");
    EXPECT_EQ(w.dw_report->describe("Evaluate('compute_13', 1)"), "350");
    // The earliest row is of 5 March although the period was picked from the 1st, so the date
    // shown follows the rows and not the pickers.
    EXPECT_EQ(w.dw_report->describe("Evaluate('string(min(yw_date for all), \"yyyy-mm-dd\")', 1)"), "2026-03-05");
    EXPECT_EQ(w.dw_report->describe("Evaluate('string(max(yw_date for all), \"yyyy-mm-dd\")', 1)"), "2026-03-31");

    // A period with no movement: an empty journal, no message.
    driver.pick(*w.uo_1, Date(2025, 1, 1));
    driver.pick(*w.uo_2, Date(2025, 1, 2));
    driver.click(*w.cb_1);
    EXPECT_EQ(w.dw_report->row_count(), 0);
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(CashJournal, ZeroAmountsAndUnknownKinds) {
    settlement(Date(2026, 3, 5), "零", nullptr, "xs", "1", dec("0"));       // nothing moved: no row
    settlement(Date(2026, 3, 6), "冲红", nullptr, "xs", "1", dec("-15"));   // money paid back: booked
    settlement(Date(2026, 3, 7), "其他", nullptr, "qt", "1", dec("80"));    // a kind without a column
    commit();
    auto& w = open_window<sundry::w_repair_other_money_checkout_search>("w_repair_other_money_checkout_search");
    driver.pick(*w.uo_1, Date(2026, 3, 1));
    driver.pick(*w.uo_2, Date(2026, 3, 31));
    driver.click(*w.cb_1);
    EXPECT_EQ(column(*w.dw_report, "xm"), (Strings{"冲红", "<null>"}));
    EXPECT_EQ(column(*w.dw_report, "sr"), (Strings{"-15", "<null>"}));
    EXPECT_EQ(column(*w.dw_report, "lb"), (Strings{"零售", "<null>"}));
    EXPECT_EQ(rt::to_date(w.dw_report->item(2, "yw_date")), Date(2026, 3, 7));
}

// The journal runs day by day, as a cash book is read: the non-operating entries stand among the
// settlements at their dates, a day's settlements first; the totals stay those of the rows.
TEST_F(CashJournal, TheJournalRunsDayByDay) {
    settlement(Date(2026, 3, 5), "张三", "京A1", "jsd", "1", dec("300"));
    settlement(Date(2026, 3, 25), "李四", nullptr, "xs", "0", dec("40"));
    settlement(Date(2026, 3, 31), "供货商", nullptr, "jh", "1", dec("70"));
    entry(Date(2026, 3, 10), "房租收入", dec("100"), dec("0"), dec("1"));
    entry(Date(2026, 3, 25), "罚款", dec("0"), dec("20"), dec("1"));
    entry(Date(2026, 3, 31), "利息", dec("5"), dec("0"), dec("0"));
    commit();
    auto& w = query_report("w_repair_other_money_checkout_search", Date(2026, 3, 1), Date(2026, 3, 31));
    EXPECT_EQ(column(*w.dw_report, "xm"), (Strings{"京A1 - 张三", "房租收入", "李四", "罚款", "供货商", "利息"}));
    EXPECT_EQ(column(*w.dw_report, "yw_date"),
              (Strings{"2026-03-05", "2026-03-10", "2026-03-25", "2026-03-25", "2026-03-31", "2026-03-31"}));
    EXPECT_EQ(w.dw_report->describe("Evaluate('compute_11', 1)"), "355"); // 300 + 100 + 40 + 5 - 20 - 70
}

// Repair settlements of the kinds "bx" and "sp" are money received as "jsd" is: booked into the
// income columns with the plate before the party, and counted in the totals and balances.
TEST_F(CashJournal, EveryKindOfRepairSettlementIsBookedAsIncome) {
    settlement(Date(2026, 3, 5), "张三", "京A1", "jsd", "1", dec("300"));
    settlement(Date(2026, 3, 6), "保险公司", "京A2", "bx", "1", dec("1033.50"));
    settlement(Date(2026, 3, 7), "保险公司", nullptr, "bx", "0", dec("415.30"));
    settlement(Date(2026, 3, 8), "厂家", "京A4", "sp", "1", dec("79.10"));
    settlement(Date(2026, 3, 9), nullptr, "京A5", "sp", "0", dec("20"));
    settlement(Date(2026, 3, 10), "供货商", nullptr, "jh", "1", dec("100"));
    commit();
    auto& w = open_window<sundry::w_repair_other_money_checkout_search>("w_repair_other_money_checkout_search");
    driver.pick(*w.uo_1, Date(2026, 3, 1));
    driver.pick(*w.uo_2, Date(2026, 3, 31));
    driver.click(*w.cb_1);
    EXPECT_EQ(column(*w.dw_report, "lb"), (Strings{"维修结算", "维修结算", "维修结算", "维修结算", "维修结算", "散件入库"}));
    EXPECT_EQ(column(*w.dw_report, "xm"), (Strings{"京A1 - 张三", "京A2 - 保险公司", "保险公司", "京A4 - 厂家", "<null>", "供货商"}));
    EXPECT_EQ(column(*w.dw_report, "sr"), (Strings{"300", "1033.5", "<null>", "79.1", "<null>", "<null>"}));
    EXPECT_EQ(column(*w.dw_report, "zpsr"), (Strings{"<null>", "<null>", "415.3", "<null>", "20", "<null>"}));
    // Cash 300 + 1033.50 + 79.10 - 100; cheque 415.30 + 20.
    EXPECT_EQ(w.dw_report->describe("Evaluate('compute_12', 1)"), "1312.6");
    EXPECT_EQ(w.dw_report->describe("Evaluate('compute_13', 1)"), "435.3");
    EXPECT_EQ(w.dw_report->describe("Evaluate('compute_11', 1)"), "1747.9");
}

// ---------------------------------------------------------------- the management summary

class ManagementSummary : public SundryWindows {
protected:
    // Opens the window, picks the period and presses the query button, so the report is already
    // filled when the reference is returned.
    sundry::w_repair_other_manager_search_report& query(const Date& from, const Date& to) {
        auto& w = open_window<sundry::w_repair_other_manager_search_report>("w_repair_other_manager_search_report");
        driver.pick(*w.uo_1, from);
        driver.pick(*w.uo_2, to);
        driver.click(*w.cb_1);
        return w;
    }
    // Reads from row 1, the single row the summary is expected to have, and keeps null apart from
    // "0" because the figures differ in which of the two they show.
    static std::string figure(const sundry::w_repair_other_manager_search_report& w, const char* name) {
        Value v = w.dw_report->item(1, name);
        return v.is_null() ? "<null>" : rt::string_of(v);
    }
};

// The stock row and a settlement of 2020 are there on purpose: they show which figures do not
// depend on the period asked for.
TEST_F(ManagementSummary, AnEmptyPeriod) {
    run("insert into VQ_kvrp_qipei_KC_kucun_main ( pjbm, ck, cd, kcl, zxjj ) values ( 'P1', 'A', 'x', 3, 10 )");
    run("insert into VQ_kvrp_repair_jiesuan_main ( yw_date, zt, bcfse, bcsk, xszt ) values ( '2020-01-01', 'jsd', 100, 40, 1 )");
    commit();
    auto& w = query(Date(2026, 3, 1), Date(2026, 3, 31));
    EXPECT_EQ(w.title(), "经理查询");
    ASSERT_EQ(w.dw_report->row_count(), 1);
    // These figures show 0 when nothing falls into the period. The four in the next loop stay null
    // instead, and the difference is part of what is checked.
    for (const char* zero : {"a1", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11", "a12", "a14", "a15", "a16", "a17",
                             "a19", "a20", "a21", "a22", "a23", "a24", "a27", "a28", "a29", "a30", "a31"}) {
        SCOPED_TRACE(zero);
        EXPECT_EQ(figure(w, zero), "0");
    }
    for (const char* empty : {"a2", "a3", "a25", "a26"}) {
        SCOPED_TRACE(empty);
        EXPECT_EQ(figure(w, empty), "<null>");
    }
    // The stock is worth 3 x 10 = 30. The 60 is the 100 of the old settlement less the 40 received
    // on it, so this figure reaches back before the first day.
    EXPECT_EQ(figure(w, "a13"), "30");
    EXPECT_EQ(figure(w, "a18"), "60");
    EXPECT_EQ(rt::to_date(w.dw_report->item(1, "s_date")), Date(2026, 3, 1));
    EXPECT_EQ(rt::to_date(w.dw_report->item(1, "e_date")), Date(2026, 3, 31));
    // A second press leaves exactly one row.
    driver.click(*w.cb_1);
    EXPECT_EQ(w.dw_report->row_count(), 1);
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(ManagementSummary, RepairOrdersPurchasesAndTheUnpostedStateInBothSpellings) {
    const auto order = [&](const char* code, const char* xllb, const char* djzt, const char* done, const char* made) {
        run("insert into VQ_kvrp_wtd_repair_main ( yw_code, xllb, xszt, djzt, gjwg_date, yw_date, zje, wxcb, clcb, fjfcb, yj ) "
            "values ( :c, :x, 1, :d, :g, :y, 100, 10, 20, 5, NULL )",
            {Value(code), xllb ? Value(xllb) : Value::null(rt::ValueType::String), Value(djzt), Value(done), Value(made)});
    };
    order("W1", "小修", "完工已结算", "2026-03-10 10:00:00", "2026-03-09 10:00:00");
    order("W2", nullptr, "完工未结算", "2026-03-31 23:59:59", "2026-03-20 10:00:00"); // the last second: counted
    order("W3", "报价", "完工已结算", "2026-03-10 10:00:00", "2026-03-09 10:00:00");
    order("W4", "小修", "未结算", "2026-03-10 10:00:00", "2026-03-09 10:00:00");
    order("W5", "小修", "完工已结算", "2026-04-01 00:00:00", "2026-03-09 10:00:00"); // the next day: not
    run("insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code, zd_date, zje, zt ) values ( 'GJ1', '2026-03-02', 30, '未入帐' )");
    run("insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code, zd_date, zje, zt ) values ( 'JH1', '2026-03-03', 50, '未入账' )");
    run("insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code, zd_date, zje, zt ) values ( 'JH2', '2026-03-03', 70, '已入帐' )");
    run("insert into VQ_kvrp_qipei_JH_Stock_detail ( yw_code, xszt, je ) values ( 'GJ1', 2, 30 )");
    run("insert into VQ_kvrp_qipei_JH_Stock_detail ( yw_code, xszt, je ) values ( 'JH1', 1, 50 )");
    run("insert into VQ_kvrp_qipei_JH_Stock_detail ( yw_code, xszt, je ) values ( 'JH2', 1, 70 )");
    run("insert into VQ_kvrp_repair_jiesuan_main ( yw_date, zt, by_3, by_1, bcye, xszt ) values ( '2026-03-05', 'bx', 4, '挂账', 9, 1 )");
    commit();
    auto& w = query(Date(2026, 3, 1), Date(2026, 3, 31));
    EXPECT_EQ(figure(w, "a1"), "200");
    EXPECT_EQ(figure(w, "a2"), "70");
    EXPECT_EQ(figure(w, "a3"), "130");
    EXPECT_EQ(figure(w, "a31"), "100");
    EXPECT_EQ(figure(w, "a7"), "120");
    EXPECT_EQ(figure(w, "a8"), "30");
    EXPECT_EQ(figure(w, "a28"), "80");
    EXPECT_EQ(figure(w, "a25"), "4");
    EXPECT_EQ(figure(w, "a26"), "<null>");
    EXPECT_EQ(figure(w, "a30"), "9");
    EXPECT_EQ(figure(w, "a19"), "200");
    EXPECT_EQ(figure(w, "a20"), "150");
    EXPECT_EQ(figure(w, "a24"), "50");
}

// Every dated figure counts the period's days whole, from its first day to its last, and nothing
// of the day before or the day after: the documents of a day that ends one period belong to it
// alone, not to the next period's figures too. One document a day at the four edges, each with
// an amount of its own bit, so a figure tells which days it took in.
TEST_F(ManagementSummary, EveryDatedFigureCountsThePeriodsDaysAndNoOther) {
    using Insert = std::function<void(const Value& code, const Value& day, const Value& amount)>;
    struct Case {
        const char* figure;
        Insert insert;
    };
    const std::vector<Case> cases{
        {"a1",
         [&](const Value& c, const Value& d, const Value& a) {
             run("insert into VQ_kvrp_wtd_repair_main ( yw_code, xllb, xszt, djzt, gjwg_date, zje, wxcb, clcb, fjfcb, yj ) "
                 "values ( :c, '小修', 1, '完工已结算', :d, :a, 0, 0, 0, 0 )",
                 {c, d, a});
         }},
        {"a4",
         [&](const Value& c, const Value& d, const Value& a) {
             run("insert into VQ_kvrp_qipei_XS_outstore_main ( yw_code, rq, zt, zje ) values ( :c, :d, '已入账', 0 )", {c, d});
             run("insert into VQ_kvrp_qipei_XS_outstore_detail ( yw_code, sl, cb, je, xszt ) values ( :c, 1, 0, :a, 1 )",
                 {c, a});
         }},
        {"a7",
         [&](const Value& c, const Value& d, const Value& a) {
             run("insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code, zd_date, zt, zje ) values ( :c, :d, '已入帐', 0 )", {c, d});
             run("insert into VQ_kvrp_qipei_JH_Stock_detail ( yw_code, xszt, je ) values ( :c, 1, :a )", {c, a});
         }},
        {"a10",
         [&](const Value&, const Value& d, const Value& a) {
             run("insert into vq_kvrp_pzgl_detail ( pz_date, pz_sr, pz_zc ) values ( :d, :a, 0 )", {d, a});
         }},
        {"a12",
         [&](const Value& c, const Value& d, const Value& a) {
             run("insert into VQ_kvrp_wtd_repair_main ( yw_code, xllb, xszt, djzt ) values ( :c, '小修', 0, '未结算' )", {c});
             run("insert into VQ_kvrp_repair_lingliao_main ( yw_code, rq ) values ( :c, :d )", {c, d});
             run("insert into VQ_kvrp_repair_lingliao_detail ( yw_code, sl, cb, je ) values ( :c, 1, 0, :a )", {c, a});
         }},
        {"a14",
         [&](const Value& c, const Value& d, const Value& a) {
             run("insert into VQ_kvrp_qipei_JH_Cancel_main ( yw_code, zd_date, zt, zje ) values ( :c, :d, '已入账', 0 )", {c, d});
             run("insert into VQ_kvrp_qipei_JH_Cancel_detail ( yw_code, je, xszt ) values ( :c, :a, 1 )", {c, a});
         }},
        {"a15",
         [&](const Value& c, const Value& d, const Value& a) {
             run("insert into VQ_kvrp_qipei_XS_tuihuo_main ( yw_code, rq, zt, zje ) values ( :c, :d, '已入账', 0 )", {c, d});
             run("insert into VQ_kvrp_qipei_XS_tuihuo_detail ( yw_code, sl, cb, xszt ) values ( :c, 1, :a, 1 )", {c, a});
         }},
        {"a25",
         [&](const Value&, const Value& d, const Value& a) {
             run("insert into VQ_kvrp_repair_jiesuan_main ( yw_date, zt, by_3, xszt ) values ( :d, 'sp', :a, 1 )", {d, a});
         }},
        {"a27",
         [&](const Value&, const Value& d, const Value& a) {
             run("insert into VQ_kvrp_repair_ruzhang_main ( yw_date, zt, bcye ) values ( :d, '挂账', :a )", {d, a});
         }},
        {"a28",
         [&](const Value& c, const Value& d, const Value& a) {
             run("insert into VQ_kvrp_qipei_JH_Cancel_main ( yw_code, zd_date, zt, zje ) values ( :c, :d, '未入账', :a )",
                 {c, d, a});
         }},
        {"a30",
         [&](const Value&, const Value& d, const Value& a) {
             run("insert into VQ_kvrp_repair_jiesuan_main ( yw_date, zt, by_1, bcye, xszt ) values ( :d, 'jsd', '挂账', :a, 1 )",
                 {d, a});
         }},
        {"a31",
         [&](const Value& c, const Value& d, const Value& a) {
             run("insert into VQ_kvrp_qipei_XS_outstore_main ( yw_code, rq, zt, zje ) values ( :c, :d, '未入账', :a )",
                 {c, d, a});
         }},
    };
    // The day before the period, its first and last day, the day after.
    const std::vector<std::pair<Date, int>> days{
        {Date(2026, 2, 28), 8}, {Date(2026, 3, 1), 1}, {Date(2026, 3, 31), 2}, {Date(2026, 4, 1), 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        for (const auto& [day, amount] : days)
            c.insert(Value(std::string(c.figure) + "-" + std::to_string(amount)), Value(day), Value(Decimal(amount)));
        commit();
        auto& w = query(Date(2026, 3, 1), Date(2026, 3, 31));
        EXPECT_EQ(figure(w, c.figure), "3");
        rt::close(w);
        for (const char* table : {"VQ_kvrp_wtd_repair_main", "VQ_kvrp_qipei_XS_outstore_main", "VQ_kvrp_qipei_XS_outstore_detail",
                                  "VQ_kvrp_qipei_JH_Stock_main", "VQ_kvrp_qipei_JH_Stock_detail", "vq_kvrp_pzgl_detail",
                                  "VQ_kvrp_repair_lingliao_main", "VQ_kvrp_repair_lingliao_detail", "VQ_kvrp_qipei_JH_Cancel_main",
                                  "VQ_kvrp_qipei_JH_Cancel_detail", "VQ_kvrp_qipei_XS_tuihuo_main", "VQ_kvrp_qipei_XS_tuihuo_detail",
                                  "VQ_kvrp_repair_jiesuan_main", "VQ_kvrp_repair_ruzhang_main"})
            EXPECT_GE(sqlca().execute(std::string("delete from ") + table, {}), 0) << sqlca().sql_err_text();
        commit();
    }
    // A time of day on the last day is in, up to its last second.
    run("insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code, zd_date, zt, zje ) values ( 'T1', :d, '已入帐', 0 )",
        {Value(DateTime(Date(2026, 3, 31), Time(23, 59, 59)))});
    run("insert into VQ_kvrp_qipei_JH_Stock_detail ( yw_code, xszt, je ) values ( 'T1', 2, 6 )");
    commit();
    EXPECT_EQ(figure(query(Date(2026, 3, 1), Date(2026, 3, 31)), "a8"), "6");
}

// The toggle is hidden, so its event is raised by name instead of by a mouse click. Report and
// legend must change places each time, and the caption must name the next action.
TEST_F(ManagementSummary, TheFormulaToggleSwapsReportAndLegend) {
    auto& w = open_window<sundry::w_repair_other_manager_search_report>("w_repair_other_manager_search_report");
    EXPECT_FALSE(w.cb_2->is_visible());
    EXPECT_FALSE(w.dw_11->is_visible());
    EXPECT_EQ(w.dw_11->row_count(), 1);
    EXPECT_EQ(w.dw_report->row_count(), 0);
    dispatch(w, "cb_2.clicked");
    EXPECT_TRUE(w.dw_11->is_visible());
    EXPECT_FALSE(w.dw_report->is_visible());
    EXPECT_EQ(w.cb_2->text(), "隐藏计算公式");
    dispatch(w, "cb_2.clicked");
    EXPECT_FALSE(w.dw_11->is_visible());
    EXPECT_TRUE(w.dw_report->is_visible());
    EXPECT_EQ(w.cb_2->text(), "显示计算公式");
    // Any other caption, none included, shows the report.
    for (const char* caption : {"", "计算公式"}) {
        SCOPED_TRACE(caption);
        w.dw_11->show();
        w.dw_report->hide();
        w.cb_2->set_text(caption);
        dispatch(w, "cb_2.clicked");
        EXPECT_FALSE(w.dw_11->is_visible());
        EXPECT_TRUE(w.dw_report->is_visible());
        EXPECT_EQ(w.cb_2->text(), "显示计算公式");
    }
}

// Checks properties set when the controls are created. The legend lies over the report's area and
// has scroll bars of its own, while the report has no vertical one.
TEST_F(ManagementSummary, TheFormulaToggleAndTheLegendAsCreated) {
    auto& w = open_window<sundry::w_repair_other_manager_search_report>("w_repair_other_manager_search_report");
    EXPECT_EQ(w.cb_2->font().face, "宋体");
    EXPECT_EQ(w.cb_2->font().size, -9);
    EXPECT_EQ(w.cb_2->font().weight, 400);
    EXPECT_EQ(w.cb_2->font().charset, 134);
    EXPECT_EQ(w.cb_2->font().pitch, 2);
    EXPECT_GT(w.cb_2->z_order(), w.cb_1->z_order());
    EXPECT_EQ(w.cb_2->tab_order(), 30);
    EXPECT_EQ(w.dw_11->tab_order(), 40);
    EXPECT_FALSE(w.dw_11->has_border());
    EXPECT_TRUE(w.dw_11->has_live_scroll());
    EXPECT_TRUE(w.dw_11->has_hscroll_bar());
    EXPECT_TRUE(w.dw_11->has_vscroll_bar());
    EXPECT_FALSE(w.dw_report->has_vscroll_bar());
}

// ---------------------------------------------------------------- the sundry-fee and tool reports

TEST_F(SundryWindows, SundryFeesFollowTheOrdersDate) {
    const auto order = [&](const char* code, const char* when) {
        run("insert into VQ_kvrp_wtd_repair_main ( yw_code, yw_date ) values ( :c, :d )", {Value(code), Value(when)});
    };
    const auto fee = [&](const char* code, const char* day, const char* name, Value je, Value cb) {
        run("insert into VQ_kvrp_wtd_repair_otherfree ( yw_code, qt_date, fymc, je, cb ) values ( :c, :d, :f, :j, :b )",
            {Value(code), Value(day), name ? Value(name) : Value::null(rt::ValueType::String), je, cb});
    };
    const Value null_dec = Value::null(rt::ValueType::Decimal);
    order("W1", "2026-03-10 08:00:00");
    order("W2", "2026-04-01 00:00:00"); // the day after the last day at 00:00: in
    order("W3", "2026-04-01 00:00:01"); // later that day: out
    order("W4", "2026-02-28 12:00:00");
    // W1's fees are dated in May but its order is of 10 March, so they are in. W4's fee is of
    // March but its order of February, so it is out, as are the fee without a name and the one
    // without an order.
    fee("W1", "2026-05-01", "洗车", Value(Decimal(30)), Value(Decimal(10)));
    fee("W1", "2026-05-01", "拖车", Value(Decimal(50)), null_dec);
    fee("W1", "2026-03-10", nullptr, Value(Decimal(99)), Value(Decimal(1)));
    fee("W2", "2026-03-01", "打蜡", null_dec, Value(Decimal(5)));
    fee("W3", "2026-03-15", "外出", Value(Decimal(7)), Value(Decimal(0)));
    fee("W4", "2026-03-15", "外出", Value(Decimal(7)), Value(Decimal(0)));
    fee("W9", "2026-03-15", "无单", Value(Decimal(7)), Value(Decimal(0)));
    commit();
    auto& w = open_window<sundry::w_repair_other_free_search_report>("w_repair_other_free_search_report");
    EXPECT_EQ(w.title(), "其它费用");
    EXPECT_EQ(w.st_1->text(), "开单日期从:");
    driver.pick(*w.uo_1, Date(2026, 3, 1));
    driver.pick(*w.uo_2, Date(2026, 3, 31));
    driver.click(*w.cb_1);
    // The rows are the two named fees of W1 and the one of W2, whose order stands at the first
    // instant after the last day.
    EXPECT_EQ(column(*w.dw_report, "fymc"), (Strings{"打蜡", "拖车", "洗车"}));
    EXPECT_EQ(column(*w.dw_report, "yw_code"), (Strings{"W2", "W1", "W1"}));
    // In row 1 the fee has no amount and a cost of 5, which gives -5. The sums are 30 + 50 = 80
    // and 10 + 5 = 15, so 65 remains; null amounts count as nothing.
    EXPECT_EQ(w.dw_report->describe("Evaluate('compute_4', 1)"), "-5");
    EXPECT_EQ(w.dw_report->describe("Evaluate('compute_5', 1)"), "80");
    EXPECT_EQ(w.dw_report->describe("Evaluate('compute_6', 1)"), "15");
    EXPECT_EQ(w.dw_report->describe("Evaluate('compute_7', 1)"), "65");
    // A staff code beginning with "A" sees the same rows.
    runtime.globals().set("g_ry_code", Value("A01"));
    driver.click(*w.cb_1);
    EXPECT_EQ(w.dw_report->row_count(), 3);
    // A last day before the first: no rows.
    driver.pick(*w.uo_2, Date(2026, 2, 1));
    driver.click(*w.cb_1);
    EXPECT_EQ(w.dw_report->row_count(), 0);
}

// A report written to a file holds what its grid shows: every column under the heading that
// stands over it (the headings of 业务单号 and of the tool issue report's columns are named after
// other columns), the margin computed in each row, as text in the CSV and as a number in the
// workbook, its dates as dates; a form's fields in reading order under their labels.
TEST_F(SundryWindows, AnExportedReportHoldsItsHeadingsAndComputedMargins) {
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, yw_date ) values ( 'W1', '2026-03-10 08:00:00' )");
    run("insert into VQ_kvrp_wtd_repair_otherfree ( yw_code, qt_date, fymc, je, cb, bz ) values "
        "( 'W1', '2026-03-10', '拖车', 50, 12.5, '夜间' )");
    run("insert into VQ_kvrp_wtd_repair_otherfree ( yw_code, qt_date, fymc, je, cb ) values ( 'W1', '2026-03-11', '洗车', 30, NULL )");
    run("insert into VQ_kvrp_qipei_GJ_outstore_main ( yw_code, rq, lyr ) values ( 'GL1', '2026-03-12 09:30:00', '王师傅' )");
    run("insert into VQ_kvrp_qipei_GJ_outstore_detail ( yw_code, pjbm, pjmc, sl, dj, je, ck, bz ) values "
        "( 'GL1', 'T01', '扳手', 2, 15, 30, '工具仓库', '用后归还' )");
    commit();
    // A field of the CSV as the spreadsheet takes it: a number by its value, a date by its digits
    // (the display formats are the grid's), a text as it stands.
    const auto field = [](const std::string& text) {
        const bool date = text.size() == 10 && std::isdigit(static_cast<unsigned char>(text[0])) &&
                          (text[4] == '-' || text[4] == '/');
        if (date) {
            std::string digits;
            for (char ch : text)
                if (ch != '-' && ch != '/')
                    digits += ch;
            return "d" + digits;
        }
        const std::optional<Decimal> number = Decimal::parse(text);
        return number ? "n" + rt::string_of(Value(*number)) : "t" + text;
    };
    const auto fields = [&](const std::string& csv) {
        std::vector<Strings> lines;
        std::size_t at = 0;
        for (std::size_t end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2) {
            Strings line;
            const std::string text = csv.substr(at, end - at);
            for (std::size_t from = 0;;) {
                const std::size_t comma = text.find(',', from);
                line.push_back(field(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
                if (comma == std::string::npos)
                    break;
                from = comma + 1;
            }
            lines.push_back(std::move(line));
        }
        return lines;
    };
    struct Case {
        const char* window;
        std::vector<Strings> csv; // GBK, as the office's spreadsheet reads it
        const char* sheet;        // the second row of the workbook: each cell's kind; the margin's value
    };
    const std::vector<Case> cases{
        {"w_repair_other_free_search_report",
         {{"t业务单号", "t日期", "t费用名称", "t金额", "t成本", "t毛利", "t备注"},
          {"tW1", "d20260310", "t拖车", "n50", "n12.5", "n37.5", "t夜间"},
          {"tW1", "d20260311", "t洗车", "n30", "t", "n30", "t"}},
         "A2 s|B2 n|C2 s|D2 n|E2 n|F2 n 37.5|G2 s"},
        {"w_repair_tool_lingyong_mingxi_report",
         {{"t日期", "t单号", "t编码", "t名称", "t数量", "t(销售)单价", "t金额", "t备注"},
          {"d20260312", "tGL1", "tT01", "t扳手", "n2", "n15", "n30", "t用后归还"}},
         "A2 n|B2 s|C2 s|D2 s|E2 n|F2 n 15|G2 n|H2 s"},
        // A form: its fields line by line, each under its label.
        {"w_repair_other_manager_search_report",
         {{"t时间从:", "t至:", "t维修收入总金额:", "t维修总成本:", "t维修总毛利:", "t优惠:", "t维修领料总金额:",
           "t维修领料总成本:", "t维修领料总毛利:", "t零售收入总金额:", "t零售总成本:", "t零售总毛利:", "t优惠:",
           "t采购退货总金额:", "t散件入库总金额:", "t零售退回总金额:", "t工具入库总金额:", "t营业外总收入:",
           "t营业外总支出:", "t营业外总毛利:", "t库存总金额:", "t应付挂账总金额:", "t应付未入账总金额;",
           "t应付未付总金额:", "t应收挂账总金额", "t应收未入账总金额:", "t应收未收总金额:", "t收入总金额:",
           "t支出总金额:", "t总毛利:"},
          {"d20260301", "d20260331", "n0", "t", "t", "t", "n0", "n0", "n0", "n0", "n0", "n0", "t", "n0", "n0",
           "n0", "n0", "n0", "n0", "n0", "n0", "n0", "n0", "n0", "n0", "n0", "n0", "n0", "n0", "n0"}},
         "A2 n|B2 n|C2 n|G2 n|H2 n|I2 n|J2 n|K2 n|L2 n|N2 n|O2 n|P2 n|Q2 n|R2 n|S2 n|T2 n|U2 n|V2 n|W2 n|X2 n|Y2 n|"
         "Z2 n"},
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vq_report_export_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        auto& w = query_report(c.window, Date(2026, 3, 1), Date(2026, 3, 31));
        const std::string csv = (dir / "report.csv").string();
        ASSERT_EQ(host::write_export(*w.dw_report, host::ExportKind::CsvGbk, csv), host::ExportResult::Written);
        std::ifstream in(csv, std::ios::binary);
        EXPECT_EQ(fields(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())), c.csv);

        const std::string book = (dir / "report.xlsx").string();
        ASSERT_EQ(host::write_export(*w.dw_report, host::ExportKind::Xlsx, book), host::ExportResult::Written);
        const std::filesystem::path script = dir / "read.py";
        std::ofstream(script) << R"(import sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
sheet = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml'))
out = []
for c in sheet.iter('{%s}c' % ns['m']):
    if c.get('r')[1:] != '2': continue
    cell = c.get('r') + ' ' + c.get('t', 'n')
    if c.get('r') == 'F2' and c.get('t', 'n') == 'n': cell += ' ' + c.find('m:v', ns).text
    out.append(cell)
print('|'.join(out))
)";
        std::string read;
        if (FILE* pipe = ::popen(("python3 " + script.string() + " " + book + " 2>&1").c_str(), "r")) {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
                read += buffer;
            ::pclose(pipe);
        }
        EXPECT_EQ(read, std::string(c.sheet) + "\n");
        rt::close(w);
    }
    std::filesystem::remove_all(dir);
}

// Compares where three report windows place the controls of the period row. The expected places
// are written out per window, because each moves the inherited controls differently.
TEST_F(SundryWindows, PeriodRowOfTheSundryFeeAndToolReports) {
    struct Place {
        std::int32_t x, y, width, height;
    };
    struct Case {
        const char* window;
        Place st_1, uo_1, st_2, uo_2, cb_1;
        std::int32_t report_x, report_y;
    };
    const std::vector<Case> cases{
        {"w_repair_other_free_search_report", {791, 280, 315, 76}, {1106, 264, 507, 100}, {1655, 288, 105, 76},
         {1769, 264, 507, 100}, {2459, 264, 279, 104}, 0, 508},
        {"w_repair_tool_lingyong_login_report", {791, 284, 315, 76}, {1147, 272, 640, 100}, {2491, 296, 105, 76},
         {1888, 272, 645, 100}, {2560, 264, 279, 104}, 18, 436},
        {"w_repair_tool_lingyong_mingxi_report", {517, 280, 315, 76}, {837, 264, 581, 100}, {1440, 288, 105, 76},
         {1536, 264, 599, 100}, {2181, 264, 279, 104}, 18, 436},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // The windows are opened through their common ancestor, which owns the compared controls,
        // so one loop can serve the three classes.
        auto& w = open_window<host::w_report_class>(c.window);
        const auto at = [](const rt::Control& control, const Place& p) {
            // Adds the control's name to a failure message; the outer trace gives only the window.
            SCOPED_TRACE(control.name());
            EXPECT_EQ(control.x(), p.x);
            EXPECT_EQ(control.y(), p.y);
            EXPECT_EQ(control.width(), p.width);
            EXPECT_EQ(control.height(), p.height);
        };
        at(*w.st_1, c.st_1);
        at(*w.uo_1, c.uo_1);
        at(*w.st_2, c.st_2);
        at(*w.uo_2, c.uo_2);
        at(*w.cb_1, c.cb_1);
        EXPECT_EQ(w.st_1->text(), "开单日期从:");
        EXPECT_EQ(w.cb_1->text(), "查询");
        EXPECT_EQ(w.dw_report->x(), c.report_x);
        EXPECT_EQ(w.dw_report->y(), c.report_y);
        EXPECT_EQ(w.dw_button->x(), 18);
        EXPECT_EQ(w.dw_button->y(), 20);
        EXPECT_EQ(w.x(), 823);
        EXPECT_EQ(w.y(), 364);
        EXPECT_EQ(w.width(), 4101);
        // Closes the window before the next class is opened, so the cases do not pile up open
        // windows.
        rt::close(w);
    }
}

// The report reads the tool lines whatever their date and narrows them with a filter, so lines
// outside the period are still held, in the filter buffer.
TEST_F(SundryWindows, ToolPurchaseReportFiltersEveryToolLineOnTheWorkstation) {
    const auto line = [&](const char* code, const char* day, int xszt, const char* part) {
        run("insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code, zd_date, gys ) values ( :c, :d, '商行' )",
            {Value(code), Value(day)});
        run("insert into VQ_kvrp_qipei_JH_Stock_detail ( yw_code, xszt, pjbm, sl, je ) values ( :c, :x, :p, 1, 10 )",
            {Value(code), Value(std::int32_t{xszt}), Value(part)});
    };
    line("G1", "2026-03-01", 2, "first");
    line("G2", "2026-03-31", 2, "last");
    line("G3", "2026-04-01", 2, "after");
    line("G4", "2026-03-15", 1, "parts");
    commit();
    auto& w = open_window<sundry::w_repair_tool_lingyong_login_report>("w_repair_tool_lingyong_login_report");
    EXPECT_EQ(w.title(), "工具附料进货报表");
    driver.pick(*w.uo_1, Date(2026, 3, 1));
    driver.pick(*w.uo_2, Date(2026, 3, 31));
    driver.click(*w.cb_1);
    // The parts are sorted before the comparison, so the test does not depend on the order in
    // which the report shows them.
    Strings parts = column(*w.dw_report, "vq_kvrp_qipei_jh_stock_detail_pjbm");
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, (Strings{"first", "last"}));
    // Three tool lines were retrieved, two are shown and "after" is filtered away. The part line
    // G4 is not among them, or the count would be 2. The sum covers the shown rows only, 10 + 10 =
    // 20.
    EXPECT_EQ(w.dw_report->filtered_count(), 1);
    EXPECT_EQ(w.dw_report->describe("Evaluate('sum_zje', 1)"), "20");
    // Other dates: the new filter replaces the old one.
    driver.pick(*w.uo_1, Date(2026, 4, 1));
    driver.pick(*w.uo_2, Date(2026, 4, 30));
    driver.click(*w.cb_1);
    EXPECT_EQ(column(*w.dw_report, "vq_kvrp_qipei_jh_stock_detail_pjbm"), Strings{"after"});
    // From after to: nothing.
    driver.pick(*w.uo_1, Date(2026, 5, 1));
    // Only the first date is moved, to 1 May, while the last stays at 30 April, so no day can
    // satisfy both limits.
    driver.click(*w.cb_1);
    EXPECT_EQ(w.dw_report->row_count(), 0);
}

// Rows stand on both sides of each limit: O2 at midnight after the last day is in, O3 one second
// later is out, and O4 one second before the first day is out.
TEST_F(SundryWindows, ToolIssueReportRunsToTheFirstInstantAfterTheLastDay) {
    const auto issue = [&](const char* code, const char* when) {
        run("insert into VQ_kvrp_qipei_GJ_outstore_main ( yw_code, rq, lyr ) values ( :c, :d, '王师傅' )",
            {Value(code), Value(when)});
        // The code is bound once and used twice, so the line's part code equals its document
        // number.
        run("insert into VQ_kvrp_qipei_GJ_outstore_detail ( yw_code, pjbm, sl, je ) values ( :c, :c, 1, 5 )", {Value(code)});
    };
    issue("O1", "2026-03-31 23:59:00");
    issue("O2", "2026-04-01 00:00:00");
    issue("O3", "2026-04-01 00:00:01");
    issue("O4", "2026-02-28 23:59:59");
    commit();
    auto& w = open_window<sundry::w_repair_tool_lingyong_mingxi_report>("w_repair_tool_lingyong_mingxi_report");
    EXPECT_EQ(w.title(), "工具附料领用报表");
    driver.pick(*w.uo_1, Date(2026, 3, 1));
    driver.pick(*w.uo_2, Date(2026, 3, 31));
    driver.click(*w.cb_1);
    Strings codes = column(*w.dw_report, "vq_kvrp_qipei_gj_outstore_main_yw_code");
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (Strings{"O1", "O2"}));
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(SundryWindows, EveryReportsPeriodAtBothEnds) {
    // One set of rows for every report, at the edges of the period 2026-03-01 to 2026-03-31: the
    // last second before it, 00:00:00 of the first day, the last second of the last day, 00:00:00
    // of the day after and a second later (the last only where the column holds a time).
    struct Moment {
        const char* tag;
        DateTime at;
        int amount; // a bit of its own, so a sum tells which rows it took in
    };
    const std::vector<Moment> moments{
        {"B", DateTime(Date(2026, 2, 28), Time(23, 59, 59)), 16}, {"F", DateTime(Date(2026, 3, 1), Time(0, 0, 0)), 1},
        {"L", DateTime(Date(2026, 3, 31), Time(23, 59, 59)), 2},  {"A", DateTime(Date(2026, 4, 1), Time(0, 0, 0)), 4},
        {"A1", DateTime(Date(2026, 4, 1), Time(0, 0, 1)), 8},
    };
    for (const Moment& m : moments) {
        const Value tag(m.tag);
        const Value at(m.at);
        const Value amount(Decimal(m.amount));
        // Datetime columns: purchase receipts, tool issues, repair orders.
        run("insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code, zd_date, gys ) values ( :t, :d, '商行' )", {tag, at});
        run("insert into VQ_kvrp_qipei_JH_Stock_detail ( yw_code, xszt, pjbm, sl, je ) values ( :t, 2, :t, 1, :j )",
            {tag, amount});
        run("insert into VQ_kvrp_qipei_GJ_outstore_main ( yw_code, rq, lyr ) values ( :t, :d, '王师傅' )", {tag, at});
        run("insert into VQ_kvrp_qipei_GJ_outstore_detail ( yw_code, pjbm, sl, je ) values ( :t, :t, 1, 5 )", {tag});
        run("insert into VQ_kvrp_wtd_repair_main ( yw_code, yw_date ) values ( :t, :d )", {tag, at});
        run("insert into VQ_kvrp_wtd_repair_otherfree ( yw_code, qt_date, fymc, je ) values ( :t, :d, :t, 1 )",
            {tag, Value(m.at.date())});
        if (m.at.time() != Time(0, 0, 0))
            continue;
        // Date columns: settlements, non-operating entries, vouchers.
        const Value day(m.at.date());
        run("insert into VQ_kvrp_repair_jiesuan_main ( yw_date, kh, zt, rzfangshi, bcsk, xszt ) values "
            "( :d, :t, 'xs', '1', 10, 1 )",
            {day, tag});
        run("insert into qt_yywsz ( yw_date, zy, srje, zcje, by_2, xszt ) values ( :d, :z, 1, 0, 1, 1 )",
            {day, Value(std::string("E") + m.tag)});
        run("insert into vq_kvrp_pzgl_detail ( pz_date, pz_sr, pz_zc ) values ( :d, :s, 0 )", {day, amount});
    }
    // The days before and after as dates too, for the date columns.
    for (const auto& [tag, day, amount] : {std::tuple{"B", Date(2026, 2, 28), 16}, std::tuple{"L", Date(2026, 3, 31), 2}}) {
        run("insert into VQ_kvrp_repair_jiesuan_main ( yw_date, kh, zt, rzfangshi, bcsk, xszt ) values "
            "( :d, :t, 'xs', '1', 10, 1 )",
            {Value(day), Value(tag)});
        run("insert into qt_yywsz ( yw_date, zy, srje, zcje, by_2, xszt ) values ( :d, :z, 1, 0, 1, 1 )",
            {Value(day), Value(std::string("E") + tag)});
        run("insert into vq_kvrp_pzgl_detail ( pz_date, pz_sr, pz_zc ) values ( :d, :s, 0 )",
            {Value(day), Value(Decimal(amount))});
    }
    commit();

    const auto sorted = [](Strings texts) {
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    // The headers give the earliest and the latest date of the listed rows (not the picked
    // period): the day after shows where the period takes it in.
    struct Report {
        const char* window;
        const char* column; // the listed tags
        Strings listed;     // the period's own bounds
        const char* first;  // the header's range and what it shows
        const char* last;
        const char* first_shown;
        const char* last_shown;
    };
    const std::vector<Report> reports{
        // From the first day to the last, both days whole.
        {"w_repair_tool_lingyong_login_report", "vq_kvrp_qipei_jh_stock_detail_pjbm", {"F", "L"}, "compute_1",
         "compute_2", "2026-03-01", "2026-03-31"},
        {"w_repair_other_money_checkout_search", "xm", {"EF", "EL", "F", "L"}, "compute_1", "compute_2", "2026-03-01",
         "2026-03-31"},
        // Up to and including 00:00:00 of the day after the last.
        {"w_repair_tool_lingyong_mingxi_report", "vq_kvrp_qipei_gj_outstore_main_yw_code", {"A", "F", "L"}, "compute_2",
         "compute_3", "2026-03-01 00:00:00", "2026-04-01 00:00:00"},
        {"w_repair_other_free_search_report", "fymc", {"A", "F", "L"}, "compute_1", "compute_2", "2026-03-01",
         "2026-04-01"},
    };
    for (const Report& r : reports) {
        SCOPED_TRACE(r.window);
        auto& w = query_report(r.window, Date(2026, 3, 1), Date(2026, 3, 31));
        EXPECT_EQ(sorted(column(*w.dw_report, r.column)), r.listed);
        EXPECT_EQ(w.dw_report->describe(std::string("Evaluate('") + r.first + "', 1)"), r.first_shown);
        EXPECT_EQ(w.dw_report->describe(std::string("Evaluate('") + r.last + "', 1)"), r.last_shown);
        rt::close(w);
    }

    // The management summary counts the last day whole and nothing of the day after: the tool
    // purchases (a datetime column) and the vouchers (a date column).
    auto& summary =
        open_window<sundry::w_repair_other_manager_search_report>("w_repair_other_manager_search_report");
    driver.pick(*summary.uo_1, Date(2026, 3, 1));
    driver.pick(*summary.uo_2, Date(2026, 3, 31));
    driver.click(*summary.cb_1);
    EXPECT_EQ(rt::string_of(summary.dw_report->item(1, "a8")), "3");  // F + L
    EXPECT_EQ(rt::string_of(summary.dw_report->item(1, "a10")), "3"); // F + L
    rt::close(summary);

    // The non-operating list: both days whole, on the workstation.
    auto& list = open_window<sundry::w_repair_other_free_login_out_report>("w_repair_other_free_login_out_report");
    driver.pick(*list.uo_1, Date(2026, 3, 1));
    driver.pick(*list.uo_2, Date(2026, 3, 31));
    driver.click(*list.cb_1);
    EXPECT_EQ(sorted(column(*list.dw_1, "zy")), (Strings{"EF", "EL"}));
    EXPECT_TRUE(front.boxes().empty());
}

// ---------------------------------------------------------------- the non-operating list

// Tab goes from the period's first day through its last day and the query button to the list,
// and round again; Shift+Tab goes back.
TEST_F(SundryWindows, NonOperatingListIsGoneThroughByTab) {
    auto& w = open_window<sundry::w_repair_other_free_login_out_report>("w_repair_other_free_login_out_report");
    const std::vector<rt::Control*> order{w.uo_1, w.uo_2, w.cb_1, w.dw_1, w.uo_1};
    EXPECT_EQ(w.focused(), order.front());
    for (std::size_t i = 1; i < order.size(); ++i) {
        driver.press(w, rt::Key::Tab);
        EXPECT_EQ(w.focused(), order[i]) << "Tab " << i;
    }
    driver.press(w, rt::Key::Tab, {.shift = true});
    EXPECT_EQ(w.focused(), w.dw_1);
}

TEST_F(SundryWindows, NonOperatingListNarrowsOnTheWorkstationAndPrintsItsRows) {
    const auto entry = [&](const char* day, const char* zy, int xszt) {
        run("insert into qt_yywsz ( yw_date, zy, srje, zcje, xszt ) values ( :d, :z, 10, 0, :x )",
            {Value(day), Value(zy), Value(std::int32_t{xszt})});
    };
    entry("2026-03-01", "一", 1);
    entry("2026-03-02", "二", 1);
    entry("2026-03-03", "三", 1);
    entry("2026-03-02", "作废", 0);
    commit();
    auto& w = open_window<sundry::w_repair_other_free_login_out_report>("w_repair_other_free_login_out_report");
    EXPECT_EQ(w.title(), "营业外收支");
    EXPECT_EQ(column(*w.dw_1, "zy"), (Strings{"一", "二", "三"}));
    struct Case {
        Date from, to;
        Strings shown;
    };
    // The cases run on one window without reading again. The second shows three again after the
    // first had hidden it, so a new period also brings back rows filtered earlier. Dates in the
    // wrong order give an empty list.
    for (const Case& c : {Case{Date(2026, 3, 2), Date(2026, 3, 2), {"二"}},
                          Case{Date(2026, 3, 2), Date(2026, 3, 3), {"二", "三"}},
                          Case{Date(2026, 3, 3), Date(2026, 3, 1), {}}}) {
        driver.pick(*w.uo_1, c.from);
        driver.pick(*w.uo_2, c.to);
        driver.click(*w.cb_1);
        EXPECT_EQ(column(*w.dw_1, "zy"), c.shown);
    }
    // Entries stored since opening appear only after a refresh.
    entry("2026-03-03", "新", 1);
    commit();
    // The wide period shows the three rows read at opening, although a fourth is already
    // committed: the button filters what is loaded. ue_aftersave is what reads the table again.
    driver.pick(*w.uo_1, Date(2026, 3, 1));
    driver.pick(*w.uo_2, Date(2026, 3, 31));
    driver.click(*w.cb_1);
    EXPECT_EQ(w.dw_1->row_count(), 3);
    dispatch(w, "ue_aftersave");
    EXPECT_EQ(w.dw_1->row_count(), 4);
    // A picker without a date: five beeps, the rows stay.
    driver.pick(*w.uo_2, std::nullopt);
    driver.click(*w.cb_1);
    // The list holds the beeps of the whole test, so a single entry also proves that the earlier
    // queries made no sound. The four rows remaining show that the old filter was not touched.
    EXPECT_EQ(front.beeps(), std::vector<int>{5});
    EXPECT_EQ(w.dw_1->row_count(), 4);

    dispatch(w, "ue_print");
    ASSERT_EQ(dialogs().opened, Strings{"win_report_bz"});
    EXPECT_EQ(dialogs().print.dw_object, "r_qt_yywsz");
    EXPECT_EQ(dialogs().print.name, "营业外收支");
    EXPECT_TRUE(dialogs().print_had_dw);
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(SundryWindows, NonOperatingListLocatesAndSortsThroughTheGridsDialogs) {
    auto& w = open_window<sundry::w_repair_other_free_login_out_report>("w_repair_other_free_login_out_report");
    // An empty list at opening: no message.
    EXPECT_EQ(w.dw_1->row_count(), 0);
    EXPECT_TRUE(front.boxes().empty());
    dispatch(w, "ue_find");
    dispatch(w, "ue_sort");
    EXPECT_EQ(dialogs().opened, (Strings{"w_set_dwfilter", "w_set_dwsort"}));
}

TEST_F(SundryWindows, NonOperatingListLayoutOnResize) {
    auto& w = open_window<sundry::w_repair_other_free_login_out_report>("w_repair_other_free_login_out_report");
    dispatch(w, "resize", {Value(std::uint32_t{0}), Value(std::int16_t{3000}), Value(std::int16_t{1500})});
    EXPECT_EQ(w.dw_button->x(), 0);
    EXPECT_EQ(w.dw_button->y(), 0);
    EXPECT_EQ(w.dw_button->width(), 3000);
    EXPECT_EQ(w.dw_1->x(), 50);
    EXPECT_EQ(w.dw_1->y(), 456);
    // It ends at the work area's edges, its scroll bars inside the window.
    EXPECT_EQ(w.dw_1->x() + w.dw_1->width(), 3000);
    EXPECT_EQ(w.dw_1->y() + w.dw_1->height(), 1500);
}

TEST_F(SundryWindows, NonOperatingListLaysOutWithItsWorkSpaceOnANullSize) {
    auto& w = open_window<sundry::w_repair_other_free_login_out_report>("w_repair_other_free_login_out_report");
    const Value null_size = Value::null(rt::ValueType::Integer);
    for (const auto& [width, height] : {std::pair{null_size, Value(std::int16_t{1500})},
                                        std::pair{Value(std::int16_t{3000}), null_size},
                                        std::pair{null_size, null_size}}) {
        w.dw_1->resize(10, 10);
        dispatch(w, "resize", {Value(std::uint32_t{0}), width, height});
        EXPECT_EQ(w.dw_button->x(), 0);
        EXPECT_EQ(w.dw_button->width(), w.workspace_width());
        EXPECT_EQ(w.dw_1->x(), 50);
        EXPECT_EQ(w.dw_1->y(), 456);
        EXPECT_EQ(w.dw_1->x() + w.dw_1->width(), w.workspace_width());
        EXPECT_EQ(w.dw_1->y() + w.dw_1->height(), w.workspace_height());
    }
}

TEST_F(SundryWindows, NonOperatingListShowsItsHeadingOnceAndWholeDates) {
    run("insert into qt_yywsz ( yw_date, zy, srje, zcje, xszt ) values ( '2026-12-28', '房租', 10, 0, 1 )");
    commit();
    auto& w = open_window<sundry::w_repair_other_free_login_out_report>("w_repair_other_free_login_out_report");
    // The window's caption is the heading; the list under it does not repeat it.
    for (const auto& object : w.dw_1->engine().definition().objects()) {
        if (const auto* text = dynamic_cast<const rt::dw::TextObject*>(object.get())) {
            EXPECT_NE(text->text, w.st_1->text()) << object->name;
        }
    }
    // A date in the list's own format fits its column.
    rt::Font font;
    font.face = w.dw_1->describe("yw_date.font.face");
    font.size = static_cast<int>(rt::to_long(Value(w.dw_1->describe("yw_date.font.height"))));
    const std::string shown = w.dw_1->engine().display_text(1, "yw_date");
    EXPECT_EQ(shown, "2026-12-28");
    EXPECT_LE(rt::text_width_units(font, shown) + 16, rt::to_long(Value(w.dw_1->describe("yw_date.width"))));
}

TEST_F(SundryWindows, NonOperatingListDeletesNothingItCannotSave) {
    run("insert into qt_yywsz ( yw_date, zy, srje, zcje, xszt ) values ( '2026-03-01', '房租', 10, 0, 1 )");
    commit();
    auto& w = open_window<sundry::w_repair_other_free_login_out_report>("w_repair_other_free_login_out_report");
    ASSERT_EQ(w.dw_1->row_count(), 1);
    expect_box("删除确认...", "此列表只供查看，不能删除!");
    dispatch(w, "ue_delete");
    EXPECT_EQ(front.answers_left(), 0u);
    EXPECT_EQ(w.dw_1->row_count(), 1);
    // Nothing to save, so closing asks nothing, and the entry is where it was.
    const std::size_t boxes = front.boxes().size();
    dispatch(w, "ue_close");
    EXPECT_EQ(front.boxes().size(), boxes);
    EXPECT_EQ(rt::window_instance("w_repair_other_free_login_out_report"), nullptr);
    EXPECT_EQ(db_count("select count(*) from qt_yywsz"), 1);
}

// Compares the fonts of the texts and the query button, then the button's empty caption and the
// picture, which is disabled and shown in its original size.
TEST_F(SundryWindows, NonOperatingListTextsAndTheQueryButtonsFace) {
    auto& w = open_window<sundry::w_repair_other_free_login_out_report>("w_repair_other_free_login_out_report");
    struct Case {
        rt::Control* control;
        const char* face;
        int size;
        int weight;
    };
    for (const Case& c : {Case{w.st_1, "黑体", -16, 700}, Case{w.st_2, "宋体", -9, 400},
                          Case{w.st_3, "宋体", -9, 400}, Case{w.cb_1, "宋体", -9, 400}}) {
        SCOPED_TRACE(c.control->name());
        EXPECT_EQ(c.control->font().face, c.face);
        EXPECT_EQ(c.control->font().size, c.size);
        EXPECT_EQ(c.control->font().weight, c.weight);
        EXPECT_EQ(c.control->font().charset, 134);
        EXPECT_EQ(c.control->font().pitch, 2);
    }
    EXPECT_EQ(w.cb_1->text(), "");
    EXPECT_EQ(w.cb_1->tab_order(), 20);
    EXPECT_EQ(w.p_1->picture_name(), ".\\bmp\\u_ok.bmp");
    EXPECT_TRUE(w.p_1->has_original_size());
    EXPECT_FALSE(w.p_1->is_enabled());
}

class HostPrint : public SundryWindows {
protected:
    static void SetUpTestSuite() { host_report_print() = true; }
    static void TearDownTestSuite() { host_report_print() = false; }
};

TEST_F(HostPrint, ThePrintLayoutReceivesTheShownRowsByName) {
    run("insert into qt_yywsz ( yw_date, zy, srje, zcje, jsr, xszt ) values ( '2026-03-01', '房租', 100, 0, '王', 1 )");
    run("insert into qt_yywsz ( yw_date, zy, srje, zcje, jsr, xszt ) values ( '2026-03-09', '罚款', 0, 20, '李', 1 )");
    commit();
    auto& w = open_window<sundry::w_repair_other_free_login_out_report>("w_repair_other_free_login_out_report");
    driver.pick(*w.uo_1, Date(2026, 3, 5));
    driver.pick(*w.uo_2, Date(2026, 3, 31));
    driver.click(*w.cb_1);
    Strings names, amounts, handlers;
    std::string day;
    driver.on_modal<host::win_report_bz>("win_report_bz", [&](host::win_report_bz& print) {
        names = column(*print.dw_1, "zy");
        amounts = column(*print.dw_1, "zcje");
        handlers = column(*print.dw_1, "jsr");
        day = rt::string_of(print.dw_1->item(1, "yw_date"));
        driver.click(*print.cb_close);
    });
    dispatch(w, "ue_print");
    EXPECT_EQ(names, Strings{"罚款"});
    EXPECT_EQ(amounts, Strings{"20"});
    EXPECT_EQ(handlers, Strings{"李"});
    EXPECT_EQ(day, "2026-03-09");
}

TEST_F(HostPrint, TheToolOrderSlipShowsItsNumberAndCountsItsLines) {
    // Lines saved before: the new order's lines get identities far from 1.
    run("insert into VQ_kvrp_qipei_JH_Stock_detail ( xh, yw_code, pjbm, pjmc, sl ) values ( 690, 'GJ-OLD', 'X', 'x', 1 )");
    commit();
    auto& w = open_window<sundry::w_repair_tool_buy_login>("w_repair_tool_buy_login");
    w.dw_1->set_item(1, "gys", Value("五金商行"));
    w.dw_1->set_item(1, "ck", Value("工具库"));
    const char* codes[] = {"T01", "T02"};
    for (long r = 1; r <= 2; ++r) {
        if (r > 1)
            w.dw_2->insert_row(0);
        w.dw_2->set_item(r, "pjbm", Value(codes[r - 1]));
        w.dw_2->set_item(r, "pjmc", Value("扳手"));
        w.dw_2->set_item(r, "sl", Value(Decimal(1)));
    }
    ASSERT_EQ(rt::to_long(dispatch(w, "ue_save", {Value(std::int16_t{1})})), 1);
    const std::string code = rt::string_of(w.dw_1->item(1, "yw_code"));
    driver.on_modal<host::win_report_retrieve>("win_report_retrieve", [&](host::win_report_retrieve& print) {
        driver.click(*print.cb_print);
        driver.click(*print.cb_close);
    });
    dispatch(w, "ue_print");
    ASSERT_EQ(front.print_jobs().size(), 1u);
    ASSERT_EQ(front.print_jobs()[0].printed.size(), 1u);
    const Strings texts = front.print_jobs()[0].printed[0].texts();
    const auto after = [&](const std::string& text) {
        auto at = std::find(texts.begin(), texts.end(), text);
        return at == texts.end() || at + 1 == texts.end() ? std::string("<none>") : *(at + 1);
    };
    const auto before = [&](const std::string& text) {
        auto at = std::find(texts.begin(), texts.end(), text);
        return at == texts.end() || at == texts.begin() ? std::string("<none>") : *(at - 1);
    };
    EXPECT_EQ(after("单号："), code);
    EXPECT_EQ(before("T01"), "1");
    EXPECT_EQ(before("T02"), "2");
}

} // namespace
