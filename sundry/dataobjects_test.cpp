// The DataWindow objects of the tool purchases, the sundry-fee and tool reports and the finance
// reports: each definition reads, writes back unchanged and retrieves on the workshop schema;
// the reports keep their periods, sort orders and totals, the cash journal balances its columns
// and the tool purchase order saves its header and lines.

#include "runtime/dw/engine.h"
#include "runtime/dw/expr/function_registry.h"
#include "runtime/dw/object_library.h"
#include "runtime/dw/syntax_parser.h"
#include "runtime/dw/syntax_writer.h"

#include "runtime/controls/datawindow_print.h"
#include "runtime/core/format.h"
#include "runtime/print/print_job.h"
#include "runtime/paint/drawn_text_test_support.h"
#include "runtime/paint/units.h"
#include "runtime/print/print_sink.h"

#include "database/database_fixture.h"
#include "schema/schema.h"
#include "tools/gen_shopdata/shop_data.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <set>
#include <vector>

// Checks the library's DataWindow objects in two stages: as bare definitions, and then in engines
// bound to a filled database. One lazily built library serves all tests, and the table in
// samples() drives the loops that visit each object. Tests with exact figures delete the rows of
// their tables, insert their own and commit before they retrieve; layouts without a select get
// rows by insertion. Totals are checked by taking a computed field's expression from the
// definition and evaluating it in the engine. Print tests spool into a recording sink and examine
// the texts on its pages.
void register_dw_objects_vq_othertool(rt::Library& library);

namespace {

using rt::Date;
using rt::DateTime;
using rt::Time;
using rt::Value;

// The initializer runs once, on the first call. The list is held by a pointer that is not deleted,
// so it stays valid until the process ends, whatever the order in which other statics are
// destroyed.
const rt::LibraryList& library() {
    static rt::LibraryList* objects = [] {
        auto* l = new rt::LibraryList;
        l->add("vq_othertool", register_dw_objects_vq_othertool);
        return l;
    }();
    return *objects;
}

// A failed lookup is recorded without stopping the test, with the lookup's own error, and the
// answer is then null. Callers must test the pointer before they use it.
std::shared_ptr<const rt::dw::Definition> definition(const char* name) {
    rt::dw::LookupResult found = rt::dw::find_object(library(), name);
    EXPECT_TRUE(found.definition) << name << ": " << found.error;
    return found.definition;
}

// The expression of a computed field, or of the protect rule of a column.
std::string expression_of(const rt::dw::Definition& d, const char* object) {
    const rt::dw::Object* o = d.find_object(object);
    EXPECT_NE(o, nullptr) << object;
    // EXPECT_NE does not leave the function, so this guard is what keeps an unknown name from
    // being dereferenced.
    if (!o)
        return "";
    if (o->kind() == rt::dw::ObjectKind::Compute)
        return static_cast<const rt::dw::ComputeObject&>(*o).expression;
    // The cast is unchecked: whatever is not a computed field is taken for a column, so a caller
    // may name nothing but a compute or a column.
    return static_cast<const rt::dw::ColumnObject&>(*o).protect.expression;
}

// One object with what it takes to put rows in it. The arguments go to retrieve by position, so
// their number, order and types must match those the definition declares.
struct Sample {
    const char* name;
    std::vector<Value> arguments;
    // True for a layout without a select of its own: the tests insert its rows instead of
    // retrieving them.
    bool external = false;
};

// The period for samples that take two dates. Tests that expect an exact number of rows in a
// period pass narrower bounds of their own.
const Date k_from(2000, 1, 1);
const Date k_to(2030, 1, 1);

// A row added here brings its object into each loop over the samples: reading and writing,
// retrieval, amount formats and both print checks. The floors on the counts in the last three are
// for the whole table, not for one object.
const std::vector<Sample>& samples() {
    static const std::vector<Sample> all = {
        {"dw_repair_tool_buy_login_main", {Value(k_from), Value(k_to)}},
        {"dw_repair_tool_buy_login_detail", {Value("GJ%")}},
        {"dw_repair_tool_buy_login_kc_list", {}},
        {"dw_car_buy_part_gongju_print", {Value("%")}},
        {"dw_repair_money_checkout_yingshouyingfu", {Value(k_from), Value(k_to)}},
        {"dw_repair_money_yingyewaikaizhi_search", {Value(k_from), Value(k_to)}},
        {"dw_repair_money_checkout_liushui_search", {}, true},
        {"dw_repair_other_manager_search_report", {}, true},
        {"dw_repair_other_free_qitafeiyong", {Value(k_from), Value(k_to)}},
        {"dw_repair_tool_buy_login_huizong_report", {}},
        {"dw_repair_tool_recive_huizong_report", {Value(k_from), Value(k_to)}},
        {"dw_repair_tool_recivece_psn", {}, true},
        {"dw_repair_other_login_out_other_free", {}},
    };
    return all;
}

TEST(SundryDataObjects, EveryObjectReadsAndWritesBackUnchanged) {
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.name);
        auto d = definition(sample.name);
        // An assertion inside the loop ends the whole test, so the samples after a missing object
        // are not visited.
        ASSERT_TRUE(d);
        std::string text = rt::dw::write_syntax(*d);
        rt::dw::ParseResult again = rt::dw::parse_syntax(text);
        ASSERT_TRUE(again.ok()) << again.error.text();
        // The second writing is compared with the first, not with the library's source text:
        // anything the parser loses or alters from the writer's output shows up as a difference.
        EXPECT_EQ(rt::dw::write_syntax(*again.definition), text);
        // Ties the flag in the table to the definition: a select must be present exactly when the
        // sample is not marked external.
        EXPECT_EQ(d->table().select.has_value(), !sample.external);
    }
}

