// The row engine without a database: statuses and counts after each operation, item access,
// SetItemStatus transitions, rows copy / move / discard, current row, selection and the view
// notifications.

#include "runtime/dw/engine.h"
#include "runtime/dw/engine_test_support.h"

#include "runtime/core/clock.h"
#include "runtime/core/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rt::dw {
namespace {

using test::column_texts;
using ::testing::ElementsAre;

// Drives an Engine through its row operations and checks return codes, values, statuses, buffers
// and logged notifications after them. The fixture loads this definition into a new engine for
// each test and attaches an event recorder and a listener. Tests address columns by their order in
// the table clause: code is 1, qty 2, price 3, day 4. Writes and row operations report 1 or -1,
// while reading a missing item throws. Most scenarios build on rows made to look retrieved, since
// what a change does to a row depends on whether it counts as saved.
const char* const k_items = R"(release 9;
datawindow(units=0 color=16777215 processing=1 )
header(height=80 color="536870912" )
summary(height=0 color="536870912" )
footer(height=0 color="536870912" )
detail(height=76 color="536870912" )
table(column=(type=char(20) update=yes updatewhereclause=yes key=yes name=code dbname="t_item.code" )
 column=(type=long update=yes updatewhereclause=yes name=qty dbname="t_item.qty" initial="1" )
 column=(type=decimal(2) update=yes name=price dbname="t_item.price" )
 column=(type=date name=day dbname="t_item.day" initial="today" )
 column=(type=datetime name=made dbname="t_item.made" initial="today" )
 column=(type=char(10) name=sm dbname="t_item.sm" initial="未回访" )
 update="t_item" )
column(band=detail id=1 x="0" y="0" height="60" width="200" tabsequence=10 name=code )
column(band=detail id=2 x="210" y="0" height="60" width="200" tabsequence=20 name=qty )
column(band=detail id=3 x="420" y="0" height="60" width="200" tabsequence=0 name=price )
)";

// Two columns of other types: a different column set.
const char* const k_other = R"(release 9;
datawindow(units=0 )
detail(height=76 )
table(column=(type=long name=a dbname="a" )
 column=(type=char(10) name=b dbname="b" ) )
)";

class EngineRowsTest : public ::testing::Test {
protected:
    // The definition is loaded before the recorders are attached, so nothing raised by loading it
    // can appear in their logs.
    void SetUp() override {
        engine.set_definition(test::parse_definition(k_items), "d_items");
        engine.set_events(&events);
        engine.add_listener(&view);
    }
    // `n` rows that look retrieved: NotModified!, codes "c1".."cn".
    void add_saved_rows(int n) {
        // insert_row(0) appends. Setting code turns the row from New to NewModified, which
        // reset_update() then makes NotModified; a row left untouched would stay New. qty keeps
        // its initial 1, which later tests rely on as the original value.
        for (int i = 1; i <= n; ++i) {
            long row = engine.insert_row(0);
            engine.set_item(row, "code", Value("c" + std::to_string(i)));
        }
        engine.reset_update();
    }

    // Fixes what the initial value "today" means: day starts as 2024-05-06 and made as the same
    // date at 09:30.
    FixedClock clock{DateTime(Date(2024, 5, 6), Time(9, 30, 0))};
    Engine engine;
    test::EventRecorder events;
    test::ListenerRecorder view;
};

