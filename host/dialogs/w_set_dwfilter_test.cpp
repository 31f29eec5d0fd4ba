// The filter dialog: conditions built from typed values of each column type, quotes in a value,
// AND/OR lines, refused values, and every way out.

#include "host/dialogs/w_set_dwfilter.h"

#include "host/dialogs/grid_dialogs_test_support.h"
#include "runtime/core/encoding.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/single_line_edit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace host::test {
namespace {

using ::testing::ElementsAre;

// with_or comes last with a default, so a line joined by and can be written with three values.
struct Line {
    const char* column; // header text
    const char* op;
    const char* value;
    bool with_or{false};
};

class FilterTest : public GridDialogTest {
protected:
    // Builds the lines (the last one, unless its value is empty, left in the builder for 确定 to
    // take) and presses 确定.
    std::string filter_by(const std::vector<Line>& lines) {
        return run<w_set_dwfilter>("w_set_dwfilter", [&](w_set_dwfilter& d) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                driver.pick(*d.ddlb_column, lines[i].column);
                driver.pick(*d.ddlb_operator, lines[i].op);
                driver.type(*d.sle_value, lines[i].value);
                // Must be clicked before the line is added, by 添加 or by 确定, since the junction is
                // read at that moment.
                driver.click(lines[i].with_or ? *d.rb_or : *d.rb_and);
                // An empty value needs 添加 even on the last line, because 确定 takes a line from the
                // builder only when its value is not empty.
                if (i + 1 < lines.size() || lines[i].value[0] == '\0')
                    driver.click(*d.cb_add);
            }
            driver.click(*d.cb_ok);
        });
    }
};

TEST_F(FilterTest, ConditionsMatchTheRightRows) {
    struct Case {
        std::vector<Line> lines;
        std::vector<std::string> rows; // cp of the rows left
    };
    // Some results depend on nulls: 数量 = "" finds 京B002, and <> -1 leaves that same row out, since
    // a null satisfies neither comparison. 结算日期 = 2024-05-02 has no time and compares whole days.
    // For 状态 the display text is typed and the code behind it is compared. The last three cases
    // cover joined lines, with the or in the list's hidden junction column.
    const Case cases[] = {
        {{{"客户名称", "=", "O'Brien"}}, {"沪C003"}},
        {{{"客户名称", "=", "张三' or '1'='1"}}, {}},
        {{{"客户名称", "包含", "'"}}, {"沪C003"}},
        {{{"客户名称", "like", "o%"}}, {"沪C003"}},
        {{{"客户名称", "包含", "%"}}, {}}, // the wildcard is a character of its own here
        {{{"bz", "包含", "a,"}}, {"京A001"}},
        {{{"bz", "包含", "\"hi\""}}, {"京B002"}},
        {{{"bz", "包含", "A"}}, {"京A001", "京B002"}}, // ASCII in any case, never inside the double-byte 丄
        {{{"数量", ">=", "3"}}, {"京A001", "沪C003"}},
        {{{"数量", "<>", " -1 "}}, {"京A001", "沪C003", "京D004"}},
        {{{"数量", "=", ""}}, {"京B002"}},
        {{{"金额", "<", ".15"}}, {"京A001"}},
        {{{"结算日期", "=", "2024-05-02"}}, {"京B002"}},
        {{{"结算日期", ">", "2024-05-03 10:30:00"}}, {"京D004"}},
        {{{"结算日期", "包含", "05-04"}}, {"京D004"}},
        {{{"状态", "=", "已结算"}}, {"京A001", "沪C003"}},
        {{{"状态", "包含", "未"}}, {"京B002", "京D004"}},
        {{{"bz", "=", ""}}, {"沪C003"}},
        {{{"bz", "<>", ""}}, {"京A001", "京B002", "京D004"}},
        {{{"车牌号", "包含", "京"}, {"数量", ">", "2"}}, {"京A001"}},
        {{{"车牌号", "包含", "沪"}, {"数量", "=", "2", true}}, {"沪C003", "京D004"}},
        {{{"车牌号", "包含", "京"}, {"数量", "=", "2"}, {"客户名称", "=", "O'Brien", true}}, {"沪C003", "京D004"}},
    };
    for (const Case& c : cases) {
        // The texts are GBK, so they are converted to UTF-8 before they go into the test output.
        SCOPED_TRACE(rt::gbk_to_utf8(std::string(c.lines[0].column) + " " + c.lines[0].op + " " + c.lines[0].value));
        // Each case starts from all four rows. Filtering and unfiltering can change their order,
        // so they are sorted by id again to make the expected lists of cp comparable.
        grid().set_filter("");
        grid().filter();
        grid().set_sort("id A");
        grid().sort();
        EXPECT_EQ(filter_by(c.lines), "");
        EXPECT_EQ(column("cp"), c.rows) << rt::gbk_to_utf8(grid().engine().filter_text());
        // Rows that fail are kept in the filter buffer, so shown and filtered rows must add up to
        // 4.
        EXPECT_EQ(grid().filtered_count(), static_cast<long>(4 - c.rows.size()));
    }
}

TEST_F(FilterTest, TheFilterStaysOnTheGridAndIsRecorded) {
    EXPECT_EQ(filter_by({{"客户名称", "=", "O'Brien"}}), "");
    // The tilde is the escape for a quote within a string constant, and the brackets come from
    // filter_expression, which puts them around a single line as well.
    EXPECT_EQ(grid().engine().filter_text(), "(khmc = 'O~'Brien')");
    EXPECT_EQ(grid().describe("DataWindow.Table.Filter"), "(khmc = 'O~'Brien')");
    // Exactly two records: closing the window after 确定 must not add a cancel record.
    EXPECT_EQ(actions(), (std::vector<std::string>{"w_set_dwfilter dw_1 open", "w_set_dwfilter dw_1 ok (khmc = 'O~'Brien')"}));

    // 确定 with no line shows every row again.
    EXPECT_EQ(run<w_set_dwfilter>("w_set_dwfilter", [&](w_set_dwfilter& d) { driver.click(*d.cb_ok); }), "");
    // An empty expression replaces the filter set above, so all four rows return and not only the
    // one that matched.
    EXPECT_EQ(grid().row_count(), 4);
    EXPECT_EQ(grid().engine().filter_text(), "");
}

