// The statements the workshop's windows and DataWindows run, as they are written, on a database
// made from the real schema: server time, staff and car-type cursors, reminder settings,
// complaint numbering and deletion, part look-ups by Chinese column names, the management
// summary's sums, NOT IN with NULLs, the =* outer join and text date bounds.

#include "database/database_fixture.h"
#include "runtime/sql/embedded.h"
#include "runtime/core/convert.h"
#include "runtime/core/encoding.h"
#include "runtime/core/operations.h"
#include "schema/schema.h"

#include <gtest/gtest.h>

namespace db::test {
namespace {

using rt::Date;
using rt::DateTime;
using rt::Decimal;
using rt::Time;
using rt::Value;
using rt::ValueType;

// Runs each test against a database described by the real schema, which ddl() hands to
// DatabaseFixture. Tests insert their rows through run(), then read them back through rows(),
// select_into or a cursor, all on the same sqlca connection, so later steps in a test see what
// earlier ones wrote. Statement results follow one convention: 0 for success, 100 for no row found
// or affected, -1 for failure, with the details kept in sqlca.
class WorkshopStatements : public DatabaseFixture {
protected:
    std::string_view ddl() const override { return schema::ddl(); }

    // Accepts 100 as well as 0, since only a negative result fails the check. The ASSERT leaves
    // this helper alone, not the calling test, so the test goes on after a failed insert and later
    // checks may fail as a consequence.
    void run(std::string_view sql, std::initializer_list<Value> args = {}) {
        ASSERT_GE(sqlca.execute(sql, args), 0) << sql << ": " << sqlca.sql_err_text();
    }