TEST_F(EngineRowsTest, InsertRowTakesInitialValuesAndStaysNewUntilTouched) {
    EXPECT_EQ(engine.insert_row(0), 1);
    EXPECT_EQ(engine.insert_row(0), 2);
    EXPECT_CONSISTENT(engine);
    EXPECT_EQ(engine.row_count(), 2);
    EXPECT_EQ(engine.modified_count(), 0) << "untouched inserted rows are not counted";
    EXPECT_EQ(engine.item_status(1, 0), ItemStatus::New);
    // Initial values arrive converted to the column's type, the text "1" as a 32-bit integer, and
    // do not make the row modified.
    EXPECT_EQ(engine.item(1, "qty"), Value(std::int32_t{1}));
    EXPECT_EQ(engine.item(1, "day"), Value(Date(2024, 5, 6)));
    EXPECT_EQ(engine.item(1, "made"), Value(DateTime(Date(2024, 5, 6), Time(9, 30, 0))));
    EXPECT_EQ(engine.item(1, "sm"), Value("未回访"));
    // A column without an initial value starts as null but still carries its own type.
    EXPECT_TRUE(engine.item(1, "code").is_null());
    EXPECT_EQ(engine.item(1, "code").type(), ValueType::String);

    EXPECT_EQ(engine.set_item(2, "code", Value("A1")), 1);
    EXPECT_CONSISTENT(engine);
    EXPECT_EQ(engine.item_status(2, 0), ItemStatus::NewModified);
    // Only the column that was set is DataModified; qty holds an initial value and stays
    // NotModified.
    EXPECT_EQ(engine.item_status(2, "code"), ItemStatus::DataModified);
    EXPECT_EQ(engine.item_status(2, "qty"), ItemStatus::NotModified);
    EXPECT_EQ(engine.item_status(1, 0), ItemStatus::New);
    EXPECT_EQ(engine.modified_count(), 1);

    // Before row 1, and refusals for rows that are not there.
    EXPECT_EQ(engine.insert_row(1), 1);
    // The new row pushes the others down, so A1 is now row 3 and the rows checked below are
    // numbered accordingly.
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("null", "null", "A1"));
    // With three rows, 5 lies beyond the end and is refused rather than treated as an append.
    EXPECT_EQ(engine.insert_row(5), -1);
    EXPECT_EQ(engine.insert_row(-1), -1);
    EXPECT_EQ(engine.row_count(), 3);
    EXPECT_CONSISTENT(engine);

    // ResetUpdate: the written row is NotModified!; untouched new rows were not written and stay
    // New!, so typing into one later still inserts it.
    engine.reset_update();
    EXPECT_EQ(engine.item_status(3, 0), ItemStatus::NotModified);
    EXPECT_EQ(engine.item_status(1, 0), ItemStatus::New);
    engine.set_item(1, "code", Value("late"));
    EXPECT_EQ(engine.item_status(1, 0), ItemStatus::NewModified);
    EXPECT_CONSISTENT(engine);
}

// Two kinds of row are deleted: one that was never saved vanishes, while a saved one moves to the
// delete buffer.
TEST_F(EngineRowsTest, DeleteRowKeepsOnlySavedRowsForTheDatabase) {
    add_saved_rows(3);
    long fresh = engine.insert_row(0); // row 4, never saved
    engine.set_item(fresh, "code", Value("new"));
    ASSERT_EQ(engine.modified_count(), 1);

    EXPECT_EQ(engine.delete_row(fresh), 1);
    EXPECT_CONSISTENT(engine);
    EXPECT_EQ(engine.deleted_count(), 0) << "a never-saved row leaves nothing to delete";
    EXPECT_EQ(engine.modified_count(), 0);

    EXPECT_EQ(engine.delete_row(2), 1);
    EXPECT_CONSISTENT(engine);
    EXPECT_EQ(engine.row_count(), 2);
    EXPECT_EQ(engine.deleted_count(), 1);
    EXPECT_EQ(engine.modified_count(), 0) << "a deleted row is counted as deleted, not modified";
    // The delete buffer numbers its rows from 1 on its own, so the former primary row 2 is row 1
    // there, with its status unchanged.
    EXPECT_EQ(engine.item(1, "code", Buffer::Delete), Value("c2"));
    EXPECT_EQ(engine.item_status(1, 0, Buffer::Delete), ItemStatus::NotModified);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("c1", "c3"));

    EXPECT_EQ(engine.delete_row(7), -1);
    EXPECT_EQ(engine.deleted_count(), 1);

    // ResetUpdate empties the delete buffer and clears every status.
    engine.set_item(1, "qty", Value(std::int32_t{5}));
    EXPECT_EQ(engine.reset_update(), 1);
    EXPECT_CONSISTENT(engine);
    EXPECT_EQ(engine.deleted_count(), 0);
    EXPECT_EQ(engine.modified_count(), 0);
    // The last argument asks for the original value. Reading 5 and not the initial 1 shows that
    // reset_update() made the current value the new original.
    EXPECT_EQ(engine.item(1, "qty", Buffer::Primary, true), Value(std::int32_t{5}));

    EXPECT_EQ(engine.reset(), 1);
    EXPECT_CONSISTENT(engine);
    EXPECT_EQ(engine.row_count(), 0);
    EXPECT_EQ(engine.current_row(), 0);
}

