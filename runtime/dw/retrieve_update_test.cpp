// Retrieve and Update against a real SQLite database: typed arguments, the events around a
// retrieve, filter and sort applied after it; the statements an update sends and the database
// state after it, identity read-back, key changes, rows changed by someone else, and a failure
// part-way that must leave the rows and their statuses as they were.

#include "runtime/dw/engine.h"
#include "runtime/dw/engine_test_support.h"

#include "database/database_fixture.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/long_work.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/embedded.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rt::dw {
namespace {

using test::column_texts;
using ::testing::ElementsAre;

// A u8 literal is made of char8_t, which does not convert to std::string, so the bytes are copied
// one by one and stay UTF-8.
std::string from_u8(std::u8string_view s) { return std::string(s.begin(), s.end()); }

// The definition most tests run on. The xh column is key and identity but has no update=yes, and
// xz exists only in the SELECT, so neither is meant to be written by an update. Two tests cut or
// replace pieces of this text by exact match, so a change of spacing or attribute order here makes
// their find() miss and the edit throw std::out_of_range.
const char* const k_item_columns = R"(
table(column=(type=long updatewhereclause=yes key=yes identity=yes name=xh dbname="t_item.xh" )
 column=(type=char(20) update=yes updatewhereclause=yes name=code dbname="t_item.code" )
 column=(type=char(60) update=yes updatewhereclause=yes name=name dbname="t_item.name" )
 column=(type=long update=yes updatewhereclause=yes name=qty dbname="t_item.qty" initial="1" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=price dbname="t_item.price" )
 column=(type=datetime update=yes updatewhereclause=yes name=made dbname="t_item.made" )
 column=(type=char(10) update=yes updatewhereclause=yes name=memo dbname="t_item.memo" )
 column=(type=long name=xz dbname="xz" initial="0" )
 retrieve="SELECT xh, code, name, qty, price, made, memo, 0 as xz FROM t_item WHERE made >= :d1 ORDER BY xh"
 update="t_item" updatewhere=0 updatekeyinplace=yes
 arguments=(("d1", date)) )
)";

std::string item_definition(std::string_view table_part = k_item_columns) {
    return std::string("release 9;\ndatawindow(units=0 )\ndetail(height=76 )\n") + std::string(table_part);
}

// Gives each test an engine bound to sqlca, with a recorder that logs its events and can script
// their answers. The engine and the direct SQL of the tests share that one connection, so
// table_rows() also sees what an update has sent but nobody has committed.
class RetrieveUpdateTest : public db::test::DatabaseFixture {
protected:
    std::string_view ddl() const override {
        // Static because the caller gets a view that must outlive this call. The xh column is a
        // plain integer rather than a primary key, so the trigger fills it from the rowid whenever
        // an insert leaves it null; that is the identity an update reads back. The unique index on
        // code is what makes a duplicate code fail.
        static const std::string text = from_u8(u8R"(
CREATE TABLE t_item (xh integer, code char(20) COLLATE gbk, name char(60) COLLATE gbk, qty integer,
    price numeric(12,2), made datetime, memo char(10) COLLATE gbk);
CREATE TRIGGER t_item_identity AFTER INSERT ON t_item WHEN NEW.xh IS NULL BEGIN
    UPDATE t_item SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;
CREATE UNIQUE INDEX t_item_code ON t_item (code);
)");
        return text;
    }

    // The rows are picked for their edges: c1 lies one minute before midnight of 1 May and c2
    // exactly on it, which tests the date argument, and c2 and c4 share qty 3, so a sort by qty
    // needs its second criterion.
    void SetUp() override {
        db::test::DatabaseFixture::SetUp();
        add("c1", "螺丝", 1, "1.50", DateTime(Date(2024, 4, 30), Time(23, 59, 0)));
        add("c2", "扳手", 3, "25.00", DateTime(Date(2024, 5, 1), Time(0, 0, 0)));
        add("c3", "机油", 2, "88.80", DateTime(Date(2024, 5, 1), Time(10, 0, 0)));
        add("c4", "滤芯", 3, "12.00", DateTime(Date(2024, 5, 2), Time(8, 0, 0)));
        // Committed so that a rollback inside a test returns to exactly these four rows.
        ASSERT_EQ(sqlca.commit(), 0);
        engine.set_definition(test::parse_definition(item_definition()), "d_item");
        engine.set_trans_object(&sqlca);
        engine.set_events(&events);
    }

