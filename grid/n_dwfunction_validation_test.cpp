// The tag-driven validation: the letters of each column's Tag against the column's class, the
// exact messages, which failure wins, and where the focus goes.

#include "grid/n_dwfunction.h"

#include "grid/grid_test_support.h"
#include "runtime/core/convert.h"

#include <gtest/gtest.h>

namespace {

using grid::test::grid_syntax;

// GoogleTest builds a new fixture object for each test, so f starts fresh every time. Within one
// test the recorded boxes pile up until front.clear() is called, which is why tests that validate
// twice clear in between.
class CheckDwValid : public grid::test::GridFixture {
protected:
    // The messages shown, as UTF-8 "title|text".
    std::vector<std::string> boxes() const {
        // Title and text are joined with a bar so that one vector comparison checks the number of
        // boxes, their order and both strings together. The icon is left out, so tests that care
        // read it from the request.
        std::vector<std::string> out;
        for (const auto& b : front.boxes())
            out.push_back(b.request.title + "|" + b.request.text);
        return out;
    }

    NDwFunction f;
};

// The message alone decides what is expected: an empty one means an answer of 1 and no box, any
// other means -1 and exactly that box.
struct Case {
    const char* name;
    const char* type;
    const char* tag;
    rt::Value value;
    const char* message; // the UTF-8 text of the box, "" when the value passes
};

TEST_F(CheckDwValid, LettersByColumnClassWithTheirMessages) {
    // Each expected text starts with a space because the grid has a single row; with several rows
    // a row number stands before it, as a later test shows. Letters count in either case and
    // anywhere in the Tag, so "Name" acts as N and "yp" as Y with P. In "PN" the value decides
    // which letter fails: 5 is positive and fails N, -5 fails P.
    const Case cases[] = {
        {"text Y null", "char(20)", "Y", rt::Value::null(rt::ValueType::String), " [标签] 项不能为空,请重新输入!"},
        {"text Y empty", "char(20)", "Y", rt::Value(""), " [标签] 项不能为空,请重新输入!"},
        {"text Y spaces", "char(20)", "Y", rt::Value("   "), " [标签] 项不能为空,请重新输入!"},
        {"text Y tab passes", "char(20)", "Y", rt::Value("\t"), ""},
        {"text Y value passes", "char(20)", "y", rt::Value("x"), ""},
        {"text P is not checked", "char(20)", "P", rt::Value(""), ""},
        {"number Y passes 0", "number", "Y", rt::Value(0.0), ""},
        {"number Y null", "number", "Y", rt::Value::null(rt::ValueType::Double), " [标签] 项不能为空,请重新输入!"},
        {"number P fails 0", "number", "P", rt::Value(0.0), " [标签] 项必须为正数,请重新输入!"},
        {"number P fails negative", "number", "P", rt::Value(-3.0), " [标签] 项必须为正数,请重新输入!"},
        {"number P passes null", "number", "P", rt::Value::null(rt::ValueType::Double), ""},
        {"number P passes positive", "number", "P", rt::Value(0.01), ""},
        {"number N fails 0", "number", "N", rt::Value(0.0), " [标签] 项必须为负数,请重新输入!"},
        {"number N passes negative", "number", "N", rt::Value(-1.0), ""},
        {"number Z passes 0", "number", "Z", rt::Value(0.0), ""},
        {"number Z fails -0.01", "number", "Z", rt::Value(-0.01), " [标签] 项不能为负数,请重新输入!"},
        {"number R passes 0", "number", "R", rt::Value(0.0), ""},
        {"number R passes 0.5", "number", "R", rt::Value(0.5), ""},
        {"number R passes 1", "number", "R", rt::Value(1.0), ""},
        {"number R fails 1.01", "number", "R", rt::Value(1.01), " [标签] 项必须大于等于0小于等于1,请重新输入!"},
        {"number R fails -0.01", "number", "R", rt::Value(-0.01), " [标签] 项必须大于等于0小于等于1,请重新输入!"},
        {"decimal P", "decimal(2)", "P", rt::Value(0.0), " [标签] 项必须为正数,请重新输入!"},
        {"long Z", "long", "Z", rt::Value(std::int32_t{-1}), " [标签] 项不能为负数,请重新输入!"},
        {"ulong Y null", "ulong", "Y", rt::Value::null(rt::ValueType::ULong), " [标签] 项不能为空,请重新输入!"},
        {"real N", "real", "N", rt::Value(1.0f), " [标签] 项必须为负数,请重新输入!"},
        {"the word Name means N", "number", "Name", rt::Value(2.0), " [标签] 项必须为负数,请重新输入!"},
        {"yp is Y and P", "number", "yp", rt::Value(0.0), " [标签] 项必须为正数,请重新输入!"},
        {"P and N: 5 fails N", "number", "PN", rt::Value(5.0), " [标签] 项必须为负数,请重新输入!"},
        {"P and N: -5 fails P", "number", "PN", rt::Value(-5.0), " [标签] 项必须为正数,请重新输入!"},
        {"letters among other text", "number", "金额p", rt::Value(0.0), " [标签] 项必须为正数,请重新输入!"},
        {"int is never checked", "int", "YPNZR", rt::Value::null(rt::ValueType::Long), ""},
        {"date Y null", "date", "Y", rt::Value::null(rt::ValueType::Date), " [标签] 项不能为空,请重新输入!"},
        {"date P ignored", "date", "P", rt::Value(rt::text_to_date("2026-01-01")), ""},
        {"time Y null", "time", "Y", rt::Value::null(rt::ValueType::Time), " [标签] 项不能为空,请重新输入!"},
        {"datetime Y null", "datetime", "Y", rt::Value::null(rt::ValueType::DateTime), " [标签] 项不能为空,请重新输入!"},
        {"timestamp Y null", "timestamp", "Y", rt::Value::null(rt::ValueType::DateTime), " [标签] 项不能为空,请重新输入!"},
        {"timestamp Y value", "timestamp", "Y", rt::Value(rt::text_to_datetime("2026-01-01 10:00:00")), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        front.clear();
        // The five fields of a column are its name, type, Tag, visibility and header label. A new
        // grid for each case keeps the type and Tag of the case before from reaching this one.
        rt::DataStore& ds = store(grid_syntax({{"c", c.type, c.tag, "1", "标签"}}));
        ds.insert_row(0);
        ds.set_item(1, 1, c.value);
        const std::string message = c.message;
        // A failing value gives -1. The third answer, 0, is kept for a grid without rows or
        // without columns, so it cannot appear here, where both exist.
        EXPECT_EQ(f.of_checkdwvalid(ds, true), message.empty() ? 1 : -1);
        if (message.empty()) {
            EXPECT_TRUE(boxes().empty());
        } else {
            EXPECT_EQ(boxes(), std::vector<std::string>{std::string("错误|") + message});
            EXPECT_EQ(front.boxes().front().request.icon, rt::Icon::StopSign);
        }
    }
}

// Both rows are blank and the column's Tag asks for a value, so either would give -1 if the filter
// buffer were checked. The answer 0 shows that the visible row count is tested first.
TEST_F(CheckDwValid, EmptyGridAnswersZeroWhateverTheOtherBuffersHold) {
    rt::DataStore& ds = store(grid_syntax({{"c", "char(20)", "Y", "1", "L"}}));
    ds.insert_row(0);
    ds.insert_row(0);
    ds.set_filter("c = 'x'");
    ds.filter(); // both blank rows go to the filter buffer
    ASSERT_EQ(ds.row_count(), 0);
    EXPECT_EQ(f.of_checkdwvalid(ds, true), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"提示|没有任何数据！"});
    EXPECT_EQ(front.boxes().front().request.icon, rt::Icon::Information);

    // The first call left a box behind. Without this the last check would see that box and say
    // nothing about the silent call.
    front.clear();
    EXPECT_EQ(f.of_checkdwvalid(ds, false), 0);
    EXPECT_TRUE(boxes().empty());
}

// Three rows end up in three buffers: "keep" stays visible, row 3 is deleted and row 2 is filtered
// out. Only the visible one may be judged, so the answer is 1 although two blank rows still exist.
TEST_F(CheckDwValid, RowsOfTheFilterAndDeleteBuffersAreNotChecked) {
    rt::DataStore& ds = store(grid_syntax({{"c", "char(20)", "Y", "1", "L"}}));
    for (const char* v : {"keep", "", ""}) {
        const long row = ds.insert_row(0);
        ds.set_item(row, "c", rt::Value(v));
    }
    // This takes the new-row mark off the rows. A row still marked as new would vanish on deletion
    // instead of moving to the delete buffer, and the deleted count below would be 0.
    ds.reset_update();
    ds.delete_row(3); // a blank row, saved once, waits in the delete buffer
    ds.set_filter("c <> ''");
    ds.filter(); // the other blank row is hidden
    // These three checks stop the test if the rows did not spread as planned, since a passing
    // validation would then prove nothing.
    ASSERT_EQ(ds.row_count(), 1);
    ASSERT_EQ(ds.deleted_count(), 1);
    ASSERT_EQ(ds.filtered_count(), 1);
    EXPECT_EQ(f.of_checkdwvalid(ds, true), 1);
    EXPECT_TRUE(boxes().empty());
}

// The row is inserted first so that the answer 0 comes from the missing columns. A grid without
// rows also answers 0, but with a different text.
TEST_F(CheckDwValid, GridWithoutColumnsAnswersZero) {
    rt::DataStore& none = store(grid_syntax({}));
    ASSERT_EQ(none.insert_row(0), 1);
    EXPECT_EQ(f.of_checkdwvalid(none, true), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"提示|没有任何项目！"});
}