// Each case brings a new row to the starting status by ordinary operations, requests another
// status, and checks both the return code and the status reached.
TEST_F(EngineRowsTest, SetItemStatusFollowsThePlatformTransitions) {
    using S = ItemStatus;
    // The status reached is listed apart from the one requested because the two can differ even
    // when the call returns 1.
    struct Case {
        S from;
        S to;
        int result;
        S after;
    };
    // The requested status is not always the result: New to DataModified and DataModified to New
    // both end as NewModified, and NewModified to NotModified ends as New. New to NotModified is
    // the one refusal.
    const Case cases[] = {
        {S::New, S::NewModified, 1, S::NewModified},         {S::New, S::DataModified, 1, S::NewModified},
        {S::New, S::NotModified, -1, S::New},                {S::NewModified, S::New, 1, S::New},
        {S::NewModified, S::DataModified, 1, S::NewModified}, {S::NewModified, S::NotModified, 1, S::New},
        {S::DataModified, S::New, 1, S::NewModified},        {S::DataModified, S::NewModified, 1, S::NewModified},
        {S::DataModified, S::NotModified, 1, S::NotModified}, {S::NotModified, S::New, 1, S::New},
        {S::NotModified, S::NewModified, 1, S::NewModified},  {S::NotModified, S::DataModified, 1, S::DataModified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(item_status_name(c.from)) + " -> " + std::string(item_status_name(c.to)));
        engine.reset();
        long row = engine.insert_row(0);
        // The steps build on each other: the insert gives New, this edit NewModified,
        // reset_update() NotModified, and a second edit DataModified. Each starting status stops
        // at its own step.
        if (c.from != S::New)
            engine.set_item(row, "qty", Value(std::int32_t{7}));
        if (c.from == S::NotModified || c.from == S::DataModified)
            engine.reset_update();
        if (c.from == S::DataModified)
            engine.set_item(row, "qty", Value(std::int32_t{8}));
        // Stops the test if the setup missed the starting status, since the checks that follow
        // would then exercise a different transition.
        ASSERT_EQ(engine.item_status(row, 0), c.from);
        EXPECT_EQ(engine.set_item_status(row, 0, Buffer::Primary, c.to), c.result);
        EXPECT_EQ(engine.item_status(row, 0), c.after);
        EXPECT_CONSISTENT(engine);
    }
}

// price is the only changed column, so marking it modified takes the row along, and clearing it
// brings the row back to NotModified.
TEST_F(EngineRowsTest, ColumnStatusMakesTheRowModifiedAndBack) {
    add_saved_rows(1);
    EXPECT_EQ(engine.set_item_status(1, "price", Buffer::Primary, ItemStatus::DataModified), 1);
    EXPECT_EQ(engine.item_status(1, 0), ItemStatus::DataModified);
    EXPECT_EQ(engine.item_status(1, "price"), ItemStatus::DataModified);
    EXPECT_EQ(engine.modified_count(), 1);
    EXPECT_EQ(engine.set_item_status(1, "price", Buffer::Primary, ItemStatus::NotModified), 1);
    EXPECT_EQ(engine.item_status(1, 0), ItemStatus::NotModified);
    // New describes a whole row, so a single column cannot take it.
    EXPECT_EQ(engine.set_item_status(1, "price", Buffer::Primary, ItemStatus::New), -1);
    EXPECT_EQ(engine.set_item_status(9, 0, Buffer::Primary, ItemStatus::New), -1);
    EXPECT_CONSISTENT(engine);
}