TEST_F(FilterTest, AValueThatDoesNotFitTheColumnIsRefusedWithAMessage) {
    struct Case {
        const char* column;
        const char* op;
        const char* value;
        const char* message;
    };
    // The two dates take different paths: 2024-02-30 has no colon and fails as a date, 2024-05-01
    // 25:00 has one and fails as a date and time. The last case is an empty value with an ordering
    // operator, which has no meaning even for a null.
    const Case cases[] = {
        {"数量", "=", "abc", "“数量”的条件值必须是数字"},
        {"金额", ">", "1e", "“金额”的条件值必须是数字"},
        {"结算日期", "=", "2024-02-30", "“结算日期”的条件值必须是日期，如 2024-05-01"},
        {"结算日期", "=", "2024-05-01 25:00", "“结算日期”的条件值必须是日期时间，如 2024-05-01 08:30:00"},
        {"数量", ">", "", "请输入“数量”的条件值"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::gbk_to_utf8(c.value));
        const std::string answer = run<w_set_dwfilter>("w_set_dwfilter", [&](w_set_dwfilter& d) {
            driver.pick(*d.ddlb_column, c.column);
            driver.pick(*d.ddlb_operator, c.op);
            driver.type(*d.sle_value, c.value);
            // The answer has to be queued before the click, because the message box appears while
            // the click is still running. It carries the expected title and text as well as the
            // button.
            driver.answer(rt::ScriptedAnswer{1, std::string("过滤"), std::string(c.message)});
            driver.click(*d.cb_add);
            EXPECT_EQ(d.dw_conditions->row_count(), 0);
            EXPECT_TRUE(d.is_open());
            driver.click(*d.cb_cancel);
        });
        EXPECT_EQ(answer, "N");
        EXPECT_EQ(grid().row_count(), 4);
        // Nothing left in the queue proves that the message box really appeared and used up the
        // answer.
        EXPECT_EQ(front.answers_left(), 0u);
    }
}

TEST_F(FilterTest, CancelledAnyWayTheGridKeepsItsFilterAndTheAnswerIsN) {
    // The grid starts with a filter of its own, so the test can tell "kept" from "cleared".
    ASSERT_EQ(grid().set_filter("zt = '1'"), 1);
    ASSERT_EQ(grid().filter(), 1);
    enum class Way { Cancel, Escape, CloseBox };
    for (Way way : {Way::Cancel, Way::Escape, Way::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(way));
        const std::string answer = run<w_set_dwfilter>("w_set_dwfilter", [&](w_set_dwfilter& d) {
            driver.pick(*d.ddlb_column, "车牌号");
            driver.type(*d.sle_value, "京A001");
            // The line gets into the dialog's list, which shows that building conditions alone
            // does not touch the grid.
            driver.click(*d.cb_add);
            switch (way) {
            case Way::Cancel: driver.click(*d.cb_cancel); break;
            case Way::Escape: driver.press(rt::Key::Escape); break;
            case Way::CloseBox: driver.close_box(d); break;
            }
        });
        EXPECT_EQ(answer, "N");
        EXPECT_EQ(grid().engine().filter_text(), "zt = '1'");
        EXPECT_THAT(column("cp"), ElementsAre("京A001", "沪C003"));
        EXPECT_EQ(actions().back(), "w_set_dwfilter dw_1 cancel");
    }
}

TEST_F(FilterTest, LinesAreDeletedAndCleared) {
    const std::string answer = run<w_set_dwfilter>("w_set_dwfilter", [&](w_set_dwfilter& d) {
        for (const char* cp : {"京A001", "京B002", "沪C003"}) {
            driver.pick(*d.ddlb_column, "车牌号");
            driver.type(*d.sle_value, cp);
            // rb_or is on for the first line as well, yet its junction_text must come out empty,
            // because there is nothing before it to join.
            driver.click(*d.rb_or);
            driver.click(*d.cb_add);
        }
        EXPECT_EQ(rt::string_of(d.dw_conditions->item(1, "junction_text")), "");
        EXPECT_EQ(rt::string_of(d.dw_conditions->item(2, "junction_text")), "或者");
        // 删除 works on the current row, and adding has scrolled the list to the newest line, so row
        // 1 is selected first.
        d.dw_conditions->set_row(1);
        driver.click(*d.cb_delete);
        EXPECT_EQ(rt::string_of(d.dw_conditions->item(1, "junction_text")), "") << "the new first line joins nothing";
        // The line for 京B002 still stores its or, but as the new row 1 it is written without it.
        EXPECT_EQ(d.filter_expression(), "(cp = '京B002') or (cp = '沪C003')");
        driver.click(*d.cb_clear);
        EXPECT_EQ(d.dw_conditions->row_count(), 0);
        driver.pick(*d.ddlb_column, "车牌号");
        driver.type(*d.sle_value, "京D004");
        // rb_or is still checked from the loop; the value taken by 确定 becomes row 1 of the cleared
        // list, so that has no effect and only 京D004 is left.
        driver.click(*d.cb_ok);
    });
    EXPECT_EQ(answer, "");
    EXPECT_THAT(column("cp"), ElementsAre("京D004"));
}

} // namespace
} // namespace host::test