    // A failed ASSERT leaves only this function, so SetUp goes on with its next row; the
    // database's message is printed with the failure.
    void add(const char* code, const char* name, int qty, const char* price, const DateTime& made) {
        ASSERT_EQ(sqlca.execute("insert into t_item (code, name, qty, price, made) values (:a, :b, :c, :d, :e)",
                                {Value(code), Value(name), Value(std::int32_t{qty}),
                                 Value(*Decimal::parse(price)), Value(made)}),
                  0)
            << sqlca.sql_err_text();
    }

    // code -> "name qty price memo" of every row in the table.
    std::vector<std::string> table_rows() {
        // Ordered by code, not by xh, so expected lists stay in code order whatever order the rows
        // were inserted in. Each line starts with the code, a null shows as "null", and prices
        // lose trailing zeros: 25.00 reads "25".
        std::vector<std::string> out;
        sql::Cursor cursor(sqlca, "select code, name, qty, price, memo from t_item order by code");
        EXPECT_EQ(cursor.open({}), 0) << sqlca.sql_err_text();
        Value code, name, qty, price, memo;
        while (cursor.fetch_into({code, name, qty, price, memo}) == 0) {
            std::string line;
            for (const Value* v : {&code, &name, &qty, &price, &memo})
                line += (line.empty() ? "" : " ") + (v->is_null() ? std::string("null") : string_of(*v));
            out.push_back(line);
        }
        cursor.close();
        return out;
    }

    // The first of January lies before all four rows, so the WHERE clause keeps every one of them.
    long retrieve_all() { return engine.retrieve({Value(Date(2024, 1, 1))}); }

    Engine engine;
    test::EventRecorder events;
};

TEST_F(RetrieveUpdateTest, RetrieveBindsADateAsMidnightAndMakesRowOneCurrent) {
    // The bound :d1 is compared with a datetime column: c2 at 00:00 on 1 May passes and c1 at
    // 23:59 the day before does not, which leaves three rows.
    EXPECT_EQ(engine.retrieve({Value(Date(2024, 5, 1))}), 3);
    EXPECT_CONSISTENT(engine);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("c2", "c3", "c4"));
    // The row focus moves before retrieveend, because Engine::retrieve calls retrieve_end only
    // after the filter, the sort and the reset broadcast are done.
    EXPECT_THAT(events.log, ElementsAre("retrievestart", "rowfocuschanged 1", "retrieveend 3"));
    EXPECT_EQ(engine.current_row(), 1);
    EXPECT_EQ(engine.modified_count(), 0);
    EXPECT_EQ(engine.item_status(1, 0), ItemStatus::NotModified);
    EXPECT_EQ(engine.item(1, "price"), Value(*Decimal::parse("25.00")));
    EXPECT_EQ(engine.item(1, "xh").type(), ValueType::Long);
    EXPECT_EQ(engine.item(2, "name"), Value("机油"));
    EXPECT_EQ(engine.item(1, "xz"), Value(std::int32_t{0}));

    // A date text argument is read as the date it names.
    EXPECT_EQ(engine.retrieve({Value("2024-05-02")}), 1);
}