TEST_F(EngineRowsTest, ItemAccessByNameNumberBufferAndOriginal) {
    add_saved_rows(2);
    EXPECT_EQ(engine.set_item(1, 2, Value(std::int32_t{40})), 1);
    EXPECT_EQ(engine.item(1, "QTY"), Value(std::int32_t{40})) << "names ignore case";
    // The original is still the initial 1, because add_saved_rows() ended with a reset and the 40
    // came after it.
    EXPECT_EQ(engine.item(1, 2, Buffer::Primary, true), Value(std::int32_t{1}));
    // row_values() returns a zero-based sequence, so index 1 is column 2, qty.
    EXPECT_THAT(engine.row_values(1, Buffer::Primary, true)[1], Value(std::int32_t{1}));

    // Conversions into the column's type, and refusals that change nothing.
    EXPECT_EQ(engine.set_item(1, "qty", Value("12")), 1);
    EXPECT_EQ(engine.item(1, "qty"), Value(std::int32_t{12}));
    EXPECT_EQ(engine.set_item(1, "qty", Value("abc")), -1);
    // 2001 is not a leap year, so the text has the form of a date but names no real day.
    EXPECT_EQ(engine.set_item(1, "day", Value("2001-02-29")), -1);
    EXPECT_EQ(engine.set_item(1, "price", Value(2.5)), 1);
    // The double is stored as a decimal, the column's type; item_number() below reads the same
    // cell back as a double.
    EXPECT_EQ(engine.item(1, "price"), Value(Decimal::parse("2.5").value()));
    EXPECT_EQ(engine.set_item(1, "made", Value(Date(2024, 1, 2))), 1);
    // A date put into a datetime column gets midnight as its time.
    EXPECT_EQ(engine.item(1, "made"), Value(DateTime(Date(2024, 1, 2), Time(0, 0, 0))));
    // A null without a type is accepted by a typed column.
    EXPECT_EQ(engine.set_item(1, "code", Value()), 1);
    EXPECT_TRUE(engine.item(1, "code").is_null());
    EXPECT_EQ(engine.item_string(1, "qty"), Value("12"));
    EXPECT_EQ(engine.item_number(1, "price"), Value(2.5));

    // A row or column that is not there: writes change nothing, reads are run-time errors.
    EXPECT_EQ(engine.set_item(3, "qty", Value(std::int32_t{1})), -1);
    EXPECT_EQ(engine.set_item(0, "qty", Value(std::int32_t{1})), -1);
    EXPECT_EQ(engine.set_item(1, "nosuch", Value(std::int32_t{1})), -1);
    EXPECT_EQ(engine.row_count(), 2);
    EXPECT_THROW(engine.item(1, "nosuch"), RuntimeError);
    EXPECT_THROW(engine.item(1, 99), RuntimeError);
    EXPECT_THROW(engine.item(3, "qty"), RuntimeError);
    // No row has been deleted here, so row 1 does not exist in the delete buffer even though it
    // does in the primary one.
    EXPECT_THROW(engine.item(1, "qty", Buffer::Delete), RuntimeError);
    EXPECT_CONSISTENT(engine);

    // Whole-row restore: the originals written back, then the row marked unchanged.
    engine.set_row_values(1, Buffer::Primary, engine.row_values(1, Buffer::Primary, true));
    // The status is cleared after the values are written, because a write can itself mark the row.
    // Code returns from null to c1 and qty from 12 to 1, and nothing counts as modified.
    engine.set_item_status(1, 0, Buffer::Primary, ItemStatus::NotModified);
    EXPECT_EQ(engine.item(1, "qty"), Value(std::int32_t{1}));
    EXPECT_EQ(engine.item(1, "code"), Value("c1"));
    EXPECT_EQ(engine.modified_count(), 0);
    EXPECT_CONSISTENT(engine);
}

