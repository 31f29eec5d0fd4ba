// The pickers and look-ups over the workshop schema: what each answers on every way out, how
// their searches narrow the lists (a quote in the typed text included), and the pick order of the
// part picker.

#include "host/pickers/pickers_test_fixture.h"

#include "host/pickers/w_car_part_select_jcsp.h"
#include "host/pickers/w_query.h"
#include "host/pickers/w_query_order.h"
#include "host/pickers/w_repair_check_fwls.h"
#include "host/pickers/w_wtd_repair_wtd_query_new_jsd.h"
#include "runtime/core/clock.h"
#include "runtime/dw/object_library.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/date_picker.h"
#include "runtime/ui/single_line_edit.h"

#include <gmock/gmock.h>

namespace host::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The complaint list the complaint windows hand to w_query_order (its library is not linked here):
// the same table, columns and order.
void register_complaint_list() {
    // The runtime is new for each test, so a test that opens the list has to register it first.
    // The ORDER BY sorts by date descending, so rows inserted with rising dates are listed in
    // reverse: TS0004 comes first and is the current row on opening.
    rt::dw::add_object(rt::libraries().add("pickers_tests", {}), "dw_car_crm_shouhou_tousu_find", R"(release 9;
datawindow(units=0 color=16777215 processing=1 selected.mouse=no )
header(height=80 )
detail(height=76 )
table(column=(type=char(20) name=yw_code dbname="VQ_kvrp_repair_shouhou_tousu.yw_code" )
 column=(type=char(20) name=ts_name dbname="VQ_kvrp_repair_shouhou_tousu.ts_name" )
 column=(type=datetime name=ts_date dbname="VQ_kvrp_repair_shouhou_tousu.ts_date" )
 retrieve="SELECT VQ_kvrp_repair_shouhou_tousu.yw_code, VQ_kvrp_repair_shouhou_tousu.ts_name, VQ_kvrp_repair_shouhou_tousu.ts_date FROM VQ_kvrp_repair_shouhou_tousu ORDER BY VQ_kvrp_repair_shouhou_tousu.ts_date DESC" )
column(band=detail id=1 x="9" y="4" height="64" width="448" name=yw_code )
column(band=detail id=2 x="466" y="4" height="64" width="300" name=ts_name )
column(band=detail id=3 x="775" y="4" height="64" width="500" name=ts_date )
)");
}

// A DateTime value at a full hour, 9:00 unless told otherwise. The time part matters to the period
// tests: a row late on the last day has to be kept, one at hour 0 of the next day has to drop out.
rt::Value at(int year, int month, int day, int hour = 9) {
    return rt::Value(rt::DateTime(rt::Date(year, month, day), rt::Time(hour, 0, 0)));
}

// How the person leaves a picker.
enum class Way { Ok, DoubleClickRow2, Cancel, Esc, CloseBox };

