// The DataWindow objects of the customer archive and reminders, and the shared objects of the
// application library: each one is read from its library, survives a write and re-read, and
// retrieves on the workshop schema filled with generated shop data.

#include "runtime/dw/engine.h"
#include "runtime/dw/object_library.h"
#include "runtime/dw/syntax_parser.h"
#include "runtime/dw/syntax_writer.h"

#include "runtime/core/convert.h"

#include "database/database_fixture.h"
#include "database/dialect.h"
#include "host/dataobject_test_fixture.h"
#include "schema/schema.h"
#include "tools/gen_shopdata/shop_data.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Checks DataWindow objects at two levels. The first two tests work on the definitions alone and
// need no database; the DataObjectRetrieve tests run the selects through sqlca on a filled
// database and compare rows, computed fields and colours. One table of objects with retrieval
// arguments drives the general tests, while the later tests insert small sets of rows, retrieve
// one object and compare with totals worked out by hand. Both levels look objects up in the same
// two-library list, which is built on first use and then shared.
void register_dw_objects_vq_Zovuzoderor(rt::Library& library);
void register_dw_objects_vqmain(rt::Library& library);

namespace {

using rt::Date;
using rt::Value;
using rt::dw::Engine;

// A colour is packed as red + green * 256 + blue * 65536, so this one is 102 + 37632 + 16449536 =
// 16487270. White comes to 16777215, the same number that stands before the tab in the grids'
// colour property below.
constexpr std::int32_t k_current_row_colour = 102 + 147 * 256 + 251 * 65536;
constexpr std::int32_t k_white = 255 + 255 * 256 + 255 * 65536;

// The two libraries that hold the objects, in the application's library-list order.
rt::LibraryList& objects() {
    // Both statics are initialised once, on the first call, so the libraries are added a single
    // time however many tests ask for the list. The returned reference stays valid for the rest of
    // the run.
    static rt::LibraryList list;
    static const bool filled = [] {
        list.add("vq_Zovuzoderor", register_dw_objects_vq_Zovuzoderor);
        list.add("vqmain", register_dw_objects_vqmain);
        return true;
    }();
    (void)filled;
    return list;
}

// The library of that name holds the object.
bool holds(std::string_view library, std::string_view name) {
    // Asks the named library for its own resource, so an object that the lookup finds in the other
    // library does not count. An unknown library name gives false.
    for (const auto& l : objects().libraries()) {
        if (l->name() == library)
            return l->own_resource(name) != nullptr;
    }
    return false;
}

// The arguments stand in the order in which the object's select takes them; an object without
// arguments has an empty list.
struct ObjectCase {
    const char* library;
    const char* name;
    std::vector<Value> arguments;
};

// The range is wide enough to take in the dates of the rows that the smoke test inserts,
// 2020-06-02 for the settled order and 2024-03-20 for the reminders.
const Date k_from(2000, 1, 1);
const Date k_to(2030, 1, 1);

// The wildcard arguments let text filters match widely, and the empty last argument of
// dw_car_crm_khcar_khby means no mileage bound. A new entry here also needs a row in the known
// table of EachSelectListsTheRowsItIsMeantFor, which compares the two sizes.
std::vector<ObjectCase> all_objects() {
    return {
        {"vq_Zovuzoderor", "dw_car_crm_khcar_main", {Value("%"), Value("%")}},
        {"vq_Zovuzoderor", "dw_car_crm_khcar_detail", {Value("%")}},
        {"vq_Zovuzoderor", "dw_car_crm_khcar_bxdqtx", {Value(k_from), Value(k_to), Value("%%"), Value("%%")}},
        {"vq_Zovuzoderor", "dw_car_crm_khcar_jzdq", {Value(k_from), Value(k_to), Value("%%"), Value("%%")}},
        {"vq_Zovuzoderor", "dw_car_crm_khcar_xszdq", {Value(k_from), Value(k_to), Value("%%"), Value("%%")}},
        {"vq_Zovuzoderor", "dw_car_crm_khcar_xfph", {Value(k_from), Value(k_to), Value("%%"), Value("%%")}},
        {"vq_Zovuzoderor", "dw_car_crm_khcar_khby", {Value(k_from), Value(k_to), Value("%%"), Value("%%"), Value("")}},
        {"vq_Zovuzoderor", "dw_car_crm_khcar_khsr", {}},
        {"vq_Zovuzoderor", "dw_car_crm_khcar_lost_search", {Value(Date(2024, 3, 1)), Value(std::int32_t{1})}},
        {"vqmain", "dw_car_repair_report_czhzb_sum1", {}},
        {"vqmain", "dw_car_repair_wtd_main_grid_find", {Value("%"), Value("%"), Value("%")}},
        {"vqmain", "dw_baisc_car_jiecheren_ddw", {}},
    };
}

TEST(DataObjects, EachIsRegisteredParsesAndSurvivesAWriteAndReRead) {
    for (const ObjectCase& c : all_objects()) {
        SCOPED_TRACE(c.name);
        rt::dw::LookupResult found = rt::dw::find_object(objects(), c.name);
        ASSERT_NE(found.definition, nullptr) << found.error;
        EXPECT_TRUE(holds(c.library, c.name));
        // The comparison is between the first and the second writing, not with the library's own
        // source text: whatever the writer puts out must come back from the parser unchanged,
        // while a different layout in the source is no failure.
        std::string written = rt::dw::write_syntax(*found.definition);
        rt::dw::ParseResult again = rt::dw::parse_syntax(written);
        // This has to be an ASSERT, because the next line dereferences the definition, which a
        // failed parse need not supply.
        ASSERT_TRUE(again.ok()) << again.error.text();
        EXPECT_EQ(rt::dw::write_syntax(*again.definition), written);
    }
}

// The customer grids mark the current row: every field of the detail band carries the same
// colour expression, and every header label stands on the header green.
TEST(DataObjects, CustomerGridsColourEveryDetailFieldAndEveryHeaderLabel) {
    // A property with an expression is described as its plain value, a tab and the expression. The
    // comparison is on the exact text, so even the space before the second comma counts.
    const std::string current_row = "16777215\tif(getrow()=currentRow(),RGB(102,147,251) ,rgb(255,255,255))";
    for (const ObjectCase& c : all_objects()) {
        // Wrapping one side in a string_view compares the characters; two bare const char pointers
        // would be compared by address.
        if (std::string_view(c.library) != "vq_Zovuzoderor")
            continue;
        SCOPED_TRACE(c.name);
        rt::dw::LookupResult found = rt::dw::find_object(objects(), c.name);
        ASSERT_NE(found.definition, nullptr) << found.error;
        Engine engine;
        engine.set_definition(*found.definition, c.name);
        std::string names = engine.describe("datawindow.objects");
        int detail_fields = 0;
        // Walks the tab-separated object names. For "a\tb" it takes "a" (start 0, end 1), then
        // "b", where find gives npos and min cuts it to the size 3; start becomes 4 and the loop
        // ends. Without the min, end + 1 would wrap to 0 and the loop would never stop.
        for (std::size_t start = 0; start <= names.size();) {
            std::size_t end = std::min(names.find('\t', start), names.size());
            std::string object = names.substr(start, end - start);
            start = end + 1;
            std::string band = engine.describe(object + ".band");
            // Detail objects described as hidden are left out of both the count and the colour
            // check. One whose visibility is an expression is not plain "0" and is therefore
            // checked.
            if (band == "detail" && engine.describe(object + ".visible") != "0") {
                ++detail_fields;
                EXPECT_EQ(engine.describe(object + ".background.color"), current_row) << object;
            } else if (band == "header") {
                // By the packing above, 12639424 is 192 + 220 * 256 + 192 * 65536.
                EXPECT_EQ(engine.describe(object + ".background.color"), "12639424") << object;
            }
        }
        // Keeps the test from passing on nothing: if the name list came back empty or the bands
        // were reported differently, no colour check would run. At least six visible detail fields
        // are needed.
        EXPECT_GT(detail_fields, 5);
    }
}

// Hands the two-library list to the base fixture and fills the database with generated data before
// a test body runs. Tests that expect an exact set of rows therefore clear the tables they use
// first.
class DataObjectRetrieve : public host::test::DataObjectDatabaseTest {
protected:
    DataObjectRetrieve() : DataObjectDatabaseTest(objects()) {}

