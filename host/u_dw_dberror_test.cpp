// The grid class's database-error handling over a real database, through an n_tr transaction:
// one box with the database's message for a holder that leaves reporting to the grid, none of the
// grid's own for a holder that shows its own.

#include "host/u_dw.h"

#include "database/database_fixture.h"
#include "runtime/controls/install.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/test/gbk_printing.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using ::testing::HasSubstr;

void register_objects() {
    rt::Library& library = rt::libraries().add("u_dw_dberror_tests", {});
    rt::dw::add_object(library, "d_udw_db_missing", R"dw(release 9;
datawindow(units=0 processing=1 )
detail(height=64 )
table(column=(type=char(10) name=x dbname="x" )
 retrieve="SELECT x FROM t_missing" )
column(band=detail id=1 x="0" y="0" height="56" width="300" name=x )
)dw");
    rt::dw::add_object(library, "d_udw_db_code", R"dw(release 9;
datawindow(units=0 processing=1 )
detail(height=64 )
table(column=(type=char(10) update=yes updatewhereclause=yes key=yes name=code dbname="t_code.code" )
 retrieve="SELECT code FROM t_code ORDER BY code"
 update="t_code" updatewhere=0 )
column(band=detail id=1 x="0" y="0" height="56" width="300" tabsequence=10 name=code )
)dw");
}

class w_db_plain : public rt::Window {
public:
    w_db_plain() {
        dw_1 = &rt::add_control<host::u_dw>(*this, "dw_1");
        dw_1->resize(2000, 800);
    }
    host::u_dw* dw_1;
};

// As w_fb does: the grid's own dberror first, then the holder's fixed box, answer 1.
class w_db_reporting : public w_db_plain {
public:
    w_db_reporting() { dw_1->ib_holder_reports_dberror = true; }
    // The grid's own dberror is called first and, with the flag set in the constructor, must stay
    // silent. The box below is then the one box the test counts.
    std::int32_t dw_1_dberror(std::int32_t sqldbcode, std::string sqlerrtext, std::string sqlsyntax,
                              std::int32_t buffer, std::int32_t row) {
        dw_1->dberror(sqldbcode, sqlerrtext, sqlsyntax, buffer, row);
        rt::message_box("数据库锁定", "请点击'刷新'按钮或退出本窗口重新进入!");
        return 1;
    }
};

class UDwDbErrorTest : public db::test::DatabaseFixture {
protected:
    std::string_view ddl() const override {
        return "CREATE TABLE t_code (code char(10) PRIMARY KEY);\n"
               "INSERT INTO t_code VALUES ('A'), ('B');\n";
    }
    void SetUp() override {
        db::test::DatabaseFixture::SetUp();
        runtime = std::make_unique<rt::Runtime>();
        register_objects();
        front = &runtime->install_front_end<rt::HeadlessFrontEnd>();
        rt::install_controls(*runtime);
        rt::install_sql_classes(*runtime);
        runtime->globals().create_object("message");
        runtime->libraries().add("grid", [](rt::Library& lib) { host::register_u_dw(lib); });
        runtime->libraries().add("test", [](rt::Library& lib) {
            lib.add_class<w_db_plain>("w_db_plain", "window");
            lib.add_class<w_db_reporting>("w_db_reporting", "window")
                .event("dw_1.dberror", &w_db_reporting::dw_1_dberror);
        });
        tr = rt::create_object_as<rt::Transaction>("n_tr");
        db::test::configure(*tr, m_file);
        ASSERT_EQ(tr->connect(), 0) << tr->sql_err_text();
    }
    void TearDown() override {
        if (tr && tr->is_connected())
            tr->disconnect();
        tr.reset();
        runtime.reset();
        db::test::DatabaseFixture::TearDown();
    }

    // W must be the class registered under window_class. The checks are EXPECT because gtest's
    // ASSERT macros need a function returning void.
    template <class W> host::u_dw& open_grid(const char* window_class, const char* data_object) {
        rt::open(window_class);
        host::u_dw& dw = *rt::window_instance_as<W>(window_class)->dw_1;
        EXPECT_EQ(dw.set_data_object(data_object), 1);
        EXPECT_EQ(dw.set_trans_object(tr.get()), 1);
        return dw;
    }