const char* name_of(Way way) {
    switch (way) {
    case Way::Ok: return "ok";
    case Way::DoubleClickRow2: return "double click on row 2";
    case Way::Cancel: return "cancel";
    case Way::Esc: return "esc";
    case Way::CloseBox: return "close box";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "";
}

// Adds the ways of leaving a picker and the complaint rows to the base fixture. The repair-order
// and part fixtures below derive from it and insert their own rows in SetUp.
class PickersTest : public PickerTest {
protected:
    // Called as the last step of a pick script, because the script has to end with the window
    // closed. It is a template so that it takes each picker's own class; `code_column` names the
    // cell to hit and matters to the double click alone.
    template <class W> void leave(W& w, Way way, const char* code_column) {
        switch (way) {
        case Way::Ok: driver->click(*w.cb_ok); break;
        // Row 2, not row 1: the first row is current on opening, so answering row 2 shows that the
        // double click moved the current row. In the complaint list 确定 gives TS0004 and this gives
        // TS0003.
        case Way::DoubleClickRow2: driver->double_click_object(*w.dw_1, code_column, 2); break;
        case Way::Cancel: driver->click(*w.cb_cancel); break;
        case Way::Esc: driver->press(w, rt::Key::Escape); break;
        case Way::CloseBox: driver->close_box(w); break;
        }
    }

    // `data_object` names the list the window is to show. The caller owns the structure and keeps
    // it in a local while windows are opened with its ref(); several openings may use the same
    // one.
    std::unique_ptr<host::StrQuery> query(const char* data_object) {
        auto q = rt::create_object_as<host::StrQuery>("str_query");
        q->dw_object = data_object;
        return q;
    }

    // Four complaints, one day apart. Two names hold a single quote and one holds double quotes,
    // the characters that could break a filter expression. A test that needs other rows calls
    // register_complaint_list itself instead.
    void complaints() {
        register_complaint_list();
        // The values are bound as parameters, so the quotes in the names reach the table unchanged
        // without any escaping here.
        const char* insert = "insert into VQ_kvrp_repair_shouhou_tousu ( yw_code , ts_name , ts_date ) values ( :a , :b , :c )";
        run(insert, {rt::Value("TS0001"), rt::Value("王'五"), at(2024, 3, 1)});
        run(insert, {rt::Value("TS0002"), rt::Value("O'Neil"), at(2024, 3, 2)});
        run(insert, {rt::Value("TS0003"), rt::Value("张三"), at(2024, 3, 3)});
        run(insert, {rt::Value("TS0004"), rt::Value("say \"hi\""), at(2024, 3, 4)});
        commit();
    }
};

TEST_F(PickersTest, QueryOrderAnswersTheNumberOnOkAndDoubleClickAndNothingOtherwise) {
    complaints();
    struct Case {
        Way way;
        const char* answer;
    };
    // Each answer follows one of another kind, so none can be an earlier dialog's.
    const Case cases[] = {
        {Way::Ok, "TS0004"}, {Way::Cancel, ""},   {Way::DoubleClickRow2, "TS0003"},
        {Way::CloseBox, ""}, {Way::Ok, "TS0004"}, {Way::Esc, ""},
    };
    auto q = query("dw_car_crm_shouhou_tousu_find");
    for (const Case& c : cases) {
        SCOPED_TRACE(name_of(c.way));
        pick<w_query_order>("w_query_order", rt::OpenParm(q->ref()), [&](w_query_order& w) {
            // Checked on every opening, so it also shows that an earlier round leaves the next one
            // with the full list.
            EXPECT_THAT(shown(*w.dw_1, "yw_code"), ElementsAre("TS0004", "TS0003", "TS0002", "TS0001"));
            leave(w, c.way, "yw_code");
        });
        // pick returns after the modal window has closed, so the message object now holds this
        // round's answer. This picker answers with a string; the object parameter has to stay
        // empty on every way out.
        EXPECT_EQ(message().string_parm(), c.answer);
        EXPECT_FALSE(message().power_object_parm().is_valid());
    }
}

TEST_F(PickersTest, QueryOrderSearchesNumberAndComplainantWithQuotesInTheText) {
    complaints();
    struct Case {
        const char* typed;
        std::vector<std::string> kept;
    };
    // Kept rows are in list order, newest first. "'" is found in both O'Neil and 王'五, hence TS0002
    // before TS0001. "ts0003" matches the number without regard to case, and the blanks around 张三
    // are dropped. "~" is searched as an ordinary character, which no row contains. The blank text
    // at the end brings back all four rows after that empty result.
    const Case cases[] = {
        {"o'n", {"TS0002"}},
        {"'", {"TS0002", "TS0001"}},
        {"\"hi\"", {"TS0004"}},
        {"ts0003", {"TS0003"}},
        {"  张三 ", {"TS0003"}},
        {"~", {}},
        {"", {"TS0004", "TS0003", "TS0002", "TS0001"}},
    };
    auto q = query("dw_car_crm_shouhou_tousu_find");
    pick<w_query_order>("w_query_order", rt::OpenParm(q->ref()), [&](w_query_order& w) {
        // All cases run in one open window, so each search has to replace the filter before it. If
        // they added up, "'" after "o'n" would keep TS0002 alone and lose TS0001.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            driver->type(*w.sle_text, c.typed);
            driver->press(rt::Key::Enter); // 查询 is the default button
            EXPECT_EQ(shown(*w.dw_1, "yw_code"), c.kept);
        }
        // The last case left the full list with TS0004 on top. Searching once more before 确定 shows
        // that the answer is the first row of the filtered list, TS0002.
        driver->type(*w.sle_text, "o'n");
        driver->press(rt::Key::Enter);
        driver->click(*w.cb_ok);
    });
    EXPECT_EQ(message().string_parm(), "TS0002");
}