    void SetUp() override {
        db::test::DatabaseFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the result is
        // checked here; otherwise the fill would go on without a usable database.
        if (HasFatalFailure())
            return;
        fill_from_file([](sqlite3* raw) { shopdata::fill(raw, shopdata::Options{}); });
    }

    // Empties a table; a table already empty is fine.
    void clear(const std::string& table) {
        // Both 0 and 100 are accepted, 100 being the code for no row affected. The ASSERT leaves
        // just this helper: the calling test records the failure but carries on with its next
        // statement.
        std::int32_t rc = sqlca.execute("delete from " + table);
        ASSERT_TRUE(rc == 0 || rc == 100) << table << ": " << sqlca.sql_err_text();
    }
};

// Every object retrieves on the workshop schema and lists the vehicle, order and staff member put
// in for it: a customer archive row due in every reminder, its one settled order long ago with
// one labour line, and an active receptionist.
TEST_F(DataObjectRetrieve, EachSelectListsTheRowsItIsMeantFor) {
    // The three reminder dates bx_datee, sc_date and ns_date all lie between k_from and k_to, so
    // this one row answers all three reminder objects.
    run("insert into BA_kvrp_repair_repaircustomer_info ( customer_id, mc, cz, cx, mobile, bx_datee, sc_date, ns_date, "
        "birthday ) values ( 'K-SMOKE', '测A0001', '测试车主', '测试车型', '13800009999', '2024-03-20 00:00:00', "
        "'2024-03-20 00:00:00', '2024-03-20 00:00:00', '1980-03-20 00:00:00' )");
    // The order is tied to the customer through khcode 'K-SMOKE' and to the labour line through
    // yw_code 'WX-SMOKE'. Its yw_date in 2020 lies well before the 2024-03-01 cut-off passed to
    // the lapsed-customer object, so the plate counts as lapsed.
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, yw_date, js_date, cp, cz, cx, khcode, xszt, jsfs, djzt, jclc, jcr, "
        "zje ) values ( 'WX-SMOKE', '2020-06-01 10:00:00', '2020-06-02 10:00:00', '测A0001', '测试车主', '测试车型', "
        "'K-SMOKE', 1, '已结算', '完工已结算', '12000', '测试员', 88 )");
    run("insert into VQ_kvrp_wtd_repair_xiangmu ( yw_code, xlz, xlxm, xlf ) values ( 'WX-SMOKE', '机修', '测试项目', 88 )");
    run("insert into BA_kvrp_receive_psn_info ( jcr, tybz ) values ( '测试员', 0 )");
    commit();
    struct Known {
        const char* name;
        const char* column;
        const char* value;
    };
    // For each object, a column and the value that some retrieved row must hold in it. The plate
    // is the column mc in the archive objects but cp in those that read orders.
    const std::vector<Known> known{
        {"dw_car_crm_khcar_main", "mc", "测A0001"},
        {"dw_car_crm_khcar_detail", "yw_code", "WX-SMOKE"},
        {"dw_car_crm_khcar_bxdqtx", "mc", "测A0001"},
        {"dw_car_crm_khcar_jzdq", "mc", "测A0001"},
        {"dw_car_crm_khcar_xszdq", "mc", "测A0001"},
        {"dw_car_crm_khcar_xfph", "cp", "测A0001"},
        {"dw_car_crm_khcar_khby", "cp", "测A0001"},
        {"dw_car_crm_khcar_khsr", "customer_id", "K-SMOKE"},
        {"dw_car_crm_khcar_lost_search", "cp", "测A0001"},
        {"dw_car_repair_report_czhzb_sum1", "yw_code", "WX-SMOKE"},
        {"dw_car_repair_wtd_main_grid_find", "yw_code", "WX-SMOKE"},
        {"dw_baisc_car_jiecheren_ddw", "jcr", "测试员"},
    };
    // With equal sizes and the name search below, an object added to all_objects() without an
    // expectation here fails the test instead of going unchecked.
    ASSERT_EQ(known.size(), all_objects().size());
    for (const ObjectCase& c : all_objects()) {
        SCOPED_TRACE(c.name);
        const auto k = std::find_if(known.begin(), known.end(), [&](const Known& x) { return c.name == std::string(x.name); });
        ASSERT_NE(k, known.end());
        std::vector<Value> arguments = c.arguments;
        // The history is selected by customer number, so the "%" from the table gives way to the
        // number of the customer inserted above.
        if (std::string(c.name) == "dw_car_crm_khcar_detail")
            arguments = {Value("K-SMOKE")};
        Engine engine;
        show(engine, c.name);
        // Generated rows may be listed as well, so at least one row is required and the inserted
        // value is then searched for among all of them.
        ASSERT_GE(engine.retrieve(std::span<const Value>(arguments)), 1) << sqlca.sql_err_text();
        const std::vector<std::string> values = strings(engine, k->column);
        EXPECT_NE(std::find(values.begin(), values.end(), k->value), values.end()) << k->column << " " << k->value;
    }
}

