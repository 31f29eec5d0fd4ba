// The complaint DataWindow objects of the handling side and the repair-order picker's grid: each
// definition reads, writes back unchanged and retrieves on the workshop schema; the picker keeps
// valid orders of a text-bounded period and marks its current row, the search list matches its
// period and names, and the handling-entry form writes the handling columns by the key xh.

#include "runtime/dw/engine.h"
#include "runtime/core/format.h"
#include "runtime/dw/object_library.h"
#include "runtime/dw/syntax_parser.h"
#include "runtime/dw/syntax_writer.h"

#include "database/database_fixture.h"
#include "schema/schema.h"
#include "tools/gen_shopdata/shop_data.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Tests three DataWindow definitions, first on their own and then against a database filled with
// generated shop data. The k_samples table drives the write-back test and the known-row retrieve,
// so an object added there is covered by both. The later tests build their own few rows, retrieve
// through an engine bound to the fixture's transaction, and check row counts, display texts and
// colour expressions. The last one also writes through the engine and reads the table back with
// plain SQL.
void register_dw_objects_vq_Zovuzoderor(rt::Library& library);

namespace {

using rt::Date;
using rt::DateTime;
using rt::Time;
using rt::Value;

// Built on the first call and shared by all tests. The list is never deleted, so no destructor
// runs at exit and references to it hold for the whole run.
const rt::LibraryList& library() {
    static rt::LibraryList* objects = [] {
        auto* l = new rt::LibraryList;
        l->add("vq_Zovuzoderor", register_dw_objects_vq_Zovuzoderor);
        return l;
    }();
    return *objects;
}

// A failed lookup records a test failure but still returns, because a function with a result
// cannot use the ASSERT macros. The pointer may then be null, so callers check it before use.
std::shared_ptr<const rt::dw::Definition> definition(const char* name) {
    rt::dw::LookupResult found = rt::dw::find_object(library(), name);
    EXPECT_TRUE(found.definition) << name << ": " << found.error;
    return found.definition;
}

// Only the exact word "color" selects the text colour; any other property name gives the
// background's expression. A missing object or one that is not a column gives an empty string.
std::string expression_of(const rt::dw::Definition& d, const char* object, const char* property) {
    const rt::dw::Object* o = d.find_object(object);
    EXPECT_NE(o, nullptr) << object;
    // The kind is checked first because the static_cast below does no check of its own.
    if (!o || o->kind() != rt::dw::ObjectKind::Column)
        return "";
    const auto& column = static_cast<const rt::dw::ColumnObject&>(*o);
    return std::string(property) == "color" ? column.color.expression : column.background.color.expression;
}

struct Sample {
    const char* name;
    // Passed to retrieve by position, in the type each object expects: the picker takes its period
    // as text, the search list as Date values.
    std::vector<Value> arguments;
    // A row the retrieve brings back: its key column and value, and one more column it shows.
    const char* key;
    // Compared as text through rt::string_of, while the shown column is compared as a Value.
    const char* key_value;
    const char* column;
    const char* value;
};

// The rows named here are added to the generated shop by the retrieve test.
const Sample k_samples[] = {
    {"dw_car_repair_wtd_main_khjd_find", {Value("%%"), Value("20000101"), Value("20300101")}, "jsd_id", "WXKNOWN", "cp",
     "京A00001"},
    {"dw_car_crm_shouhou_tousu_edit_add", {Value("TSKNOWN")}, "yw_code", "TSKNOWN", "ts_name", "已知客户"},
    {"dw_car_crm_shouhou_tousu_search", {Value(Date(2000, 1, 1)), Value(Date(2030, 1, 1)), Value("%%"), Value("%%")},
     "yw_code", "TSKNOWN", "ts_name", "已知客户"},
};

TEST(ComplaintDataObjects, EveryObjectReadsAndWritesBackUnchanged) {
    for (const Sample& sample : k_samples) {
        SCOPED_TRACE(sample.name);
        auto d = definition(sample.name);
        ASSERT_TRUE(d);
        // The text compared is the writer's own first output, not the library source: writing,
        // parsing and writing again must reproduce it exactly.
        std::string text = rt::dw::write_syntax(*d);
        rt::dw::ParseResult again = rt::dw::parse_syntax(text);
        ASSERT_TRUE(again.ok()) << again.error.text();
        EXPECT_EQ(rt::dw::write_syntax(*again.definition), text);
    }
}

TEST(ComplaintDataObjects, SearchListMarksTheCurrentRowOnAllButTheHandlingAndAuditColumns) {
    auto d = definition("dw_car_crm_shouhou_tousu_search");
    ASSERT_TRUE(d);
    const std::vector<std::string> transparent = {"ischuli", "chulipsn", "shr", "sh_date", "chulitime"};
    int marked = 0;
    for (const auto& object : d->objects()) {
        // Headers and other bands carry no row marking and are left out of the count.
        if (object->band.kind != rt::dw::BandKind::Detail)
            continue;
        SCOPED_TRACE(object->name);
        const rt::dw::Background* background = nullptr;
        if (object->kind() == rt::dw::ObjectKind::Column)
            background = &static_cast<const rt::dw::ColumnObject&>(*object).background;
        else if (object->kind() == rt::dw::ObjectKind::Compute)
            background = &static_cast<const rt::dw::ComputeObject&>(*object).background;
        // A detail object that is neither a column nor a compute stops the test here, so a new
        // kind of object in that band needs its own branch above.
        ASSERT_NE(background, nullptr);
        bool plain = std::find(transparent.begin(), transparent.end(), object->name) != transparent.end();
        // Checked in both directions: a listed column must have no background expression, and
        // every other detail object must have one.
        EXPECT_EQ(background->color.has_expression(), !plain);
        marked += plain ? 0 : 1;
    }
    // The exact count also catches objects that vanish from the detail band, which the loop alone
    // would pass over.
    EXPECT_EQ(marked, 16) << "序号 and fifteen columns";
}

// Each test starts with the schema and the generated shop already in place. Tests that expect
// exact row counts therefore empty the table they query first.
class ComplaintDataObjectsOnShop : public db::test::DatabaseFixture {
protected:
    std::string_view ddl() const override { return schema::ddl(); }

