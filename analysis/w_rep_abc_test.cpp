// The ABC analysis dialog on a caller's grid: opening and its refusals, the column list, the rules
// that keep the three shares consistent, the colour choice, and the classification of the grid
// in place (sort, rank and share columns, class colours, highlight, group bands).

#include "analysis/analysis_test_support.h"

#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/test/gbk_printing.h"

#include <gmock/gmock.h>

namespace {

using analysis::WRepAbc;
using analysis::test::AnalysisTest;
using ::testing::ElementsAre;

// Fixture for the ABC dialog. A test fills the caller's grid, drives the dialog through run_abc
// and then reads the grid itself, since that is where the dialog leaves its result: the sort, the
// percent objects and the colour expression.
class AbcTest : public AnalysisTest {
protected:
    // d_sales with these amounts (brand "R1".., qty 1..).
    void fill_amounts(const std::vector<double>& amounts, const char* object = "d_sales") {
        std::vector<analysis::test::SalesRow> rows;
        for (std::size_t i = 0; i < amounts.size(); ++i)
            rows.push_back({"R" + std::to_string(i + 1), amounts[i], static_cast<double>(i + 1)});
        fill(rows, object);
    }

    // Commits a share as a person does: types it and presses Enter.
    void commit(rt::EditMask& field, const std::string& text) {
        driver.type(field, text);
        driver.press(rt::Key::Enter);
    }

    static std::vector<std::string> shares(const WRepAbc& w) {
        return {w.em_a->text(), w.em_b->text(), w.st_cc->text(), w.em_b->minmax()};
    }

    // Per row after a classification: the amount, the rank, the share, the cumulative share (as
    // the grid shows them) and the row's colour.
    std::vector<std::string> classified(const char* column = "amount") {
        std::vector<std::string> rows;
        // Describe answers the default colour, a tab and the expression, so the text after the tab
        // is what can be evaluated. Without a tab find gives npos, npos + 1 wraps to 0, and the
        // whole answer is taken as the expression.
        const std::string color = dw->describe("datawindow.detail.color");
        const std::string expression = color.substr(color.find('\t') + 1);
        for (long r = 1; r <= dw->row_count(); ++r) {
            std::string line = rt::string_of(dw->item(r, column));
            for (const char* name : {"percent_order", "percent_current", "percent_cumulative"}) {
                const rt::dw::Object* object = dw->engine().definition().find_object(name);
                line += " " + (object != nullptr ? dw->engine().object_text(*object, r) : std::string("none"));
            }
            rows.push_back(line + " " + rt::string_of(dw->engine().evaluate(expression, r)));
        }
        return rows;
    }
};

TEST_F(AbcTest, OpeningRefusesAMissingParameterAGridWithoutRowsAndOneWithoutNumbers) {
    EXPECT_TRUE(open_refused("w_rep_abc", rt::OpenParm(std::string("x"))));
    fill({});
    EXPECT_TRUE(open_refused("w_rep_abc"));
    // All numeric columns outside the detail band.
    dw->set_data_object("d_tags");
    // One row gets the dialog past the row check, so that the missing numeric columns are the
    // reason for the refusal. n7 is an int and n8 stands in the header band, so neither needs
    // moving.
    dw->insert_row(0);
    for (const char* column : {"n1", "n2", "n3", "n4", "n5", "n6", "n10"})
        dw->modify(std::string(column) + ".band=footer");
    dw->modify("destroy n1");
    EXPECT_TRUE(open_refused("w_rep_abc"));
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[0].request.title, "系统错误");
    EXPECT_EQ(boxes()[0].request.text, "系统参数传递错误！");
    EXPECT_EQ(boxes()[0].request.icon, rt::Icon::StopSign);
    EXPECT_EQ(boxes()[1].request.title, "友情提示");
    EXPECT_EQ(boxes()[1].request.text, "这个报表没有数据，不能进行ABC分析！");
    EXPECT_EQ(boxes()[1].request.icon, rt::Icon::Information);
    EXPECT_EQ(boxes()[2].request.text, "这个报表没有数值列，不能进行ABC分析！");
}