// Failures wait at row 2 in c, row 3 in b and row 4 in b. Columns are the outer order and rows the
// inner one, so b comes before c, and within b row 3 comes before row 4.
TEST_F(CheckDwValid, SeveralRowsNameTheRowAndTheLowestColumnThenRowWins) {
    // Column a has no letters in its Tag, so its unset cells pass. It also makes b the second
    // column, so the column number checked at the end cannot be right merely by being the first.
    rt::DataStore& ds = store(grid_syntax({{"a", "char(20)", "", "1", "A"},
                                           {"b", "number", "P", "1", "B"},
                                           {"c", "char(20)", "Y", "1", "C"}}));
    for (int r = 1; r <= 4; ++r) {
        ds.insert_row(0);
        ds.set_item(r, "b", rt::Value(1.0));
        ds.set_item(r, "c", rt::Value("ok"));
    }
    ds.set_item(2, "c", rt::Value(""));  // a failure in a later column, earlier row
    ds.set_item(3, "b", rt::Value(-1.0)); // the lowest column wins
    ds.set_item(4, "b", rt::Value(0.0));

    bool focused = false;
    // The third argument is called when a value fails, so that the holder can bring the grid into
    // focus. Here it only records that it ran.
    EXPECT_EQ(f.of_checkdwvalid(ds, true, [&] { focused = true; }), -1);
    EXPECT_EQ(boxes(), std::vector<std::string>{"错误|第[3]行数据 [B] 项必须为正数,请重新输入!"});
    EXPECT_TRUE(focused);
    EXPECT_EQ(ds.current_row(), 3);
    EXPECT_EQ(ds.current_column(), 2);
}