TEST_F(DataObjectRetrieve, ArchiveGridColoursTheCurrentRowAndCountsPlates) {
    Engine engine;
    show(engine, "dw_car_crm_khcar_main");
    // Two rows are the minimum here: row 2 is made current, and row 1 shows the colour of a row
    // that is not.
    ASSERT_GE(engine.retrieve({Value("%"), Value("%")}), 2) << sqlca.sql_err_text();
    ASSERT_EQ(engine.set_row(2), 1);
    std::string colour = engine.describe("mc.background.color");
    std::size_t tab = colour.find('\t');
    ASSERT_NE(tab, std::string::npos) << colour;
    // Drops the plain colour and the tab, leaving the expression that is evaluated for a given
    // row. With row 2 current it must give the highlight for row 2 and white for row 1.
    std::string expression = colour.substr(tab + 1);
    EXPECT_EQ(rt::to_longlong(engine.evaluate(expression, 2)), k_current_row_colour);
    EXPECT_EQ(rt::to_longlong(engine.evaluate(expression, 1)), k_white);
    EXPECT_EQ(engine.describe("compute_2.band"), "footer");
    EXPECT_EQ(engine.evaluate(engine.describe("compute_2.expression"), 1),
              Value("共" + std::to_string(engine.row_count()) + "笔记录"));
}

