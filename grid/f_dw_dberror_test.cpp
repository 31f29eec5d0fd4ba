// The database-error messages: the text and icon per code, and what each leaves on the grid.

#include "grid/f_dw_dberror.h"

#include "grid/grid_test_support.h"

#include <gtest/gtest.h>

namespace {

using grid::test::grid_syntax;

// The tests hand a datastore to the overload that takes an engine and a view, so a focus or scroll
// request can be seen only through the callbacks, which write it to the log.
class DwDbError : public grid::test::GridFixture {
protected:
    // A call adds a further store to the fixture, which keeps the earlier ones until teardown, so
    // a loop can ask for a fresh grid per round and the returned reference stays valid.
    rt::DataStore& grid(int rows) {
        rt::DataStore& ds = store(grid_syntax({{"code", "char(10)", "", "1", "C"}}));
        for (int i = 0; i < rows; ++i)
            ds.insert_row(0);
        // Row 1 is the known starting point: a current row of 1 after the call shows that the
        // handler did not move it.
        ds.set_row(1);
        return ds;
    }
    // The callbacks capture the fixture and append to its log, so a test that loops and reads the
    // log has to clear it per round.
    DbErrorView recording_view() {
        return DbErrorView{[this] { log.push_back("focus"); },
                           [this](long row) { log.push_back("scroll " + std::to_string(row)); }};
    }
    std::vector<std::string> log;
};

TEST_F(DwDbError, MessagesPerCode) {
    struct Case {
        std::int32_t code;
        const char* title;
        const char* text;
        rt::Icon icon;
    };
    // Row 3 is passed with every code, but only the text for 515 contains it.
    const Case cases[] = {
        {2627, "警告!", "对不起，编码重复，请重新录入!", rt::Icon::StopSign},
        {10005, "提示!", "数据库连接失败!", rt::Icon::Information},
        {515, "提示:Primary!", "第 3 行缺少编码!", rt::Icon::Information},
        {10025, "提示!", "网络故障，请与数据库管理员联系!", rt::Icon::Information},
        {547, "提示!", "此表中的数据已被用，不能被删除!", rt::Icon::Information},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Drops the previous code's box, so that the size of 1 below counts this call alone.
        front.clear();
        rt::DataStore& ds = grid(5);
        EXPECT_EQ(f_dw_dberror(c.code, ds, 3, recording_view()), 1);
        ASSERT_EQ(front.boxes().size(), 1u);
        EXPECT_EQ(front.boxes()[0].request.title, c.title);
        EXPECT_EQ(front.boxes()[0].request.text, c.text);
        EXPECT_EQ(front.boxes()[0].request.icon, c.icon);
        EXPECT_EQ(front.boxes()[0].request.buttons, rt::Buttons::OK);
    }
}

TEST_F(DwDbError, DuplicateKeyLeavesTheRowAsTheOnlySelectedOneAndScrollsToIt) {
    rt::DataStore& ds = grid(40);
    // The selected rows lie on both sides of row 12. The search after row 0 would find row 1 if it
    // were still selected, and the search after row 12 would find row 30.
    ds.select_row(1, true);
    ds.select_row(30, true);
    EXPECT_EQ(f_dw_dberror(2627, ds, 12, recording_view()), 1);
    EXPECT_EQ(log, std::vector<std::string>{"scroll 12"});
    EXPECT_EQ(ds.selected_row(0), 12);
    EXPECT_EQ(ds.selected_row(12), 0);
}

TEST_F(DwDbError, DuplicateKeyWithoutARowLeavesNoRowSelected) {
    // Both values are below 1 and end the handler after it has cleared the selection. Had it gone
    // on to select row 0, every row would be selected and the search would answer 1 instead of 0.
    for (std::int32_t row : {0, -1}) {
        SCOPED_TRACE(row);
        front.clear();
        log.clear();
        rt::DataStore& ds = grid(5);
        ds.select_row(2, true);
        ds.select_row(4, true);
        EXPECT_EQ(f_dw_dberror(2627, ds, row, recording_view()), 1);
        EXPECT_EQ(front.boxes().size(), 1u);
        EXPECT_EQ(ds.selected_row(0), 0);
        EXPECT_TRUE(log.empty()) << "nothing to scroll to";
        EXPECT_EQ(ds.current_row(), 1);
    }
}

TEST_F(DwDbError, MissingKeyFocusesTheGridAndMakesTheRowCurrent) {
    rt::DataStore& ds = grid(5);
    // The selected row 2 differs from the error row 3, which shows that making a row current
    // leaves the selection alone.
    ds.select_row(2, true);
    EXPECT_EQ(f_dw_dberror(515, ds, 3, recording_view()), 1);
    EXPECT_EQ(log, std::vector<std::string>{"focus"});
    EXPECT_EQ(ds.current_row(), 3);
    EXPECT_EQ(ds.selected_row(0), 2); // the selection stays
}

TEST_F(DwDbError, OtherCodesShowNothingAndLeaveTheGrid) {
    // 2628, 10006 and 546 are direct neighbours of handled codes, so a comparison by range instead
    // of by exact number would fail here.
    for (std::int32_t code : {0, -1, 2628, 100, 10006, 546}) {
        SCOPED_TRACE(code);
        front.clear();
        log.clear();
        rt::DataStore& ds = grid(5);
        ds.select_row(2, true);
        EXPECT_EQ(f_dw_dberror(code, ds, 4, recording_view()), 0);
        EXPECT_TRUE(front.boxes().empty());
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(ds.current_row(), 1);
        EXPECT_EQ(ds.selected_row(0), 2);
    }
    // The connection, network and referenced-data codes leave the grid too.
    for (std::int32_t code : {10005, 10025, 547}) {
        SCOPED_TRACE(code);
        log.clear();
        rt::DataStore& ds = grid(5);
        ds.select_row(2, true);
        // Row 4 is neither the current row 1 nor the selected row 2, so any use of it by these
        // codes would show in the checks below.
        EXPECT_EQ(f_dw_dberror(code, ds, 4, recording_view()), 1);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(ds.current_row(), 1);
        EXPECT_EQ(ds.selected_row(0), 2);
    }
}

} // namespace