TEST(SundryDataObjects, NonOperatingListReadsTheEntriesUnderThePrintLayoutsNames) {
    // The print window copies the shown rows into its layout by column name: every column the
    // layout prints is a column of the list, read from the same table column.
    auto list = definition("dw_repair_other_login_out_other_free");
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->table().select.has_value());
    EXPECT_NE(list->table().select->find("FROM qt_yywsz"), std::string::npos);
    // With no arguments declared, the list can be retrieved with an empty argument list, as its
    // sample does.
    EXPECT_TRUE(list->table().arguments.empty());
    for (const char* name : {"yw_date", "zy", "srje", "zcje", "jsr", "qm", "bz"}) {
        SCOPED_TRACE(name);
        const auto& columns = list->table().columns;
        const auto found = std::find_if(columns.begin(), columns.end(),
                                        [&](const rt::dw::TableColumn& c) { return c.name == name; });
        ASSERT_NE(found, columns.end());
        // A column without a table column compares as an empty text and fails here instead of
        // reading an empty optional. For "zy" the expected name is "qt_yywsz.zy".
        EXPECT_EQ(found->db_name.value_or(""), std::string("qt_yywsz.") + name);
    }
}

TEST(SundryDataObjects, ThePurchaseOrdersLabelsHoldTheirTextsInTheirFace) {
    // 宋体 is monospaced: a single byte half of the 12-pixel em of 9 points, a Chinese character
    // the whole em. The labels' blanks spread them: "仓            库:" is 102 pixels.
    auto header = definition("dw_repair_tool_buy_login_main");
    ASSERT_TRUE(header);
    int labels = 0;
    for (const auto& object : header->objects()) {
        const auto* text = dynamic_cast<const rt::dw::TextObject*>(object.get());
        if (text == nullptr || object->band.kind != rt::dw::BandKind::Detail || text->font.face != "宋体")
            continue;
        SCOPED_TRACE(object->name);
        // The 6 pixels a byte used below hold for 9 points alone, so another size must stop the
        // test before the widths are compared.
        ASSERT_EQ(text->font.height, -9);
        // size() counts bytes. At two bytes a Chinese character the label cited above has 2 + 12 +
        // 2 + 1 = 17 bytes, and 17 * 6 = 102 pixels.
        const double pixels = static_cast<double>(text->text.size()) * 6;
        EXPECT_LE(rt::pixels_to_units(static_cast<int>(pixels), rt::Axis::Horizontal), text->box.width);
        ++labels;
    }
    // The exact count keeps the test from passing when the filter above skips every label; adding
    // or removing such a label means changing it.
    EXPECT_EQ(labels, 7);
}

// Fills the shop's data before each test, so a test that counts exact rows must first delete what
// the fill put in its tables.
class SundryDataObjectsOnShop : public db::test::DatabaseFixture {
protected:
    std::string_view ddl() const override { return schema::ddl(); }

    static void SetUpTestSuite() {
        // Stand-ins for the host's heading functions, which the report headers call.
        auto& registry = rt::expr::FunctionRegistry::global();
        for (const char* name : {"gf_zgs", "gf_gs", "gf_czr"})
            registry.add_host_function(name, {}, rt::ValueType::String,
                                       [](const rt::expr::CallFrame&) { return Value("heading"); });
        registry.add_host_function("f_amount_upper", {rt::expr::ArgKind::Any}, rt::ValueType::String,
                                   [](const rt::expr::CallFrame&) { return Value("upper"); });
    }

    void SetUp() override {
        db::test::DatabaseFixture::SetUp();
        fill_from_file([](sqlite3* raw) { shopdata::fill(raw, shopdata::Options{}); });
    }