// Orders 1 and 2 share a plate but not a customer, orders 1 and 3 share a customer but not a
// plate. Asking for K-T-1 must give orders 1 and 3 with the total 10.5 + 2.25 = 12.75; going by
// the plate would give 17.5.
TEST_F(DataObjectRetrieve, HistoryFollowsTheCustomerNumberNotThePlate) {
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, khcode, zje, xszt ) values ( 'WX-T-1', 'T-PLATE', 'K-T-1', 10.5, 1 )");
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, khcode, zje, xszt ) values ( 'WX-T-2', 'T-PLATE', 'K-T-2', 7, 1 )");
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, khcode, zje, xszt ) values ( 'WX-T-3', 'OTHER', 'K-T-1', 2.25, 1 )");
    commit();
    Engine engine;
    show(engine, "dw_car_crm_khcar_detail");
    ASSERT_EQ(engine.retrieve({Value("K-T-1")}), 2) << sqlca.sql_err_text();
    EXPECT_DOUBLE_EQ(rt::to_double(engine.evaluate(engine.describe("compute_2.expression"), 1)), 12.75);
    EXPECT_EQ(engine.describe("compute_2.band"), "footer");
    EXPECT_EQ(engine.describe("compute_2.format"), "0.00");
}

// The upper bound is inclusive to the second: P-EDGE at 2024-05-03 00:00:00 is listed and P-OUT
// one second later is not. P-NOCX has a date within the period, so what keeps it out is its null
// cx, which the pattern %轿车% cannot match.
TEST_F(DataObjectRetrieve, RemindersListTheirOwnPeriodColumnUpToMidnightAfterTheLastDay) {
    struct Case {
        const char* object;
        const char* period_column;
    };
    for (const Case& c : {Case{"dw_car_crm_khcar_bxdqtx", "bx_datee"}, Case{"dw_car_crm_khcar_jzdq", "sc_date"},
                          Case{"dw_car_crm_khcar_xszdq", "ns_date"}}) {
        SCOPED_TRACE(c.object);
        // Each pass starts from an empty table, so neither generated rows nor those of the
        // previous object reach the exact list of plates.
        clear("BA_kvrp_repair_repaircustomer_info");
        // A column name cannot be a bound parameter, so it is joined into the text. The other two
        // period columns stay null, and an object that read the wrong one would list nothing.
        std::string insert = std::string("insert into BA_kvrp_repair_repaircustomer_info ( mc, cx, ") + c.period_column +
                             " ) values ( :mc, :cx, :d )";
        run(insert.c_str(), {Value("P-IN"), Value("轿车A"), Value("2024-05-01 00:00:00")});
        run(insert.c_str(), {Value("P-EDGE"), Value("轿车A"), Value("2024-05-03 00:00:00")});
        run(insert.c_str(), {Value("P-OUT"), Value("轿车A"), Value("2024-05-03 00:00:01")});
        run(insert.c_str(), {Value("P-NOCX"), Value(), Value("2024-05-02 12:00:00")});
        commit();
        Engine engine;
        show(engine, c.object);
        // The window passes the first day and the day after the last day (1 to 2 May).
        ASSERT_GE(engine.retrieve({Value(Date(2024, 5, 1)), Value(Date(2024, 5, 3)), Value("%%"), Value("%轿车%")}), 0)
            << sqlca.sql_err_text();
        std::vector<std::string> plates = strings(engine, "mc");
        std::sort(plates.begin(), plates.end());
        EXPECT_EQ(plates, (std::vector<std::string>{"P-EDGE", "P-IN"}));
        EXPECT_EQ(engine.evaluate(engine.describe("compute_2.expression"), 1), Value("共2行数据"));
    }
}

