// The engine on the workshop's own schema and generated shop data: the after-sales assignment
// list retrieves unassigned follow-up rows for a period, ticks and assigns them, and one Update
// with the key columns cp, xh and by_2 (and every updatable column in the WHERE clause, null
// ones compared with IS NULL) writes them; the next retrieve no longer offers them.

#include "runtime/dw/engine.h"
#include "runtime/dw/engine_test_support.h"

#include "database/database_fixture.h"
#include "schema/schema.h"
#include "tools/gen_shopdata/shop_data.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace rt::dw {
namespace {

// The key columns are cp, xh and yw_code; the last stands for the database column by_2, so
// statements name by_2 while scripts say yw_code. xh is an identity: it identifies the row in the
// WHERE clause but is not written. xz is a literal 0 from the SELECT and has no update flag, so it
// can hold a tick without reaching the table. The id of a column object is the position in the
// table section: id=8 is xz, id=6 is by_1.
const char* const k_assignment = R"dw(release 9;
datawindow(units=0 processing=1 )
header(height=80 )
detail(height=76 )
table(column=(type=char(60) update=yes updatewhereclause=yes key=yes name=cp dbname="VQ_kvrp_repair_shouhou_service.cp" )
 column=(type=char(60) update=yes updatewhereclause=yes name=cz dbname="VQ_kvrp_repair_shouhou_service.cz" )
 column=(type=char(60) update=yes updatewhereclause=yes name=sm dbname="VQ_kvrp_repair_shouhou_service.sm" values="未回访	未回访/回访过,正常	回访过,正常/回访过,异常	回访过,异常/" )
 column=(type=datetime update=yes updatewhereclause=yes name=js_date dbname="VQ_kvrp_repair_shouhou_service.js_date" )
 column=(type=long updatewhereclause=yes key=yes identity=yes name=xh dbname="VQ_kvrp_repair_shouhou_service.xh" )
 column=(type=char(60) update=yes updatewhereclause=yes name=by_1 dbname="VQ_kvrp_repair_shouhou_service.by_1" )
 column=(type=char(60) update=yes updatewhereclause=yes key=yes name=yw_code dbname="VQ_kvrp_repair_shouhou_service.by_2" )
 column=(type=long name=xz dbname="xz" initial="0" )
 retrieve="SELECT cp, cz, sm, js_date, xh, by_1, by_2, 0 as xz FROM VQ_kvrp_repair_shouhou_service WHERE ((VQ_kvrp_repair_shouhou_service.by_1 is null)) and ( VQ_kvrp_repair_shouhou_service.js_date >= :dates ) AND ( VQ_kvrp_repair_shouhou_service.js_date <= :datee ) AND (VQ_kvrp_repair_shouhou_service.cp like :as_cp )"
 update="VQ_kvrp_repair_shouhou_service" updatewhere=1 updatekeyinplace=no
 arguments=(("dates", date),("datee", date),("as_cp", string)) )
column(band=detail id=8 x="0" y="4" height="64" width="120" tabsequence=10 name=xz checkbox.on="1" checkbox.off="0" )
column(band=detail id=1 x="130" y="4" height="64" width="274" name=cp )
column(band=detail id=3 x="410" y="4" height="64" width="300" name=sm ddlb.allowedit=no )
column(band=detail id=6 x="720" y="4" height="64" width="300" tabsequence=20 name=by_1 )
)dw";

class AssignmentTest : public db::test::DatabaseFixture {
protected:
    std::string_view ddl() const override { return schema::ddl(); }

    void SetUp() override {
        // The base fixture comes first, since filling the database and binding sqlca rely on what
        // it sets up.
        db::test::DatabaseFixture::SetUp();
        fill_from_file([](sqlite3* raw) { shopdata::fill(raw, shopdata::Options{}); });
        engine.set_definition(test::parse_definition(k_assignment), "d_assignment");
        // set_definition does not bind a transaction, so it is given here, before any test
        // retrieves.
        engine.set_trans_object(&sqlca);
    }

    // The values go by position: dates, datee, as_cp. The pattern "%" accepts every cp that is not
    // null.
    long retrieve() { return engine.retrieve({Value(Date(2000, 1, 1)), Value(Date(2030, 1, 1)), Value("%")}); }

    std::int32_t assigned_to(const char* name) {
        // Starting from -1 keeps a select that delivers nothing from passing as a count of zero.
        std::int32_t count = -1;
        sqlca.select_into("select count ( * ) from VQ_kvrp_repair_shouhou_service where by_1 = :n", {Value(name)},
                          {count});
        return count;
    }

    Engine engine;
};

TEST_F(AssignmentTest, TickedRowsAreAssignedByOneUpdateAndLeaveTheList) {
    long offered = retrieve();
    // Two rows are the least that leave one ticked and one unticked. With five, rows 1, 3 and 5
    // are assigned while 2 and 4 stay.
    ASSERT_GT(offered, 1) << "the generated shop has unassigned follow-up rows";
    EXPECT_CONSISTENT(engine);
    // Tick all, then assign every other row: the ticks themselves are never written.
    for (long r = 1; r <= engine.row_count(); ++r)
        engine.set_item(r, "xz", Value(std::int32_t{1}));
    for (long r = 2; r <= engine.row_count(); r += 2)
        engine.set_item(r, "xz", Value(std::int32_t{0}));
    long assigned = 0;
    for (long r = 1; r <= engine.row_count(); ++r) {
        if (engine.item(r, "xz") == Value(std::int32_t{1})) {
            engine.set_item(r, "by_1", Value("张工"));
            engine.set_item(r, "sm", Value("未回访"));
            ++assigned;
        }
    }
    // Every row had its xz set, so all of them count as modified, including those whose tick was
    // taken back.
    EXPECT_EQ(engine.modified_count(), offered);
    EXPECT_EQ(engine.display_text(1, "sm"), "未回访");

    ASSERT_EQ(engine.update(), 1) << sqlca.sql_err_text();
    ASSERT_EQ(sqlca.commit(), 0);
    EXPECT_EQ(assigned_to("张工"), assigned);
    // The flags are cleared also for rows where only xz had changed and nothing was to be written.
    EXPECT_EQ(engine.modified_count(), 0);
    // Assigned rows now have a by_1, so the "is null" condition of the SELECT drops them.
    EXPECT_EQ(retrieve(), offered - assigned);
    EXPECT_CONSISTENT(engine);
}

} // namespace
} // namespace rt::dw