    std::unique_ptr<rt::Runtime> runtime;
    // Refers to the front end installed in the runtime, so it must not be used once TearDown has
    // reset the runtime.
    rt::HeadlessFrontEnd* front{nullptr};
    std::unique_ptr<rt::Transaction> tr;
};

TEST_F(UDwDbErrorTest, AFailedRetrieveShowsOneBoxWithTheDatabasesMessage) {
    host::u_dw& dw = open_grid<w_db_plain>("w_db_plain", "d_udw_db_missing");
    // The answer is queued beforehand because the box opens while retrieve() is still running.
    front->answer(1);
    EXPECT_EQ(dw.retrieve(), -1);
    // ASSERT, since the next lines index the first box.
    ASSERT_EQ(front->boxes().size(), 1u);
    EXPECT_EQ(front->boxes()[0].request.icon, rt::Icon::StopSign);
    EXPECT_THAT(rt::test::utf8(front->boxes()[0].request.text), HasSubstr("t_missing"));
}

TEST_F(UDwDbErrorTest, AFailedUpdateShowsOneBoxAndKeepsTheRows) {
    host::u_dw& dw = open_grid<w_db_plain>("w_db_plain", "d_udw_db_code");
    ASSERT_EQ(dw.retrieve(), 2);
    const long row = dw.insert_row(0);
    dw.set_item(row, "code", rt::Value("A")); // the key is there already
    front->answer(1);
    EXPECT_EQ(dw.update(), -1);
    EXPECT_EQ(front->boxes().size(), 1u);
    // The refused row still counts as modified, so the user can correct the key and update again.
    EXPECT_EQ(dw.modified_count(), 1);
}

// The box of a failed update waits for the person: the write is rolled back before it, so no
// other desk waits on this one's lock meanwhile, and the failure stays to be read afterwards. A
// holder that reports the error itself keeps its transaction to end as it sees fit.
TEST_F(UDwDbErrorTest, AFailedUpdateHoldsNoLockWhileItsBoxWaits) {
    for (const char* window : {"w_db_plain", "w_db_reporting"}) {
        SCOPED_TRACE(window);
        const bool grid_reports = std::string(window) == "w_db_plain";
        host::u_dw& dw = grid_reports ? open_grid<w_db_plain>(window, "d_udw_db_code")
                                      : open_grid<w_db_reporting>(window, "d_udw_db_code");
        ASSERT_EQ(dw.retrieve(), 2);
        dw.set_item(dw.insert_row(0), "code", rt::Value("C")); // written first
        dw.set_item(dw.insert_row(0), "code", rt::Value("A")); // the key is there already
        front->answer(1); // the grid's box, or the holder's
        EXPECT_EQ(dw.update(), -1);
        EXPECT_EQ(front->answers_left(), 0u);
        EXPECT_EQ(tr->sql_db_code(), rt::sql::dbcode::duplicate_key) << "the failure stays to be read";
        EXPECT_EQ(tr->in_write(), !grid_reports);
        EXPECT_EQ(dw.modified_count(), 2);
        tr->rollback();
        rt::Value stored;
        ASSERT_EQ(tr->select_into("select count ( * ) from t_code", {}, {stored}), 0);
        EXPECT_EQ(rt::to_long(stored), 2) << "nothing of the failed save";
        rt::close(*dw.window());
    }
}

TEST_F(UDwDbErrorTest, AHolderThatReportsItselfGetsNoBoxOfTheGrids) {
    host::u_dw& dw = open_grid<w_db_reporting>("w_db_reporting", "d_udw_db_missing");
    // The text is the title that dw_1_dberror gives its box.
    front->answer(rt::ScriptedAnswer{1, std::string("数据库锁定"), std::nullopt});
    EXPECT_EQ(dw.retrieve(), -1);
    EXPECT_EQ(front->boxes().size(), 1u) << "only the holder's box";
}

} // namespace
