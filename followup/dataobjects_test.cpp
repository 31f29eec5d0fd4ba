// The DataWindow objects of the after-sales follow-up and of complaint reception: each one is
// read from its library, survives a write and re-read, and retrieves on the workshop schema filled
// with generated shop data; a few show what the user sees (row colours, code-table texts, the order
// of the complaint list, the questionnaire answers under their own headers, what a save writes).

#include "runtime/dw/engine.h"
#include "runtime/dw/object_library.h"
#include "runtime/dw/syntax_parser.h"
#include "runtime/dw/syntax_writer.h"

#include "runtime/core/convert.h"
#include "runtime/core/format.h"

#include "database/database_fixture.h"
#include "schema/schema.h"
#include "tools/gen_shopdata/shop_data.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Checks run at two levels. The plain tests look definitions up in the shared library() and
// inspect their columns, colours and borders without a database. The fixture tests hand a
// definition to an Engine through show(), which also binds it to sqlca; they then retrieve, edit
// and save, and several compare the result with SQL sent directly through that same sqlca. An
// engine has to go through show() before it can retrieve or insert, and tests that save call
// update() on each engine first and commit once afterwards. all_objects() supplies the names and
// default arguments for both the round-trip test and the general retrieve test.
void register_dw_objects_vq_Zovuzoderor(rt::Library& library);