    // When the lookup fails, the test is already marked as failed and an engine without a
    // definition comes back, so callers need no null check.
    std::unique_ptr<rt::dw::Engine> engine(const char* name) {
        auto e = std::make_unique<rt::dw::Engine>();
        auto d = definition(name);
        if (d)
            e->set_definition(*d, name);
        e->set_trans_object(&sqlca);
        return e;
    }

    // ASSERT returns from this helper alone: after a failed statement the test is marked as failed
    // but goes on with its next line. Nothing is committed here; callers commit once their rows
    // are in.
    void exec(const char* sql, std::initializer_list<Value> args = {}) {
        ASSERT_EQ(sqlca.execute(sql, args), 0) << sql << ": " << sqlca.sql_err_text();
    }

    std::int32_t count(const char* sql) {
        // No count can be -1, so a select that leaves n untouched is not mistaken for an empty
        // table.
        std::int32_t n = -1;
        sqlca.select_into(sql, {}, {n});
        return n;
    }

    // Evaluates on row 1 unless told otherwise, which is enough for totals over all rows; callers
    // that need a number convert the text with std::stod.
    static std::string text(rt::dw::Engine& e, const std::string& expression, long row = 1) {
        return rt::string_of(e.evaluate(expression, row));
    }
};

TEST_F(SundryDataObjectsOnShop, EveryObjectRetrievesWithTypedArguments) {
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.name);
        auto e = engine(sample.name);
        if (sample.external) {
            // Inserting at 0 appends, and the engine is still empty, so the new row must be number
            // 1.
            EXPECT_EQ(e->insert_row(0), 1) << "an external report takes the rows its window builds";
            continue;
        }
        // Zero rows are accepted: what is tested is that the select runs with arguments of these
        // types, and a negative answer means it failed.
        EXPECT_GE(e->retrieve(sample.arguments), 0) << sqlca.sql_err_text();
    }
    auto stock = engine("dw_repair_tool_buy_login_kc_list");
    // The stock list has to show each row of its main table, so its row count is compared with an
    // independent count.
    EXPECT_EQ(stock->retrieve(), count("select count ( * ) from VQ_kvrp_qipei_KC_kucun_main"));
}

TEST_F(SundryDataObjectsOnShop, CashJournalSourcesKeepPaidSettlementsOfThePeriodInDateThenPartyOrder) {
    exec("delete from VQ_kvrp_repair_jiesuan_main");
    exec("delete from qt_yywsz");
    const char* settle = "insert into VQ_kvrp_repair_jiesuan_main ( xh, yw_date, kh, zt, bcsk, rzfangshi, xszt ) "
                         "values ( :x, :d, :k, 'jsd', 10, :r, :v )";
    // This settlement and the next share 5 March, so only the party can order them; they are
    // inserted in the reverse of the expected order.
    exec(settle, {Value(std::int32_t{1}), Value(Date(2024, 3, 5)), Value("乙"), Value("1"), Value(std::int32_t{1})});
    exec(settle, {Value(std::int32_t{2}), Value(Date(2024, 3, 5)), Value("甲"), Value("0"), Value(std::int32_t{1})});
    exec(settle, {Value(std::int32_t{3}), Value(Date(2024, 3, 1)), Value("丙"), Value("1"), Value(std::int32_t{1})});
    // Settlements 4 and 5 lie within the period and are left out for their rzfangshi of 2 and
    // their xszt of 0; settlement 6 has good marks but falls one day late.
    exec(settle, {Value(std::int32_t{4}), Value(Date(2024, 3, 2)), Value("丁"), Value("2"), Value(std::int32_t{1})});
    exec(settle, {Value(std::int32_t{5}), Value(Date(2024, 3, 2)), Value("戊"), Value("1"), Value(std::int32_t{0})});
    exec(settle, {Value(std::int32_t{6}), Value(Date(2024, 3, 11)), Value("己"), Value("1"), Value(std::int32_t{1})});
    // The entry of the last day goes in before the one of 3 March, so insertion order would give
    // the wrong first row below.
    exec("insert into qt_yywsz ( xh, yw_date, zy, srje, zcje, xszt, by_2 ) values ( 1, '2024-03-10', '房租', 0, 500, 1, 1 )");
    exec("insert into qt_yywsz ( xh, yw_date, zy, srje, zcje, xszt, by_2 ) values ( 2, '2024-03-03', '废品', 80, 0, 1, NULL )");
    exec("insert into qt_yywsz ( xh, yw_date, zy, srje, zcje, xszt, by_2 ) values ( 3, '2024-03-04', '作废', 1, 1, 0, 1 )");
    ASSERT_EQ(sqlca.commit(), 0);

    auto settlements = engine("dw_repair_money_checkout_yingshouyingfu");
    // Of the six settlements 1, 2 and 3 remain: number 3 lies on the first day, and numbers 1 and
    // 2 inside the period.
    ASSERT_EQ(settlements->retrieve({Value(Date(2024, 3, 1)), Value(Date(2024, 3, 10))}), 3)
        << "on account, invalid and later settlements stay out; the last day is included";
    std::vector<std::string> parties;
    for (long r = 1; r <= settlements->row_count(); ++r)
        parties.push_back(rt::string_of(settlements->item(r, "kh")));
    EXPECT_EQ(parties, (std::vector<std::string>{"丙", "甲", "乙"}));

    auto entries = engine("dw_repair_money_yingyewaikaizhi_search");
    ASSERT_EQ(entries->retrieve({Value(Date(2024, 3, 1)), Value(Date(2024, 3, 10))}), 2);
    EXPECT_EQ(rt::string_of(entries->item(1, "zy")), "废品");
    // An empty by_2 must not drop the entry, and it must come back as null rather than as zero.
    EXPECT_TRUE(entries->item(1, "by_2").is_null());
}