TEST_F(EngineRowsTest, RowsCopiedWithinTheSameRowsKeepEveryCell) {
    // Copies into the buffers they come from: the text of each copy is read from the very store
    // it is written to, while that store grows.
    for (int i = 1; i <= 40; ++i) {
        // Each row gets its own multi-byte code and its own price, so a copy that picked up the
        // wrong cell or damaged text would show.
        long row = engine.insert_row(0);
        engine.set_item(row, "code", Value("编码" + std::to_string(i)));
        engine.set_item(row, "price", Value(*Decimal::parse(std::to_string(i) + ".25")));
    }
    // Rows discarded leave their text behind, so the store lays its text out anew during the
    // first copy.
    for (int i = 0; i < 300; ++i)
        engine.set_item(engine.insert_row(0), "code", Value(std::string(20, static_cast<char>('a' + i % 26))));
    // The 40 source rows become NotModified here, which lets the end of the test tell them from
    // their copies.
    engine.reset_update();
    // Rows 41 to 340 are exactly the 300 filler rows, leaving the 40 numbered ones.
    ASSERT_EQ(engine.rows_discard(41, 340, Buffer::Primary), 1);
    // The first copy appends rows 41 to 80. The second then puts all 80 primary rows into the
    // filter buffer, so both buffers should hold the same sequence.
    EXPECT_EQ(engine.rows_copy(1, 40, Buffer::Primary, engine, 0, Buffer::Primary), 1);
    EXPECT_EQ(engine.rows_copy(1, 80, Buffer::Primary, engine, 1, Buffer::Filter), 1);
    ASSERT_EQ(engine.row_count(), 80);
    ASSERT_EQ(engine.filtered_count(), 80);
    for (long r = 1; r <= 80; ++r) {
        // Maps a row to the number it was built from: row 40 gives 40, row 41 gives (41 - 1) % 40
        // + 1 = 1, and row 80 gives 40 again.
        const long i = (r - 1) % 40 + 1;
        EXPECT_EQ(engine.item(r, "code"), Value("编码" + std::to_string(i))) << r;
        EXPECT_EQ(engine.item(r, "price"), Value(*Decimal::parse(std::to_string(i) + ".25"))) << r;
        EXPECT_EQ(engine.item(r, "code", Buffer::Filter), engine.item(r, "code")) << r;
    }
    // Row 41 is the first copy and counts as new and modified, while row 1, its source, keeps its
    // status.
    EXPECT_EQ(engine.item_status(41, 0), ItemStatus::NewModified);
    EXPECT_EQ(engine.item_status(41, "code"), ItemStatus::DataModified);
    EXPECT_EQ(engine.item_status(1, 0), ItemStatus::NotModified);
    EXPECT_CONSISTENT(engine);
}