namespace {

using rt::Date;
using rt::Value;
using rt::dw::Engine;

// Red sits in the low byte, green is multiplied by 256 and blue by 65536, so this is 16487270 and
// white is 16777215. The values must match what the RGB() calls in the colour expressions evaluate
// to.
constexpr long long k_current_row_colour = 102 + 147 * 256 + 251 * 65536;
constexpr long long k_white = 255 + 255 * 256 + 255 * 65536;

// Built on the first call and then shared by every test. The list is allocated once and
// deliberately reached through a static pointer, so references to it stay valid until the process
// ends.
const rt::LibraryList& library() {
    static rt::LibraryList* lib = [] {
        auto* l = new rt::LibraryList;
        l->add("vq_Zovuzoderor", register_dw_objects_vq_Zovuzoderor);
        return l;
    }();
    return *lib;
}

struct ObjectCase {
    const char* name;
    // Handed to retrieve() by position, so the order must follow the object's own argument list.
    // An empty vector stands for an object that takes no arguments.
    std::vector<Value> arguments;
};

// The records inserted by hand in the retrieve test are dated June 2020 and so fall inside this
// period; moving either end past them would make the date-bound objects miss them.
const Date k_from(2000, 1, 1);
const Date k_to(2030, 1, 1);

// An object added here also needs an entry in the known table of
// EachSelectListsTheRowsItIsMeantFor, which checks that both have the same size and looks each
// name up. Objects whose argument is an empty string get a real order or complaint number there;
// the ones with percent signs are expected to find their record with the arguments as listed.
std::vector<ObjectCase> all_objects() {
    return {
        {"dw_car_crm_shouhou_list", {Value(k_from), Value(k_to), Value("%"), Value("%")}},
        {"dw_car_crm_shouhou_genzong_main", {Value(k_from), Value(k_to), Value("%%"), Value("%%"), Value("%%")}},
        {"dw_car_crm_shouhou_xinxi_main", {Value("")}},
        {"dw_car_crm_shouhou_genzong", {Value("")}},
        {"dw_car_crm_shouhou_genzong_detail", {Value("")}},
        {"dw_car_crm_shouhou_genzong_search", {Value(k_from), Value(k_to), Value("%%"), Value("%%")}},
        {"dw_car_crm_shouhou_tousu_main", {Value("%")}},
        {"dw_car_crm_shouhou_tousu_detail2", {Value("%")}},
        {"dw_car_crm_shouhou_tousu_chuli_detail", {Value("%")}},
        {"dw_car_crm_shouhou_tousu_find", {}},
        {"dw_car_crm_shouhou_tousu_main_add", {Value("%")}},
        {"d_car_crm_shouhou_tousu_print", {Value("")}},
    };
}

// The expression part of a "default~texpression" colour.
std::string colour_expression(const rt::dw::Definition& d, const char* object) {
    // An empty result covers three cases: no object of that name, an object that is neither a
    // column nor a computed field, and a colour without an expression. The caller asserts that the
    // result is not empty before evaluating it.
    const rt::dw::Object* o = d.find_object(object);
    if (o == nullptr)
        return "";
    if (const auto* c = dynamic_cast<const rt::dw::ColumnObject*>(o))
        return c->background.color.expression;
    if (const auto* c = dynamic_cast<const rt::dw::ComputeObject*>(o))
        return c->background.color.expression;
    return "";
}

TEST(FollowUpAndComplaintObjects, EachIsRegisteredParsesAndSurvivesAWriteAndReRead) {
    for (const ObjectCase& c : all_objects()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(library().find_resource(c.name) != nullptr);
        rt::dw::LookupResult found = rt::dw::find_object(library(), c.name);
        ASSERT_NE(found.definition, nullptr) << found.error;
        // Equality is checked twice. The re-read definition must equal the one from the library,
        // and writing it again must give exactly the same text, so the writer has to be stable as
        // well as lossless for what the comparison sees.
        std::string written = rt::dw::write_syntax(*found.definition);
        rt::dw::ParseResult again = rt::dw::parse_syntax(written);
        ASSERT_TRUE(again.ok()) << again.error.text();
        EXPECT_TRUE(*again.definition == *found.definition);
        EXPECT_EQ(rt::dw::write_syntax(*again.definition), written);
    }
}

TEST(FollowUpAndComplaintObjects, UpdateSettingsIdentifyTheRowsTheWindowsWrite) {
    struct Case {
        const char* name;
        // Compared through value_or(""), so a definition without an update table and one with an
        // empty name both satisfy an empty entry.
        const char* table; // "" when the object is never updated
        // Listed in the order in which the columns stand in the definition, since vectors compare
        // element by element: by_2 then xh passes where xh then by_2 would fail.
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"dw_car_crm_shouhou_list", "VQ_kvrp_repair_shouhou_service", {"cp", "xh", "yw_code"}},
        {"dw_car_crm_shouhou_genzong_main", "", {}},
        {"dw_car_crm_shouhou_xinxi_main", "VQ_kvrp_repair_shouhou_service", {"by_2", "xh"}},
        {"dw_car_crm_shouhou_genzong", "VQ_kvrp_repair_shouhou_genzong", {"yw_code"}},
        {"dw_car_crm_shouhou_genzong_detail", "VQ_kvrp_repair_shouhou_service", {"by_2", "by_1"}},
        {"dw_car_crm_shouhou_genzong_search", "", {}},
        {"dw_car_crm_shouhou_tousu_main", "VQ_kvrp_repair_shouhou_tousu", {"yw_code"}},
        {"dw_car_crm_shouhou_tousu_detail2", "VQ_kvrp_repair_shouhou_tousu_bz", {"xh", "yw_code"}},
        {"dw_car_crm_shouhou_tousu_chuli_detail", "VQ_kvrp_repair_shouhou_tousu_bz", {"xh", "yw_code"}},
        {"dw_car_crm_shouhou_tousu_find", "", {}},
        {"dw_car_crm_shouhou_tousu_main_add", "VQ_kvrp_repair_shouhou_tousu", {"yw_code"}},
        {"d_car_crm_shouhou_tousu_print", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = rt::dw::find_object(library(), c.name);
        ASSERT_NE(found.definition, nullptr) << found.error;
        const rt::dw::Table& table = found.definition->table();
        EXPECT_EQ(table.update_table.value_or(""), c.table);
        std::vector<std::string> keys;
        for (const auto& column : table.columns) {
            if (column.key)
                keys.push_back(column.name);
            // An identity value comes from the database on insert, so such a column must stay out
            // of the update list whether or not it is also a key.
            if (column.identity) {
                EXPECT_FALSE(column.update) << column.name << " is assigned by the database";
            }
        }
        EXPECT_EQ(keys, c.keys);
    }
    // The lines grid of reception never writes the solution; the handling grid does.
    auto reception = rt::dw::find_object(library(), "dw_car_crm_shouhou_tousu_detail2").definition;
    auto handling = rt::dw::find_object(library(), "dw_car_crm_shouhou_tousu_chuli_detail").definition;
    ASSERT_TRUE(reception && handling);
    EXPECT_FALSE(reception->column(reception->column_id("jjfa"))->update);
    EXPECT_TRUE(handling->column(handling->column_id("jjfa"))->update);
}

TEST(FollowUpAndComplaintObjects, FollowUpListHasNoNumericColumnForTheGraphWizard) {
    auto found = rt::dw::find_object(library(), "dw_car_crm_shouhou_genzong_main");
    ASSERT_NE(found.definition, nullptr) << found.error;
    // The test is a whitelist: a column of any kind other than Char or DateTime fails, including
    // one added to the select later.
    for (const auto& column : found.definition->table().columns) {
        SCOPED_TRACE(column.name);
        using K = rt::dw::ColumnTypeKind;
        EXPECT_TRUE(column.type.kind == K::Char || column.type.kind == K::DateTime);
    }
}

TEST(FollowUpAndComplaintObjects, EveryDetailObjectOfTheFollowUpGridsPaintsTheRowColour) {
    // An object of its own opaque colour would hide a colour given to the band alone.
    const std::string expected = "if(getrow()=currentRow(),RGB(102,147,251) ,rgb(255,255,255))";
    for (const char* name : {"dw_car_crm_shouhou_list", "dw_car_crm_shouhou_genzong_main",
                             "dw_car_crm_shouhou_xinxi_main", "dw_car_crm_shouhou_genzong_search"}) {
        SCOPED_TRACE(name);
        auto found = rt::dw::find_object(library(), name);
        ASSERT_NE(found.definition, nullptr) << found.error;
        int painted = 0;
        for (const auto& object : found.definition->objects()) {
            // Only the detail band is repeated per row, so headers and footers are free to use
            // other colours.
            if (object->band.kind != rt::dw::BandKind::Detail)
                continue;
            const rt::dw::Background* background = nullptr;
            if (const auto* c = dynamic_cast<const rt::dw::ColumnObject*>(object.get()))
                background = &c->background;
            else if (const auto* k = dynamic_cast<const rt::dw::ComputeObject*>(object.get()))
                background = &k->background;
            // Objects that are neither columns nor computed fields leave the pointer null and are
            // passed over, so they are not counted as painted.
            if (background == nullptr)
                continue;
            ++painted;
            EXPECT_EQ(background->mode.value, "2") << object->name;
            EXPECT_EQ(background->color.expression, expected) << object->name;
        }
        // Guards against an empty pass: if no detail object were found, the loop would check
        // nothing and the test would still succeed.
        EXPECT_GT(painted, 10);
    }
}

TEST(FollowUpAndComplaintObjects, SummaryIsARuledTableWithEveryHeaderAndCellFramed) {
    auto found = rt::dw::find_object(library(), "dw_car_crm_shouhou_genzong_search");
    ASSERT_NE(found.definition, nullptr) << found.error;
    int headers = 0;
    int cells = 0;
    for (const auto& object : found.definition->objects()) {
        if (const auto* t = dynamic_cast<const rt::dw::TextObject*>(object.get())) {
            // Texts outside the header band are skipped, so captions elsewhere neither count nor
            // need a frame. Columns are counted whatever their band.
            if (t->band.kind != rt::dw::BandKind::Header)
                continue;
            ++headers;
            EXPECT_EQ(t->border.value, "2") << t->name;
        } else if (const auto* c = dynamic_cast<const rt::dw::ColumnObject*>(object.get())) {
            ++cells;
            EXPECT_EQ(c->border.value, "2") << c->name;
        }
    }
    // Ten plain headers, five group captions and nineteen answer headers; ten columns and nineteen answers.
    EXPECT_EQ(headers, 34);
    EXPECT_EQ(cells, 28);
}

class FollowUpAndComplaintRetrieve : public db::test::DatabaseFixture {
protected:
    std::string_view ddl() const override { return schema::ddl(); }

