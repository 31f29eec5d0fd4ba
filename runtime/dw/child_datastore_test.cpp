// Drop-down children and the datastore, over a real database: a child retrieved through its
// parent's transaction, display and data values through it, LookUpDisplay by Describe; the
// datastore created by class name, given a DataObject by name, with its events run by name,
// destroyed safely while it shares its rows.

#include "runtime/dw/datastore.h"
#include "runtime/dw/engine.h"
#include "runtime/dw/engine_test_support.h"
#include "runtime/dw/object_library.h"

#include "database/database_fixture.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rt::dw {
namespace {

using ::testing::ElementsAre;

// In C++20 a u8 literal consists of char8_t, which does not convert to std::string; the bytes are
// copied one by one and stay UTF-8.
std::string from_u8(std::u8string_view s) { return std::string(s.begin(), s.end()); }

// The objects of this test, as a library registers its .dw files (UTF-8 texts).
void register_test_objects() {
    // The library list is reached without naming a runtime, so each test constructs its Runtime
    // before calling this function.
    rt::Library& library = rt::libraries().add("rows_engine_tests", {});
    rt::dw::add_object(library, "d_test_ck", from_u8(u8R"(release 9;
datawindow(units=0 )
detail(height=64 )
table(column=(type=char(60) name=mc dbname="t_ck.mc" )
 column=(type=char(10) name=code dbname="t_ck.code" )
 retrieve="SELECT mc, code FROM t_ck ORDER BY code" )
column(band=detail id=1 x="0" y="0" height="56" width="300" name=mc )
)"));
    // The column ck stores a code and shows the mc that d_test_ck lists for it. That object must
    // be registered by the time this definition is set, because a drop-down whose object is not
    // found gets no child. With updatewhere=0 the WHERE clause compares the key pjbm alone.
    rt::dw::add_object(library, "d_test_stock", from_u8(u8R"(release 9;
datawindow(units=0 )
detail(height=64 )
table(column=(type=char(20) update=yes updatewhereclause=yes key=yes name=pjbm dbname="t_stock.pjbm" )
 column=(type=char(10) update=yes updatewhereclause=yes name=ck dbname="t_stock.ck" )
 column=(type=long update=yes updatewhereclause=yes name=kcl dbname="t_stock.kcl" )
 retrieve="SELECT pjbm, ck, kcl FROM t_stock ORDER BY pjbm"
 update="t_stock" updatewhere=0 )
column(band=detail id=1 x="0" y="0" height="56" width="300" tabsequence=10 name=pjbm )
column(band=detail id=2 x="310" y="0" height="56" width="300" tabsequence=20 name=ck dddw.name=d_test_ck dddw.displaycolumn=mc dddw.datacolumn=code dddw.allowedit=no )
column(band=detail id=3 x="620" y="0" height="56" width="300" tabsequence=30 name=kcl )
)"));
}

class ChildDataStoreTest : public db::test::DatabaseFixture {
protected:
    std::string_view ddl() const override {
        // The function returns a view, so the text is static and outlives the call. The rows are
        // chosen for the checks: the kcl values 5, 0 and 7 add up to 12, and P3 has a null ck.
        static const std::string text = from_u8(u8R"(
CREATE TABLE t_ck (mc char(60) COLLATE gbk, code char(10) COLLATE gbk);
CREATE TABLE t_stock (pjbm char(20) COLLATE gbk PRIMARY KEY, ck char(10) COLLATE gbk, kcl integer);
INSERT INTO t_ck VALUES ('一号库', 'K1'), ('二号库', 'K2');
INSERT INTO t_stock VALUES ('P1', 'K1', 5), ('P2', 'K2', 0), ('P3', NULL, 7);
)");
        return text;
    }
};

TEST_F(ChildDataStoreTest, ADropDownChildIsRetrievedThroughItsParentsTransaction) {
    Runtime runtime;
    register_test_objects();
    Engine stock;
    ASSERT_EQ(stock.set_data_object("d_test_stock"), 1);
    Engine* child = stock.dddw_child("ck");
    ASSERT_NE(child, nullptr);
    // kcl is a plain column, so there is no child to hand out.
    EXPECT_EQ(stock.dddw_child("kcl"), nullptr);
    EXPECT_EQ(child->row_count(), 0);

    stock.set_trans_object(&sqlca);
    // The child was empty until now. Its two rows must be there once the parent has a row to show,
    // without a retrieve call on the child.
    EXPECT_EQ(stock.insert_row(0), 1);
    EXPECT_EQ(child->row_count(), 2) << "retrieved with the parent's transaction";
    EXPECT_EQ(child->transaction(), &sqlca);

    stock.set_item(1, "ck", Value("K2"));
    EXPECT_EQ(stock.lookup_display(1, "ck"), Value("二号库"));
    EXPECT_EQ(stock.display_text(1, "ck"), "二号库");
    EXPECT_EQ(stock.describe("Evaluate('LookUpDisplay(ck)', 1)"), "二号库");
    // The reverse of the lookup above: from the shown text to the stored code.
    EXPECT_EQ(stock.data_value("ck", "一号库"), std::optional<Value>(Value("K1")));

    // Choosing a display text stores its data value; a text the list does not hold is refused.
    ASSERT_EQ(stock.set_column("ck"), 1);
    ASSERT_EQ(stock.set_text("一号库"), 1);
    EXPECT_EQ(stock.accept_text(), 1);
    EXPECT_EQ(stock.item(1, "ck"), Value("K1"));
    test::EventRecorder events;
    // With the answer 1 to itemerror the unknown text is refused: accept_text gives -1 and the
    // item keeps K1.
    events.answers["itemerror"] = {1};
    stock.set_events(&events);
    ASSERT_EQ(stock.set_text("三号库"), 1);
    EXPECT_EQ(stock.accept_text(), -1);
    EXPECT_EQ(stock.item(1, "ck"), Value("K1"));

    // Describe and Modify on the child, as on any DataWindow.
    EXPECT_EQ(child->describe("mc.band"), "detail");
    // An empty answer from modify means success.
    EXPECT_EQ(child->modify("mc.width=500"), "");
    EXPECT_EQ(child->describe("mc.width"), "500");

    // A retrieve of the parent shows stored codes by their names; an unknown code as it is.
    ASSERT_EQ(stock.retrieve(), 3);
    EXPECT_EQ(stock.display_text(1, "ck"), "一号库");
    EXPECT_EQ(stock.display_text(3, "ck"), "");
}

// A datastore class of the system that declares some of the datastore's events.
class LoggingStore : public DataStore {
public:
    std::vector<std::string> log;
    // The parameter types follow the values DataStore passes when it raises the event: each count
    // and number travels as a 32-bit integer.
    void retrieveend(std::int32_t rows) { log.push_back("retrieveend " + std::to_string(rows)); }
    std::int32_t dberror(std::int32_t code, std::string text, std::string sql, std::int32_t buffer, std::int32_t row) {
        (void)text;
        // Six characters of the SQL are enough to tell which kind of statement failed, and the
        // rest of the statement stays out of the comparison.
        log.push_back("dberror " + std::to_string(code) + " " + std::to_string(buffer) + " " + std::to_string(row) +
                      " " + sql.substr(0, 6));
        // DataStore::raise turns this result into the answer of db_error, in place of its fallback
        // 0.
        return 1;
    }
};

TEST_F(ChildDataStoreTest, ADataStoreByClassNameWithItsEventsByName) {
    Runtime runtime;
    register_test_objects();
    install_datawindow(runtime);
    install_datawindow(runtime); // once only
    // n_ds_log names "datastore" as its ancestor, so the DataWindow classes are installed before
    // it.
    runtime.libraries().add("tests", [](Library& library) {
        library.add_class<LoggingStore>("n_ds_log", "datastore")
            .event("retrieveend", &LoggingStore::retrieveend)
            .event("dberror", &LoggingStore::dberror);
    });

    std::unique_ptr<DataStore> plain = create_object_as<DataStore>("datastore");
    EXPECT_TRUE(plain->is_a("nonvisualobject"));
    // An unknown name is answered before anything is replaced, which is why the datastore still
    // has no definition afterwards.
    EXPECT_EQ(plain->set_data_object("no_such_object"), -1);
    EXPECT_FALSE(plain->has_definition());
    ASSERT_EQ(plain->set_data_object("d_test_stock"), 1);
    EXPECT_EQ(plain->data_object(), "d_test_stock");
    plain->set_trans_object(&sqlca);
    EXPECT_EQ(plain->retrieve(), 3);
    EXPECT_EQ(plain->describe("Evaluate('sum(kcl for all)', 1)"), "12");
    EXPECT_EQ(plain->describe("DataWindow.Table.UpdateTable"), "t_stock");

    std::unique_ptr<LoggingStore> logged = create_object_as<LoggingStore>("n_ds_log");
    ASSERT_EQ(logged->set_data_object("d_test_stock"), 1);
    logged->set_trans_object(&sqlca);
    EXPECT_EQ(logged->retrieve(), 3);
    // Row 1 holds P1, so writing P2 collides with the primary key of the second row. In the log
    // entry the 0 after the error code is the buffer and the 1 is the row.
    logged->set_item(1, "pjbm", Value("P2")); // a key that exists already
    EXPECT_EQ(logged->update(), -1);
    EXPECT_THAT(logged->log, ElementsAre("retrieveend 3", "dberror 2627 0 1 UPDATE"))
        << "answered 1: no box of the engine's own (the headless front end would fail on one)";

    // A new DataObject: a new definition, every row gone.
    ASSERT_EQ(logged->set_data_object("d_test_ck"), 1);
    EXPECT_EQ(logged->row_count(), 0);
    EXPECT_EQ(logged->column_count(), 2);

    destroy_object(std::move(plain));
    destroy_object(std::move(logged));
}

TEST_F(ChildDataStoreTest, ADataStoreDestroyedWhileItSharesItsRows) {
    Runtime runtime;
    register_test_objects();
    install_datawindow(runtime);
    std::unique_ptr<DataStore> primary = create_object_as<DataStore>("datastore");
    std::unique_ptr<DataStore> secondary = create_object_as<DataStore>("datastore");
    ASSERT_EQ(primary->set_data_object("d_test_stock"), 1);
    ASSERT_EQ(secondary->set_data_object("d_test_stock"), 1);
    // Only the primary gets a transaction; the secondary sees the three rows because both engines
    // hold the same store.
    primary->set_trans_object(&sqlca);
    ASSERT_EQ(primary->retrieve(), 3);
    ASSERT_EQ(primary->share_data(*secondary), 1);
    EXPECT_EQ(secondary->row_count(), 3);

    // The primary's destructor makes its secondaries leave the share, so this one goes on with no
    // rows but in a consistent state.
    destroy_object(std::move(primary));
    EXPECT_FALSE(secondary->is_shared());
    EXPECT_EQ(secondary->row_count(), 0);
    EXPECT_CONSISTENT(*secondary);

    std::unique_ptr<DataStore> again = create_object_as<DataStore>("datastore");
    ASSERT_EQ(again->set_data_object("d_test_stock"), 1);
    again->set_trans_object(&sqlca);
    ASSERT_EQ(again->retrieve(), 3);
    ASSERT_EQ(again->share_data(*secondary), 1);
    // The other direction: a secondary that goes away ends the share, while the primary keeps its
    // rows.
    destroy_object(std::move(secondary));
    EXPECT_FALSE(again->is_shared());
    EXPECT_EQ(again->row_count(), 3);
    EXPECT_CONSISTENT(*again);
    destroy_object(std::move(again));
}

} // namespace
} // namespace rt::dw