TEST_F(EngineRowsTest, RowsCopyInsertsTheBlockAsNewRows) {
    add_saved_rows(3);
    Engine target;
    target.set_definition(test::parse_definition(k_items));
    target.insert_row(0);
    target.set_item(1, "code", Value("t1"));
    // Makes t1 look saved, so that the modified count further down covers the copied rows alone.
    target.reset_update();

    EXPECT_EQ(engine.rows_copy(1, 2, Buffer::Primary, target, 0, Buffer::Primary), 1);
    EXPECT_THAT(column_texts(target, "code"), ElementsAre("t1", "c1", "c2"));
    // A target position of 1 inserts ahead of the first row, where 0 appended; the block keeps its
    // own order either way.
    EXPECT_EQ(engine.rows_copy(2, 3, Buffer::Primary, target, 1, Buffer::Primary), 1);
    EXPECT_THAT(column_texts(target, "code"), ElementsAre("c2", "c3", "t1", "c1", "c2"));
    EXPECT_EQ(target.item_status(1, 0), ItemStatus::NewModified);
    EXPECT_EQ(target.item_status(3, 0), ItemStatus::NotModified);
    // Two blocks of two copied rows make 4; t1, now row 3, is still NotModified.
    EXPECT_EQ(target.modified_count(), 4);
    EXPECT_EQ(engine.row_count(), 3) << "the source keeps its rows";
    EXPECT_EQ(engine.modified_count(), 0);
    EXPECT_CONSISTENT(engine);
    EXPECT_CONSISTENT(target);

    // Out of the delete buffer, whose own rows are counted.
    engine.delete_row(1);
    EXPECT_EQ(engine.rows_copy(1, 1, Buffer::Delete, target, 0, Buffer::Primary), 1);
    // The target had five rows, so the appended copy is row 6. Row 1 of the delete buffer is c1,
    // whatever the primary row 1 is by now.
    EXPECT_EQ(target.item(6, "code"), Value("c1"));
    // One row was deleted, so a range ending at 2 runs past the delete buffer although the primary
    // buffer still has two rows.
    EXPECT_EQ(engine.rows_copy(1, 2, Buffer::Delete, target, 0, Buffer::Primary), -1);

    // Refusals change nothing.
    Engine other;
    other.set_definition(test::parse_definition(k_other));
    long before = target.row_count();
    // The refusals in turn: a reversed range, a start before row 1, an end past the last row, and
    // a target whose columns differ.
    EXPECT_EQ(engine.rows_copy(2, 1, Buffer::Primary, target, 0, Buffer::Primary), -1);
    EXPECT_EQ(engine.rows_copy(0, 1, Buffer::Primary, target, 0, Buffer::Primary), -1);
    EXPECT_EQ(engine.rows_copy(1, 9, Buffer::Primary, target, 0, Buffer::Primary), -1);
    EXPECT_EQ(engine.rows_copy(1, 1, Buffer::Primary, other, 0, Buffer::Primary), -1);
    EXPECT_EQ(target.row_count(), before);
    EXPECT_EQ(other.row_count(), 0);
    EXPECT_CONSISTENT(target);
}

// What a move does to a row's status depends on the destination: it is kept between buffers of one
// engine, while the row becomes new in another engine.
TEST_F(EngineRowsTest, RowsMoveKeepsStatusWithinTheRowsAndDiscardForgets) {
    add_saved_rows(4);
    engine.set_item(2, "qty", Value(std::int32_t{9}));
    // Primary to delete: the rows will be deleted by the next update.
    EXPECT_EQ(engine.rows_move(1, 2, Buffer::Primary, engine, 0, Buffer::Delete), 1);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("c3", "c4"));
    EXPECT_THAT(column_texts(engine, "code", Buffer::Delete), ElementsAre("c1", "c2"));
    // c2 was edited before the move and arrives still DataModified, so a move alters neither its
    // status nor its place after c1.
    EXPECT_EQ(engine.item_status(2, 0, Buffer::Delete), ItemStatus::DataModified);
    EXPECT_CONSISTENT(engine);

    // Within the primary buffer: c4 before c3.
    EXPECT_EQ(engine.rows_move(2, 2, Buffer::Primary, engine, 1, Buffer::Primary), 1);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("c4", "c3"));

    // To another DataWindow: new rows there, gone here without a deletion.
    Engine target;
    target.set_definition(test::parse_definition(k_items));
    EXPECT_EQ(engine.rows_move(1, 1, Buffer::Primary, target, 0, Buffer::Primary), 1);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("c3"));
    // These are c1 and c2 from the first move; c4 left for the other engine without being added to
    // the delete buffer.
    EXPECT_EQ(engine.deleted_count(), 2);
    EXPECT_EQ(target.item_status(1, 0), ItemStatus::NewModified);
    EXPECT_CONSISTENT(engine);
    EXPECT_CONSISTENT(target);

    EXPECT_EQ(engine.rows_discard(1, 2, Buffer::Delete), 1);
    EXPECT_EQ(engine.deleted_count(), 0);
    // Only c3 is left in the primary buffer, so a range of two rows is refused as a whole and c3
    // is not discarded.
    EXPECT_EQ(engine.rows_discard(1, 2, Buffer::Primary), -1);
    EXPECT_CONSISTENT(engine);
}