// The search matches whole characters: a letter is not found in the second byte of a Chinese
// character (珺 is AC 42, a "B" in its second byte), and "%" and "_" are found as themselves.
TEST_F(PickersTest, QueryOrderSearchMatchesWholeCharactersAndNoWildcards) {
    register_complaint_list();
    const char* insert = "insert into VQ_kvrp_repair_shouhou_tousu ( yw_code , ts_name , ts_date ) values ( :a , :b , :c )";
    run(insert, {rt::Value("TS0101"), rt::Value("王珺"), at(2024, 3, 1)});
    run(insert, {rt::Value("TS0102"), rt::Value("Bob"), at(2024, 3, 2)});
    run(insert, {rt::Value("TS0103"), rt::Value("5%_b"), at(2024, 3, 3)});
    run(insert, {rt::Value("TS0104"), rt::Value("5xyb"), at(2024, 3, 4)});
    commit();
    struct Case {
        const char* typed;
        std::vector<std::string> kept;
    };
    // "b" keeps Bob and both names ending in b, but not 王珺, whose second byte merely looks like a
    // "B". As wildcards "%" and "_" would keep every row; as characters they occur in TS0103
    // alone. "5%_B" taken as a pattern would also fit 5xyb (x for "%", y for "_"), so TS0104 must
    // be missing.
    const Case cases[] = {
        {"b", {"TS0104", "TS0103", "TS0102"}},
        {"珺", {"TS0101"}},
        {"王珺", {"TS0101"}},
        {"%", {"TS0103"}},
        {"_", {"TS0103"}},
        {"5%_B", {"TS0103"}},
        {"TS01", {"TS0104", "TS0103", "TS0102", "TS0101"}},
    };
    auto q = query("dw_car_crm_shouhou_tousu_find");
    pick<w_query_order>("w_query_order", rt::OpenParm(q->ref()), [&](w_query_order& w) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            driver->type(*w.sle_text, c.typed);
            driver->press(rt::Key::Enter);
            EXPECT_EQ(shown(*w.dw_1, "yw_code"), c.kept);
        }
        driver->click(*w.cb_cancel);
    });
}

// With no row left there is no current row to take a number from, so 确定 still closes the window,
// with an empty answer.
TEST_F(PickersTest, QueryOrderWithAnEmptySearchResultAnswersNothingOnOk) {
    complaints();
    auto q = query("dw_car_crm_shouhou_tousu_find");
    pick<w_query_order>("w_query_order", rt::OpenParm(q->ref()), [&](w_query_order& w) {
        driver->type(*w.sle_text, "nobody");
        driver->press(rt::Key::Enter);
        EXPECT_EQ(w.dw_1->row_count(), 0);
        driver->click(*w.cb_ok);
    });
    EXPECT_EQ(message().string_parm(), "");
}