TEST_F(AbcTest, OpeningListsTheNumericColumnsAndSettlesTheShares) {
    dw->set_data_object("d_tags");
    dw->insert_row(0);
    run_abc([&](WRepAbc& w) {
        EXPECT_EQ(w.title(), "设置ABC分析条件");
        // In column order, captions from the Tag's second byte on; a one-byte caption is
        // offered here, and a column without header text under what describe answers for it.
        EXPECT_THAT(w.ddlb_1->items(), ElementsAre("金额x", "金额", "金额", "金额", "价", "Q", "!"));
        // obj runs parallel to the list's items: position k in the list, counted from 1, has its
        // column name at obj[k - 1]. The caption 金额 appears three times, so only the position
        // tells those columns apart.
        EXPECT_THAT(w.obj, ElementsAre("n1", "n2", "n3", "n4", "n5", "n6", "n10"));
        EXPECT_EQ(w.ddlb_1->selected_index(), 1);
        EXPECT_EQ(w.selidx, 1);
        EXPECT_THAT(shares(w), ElementsAre("70", "20", "10", "1~30"));
        EXPECT_TRUE(w.rb_d->is_checked());
        EXPECT_EQ(w.st_a->back_color(), 255);
        EXPECT_EQ(w.st_b->back_color(), 65535);
        EXPECT_EQ(w.st_c->back_color(), 16777215);
        driver.pick(*w.ddlb_1, 3);
        EXPECT_EQ(w.selidx, 3);
        EXPECT_EQ(w.obj[static_cast<std::size_t>(w.selidx - 1)], "n3");
    });
    EXPECT_TRUE(boxes().empty());
}

TEST_F(AbcTest, TheShareRulesKeepAAndBWithinTheirBounds) {
    struct Case {
        const char* name;
        const char* field; // "a" or "b"
        const char* a_before;
        const char* b_before;
        const char* typed;
        std::vector<std::string> after; // A, B, C, B's minmax
    };
    // With A at 99 only 1 is left, so B drops from 20 to 1 and C to 0; with A at 30 a B of 95 is
    // cut to 70. Zero or an empty field counts as 1, the lowest share A and B may have, while C
    // may reach 0.
    const std::vector<Case> cases = {
        {"A 30 with B 20", "a", "70", "20", "30", {"30", "20", "50", "1~70"}},
        {"A 99 with B 20", "a", "70", "20", "99", {"99", "1", "0", "1~1"}},
        {"A 50 with B 50", "a", "70", "50", "50", {"50", "50", "0", "1~50"}},
        {"A 0", "a", "70", "20", "0", {"1", "20", "79", "1~99"}},
        {"A empty", "a", "70", "20", "", {"1", "20", "79", "1~99"}},
        {"B 95 with A 30", "b", "30", "20", "95", {"30", "70", "0", "1~70"}},
        {"B 0", "b", "30", "20", "0", {"30", "1", "69", "1~70"}},
        {"B empty", "b", "30", "20", "", {"30", "1", "69", "1~70"}},
    };
    fill_amounts({1});
    run_abc([&](WRepAbc& w) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The state before: A and B as given, B's range following A.
            w.em_a->set_text(c.a_before);
            w.em_b->set_text(c.b_before);
            // One dialog serves all the cases, so the range is set here as well: B 95 with A 30 is
            // to be measured against 1~70, not against the range the last case left.
            w.em_b->set_minmax("1~" + std::to_string(100 - rt::text_to_integer(c.a_before)));
            commit(c.field[0] == 'a' ? *w.em_a : *w.em_b, c.typed);
            EXPECT_EQ(shares(w), c.after);
        }
        // A value above 99 that reaches the rule becomes 99.
        w.em_a->set_text("150");
        rt::trigger_event(*w.em_a, "modified");
        EXPECT_EQ(w.em_a->text(), "99");
    });
}