TEST_F(RetrieveUpdateTest, RowsReadWholeAndRowsReadCellByCellHoldTheSameCells) {
    // Every column a table column of its declared type, so rows are read whole where they can be.
    std::string columns = k_item_columns;
    // Takes out the xz column, its SELECT expression and the WHERE clause. Without the WHERE there
    // is no :d1 to bind, so retrieve() needs no argument, and row c5 can appear: its null made
    // would never satisfy "made >= :d1".
    for (const char* cut : {" column=(type=long name=xz dbname=\"xz\" initial=\"0\" )\n", ", 0 as xz", "WHERE made >= :d1 "})
        columns.erase(columns.find(cut), std::string_view(cut).size());
    engine.set_definition(test::parse_definition(item_definition(columns)), "d_item");
    engine.set_trans_object(&sqlca);
    // Row c5 has nulls (read whole); row c6 holds a day written as yyyymmdd, which the embedded
    // database keeps as a whole number and the whole-row read refuses: that row is read cell by
    // cell, and every cell of it still arrives.
    ASSERT_EQ(sqlca.execute("insert into t_item (code, name, qty, price, made) values ('c5', '空', 4, null, null)", {}), 0)
        << sqlca.sql_err_text();
    ASSERT_EQ(sqlca.execute("insert into t_item (code, name, qty, price, made, memo) values ('c6', '多', 9, 7.25, "
                            "'20240601', '备注')",
                            {}),
              0)
        << sqlca.sql_err_text();
    ASSERT_EQ(sqlca.commit(), 0);
    ASSERT_EQ(engine.retrieve(), 6);
    EXPECT_CONSISTENT(engine);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("c1", "c2", "c3", "c4", "c5", "c6"));
    EXPECT_EQ(engine.item(1, "price"), Value(*Decimal::parse("1.50")));
    EXPECT_EQ(engine.item(1, "made"), Value(DateTime(Date(2024, 4, 30), Time(23, 59, 0))));
    EXPECT_EQ(engine.item(1, "xh").type(), ValueType::Long);
    EXPECT_EQ(engine.item(3, "name"), Value("机油"));
    // Both ways of reading skip null cells instead of storing them, so a null comes from the
    // cell's state in a newly added row and carries the column's type.
    EXPECT_EQ(engine.item(4, "memo"), Value::null(ValueType::String));
    EXPECT_EQ(engine.item(5, "price"), Value::null(ValueType::Decimal));
    EXPECT_EQ(engine.item(5, "made"), Value::null(ValueType::DateTime));
    EXPECT_EQ(engine.item(5, "qty"), Value(std::int32_t{4}));
    EXPECT_EQ(engine.item(5, "name"), Value("空"));
    EXPECT_EQ(engine.item(6, "name"), Value("多"));
    EXPECT_EQ(engine.item(6, "price"), Value(*Decimal::parse("7.25")));
    // The whole number 20240601 arrives as midnight of 1 June 2024, in the column's datetime type.
    EXPECT_EQ(engine.item(6, "made"), Value(DateTime(Date(2024, 6, 1))));
    EXPECT_EQ(engine.item(6, "qty"), Value(std::int32_t{9}));
    EXPECT_EQ(engine.item(6, "memo"), Value("备注"));
    EXPECT_EQ(engine.item(6, "xh").type(), ValueType::Long);
}

TEST_F(RetrieveUpdateTest, ARetrieveOnEitherSideOfAShareReplacesTheRowsBothShow) {
    Engine secondary;
    secondary.set_definition(test::parse_definition(item_definition()), "d_item_view");
    secondary.set_trans_object(&sqlca);
    // Each side keeps its own definition and transaction, so either can run its own SELECT, while
    // the rows live in one store that both show.
    ASSERT_EQ(engine.share_data(secondary), 1);
    ASSERT_EQ(retrieve_all(), 4);
    EXPECT_THAT(column_texts(secondary, "code"), ElementsAre("c1", "c2", "c3", "c4"));
    EXPECT_EQ(secondary.current_row(), 1);
    engine.set_item(2, "name", Value("改过"));
    // Only c4 is dated 2 May or later. The retrieve replaces the rows inside the shared store, so
    // the primary sees the single row too and the share itself stays in place.
    ASSERT_EQ(secondary.retrieve({Value(Date(2024, 5, 2))}), 1);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("c4"));
    EXPECT_EQ(engine.modified_count(), 0) << "the change went with the rows it was made to";
    EXPECT_TRUE(engine.is_shared());
    EXPECT_CONSISTENT(engine);
    EXPECT_CONSISTENT(secondary);
}

