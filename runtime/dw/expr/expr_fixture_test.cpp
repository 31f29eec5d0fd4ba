// The test table behind the expression tests (see expr_fixture.h) and the test registry with
// stand-ins for the host's global functions.

#include "runtime/dw/expr/expr_fixture.h"

#include "runtime/dw/expr/evaluator.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"

#include <stdexcept>

namespace rt::expr::fixture {

namespace {

// This and the three helpers after it dereference the parse result without a check, so they take
// only literals that are valid for their type.
Value dec(const char* text) { return Value(*Decimal::parse(text)); }
Value date(const char* text) { return Value(*parse_date(text)); }
Value datetime(const char* text) { return Value(*parse_datetime(text)); }
Value time(const char* text) { return Value(*parse_time(text)); }
Value lng(std::int32_t v) { return Value(v); }
// Nulls are typed, so a missing cell still carries the type of its column.
Value null(ValueType t) { return Value::null(t); }

} // namespace

const FunctionRegistry& test_registry()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every table and bound expression that uses it.
    static const FunctionRegistry registry = [] {
        FunctionRegistry r = FunctionRegistry::with_builtins();
        r.add_host_function("gf_zgs", {}, ValueType::String, [](const CallFrame&) { return Value("某某汽车服务有限公司"); });
        r.add_host_function("gf_gs", {}, ValueType::String, [](const CallFrame&) { return Value("维修车间"); });
        r.add_host_function("gf_czr", {}, ValueType::String, [](const CallFrame&) { return Value("张三"); });
        r.add_host_function("f_amount_upper", {ArgKind::Number}, ValueType::String, [](const CallFrame& f) {
            // A null amount gives a null string instead of the prefix alone, so null passes on
            // through the call.
            if (f[0].is_null())
                return Value::null(ValueType::String);
            return Value("大写" + string_of(f[0]));
        });
        return r;
    }();
    return registry;
}

// Columns are added before computed fields, because add_computed binds at once and has to find the
// names it uses. Row 3 is null in most columns, giving the cases one row to test nulls on.
TestTable TestTable::standard()
{
    using VT = ValueType;
    TestTable t;
    t.add_column("id", VT::Long, {lng(1), lng(2), lng(3), lng(4), lng(5)});
    t.add_column("mc", VT::String, {Value("京A12345"), Value("沪B54321"), null(VT::String), Value("京C00001"), Value("abc")});
    t.add_column("je", VT::Decimal, {dec("10.50"), dec("20.25"), null(VT::Decimal), dec("30"), dec("0.25")});
    // Null in row 2, where je has a value, while row 3 is the reverse. Expressions over both
    // columns thus meet each one missing alone.
    t.add_column("cb", VT::Decimal, {dec("5"), null(VT::Decimal), dec("1.5"), dec("10"), dec("0")});
    t.add_column("qty", VT::Long, {lng(3), lng(0), null(VT::Long), lng(7), lng(10)});
    t.add_column("rate", VT::Double, {Value(0.5), Value(1.25), null(VT::Double), Value(2.0), Value(-1.5)});
    t.add_column("js_date", VT::Date,
                 {date("2026-01-05"), date("2026-02-28"), null(VT::Date), date("2025-12-31"), date("2026-01-05")});
    t.add_column("gz_time", VT::DateTime,
                 {datetime("2026-01-05 10:00:00"), datetime("2026-02-28 23:59:00"), null(VT::DateTime),
                  datetime("2025-12-31 00:00:00"), datetime("2026-01-05 08:30:00")});
    t.add_column("t", VT::Time, {time("10:00:00"), time("23:59:00"), null(VT::Time), time("00:00:00"), time("08:30:15")});
    t.add_column("bz", VT::String, {Value("y"), Value("n"), null(VT::String), Value("y"), Value("")});
    t.add_column("部分付费", VT::Decimal, {dec("1"), dec("2"), dec("3"), null(VT::Decimal), dec("4")});
    t.add_column("sh", VT::Long, {lng(1), lng(0), null(VT::Long), lng(1), lng(2)});
    t.add_column("ts_lx", VT::String, {Value("1"), Value("2"), null(VT::String), Value("3"), Value("1")});
    // Code 3, held by row 4, has no entry on purpose of the lookup: lookup_display then returns
    // the code's own text.
    t.set_code_table("ts_lx", {{"1", "质量投诉"}, {"2", "服务投诉"}});
    // Two groups, rows 1 to 2 and rows 3 to 5. With pages of three rows, 1 to 3 and 4 to 5, group
    // and page ranges differ and cannot be mistaken for each other.
    t.set_groups({1, 3});
    t.set_rows_per_page(3);
    t.set_selected({2, 4});
    // Treats a missing side as 0: row 2 gives 20.25 - 0 = 20.25 and row 3 gives 0 - 1.5 = -1.5.
    t.add_computed("margin", "if(isnull(je),0,je) - if(isnull(cb),0,cb)", test_registry());
    // The null in row 3 is skipped: 10.50 + 20.25 + 30 + 0.25 = 61.00. It must come before
    // upper_total, which uses it by name.
    t.add_computed("zje", "sum(je for all)", test_registry());
    t.add_computed("upper_total", "f_amount_upper(zje)", test_registry());
    return t;
}