TEST_F(SundryDataObjectsOnShop, CashJournalTotalsAndBalancesItsFourColumns) {
    auto e = engine("dw_repair_money_checkout_liushui_search");
    struct Movement {
        Date day;
        const char* column;
        double amount;
    };
    // The latest day stands fourth of five, so the end date of the journal cannot be had by
    // reading the last row. The row of 0 adds a day without changing a total.
    const Movement movements[] = {
        {Date(2024, 3, 5), "sr", 100}, {Date(2024, 3, 6), "zc", 30}, {Date(2024, 3, 7), "zpsr", 50},
        {Date(2024, 3, 20), "xjzc", 20}, {Date(2024, 3, 8), "sr", 0},
    };
    for (const Movement& m : movements) {
        long row = e->insert_row(0);
        e->set_item(row, "yw_date", Value(m.day));
        e->set_item(row, "lb", Value("维修结算"));
        e->set_item(row, m.column, Value(m.amount));
    }
    const rt::dw::Definition& d = e->definition();
    // std::stod throws on a text that is no number, so an expression giving an empty text fails
    // the test instead of counting as 0.
    auto figure = [&](const char* compute) { return std::stod(text(*e, expression_of(d, compute))); };
    EXPECT_EQ(figure("compute_8"), 100);
    EXPECT_EQ(figure("compute_9"), 30);
    // 100 + 50 of income less 30 + 20 of expense is 100. The two figures that follow, 80 and 20,
    // add up to the same amount.
    EXPECT_EQ(figure("compute_11"), 100) << "cash and cheque income less both expenses";
    EXPECT_EQ(figure("compute_12"), 80);
    EXPECT_EQ(figure("compute_13"), 20);
    EXPECT_EQ(e->evaluate(expression_of(d, "compute_1"), 1), Value(Date(2024, 3, 5)));
    // The maximum over the rows, 20 March, although the last row inserted is of 8 March.
    EXPECT_EQ(e->evaluate(expression_of(d, "compute_2"), 1), Value(Date(2024, 3, 20)));
    e->set_item(1, "rzfangshi", Value("1"));
    // The item holds the code "1", and the display text is the label that the column gives to that
    // code.
    EXPECT_EQ(e->display_text(1, "rzfangshi"), "现金");
}