// Row 1 has a value in b and row 2 has none, so the failure lies at row 2, column 2. Passing false
// takes away the box only; the callback and the move to the cell still happen.
TEST_F(CheckDwValid, WithoutMessagesTheFocusStillMoves) {
    rt::DataStore& ds = store(grid_syntax({{"a", "char(20)", "", "1", "A"}, {"b", "char(20)", "Y", "1", "B"}}));
    ds.insert_row(0);
    ds.insert_row(0);
    ds.set_item(1, "b", rt::Value("x"));
    bool focused = false;
    EXPECT_EQ(f.of_checkdwvalid(ds, false, [&] { focused = true; }), -1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(focused);
    EXPECT_EQ(ds.current_row(), 2);
    EXPECT_EQ(ds.current_column(), 2);
}

// Both a and b are blank with a Y Tag and would fail if checked. The expression of b gives 1, yet
// the column is still skipped: only a plain "1" counts as visible. The answer is 1, not 0, since
// the grid has a row and columns.
TEST_F(CheckDwValid, HiddenAndExpressionVisibilityAreNotChecked) {
    rt::DataStore& ds = store(grid_syntax({{"a", "char(20)", "Y", "0", "A"},
                                           {"b", "char(20)", "Y", "1~tif(1=1,1,0)", "B"},
                                           {"c", "char(20)", "", "1", "C"}}));
    ds.insert_row(0);
    EXPECT_EQ(f.of_checkdwvalid(ds, true), 1);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(CheckDwValid, LabelIsTheHeaderTextUpToATabOrWhatTheMissingObjectDescribes) {
    rt::DataStore& ds = store(grid_syntax({{"a", "char(20)", "Y", "1", ""}}));
    ds.insert_row(0);
    EXPECT_EQ(f.of_checkdwvalid(ds, true), -1);
    // The label in the brackets is whatever the header object's text describes as, and "!" is the
    // answer of describe for an object that does not exist.
    EXPECT_EQ(boxes(), std::vector<std::string>{"错误| [!] 项不能为空,请重新输入!"});

    front.clear();
    rt::DataStore& tabbed = store(grid_syntax({{"a", "char(20)", "Y", "1", "L"}}));
    // Inside the quoted value ~t stands for a tab and ~' for a nested quote. The header text thus
    // becomes "Head", a tab and an expression, and the label keeps only what comes before the tab.
    tabbed.modify("a_t.text='Head~tif(1=1,~'x~',~'y~')'");
    tabbed.insert_row(0);
    EXPECT_EQ(f.of_checkdwvalid(tabbed, true), -1);
    EXPECT_EQ(boxes(), std::vector<std::string>{"错误| [Head] 项不能为空,请重新输入!"});
}

} // namespace