TEST_F(RetrieveUpdateTest, RetrieveStartCanCancelOrAppend) {
    ASSERT_EQ(retrieve_all(), 4);
    engine.set_item(1, "name", Value("changed"));
    // An answer of 1 makes retrieve return -1 before anything is prepared or read.
    events.answers["retrievestart"] = {1};
    EXPECT_EQ(retrieve_all(), -1);
    EXPECT_EQ(engine.row_count(), 4);
    EXPECT_EQ(engine.modified_count(), 1) << "a cancelled retrieve changes nothing";

    // An answer of 2 appends: four rows plus c4 once more make five. Rows are not compared, so c4
    // now stands in rows 4 and 5, and the earlier change to row 1 keeps its modified status.
    events.answers["retrievestart"] = {2};
    EXPECT_EQ(engine.retrieve({Value(Date(2024, 5, 2))}), 5);
    EXPECT_EQ(engine.item(5, "code"), Value("c4"));
    EXPECT_EQ(engine.modified_count(), 1);
    EXPECT_CONSISTENT(engine);
}

TEST_F(RetrieveUpdateTest, RetrieveAppliesTheFilterThenTheSortCriteria) {
    // Traced: c1 with qty 1 goes to the filter buffer; c2 and c4 tie at qty 3 and the lower price,
    // 12.00, puts c4 first; c3 with qty 2 comes last. The count retrieve returns is taken after
    // the filter, hence 3.
    ASSERT_EQ(engine.set_filter("qty > 1"), 1);
    ASSERT_EQ(engine.set_sort("qty D, price A"), 1);
    EXPECT_EQ(retrieve_all(), 3);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("c4", "c2", "c3"));
    EXPECT_THAT(column_texts(engine, "code", Buffer::Filter), ElementsAre("c1"));
    EXPECT_CONSISTENT(engine);
}

TEST_F(RetrieveUpdateTest, RetrieveFailureRaisesDbErrorAndKeepsTheRows) {
    ASSERT_EQ(retrieve_all(), 4);
    ASSERT_EQ(engine.modify("DataWindow.Table.Select='SELECT xh FROM no_such_table'"), "");
    events.clear();
    EXPECT_EQ(retrieve_all(), -1);
    // Just retrievestart and dberror: a failed retrieve returns through fail_database and never
    // reaches retrieveend. The test checks only how the second entry begins, since the rest
    // depends on the database's message.
    ASSERT_EQ(events.log.size(), 2u);
    EXPECT_EQ(events.log[1].rfind("dberror", 0), 0u);
    EXPECT_EQ(events.last_db_sql, "SELECT xh FROM no_such_table");
    EXPECT_EQ(engine.row_count(), 4);

    // Without a transaction the retrieve also ends in fail_database, with -1.
    engine.set_trans_object(nullptr);
    EXPECT_EQ(retrieve_all(), -1);
}