// A row keeps its identity through sorts, filters and other rows inserted or deleted; a row gone
// from the primary buffer, or an identity never given, is found nowhere.
TEST_F(EngineRowsTest, ARowKeepsItsIdentityWhateverHappensToTheOthers) {
    add_saved_rows(4);
    const long c2 = engine.row_id(2);
    const long c4 = engine.row_id(4);
    ASSERT_GT(c2, 0);
    EXPECT_NE(c2, c4);
    // 0 stands for no identity, which is why a valid one is expected to be greater than 0.
    EXPECT_EQ(engine.row_id(5), 0);
    // Looks the row up again by its identity on each call, since its number may have changed; "-"
    // means it is not in the primary buffer.
    auto code_of = [&](long id) {
        const long row = engine.row_of_id(id);
        return row > 0 ? string_of(engine.item(row, "code")) : std::string("-");
    };
    ASSERT_EQ(engine.set_sort("code D"), 1);
    ASSERT_EQ(engine.sort(), 1);
    // Sorted descending the codes run c4, c3, c2, c1, which puts c2 in row 3.
    EXPECT_EQ(engine.row_of_id(c2), 3);
    engine.insert_row(1);
    EXPECT_EQ(code_of(c2), "c2");
    ASSERT_EQ(engine.delete_row(engine.row_of_id(c4)), 1);
    EXPECT_EQ(code_of(c4), "-");
    EXPECT_EQ(code_of(c2), "c2");
    ASSERT_EQ(engine.set_filter("code <> 'c3'"), 1);
    ASSERT_EQ(engine.filter(), 1);
    EXPECT_EQ(code_of(c2), "c2");
    ASSERT_EQ(engine.set_filter("code = 'c1'"), 1);
    ASSERT_EQ(engine.filter(), 1);
    EXPECT_EQ(code_of(c2), "-"); // filtered out
    EXPECT_EQ(engine.row_of_id(0), 0);
    // Far more than the few identities handed out in this test, so it stands for one never given.
    EXPECT_EQ(engine.row_of_id(1000), 0);
}

TEST_F(EngineRowsTest, CurrentRowFollowsInsertsAndDeletes) {
    EXPECT_EQ(engine.current_row(), 0);
    engine.insert_row(0);
    EXPECT_EQ(engine.current_row(), 1) << "the first row of an empty DataWindow becomes current";
    engine.insert_row(0);
    engine.insert_row(0);
    // Only the first insert changes the current row, from none to 1, and it raises no
    // rowfocuschanging; the two appended rows raise nothing.
    EXPECT_THAT(events.log, ElementsAre("rowfocuschanged 1"));
    events.clear();

    EXPECT_EQ(engine.set_row(3), 1);
    EXPECT_THAT(events.log, ElementsAre("rowfocuschanging 1 3", "rowfocuschanged 3"));
    engine.insert_row(1);
    EXPECT_EQ(engine.current_row(), 4) << "the same row, one further down";
    events.clear();

    // An answer of 1 to rowfocuschanging refuses the move. It stays in force for the rest of the
    // test, including the deletions.
    events.answers["rowfocuschanging"] = {1};
    EXPECT_EQ(engine.set_row(1), -1);
    EXPECT_EQ(engine.current_row(), 4);
    // Row 9 does not exist and is turned down before any event is raised, as the log below shows.
    EXPECT_EQ(engine.set_row(9), -1);

    // Deleting the current row moves to the row that takes its place, or the new last row.
    engine.delete_row(4);
    EXPECT_EQ(engine.current_row(), 3);
    // The first entry is the refused set_row(1). The deletion adds only rowfocuschanged: it does
    // not ask first, so the refusal still in force cannot hold the current row on a deleted one.
    EXPECT_THAT(events.log, ElementsAre("rowfocuschanging 4 1", "rowfocuschanged 3"));
    engine.delete_row(1);
    // Row 1 lay above the current row, so the same row stays current under a number one lower, 2
    // instead of 3.
    EXPECT_EQ(engine.current_row(), 2);
    EXPECT_CONSISTENT(engine);
}