// Rows are counted per plate and receptionist: P-B/J1 has 3 orders, P-C/J1 has 2, P-A/J1 and
// P-A/J2 have 1 each. That makes four rows and seven orders; order 8 has no js_date and drops out.
TEST_F(DataObjectRetrieve, SpendingRankingStandsByOrderCountHighestFirst) {
    clear("VQ_kvrp_wtd_repair_main");
    const char* insert = "insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, cx, cz, jcr, zje, js_date ) values ( :c, :p, 'X', "
                         "'O', :j, 10, :d )";
    run(insert, {Value("1"), Value("P-A"), Value("J1"), Value("2024-01-05 10:00:00")});
    run(insert, {Value("2"), Value("P-B"), Value("J1"), Value("2024-01-06 10:00:00")});
    run(insert, {Value("3"), Value("P-B"), Value("J1"), Value("2024-01-07 10:00:00")});
    run(insert, {Value("4"), Value("P-B"), Value("J1"), Value("2024-01-08 10:00:00")});
    run(insert, {Value("5"), Value("P-C"), Value("J1"), Value("2024-01-09 10:00:00")});
    run(insert, {Value("6"), Value("P-C"), Value("J1"), Value("2024-01-10 10:00:00")});
    run(insert, {Value("7"), Value("P-A"), Value("J2"), Value("2024-01-11 10:00:00")}); // a second receptionist
    run(insert, {Value("8"), Value("P-C"), Value("J1"), Value()});                    // never settled
    commit();
    Engine engine;
    show(engine, "dw_car_crm_khcar_xfph");
    ASSERT_EQ(engine.retrieve({Value(Date(2024, 1, 1)), Value(Date(2024, 2, 1)), Value("%%"), Value("%%")}), 4)
        << sqlca.sql_err_text();
    EXPECT_EQ(strings(engine, "cp")[0], "P-B");
    EXPECT_EQ(strings(engine, "cp")[1], "P-C");
    // The last two rows tie with one order each, so their mutual order is left open. The loop asks
    // just that no count is larger than the one above it.
    for (long r = 2; r <= engine.row_count(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_GE(rt::to_longlong(engine.item(r - 1, "compute_0001")), rt::to_longlong(engine.item(r, "compute_0001")));
    }
    // P-B stands first with three orders of 10, hence 30; the summary adds the counts 3 + 2 + 1 +
    // 1 = 7.
    EXPECT_DOUBLE_EQ(rt::to_double(engine.item(1, "zje")), 30.0);
    EXPECT_EQ(rt::to_longlong(engine.evaluate(engine.describe("compute_2.expression"), 1)), 7);
    EXPECT_EQ(engine.describe("compute_2.band"), "summary");
}

// Only a stored mileage that is a number by the runtime's own test passes a bound, compared as a
// number; an empty bound lets every order through.
TEST_F(DataObjectRetrieve, MaintenanceMileageBoundComparesAsANumber) {
    clear("VQ_kvrp_wtd_repair_main");
    // The plate column receives the mileage text itself, so the retrieved plates tell directly
    // which mileages passed.
    const char* insert = "insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, cx, jclc, js_date ) values ( :c, :p, 'X', :m, "
                         "'2023-02-01 10:00:00' )";
    int order = 0;
    for (const char* mileage : {"9000", "12000", " 9500 ", "1e4", "+10500", "abc", "1.2.3", ".", "9000km", ""})
        run(insert, {Value("W" + std::to_string(++order)), Value(mileage), Value(mileage)});
    // The row with a null mileage carries the word null as its plate, to be recognisable in the
    // result.
    run(insert, {Value("W0"), Value("null"), Value()});
    commit();
    struct Case {
        const char* bound;
        std::vector<std::string> mileages; // as stored, in text order
    };
    // The bound is inclusive, as 1e4 passes 10000 and 9000 passes 9000. Compared as text, "9000"
    // would also pass 10000, which the first case rules out. The bound 9500.5 drops " 9500 ", and
    // the bound 0 shows that "abc", "9000km" and the empty text are not taken as zero.
    for (const Case& c : {Case{"10000", {"+10500", "12000", "1e4"}},
                          Case{"9000", {" 9500 ", "+10500", "12000", "1e4", "9000"}},
                          Case{"9500.5", {"+10500", "12000", "1e4"}},
                          Case{"0", {" 9500 ", "+10500", "12000", "1e4", "9000"}},
                          Case{"", {"", " 9500 ", "+10500", ".", "1.2.3", "12000", "1e4", "9000", "9000km", "abc", "null"}}}) {
        SCOPED_TRACE(c.bound);
        Engine engine;
        show(engine, "dw_car_crm_khcar_khby");
        ASSERT_GE(engine.retrieve({Value(Date(2023, 1, 1)), Value(Date(2023, 3, 1)), Value("%%"), Value("%%"), Value(c.bound)}), 0)
            << sqlca.sql_err_text();
        std::vector<std::string> got;
        // A null plate would appear as <null>, distinct from the plate "null" inserted above and
        // from the empty plate, which is expected in the last case.
        for (long r = 1; r <= engine.row_count(); ++r)
            got.push_back(engine.item(r, "cp").is_null() ? "<null>" : engine.item(r, "cp").as_string());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.mileages);
    }
}