void TestTable::add_column(std::string name, ValueType type, std::vector<Value> values)
{
    // The longest column sets the row count. This has to run before the values are moved into the
    // column on the next line.
    m_rows = std::max(m_rows, static_cast<long>(values.size()));
    m_columns.push_back(Column{std::move(name), type, std::move(values), {}});
}

void TestTable::set_code_table(std::string_view column, std::map<std::string, std::string> table)
{
    // An unknown name gives index -1, which turns into a huge unsigned number, so at() throws
    // std::out_of_range.
    m_columns.at(static_cast<std::size_t>(column_index(column))).code_table = std::move(table);
}

void TestTable::add_computed(std::string name, std::string expression, const FunctionRegistry& registry,
                             const BindOptions& options)
{
    // The name is known before its expression is bound, so a field can (wrongly) use itself.
    m_computed.push_back(Computed{std::move(name), std::nullopt, ValueType::None});
    BindResult bound = compile(expression, *this, registry, options);
    // A field that does not bind is a mistake in the test setup, so it throws logic_error instead
    // of the RuntimeError that cases may expect.
    if (bound.has_error())
        throw std::logic_error("computed field does not bind: " + bound.error().to_string());
    // The type is read before take() hands the expression over. Fields added later see this type
    // through find_name; while the field itself was being bound it was still None.
    m_computed.back().type = bound.expr().type();
    m_computed.back().expr.emplace(bound.take());
}

void TestTable::set_value(std::string_view column, long row, Value v)
{
    m_columns.at(static_cast<std::size_t>(column_index(column))).values.at(static_cast<std::size_t>(row - 1)) = std::move(v);
    // Aggregates cached from the old cell would otherwise live on: raising je in row 1 by 1 must
    // turn zje from 61.00 into 62.00.
    invalidate_cache();
}

int TestTable::column_index(std::string_view name) const
{
    // Names match without regard to case, and the first of two equal names wins.
    std::string key = lower(name);
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (lower(m_columns[i].name) == key)
            return static_cast<int>(i);
    return -1;
}

std::optional<NameBinding> TestTable::find_name(std::string_view name) const
{
    // Columns are searched first, so a column hides a computed field of the same name.
    if (int i = column_index(name); i >= 0)
        return NameBinding{NameKind::Column, i, m_columns[static_cast<std::size_t>(i)].type};
    std::string key = lower(name);
    for (std::size_t i = 0; i < m_computed.size(); ++i)
        if (lower(m_computed[i].name) == key)
            return NameBinding{NameKind::Computed, static_cast<int>(i), m_computed[i].type};
    return std::nullopt;
}