TEST_F(RetrieveUpdateTest, UpdateWritesDeletionsChangesAndNewRowsAndReadsBackTheIdentity) {
    ASSERT_EQ(retrieve_all(), 4);
    // Deleting row 1 moves the others up, so c2 is row 1 in the next line.
    engine.delete_row(1);                                  // c1
    engine.set_item(1, "name", Value("大扳手"));            // c2
    long fresh = engine.insert_row(0);
    engine.set_item(fresh, "code", Value("c9"));
    engine.set_item(fresh, "price", Value(*Decimal::parse("3.456")));
    long untouched = engine.insert_row(0);
    // The changed c2 and the filled new row count. The untouched row does not, although its qty
    // and xz start from their initial values.
    ASSERT_EQ(engine.modified_count(), 2);
    events.clear();

    EXPECT_EQ(engine.update(), 1);
    EXPECT_CONSISTENT(engine);
    EXPECT_THAT(events.log, ElementsAre("updatestart", "updateend 1 1 1"));
    EXPECT_THAT(table_rows(), ElementsAre("c2 大扳手 3 25 null", "c3 机油 2 88.8 null", "c4 滤芯 3 12 null",
                                          "c9 null 1 3.46 null"))
        << "the untouched new row is not written; decimals are written at their declared places";
    EXPECT_EQ(engine.modified_count(), 0);
    EXPECT_EQ(engine.deleted_count(), 0);
    EXPECT_EQ(engine.item_status(untouched, 0), ItemStatus::New);
    // The test never set xh: the trigger gave it a value during the INSERT and the update read it
    // back. It is compared with the table's own value, because later updates of this row depend on
    // it.
    Value xh = engine.item(fresh, "xh");
    ASSERT_FALSE(xh.is_null());
    std::int32_t stored = 0;
    sqlca.select_into("select xh from t_item where code = 'c9'", {}, {stored});
    EXPECT_EQ(xh, Value(stored));
    EXPECT_EQ(engine.item(fresh, "price"), Value(*Decimal::parse("3.456"))) << "the buffer keeps what was set";

    // The saved row can be changed and saved again: its UPDATE finds it by the identity.
    engine.set_item(fresh, "name", Value("新件"));
    EXPECT_EQ(engine.update(), 1);
    EXPECT_THAT(table_rows().back(), "c9 新件 1 3.46 null");

    // Nothing was committed by the engine.
    ASSERT_EQ(sqlca.rollback(), 0);
    EXPECT_THAT(table_rows(), ElementsAre("c1 螺丝 1 1.5 null", "c2 扳手 3 25 null", "c3 机油 2 88.8 null",
                                          "c4 滤芯 3 12 null"));
}

TEST_F(RetrieveUpdateTest, UpdateWithoutResetKeepsTheFlagsUntilResetUpdate) {
    ASSERT_EQ(retrieve_all(), 4);
    engine.set_item(2, "qty", Value(std::int32_t{30}));
    engine.delete_row(4);
    // The second argument, false, sends the statements but leaves the flags. The caller can then
    // commit first and call reset_update() only once the changes are certain to stay.
    EXPECT_EQ(engine.update(true, false), 1);
    EXPECT_EQ(engine.modified_count(), 1);
    EXPECT_EQ(engine.deleted_count(), 1);
    ASSERT_EQ(sqlca.commit(), 0);
    EXPECT_EQ(engine.reset_update(), 1);
    EXPECT_EQ(engine.modified_count() + engine.deleted_count(), 0);
    EXPECT_THAT(table_rows(), ElementsAre("c1 螺丝 1 1.5 null", "c2 扳手 30 25 null", "c3 机油 2 88.8 null"));
}