TEST_F(SundryDataObjectsOnShop, SundryFeeReportListsNamedFeesOfOrdersInThePeriodByDateThenName) {
    exec("delete from VQ_kvrp_wtd_repair_otherfree");
    exec("delete from VQ_kvrp_wtd_repair_main");
    // The three orders probe the upper bound of 11 March 00:00:00: WX1 lies well before it, WX2
    // exactly on it and is kept, WX3 one second after it and is dropped.
    exec("insert into VQ_kvrp_wtd_repair_main ( yw_code, yw_date, xszt ) values ( 'WX1', '2024-03-05 10:00:00', 1 )");
    exec("insert into VQ_kvrp_wtd_repair_main ( yw_code, yw_date, xszt ) values ( 'WX2', '2024-03-11 00:00:00', 1 )");
    exec("insert into VQ_kvrp_wtd_repair_main ( yw_code, yw_date, xszt ) values ( 'WX3', '2024-03-11 00:00:01', 1 )");
    const char* fee = "insert into VQ_kvrp_wtd_repair_otherfree ( yw_code, qt_date, fymc, je, cb ) values ( :c, :d, :f, :j, :b )";
    // The fee is dated before the period but its order is inside it, so the row stays. Its null
    // amount serves the margin check below.
    exec(fee, {Value("WX1"), Value(Date(2024, 2, 20)), Value("拖车费"), Value(Value()), Value(15.0)});
    exec(fee, {Value("WX1"), Value(Date(2024, 3, 6)), Value("洗车费"), Value(30.0), Value(10.0)});
    exec(fee, {Value("WX2"), Value(Date(2024, 3, 6)), Value("停车费"), Value(20.0), Value(Value())});
    // Left out for its missing name although its order qualifies; were it kept, its 99 would show
    // in the totals.
    exec(fee, {Value("WX2"), Value(Date(2024, 3, 6)), Value(Value()), Value(99.0), Value(1.0)});
    exec(fee, {Value("WX3"), Value(Date(2024, 3, 7)), Value("检测费"), Value(50.0), Value(5.0)});
    // No order WX9 exists, so this fee has nothing to join to and must not appear.
    exec(fee, {Value("WX9"), Value(Date(2024, 3, 7)), Value("无单费"), Value(50.0), Value(5.0)});
    ASSERT_EQ(sqlca.commit(), 0);

    auto e = engine("dw_repair_other_free_qitafeiyong");
    // The window passes the day after the last picked day (10 March).
    ASSERT_EQ(e->retrieve({Value(Date(2024, 3, 1)), Value(Date(2024, 3, 11))}), 3);
    std::vector<std::string> names;
    for (long r = 1; r <= e->row_count(); ++r)
        names.push_back(rt::string_of(e->item(r, "fymc")));
    // The fee's own date orders the rows; the order's date chose them.
    EXPECT_EQ(names[0], "拖车费");
    // Rows 2 and 3 must share a day, or the comparison of their names on the next line would prove
    // nothing about the second sort key.
    EXPECT_EQ(rt::string_of(e->item(2, "qt_date")), rt::string_of(e->item(3, "qt_date")));
    EXPECT_LT(names[1], names[2]) << "fees of one day are ordered by name";
    const rt::dw::Definition& d = e->definition();
    EXPECT_EQ(std::stod(text(*e, expression_of(d, "compute_4"), 1)), -15) << "a null amount counts as 0 in the margin";
    // The totals of the three kept fees: amounts 0 + 30 + 20 = 50, costs 15 + 10 + 0 = 25, and a
    // margin of 50 - 25 = 25. Nulls on either side count as 0.
    EXPECT_EQ(std::stod(text(*e, expression_of(d, "compute_5"))), 50);
    EXPECT_EQ(std::stod(text(*e, expression_of(d, "compute_6"))), 25);
    EXPECT_EQ(std::stod(text(*e, expression_of(d, "compute_7"))), 25);
}

TEST_F(SundryDataObjectsOnShop, ToolReportsKeepToolLinesOfTheirPeriods) {
    exec("delete from VQ_kvrp_qipei_JH_Stock_detail");
    exec("delete from VQ_kvrp_qipei_JH_Stock_main");
    exec("insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code, zd_date, gys, xszt ) values ( 'GJ1', '2024-03-01 09:00:00', '甲', 2 )");
    exec("insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code, zd_date, gys, xszt ) values ( 'GJ2', '2024-03-20 09:00:00', '乙', 2 )");
    const char* line = "insert into VQ_kvrp_qipei_JH_Stock_detail ( yw_code, pjbm, sl, je, xszt ) values ( :c, :p, :s, :j, :x )";
    exec(line, {Value("GJ1"), Value("T1"), Value(2.0), Value(40.0), Value(std::int32_t{2})});
    exec(line, {Value("GJ1"), Value("T2"), Value(1.0), Value(12.5), Value(std::int32_t{2})});
    // The one line with xszt 1, a part on a tool order: the select itself must drop it, so it is
    // not among the filtered rows either.
    exec(line, {Value("GJ1"), Value("P1"), Value(5.0), Value(99.0), Value(std::int32_t{1})});
    exec(line, {Value("GJ2"), Value("T3"), Value(3.0), Value(30.0), Value(std::int32_t{2})});
    exec("delete from VQ_kvrp_qipei_GJ_outstore_detail");
    exec("delete from VQ_kvrp_qipei_GJ_outstore_main");
    exec("insert into VQ_kvrp_qipei_GJ_outstore_main ( yw_code, rq, lyr ) values ( 'LY1', '2024-03-10 23:59:00', '张三' )");
    exec("insert into VQ_kvrp_qipei_GJ_outstore_main ( yw_code, rq, lyr ) values ( 'LY2', '2024-03-11 00:00:01', '李四' )");
    exec("insert into VQ_kvrp_qipei_GJ_outstore_detail ( yw_code, pjbm, sl, je ) values ( 'LY1', 'T1', 2, 40 )");
    exec("insert into VQ_kvrp_qipei_GJ_outstore_detail ( yw_code, pjbm, sl, je ) values ( 'LY2', 'T2', 1, 20 )");
    ASSERT_EQ(sqlca.commit(), 0);

    auto purchases = engine("dw_repair_tool_buy_login_huizong_report");
    // The window narrows the lines of every date on the workstation, both dates included.
    ASSERT_EQ(purchases->set_filter("(VQ_kvrp_qipei_JH_Stock_main_zd_date >= 2024-03-01) and "
                                    "(VQ_kvrp_qipei_JH_Stock_main_zd_date <= 2024-03-10)"),
              1);
    // The filter was set beforehand and works during the retrieval, whose answer counts the rows
    // left after it: T1 and T2, with T3 of 20 March moved to the filtered rows.
    ASSERT_EQ(purchases->retrieve(), 2) << "parts lines and lines of other dates stay out";
    EXPECT_EQ(purchases->filtered_count(), 1);
    const rt::dw::Definition& d = purchases->definition();
    // The totals cover the shown rows alone: 40 + 12.5 = 52.5 and 2 + 1 = 3, without the 30 and
    // the 3 of the filtered line.
    EXPECT_EQ(std::stod(text(*purchases, expression_of(d, "sum_zje"))), 52.5);
    EXPECT_EQ(std::stod(text(*purchases, expression_of(d, "compute_6"))), 3);
    EXPECT_EQ(rt::string_of(purchases->item(1, "vq_kvrp_qipei_jh_stock_main_gys")), "甲");

    auto issues = engine("dw_repair_tool_recive_huizong_report");
    // The upper bound is the day after the last day, so the issue at 23:59 on 10 March is in and
    // the one a second past the next midnight is out.
    ASSERT_EQ(issues->retrieve({Value(Date(2024, 3, 1)), Value(Date(2024, 3, 11))}), 1);
    EXPECT_EQ(rt::string_of(issues->item(1, "vq_kvrp_qipei_gj_outstore_main_lyr")), "张三");
    // The column shows the day without the 23:59 stored with it.
    EXPECT_EQ(issues->display_text(1, "vq_kvrp_qipei_gj_outstore_main_rq"), "2024-03-10");
}

