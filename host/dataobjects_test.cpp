// The DataWindow objects the host holds: each one is read from the host library, survives a write
// and re-read, and retrieves on the workshop schema; the stock look-up and the appointment list
// select what their windows pass.

#include "runtime/dw/engine.h"
#include "runtime/dw/object_library.h"
#include "runtime/dw/syntax_parser.h"
#include "runtime/dw/syntax_writer.h"

#include "runtime/core/convert.h"
#include "runtime/paint/text_metrics.h"

#include "database/database_fixture.h"
#include "host/dataobject_test_fixture.h"
#include "schema/schema.h"
#include "tools/gen_shopdata/shop_data.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Checks the host's DataWindow objects first as definitions alone, then by retrieving them through
// the database fixture. One table of cases gives each object's name, retrieval arguments and
// expected columns, and four tests loop over it. The later tests insert their own rows, commit
// them, and only then retrieve and compare. The definition tests and the fixture share one library
// list, so both find an object by the same name.
void register_dw_objects_vqhost(rt::Library& library);

namespace {

using rt::Date;
using rt::Value;
using rt::dw::Engine;

// Both statics are set up on the first call, in the order they stand: the list exists before the
// lambda adds to it. The lambda runs once per process, so calling this again never registers the
// library twice.
rt::LibraryList& objects() {
    static rt::LibraryList list;
    static const bool filled = [] {
        list.add("vqhost", register_dw_objects_vqhost);
        return true;
    }();
    (void)filled;
    return list;
}

// The arguments are passed by position and stay empty for an object that takes none. The columns
// are the ones that must exist; an object may have more without failing.
struct ObjectCase {
    const char* name;
    std::vector<Value> arguments;
    std::vector<const char*> columns; // the columns its users address
};

// An entry added here goes through four tests: it must parse and write back, have tab sequence 0
// on each column, and retrieve on both an empty and a filled database. The vector is built anew on
// each call, so a test may add to its own copy, as the first one does with dw_memo.
std::vector<ObjectCase> all_objects() {
    return {
        {"d_kccx",
         {Value("%"), Value("%"), Value("%")},
         {"c_ck_ck_code", "fb_ck_ck_name", "c_ck_gys_code", "fb_gys_gys_name", "c_ck_sp_code", "fb_sp_sp_name",
          "c_ck_sp_num"}},
        {"dw_repair_search_yuyue",
         {Value(Date(2000, 1, 1)), Value(Date(2030, 1, 1)), Value("%"), Value("%")},
         {"yw_code", "cp", "cz", "mobile", "yy_date", "bz"}},
        {"r_qt_yywsz", {}, {"yw_date", "zy", "srje", "zcje", "jsr", "qm", "bz"}},
        {"d_jh_jhd_main_grid_gjjh", {}, {"yw_code", "zd_date", "gys", "ck", "zje", "zt"}},
        {"d_car_buy_part_login_main_grid", {}, {"yw_code"}},
        {"dw_car_buy_part_order_detail", {Value("%")}, {"pjbm", "pjmc", "sl", "je"}},
        {"d_databasetime", {}, {"compute_0001"}},
        {"dw_basic_gonghuoshang_info_ddw", {}, {"gys_name"}},
        {"d_jh_fb_ck", {}, {"mc"}},
        {"dw_baic_part_info_list_ddw", {}, {"name"}},
        {"d_BA_kvrp_car_type_info", {}, {"cx"}},
        {"d_fb_bz", {}, {"namez"}},
        {"d_BA_kvrp_unit_info", {}, {"mc"}},
        {"d_BA_kvrp_lingliao_psn_info", {}, {"mc"}},
    };
}

TEST(HostDataObjects, EachIsRegisteredParsesSurvivesAWriteAndHasItsColumns) {
    std::vector<ObjectCase> cases = all_objects();
    cases.push_back({"dw_memo", {}, {"memo"}});
    for (const ObjectCase& c : cases) {
        SCOPED_TRACE(c.name);
        rt::dw::LookupResult found = rt::dw::find_object(objects(), c.name);
        // Fatal, because the next line dereferences the pointer; it ends the whole test, so the
        // cases after a missing object are not reached.
        ASSERT_NE(found.definition, nullptr) << found.error;
        std::string written = rt::dw::write_syntax(*found.definition);
        rt::dw::ParseResult again = rt::dw::parse_syntax(written);
        ASSERT_TRUE(again.ok()) << again.error.text();
        // Two written texts are compared, the second made from the reread definition. A property
        // the parser drops or changes on the way back shows up as a difference here.
        EXPECT_EQ(rt::dw::write_syntax(*again.definition), written);
        Engine engine;
        engine.set_definition(*found.definition, c.name);
        for (const char* column : c.columns)
            EXPECT_GT(engine.column_id(column), 0) << column;
    }
}

// The drop-down lists show one column each; the look-ups and lists the person only reads.
TEST(HostDataObjects, GridsAreReadOnlyAndDropDownsHaveOneColumn) {
    for (const ObjectCase& c : all_objects()) {
        SCOPED_TRACE(c.name);
        rt::dw::LookupResult found = rt::dw::find_object(objects(), c.name);
        ASSERT_NE(found.definition, nullptr) << found.error;
        Engine engine;
        engine.set_definition(*found.definition, c.name);
        // Column numbers start at 1, so the loop includes column_count() itself; this is also why
        // a found column has an id above 0.
        for (int id = 1; id <= engine.column_count(); ++id) {
            const std::string name = engine.column(id)->name;
            EXPECT_EQ(engine.describe(name + ".tabsequence"), "0") << name;
        }
        // A string_view compares characters, where == on the const char* would compare addresses.
        // The match is case-sensitive: d_BA_kvrp_unit_info is caught by its prefix and
        // dw_baic_part_info_list_ddw by its suffix, while d_databasetime meets none of the four
        // conditions.
        const std::string_view name = c.name;
        if (name.starts_with("d_BA_") || name.ends_with("_ddw") || name == "d_jh_fb_ck" || name == "d_fb_bz") {
            EXPECT_EQ(engine.column_count(), 1);
        }
    }
}

TEST(HostDataObjects, FormulaLegendTakesOneRowAndExplainsEveryFigure) {
    rt::dw::LookupResult found = rt::dw::find_object(objects(), "dw_memo");
    ASSERT_NE(found.definition, nullptr) << found.error;
    Engine engine;
    engine.set_definition(*found.definition, "dw_memo");
    // Nothing is retrieved here: row 0 asks for a row at the end, which in an empty engine becomes
    // row 1.
    EXPECT_EQ(engine.insert_row(0), 1);
    EXPECT_EQ(engine.row_count(), 1);
    for (int figure = 1; figure <= 31; ++figure) {
        const std::string object = "t_a" + std::to_string(figure);
        SCOPED_TRACE(object);
        const std::string text = engine.describe(object + ".text");
        // The space after the number belongs to the check: for figure 1 the text of t_a1 must
        // begin with "a1 ", so a text beginning "a10 " placed there by mistake would fail.
        EXPECT_TRUE(text.starts_with("a" + std::to_string(figure) + " ")) << text;
        EXPECT_EQ(engine.describe(object + ".band"), "detail");
    }
}

class HostDataObjectRetrieve : public host::test::DataObjectDatabaseTest {
protected:
    HostDataObjectRetrieve() : DataObjectDatabaseTest(objects()) {}
};

TEST_F(HostDataObjectRetrieve, EachSelectRunsOnAFreshDatabase) {
    for (const ObjectCase& c : all_objects()) {
        SCOPED_TRACE(c.name);
        Engine engine;
        show(engine, c.name);
        long rows = engine.retrieve(std::span<const Value>(c.arguments));
        // Compared for equality, so a negative result fails just as an unexpected row does. The
        // time object needs no stored rows and answers one even on an empty database.
        EXPECT_EQ(rows, std::string_view(c.name) == "d_databasetime" ? 1 : 0) << sqlca.sql_err_text();
    }
}

TEST_F(HostDataObjectRetrieve, EachSelectRunsOnGeneratedShopData) {
    // This is a connection of its own to the fixture's database file. It is closed before the
    // first retrieve, and the objects then read the generated rows through the fixture's
    // connection.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(m_file.c_str(), &raw), SQLITE_OK);
    shopdata::fill(raw, shopdata::Options{});
    sqlite3_close(raw);
    for (const ObjectCase& c : all_objects()) {
        SCOPED_TRACE(c.name);
        Engine engine;
        show(engine, c.name);
        // Zero is accepted, since the generated data need not hold rows for each object; only a
        // failed select goes below it. The stock and supplier checks after the loop make sure the
        // database was really filled.
        EXPECT_GE(engine.retrieve(std::span<const Value>(c.arguments)), 0) << sqlca.sql_err_text();
    }
    Engine stock;
    show(stock, "d_kccx");
    EXPECT_GT(stock.retrieve({Value(""), Value("%"), Value("")}), 0) << sqlca.sql_err_text();
    Engine suppliers;
    show(suppliers, "dw_basic_gonghuoshang_info_ddw");
    EXPECT_GT(suppliers.retrieve(), 0);
}

TEST_F(HostDataObjectRetrieve, ServerTimeIsOneRowOfOneDateTime) {
    // Fixed before the retrieve, so that the row can be compared with an exact date and time and
    // not with a moving clock.
    db::set_fixed_server_time(rt::DateTime(Date(2024, 3, 15), rt::Time(9, 30, 0)));
    Engine engine;
    show(engine, "d_databasetime");
    ASSERT_EQ(engine.retrieve(), 1) << sqlca.sql_err_text();
    EXPECT_EQ(engine.column_count(), 1);
    EXPECT_EQ(engine.item(1, 1), Value(rt::DateTime(Date(2024, 3, 15), rt::Time(9, 30, 0))));
}

// Stock rows: the warehouse by its code as a pattern; supplier and item by code, where an empty
// code or "%" takes every one. A row's supplier is the one of the latest receipt of that part into
// that warehouse.
TEST_F(HostDataObjectRetrieve, StockLookUpMatchesWarehousePatternSupplierAndItem) {
    // Warehouses and suppliers have a code and a name here, while the stock rows and receipts
    // below store only the name. The codes in the result therefore have to be found through the
    // names.
    run("insert into BA_kvrp_cangku_info ( ck_code, mc ) values ( 'CK01', '配件仓库' )");
    run("insert into BA_kvrp_cangku_info ( ck_code, mc ) values ( 'CK02', '工具仓库' )");
    run("insert into BA_kvrp_gonghuoshang_info ( gys_code, gys_name ) values ( 'G1', '甲供应商' )");
    run("insert into BA_kvrp_gonghuoshang_info ( gys_code, gys_name ) values ( 'G2', '乙供应商' )");
    const char* stock = "insert into VQ_kvrp_qipei_KC_kucun_main ( pjbm, pjmc, ck, cd, kcl ) values ( :b, :m, :c, '原厂', :k )";
    run(stock, {Value("P1"), Value("机油滤清器"), Value("配件仓库"), Value(5)});
    run(stock, {Value("P2"), Value("刹车片"), Value("配件仓库"), Value(8)});
    run(stock, {Value("P1"), Value("机油滤清器"), Value("工具仓库"), Value(1)});
    run(stock, {Value("P3"), Value("扳手"), Value("别处仓库"), Value(2)}); // a warehouse without a code
    const char* head = "insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code, gys, ck, xszt ) values ( :y, :g, :c, 1 )";
    const char* line = "insert into VQ_kvrp_qipei_JH_Stock_detail ( yw_code, pjbm, pjmc ) values ( :y, :b, 'x' )";
    // J1 and J2 both bring P1 into CK01, and the later one makes its supplier G1. J3 is the last
    // receipt of P1 overall but goes to CK02, so it gives G2 there and must leave CK01 alone. The
    // receipts have no date in this data; their numbers and their insertion order agree on which
    // is later.
    run(head, {Value("J1"), Value("乙供应商"), Value("配件仓库")});
    run(line, {Value("J1"), Value("P1")});
    run(head, {Value("J2"), Value("甲供应商"), Value("配件仓库")}); // the later receipt of P1
    run(line, {Value("J2"), Value("P1")});
    run(line, {Value("J2"), Value("P2")});
    run(head, {Value("J3"), Value("乙供应商"), Value("工具仓库")});
    run(line, {Value("J3"), Value("P1")});
    commit();

    struct Case {
        const char* supplier;
        const char* warehouse;
        const char* item;
        // Must be written in sorted order, because the rows found are sorted before the
        // comparison. "<null>" comes before "CK01", as "<" has the lower character code.
        std::vector<std::string> rows; // warehouse code / item / supplier code
    };
    // In "CK0_" the underscore stands for one character, so CK01 and CK02 both match. Supplier G2
    // with any warehouse gives only CK02/P1: in CK01 the later receipt has replaced G2 by G1, and
    // P3 was never received and has no supplier at all.
    const std::vector<Case> cases = {
        {"", "%", "", {"<null>/P3/<null>", "CK01/P1/G1", "CK01/P2/G1", "CK02/P1/G2"}},
        {"%", "CK01", "%", {"CK01/P1/G1", "CK01/P2/G1"}},
        {"", "CK0_", "P1", {"CK01/P1/G1", "CK02/P1/G2"}},
        {"G2", "%", "", {"CK02/P1/G2"}},
        {"G1", "CK02", "", {}},
        {"", "CK01", "P", {}}, // an item code is no pattern
        {"", "", "", {"<null>/P3/<null>"}}, // an empty warehouse: the rows without a warehouse code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.supplier) + " | " + c.warehouse + " | " + c.item);
        Engine engine;
        show(engine, "d_kccx");
        // The arguments go supplier, warehouse, item, which is not the order of the parts in the
        // expected strings.
        ASSERT_GE(engine.retrieve({Value(c.supplier), Value(c.warehouse), Value(c.item)}), 0) << sqlca.sql_err_text();
        std::vector<std::string> got;
        std::vector<std::string> codes = strings(engine, "c_ck_ck_code");
        std::vector<std::string> items = strings(engine, "c_ck_sp_code");
        std::vector<std::string> suppliers = strings(engine, "c_ck_gys_code");
        for (std::size_t i = 0; i < codes.size(); ++i)
            got.push_back(codes[i] + "/" + items[i] + "/" + suppliers[i]);
        // Sorting leaves the order of the select untested here; only the set of rows counts.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.rows);
    }

    Engine engine;
    show(engine, "d_kccx");
    // Exactly one row must come back, as the checks below read row 1.
    ASSERT_EQ(engine.retrieve({Value("G1"), Value("CK01"), Value("P2")}), 1);
    EXPECT_EQ(engine.item(1, "fb_ck_ck_name"), Value("配件仓库"));
    EXPECT_EQ(engine.item(1, "fb_gys_gys_name"), Value("甲供应商"));
    EXPECT_EQ(engine.item(1, "fb_sp_sp_name"), Value("刹车片"));
    // Converted first, so that the quantity is compared and not the type of the stored value.
    EXPECT_EQ(rt::to_double(engine.item(1, "c_ck_sp_num")), 8.0);
}

// The appointment list takes the first day and the day after the last day: at or after the first,
// before the second; the number and plate as LIKE patterns, a row without a number still listed
// under "%".
TEST_F(HostDataObjectRetrieve, AppointmentsLieInTheHalfOpenPeriodAndMatchThePatterns) {
    const char* insert = "insert into VQ_kvrp_repair_yuyue ( yw_code, cp, cz, yy_date ) values ( :y, :p, '车主', :d )";
    // The rows sit on the edges of the period from 1 May up to 3 May: the first instant of 1 May
    // and the last second of 2 May are in, while midnight of 3 May and the last second of April
    // are out.
    run(insert, {Value("YY001"), Value("京A1"), Value("2024-05-01 00:00:00")});
    run(insert, {Value("YY002"), Value("京B2"), Value("2024-05-02 23:59:59")});
    run(insert, {Value("YY003"), Value("沪C3"), Value("2024-05-03 00:00:00")}); // the day after the last day
    run(insert, {Value("YY004"), Value("京D4"), Value("2024-04-30 23:59:59")});
    // The number is null. Plain LIKE is not true for null even with "%", so the select has to let
    // such a row through itself.
    run(insert, {Value(), Value("京E5"), Value("2024-05-02 08:00:00")});
    commit();
    struct Case {
        const char* number;
        const char* plate;
        std::vector<std::string> plates;
    };
    // The plates are compared unsorted, so the order by appointment time is tested too: 京E5 at
    // 08:00 on 2 May stands before 京B2 at 23:59:59. "%YY%" drops the row without a number, and
    // YY003 finds nothing because its time is outside the period.
    for (const Case& c : {Case{"%", "%", {"京A1", "京E5", "京B2"}}, Case{"%YY%", "%", {"京A1", "京B2"}},
                          Case{"%", "京_2", {"京B2"}}, Case{"YY003", "%", {}}}) {
        SCOPED_TRACE(std::string(c.number) + " " + c.plate);
        Engine engine;
        show(engine, "dw_repair_search_yuyue");
        ASSERT_GE(engine.retrieve({Value(Date(2024, 5, 1)), Value(Date(2024, 5, 3)), Value(c.number), Value(c.plate)}), 0)
            << sqlca.sql_err_text();
        EXPECT_EQ(strings(engine, "cp"), c.plates);
    }
}

// The tool orders' finder lists them newest first, each number (two letters and twelve figures)
// whole in its column.
TEST_F(HostDataObjectRetrieve, ToolOrderListShowsToolOrdersNewestFirst) {
    const char* head = "insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code, zd_date, xszt ) values ( :y, :d, :x )";
    run(head, {Value("GJ202401010001"), Value("2024-01-01 00:00:00"), Value(2)});
    run(head, {Value("GJ202402010008"), Value("2024-02-01 00:00:00"), Value(2)});
    // The newest of the three, so it would head the list if it were not left out. It differs from
    // the tool orders both in its first letters and in xszt.
    run(head, {Value("PJ202403010001"), Value("2024-03-01 00:00:00"), Value(1)});
    commit();
    Engine engine;
    show(engine, "d_jh_jhd_main_grid_gjjh");
    ASSERT_EQ(engine.retrieve(), 2) << sqlca.sql_err_text();
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(strings(engine, "yw_code"), (std::vector<std::string>{"GJ202402010008", "GJ202401010001"}));
    // The font and width are read from the definition itself, so a change to the column's font or
    // width is measured here without touching the test.
    rt::Font font;
    font.face = engine.describe("yw_code.font.face");
    font.size = static_cast<int>(rt::text_to_long(engine.describe("yw_code.font.height")));
    const double width = static_cast<double>(rt::text_to_long(engine.describe("yw_code.width")));
    for (const std::string& number : strings(engine, "yw_code"))
        EXPECT_LE(rt::text_width_units(font, number), width) << number;
}

TEST_F(HostDataObjectRetrieve, NonOperatingLayoutTotalsIncomeAndExpense) {
    const char* insert = "insert into qt_yywsz ( yw_date, zy, srje, zcje, xszt ) values ( :d, :z, :s, :c, :x )";
    run(insert, {Value("2024-03-02 00:00:00"), Value("废品收入"), Value("120.50"), Value(), Value(1)});
    run(insert, {Value("2024-03-01 00:00:00"), Value("罚款"), Value(), Value("30.25"), Value(1)});
    // With xszt 0 this row must stay out of both the list and the totals; counted in, it would
    // raise the income from 120.5 to 1119.5.
    run(insert, {Value("2024-03-03 00:00:00"), Value("作废"), Value("999"), Value(), Value(0)});
    commit();
    Engine engine;
    show(engine, "r_qt_yywsz");
    ASSERT_EQ(engine.retrieve(), 2) << sqlca.sql_err_text();
    // The rows were inserted with 2 March before 1 March, so this order shows that the list sorts
    // by date.
    EXPECT_EQ(strings(engine, "zy"), (std::vector<std::string>{"罚款", "废品收入"}));
    // The layout's own expression is evaluated at row 1, which is 罚款 with a null srje. The 120.5
    // can therefore only come from a sum over all rows that passes over nulls.
    EXPECT_DOUBLE_EQ(rt::to_double(engine.evaluate(engine.describe("sum_srje.expression"), 1)), 120.5);
    EXPECT_DOUBLE_EQ(rt::to_double(engine.evaluate(engine.describe("sum_zcje.expression"), 1)), 30.25);
    EXPECT_EQ(engine.describe("sum_srje.band"), "summary");
    EXPECT_EQ(engine.describe("t_title.band"), "header");
}

} // namespace