// Inserts, removals and resets are announced before and after they happen; item, current row and
// selection changes are reported once.
TEST_F(EngineRowsTest, ViewsHearEveryChangeAsPairs) {
    engine.insert_row(0);
    engine.set_item(1, "qty", Value(std::int32_t{3}));
    engine.insert_row(1);
    engine.delete_row(2);
    engine.select_row(1, true);
    engine.reset();
    // The numbers after insert and remove are the first and last row, so deleting row 2 alone logs
    // 2 2. "current" gives the old and new row: inserting above row 1 logs 1 2, deleting that row
    // 2 logs 2 1, and the reset logs 1 0. "item 1 2" is row 1, column 2.
    EXPECT_THAT(view.log, ElementsAre("about to insert 1 1", "inserted 1 1", "current 0 1", "item 1 2",
                                      "about to insert 1 1", "inserted 1 1", "current 1 2", "about to remove 2 2",
                                      "removed 2 2", "current 2 1", "selection 1", "about to reset", "reset",
                                      "current 1 0"));
}

TEST_F(EngineRowsTest, SelectionLivesInTheRows) {
    add_saved_rows(4);
    EXPECT_EQ(engine.select_row(2, true), 1);
    EXPECT_EQ(engine.select_row(4, true), 1);
    EXPECT_EQ(engine.select_row(5, true), -1);
    EXPECT_TRUE(engine.is_selected(2));
    EXPECT_FALSE(engine.is_selected(3));
    // The search begins after the given row, so 0 finds the first selected row, and 0 comes back
    // when no further one follows.
    EXPECT_EQ(engine.selected_row(0), 2);
    EXPECT_EQ(engine.selected_row(2), 4);
    EXPECT_EQ(engine.selected_row(4), 0);
    // isselected() is evaluated for each row the sum visits, not just for row 1, so the two
    // selected rows add up to 2.
    EXPECT_EQ(engine.evaluate("sum(if(isselected(), 1, 0) for all)", 1), Value(std::int64_t{2}));
    engine.delete_row(2);
    // The selection moves with its row: the selected row 4 becomes row 3 once row 2 is gone.
    EXPECT_EQ(engine.selected_row(0), 3);
    // Row 0 addresses all rows, so this clears the whole selection.
    EXPECT_EQ(engine.select_row(0, false), 1);
    EXPECT_EQ(engine.selected_row(0), 0);
}

TEST_F(EngineRowsTest, SetColumnRefusesDisplayOnlyColumns) {
    add_saved_rows(1);
    EXPECT_EQ(engine.current_column(), 1) << "the first column in tab order";
    EXPECT_EQ(engine.set_column("qty"), 1);
    EXPECT_EQ(engine.current_column_name(), "qty");
    EXPECT_EQ(engine.set_column("price"), -1) << "tab order 0";
    // day is in the table clause but has no column object in the detail band, so it exists as data
    // that can be set yet cannot take the focus.
    EXPECT_EQ(engine.set_column("day"), -1) << "not shown";
    EXPECT_EQ(engine.set_column(42), -1);
    // After three refusals the current column is still qty, the last one accepted.
    EXPECT_EQ(engine.current_column(), 2);
}

} // namespace
} // namespace rt::dw