TEST_F(SundryDataObjectsOnShop, ToolIssueReportHeadsEachPrintedPageWithItsFirstRowsRecipient) {
    exec("delete from VQ_kvrp_qipei_GJ_outstore_detail");
    exec("delete from VQ_kvrp_qipei_GJ_outstore_main");
    exec("insert into VQ_kvrp_qipei_GJ_outstore_main ( yw_code, rq, lyr ) values ( 'LY1', '2024-03-10 09:00:00', '张三' )");
    exec("insert into VQ_kvrp_qipei_GJ_outstore_main ( yw_code, rq, lyr ) values ( 'LY2', '2024-03-10 10:00:00', '李四' )");
    // Enough lines of the first issue to fill more than a page, then the second's.
    for (int n = 1; n <= 90; ++n)
        exec("insert into VQ_kvrp_qipei_GJ_outstore_detail ( yw_code, pjbm, sl, je ) values ( :c, :p, 1, 1 )",
             {Value(n <= 60 ? "LY1" : "LY2"), Value("T" + std::to_string(n))});
    ASSERT_EQ(sqlca.commit(), 0);
    auto issues = engine("dw_repair_tool_recive_huizong_report");
    ASSERT_EQ(issues->retrieve({Value(Date(2024, 3, 1)), Value(Date(2024, 3, 11))}), 90);
    // The part codes sort as text, T1, T10, T11 and so on, so the numbers on a page do not run in
    // sequence. The order code comes first and keeps T1 to T60 ahead of T61 to T90.
    ASSERT_EQ(issues->set_sort("vq_kvrp_qipei_gj_outstore_main_yw_code A, vq_kvrp_qipei_gj_outstore_detail_pjbm A"), 1);
    ASSERT_EQ(issues->sort(), 1);
    rt::RecordingPrintSink sink;
    rt::PrintSpooler spooler(sink);
    ASSERT_EQ(rt::print_datawindow(*issues, spooler), 1);
    ASSERT_EQ(sink.jobs().size(), 1u);
    const auto& pages = sink.jobs()[0].pages;
    ASSERT_GE(pages.size(), 2u);
    // Each page names the recipient of its own first row, and only that one.
    for (std::size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE(page + 1);
        const std::vector<std::string> texts = pages[page].texts();
        const bool zhang = std::count(texts.begin(), texts.end(), std::string("张三")) > 0;
        const bool li = std::count(texts.begin(), texts.end(), std::string("李四")) > 0;
        // Exactly one of the two names may stand on a page, also on a page where the lines pass
        // from the first issue to the second.
        EXPECT_NE(zhang, li);
        const auto first_line = std::find_if(texts.begin(), texts.end(), [](const std::string& t) {
            // The size check protects t[1], and the cast is needed because std::isdigit is
            // undefined for negative char values, which bytes of Chinese text can be.
            return t.size() > 1 && t[0] == 'T' && std::isdigit(static_cast<unsigned char>(t[1]));
        });
        ASSERT_NE(first_line, texts.end());
        // Lines T1 to T60 are the first issue's.
        EXPECT_EQ(zhang, std::stoi(first_line->substr(1)) <= 60) << *first_line;
    }
}