    void SetUp() override {
        db::test::DatabaseFixture::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function, so its failure
        // has to be asked for here; otherwise the fill would go on against a database that was not
        // set up.
        if (HasFatalFailure())
            return;
        fill_from_file([](sqlite3* raw) { shopdata::fill(raw, shopdata::Options{}); });
    }

    // Returns void because ASSERT_NE can only be used in a function without a return value. The
    // engine gets the same sqlca the tests use for their own SQL, so both work through one
    // connection.
    void show(Engine& engine, const char* name) {
        rt::dw::LookupResult found = rt::dw::find_object(library(), name);
        ASSERT_NE(found.definition, nullptr) << found.error;
        engine.set_definition(*found.definition, name);
        engine.set_trans_object(&sqlca);
    }

    // Folds a failed select and a null value into an empty string. An aggregate such as max() over
    // no rows still returns one row holding null, so a search without a match also ends up here as
    // empty.
    std::string first_text(const char* sql) {
        std::string out;
        bool is_null = true;
        if (sqlca.select_into(sql, {}, {rt::sql::Into(out, is_null)}) != 0 || is_null)
            out.clear();
        return out;
    }

    std::int32_t count(const char* sql, std::initializer_list<Value> args = {}) {
        // Starts at -1, which no count(*) can return, so a failed query cannot pass for an empty
        // table in the caller's comparison.
        std::int32_t n = -1;
        EXPECT_EQ(sqlca.select_into(sql, args, {n}), 0) << sql << ": " << sqlca.sql_err_text();
        return n;
    }
};

// Every object retrieves on the workshop schema and lists the record put in for it: an
// unassigned follow-up, a followed-up one with its questionnaire, and a complaint with one line.
TEST_F(FollowUpAndComplaintRetrieve, EachSelectListsTheRowsItIsMeantFor) {
    // The assertion leaves only the lambda, so a failing insert is reported with its SQL text
    // while the later statements still run.
    const auto run = [&](const char* sql) { ASSERT_EQ(sqlca.execute(sql), 0) << sql << ": " << sqlca.sql_err_text(); };
    // by_1 is left out and stays null, which is what makes this order unassigned. The second order
    // sets by_1, a status and a follow-up date.
    run("insert into VQ_kvrp_repair_shouhou_service ( by_2, cp, cz, js_date, gzsx, xszt ) values ( 'WX-FU-1', "
        "'测A0001', '测试车主', '2020-06-02 10:00:00', 1, 1 )");
    run("insert into VQ_kvrp_repair_shouhou_service ( by_2, by_1, cp, cz, sm, js_date, gz_date, gzsx, xszt ) values ( "
        "'WX-FU-2', '测试员', '测A0002', '测试车主', '已跟踪', '2020-06-02 10:00:00', '2020-06-05 10:00:00', 1, 1 )");
    run("insert into VQ_kvrp_repair_shouhou_genzong ( yw_code, \"很好\" ) values ( 'WX-FU-2', 1 )");
    run("insert into VQ_kvrp_repair_shouhou_tousu ( yw_code, ts_name, ts_date, sh ) values ( 'TS-SMOKE', '测试人', "
        "'2020-06-03 10:00:00', 0 )");
    run("insert into VQ_kvrp_repair_shouhou_tousu_bz ( yw_code, zy ) values ( 'TS-SMOKE', '异响' )");
    ASSERT_EQ(sqlca.commit(), 0);
    struct Known {
        const char* name;
        std::vector<Value> arguments; // none: those of all_objects()
        const char* column;
        const char* value;
    };
    const std::vector<Known> known{
        {"dw_car_crm_shouhou_list", {}, "yw_code", "WX-FU-1"},
        {"dw_car_crm_shouhou_genzong_main", {}, "by_2", "WX-FU-2"},
        {"dw_car_crm_shouhou_xinxi_main", {Value("WX-FU-2")}, "by_2", "WX-FU-2"},
        {"dw_car_crm_shouhou_genzong", {Value("WX-FU-2")}, "yw_code", "WX-FU-2"},
        {"dw_car_crm_shouhou_genzong_detail", {Value("WX-FU-2")}, "by_2", "WX-FU-2"},
        {"dw_car_crm_shouhou_genzong_search", {}, "by_2", "WX-FU-2"},
        {"dw_car_crm_shouhou_tousu_main", {}, "yw_code", "TS-SMOKE"},
        {"dw_car_crm_shouhou_tousu_detail2", {}, "yw_code", "TS-SMOKE"},
        {"dw_car_crm_shouhou_tousu_chuli_detail", {}, "yw_code", "TS-SMOKE"},
        {"dw_car_crm_shouhou_tousu_find", {}, "yw_code", "TS-SMOKE"},
        {"dw_car_crm_shouhou_tousu_main_add", {}, "yw_code", "TS-SMOKE"},
        {"d_car_crm_shouhou_tousu_print", {Value("TS-SMOKE")}, "yw_code", "TS-SMOKE"},
    };
    ASSERT_EQ(known.size(), all_objects().size());
    for (const ObjectCase& c : all_objects()) {
        SCOPED_TRACE(c.name);
        // One side is turned into a std::string so that the characters are compared; two const
        // char pointers would compare addresses.
        const auto k = std::find_if(known.begin(), known.end(), [&](const Known& x) { return c.name == std::string(x.name); });
        ASSERT_NE(k, known.end());
        // For example, dw_car_crm_shouhou_genzong uses WX-FU-2 from the known table instead of its
        // default empty string, while dw_car_crm_shouhou_tousu_main keeps its default percent
        // sign. For dw_car_crm_shouhou_tousu_find both vectors are empty, so either choice gives a
        // retrieve without arguments.
        const std::vector<Value>& arguments = k->arguments.empty() ? c.arguments : k->arguments;
        Engine engine;
        show(engine, c.name);
        ASSERT_GE(engine.retrieve(std::span<const Value>(arguments)), 1) << sqlca.sql_err_text();
        bool found = false;
        // Rows count from 1. The generated data may list other rows first, so the whole result is
        // searched until the known record turns up, and a null is ruled out before the value is
        // turned into text.
        for (long r = 1; r <= engine.row_count() && !found; ++r) {
            const Value v = engine.item(r, k->column);
            found = !v.is_null() && rt::string_of(v) == k->value;
        }
        EXPECT_TRUE(found) << k->column << " " << k->value;
    }
}

TEST_F(FollowUpAndComplaintRetrieve, GridsPaintTheCurrentRowBlueAndTheOthersWhite) {
    struct Case {
        const char* name;
        std::vector<Value> arguments;
        // Names one object whose expression stands for the row; that every detail object of the
        // follow-up grids carries the same expression is checked separately on the definitions.
        const char* object; // nullptr: the detail band carries the colour
    };
    const Case cases[] = {
        {"dw_car_crm_shouhou_list", {Value(k_from), Value(k_to), Value("%"), Value("%")}, nullptr},
        {"dw_car_crm_shouhou_genzong_main", {Value(k_from), Value(k_to), Value("%%"), Value("%%"), Value("%%")}, "by_2"},
        {"dw_car_crm_shouhou_genzong_search", {Value(k_from), Value(k_to), Value("%%"), Value("%%")}, "compute_1"},
        {"dw_car_crm_shouhou_tousu_find", {}, "yw_code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        show(engine, c.name);
        // Two rows are the least that can show both colours.
        ASSERT_GE(engine.retrieve(std::span<const Value>(c.arguments)), 2) << sqlca.sql_err_text();
        std::string expression = c.object ? colour_expression(engine.definition(), c.object)
                                          : engine.definition().part().detail.color.expression;
        ASSERT_FALSE(expression.empty());
        // With row 2 current, evaluating for row 2 makes getrow() equal currentRow() and must give
        // 16487270, while evaluating the same expression for row 1 must give 16777215.
        ASSERT_EQ(engine.set_row(2), 1);
        EXPECT_EQ(rt::to_longlong(engine.evaluate(expression, 2)), k_current_row_colour);
        EXPECT_EQ(rt::to_longlong(engine.evaluate(expression, 1)), k_white);
    }
}

TEST_F(FollowUpAndComplaintRetrieve, AssignmentListOffersUnassignedRowsOnlyAndStartsNewRowsInForce) {
    Engine engine;
    show(engine, "dw_car_crm_shouhou_list");
    long rows = engine.retrieve({Value(k_from), Value(k_to), Value("%"), Value("%")});
    ASSERT_GT(rows, 0) << sqlca.sql_err_text();
    for (long r = 1; r <= rows; ++r) {
        EXPECT_TRUE(engine.item(r, "by_1").is_null());
        // Retrieved rows carry 0 in the tick column xz, whereas the inserted row below has null
        // there: the 0 comes with the select and is not an initial value of the column. gzsx and
        // xszt, by contrast, must start at 1 on a new row.
        EXPECT_EQ(rt::to_longlong(engine.item(r, "xz")), 0);
    }
    long added = engine.insert_row(0);
    ASSERT_GT(added, 0);
    EXPECT_EQ(rt::to_longlong(engine.item(added, "gzsx")), 1);
    EXPECT_EQ(rt::to_longlong(engine.item(added, "xszt")), 1);
    EXPECT_TRUE(engine.item(added, "xz").is_null());
    // The status word shows through its code table.
    ASSERT_EQ(engine.set_item(1, "sm", Value("回访过,异常")), 1);
    EXPECT_EQ(engine.display_text(1, "sm"), "回访过,异常");
}

TEST_F(FollowUpAndComplaintRetrieve, AssignedRowsAreWrittenByOneSaveAndLeaveTheList) {
    Engine engine;
    show(engine, "dw_car_crm_shouhou_list");
    // Kept in a named variable because the same arguments are needed again after the save, and the
    // two row counts are only comparable for an identical retrieve.
    const std::initializer_list<Value> period{Value(k_from), Value(k_to), Value("%"), Value("%")};
    long rows = engine.retrieve(period);
    ASSERT_GE(rows, 2) << sqlca.sql_err_text();
    // Read before the save, because after the second retrieve row 2 is a different order. The list
    // shows under yw_code what the table stores in by_2, which is why the count below searches
    // by_2.
    const std::string order = engine.item(2, "yw_code").as_string();
    // The tick is not written; the WHERE clause compares every updatable column, nulls included.
    engine.set_item(2, "xz", Value(std::int32_t{1}));
    engine.set_item(2, "by_1", Value("张工"));
    engine.set_item(2, "sm", Value("未回访"));
    ASSERT_EQ(engine.update(), 1) << sqlca.sql_err_text();
    ASSERT_EQ(sqlca.commit(), 0);
    EXPECT_EQ(count("select count ( * ) from VQ_kvrp_repair_shouhou_service where by_2 = :n and by_1 = '张工' and sm = '未回访'",
                    {Value(order)}),
              1);
    // Setting by_1 takes the order out of the unassigned rows, so exactly one row fewer comes
    // back: with 8 rows before, 7 remain.
    EXPECT_EQ(engine.retrieve(period), rows - 1);
}

TEST_F(FollowUpAndComplaintRetrieve, ComplaintListShowsNewestFirstWithTypeTextsAndAuditTicks) {
    Engine engine;
    show(engine, "dw_car_crm_shouhou_tousu_find");
    long rows = engine.retrieve();
    // Equal to the full table count, so the list must neither drop complaints nor repeat them
    // through a join.
    ASSERT_EQ(rows, count("select count ( * ) from VQ_kvrp_repair_shouhou_tousu")) << sqlca.sql_err_text();
    ASSERT_GE(rows, 2);
    for (long r = 2; r <= rows; ++r) {
        // The two names refer to the position in the list, not to time: the row above must have
        // the same or a more recent date. Equal dates are allowed, so ties may come in either
        // order.
        Value earlier = engine.item(r - 1, "ts_date");
        Value later = engine.item(r, "ts_date");
        ASSERT_FALSE(earlier.is_null() || later.is_null());
        EXPECT_GE(earlier.as<rt::DateTime>(), later.as<rt::DateTime>()) << "row " << r;
    }
    const char* const types[] = {"服务质量", "维修质量", "维修价格", "维修时间", "配件质量", "其他"};
    // The code is stored as text counting from 1 while the array counts from 0, so code "2" must
    // show types[1], 维修质量. Each code is set on row 1 in turn and never saved, so the check does
    // not depend on which types the generated data contains.
    for (int code = 1; code <= 6; ++code) {
        SCOPED_TRACE(code);
        ASSERT_EQ(engine.set_item(1, "ts_lx", Value(std::to_string(code))), 1);
        EXPECT_EQ(engine.display_text(1, "ts_lx"), types[code - 1]);
    }
    const rt::dw::Object* sh = engine.definition().find_object("sh");
    ASSERT_NE(sh, nullptr);
    const auto& edit = static_cast<const rt::dw::ColumnObject*>(sh)->edit;
    EXPECT_EQ(edit.kind, rt::dw::EditStyleKind::CheckBox);
    EXPECT_EQ(edit.on_value, "1");
    EXPECT_EQ(edit.off_value, "0");
}

TEST_F(FollowUpAndComplaintRetrieve, SummaryShowsEachAnswerUnderItsOwnHeader) {
    Engine engine;
    show(engine, "dw_car_crm_shouhou_genzong_search");
    long rows = engine.retrieve({Value(k_from), Value(k_to), Value("%%"), Value("%%")});
    ASSERT_GT(rows, 0) << sqlca.sql_err_text();
    const std::string order = engine.item(1, "by_2").as_string();
    for (const char* answer : {"部分付费", "全部付费", "很好", "其他2"}) {
        SCOPED_TRACE(answer);
        // Answer columns carry the table name as a prefix, except 其他2, which stands alone. So 很好
        // is read from vq_kvrp_repair_shouhou_genzong_很好 with the header object of that name plus
        // _t, while 其他2 uses 其他2_t, whose text must be 其他 without the digit.
        std::string column = std::string(answer) == "其他2" ? std::string(answer)
                                                             : std::string("vq_kvrp_repair_shouhou_genzong_") + answer;
        std::string sql = std::string("select max ( ") + answer +
                          " ) from VQ_kvrp_repair_shouhou_genzong where yw_code = :n";
        // A starting value of -1 differs from the answers 0 and 1, so a value that was never
        // filled in cannot match by accident.
        std::int32_t stored = -1;
        ASSERT_EQ(sqlca.select_into(sql, {Value(order)}, {stored}), 0) << sqlca.sql_err_text();
        EXPECT_EQ(rt::to_longlong(engine.item(1, column)), stored);
        // The header text of the column is its own answer.
        const rt::dw::Object* header = engine.definition().find_object(column + "_t");
        ASSERT_NE(header, nullptr);
        const std::string& text = static_cast<const rt::dw::TextObject*>(header)->text;
        EXPECT_EQ(text, std::string(answer) == "其他2" ? std::string("其他") : std::string(answer));
    }
    // If compute_2 does not exist, the expression falls back to an empty string literal, so the
    // test fails on the comparison instead of dereferencing a null pointer. With 12 rows the
    // expected text is 共12行数据.
    EXPECT_EQ(engine.evaluate(engine.definition().find_object("compute_2")
                                  ? static_cast<const rt::dw::ComputeObject*>(engine.definition().find_object("compute_2"))->expression
                                  : std::string("''"),
                              1),
              Value("共" + std::to_string(rows) + "行数据"));
}

TEST_F(FollowUpAndComplaintRetrieve, FollowUpEntrySavesQuestionnaireAndStatus) {
    // Picks an order that is assigned but not yet followed up. max() reduces the candidates to
    // one, and the status and questionnaire checks below all refer to it.
    const std::string order = first_text(
        "select max ( by_2 ) from VQ_kvrp_repair_shouhou_service where by_1 is not null and sm = '未回访'");
    ASSERT_FALSE(order.empty());
    // The order must not have a questionnaire yet, so that the row inserted below is its first and
    // the final count of 1 is not met by older data.
    ASSERT_EQ(count("select count ( * ) from VQ_kvrp_repair_shouhou_genzong where yw_code = :n", {Value(order)}), 0);

    Engine answers;
    show(answers, "dw_car_crm_shouhou_genzong");
    long row = answers.insert_row(0);
    EXPECT_EQ(rt::to_longlong(answers.item(row, "好")), 0);
    // The new row has no link to the order until this is set; the counts below find the
    // questionnaire by this value.
    answers.set_item(row, "yw_code", Value(order));
    answers.set_item(row, "很好", Value(std::int32_t{1}));
    Engine record;
    show(record, "dw_car_crm_shouhou_genzong_detail");
    ASSERT_GE(record.retrieve({Value(order)}), 1) << sqlca.sql_err_text();
    record.set_item(1, "sm", Value("已跟踪"));
    // Questionnaire and status are saved by two engines but committed once, so both changes belong
    // to the same transaction.
    ASSERT_EQ(answers.update(), 1) << sqlca.sql_err_text();
    ASSERT_EQ(record.update(), 1) << sqlca.sql_err_text();
    ASSERT_EQ(sqlca.commit(), 0);

    // A later save updates the same questionnaire row through its number.
    answers.set_item(row, "很好", Value(std::int32_t{0}));
    answers.set_item(row, "一般", Value(std::int32_t{1}));
    ASSERT_EQ(answers.update(), 1) << sqlca.sql_err_text();
    ASSERT_EQ(sqlca.commit(), 0);
    // Both changes of the second save are tested in one condition: the new answer must be stored
    // and the earlier one reset to 0.
    EXPECT_EQ(count("select count ( * ) from VQ_kvrp_repair_shouhou_genzong where yw_code = :n and 一般 = 1 and 很好 = 0",
                    {Value(order)}),
              1);
    EXPECT_EQ(count("select count ( * ) from VQ_kvrp_repair_shouhou_service where by_2 = :n and sm = '已跟踪'",
                    {Value(order)}),
              1);
}

TEST_F(FollowUpAndComplaintRetrieve, NewComplaintStartsUnauditedAndSavesWithItsLines) {
    Engine card;
    show(card, "dw_car_crm_shouhou_tousu_main");
    // An unknown number must give 0 rows, not a failure; the card for a new complaint is then
    // filled by inserting a row into the empty result.
    ASSERT_EQ(card.retrieve({Value("TS-none")}), 0) << sqlca.sql_err_text();
    long row = card.insert_row(0);
    EXPECT_EQ(rt::to_longlong(card.item(row, "sh")), 0);
    card.set_item(row, "yw_code", Value("TS9901010001"));
    card.set_item(row, "ts_name", Value("王先生"));
    card.set_item(row, "ts_lx", Value("2"));
    EXPECT_EQ(card.display_text(row, "ts_lx"), "维修质量");
    Engine lines;
    show(lines, "dw_car_crm_shouhou_tousu_detail2");
    ASSERT_EQ(lines.retrieve({Value("TS9901010001")}), 0);
    long line = lines.insert_row(0);
    // Lines belong to a complaint only through this number, so it has to be set on each new line
    // with the same value as on the card.
    lines.set_item(line, "yw_code", Value("TS9901010001"));
    lines.set_item(line, "zy", Value("更换的配件有异响"));
    ASSERT_EQ(card.update(), 1) << sqlca.sql_err_text();
    ASSERT_EQ(lines.update(), 1) << sqlca.sql_err_text();
    ASSERT_EQ(sqlca.commit(), 0);
    EXPECT_FALSE(card.item(row, "xh").is_null()) << "the identity is read back";

    // Fresh engines read the saved data back through other objects, so the values come from the
    // database and not from the buffers that were just edited.
    Engine again;
    show(again, "dw_car_crm_shouhou_tousu_chuli_detail");
    ASSERT_EQ(again.retrieve({Value("TS9901010001")}), 1) << sqlca.sql_err_text();
    EXPECT_EQ(again.item(1, "zy"), Value("更换的配件有异响"));
    Engine print;
    show(print, "d_car_crm_shouhou_tousu_print");
    // One complaint with one line must print as a single row. Its complaint columns carry the
    // table name as a prefix, and sh, never set by the test, must arrive as the 0 the card started
    // with.
    ASSERT_EQ(print.retrieve({Value("TS9901010001")}), 1) << sqlca.sql_err_text();
    EXPECT_EQ(print.display_text(1, "vq_kvrp_repair_shouhou_tousu_ts_lx"), "维修质量");
    EXPECT_EQ(rt::to_longlong(print.item(1, "vq_kvrp_repair_shouhou_tousu_sh")), 0);
}

} // namespace
