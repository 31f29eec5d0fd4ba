// The name-matched row copy (orders, refusals, skipped columns, nulls, other buffers) and the
// transparent, borderless look of a grid's columns, computed fields and texts.

#include "grid/n_dwfunction.h"

#include "grid/grid_test_support.h"
#include "runtime/core/convert.h"
#include "runtime/core/format.h"

#include <gtest/gtest.h>

namespace {

using grid::test::grid_syntax;
using rt::dw::Buffer;

// These tests copy rows between datastores whose columns share names but not positions, and then
// give grid objects the transparent look. The source numbers its rows in the code column, so the
// list of codes read back from the target shows which rows arrived and in what order. Several
// tests go on using one target after a refused call, because rows copied before the refusal stay.
// The tests of the look compare properties, or the whole syntax where nothing may change.
class RowsCopy : public grid::test::GridFixture {
protected:
    // A source with columns code, name, amount and rows "1".."n" (name "n1".., amount 10 * i).
    rt::DataStore& source(int rows) {
        rt::DataStore& ds = store(grid_syntax({{"code", "char(10)", "", "1", "C"},
                                               {"name", "char(20)", "", "1", "N"},
                                               {"amount", "number", "", "1", "A"}}));
        for (int i = 1; i <= rows; ++i) {
            ds.insert_row(0);
            ds.set_item(i, "code", rt::Value(std::to_string(i)));
            ds.set_item(i, "name", rt::Value("n" + std::to_string(i)));
            ds.set_item(i, "amount", rt::Value(10.0 * i));
        }
        return ds;
    }
    // The same names in other positions, one column the source lacks (with an initial value).
    rt::DataStore& target() {
        // The amount is column 3 in the source and column 1 here, and code goes from 1 to 3, so a
        // copy by column number would put the values in the wrong places.
        std::string syntax = grid_syntax({{"amount", "number", "", "1", "A"},
                                          {"extra", "char(10)", "", "1", "E"},
                                          {"code", "char(10)", "", "1", "C"}});
        // The initial value goes into the column's entry in the table part. It shows that a column
        // without a namesake is filled by the insert and not by the copy.
        const std::string extra = "name=extra dbname=\"extra\" )";
        syntax.replace(syntax.find(extra), extra.size(), "name=extra dbname=\"extra\" initial=\"x\" )");
        return store(syntax);
    }
    // Reads the code column of one buffer from top to bottom. A null becomes the word "null", so
    // it stays visible in the comparison and cannot be taken for an empty string.
    static std::vector<std::string> codes(const rt::dw::Engine& ds, Buffer buffer = Buffer::Primary) {
        std::vector<std::string> out;
        for (long r = 1; r <= ds.buffer_row_count(buffer); ++r) {
            const rt::Value v = ds.item(r, "code", buffer);
            out.push_back(v.is_null() ? "null" : rt::string_of(v));
        }
        return out;
    }

