// Shared data: refusals that change nothing, rows, values, statuses and buffers seen from both
// sides, filters on the secondary, and the share ending when either side goes away or takes
// another definition.

#include "runtime/dw/engine.h"
#include "runtime/dw/engine_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace rt::dw {
namespace {

using test::column_texts;
using ::testing::ElementsAre;

// Text and decimal, in that order. same_column_set compares only the number of columns and each
// position's value type, so the char(60), decimal(4) and other names of k_secondary still match
// this.
const char* const k_primary = R"(release 9;
datawindow(units=0 )
detail(height=76 )
table(column=(type=char(20) name=cp dbname="t.cp" )
 column=(type=decimal(2) name=je dbname="t.je" ) )
)";

// The same column set under other names, as the graph wizard's grid shows the caller's rows.
const char* const k_secondary = R"(release 9;
datawindow(units=0 )
detail(height=76 )
table(column=(type=char(60) name=plate dbname="t.cp" )
 column=(type=decimal(4) name=amount dbname="t.je" ) )
)";

// Column count and first column agree with k_primary. Only the second column, long instead of
// decimal, is there to make share_data refuse.
const char* const k_different = R"(release 9;
datawindow(units=0 )
detail(height=76 )
table(column=(type=char(20) name=cp dbname="t.cp" )
 column=(type=long name=je dbname="t.je" ) )
)";

// Both engines are held by pointer so that a test can destroy one side while the other lives on.
class ShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        primary = std::make_unique<Engine>();
        secondary = std::make_unique<Engine>();
        primary->set_definition(test::parse_definition(k_primary));
        secondary->set_definition(test::parse_definition(k_secondary));
        for (const char* plate : {"京A1", "京A2", "京A3"}) {
            long row = primary->insert_row(0);
            primary->set_item(row, "cp", Value(plate));
            primary->set_item(row, "je", Value(*Decimal::parse("10")));
        }
        // Inserting and setting items leaves the rows new and modified. Clearing that here makes
        // the later modified and deleted counts show only what the test itself does, and lets a
        // deleted row reach the Delete buffer, which a new row never does.
        primary->reset_update();
    }
    // Either pointer may be empty once a test has destroyed that side.
    void expect_consistent() {
        if (primary) {
            EXPECT_CONSISTENT(*primary);
        }
        if (secondary) {
            EXPECT_CONSISTENT(*secondary);
        }
    }

    std::unique_ptr<Engine> primary;
    std::unique_ptr<Engine> secondary;
};

// The row in `other` is the witness: attaching the primary's rows before checking the column sets
// would lose it. The last call returns -1 because no share was ever made.
TEST_F(ShareTest, RefusedWhenTheColumnSetsDifferOrForItself) {
    Engine other;
    other.set_definition(test::parse_definition(k_different));
    long row = other.insert_row(0);
    other.set_item(row, "cp", Value("x"));
    EXPECT_EQ(primary->share_data(other), -1);
    EXPECT_EQ(primary->share_data(*primary), -1);
    EXPECT_FALSE(primary->is_shared());
    EXPECT_EQ(other.row_count(), 1) << "a refused share changes nothing";
    EXPECT_EQ(other.item(1, "cp"), Value("x"));
    EXPECT_EQ(primary->share_data_off(), -1);
}