TEST_F(RetrieveUpdateTest, AFailurePartWayLeavesRowsAndStatusesAsTheyWere) {
    ASSERT_EQ(retrieve_all(), 4);
    // The insert shifts the rows: the new one is row 1, c1 row 2, c2 row 3, c3 row 4 and c4 row 5.
    long fresh = engine.insert_row(1); // inserted before the failing row
    engine.set_item(fresh, "code", Value("c8"));
    engine.set_item(2, "qty", Value(std::int32_t{11}));            // c1: fine
    engine.set_item(4, "memo", Value("这段备注太长了"));              // c3: 14 bytes into char(10)
    engine.delete_row(5);                                            // c4
    const std::string before = engine.check_consistency();
    ASSERT_EQ(before, "");
    std::vector<ItemStatus> statuses;
    for (long r = 1; r <= engine.row_count(); ++r)
        statuses.push_back(engine.item_status(r, 0));

    EXPECT_EQ(engine.update(), -1);
    // The entry holds the code, the buffer and the row. Row 4 is c3, whose memo has seven
    // characters of two bytes each in GBK, 14 against the 10 allowed.
    EXPECT_THAT(events.log.back(), "dberror 8152 primary! 4");
    EXPECT_EQ(events.last_db_code, 8152);
    // The SQL handed to the event has its values written in. It sets only the changed column and
    // finds the row by xh alone, as updatewhere=0 asks.
    EXPECT_NE(events.last_db_sql.find("UPDATE t_item SET memo = '这段备注太长了' WHERE xh = "), std::string::npos)
        << events.last_db_sql;
    EXPECT_CONSISTENT(engine);
    for (long r = 1; r <= engine.row_count(); ++r)
        EXPECT_EQ(engine.item_status(r, 0), statuses[static_cast<std::size_t>(r - 1)]) << "row " << r;
    EXPECT_EQ(engine.deleted_count(), 1);
    EXPECT_EQ(engine.modified_count(), 3);
    // The caller's rollback removes any inserted row, so an identity kept here would name a row
    // that is not in the table.
    EXPECT_TRUE(engine.item(fresh, "xh").is_null()) << "no identity is kept from a failed update";

    // The caller rolls back; fixed, the same rows save.
    ASSERT_EQ(sqlca.rollback(), 0);
    engine.set_item(4, "memo", Value("短"));
    // Everything is sent again, not just the corrected row: c1's qty, the new c8 and the deletion
    // of c4 all reach the table, which works only because the failed update left their statuses
    // alone.
    EXPECT_EQ(engine.update(), 1);
    EXPECT_THAT(table_rows(), ElementsAre("c1 螺丝 11 1.5 null", "c2 扳手 3 25 null", "c3 机油 2 88.8 短",
                                          "c8 null 1 null null"));
}

TEST_F(RetrieveUpdateTest, ARowOnlyChangedInColumnsThatAreNotUpdatableSendsNothing) {
    ASSERT_EQ(retrieve_all(), 4);
    // The xz column has no update=yes, so the row counts as modified but has nothing to put into a
    // SET. The update still succeeds and clears the flag.
    engine.set_item(1, "xz", Value(std::int32_t{1}));
    ASSERT_EQ(engine.item_status(1, 0), ItemStatus::DataModified);
    events.clear();
    EXPECT_EQ(engine.update(), 1);
    EXPECT_THAT(events.log, ElementsAre("updatestart", "updateend 0 0 0"));
    EXPECT_EQ(engine.modified_count(), 0);
}

TEST_F(RetrieveUpdateTest, AChangedKeyIsUpdatedThroughItsOriginalValue) {
    std::string definition = item_definition(k_item_columns);
    // Keyed by code instead of the identity.
    auto replace = [&](std::string_view from, std::string_view to) {
        definition.replace(definition.find(from), from.size(), to);
    };
    replace("updatewhereclause=yes key=yes identity=yes name=xh", "updatewhereclause=yes identity=yes name=xh");
    replace("update=yes updatewhereclause=yes name=code", "update=yes updatewhereclause=yes key=yes name=code");
    engine.set_definition(test::parse_definition(definition), "d_item_by_code");
    ASSERT_EQ(retrieve_all(), 4);
    // The UPDATE has to look for "c2", the value retrieved, since no row in the table is called
    // "c7" yet. After it succeeds, "c7" becomes the value the next WHERE clause uses.
    engine.set_item(2, "code", Value("c7"));
    EXPECT_EQ(engine.update(), 1);
    EXPECT_THAT(table_rows(), ElementsAre("c1 螺丝 1 1.5 null", "c3 机油 2 88.8 null", "c4 滤芯 3 12 null",
                                          "c7 扳手 3 25 null"));
    // And the next change finds it under its new key.
    engine.set_item(2, "qty", Value(std::int32_t{4}));
    EXPECT_EQ(engine.update(), 1);
    EXPECT_THAT(table_rows().back(), "c7 扳手 4 25 null");
}