TEST_F(PickersTest, QueryNarrowsByDateNumberAndSupplier) {
    const char* insert = "insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code , zd_date , gys , xszt ) values ( :a , :b , :c , :d )";
    run(insert, {rt::Value("GJ202401010001"), at(2024, 1, 1), rt::Value("甲'供应商"), rt::Value(std::int32_t{2})});
    run(insert, {rt::Value("GJ202402010001"), at(2024, 2, 1), rt::Value("乙公司"), rt::Value(std::int32_t{2})});
    // Entered at 18:00 on what becomes the last day of the period below. Comparing the full date
    // and time with midnight of that day would lose this row.
    run(insert, {rt::Value("GJ202403010001"), at(2024, 3, 1, 18), rt::Value("甲'供应商"), rt::Value(std::int32_t{2})});
    // The newest row, but with xszt 1 where the others have 2. It would head the list if it were
    // shown; the expectations below require that it is not.
    run(insert, {rt::Value("GJ202403050001"), at(2024, 3, 5), rt::Value("乙公司"), rt::Value(std::int32_t{1})});
    commit();
    auto q = query("d_jh_jhd_main_grid_gjjh");
    pick<w_query>("w_query", rt::OpenParm(q->ref()), [&](w_query& w) {
        EXPECT_THAT(shown(*w.dw_1, "yw_code"), ElementsAre("GJ202403010001", "GJ202402010001", "GJ202401010001"));
        driver->pick(*w.dp_from, rt::Date(2024, 1, 15));
        driver->pick(*w.dp_to, rt::Date(2024, 3, 1)); // the last day counts whole
        driver->click(*w.cb_search);
        EXPECT_THAT(shown(*w.dw_1, "yw_code"), ElementsAre("GJ202403010001", "GJ202402010001"));
        // The dates stay set, so the conditions combine. The supplier text alone fits the orders
        // of January and March; the lower bound of 15 January removes the first, which leaves
        // GJ202403010001.
        driver->type(*w.sle_supplier, "甲'");
        driver->click(*w.cb_search);
        EXPECT_THAT(shown(*w.dw_1, "yw_code"), ElementsAre("GJ202403010001"));
        // The supplier has to be emptied first: the order sought next belongs to 乙公司, and "甲'"
        // would still exclude it.
        driver->type(*w.sle_supplier, "");
        driver->type(*w.sle_code, "0201");
        driver->click(*w.cb_search);
        EXPECT_THAT(shown(*w.dw_1, "yw_code"), ElementsAre("GJ202402010001"));
        // An empty picker means no bound on that side. With both dates and both texts cleared the
        // search gives the three rows of the opening list again, not four.
        driver->pick(*w.dp_from, std::nullopt);
        driver->pick(*w.dp_to, std::nullopt);
        driver->type(*w.sle_code, "");
        driver->click(*w.cb_search);
        EXPECT_EQ(w.dw_1->row_count(), 3);
        driver->click(*w.cb_ok);
    });
    EXPECT_EQ(message().string_parm(), "GJ202403010001");

    // The window is opened anew each time with the same structure, and row 2 is again that of the
    // full list, so no search text or period carries over. The cancelling ways follow an answered
    // one, so their "" cannot be left over from before.
    for (Way way : {Way::DoubleClickRow2, Way::Cancel, Way::CloseBox}) {
        SCOPED_TRACE(name_of(way));
        pick<w_query>("w_query", rt::OpenParm(q->ref()), [&](w_query& w) { leave(w, way, "yw_code"); });
        EXPECT_EQ(message().string_parm(), way == Way::DoubleClickRow2 ? "GJ202402010001" : "");
    }
}

// Orders around the edges of a period, under a clock fixed at 20 March 2024, 10:00. The picker's
// default period follows from that date.
class RepairOrderPickTest : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only. Without this check
        // the inserts below would run although the runtime or the connection may not be there.
        if (HasFatalFailure())
            return;
        // With the period 1 to 20 March, WX1 and WX2 are in. WX2 was settled at 23:00, later than
        // the clock's 10:00 but on the same day. WX5, at 0:00 on the 21st, is the first moment
        // outside. WX3 lies in February, and WX4 has a fitting date but xszt 0.
        const char* insert = "insert into VQ_kvrp_wtd_repair_main ( yw_code , cp , js_date , xszt ) values ( :a , :b , :c , :d )";
        run(insert, {rt::Value("WX1"), rt::Value("京A'001"), at(2024, 3, 5), rt::Value(std::int32_t{1})});
        run(insert, {rt::Value("WX2"), rt::Value("京B002"), at(2024, 3, 20, 23), rt::Value(std::int32_t{1})});
        run(insert, {rt::Value("WX3"), rt::Value("京A'003"), at(2024, 2, 28), rt::Value(std::int32_t{1})});
        run(insert, {rt::Value("WX4"), rt::Value("京A'004"), at(2024, 3, 10), rt::Value(std::int32_t{0})});
        run(insert, {rt::Value("WX5"), rt::Value("京A'005"), at(2024, 3, 21, 0), rt::Value(std::int32_t{1})});
        commit();
    }
    // As a member it is built before SetUp runs and lasts until the fixture is destroyed, so it
    // covers every window a test opens.
    rt::FixedClock clock{rt::DateTime(rt::Date(2024, 3, 20), rt::Time(10, 0, 0))};
};