TEST_F(SundryDataObjectsOnShop, ToolPurchaseOrderSavesHeaderAndLinesAndProtectsASavedWarehouse) {
    auto header = engine("dw_repair_tool_buy_login_main");
    auto lines = engine("dw_repair_tool_buy_login_detail");
    long row = header->insert_row(0);
    ASSERT_EQ(row, 1);
    EXPECT_EQ(rt::string_of(header->item(row, "zt")), "未入帐");
    // Set by the insertion, not by the test; the count after the save looks for the same value in
    // the lines.
    EXPECT_EQ(header->item(row, "xszt"), Value(std::int32_t{2}));
    // The rule's expression is fetched once and evaluated twice, on the new row and on the row
    // read back, so a different answer can come only from the state of the row.
    std::string warehouse_rule = expression_of(header->definition(), "ck");
    EXPECT_EQ(text(*header, warehouse_rule, row), "0") << "a new order's warehouse is open to choice";
    header->set_item(row, "yw_code", Value("GJ202403150001"));
    header->set_item(row, "zd_date", Value(DateTime(Date(2024, 3, 15))));
    header->set_item(row, "gys", Value("甲供应商"));
    header->set_item(row, "ck", Value("工具库"));
    long line = lines->insert_row(0);
    EXPECT_EQ(rt::string_of(lines->item(line, "zt")), "未进货");
    lines->set_item(line, "yw_code", Value("GJ202403150001"));
    lines->set_item(line, "pjbm", Value("T100"));
    lines->set_item(line, "pjmc", Value("扳手"));
    lines->set_item(line, "sl", Value(2.0));
    // Header and lines are written in one transaction: the commit comes after both updates have
    // succeeded.
    ASSERT_EQ(header->update(), 1) << sqlca.sql_err_text();
    ASSERT_EQ(lines->update(), 1) << sqlca.sql_err_text();
    ASSERT_EQ(sqlca.commit(), 0);
    EXPECT_FALSE(lines->item(line, "xh").is_null()) << "the line's identity comes back";
    EXPECT_EQ(count("select count ( * ) from VQ_kvrp_qipei_JH_Stock_detail where yw_code = 'GJ202403150001' and xszt = 2"), 1);

    // Retrieving replaces the row typed above with the stored one, so the checks that follow see
    // what the database holds.
    ASSERT_EQ(header->retrieve({Value(Date(2024, 3, 15)), Value(Date(2024, 3, 16))}), 1);
    EXPECT_EQ(header->item(1, "ismodify"), Value(std::int32_t{0}));
    EXPECT_EQ(text(*header, warehouse_rule, 1), "1") << "a saved order's warehouse is protected";
    EXPECT_EQ(rt::string_of(header->item(1, "gys")), "甲供应商");
}

// The figures of the tool and finance reports that are no amounts: quantities, their totals and
// the exchange rate.
const std::set<std::string>& not_amounts() {
    // The names are matched against objects in one test and table columns in another, and for all
    // samples alike: a name added here is exempt in each report that has it.
    static const std::set<std::string> names = {"sl", "hl", "compute_sl", "compute_6", "vq_kvrp_qipei_jh_stock_detail_sl",
                                                "vq_kvrp_qipei_gj_outstore_detail_sl"};
    return names;
}