    NDwFunction f;
};

TEST_F(RowsCopy, ValuesLandInTheColumnOfTheirName) {
    rt::DataStore& from = source(3);
    rt::DataStore& to = target();
    // A before row of 0 appends each new row, so the order of the source is kept.
    EXPECT_EQ(f.of_rowscopy(&from, 1, 3, Buffer::Primary, &to, 0, Buffer::Primary), 0);
    EXPECT_EQ(codes(to), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(rt::to_double(to.item(2, "amount")), 20.0);
    EXPECT_EQ(to.item(2, "extra"), rt::Value("x")); // no namesake: the initial value
    // The values are set after the insert, so the row counts as new and modified.
    EXPECT_EQ(to.item_status(2, 0), rt::dw::ItemStatus::NewModified);
    EXPECT_EQ(from.row_count(), 3);
}

TEST_F(RowsCopy, BeforeRowInsertsEveryCopyAtThatRowSoTheyEndReversed) {
    rt::DataStore& from = source(3);
    rt::DataStore& to = target();
    to.insert_row(0);
    to.insert_row(0);
    to.set_item(1, "code", rt::Value("a"));
    to.set_item(2, "code", rt::Value("b"));
    // Each insert goes before row 2 and pushes the earlier copies down: a 1 b, then a 2 1 b, then
    // a 3 2 1 b.
    EXPECT_EQ(f.of_rowscopy(&from, 1, 3, Buffer::Primary, &to, 2, Buffer::Primary), 0);
    EXPECT_EQ(codes(to), (std::vector<std::string>{"a", "3", "2", "1", "b"}));
}

TEST_F(RowsCopy, RefusalsAndEmptyRanges) {
    rt::DataStore& from = source(3);
    rt::DataStore& to = target();
    // With the start past the end the loop does not run, which counts as success and not as a
    // refusal.
    EXPECT_EQ(f.of_rowscopy(&from, 3, 2, Buffer::Primary, &to, 0, Buffer::Primary), 0);
    EXPECT_EQ(to.row_count(), 0);
    EXPECT_EQ(f.of_rowscopy(static_cast<rt::dw::Engine*>(nullptr), 1, 1, Buffer::Primary, &to, 0, Buffer::Primary), -1);
    EXPECT_EQ(f.of_rowscopy(&from, 1, 1, Buffer::Primary, static_cast<rt::dw::Engine*>(nullptr), 0, Buffer::Primary), -1);
    EXPECT_EQ(to.row_count(), 0);

    // Past the source's rows: the rows up to there stay copied.
    EXPECT_EQ(f.of_rowscopy(&from, 2, 5, Buffer::Primary, &to, 0, Buffer::Primary), -1);
    // Rows 2 and 3 were copied before row 4 turned out to be missing.
    EXPECT_EQ(codes(to), (std::vector<std::string>{"2", "3"}));

    // An insert the target refuses stops the copy.
    EXPECT_EQ(f.of_rowscopy(&from, 1, 1, Buffer::Primary, &to, 9, Buffer::Primary), -1);
    // The target has two rows, so an insert before row 9 is refused and adds nothing.
    EXPECT_EQ(to.row_count(), 2);
}

TEST_F(RowsCopy, OtherSourceBuffersAreCountedByTheirOwnRows) {
    rt::DataStore& from = source(4);
    // Marks the rows as saved, so that the delete below keeps its row in the delete buffer and
    // does not discard it.
    from.reset_update();
    from.delete_row(3); // code 3 goes to the delete buffer
    from.set_filter("code <> '1'");
    from.filter(); // code 1 goes to the filter buffer
    // Of the codes 1 to 4, 3 was deleted and 1 filtered out, which leaves 2 and 4 as primary rows
    // 1 and 2.
    ASSERT_EQ(from.row_count(), 2);
    rt::DataStore& to = target();
    EXPECT_EQ(f.of_rowscopy(&from, 1, 1, Buffer::Delete, &to, 0, Buffer::Delete), 0);
    EXPECT_EQ(f.of_rowscopy(&from, 1, 1, Buffer::Filter, &to, 0, Buffer::Filter), 0);
    // The filter buffer holds one row. It is copied a second time before row 2 is refused, which
    // is why code 1 appears twice in the list below.
    EXPECT_EQ(f.of_rowscopy(&from, 1, 2, Buffer::Filter, &to, 0, Buffer::Primary), -1);
    // A buffer value that names none of the three reads the primary buffer, counted by its rows.
    EXPECT_EQ(f.of_rowscopy(&from, 1, 2, static_cast<Buffer>(7), &to, 0, Buffer::Primary), 0);
    // The primary buffer has two rows, so row 3 is refused at once and nothing is added.
    EXPECT_EQ(f.of_rowscopy(&from, 3, 3, static_cast<Buffer>(7), &to, 0, static_cast<Buffer>(7)), -1);
    // The new rows and their values are in the target's primary buffer only.
    EXPECT_EQ(codes(to), (std::vector<std::string>{"3", "1", "1", "2", "4"}));
    EXPECT_EQ(to.deleted_count(), 0);
    EXPECT_EQ(to.filtered_count(), 0);
}

TEST_F(RowsCopy, NullsAreCopiedAndATargetWithoutNamesakesGetsInitialRows) {
    rt::DataStore& from = source(2);
    // A null must reach the target as a null: skipping it would look the same in a column without
    // an initial value, but an empty string would show up as a difference.
    from.set_item(2, "code", rt::Value::null(rt::ValueType::String));
    rt::DataStore& to = target();
    EXPECT_EQ(f.of_rowscopy(&from, 1, 2, Buffer::Primary, &to, 0, Buffer::Primary), 0);
    EXPECT_EQ(codes(to), (std::vector<std::string>{"1", "null"}));

    rt::DataStore& stranger = store(grid_syntax({{"other", "char(10)", "", "1", "O"}}));
    // Each name lookup in this target fails and the column is passed over, yet a row is still
    // inserted for each source row and the copy reports success.
    EXPECT_EQ(f.of_rowscopy(&from, 1, 2, Buffer::Primary, &stranger, 0, Buffer::Primary), 0);
    EXPECT_EQ(stranger.row_count(), 2);
    // This column has no initial value, so the inserted rows hold null.
    EXPECT_TRUE(stranger.item(1, "other").is_null());
}

class SetDwTrans : public grid::test::GridFixture {
protected:
    NDwFunction f;
};

TEST_F(SetDwTrans, ColumnsComputesAndTextsBecomeTransparentAndBorderless) {
    std::string syntax = grid_syntax({{"a", "char(10)", "", "1", "A"}});
    // The grid syntax supplies a column and its header text; the computed field is added by hand
    // to cover the third kind of object.
    syntax += "compute(band=detail expression=\"1\" x=\"200\" y=\"4\" height=\"64\" width=\"50\" name=c_1 border=\"2\" "
              "background.mode=\"0\" )\r\n"
              "line(band=header x1=\"0\" y1=\"70\" x2=\"500\" y2=\"70\" name=l_1 )\r\n";
    rt::DataStore& ds = store(syntax);
    // The properties start out different from what the call sets, so the checks below cannot pass
    // without it.
    ds.modify("a.border='2' a_t.border='2' a.background.mode='0' a_t.background.mode='0'");
    EXPECT_EQ(f.of_setdwtrans(&ds), 1);
    for (const char* name : {"a", "a_t", "c_1"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ds.describe(std::string(name) + ".background.mode"), "1");
        EXPECT_EQ(ds.describe(std::string(name) + ".border"), "0");
    }
}

TEST_F(SetDwTrans, ObjectsOfOtherKindsAreLeftAndAnUnreadableListRefused) {
    // Only a line and a rectangle are drawn here: column a exists in the table part but has no
    // object to show it.
    const std::string syntax = "release 9;\r\ndatawindow(units=0 )\r\ndetail(height=76 )\r\n"
                               "table(column=(type=long name=a dbname=\"a\" ) )\r\n"
                               "line(band=detail x1=\"0\" y1=\"70\" x2=\"500\" y2=\"70\" name=l_1 )\r\n"
                               "rectangle(band=detail x=\"0\" y=\"0\" height=\"50\" width=\"50\" name=r_1 )\r\n";
    rt::DataStore& ds = store(syntax);
    const std::string before = ds.describe("datawindow.syntax");
    EXPECT_EQ(f.of_setdwtrans(&ds), 1);
    // The call succeeds because the object list can be read, even though no object in it is of a
    // kind to change. Comparing the whole syntax shows that neither shape was touched.
    EXPECT_EQ(ds.describe("datawindow.syntax"), before);

    rt::DataStore& empty = store("release 9;\r\ndatawindow(units=0 )\r\ndetail(height=76 )\r\n"
                                 "table(column=(type=long name=a dbname=\"a\" ) )\r\n");
    // Its object list is "", one empty name, which is no column, compute or text.
    EXPECT_EQ(f.of_setdwtrans(&empty), 1);
    // The attribute list answers -1 for a null engine, which is below one object and so gives the
    // refusal.
    EXPECT_EQ(f.of_setdwtrans(nullptr), -1);
}

} // namespace