TEST_F(RepairOrderPickTest, ListsTheValidOrdersSettledInThePeriodAndSearchesNumberAndPlate) {
    auto given = rt::create_object_as<host::StrSelect>("str_select");
    pick<w_wtd_repair_wtd_query_new_jsd>(
        "w_wtd_repair_wtd_query_new_jsd", rt::OpenParm(given->ref()), [&](w_wtd_repair_wtd_query_new_jsd& w) {
            // This month up to today, today's evening included.
            EXPECT_EQ(w.dp_from->value(), rt::Date(2024, 3, 1));
            EXPECT_THAT(shown(*w.dw_1, "yw_code"), ElementsAre("WX2", "WX1"));
            // The small "a" finds the capital in 京A'001, and the quote is part of the text. 京B002
            // drops out.
            driver->type(*w.sle_plate, "a'0");
            driver->press(rt::Key::Enter);
            EXPECT_THAT(shown(*w.dw_1, "yw_code"), ElementsAre("WX1"));
            // Moving the start back brings in WX3 from February while the plate text still
            // applies, so WX2 stays out. WX4 and WX5 carry matching plates too; status and date
            // keep them away.
            driver->pick(*w.dp_from, rt::Date(2024, 2, 1));
            driver->click(*w.cb_search);
            EXPECT_THAT(shown(*w.dw_1, "yw_code"), ElementsAre("WX1", "WX3"));
            driver->type(*w.sle_plate, "");
            driver->type(*w.sle_code, "wx3");
            driver->click(*w.cb_search);
            EXPECT_THAT(shown(*w.dw_1, "yw_code"), ElementsAre("WX3"));
            driver->click(*w.cb_ok);
        });
    // The cast gives null for an object of another class, and the ASSERT then ends the test before
    // the pointer is used.
    auto* answer = dynamic_cast<host::StrSelect*>(message().power_object_parm().get());
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->ls_code, "WX3");
    EXPECT_EQ(message().string_parm(), "");
}

TEST_F(RepairOrderPickTest, AnswersAStructureOnlyForAChosenOrder) {
    struct Case {
        Way way;
        const char* answer; // nullptr: no object
    };
    // Ways that choose an order alternate with ways that do not, so a structure left over from the
    // round before would show up as a failure in the next.
    const Case cases[] = {
        {Way::DoubleClickRow2, "WX1"}, {Way::Cancel, nullptr}, {Way::Ok, "WX2"}, {Way::CloseBox, nullptr},
        {Way::Ok, "WX2"},              {Way::Esc, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name_of(c.way));
        auto given = rt::create_object_as<host::StrSelect>("str_select");
        // The structure handed in already carries a code. An answer that passed it back unchanged
        // would read EARLIER instead of the chosen number.
        given->ls_code = "EARLIER";
        pick<w_wtd_repair_wtd_query_new_jsd>("w_wtd_repair_wtd_query_new_jsd", rt::OpenParm(given->ref()),
                                             [&](w_wtd_repair_wtd_query_new_jsd& w) { leave(w, c.way, "yw_code"); });
        auto* answer = dynamic_cast<host::StrSelect*>(message().power_object_parm().get());
        if (c.answer == nullptr) {
            EXPECT_FALSE(message().power_object_parm().is_valid());
        } else {
            ASSERT_NE(answer, nullptr);
            EXPECT_EQ(answer->ls_code, c.answer);
        }
    }
    // An empty list answers nothing on 确定 as well.
    pick<w_wtd_repair_wtd_query_new_jsd>("w_wtd_repair_wtd_query_new_jsd", rt::OpenParm(std::string()),
                                         [&](w_wtd_repair_wtd_query_new_jsd& w) {
                                             // No number contains this text, so the list is empty
                                             // when 确定 is clicked.
                                             driver->type(*w.sle_code, "none");
                                             driver->press(rt::Key::Enter);
                                             driver->click(*w.cb_ok);
                                         });
    EXPECT_FALSE(message().power_object_parm().is_valid());
}