TEST_F(AbcTest, ColoursAreChosenPerClassAndClashesAreRefused) {
    fill_amounts({5, 3, 2});
    run_abc([&](WRepAbc& w) {
        // A cancelled chooser changes nothing; a confirmed one colours the swatch.
        driver.cancel_color();
        driver.click(*w.uob_color1);
        EXPECT_EQ(w.st_a->back_color(), 255);
        ASSERT_EQ(front.color_requests().size(), 1u);
        EXPECT_EQ(front.color_requests()[0].color, 255);
        EXPECT_TRUE(front.color_requests()[0].custom.empty());
        driver.answer_color(65535);
        driver.click(*w.uob_color1);
        EXPECT_EQ(w.st_a->back_color(), 65535) << "equal colours are accepted here";

        // A and B equal: refused, whatever C's share.
        for (const char* a : {"70", "80"}) {
            // With B at 20, A at 70 leaves C 10 and A at 80 leaves C 0. Both clicks are refused,
            // which shows that a clash of A and B does not depend on C.
            commit(*w.em_a, a);
            driver.click(*w.uob_ok);
        }
        // B and C equal while C has a share.
        driver.answer_color(255);
        driver.click(*w.uob_color1);
        driver.answer_color(65535);
        driver.click(*w.uob_color3);
        commit(*w.em_a, "70");
        commit(*w.em_b, "20");
        driver.click(*w.uob_ok);
        ASSERT_EQ(boxes().size(), 3u);
        for (const rt::MessageBoxRecord& box : boxes()) {
            EXPECT_EQ(box.request.title, "错误");
            EXPECT_EQ(box.request.text, "有几类的标示颜色重复，不能继续，请重新选择！");
            EXPECT_EQ(box.request.icon, rt::Icon::Exclamation);
        }
        EXPECT_TRUE(w.is_open());
        EXPECT_EQ(dw->describe("percent_order.type"), "!") << "the grid is untouched";
        EXPECT_EQ(dw->describe("datawindow.table.sort"), "?");

        // C's colour is exempt while its share is 0.
        commit(*w.em_b, "30");
        // 70 + 30 uses up the whole, so C's share is 0 and the same colours that were refused
        // above now pass.
        EXPECT_EQ(w.st_cc->text(), "0");
        driver.click(*w.uob_ok);
    });
    // Still three, so the last OK gave no box. With 5, 3 and 2 the cumulative shares are 0.5, 0.8
    // and 1, and B's bound is 0.7 + 0.3 = 1, so the last row falls to B.
    EXPECT_EQ(boxes().size(), 3u);
    // per2 is 1: every row is A or B, none in C's colour.
    EXPECT_THAT(classified(), ElementsAre("5 1 50.00% 50.00% 255", "3 2 30.00% 80.00% 65535",
                                          "2 3 20.00% 100.00% 65535"));
}

TEST_F(AbcTest, TheClassificationRanksSharesAndColoursTheRows) {
    // The amounts add up to 100, so each amount is its own percentage. Sorted they accumulate to
    // 50, 80, 90, 96 and 100: the first is within 70, the next two within 90, and the last two are
    // class C.
    fill_amounts({10, 50, 4, 30, 6});
    const std::string result = run_abc([&](WRepAbc& w) { driver.click(*w.uob_ok); });
    EXPECT_EQ(result, "YES");
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(dw->describe("datawindow.table.sort"), "amount D");
    EXPECT_THAT(classified(), ElementsAre("50 1 50.00% 50.00% 255", "30 2 30.00% 80.00% 65535",
                                          "10 3 10.00% 90.00% 65535", "6 4 6.00% 96.00% 16777215",
                                          "4 5 4.00% 100.00% 16777215"));
    // The bounds are cumulative: 0.7 for A, and 0.7 + 0.2 = 0.9 for B. Case takes the first branch
    // that fits, so a share of 0.5 meets both conditions and still gets A's colour.
    EXPECT_EQ(dw->describe("datawindow.detail.color"),
              "553648127\t Case(percent_cumulative when is<=0.7 then 255 when is<=0.9 then 65535 Else 16777215)");
    // Header texts centred in the 80-high header.
    EXPECT_EQ(dw->describe("percent_order_t.text percent_current_t.text percent_cumulative_t.text"),
              "排名\n占比\n累计占比");
    // The 13 fits a text 54 high: (80 - 54) / 2. The same height gives the -7 expected for a
    // header of 40 in the band test. The 72 equals the height of the detail band.
    EXPECT_EQ(dw->describe("percent_cumulative_t.y percent_cumulative_t.x percent_order.height"), "13\n364\n72");
    // The analysed column is blue and bold, with its header text.
    EXPECT_EQ(dw->describe("amount.color amount.font.weight amount_t.color amount_t.font.weight"),
              "16711680\n700\n16711680\n700");
    EXPECT_EQ(dw->describe("qty.color qty.font.weight"), "0\n400");
    EXPECT_TRUE(dw->is_redraw_on());
    // The rows are the caller's own, only sorted.
    EXPECT_EQ(dw->row_count(), 5);
    // fill ends with reset_update, so a count above 0 here would mean that the dialog had written
    // into the caller's cells.
    EXPECT_EQ(dw->modified_count(), 0);
}