// The cut-off is 2024-03-01. P1 has three orders up to 20 February and P3 has one in January, so
// both have lapsed; P2 has an order on 15 March. Order 8 is later than the cut-off but has a null
// plate. In SQL a null among the values of NOT IN makes that test true for no row, so such an
// order could empty a whole list.
TEST_F(DataObjectRetrieve, LapsedCustomersIgnoreOrdersWithoutPlate) {
    clear("VQ_kvrp_wtd_repair_main");
    const char* insert = "insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, cz, yw_date, xszt, lxdh ) values ( :c, :p, 'O', :d, :x, :t )";
    run(insert, {Value("1"), Value("P1"), Value("2024-01-10 09:00:00"), Value(std::int32_t{1}), Value("111")});
    run(insert, {Value("2"), Value("P1"), Value("2024-02-05 09:00:00"), Value(std::int32_t{1}), Value()});
    run(insert, {Value("3"), Value("P1"), Value("2024-02-20 09:00:00"), Value(std::int32_t{1}), Value("222")});
    run(insert, {Value("4"), Value("P2"), Value("2024-01-10 09:00:00"), Value(std::int32_t{1}), Value()});
    run(insert, {Value("5"), Value("P2"), Value("2024-02-10 09:00:00"), Value(std::int32_t{1}), Value()});
    run(insert, {Value("6"), Value("P2"), Value("2024-03-15 09:00:00"), Value(std::int32_t{1}), Value()});
    run(insert, {Value("7"), Value("P3"), Value("2024-01-10 09:00:00"), Value(std::int32_t{1}), Value()});
    run(insert, {Value("8"), Value(), Value("2024-03-20 09:00:00"), Value(std::int32_t{1}), Value()});
    commit();
    Engine engine;
    show(engine, "dw_car_crm_khcar_lost_search");
    ASSERT_GE(engine.retrieve({Value(Date(2024, 3, 1)), Value(std::int32_t{1})}), 0) << sqlca.sql_err_text();
    // P2 came back after the cut-off; the order without a plate removes nobody.
    EXPECT_EQ(strings(engine, "cp"), (std::vector<std::string>{"P1", "P3"}));
    // Row 1 is P1 with its three orders, showing the date of the latest and the number 222,
    // although the order between has no lxdh. P3 has no lxdh at all and shows an empty text rather
    // than null.
    EXPECT_EQ(rt::to_longlong(engine.item(1, "compute_0010")), 3);
    EXPECT_EQ(engine.item(1, "lxdh"), Value("222"));
    EXPECT_EQ(engine.item(2, "lxdh"), Value(""));
    EXPECT_EQ(engine.display_text(1, "yw_date"), "2024-02-20 09:00:00");

    // The second argument is the least number of orders: with 2, P3 and its single order drop out
    // and P1 with three remains.
    ASSERT_GE(engine.retrieve({Value(Date(2024, 3, 1)), Value(std::int32_t{2})}), 0);
    EXPECT_EQ(strings(engine, "cp"), (std::vector<std::string>{"P1"}));
}