// Four parts whose codes rise with the row number in the unfiltered list, so P003 is row 3. The
// tests rely on this when they check highlights by row.
class PartPickTest : public PickersTest {
protected:
    void SetUp() override {
        PickersTest::SetUp();
        if (HasFatalFailure())
            return;
        const char* insert = "insert into ba_car_partinfo_list ( 配件编码 , 配件名称规格 , 所属车型 , 单位 , 进价 ) "
                             "values ( :a , :b , :c , :d , :e )";
        run(insert, {rt::Value("P001"), rt::Value("机油滤清器"), rt::Value("通用"), rt::Value("个"),
                     rt::Value(rt::Decimal::parse("35.5").value())});
        run(insert, {rt::Value("P002"), rt::Value("空气滤清器"), rt::Value("桑塔纳"), rt::Value("个"),
                     rt::Value(rt::Decimal::parse("48").value())});
        // The name holds two single quotes in a row. Both have to survive in the filter's string
        // constant for the search "4''" to find this part.
        run(insert, {rt::Value("P003"), rt::Value("3/4'' 套筒扳手"), rt::Value("通用"), rt::Value("把"),
                     rt::Value(rt::Decimal::parse("120").value())});
        run(insert, {rt::Value("P004"), rt::Value("刹车片"), rt::Value("捷达"), rt::Value("套"),
                     rt::Value(rt::Decimal::parse("260").value())});
        commit();
    }

    // Opens the picker with `mode`, lets the person act, and answers the codes of the structure
    // it closed with (a failure when it answered none).
    std::vector<std::string> picked(const char* mode, std::function<void(w_car_part_select_jcsp&)> script) {
        // The mode is the window's string parameter: "M" makes it a multiple pick, "" leaves the
        // current row as the pick.
        pick<w_car_part_select_jcsp>("w_car_part_select_jcsp", rt::OpenParm(std::string(mode)), std::move(script));
        auto* answer = dynamic_cast<host::StrSelect*>(message().power_object_parm().get());
        // EXPECT rather than ASSERT, since a GoogleTest ASSERT cannot be used in a function that
        // returns a value. The placeholder returned below keeps a missing structure apart from one
        // with no codes, which is the right answer on cancel.
        EXPECT_NE(answer, nullptr);
        return answer != nullptr ? answer->s_code : std::vector<std::string>{"<no structure>"};
    }

    // Finds the row by its code because a search renumbers the rows: P003 is row 3 in the full
    // list but row 1 after searching for "4''".
    void click_code(w_car_part_select_jcsp& w, const std::string& code) {
        for (long row = 1; row <= w.dw_1->row_count(); ++row)
            if (w.dw_1->item_string(row, "pjbm").as_string() == code) {
                driver->click_object(*w.dw_1, "pjbm", static_cast<std::int32_t>(row));
                return;
            }
        // Not fatal, so the script runs on and can still close its modal window.
        ADD_FAILURE() << "no row " << code;
    }
};

TEST_F(PartPickTest, AnswersTheCodesInPickOrder) {
    auto codes = picked("M", [&](w_car_part_select_jcsp& w) {
        EXPECT_TRUE(w.is_multiple());
        EXPECT_THAT(shown(*w.dw_1, "pjbm"), ElementsAre("P001", "P002", "P003", "P004"));
        // The picks grow as P003; P003, P001; P003, P001, P004; then P001 leaves and P002 joins at
        // the end. The result is in the order of clicking, not of the list.
        for (const char* code : {"P003", "P001", "P004", "P001", "P002"}) // the second P001 takes it back
            click_code(w, code);
        EXPECT_TRUE(w.dw_1->is_selected(3));
        EXPECT_FALSE(w.dw_1->is_selected(1));
        driver->click(*w.cb_ok);
    });
    EXPECT_THAT(codes, ElementsAre("P003", "P004", "P002"));
}

TEST_F(PartPickTest, PicksSurviveASearchWithAQuote) {
    auto codes = picked("M", [&](w_car_part_select_jcsp& w) {
        // The next search hides this row, so the pick has to be remembered by its code and not by
        // its row or its highlight.
        click_code(w, "P004");
        driver->type(*w.sle_text, "4''");
        driver->press(rt::Key::Enter);
        EXPECT_THAT(shown(*w.dw_1, "pjbm"), ElementsAre("P003"));
        click_code(w, "P003");
        driver->type(*w.sle_text, "滤清");
        driver->press(rt::Key::Enter);
        EXPECT_THAT(shown(*w.dw_1, "pjbm"), ElementsAre("P001", "P002"));
        driver->type(*w.sle_text, "");
        driver->press(rt::Key::Enter);
        // The picks are highlighted again among all rows.
        EXPECT_TRUE(w.dw_1->is_selected(3));
        EXPECT_TRUE(w.dw_1->is_selected(4));
        EXPECT_FALSE(w.dw_1->is_selected(1));
        // P001 comes third, after the two parts picked under other filters: P004, P003, P001.
        driver->double_click_object(*w.dw_1, "pjbm", 1); // picks its row and answers
    });
    EXPECT_THAT(codes, ElementsAre("P004", "P003", "P001"));
}