// Every amount a report or bill of tools and finance shows is money: thousands separated, two
// places ("10162" and "744.8" stood beside "1,092.00" in the cash journal); quantities and the
// exchange rate keep their own forms.
TEST_F(SundryDataObjectsOnShop, EveryAmountShowsAsMoneyBesideItsNeighbours) {
    const std::set<std::string>& not_money = not_amounts();
    // The wide pattern accepts a number in whatever form, such as "12345.6"; the strict one below
    // wants a thousands comma and two places, such as "12,345.60".
    const std::regex figure_text(R"(-?[\d,]+(\.\d+)?)");
    const std::regex money(R"(-?\d{1,3}(,\d{3})+\.\d\d)");
    int amounts = 0;
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.name);
        auto e = engine(sample.name);
        const long row = e->insert_row(0);
        for (const rt::dw::TableColumn& column : e->definition().table().columns) {
            // One decimal place and five digits make both mistakes visible: a missing separator
            // and a missing second place.
            if (column.type.kind == rt::dw::ColumnTypeKind::Decimal || column.type.kind == rt::dw::ColumnTypeKind::Number)
                e->set_item(row, column.name, Value(*rt::Decimal::parse("12345.6")));
        }
        for (const auto& object : e->definition().objects()) {
            const bool figure = object->kind() == rt::dw::ObjectKind::Column || object->kind() == rt::dw::ObjectKind::Compute;
            if (!figure || object->band.kind == rt::dw::BandKind::Header ||
                not_money.contains(object->name))
                continue;
            const std::string shown = e->object_text(*object, row);
            // Only figures of a thousand and more: row numbers, pages and flags stay small.
            if (!std::regex_match(shown, figure_text))
                continue;
            std::string bare = shown;
            std::erase(bare, ',');
            // The strict pattern demands a comma, which a right amount below 1000 does not have,
            // so such figures must be skipped.
            if (std::abs(std::stod(bare)) < 1000)
                continue;
            ++amounts;
            EXPECT_TRUE(std::regex_match(shown, money)) << object->name << " shows " << shown;
        }
    }
    // Without a floor the test would pass if the filters above let nothing through.
    EXPECT_GT(amounts, 40);
}

// Prints the engine's rows and checks that each printed text of the form lies whole in its box;
// the number of such texts.
int expect_printed_whole(rt::dw::Engine& e, const std::regex& form) {
    rt::RecordingPrintSink sink;
    rt::PrintSpooler spooler(sink);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(rt::print_datawindow(e, spooler), 1);
    int printed = 0;
    for (const rt::PrintedJob& job : sink.jobs()) {
        for (const rt::DisplayList& page : job.pages) {
            for (const rt::DisplayItem& item : page.items()) {
                if (item.kind != rt::ItemKind::Text || !std::regex_match(item.text, form))
                    continue;
                ++printed;
                // An empty answer means the text fits; otherwise the answer serves as the failure
                // message.
                const std::string cut = rt::test::cut_text(item);
                EXPECT_TRUE(cut.empty()) << cut;
            }
        }
    }
    return printed;
}

// Amounts of five digits print whole in their boxes on every report and bill of tools and finance,
// and so do their totals: of six digits on one bill, of seven on a report over a period (the cash
// journal's totals lost their first figure to the box before).
TEST_F(SundryDataObjectsOnShop, FiveDigitAmountsAndTheirTotalsPrintWhole) {
    const std::set<std::string> bills = {"dw_repair_tool_buy_login_detail", "dw_car_buy_part_gongju_print",
                                         "dw_repair_tool_buy_login_kc_list"};
    const std::regex money(R"(-?\d{1,3}(,\d{3})+\.\d\d)");
    int printed = 0;
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.name);
        auto e = engine(sample.name);
        // Ten rows of 49,382.72 total 493,827.20, the six digits of a bill; two hundred total
        // 9,876,544.00, the seven digits of a period report.
        for (int n = 0; n < (bills.contains(sample.name) ? 10 : 200); ++n) {
            const long row = e->insert_row(0);
            for (const rt::dw::TableColumn& column : e->definition().table().columns) {
                // Quantities get 1, so that neither they nor their totals, at most 200, take the
                // form of money.
                if (column.type.kind == rt::dw::ColumnTypeKind::Decimal || column.type.kind == rt::dw::ColumnTypeKind::Number)
                    e->set_item(row, column.name, Value(*rt::Decimal::parse(not_amounts().contains(column.name) ? "1" : "49382.72")));
            }
        }
        printed += expect_printed_whole(*e, money);
    }
    EXPECT_GT(printed, 40);
}

// The shop's own rows print with their bill numbers, dates and figures whole in their boxes on
// every report and bill of tools and finance that retrieves them (the sundry fees' bill numbers
// lost both ends).
TEST_F(SundryDataObjectsOnShop, TheShopsRowsPrintWithTheirNumbersDatesAndFiguresWhole) {
    // Matches a text made wholly of ASCII letters, digits and a few marks with at least one digit,
    // such as "2024-03-05"; captions in Chinese are passed over.
    const std::regex fixed_form(R"([-0-9A-Za-z,./: ]*[0-9][-0-9A-Za-z,./: ]*)");
    int printed = 0;
    for (const Sample& sample : samples()) {
        if (sample.external)
            continue;
        SCOPED_TRACE(sample.name);
        auto e = engine(sample.name);
        ASSERT_GE(e->retrieve(sample.arguments), 0) << sqlca.sql_err_text();
        // An object without rows for its arguments is skipped; the floor after the loop ensures
        // that enough texts were examined all the same.
        if (e->row_count() == 0)
            continue;
        printed += expect_printed_whole(*e, fixed_form);
    }
    EXPECT_GT(printed, 100);
}

} // namespace