// The labour line of order NONE matches no order, yet it must still be listed with a null owner,
// which makes three rows.
TEST_F(DataObjectRetrieve, LabourReportKeepsItemsWithoutOrderAndGroupsByOwner) {
    clear("VQ_kvrp_wtd_repair_xiangmu");
    clear("VQ_kvrp_wtd_repair_main");
    run("insert into VQ_kvrp_wtd_repair_main ( yw_code, cp, cz ) values ( 'W1', 'P1', '张三' )");
    run("insert into VQ_kvrp_wtd_repair_xiangmu ( yw_code, xlz, xlxm, xlf ) values ( 'W1', 'a', 'x', 10 )");
    run("insert into VQ_kvrp_wtd_repair_xiangmu ( yw_code, xlz, xlxm, xlf ) values ( 'W1', 'a', 'y', 5 )");
    run("insert into VQ_kvrp_wtd_repair_xiangmu ( yw_code, xlz, xlxm, xlf ) values ( 'NONE', 'b', 'z', 1 )");
    commit();
    Engine engine;
    show(engine, "dw_car_repair_report_czhzb_sum1");
    ASSERT_EQ(engine.retrieve(), 3) << sqlca.sql_err_text();
    std::vector<std::string> owners = strings(engine, "cz");
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(owners, (std::vector<std::string>{"<null>", "张三", "张三"}));
    // The row without an owner may come first or last, so a row of the named owner is picked: row
    // 2 if row 1 has no owner, otherwise row 1. Its plate and owner sums are both 10 + 5 = 15,
    // without the 1 from the line that has no order.
    long owner_row = engine.item(1, "cz").is_null() ? 2 : 1;
    EXPECT_DOUBLE_EQ(rt::to_double(engine.evaluate(engine.describe("compute_plate_sum.expression"), owner_row)), 15.0);
    EXPECT_DOUBLE_EQ(rt::to_double(engine.evaluate(engine.describe("compute_owner_sum.expression"), owner_row)), 15.0);
    EXPECT_EQ(engine.describe("t_plate_sum.text"), "本车牌合计");
}

// A row is listed when tybz is 0; 1, 2 and null are left out. The same name entered twice appears
// twice, so the list does not merge duplicates.
TEST_F(DataObjectRetrieve, StaffDropDownListsActiveStaffOnly) {
    clear("BA_kvrp_receive_psn_info");
    const char* insert = "insert into BA_kvrp_receive_psn_info ( jcr, tybz ) values ( :n, :t )";
    run(insert, {Value("在职"), Value(std::int32_t{0})});
    run(insert, {Value("停用"), Value(std::int32_t{1})});
    run(insert, {Value("离职"), Value(std::int32_t{2})});
    run(insert, {Value("未填"), Value()});
    run(insert, {Value("在职"), Value(std::int32_t{0})});
    commit();
    Engine engine;
    show(engine, "dw_baisc_car_jiecheren_ddw");
    ASSERT_EQ(engine.retrieve(), 2) << sqlca.sql_err_text();
    EXPECT_EQ(strings(engine, "jcr"), (std::vector<std::string>{"在职", "在职"}));
}

} // namespace
