// The DataWindow control over a real database: the retrieve and update events raised by name on
// the control with their results, dberror suppressing or leaving the engine's own box, and
// GetChild with the child's operations, also once its holder has moved on.

#include "runtime/controls/datawindow_child.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/install.h"
#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/runtime.h"
#include "runtime/test/gbk_printing.h"
#include "runtime/ui/test_driver.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include "database/database_fixture.h"

#include <gmock/gmock.h>

#include <deque>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks the control end to end: a window's handlers write each event they receive to a shared
// recorder, and the tests compare that log with what retrieve and update return. The fixture
// creates the tables, registers the DataWindow definitions and the window class, then opens the
// window by name. A test can queue answers in the recorder before a call, and the handlers return
// them to the control to steer it. Recorder state is static, so the fixture resets it before each
// test.
std::string from_u8(std::u8string_view s) {
    return std::string(s.begin(), s.end());
}

void register_objects() {
    // This definition fills the drop-down of d_ctl_stock's ck column, which refers to it by name
    // through dddw.name. The two names must stay equal or GetChild finds nothing to bind.
    rt::Library& library = rt::libraries().add("controls_db_tests", {});
    rt::dw::add_object(library, "d_ctl_ck", from_u8(u8R"(release 9;
datawindow(units=0 processing=1 )
header(height=72 )
detail(height=64 )
table(column=(type=char(60) name=mc dbname="t_ck.mc" )
 column=(type=char(10) name=code dbname="t_ck.code" )
 retrieve="SELECT mc, code FROM t_ck ORDER BY code" )
column(band=detail id=1 x="0" y="0" height="56" width="300" name=mc )
)"));
    // Only ck has a dddw, so kcl and pjbm serve as the columns for which GetChild answers -1. The
    // key column pjbm is also the table's primary key, which lets a test force a failing insert.
    rt::dw::add_object(library, "d_ctl_stock", from_u8(u8R"(release 9;
datawindow(units=0 processing=1 )
header(height=72 )
detail(height=64 )
table(column=(type=char(20) update=yes updatewhereclause=yes key=yes name=pjbm dbname="t_stock.pjbm" )
 column=(type=char(10) update=yes updatewhereclause=yes name=ck dbname="t_stock.ck" )
 column=(type=long update=yes updatewhereclause=yes name=kcl dbname="t_stock.kcl" )
 retrieve="SELECT pjbm, ck, kcl FROM t_stock ORDER BY pjbm"
 update="t_stock" updatewhere=0 )
column(band=detail id=1 x="0" y="0" height="56" width="300" tabsequence=10 name=pjbm )
column(band=detail id=2 x="310" y="0" height="56" width="300" tabsequence=20 name=ck dddw.name=d_ctl_ck dddw.displaycolumn=mc dddw.datacolumn=code dddw.allowedit=no )
column(band=detail id=3 x="620" y="0" height="56" width="300" tabsequence=30 name=kcl )
)"));
    // ddl() creates no t_missing, so a retrieve through this definition reaches the database and
    // fails there.
    rt::dw::add_object(library, "d_ctl_missing", from_u8(u8R"(release 9;
datawindow(units=0 processing=1 )
detail(height=64 )
table(column=(type=char(10) name=x dbname="x" )
 retrieve="SELECT x FROM t_missing" )
column(band=detail id=1 x="0" y="0" height="56" width="300" name=x )
)"));
}

struct Recorder {
    std::vector<std::string> log;
    // Answers wait per event name and are used up in order: {1, 2} gives 1 to the first call and 2
    // to the second.
    std::map<std::string, std::deque<std::int32_t>> answers;
    std::int32_t answer(const std::string& event) {
        auto& queue = answers[event];
        // An event with nothing queued answers 0, which lets a retrieve or update go on and leaves
        // the engine's error box in place.
        if (queue.empty())
            return 0;
        std::int32_t a = queue.front();
        queue.pop_front();
        return a;
    }
};

// The window is created from its class name, so its handlers reach the log through this one static
// object instead of a pointer passed in by the test.
Recorder& recorder() {
    static Recorder r;
    return r;
}

class w_list : public rt::Window {
public:
    w_list() {
        dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
        dw_1->resize(2000, 800);
    }
    std::int32_t dw_1_retrievestart() {
        // The row count is taken as the event runs, so the log shows whether the earlier rows are
        // still there when a retrieve starts.
        recorder().log.push_back("retrievestart rows " + std::to_string(dw_1->row_count()));
        return recorder().answer("retrievestart");
    }
    std::int32_t dw_1_retrieveend(std::int32_t rowcount) {
        recorder().log.push_back("retrieveend " + std::to_string(rowcount));
        return 0;
    }
    std::int32_t dw_1_rowfocuschanged(std::int32_t currentrow) {
        recorder().log.push_back("rowfocuschanged " + std::to_string(currentrow));
        return 0;
    }
    std::int32_t dw_1_updatestart() {
        recorder().log.push_back("updatestart");
        return recorder().answer("updatestart");
    }
    std::int32_t dw_1_dberror(std::int32_t sqldbcode, std::string sqlerrtext, std::string sqlsyntax,
                              std::int32_t buffer, std::int32_t row) {
        // Just the buffer and row go into the log, so tests can match the entry exactly. The error
        // text and statement go into members that the next dberror overwrites.
        recorder().log.push_back("dberror buffer " + std::to_string(buffer) + " row " + std::to_string(row));
        last_code = sqldbcode;
        last_text = sqlerrtext;
        last_sql = sqlsyntax;
        return recorder().answer("dberror");
    }

    rt::DataWindowControl* dw_1;
    std::int32_t last_code{0};
    std::string last_text;
    std::string last_sql;
};

class DataWindowDatabaseTest : public db::test::DatabaseFixture {
protected:
    std::string_view ddl() const override {
        // The function returns a view, so the string behind it is static and outlives the call.
        static const std::string text = from_u8(u8R"(
CREATE TABLE t_ck (mc char(60) COLLATE gbk, code char(10) COLLATE gbk);
CREATE TABLE t_stock (pjbm char(20) COLLATE gbk PRIMARY KEY, ck char(10) COLLATE gbk, kcl integer);
INSERT INTO t_ck VALUES ('一号库', 'K1'), ('二号库', 'K2');
INSERT INTO t_stock VALUES ('P1', 'K1', 5), ('P2', 'K2', 0), ('P3', NULL, 7);
)");
        return text;
    }

    void SetUp() override {
        // Without this, log entries and unused answers of one test would carry over into the next.
        recorder() = Recorder{};
        db::test::DatabaseFixture::SetUp();
        runtime = std::make_unique<rt::Runtime>();
        register_objects();
        front = &runtime->install_front_end<rt::HeadlessFrontEnd>();
        rt::install_controls(*runtime);
        runtime->globals().create_object("message");
        // The class must be registered before rt::open can create it by name. Each event name
        // joins the control's name and the event, which ties the handler to dw_1.
        runtime->libraries().add("test", [](rt::Library& lib) {
            lib.add_class<w_list>("w_list", "window")
                .event("dw_1.retrievestart", &w_list::dw_1_retrievestart)
                .event("dw_1.retrieveend", &w_list::dw_1_retrieveend)
                .event("dw_1.rowfocuschanged", &w_list::dw_1_rowfocuschanged)
                .event("dw_1.updatestart", &w_list::dw_1_updatestart)
                .event("dw_1.dberror", &w_list::dw_1_dberror);
        });
        rt::open("w_list");
        w = rt::window_instance_as<w_list>("w_list");
        dw = w->dw_1;
    }

    void TearDown() override {
        // The runtime goes before the database fixture is torn down, the reverse of the order in
        // SetUp.
        runtime.reset();
        db::test::DatabaseFixture::TearDown();
    }

    std::unique_ptr<rt::Runtime> runtime;
    rt::HeadlessFrontEnd* front{nullptr};
    w_list* w{nullptr};
    rt::DataWindowControl* dw{nullptr};
};

TEST_F(DataWindowDatabaseTest, RetrieveRaisesItsEventsOnTheControlWithRowOneCurrentBeforeItReturns) {
    ASSERT_EQ(dw->set_data_object("d_ctl_stock"), 1);
    ASSERT_EQ(dw->set_trans_object(&sqlca), 1);
    EXPECT_EQ(dw->retrieve(), 3);
    EXPECT_THAT(recorder().log, ElementsAre("retrievestart rows 0", "rowfocuschanged 1", "retrieveend 3"));
    EXPECT_EQ(dw->current_row(), 1);
    EXPECT_EQ(dw->describe("datawindow.firstrowonpage"), "1");

    // retrievestart answering 1 keeps the rows there are; 2 appends.
    recorder().log.clear();
    // The first retrieve takes 1 and returns -1 with its 3 rows kept. The second takes 2 and adds
    // 3 rows to those 3, so both its result and retrieveend carry the total, 6, not the number
    // fetched.
    recorder().answers["retrievestart"] = {1, 2};
    EXPECT_EQ(dw->retrieve(), -1);
    EXPECT_EQ(dw->row_count(), 3);
    EXPECT_EQ(dw->retrieve(), 6);
    EXPECT_THAT(recorder().log, ElementsAre("retrievestart rows 3", "retrievestart rows 3", "retrieveend 6"));
}

TEST_F(DataWindowDatabaseTest, DbErrorAnswering1SuppressesTheEnginesBoxAnd0LeavesIt) {
    ASSERT_EQ(dw->set_data_object("d_ctl_missing"), 1);
    dw->set_trans_object(&sqlca);
    recorder().answers["dberror"] = {1};
    EXPECT_EQ(dw->retrieve(), -1);
    EXPECT_THAT(recorder().log, ElementsAre("retrievestart rows 0", "dberror buffer 0 row 0"));
    EXPECT_TRUE(front->boxes().empty());
    EXPECT_THAT(w->last_sql, HasSubstr("t_missing"));
    EXPECT_FALSE(w->last_text.empty());

    // The reply to the box is given before the retrieve that raises it. The single queued dberror
    // answer is already used up, so this time the handler returns 0.
    front->answer(1);
    EXPECT_EQ(dw->retrieve(), -1);
    ASSERT_EQ(front->boxes().size(), 1u);
    EXPECT_EQ(front->boxes()[0].request.icon, rt::Icon::StopSign);
    EXPECT_THAT(rt::test::utf8(front->boxes()[0].request.text), HasSubstr(rt::test::utf8(w->last_text)));
}

TEST_F(DataWindowDatabaseTest, AFailedUpdateNamesTheBufferAndRowInDbError) {
    ASSERT_EQ(dw->set_data_object("d_ctl_stock"), 1);
    dw->set_trans_object(&sqlca);
    ASSERT_EQ(dw->retrieve(), 3);
    // Row 0 means append: after 3 retrieved rows the new one is row 4, the row dberror reports
    // below.
    const long row = dw->insert_row(0);
    dw->set_item(row, "pjbm", rt::Value("P2")); // the key is there already
    recorder().log.clear();
    recorder().answers["dberror"] = {1};
    EXPECT_EQ(dw->update(), -1);
    EXPECT_THAT(recorder().log, ElementsAre("updatestart", "dberror buffer 0 row 4"));
    EXPECT_EQ(dw->modified_count(), 1) << "a failed update keeps the rows as they were";

    recorder().log.clear();
    // Row 4 still holds the duplicate key, so an attempted insert would log dberror again. The
    // lone updatestart entry shows that answering 1 ends the update first.
    recorder().answers["updatestart"] = {1};
    EXPECT_EQ(dw->update(), -1);
    EXPECT_THAT(recorder().log, ElementsAre("updatestart"));
}

TEST_F(DataWindowDatabaseTest, GetChildBindsTheDropDownOfAColumn) {
    ASSERT_EQ(dw->set_data_object("d_ctl_stock"), 1);
    dw->set_trans_object(&sqlca);
    rt::DataWindowChild child;
    EXPECT_EQ(dw->get_child("kcl", child), -1);
    EXPECT_FALSE(child.is_bound());
    EXPECT_EQ(child.row_count(), -1);
    EXPECT_EQ(child.describe("mc.coltype"), "!");
    EXPECT_EQ(child.retrieve(), -1);
    // An unbound child answers the calls above with -1 or "!", but reading an item throws.
    EXPECT_THROW(child.item_string(1, "mc"), rt::RuntimeError);

    // The column is named ck in the definition, so this also checks that the lookup ignores case.
    ASSERT_EQ(dw->get_child("CK", child), 1);
    EXPECT_EQ(child.data_object(), "d_ctl_ck");
    EXPECT_EQ(child.describe("mc.coltype datawindow.table.select"),
              "char(60)\nSELECT mc, code FROM t_ck ORDER BY code");
    // Binding alone brings no rows; they arrive with the parent's retrieve.
    EXPECT_EQ(child.row_count(), 0);
    ASSERT_EQ(dw->retrieve(), 3);
    EXPECT_EQ(child.row_count(), 2) << "the child is retrieved through its parent's transaction";
    EXPECT_EQ(child.item_string(1, "mc").as_string(), "一号库");

    // The child's own operations.
    EXPECT_EQ(child.set_trans_object(&sqlca), 1);
    // Setting the filter only stores it; filter() applies it and leaves one of the two rows.
    EXPECT_EQ(child.set_filter("code = 'K2'"), 1);
    EXPECT_EQ(child.filter(), 1);
    EXPECT_EQ(child.row_count(), 1);
    EXPECT_EQ(child.modify("mc.width='500'"), "");
    EXPECT_EQ(child.describe("mc.width"), "500");
    // The filtered-out row does not count, so the appended row is number 2.
    EXPECT_EQ(child.insert_row(0), 2);
    EXPECT_EQ(child.set_item(2, "code", rt::Value("K9")), 1);

    // Once the holder takes another DataObject, the child refers to nothing.
    dw->set_data_object("d_ctl_ck");
    EXPECT_FALSE(child.is_bound());
    EXPECT_EQ(child.row_count(), -1);

    // A datastore hands out its children the same way.
    auto store = rt::create_object_as<rt::DataStore>("datastore");
    store->set_data_object("d_ctl_stock");
    rt::DataWindowChild store_child;
    EXPECT_EQ(rt::get_child(*store, "ck", store_child), 1);
    // The store has no transaction and has retrieved nothing; describe needs only the child's
    // definition.
    EXPECT_EQ(store_child.describe("code.coltype"), "char(10)");
    EXPECT_EQ(rt::get_child(*store, "pjbm", store_child), -1);
    rt::destroy_object(std::move(store));
}

} // namespace