    // Collects the whole result set as rows of Values, in the order the statement delivers them.
    // It uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value; a
    // statement that does not prepare therefore reports a failure and gives an empty result.
    // Callers check the size before indexing.
    std::vector<std::vector<Value>> rows(std::string_view sql, std::initializer_list<Value> args = {}) {
        std::vector<std::vector<Value>> out;
        auto st = sqlca.prepare(sql);
        EXPECT_TRUE(st) << sql << ": " << sqlca.sql_err_text();
        if (!st)
            return out;
        std::vector<Value> a(args);
        EXPECT_EQ(sqlca.run(*st, a), 0) << sqlca.sql_err_text();
        // Any nonzero code ends the loop, whether it means the end of the rows or an error.
        while (st->next().code == 0) {
            std::vector<Value> row;
            for (int i = 0; i < st->column_count(); ++i)
                row.push_back(st->value(i));
            out.push_back(std::move(row));
        }
        return out;
    }
};

TEST_F(WorkshopStatements, ServerTimeStaffCarTypesAndReminderSetting) {
    // Pins the clock behind getdate(), so the select below can be compared with an exact value.
    set_fixed_server_time(DateTime(Date(2024, 7, 1), Time(9, 15, 0)));
    DateTime now;
    ASSERT_EQ(sqlca.select_into("select getdate ( ) from sysobjects", {}, {now}), 0) << sqlca.sql_err_text();
    EXPECT_EQ(now, DateTime(Date(2024, 7, 1), Time(9, 15, 0)));

    // One row for each way through the cursor's filter: 0 passes, 1 fails "<> 1", 2 fails "< 2",
    // and NULL makes both comparisons unknown, so the row is dropped. The repeated first row is
    // there for DISTINCT to merge, which leaves a single name.
    run("insert into BA_kvrp_receive_psn_info (jcr, tybz) values ('王五', 0)");
    run("insert into BA_kvrp_receive_psn_info (jcr, tybz) values ('王五', 0)");
    run("insert into BA_kvrp_receive_psn_info (jcr, tybz) values ('李四', 1)");
    run("insert into BA_kvrp_receive_psn_info (jcr, tybz) values ('赵六', 2)");
    run("insert into BA_kvrp_receive_psn_info (jcr, tybz) values ('钱七', NULL)");
    rt::sql::Cursor staff(sqlca, "select distinct jcr from BA_kvrp_receive_psn_info WHERE "
                                 "BA_kvrp_receive_psn_info.tybz < 2 and BA_kvrp_receive_psn_info.tybz <> 1");
    ASSERT_EQ(staff.open(), 0) << sqlca.sql_err_text();
    std::vector<std::string> names;
    std::string name;
    // The target is overwritten by each successful fetch, so the name has to be copied into the
    // list before the next one.
    while (staff.fetch_into({name}) == 0)
        names.push_back(name);
    staff.close();
    EXPECT_EQ(names, (std::vector<std::string>{"王五"}));

    run("insert into BA_kvrp_car_type_info (mc) values ('桑塔纳')");
    run("insert into BA_kvrp_car_type_info (mc) values ('桑塔纳')");
    EXPECT_EQ(rows("select distinct mc from BA_kvrp_car_type_info").size(), 1u);

    // Marker values that no row supplies: after the select finds nothing (100), they show that the
    // targets were left untouched rather than cleared.
    std::string io = "kept";
    std::int32_t shu = -1;
    EXPECT_EQ(sqlca.select_into("select io , shu from vq_kvrp_car_repair_xxtx where id =102", {}, {io, shu}), 100);
    EXPECT_EQ(io, "kept");
    EXPECT_EQ(shu, -1);
    run("insert into vq_kvrp_car_repair_xxtx (id, io, shu) values (102, 't', 7)");
    // The table is spelled in capitals here but in mixed case in the insert, so this also checks
    // that table names match regardless of case.
    EXPECT_EQ(sqlca.select_into("select io , shu from VQ_KVRP_CAR_REPAIR_XXTX where id =102", {}, {io, shu}), 0);
    EXPECT_EQ(io, "t");
    EXPECT_EQ(shu, 7);
}

// The steps build on each other: the numbering checks need both complaints, the deletion needs the
// two lines of the second one, and the over-long update needs the first complaint still to be
// there.
TEST_F(WorkshopStatements, ComplaintNumberingAuditAndDeletion) {
    run("insert into VQ_kvrp_repair_shouhou_tousu (yw_code, ts_name, jdr, sh) values ('TS202406010009', '甲', 'op1', 0)");
    run("insert into VQ_kvrp_repair_shouhou_tousu (yw_code, ts_name, jdr, sh) values ('TS202406010010', '乙', 'op2', 1)");
    Value xh;
    // The table has received two inserts, so its latest identity value is 2. It is read before
    // rows go into the lines table.
    ASSERT_EQ(sqlca.identity("VQ_kvrp_repair_shouhou_tousu", xh), 0);
    EXPECT_EQ(xh, Value(std::int32_t(2)));
    run("insert into VQ_kvrp_repair_shouhou_tousu_bz (yw_code, zy) values ('TS202406010010', '一')");
    run("insert into VQ_kvrp_repair_shouhou_tousu_bz (yw_code, zy) values ('TS202406010010', '二')");

    std::string top = "none";
    // Only the first complaint belongs to op1, so the answer ends in 0009 although a higher number
    // exists.
    ASSERT_EQ(sqlca.select_into("select max ( yw_code ) from VQ_kvrp_repair_shouhou_tousu where jdr = :id",
                                {Value("op1")}, {top}),
              0);
    EXPECT_EQ(top, "TS202406010009");
    // Both numbers share the nine-character prefix TS2024060. The maximum is taken on text, which
    // agrees with numeric order because the numbers have equal length: at the first differing
    // character, 0010 has a 1 where 0009 has a 0.
    ASSERT_EQ(sqlca.select_into("select max ( yw_code ) from VQ_kvrp_repair_shouhou_tousu where left ( yw_code , 9 ) = :p",
                                {Value("TS2024060")}, {top}),
              0);
    EXPECT_EQ(top, "TS202406010010");
    // No complaint with the prefix: max() gives one row holding NULL.
    Value none("x");
    // The target starts as "x", so a null afterwards can only have come from the fetched row, and
    // the result is 0 rather than 100.
    ASSERT_EQ(sqlca.select_into("select max ( yw_code ) from VQ_kvrp_repair_shouhou_tousu where left ( yw_code , 9 ) = :p",
                                {Value("TS2099010")}, {none}),
              0);
    EXPECT_TRUE(none.is_null());

    // The unique complaint number.
    EXPECT_EQ(sqlca.execute("insert into VQ_kvrp_repair_shouhou_tousu (yw_code, ts_name, jdr) values ('TS202406010010', 'x', 'y')"), -1);
    // 2627 is SQL Server's code for a unique key violation. The refused insert does not spoil the
    // transaction: the statements after it still run and the final commit succeeds.
    EXPECT_EQ(sqlca.sql_db_code(), 2627);

    std::int32_t sh = -1;
    ASSERT_EQ(sqlca.select_into("select sh from VQ_kvrp_repair_shouhou_tousu where yw_code = :c", {Value("TS202406010010")}, {sh}), 0);
    EXPECT_EQ(sh, 1);

    // The header and its lines are deleted by separate statements.
    EXPECT_EQ(sqlca.execute("delete from VQ_kvrp_repair_shouhou_tousu where yw_code = :c", {Value("TS202406010010")}), 0);
    EXPECT_EQ(sqlca.execute("delete from VQ_kvrp_repair_shouhou_tousu_bz where yw_code = :c", {Value("TS202406010010")}), 0);
    // The row count belongs to the latest statement only, here the two lines deleted, not the
    // header deleted before them.
    EXPECT_EQ(sqlca.sql_nrows(), 2);
    // A complaint without lines: the second DELETE removes nothing.
    EXPECT_EQ(sqlca.execute("delete from VQ_kvrp_repair_shouhou_tousu_bz where yw_code = :c", {Value("TS202406010009")}), 100);
    // A priority longer than the complaint's char(10) is refused.
    EXPECT_EQ(sqlca.execute("update VQ_kvrp_repair_shouhou_tousu set yxj = :y where yw_code = 'TS202406010009'",
                            {Value("京A12345-挂")}),
              -1);
    // The limit counts bytes, not characters: the value has only 9 characters, but in GBK its two
    // Chinese characters take 2 bytes each and the seven others 1 each, which makes 11 against a
    // limit of 10.
    EXPECT_EQ(sqlca.sql_db_code(), 8152);
    EXPECT_EQ(sqlca.sql_err_text(), "值超出列宽：VQ_kvrp_repair_shouhou_tousu.yxj 为 char(10)，最多 10 个字节")
        << rt::gbk_to_utf8(sqlca.sql_err_text());
    // A column named in Chinese is named so in the message.
    EXPECT_EQ(sqlca.execute("insert into ba_car_partinfo_list (配件编码, 配件名称规格) values (:c, 'x')",
                            {Value("机油滤清器机油滤清器机")}),
              -1);
    // Eleven Chinese characters take 22 bytes in GBK, two more than the column's 20.
    EXPECT_EQ(sqlca.sql_err_text(), "值超出列宽：ba_car_partinfo_list.配件编码 为 char(20)，最多 20 个字节")
        << rt::gbk_to_utf8(sqlca.sql_err_text());
    EXPECT_EQ(sqlca.commit(), 0);
}

// Reads one part back a column at a time, so a failure can be traced to the column name that
// caused it.
TEST_F(WorkshopStatements, PartLookUpByChineseColumns) {
    run("insert into ba_car_partinfo_list (配件编码, 配件名称规格, 所属车型, 单位, 进价) values ('P-01', '机油滤清器', '捷达', '个', 35.5)");
    struct Case {
        const char* sql;
        Value expected;
    } cases[] = {
        {"select 配件编码 from ba_car_partinfo_list where 配件编码 = :code", Value("P-01")},
        {"select 配件名称规格 from ba_car_partinfo_list where 配件编码 = :code", Value("机油滤清器")},
        {"select 所属车型 from ba_car_partinfo_list where 配件编码 = :code", Value("捷达")},
        {"select 单位 from ba_car_partinfo_list where 配件编码 = :code", Value("个")},
        {"select 进价 from ba_car_partinfo_list where 配件编码 = :code", Value(Decimal::from_parts(3550, 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        Value v;
        // The code is bound in lower case while the row holds P-01, so the look-up has to ignore
        // case; the first case also shows that the stored spelling is what comes back.
        ASSERT_EQ(sqlca.select_into(c.sql, {Value("p-01")}, {v}), 0) << sqlca.sql_err_text();
        // Compares by value through the runtime's own equality; the price inserted as 35.5 is
        // expected as 3550 with 2 places, that is 35.50.
        EXPECT_EQ(rt::equals(v, c.expected), rt::Truth::True);
    }
}

TEST_F(WorkshopStatements, ManagementSummarySums) {
    run("insert into VQ_kvrp_qipei_KC_kucun_main (pjbm, ck, cd, kcl, zxjj) values ('a', 'w', '', 2, 10.5)");
    run("insert into VQ_kvrp_qipei_KC_kucun_main (pjbm, ck, cd, kcl, zxjj) values ('b', 'w', '', 3, 1.25)");
    Decimal stock;
    // 2 * 10.5 + 3 * 1.25 = 21 + 3.75 = 24.75, which must come out as an exact decimal.
    ASSERT_EQ(sqlca.select_into("SELECT isnull ( sum ( VQ_kvrp_qipei_KC_kucun_main.kcl *VQ_kvrp_qipei_KC_kucun_main.zxjj ) , 0 ) "
                                "FROM VQ_kvrp_qipei_KC_kucun_main",
                                {}, {stock}),
              0)
        << sqlca.sql_err_text();
    EXPECT_EQ(stock, Decimal::from_parts(2475, 2));

    // Only the first row counts, giving 100 - 40 = 60. The second has state xsth, which merely
    // begins with the xs of the filter, and would raise the sum to 110 if it were let in.
    run("insert into VQ_kvrp_repair_jiesuan_main (yw_date, zt, bcfse, bcsk) values ('2024-06-01 00:00:00', 'jsd', 100, 40)");
    run("insert into VQ_kvrp_repair_jiesuan_main (yw_date, zt, bcfse, bcsk) values ('2024-06-02 00:00:00', 'xsth', 50, 0)");
    Decimal open_amount;
    ASSERT_EQ(sqlca.select_into("select isnull ( sum ( bcfse - bcsk ) , 0 ) from VQ_kvrp_repair_jiesuan_main where ( zt ='jsd' or zt ='xs' )",
                                {}, {open_amount}),
              0);
    EXPECT_EQ(open_amount, Decimal(60));

    // The repair-order sums of a period given as two dates, the upper one the day after the end.
    run("insert into VQ_kvrp_wtd_repair_main (yw_code, xllb, xszt, djzt, gjwg_date, zje, wxcb, clcb, fjfcb, yj) "
        "values ('R1', NULL, 1, '完工已结算', '2024-06-30 00:00:00', 100, 10, 20, 5, NULL)");
    run("insert into VQ_kvrp_wtd_repair_main (yw_code, xllb, xszt, djzt, gjwg_date, zje, wxcb, clcb, fjfcb, yj) "
        "values ('R2', '报价', 1, '完工已结算', '2024-06-15 10:00:00', 999, 1, 1, 1, 1)");
    // The "is null" branch is needed because comparing a NULL xllb with <> gives unknown, which
    // would drop R1. The last column differs from the others: its isnull sits inside the sum, so
    // it replaces a NULL in a row but not the NULL of a sum over no rows.
    const char* sums = "select isnull ( sum ( zje ) , 0 ), isnull ( sum ( wxcb ) , 0 ), isnull ( sum ( clcb ) , 0 ), "
                       "isnull ( sum ( fjfcb ) , 0 ), sum ( isnull ( yj , 0 ) ) from VQ_kvrp_wtd_repair_main "
                       "where ( xllb <> '报价' or xllb is null ) and xszt = 1 and djzt <> '未结算' "
                       "and gjwg_date >= :dates and gjwg_date <= :datee";
    Decimal zje, wxcb, clcb, fjfcb;
    Value yj;
    // R1 is dated exactly at midnight of the upper bound and is included by <=; a later time on
    // that day would fall outside. R2 lies within the period but is left out by its xllb,
    // otherwise zje would be 1099.
    ASSERT_EQ(sqlca.select_into(sums, {Value(Date(2024, 6, 1)), Value(Date(2024, 6, 30))}, {zje, wxcb, clcb, fjfcb, yj}), 0)
        << sqlca.sql_err_text();
    EXPECT_EQ(zje, Decimal(100));
    EXPECT_EQ(rt::to_dec(yj), Decimal(0));
    yj = Value("x");
    // With no matching rows, the outer isnull turns the first sums into 0 while the last one stays
    // NULL. Resetting yj to "x" beforehand makes sure that the null is a fresh result.
    ASSERT_EQ(sqlca.select_into(sums, {Value(Date(2023, 1, 1)), Value(Date(2023, 1, 2))}, {zje, wxcb, clcb, fjfcb, yj}), 0);
    EXPECT_EQ(zje, Decimal(0));
    EXPECT_TRUE(yj.is_null());

    // Material issues: a line table joined to its header and to the repair order.
    run("insert into VQ_kvrp_repair_lingliao_main (yw_code, rq) values ('R1', '2024-06-10 00:00:00')");
    run("insert into VQ_kvrp_repair_lingliao_detail (yw_code, sl, cb, je) values ('R1', 2, 3.5, 10)");
    run("insert into VQ_kvrp_repair_lingliao_main (yw_code, rq) values ('R2', '2024-06-10 00:00:00')");
    // This line joins to R2, whose xllb excludes it. Were it counted, the sums would be 11 and 8
    // instead of 10 and 2 * 3.5 = 7.
    run("insert into VQ_kvrp_repair_lingliao_detail (yw_code, sl, cb, je) values ('R2', 1, 1, 1)");
    Decimal je, cost;
    ASSERT_EQ(sqlca.select_into(
                  "select isnull ( sum ( VQ_kvrp_repair_lingliao_detail.je ) , 0 ), isnull ( sum ( VQ_kvrp_repair_lingliao_detail.sl * "
                  "VQ_kvrp_repair_lingliao_detail.cb ) , 0 ) from VQ_kvrp_repair_lingliao_detail, VQ_kvrp_repair_lingliao_main, "
                  "VQ_kvrp_wtd_repair_main where VQ_kvrp_repair_lingliao_detail.yw_code = VQ_kvrp_repair_lingliao_main.yw_code and "
                  "VQ_kvrp_repair_lingliao_main.yw_code = VQ_kvrp_wtd_repair_main.yw_code and ( VQ_kvrp_wtd_repair_main.xllb <> "
                  "'报价' or VQ_kvrp_wtd_repair_main.xllb is null ) and VQ_kvrp_repair_lingliao_main.rq >= :dates and "
                  "VQ_kvrp_repair_lingliao_main.rq <= :datee",
                  {Value(Date(2024, 6, 1)), Value(Date(2024, 7, 1))}, {je, cost}),
              0)
        << sqlca.sql_err_text();
    EXPECT_EQ(je, Decimal(10));
    EXPECT_EQ(cost, Decimal(7));
}

TEST_F(WorkshopStatements, NotInOuterJoinAndTextDateBounds) {
    // The three orders differ in what the later queries filter on: W1 is settled with a NULL zt,
    // W2 is settled but marked, and W3 is unsettled with xszt 0.
    run("insert into VQ_kvrp_wtd_repair_main (yw_code, cz, cp, yw_date, xszt, zt, djzt) values ('W1', '甲', 'A1', '2024-06-01 08:00:00', 1, NULL, '完工已结算')");
    run("insert into VQ_kvrp_wtd_repair_main (yw_code, cz, cp, yw_date, xszt, zt, djzt) values ('W2', '乙', 'A2', '2024-06-01 23:59:30', 1, '是', '完工已结算')");
    run("insert into VQ_kvrp_wtd_repair_main (yw_code, cz, cp, yw_date, xszt, zt, djzt) values ('W3', '丙', 'A3', '2024-06-02 00:00:00', 0, NULL, '未结算')");
    run("insert into VQ_kvrp_repair_shouhou_service (by_2, cp) values ('W1', 'A1')");
    run("insert into VQ_kvrp_repair_shouhou_service (by_2, cp) values ('W2', 'A2')");
    run("insert into VQ_kvrp_repair_shouhou_service (by_2, cp) values ('W3', 'A3')");

    // The subquery yields W1 alone: W2 fails the zt condition and W3 the djzt condition, so NOT IN
    // keeps W2 and W3. The explicit null test on zt is what brings W1 into the subquery; without
    // it nothing would be excluded.
    auto restricted = rows(
        "select by_2 from VQ_kvrp_repair_shouhou_service where ( VQ_kvrp_repair_shouhou_service.by_2  not in  (SELECT "
        "VQ_kvrp_wtd_repair_main.yw_code  FROM VQ_kvrp_wtd_repair_main  WHERE ( VQ_kvrp_wtd_repair_main.zt is null or "
        "VQ_kvrp_wtd_repair_main.zt <> '是' ) and (VQ_kvrp_wtd_repair_main.djzt = '完工已结算') )) order by by_2");
    ASSERT_EQ(restricted.size(), 2u);
    EXPECT_EQ(restricted[0][0], Value("W2"));
    EXPECT_EQ(restricted[1][0], Value("W3"));

    // Labour items with their order's owner: an item whose order is missing is kept, with NULLs.
    run("insert into VQ_kvrp_wtd_repair_xiangmu (yw_code, xlz, xlxm, xlf) values ('W1', '机修', '换机油', 80)");
    run("insert into VQ_kvrp_wtd_repair_xiangmu (yw_code, xlz, xlxm, xlf) values ('LOST', '钣金', '喷漆', 300.5)");
    // The =* operator keeps every row of the table on its right, the labour items. Orders without
    // items (W2, W3) do not appear. Sorting by xlf is numeric, so 80 comes before 300.5; as text
    // the order would be reversed.
    auto items = rows(
        "SELECT VQ_kvrp_wtd_repair_main.cz, VQ_kvrp_wtd_repair_main.cp, VQ_kvrp_wtd_repair_main.yw_code, "
        "VQ_kvrp_wtd_repair_main.yw_date, VQ_kvrp_wtd_repair_xiangmu.xlz, VQ_kvrp_wtd_repair_xiangmu.xlxm, "
        "VQ_kvrp_wtd_repair_xiangmu.xlf FROM VQ_kvrp_wtd_repair_main, VQ_kvrp_wtd_repair_xiangmu WHERE "
        "VQ_kvrp_wtd_repair_main.yw_code =* VQ_kvrp_wtd_repair_xiangmu.yw_code ORDER BY VQ_kvrp_wtd_repair_xiangmu.xlf");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0][0], Value("甲"));
    EXPECT_EQ(items[0][3], Value(DateTime(Date(2024, 6, 1), Time(8, 0, 0))));
    EXPECT_TRUE(items[1][0].is_null());
    // A NULL still carries the type of its column, so the value of an unmatched row is a null
    // string rather than an untyped null.
    EXPECT_EQ(items[1][0].type(), ValueType::String);
    EXPECT_EQ(items[1][6], Value(Decimal::from_parts(3005, 1)));

    // The order picker: text bounds "yyyymmdd" and a date-time text, read as date-times.
    const char* picker = "select yw_code from VQ_kvrp_wtd_repair_main where yw_code like :yw_code and "
                         "yw_date >= :w_start and yw_date <= :w_end and xszt = 1 order by yw_code";
    // W1 and W2 match; W3 sits exactly on the upper bound but has xszt 0. Comparing the raw texts
    // would fail here, because the "-" in "2024-06-01" sorts before the "0" in "20240502" and
    // every order would seem to precede the lower bound.
    EXPECT_EQ(rows(picker, {Value("%%"), Value("20240502"), Value("20240602")}).size(), 2u);
    // W2 is stamped 23:59:30, half a minute past the upper bound, so only W1 remains.
    auto day = rows(picker, {Value("%%"), Value("2024-06-01"), Value("2024-06-01 23:59:00")});
    ASSERT_EQ(day.size(), 1u);
    EXPECT_EQ(day[0][0], Value("W1"));

    // Lapsed customers: GROUP BY with HAVING on a date argument.
    auto lapsed = rows("select cp, cz, max ( yw_date ) from VQ_kvrp_wtd_repair_main where xszt = 1 group by cp, cz "
                       "having max ( yw_date ) < :ld_date order by cp",
                       {Value(Date(2024, 6, 1))});
    // A date argument means midnight at its start: orders made during 1 June are not before 1
    // June, but they are before 2 June, so the same query then returns both customers.
    EXPECT_TRUE(lapsed.empty());
    lapsed = rows("select cp, cz, max ( yw_date ) from VQ_kvrp_wtd_repair_main where xszt = 1 group by cp, cz "
                  "having max ( yw_date ) < :ld_date order by cp",
                  {Value(Date(2024, 6, 2))});
    EXPECT_EQ(lapsed.size(), 2u);
}

TEST_F(WorkshopStatements, DatesStoredInAnotherTextFormMatchTheirPeriod) {
    // Another writer (the larger application, a hand import) stored the days in forms of its own.
    const char* stored[] = {"2026-03-31", "2026-03-31 08:15", "20260331", "2026-03-31T23:59:59",
                            "2026-03-30 23:59:59", "2026-04-01"};
    // The counter names the rows GJ1 to GJ6 in array order, which the expected lists rely on.
    // Single digits keep "order by" on the code in that same order; a GJ10 would sort before GJ2.
    int n = 0;
    for (const char* day : stored) {
        const std::string code = "GJ" + std::to_string(++n);
        // The day is placed in the statement as quoted text, because a bound Date or DateTime
        // would not carry the particular spelling being tested.
        run("insert into VQ_kvrp_qipei_JH_Stock_main (yw_code, zd_date) values (:c, '" + std::string(day) + "')",
            {Value(code)});
        run("insert into VQ_kvrp_repair_jiesuan_main (yw_code, yw_date) values (:c, '" + std::string(day) + "')",
            {Value(code)});
    }
    const Value first = Value(Date(2026, 3, 31));
    const Value last = Value(DateTime(Date(2026, 3, 31), Time(23, 59, 59)));
    struct Case {
        const char* sql;
        std::vector<Value> args;
        const char* expected;
    };
    // GJ5 is one second before the period and GJ6 is midnight after it, so both bounds are tested
    // closely; GJ4 equals the upper bound. Equality with the day finds only GJ1 and GJ3, which
    // have no time part. On the date column a stored time still counts: GJ2 and GJ4 are later than
    // 31 March, so they fail "<=" and pass ">".
    const std::vector<Case> cases{
        // The tool order list's period, on a datetime column; then on a date column.
        {"select yw_code from VQ_kvrp_qipei_JH_Stock_main where zd_date >= :s and zd_date <= :e order by yw_code",
         {first, last}, "GJ1 GJ2 GJ3 GJ4"},
        {"select m.yw_code from VQ_kvrp_qipei_JH_Stock_main m where m.zd_date between :s and :e order by m.yw_code",
         {first, last}, "GJ1 GJ2 GJ3 GJ4"},
        {"select yw_code from VQ_kvrp_qipei_JH_Stock_main where :s <= zd_date and zd_date < '2026-04-01' order by yw_code",
         {first}, "GJ1 GJ2 GJ3 GJ4"},
        {"select yw_code from VQ_kvrp_qipei_JH_Stock_main where zd_date = :d order by yw_code", {first}, "GJ1 GJ3"},
        {"select yw_code from VQ_kvrp_repair_jiesuan_main where yw_date >= :s and yw_date <= :e order by yw_code",
         {first, Value(Date(2026, 3, 31))}, "GJ1 GJ3"},
        {"select yw_code from VQ_kvrp_repair_jiesuan_main where yw_date > :d order by yw_code",
         {Value(Date(2026, 3, 31))}, "GJ2 GJ4 GJ6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        std::string out;
        auto st = sqlca.prepare(c.sql);
        ASSERT_TRUE(st) << sqlca.sql_err_text();
        ASSERT_EQ(sqlca.run(*st, c.args), 0) << sqlca.sql_err_text();
        while (st->next().code == 0)
            out += (out.empty() ? "" : " ") + st->value(0).as_string();
        // Joining the codes into one text checks which rows matched, their number and their order
        // in a single comparison.
        EXPECT_EQ(out, c.expected);
    }
    // Read back, a short form is the day and time it stands for.
    auto read = rows("select zd_date, yw_code from VQ_kvrp_qipei_JH_Stock_main order by yw_code");
    ASSERT_EQ(read.size(), 6u);
    // Rows come in code order, so index 0 is GJ1, 1 is GJ2 and 2 is GJ3. A missing time reads as
    // midnight and missing seconds as zero.
    EXPECT_EQ(read[0][0], Value(DateTime(Date(2026, 3, 31), Time(0, 0, 0))));
    EXPECT_EQ(read[1][0], Value(DateTime(Date(2026, 3, 31), Time(8, 15, 0))));
    EXPECT_EQ(read[2][0], Value(DateTime(Date(2026, 3, 31), Time(0, 0, 0))));
    auto day = rows("select yw_date from VQ_kvrp_repair_jiesuan_main where yw_code = 'GJ3'");
    ASSERT_EQ(day.size(), 1u);
    // The same compact text reads as a Date here and as a DateTime above, since the declared type
    // of the column decides.
    EXPECT_EQ(day[0][0], Value(Date(2026, 3, 31)));
}

} // namespace
} // namespace db::test