std::optional<NameBinding> TestTable::find_column_number(int number) const
{
    // Column numbers start at 1 and indexes at 0: number 3 is index 2. Computed fields have no
    // number here.
    if (number < 1 || number > static_cast<int>(m_columns.size()))
        return std::nullopt;
    return NameBinding{NameKind::Column, number - 1, m_columns[static_cast<std::size_t>(number - 1)].type};
}

Value TestTable::column_value(int column, long row)
{
    ++m_cell_reads;
    const Column& c = m_columns.at(static_cast<std::size_t>(column));
    if (row < 1 || row > static_cast<long>(c.values.size()))
        throw RuntimeError("row " + std::to_string(row) + " does not exist");
    return c.values[static_cast<std::size_t>(row - 1)];
}

const Value* TestTable::column_cell(int column, long row)
{
    const Column& c = m_columns.at(static_cast<std::size_t>(column));
    // A missing row gives a null pointer, while an empty cell gives a pointer to a null Value;
    // callers must tell the two apart. Here only reads that find a cell are counted.
    if (row < 1 || row > static_cast<long>(c.values.size()))
        return nullptr;
    ++m_cell_reads;
    return &c.values[static_cast<std::size_t>(row - 1)];
}

Value TestTable::computed_value(int computed, long row)
{
    const Computed& c = m_computed.at(static_cast<std::size_t>(computed));
    // Runs with this same table as context, so the nesting count and the aggregate cache are
    // shared with the expression that asked.
    return evaluate(*c.expr, *this, row);
}

RowRange TestTable::group_range(int level, long row)
{
    // Only level 1 has groups; any other level covers the whole table.
    if (level != 1)
        return RowRange{1, m_rows};
    RowRange r{1, m_rows};
    for (std::size_t i = 0; i < m_group_starts.size(); ++i) {
        // Starts ascend, so the last one not past the row wins. For row 4 with starts 1 and 3, the
        // first pass sets 1 to 2 and the second replaces it with 3 to 5.
        if (m_group_starts[i] <= row) {
            r.first = m_group_starts[i];
            r.last = i + 1 < m_group_starts.size() ? m_group_starts[i + 1] - 1 : m_rows;
        }
    }
    return r;
}

RowRange TestTable::page_range(long row)
{
    if (m_rows_per_page <= 0)
        return RowRange{1, m_rows};
    // Integer division finds the page start: with three rows per page, row 5 gives 4 / 3 * 3 + 1 =
    // 4, and the end is cut from 6 to the last row, 5. A row below 1 counts as row 1.
    long first = (std::max(row, 1L) - 1) / m_rows_per_page * m_rows_per_page + 1;
    return RowRange{first, std::min(first + m_rows_per_page - 1, m_rows)};
}

long TestTable::page(long row) { return m_rows_per_page <= 0 ? 1 : (std::max(row, 1L) - 1) / m_rows_per_page + 1; }

// Rounds up so a partly filled page counts: 5 rows at 3 per page give 7 / 3 = 2.
long TestTable::page_count() { return m_rows_per_page <= 0 ? 1 : (m_rows + m_rows_per_page - 1) / m_rows_per_page; }

Value TestTable::lookup_display(int column, long row)
{
    // Goes through column_value, so a lookup counts as a cell read and a missing row throws.
    Value v = column_value(column, row);
    if (v.is_null())
        return Value::null(ValueType::String);
    const Column& c = m_columns.at(static_cast<std::size_t>(column));
    // The table is keyed by the value's default text, so a numeric column can have display texts
    // too.
    auto it = c.code_table.find(string_of(v));
    return Value(it != c.code_table.end() ? it->second : string_of(v));
}

std::string TestTable::describe(std::string_view property)
{
    if (lower(property) == "datawindow.table.select")
        return "select * from t";
    return "!";
}

} // namespace rt::expr::fixture