TEST_F(PartPickTest, ADoubleClickOnAPickedRowKeepsItsPlace) {
    auto codes = picked("M", [&](w_car_part_select_jcsp& w) {
        click_code(w, "P002");
        click_code(w, "P004");
        // The double click has to put P002 back where it was. Appending it again would give P004,
        // P002.
        driver->double_click_object(*w.dw_1, "pjbm", 2); // its first click takes P002 back
    });
    EXPECT_THAT(codes, ElementsAre("P002", "P004"));
}

TEST_F(PartPickTest, CancelAndTheCloseBoxAnswerAStructureWithoutCodes) {
    // All three ways still answer a structure, unlike the repair-order picker, which answers no
    // object when cancelled.
    for (Way way : {Way::Cancel, Way::Esc, Way::CloseBox}) {
        SCOPED_TRACE(name_of(way));
        auto codes = picked("M", [&](w_car_part_select_jcsp& w) {
            // A part is picked before leaving, so the empty code list shows that the pick was
            // dropped.
            click_code(w, "P002");
            leave(w, way, "pjbm");
        });
        EXPECT_THAT(codes, IsEmpty());
    }
}

TEST_F(PartPickTest, WithoutMTheCurrentRowIsThePick) {
    auto codes = picked("", [&](w_car_part_select_jcsp& w) {
        EXPECT_FALSE(w.is_multiple());
        // Here a click only moves the current row: the second click replaces the first, and no row
        // stays highlighted.
        click_code(w, "P002");
        click_code(w, "P004");
        EXPECT_FALSE(w.dw_1->is_selected(2));
        driver->click(*w.cb_ok);
    });
    EXPECT_THAT(codes, ElementsAre("P004"));
}

TEST_F(PickersTest, RepairHistoryShowsThePlatesValidOrdersNewestFirstReadOnly) {
    const char* insert = "insert into VQ_kvrp_wtd_repair_main ( yw_code , cp , yw_date , xszt , zje ) values ( :a , :b , :c , :d , 100 )";
    run(insert, {rt::Value("WX-A"), rt::Value("京A'01"), at(2024, 1, 1), rt::Value(std::int32_t{1})});
    run(insert, {rt::Value("WX-B"), rt::Value("京A'01"), at(2024, 3, 1), rt::Value(std::int32_t{1})});
    // The right plate and a date between the two listed orders, but xszt 0, so it has to be
    // missing from the middle of the list.
    run(insert, {rt::Value("WX-C"), rt::Value("京A'01"), at(2024, 2, 1), rt::Value(std::int32_t{0})});
    run(insert, {rt::Value("WX-D"), rt::Value("京A'02"), at(2024, 2, 1), rt::Value(std::int32_t{1})});
    commit();
    for (bool by_close_box : {false, true}) {
        // The script has to be in place before the window opens, because the modal open below does
        // not return until the script has closed it.
        driver->on_modal<w_repair_check_fwls>("w_repair_check_fwls", [&](w_repair_check_fwls& w) {
            EXPECT_EQ(w.plate(), "京A'01");
            EXPECT_THAT(shown(*w.dw_1, "yw_code"), ElementsAre("WX-B", "WX-A"));
            // A cell is clicked first, so the check covers a list that has just been given the
            // chance to start editing.
            driver->click_object(*w.dw_1, "yw_code", 1);
            EXPECT_FALSE(w.dw_1->can_type());
            if (by_close_box)
                driver->close_box(w);
            else
                driver->click(*w.cb_close);
        });
        rt::open_with_parm("w_repair_check_fwls", rt::OpenParm(std::string("京A'01")));
        // This window is for looking only and leaves no answer, whichever way it is closed.
        EXPECT_EQ(message().string_parm(), "");
    }
}

} // namespace
} // namespace host::test