TEST_F(ShareTest, BothSidesSeeTheSameRowsValuesStatusesAndBuffers) {
    test::ListenerRecorder primary_view;
    test::ListenerRecorder secondary_view;
    primary->add_listener(&primary_view);
    secondary->add_listener(&secondary_view);
    ASSERT_EQ(primary->share_data(*secondary), 1);
    expect_consistent();
    EXPECT_EQ(secondary->share_primary(), primary.get());
    EXPECT_THAT(column_texts(*secondary, "plate"), ElementsAre("京A1", "京A2", "京A3"));
    // The secondary had no rows of its own; attaching the shared store makes row 1 current.
    EXPECT_EQ(secondary->current_row(), 1);

    // The two definitions match by position: "amount" and "je" are both column 2 of the same
    // stored row.
    secondary->set_item(2, "amount", Value(*Decimal::parse("12.5")));
    EXPECT_EQ(primary->item(2, "je"), Value(*Decimal::parse("12.5")));
    // Column 0 asks for the status of the row as a whole.
    EXPECT_EQ(primary->item_status(2, 0), ItemStatus::DataModified);
    EXPECT_EQ(primary->modified_count(), 1);
    // Row 1 is no longer new, so it moves to the Delete buffer instead of vanishing, and three
    // rows become two.
    secondary->delete_row(1);
    EXPECT_EQ(primary->deleted_count(), 1);
    EXPECT_EQ(primary->row_count(), 2);
    // 0 appends, so the new row is 2 + 1 = 3 and both listeners hear "inserted 3 3".
    primary->insert_row(0);
    EXPECT_EQ(secondary->row_count(), 3);
    EXPECT_EQ(secondary_view.log.back(), "inserted 3 3");
    EXPECT_EQ(primary_view.log.back(), "inserted 3 3");
    secondary->select_row(1, true);
    EXPECT_TRUE(primary->is_selected(1));

    // Each side has its own current row; a filter on the secondary moves the shared rows.
    ASSERT_EQ(primary->set_row(2), 1);
    EXPECT_EQ(secondary->current_row(), 1);
    // The rows now hold 12.5, 10 and, in the inserted row, null, as the column has no initial
    // value. Only 12.5 passes, so two rows go to the Filter buffer, among them the primary's
    // current row 2.
    ASSERT_EQ(secondary->set_filter("amount > 11"), 1);
    ASSERT_EQ(secondary->filter(), 1);
    EXPECT_THAT(column_texts(*primary, "cp"), ElementsAre("京A2"));
    EXPECT_EQ(primary->filtered_count(), 2);
    EXPECT_EQ(primary->current_row(), 1) << "its current row was filtered out: row 1 takes over";
    expect_consistent();

    // A third DataWindow sharing through the secondary joins the primary's share.
    Engine third;
    third.set_definition(test::parse_definition(k_primary));
    // share_data on a secondary hands the request to its primary, so there is no chain of shares.
    EXPECT_EQ(secondary->share_data(third), 1);
    EXPECT_EQ(third.share_primary(), primary.get());
    EXPECT_EQ(third.row_count(), 1);
    EXPECT_CONSISTENT(third);
    // Leaving gives the third an empty store of its own; the shared row stays with the others.
    third.share_data_off();
    EXPECT_EQ(third.row_count(), 0);
    EXPECT_EQ(primary->row_count(), 1);
    // The recorders are locals and the engines belong to the fixture, which outlives them, so the
    // engines must not keep their pointers.
    primary->remove_listener(&primary_view);
    secondary->remove_listener(&secondary_view);
}

// The survivor must be usable and not just empty: the last line inserts into its own new store and
// gets row 1.
TEST_F(ShareTest, DestroyingThePrimaryEndsTheShare) {
    ASSERT_EQ(primary->share_data(*secondary), 1);
    primary.reset();
    EXPECT_FALSE(secondary->is_shared());
    EXPECT_EQ(secondary->row_count(), 0);
    EXPECT_EQ(secondary->current_row(), 0);
    EXPECT_CONSISTENT(*secondary);
    EXPECT_EQ(secondary->insert_row(0), 1);
}

// The edit made through the secondary lives in the shared store, so it outlasts the side that made
// it.
TEST_F(ShareTest, DestroyingTheSecondaryLeavesThePrimarysRows) {
    ASSERT_EQ(primary->share_data(*secondary), 1);
    secondary->set_item(1, "plate", Value("沪B9"));
    secondary.reset();
    EXPECT_FALSE(primary->is_shared());
    EXPECT_THAT(column_texts(*primary, "cp"), ElementsAre("沪B9", "京A2", "京A3"));
    EXPECT_EQ(primary->modified_count(), 1);
    EXPECT_CONSISTENT(*primary);
}

// Sharing again after the first half also shows that an ended share leaves nothing behind that
// would block a new one.
TEST_F(ShareTest, ANewDefinitionOnEitherSideEndsTheShare) {
    ASSERT_EQ(primary->share_data(*secondary), 1);
    secondary->set_definition(test::parse_definition(k_secondary));
    EXPECT_FALSE(primary->is_shared());
    EXPECT_EQ(primary->row_count(), 3);
    EXPECT_EQ(secondary->row_count(), 0);

    ASSERT_EQ(primary->share_data(*secondary), 1);
    primary->set_definition(test::parse_definition(k_primary));
    EXPECT_FALSE(secondary->is_shared());
    EXPECT_EQ(secondary->row_count(), 0);
    expect_consistent();
}

// Two secondaries make share_data_off go round its loop more than once, and only the primary keeps
// the rows.
TEST_F(ShareTest, ShareDataOffOnThePrimaryEndsEveryShare) {
    Engine third;
    third.set_definition(test::parse_definition(k_primary));
    ASSERT_EQ(primary->share_data(*secondary), 1);
    ASSERT_EQ(primary->share_data(third), 1);
    EXPECT_EQ(primary->share_data_off(), 1);
    EXPECT_EQ(secondary->row_count(), 0);
    EXPECT_EQ(third.row_count(), 0);
    EXPECT_EQ(primary->row_count(), 3);
    expect_consistent();
}

} // namespace
} // namespace rt::dw