    void SetUp() override {
        db::test::DatabaseFixture::SetUp();
        fill_from_file([](sqlite3* raw) { shopdata::fill(raw, shopdata::Options{}); });
    }

    // An engine over the named object, bound to the test database.
    std::unique_ptr<rt::dw::Engine> engine(const char* name) {
        // Bound to the same transaction that exec writes through. If the definition is missing,
        // the engine is returned without one and the failure is already recorded.
        auto e = std::make_unique<rt::dw::Engine>();
        auto d = definition(name);
        if (d)
            e->set_definition(*d, name);
        e->set_trans_object(&sqlca);
        return e;
    }

    void exec(const char* sql, std::initializer_list<Value> args = {}) {
        // A failure here leaves only this helper, not the calling test.
        ASSERT_EQ(sqlca.execute(sql, args), 0) << sql << ": " << sqlca.sql_err_text();
    }
};

TEST_F(ComplaintDataObjectsOnShop, EveryObjectRetrievesWithTypedArgumentsAndFindsItsKnownRow) {
    exec("insert into VQ_kvrp_wtd_repair_main ( yw_code, jsd_id, yw_date, cp, djzt, xszt ) values ( 'WXKNOWN', "
         "'WXKNOWN', '2024-06-01 09:00:00', '京A00001', '未结算', 1 )");
    // The receptionist jdr is filled because the search list compares it with LIKE, and even the
    // pattern %% does not match NULL.
    exec("insert into VQ_kvrp_repair_shouhou_tousu ( yw_code, ts_name, jdr, ts_date, sh, ischuli ) values ( "
         "'TSKNOWN', '已知客户', '张三', '2024-06-01 10:00:00', 1, 0 )");
    ASSERT_EQ(sqlca.commit(), 0);
    for (const Sample& sample : k_samples) {
        SCOPED_TRACE(sample.name);
        auto e = engine(sample.name);
        // At least one row, not exactly one, since rows of the generated shop may come back as
        // well.
        ASSERT_GE(e->retrieve(sample.arguments), 1) << sqlca.sql_err_text();
        // Rows count from 1, so 0 stands for not found.
        long found = 0;
        for (long r = 1; r <= e->row_count(); ++r)
            if (rt::string_of(e->item(r, sample.key)) == sample.key_value)
                found = r;
        ASSERT_GT(found, 0) << sample.key_value;
        EXPECT_EQ(e->item(found, sample.column), Value(sample.value));
    }
}

TEST_F(ComplaintDataObjectsOnShop, PickerListsValidOrdersOfTheTextPeriodAndMarksTheCurrentRow) {
    exec("delete from VQ_kvrp_wtd_repair_main");
    // The name :c appears twice but takes one value, so yw_code and jsd_id are equal and five
    // values fill six columns.
    const char* insert = "insert into VQ_kvrp_wtd_repair_main ( yw_code, jsd_id, yw_date, cp, djzt, xszt ) "
                         "values ( :c, :c, :d, :p, :s, :x )";
    exec(insert, {Value("WX001"), Value(DateTime(Date(2024, 3, 1), Time(9, 0, 0))), Value("A12345"), Value("未结算"),
                  Value(std::int32_t{1})});
    exec(insert, {Value("WX002"), Value(DateTime(Date(2024, 3, 10), Time(23, 59, 30))), Value("B67890"),
                  Value("完工未结算"), Value(std::int32_t{1})});
    // Lies well inside the period, so its absence from the result comes from its state columns and
    // not from its date.
    exec(insert, {Value("WX003"), Value(DateTime(Date(2024, 3, 5))), Value("C11111"), Value("完工已结算"),
                  Value(std::int32_t{0})});
    // One second past the upper bound of 2024-03-11 00:00:00, so the period alone drops it.
    exec(insert, {Value("WX004"), Value(DateTime(Date(2024, 3, 11), Time(0, 0, 1))), Value("D22222"),
                  Value("未结算"), Value(std::int32_t{1})});
    ASSERT_EQ(sqlca.commit(), 0);

    auto e = engine("dw_car_repair_wtd_main_khjd_find");
    // The opening list: from 00:00 of the first day up to 00:00 of the day after the last.
    ASSERT_EQ(e->retrieve({Value("%%"), Value("20240301"), Value("20240311")}), 2);
    std::vector<std::string> codes;
    for (long r = 1; r <= e->row_count(); ++r)
        codes.push_back(e->item(r, "jsd_id").as_string());
    std::sort(codes.begin(), codes.end()); // no ORDER BY: the database's order
    EXPECT_EQ(codes, (std::vector<std::string>{"WX001", "WX002"}));
    // "检索" ends the period at 23:59:00 of the last day: an order stamped 23:59:30 drops out.
    EXPECT_EQ(e->retrieve({Value("%%"), Value("2024-03-01"), Value("2024-03-10 23:59:00")}), 1);
    EXPECT_EQ(e->retrieve({Value("%X002%"), Value("20240301"), Value("20240311")}), 1);

    // The narrower retrieves above left a single row, so both orders are fetched again. Sorting
    // then fixes WX001 as row 1 and WX002 as row 2, which the colour checks below rely on.
    ASSERT_EQ(e->retrieve({Value("%%"), Value("20240301"), Value("20240311")}), 2);
    ASSERT_EQ(e->set_sort("jsd_id A"), 1);
    ASSERT_EQ(e->sort(), 1);
    ASSERT_EQ(e->set_row(1), 1);
    const rt::dw::Definition& d = e->definition();
    std::string marker = expression_of(d, "cp", "background");
    ASSERT_FALSE(marker.empty());
    EXPECT_EQ(e->current_row(), 1);
    // Red sits in the lowest byte: 102, 147, 251 gives 102 + 37632 + 16449536 = 16487270.
    auto rgb = [](long r, long g, long b) { return Value(static_cast<double>(r + g * 256 + b * 65536)); };
    // Both sides become doubles so that the Values compare alike. A null result turns into -1,
    // which no colour equals.
    auto number = [&](const std::string& expr, long row) {
        Value v = e->evaluate(expr, row);
        return Value(v.is_null() ? -1.0 : std::stod(rt::string_of(v)));
    };
    EXPECT_EQ(number(marker, 1), rgb(102, 147, 251));
    // The same expression on the other row: the current row is still 1, so row 2 stays white.
    EXPECT_EQ(number(marker, 2), rgb(255, 255, 255));
    std::string state_colour = expression_of(d, "djzt", "color");
    EXPECT_EQ(number(state_colour, 1), rgb(255, 0, 0)) << "未结算 shows red";
    EXPECT_EQ(number(state_colour, 2), rgb(0, 0, 255)) << "完工未结算 shows blue";
    // The stored value also has a time, 09:00:00; the column's format shows the date only.
    EXPECT_EQ(e->display_text(1, "yw_date"), "2024-03-01");
}

TEST_F(ComplaintDataObjectsOnShop, SearchListMatchesPeriodAndNamesAndShowsTheComplaintType) {
    exec("delete from VQ_kvrp_repair_shouhou_tousu");
    const char* insert = "insert into VQ_kvrp_repair_shouhou_tousu ( yw_code, ts_name, jdr, ts_lx, ts_date, sh, ischuli ) "
                         "values ( :c, :n, :j, :l, :d, 1, 0 )";
    exec(insert, {Value("TS0001"), Value("王五"), Value("张三"), Value("2"), Value(DateTime(Date(2024, 3, 2), Time(10, 0, 0)))});
    exec(insert, {Value("TS0002"), Value("赵六"), Value("李四"), Value("6"), Value(DateTime(Date(2024, 3, 4)))});
    // The empty Value stores NULL as the receptionist; its date is inside the period, so only the
    // name pattern can exclude it.
    exec(insert, {Value("TS0003"), Value("钱七"), Value(), Value("1"), Value(DateTime(Date(2024, 3, 2)))});
    // One second after midnight of March 4: outside a period ending on that date, inside one
    // ending on March 5.
    exec(insert, {Value("TS0004"), Value("孙八"), Value("张三"), Value("1"), Value(DateTime(Date(2024, 3, 4), Time(0, 0, 1)))});
    ASSERT_EQ(sqlca.commit(), 0);

    auto e = engine("dw_car_crm_shouhou_tousu_search");
    // The window passes the day after the last day: 00:00:00 of it is still in the period.
    ASSERT_EQ(e->retrieve({Value(Date(2024, 3, 1)), Value(Date(2024, 3, 4)), Value("%%"), Value("%%")}), 2)
        << "a NULL receptionist never matches LIKE";
    // The third argument filters the receptionist: with the end moved to March 5, TS0001 and
    // TS0004 match.
    EXPECT_EQ(e->retrieve({Value(Date(2024, 3, 1)), Value(Date(2024, 3, 5)), Value("%张%"), Value("%%")}), 2);
    // The fourth argument filters the customer name. It leaves TS0002 as row 1, the row the
    // display checks below read.
    ASSERT_EQ(e->retrieve({Value(Date(2024, 3, 1)), Value(Date(2024, 3, 5)), Value("%%"), Value("%赵%")}), 1);
    EXPECT_EQ(e->display_text(1, "ts_lx"), "其他");
    EXPECT_EQ(e->display_text(1, "ts_date"), "2024-03-04 00:00:00");
    EXPECT_EQ(rt::string_of(e->evaluate("getrow()", 1)), "1");
}

TEST_F(ComplaintDataObjectsOnShop, HandlingEntryFormWritesTheHandlingColumnsByItsKey) {
    exec("insert into VQ_kvrp_repair_shouhou_tousu ( yw_code, ts_name, jdr, ts_lx, yzx, sh, ischuli ) "
         "values ( 'TS9001', '王五', '张三', '3', '1', 1, 0 )");
    ASSERT_EQ(sqlca.commit(), 0);

    auto e = engine("dw_car_crm_shouhou_tousu_edit_add");
    ASSERT_EQ(e->retrieve({Value("TS9001")}), 1);
    // The table holds the code 3; the display text is the wording the form shows for it.
    EXPECT_EQ(e->display_text(1, "ts_lx"), "维修价格");
    EXPECT_EQ(e->display_text(1, "yzx"), "重大");
    ASSERT_EQ(e->set_item(1, "chulipsn", Value("刘工")), 1);
    ASSERT_EQ(e->set_item(1, "chulitime", Value(DateTime(Date(2024, 3, 20), Time(15, 30, 0)))), 1);
    ASSERT_EQ(e->set_item(1, "ischuli", Value(std::int32_t{1})), 1);
    ASSERT_EQ(e->update(), 1) << sqlca.sql_err_text();
    ASSERT_EQ(sqlca.commit(), 0);

    // Starts at a value that is neither handled nor unhandled, so a target left unfilled cannot
    // pass the check.
    std::int32_t handled = -1;
    std::string handler;
    // Read with plain SQL rather than from the engine, whose own rows would show the new values
    // even if nothing had reached the table.
    sqlca.select_into("select ischuli, chulipsn from VQ_kvrp_repair_shouhou_tousu where yw_code = 'TS9001'", {},
                      {handled, handler});
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(handler, "刘工");

    // A new card inserts a row; the database's identity comes back into xh.
    long row = e->insert_row(0);
    e->set_item(row, "yw_code", Value("TS9002"));
    e->set_item(row, "ts_name", Value("赵六"));
    // Read before the update, so the 0 comes from the new row itself and not from the database.
    EXPECT_EQ(e->item(row, "sh"), Value(std::int32_t{0})) << "a new card starts unaudited";
    ASSERT_EQ(e->update(), 1) << sqlca.sql_err_text();
    ASSERT_EQ(sqlca.commit(), 0);
    // The same engine row is read without another retrieve, so the key must have been put back
    // into it by the update.
    EXPECT_FALSE(e->item(row, "xh").is_null());
}

} // namespace