TEST_F(RetrieveUpdateTest, ARowChangedSinceRetrieveIsNotOverwritten) {
    ASSERT_EQ(engine.modify("DataWindow.Table.UpdateWhere=1"), "");
    ASSERT_EQ(retrieve_all(), 4);
    // Plays the other user: the table changes behind the engine, whose buffer still holds the
    // retrieved name.
    ASSERT_EQ(sqlca.execute("update t_item set name = 'other' where code = 'c2'"), 0);
    engine.set_item(2, "qty", Value(std::int32_t{9}));
    EXPECT_EQ(engine.update(), -1);
    // Code 0 because the database reported no error: the UPDATE simply matched no row, as the
    // WHERE clause also compared the old name.
    EXPECT_THAT(events.log.back(), "dberror 0 primary! 2");
    EXPECT_EQ(engine.modified_count(), 1);

    // With only the key in the WHERE clause the same change goes through.
    ASSERT_EQ(engine.modify("DataWindow.Table.UpdateWhere=0"), "");
    EXPECT_EQ(engine.update(), 1);
    // The other user's name survives, because only the changed qty is in the SET.
    EXPECT_THAT(table_rows()[1], "c2 other 9 25 null");
}

TEST_F(RetrieveUpdateTest, TheEnginesOwnErrorBoxUnlessDbErrorAnswersOne) {
    // The error box appears only while a Runtime exists. Tests that create none get the event and
    // the return value alone.
    Runtime runtime;
    HeadlessFrontEnd& front = runtime.install_front_end<HeadlessFrontEnd>();
    ASSERT_EQ(retrieve_all(), 4);
    engine.set_item(1, "code", Value("c2")); // duplicate key
    events.answers["dberror"] = {0};
    front.answer(1);
    EXPECT_EQ(engine.update(), -1);
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_EQ(front.boxes()[0].request.title, "数据窗口错误");
    EXPECT_EQ(front.boxes()[0].request.text.rfind("数据库错误（2627）", 0), 0u) << front.boxes()[0].request.text;

    events.answers["dberror"] = {1};
    // The failed row is still marked modified, so the same duplicate is sent and refused a second
    // time.
    EXPECT_EQ(engine.update(), -1);
    EXPECT_EQ(front.boxes().size(), 1u) << "1 suppresses the box";
}

TEST_F(RetrieveUpdateTest, ACancelledRetrieveKeepsTheRowsReadSoFarAndSaysSo) {
    Runtime runtime;
    HeadlessFrontEnd& front = runtime.install_front_end<HeadlessFrontEnd>();
    // With these timings even a four-row read produces progress reports, which the rest of the
    // test relies on.
    set_long_work_timing({0, 0, 1});

    // Read to the end: the progress was shown and ended, and no word about a cancel.
    ASSERT_EQ(retrieve_all(), 4);
    ASSERT_FALSE(front.progress_reports().empty());
    EXPECT_EQ(front.progress_reports().front().report.title, "正在读取数据");
    EXPECT_TRUE(front.progress_reports().back().ended);
    // Progress is reported before each fetch, with the rows read so far: 0, 1, 2, 3 and then 4,
    // just before the fetch that finds no more rows.
    EXPECT_EQ(front.progress_reports().back().report.done, 4);
    EXPECT_TRUE(front.boxes().empty());

    // The person cancels at the third report, when two rows are read.
    events.clear();
    // The third report carries the count 2 and comes before the third row is fetched, so c1 and c2
    // are kept.
    front.cancel_progress_at(3);
    front.answer(ScriptedAnswer{1, "读取数据", "已取消读取，列表中是取消之前读取的 2 行。"});
    EXPECT_EQ(retrieve_all(), 2);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("c1", "c2"));
    EXPECT_EQ(engine.modified_count(), 0);
    EXPECT_CONSISTENT(engine);
    // A cancelled read finishes like a complete one: the rows replace the old ones, row 1 becomes
    // current and retrieveend gets the reduced count, with no dberror.
    EXPECT_THAT(events.log, ElementsAre("retrievestart", "rowfocuschanged 1", "retrieveend 2"));
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_TRUE(front.progress_reports().back().ended) << "the display ends before the box";
}

} // namespace
} // namespace rt::dw