TEST_F(AbcTest, TheClashRuleExemptsTheColourOfCOnlyWhileItsShareIsZero) {
    struct Case {
        const char* name;
        std::int32_t a, b, c;
        const char* cc;
        bool refused;
    };
    // The cases follow one rule: refused when A and B match, or when C's share is not 0 and C
    // matches A or B. The last case shows that a nonzero C alone refuses nothing.
    const Case cases[] = {
        {"A = B, C 10", 1, 1, 2, "10", true},     {"A = B, C 0", 1, 1, 2, "0", true},
        {"A = C, C 10", 1, 2, 1, "10", true},     {"A = C, C 0", 1, 2, 1, "0", false},
        {"B = C, C 10", 1, 2, 2, "10", true},     {"B = C, C 0", 1, 2, 2, "0", false},
        {"all apart, C 10", 1, 2, 3, "10", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // fill sets the data object again, so the percent objects of an earlier accepted case are
        // gone and a refused case can expect to find none.
        fill_amounts({5, 3, 2});
        front.clear();
        const std::string result = run_abc([&](WRepAbc& w) {
            w.st_a->set_back_color(c.a);
            w.st_b->set_back_color(c.b);
            w.st_c->set_back_color(c.c);
            w.st_cc->set_text(c.cc);
            driver.click(*w.uob_ok);
        });
        EXPECT_EQ(boxes().size(), c.refused ? 1u : 0u);
        EXPECT_EQ(result, c.refused ? "" : "YES");
        EXPECT_EQ(dw->describe("percent_order.type") == "!", c.refused) << "the grid untouched when refused";
    }
}

TEST_F(AbcTest, ARowOnAClassBoundTakesTheEarlierClass) {
    // Cumulative shares 50%, 70% (on A's bound), 90% (on B's bound), 100%.
    fill_amounts({20, 50, 10, 20});
    // Sorted the amounts are 50, 20, 20 and 10 of 100. The bounds are compared with <=, so a share
    // of exactly 0.7 stays in A and exactly 0.9 in B; the two equal amounts still get ranks 2 and
    // 3.
    run_abc([&](WRepAbc& w) { driver.click(*w.uob_ok); });
    EXPECT_THAT(classified(), ElementsAre("50 1 50.00% 50.00% 255", "20 2 20.00% 70.00% 255",
                                          "20 3 20.00% 90.00% 65535", "10 4 10.00% 100.00% 16777215"));
}

TEST_F(AbcTest, TheClassOfARowOnABoundAgreesWithTheShareItShowsForEveryNumericType) {
    // Amounts whose sums as doubles miss the bounds (0.7 + 0.2 + 0.1 is not 1 in doubles, and the
    // first share came out 0.7000000000000001: shown as 70.00% but coloured as B).
    struct Case {
        const char* column;
        int pick; // its place in the dialog's list
        std::vector<double> values;
        std::vector<std::string> expected;
    };
    // The picks are places in the list for d_tags: n1, n2, n3 and n5 stand at 1, 2, 3 and 5. Each
    // set of values splits into 70, 20 and 10 percent, so both bounds are hit exactly; n3 takes
    // whole numbers because its type is long.
    const std::vector<Case> cases = {
        {"n1", 1, {0.7, 0.2, 0.1}, {"0.7 1 70.00% 70.00% 255", "0.2 2 20.00% 90.00% 65535", "0.1 3 10.00% 100.00% 16777215"}},
        {"n1", 1, {2.1, 0.6, 0.3}, {"2.1 1 70.00% 70.00% 255", "0.6 2 20.00% 90.00% 65535", "0.3 3 10.00% 100.00% 16777215"}},
        {"n2", 2, {2.1, 0.6, 0.3}, {"2.1 1 70.00% 70.00% 255", "0.6 2 20.00% 90.00% 65535", "0.3 3 10.00% 100.00% 16777215"}},
        {"n3", 3, {7, 2, 1}, {"7 1 70.00% 70.00% 255", "2 2 20.00% 90.00% 65535", "1 3 10.00% 100.00% 16777215"}},
        {"n5", 5, {0.7, 0.2, 0.1}, {"0.7 1 70.00% 70.00% 255", "0.2 2 20.00% 90.00% 65535", "0.1 3 10.00% 100.00% 16777215"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.values[0]));
        dw->set_data_object("d_tags");
        for (double v : c.values)
            dw->set_item(dw->insert_row(0), c.column, rt::Value(v));
        dw->reset_update();
        run_abc([&](WRepAbc& w) {
            driver.pick(*w.ddlb_1, c.pick);
            driver.click(*w.uob_ok);
        });
        EXPECT_EQ(classified(c.column), c.expected);
    }
}

TEST_F(AbcTest, AscendingOrderPutsTheSmallestValuesInClassA) {
    // The same amounts as in the descending test, now accumulated from the smallest: 4, 10, 20,
    // 50, 100. Four rows stay within 70 and get A's colour, and the largest amount jumps past 90
    // straight into C, so B is empty.
    fill_amounts({10, 50, 4, 30, 6});
    run_abc([&](WRepAbc& w) {
        driver.click(*w.rb_a);
        driver.click(*w.uob_ok);
    });
    EXPECT_THAT(classified(), ElementsAre("4 1 4.00% 4.00% 255", "6 2 6.00% 10.00% 255", "10 3 10.00% 20.00% 255",
                                          "30 4 30.00% 50.00% 255", "50 5 50.00% 100.00% 16777215"));
}

TEST_F(AbcTest, ASecondRunWithAnotherColumnLeavesOneSetOfObjects) {
    fill_amounts({10, 50, 4});
    run_abc([&](WRepAbc& w) { driver.click(*w.uob_ok); });
    run_abc([&](WRepAbc& w) {
        driver.pick(*w.ddlb_1, 2); // qty
        driver.click(*w.uob_ok);
    });
    std::vector<std::string> objects;
    const std::string list = dw->describe("datawindow.objects");
    for (const char* name : {"percent_current", "percent_cumulative", "percent_order", "percent_current_t",
                             "percent_cumulative_t", "percent_order_t"}) {
        std::size_t count = 0;
        // The tab closes the name, so percent_order does not also count percent_order_t; ++at
        // steps past the hit so that the search moves on.
        for (std::size_t at = 0; (at = list.find(std::string(name) + "\t", at)) != std::string::npos; ++at)
            ++count;
        // The last name in the list has no tab behind it and needs a look of its own. The size
        // test comes first because the subtraction would wrap round for a list shorter than the
        // name.
        if (list.size() >= std::string(name).size() &&
            list.compare(list.size() - std::string(name).size(), std::string::npos, name) == 0)
            ++count;
        objects.push_back(std::string(name) + " " + std::to_string(count));
    }
    EXPECT_THAT(objects, ElementsAre("percent_current 1", "percent_cumulative 1", "percent_order 1",
                                     "percent_current_t 1", "percent_cumulative_t 1", "percent_order_t 1"));
    EXPECT_EQ(dw->describe("datawindow.table.sort"), "qty D");
    EXPECT_EQ(dw->describe("amount.color amount.font.weight amount_t.color amount_t.font.weight"),
              "0\n400\n0\n400");
    EXPECT_EQ(dw->describe("qty.color qty.font.weight qty_t.color qty_t.font.weight"),
              "16711680\n700\n16711680\n700");
}

TEST_F(AbcTest, GroupBandsGoToHeightZeroAndAHeaderOf40GivesMinusSeven) {
    fill({{"A", 5, 1}, {"B", 3, 1}}, "d_sales_groups");
    run_abc([&](WRepAbc& w) { driver.click(*w.uob_ok); });
    EXPECT_EQ(dw->describe("datawindow.header.1.height datawindow.trailer.1.height datawindow.header.2.height "
                           "datawindow.trailer.2.height"),
              "0\n0\n0\n0");

    fill_amounts({5, 3}, "d_sales_numbers");
    run_abc([&](WRepAbc& w) { driver.click(*w.uob_ok); });
    // (40 - 54) / 2 = -7: the result is not held at 0 when the header is lower than the heading.
    EXPECT_EQ(dw->describe("percent_order_t.y"), "-7");
    EXPECT_EQ(dw->describe("datawindow.header.height"), "40") << "a report without groups keeps its bands";
}

TEST_F(AbcTest, CancelAndTheEscapeKeyLeaveTheGridAsItWas) {
    fill_amounts({10, 50, 4});
    // Cancel answers NO while Escape leaves the string empty, so a caller has to test for YES to
    // know that the grid was changed.
    EXPECT_EQ(run_abc([&](WRepAbc& w) { driver.click(*w.uob_cancel); }), "NO");
    EXPECT_EQ(run_abc([&](WRepAbc& w) { driver.press(w, rt::Key::Escape); }), "");
    EXPECT_EQ(dw->describe("datawindow.table.sort"), "?");
    EXPECT_EQ(dw->describe("percent_order.type"), "!");
    EXPECT_THAT(caller_rows(), ElementsAre("R1 10 1", "R2 50 2", "R3 4 3"));
}

TEST_F(AbcTest, RedrawIsOnAgainWhenTheClassificationFailsPartWay) {
    fill_amounts({10, 50, 4});
    // Without this service the OK event ends in an error after the dialog has begun its work on
    // the grid.
    runtime.globals().destroy_object("gnu_dwfunction");
    run_abc([&](WRepAbc& w) {
        driver.click(*w.uob_ok);
        EXPECT_TRUE(w.is_open()) << "the error ended the event";
    });
    ASSERT_EQ(boxes().size(), 1u) << "the system-error box";
    // Redraw has to come back even when the event is left by an error; otherwise the caller's grid
    // would stay frozen.
    EXPECT_TRUE(dw->is_redraw_on());
}

} // namespace
