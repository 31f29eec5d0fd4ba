// The SQLite connection, its statement cache and its statements: opening and checking a database
// file, binding runtime values, reading columns back in the runtime's types, and the transaction
// commands.

#include "database/sqlite_backend.h"

#include "database/dialect.h"
#include "database/error_codes.h"
#include "database/gbk_text.h"
#include "database/integrity.h"
#include "database/sql_lexer.h"
#include "database/sql_translate.h"
#include "database/users.h"
#include "runtime/core/convert.h"

#include <sqlite3.h>

#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace db {
namespace {

using rt::Value;
using rt::ValueType;
using rt::sql::ColumnInfo;
using rt::sql::Status;
namespace dbcode = rt::sql::dbcode;

// The limit counts idle statements of all texts together, not per text. Core::give_back finalizes
// whatever comes back beyond it.
constexpr size_t max_idle_statements = 256;

// How a cursor's rows go into its host variables: for each column the one typed read that fills
// its variable, decided from the column's type and the variable's type at the first row read into
// variables of those types, and kept with the prepared statement while they stay the same.
struct ReadPlan {
    // One member per typed read that read_planned_row can do. direct_step picks it from the types,
    // and takes_step still tests each stored cell, because SQLite lets a cell's storage class
    // differ from its column's declared type.
    enum class Step : std::uint8_t { Text, Long, LongLong, Double, Decimal, Date, DateTime };
    struct Column {
        Step step;
        int scale; // Decimal: the column's places
    };
    // This list stays filled even when `columns` is emptied. plan_fits then still matches, and a
    // row shape without a direct read is not planned again for every row.
    std::vector<ValueType> wanted; // the variables' types the plan was made for
    std::vector<Column> columns;   // empty: some column has no direct read, the row goes value by value
    // The current row's cells between checking and storing, with the number read while checking.
    struct Cell {
        // Points into the statement's current row, so it must not be used after the next step or
        // reset. read_planned_row fetches it anew for each row.
        sqlite3_value* value;
        sqlite3_int64 whole;
        // Holds the floating value, or NaN for a Decimal cell whose number is in `whole`.
        double real;
    };
    std::vector<Cell> cells;
};

// A prepared statement with what was learnt about it once: its columns and host variables.
struct Prepared {
    // The untranslated text, because SqliteConnection::prepare looks the idle statements up by the
    // text its caller passes.
    std::string key; // the statement text as given (GBK)
    sqlite3_stmt* stmt{nullptr};
    std::vector<ColumnInfo> columns;
    // Entry i names the host variable of SQLite's parameter i + 1; an unnamed parameter has an
    // empty entry, so the size equals the number of values execute expects.
    std::vector<std::string> parameters;
    ReadPlan plan;
    // This destructor is what frees the SQLite statement, on a failed compile, on a full cache and
    // on closing. sqlite3_finalize accepts the null of a Prepared that was not compiled.
    ~Prepared() { sqlite3_finalize(stmt); }
};

// Together with std::equal_to<> this lets the idle map be searched by string_view without building
// a std::string for each prepare. It works because the standard gives a string and a view of the
// same characters the same hash.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class SqliteStatement;

// What a connection and its statements share: the handle, the catalogue and the idle statements.
struct Core {
    // Owned here: close() closes it and sets it to null.
    sqlite3* db{nullptr};
    Catalog catalog;
    // Statements by their given text. The value is a list because several cursors on one text can
    // be open together, each with its own sqlite3_stmt, and all of them may come back. A list can
    // also be empty, since prepare removes entries but leaves the key.
    std::unordered_map<std::string, std::vector<std::unique_ptr<Prepared>>, TextHash, std::equal_to<>> idle;
    size_t idle_count{0};
    // Statements handed out and not yet destroyed. The pointers do not own them; they are kept so
    // that close() can detach statements that outlive the connection.
    std::unordered_set<SqliteStatement*> live;

    void give_back(std::unique_ptr<Prepared> p);
    void close();
};

// Copies the text, so that it survives later calls on the statement; load_catalog needs this while
// it runs a second query. NULL gives an empty string.
std::string column_text(sqlite3_stmt* stmt, int i) {
    const unsigned char* p = sqlite3_column_text(stmt, i);
    int n = sqlite3_column_bytes(stmt, i);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

// The text of a column, valid until the next call on the statement.
std::string_view column_view(sqlite3_stmt* stmt, int i) {
    // The text is asked for before its length: the first call may convert the cell to UTF-8, and
    // the byte count must be that of the converted text.
    const unsigned char* p = sqlite3_column_text(stmt, i);
    int n = sqlite3_column_bytes(stmt, i);
    return p ? std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string_view();
}

} // namespace

// Turns a stored double back into the decimal it was written from, with at most `scale` places.
// Scaling to an integer is tried first, then the shortest text that reads back as the same double,
// and last Decimal's own conversion. Trailing zeros are dropped on the first way: 12.5 at scale 2
// gives mantissa 125 with 1 place.
rt::Decimal stored_decimal(double v, int scale) {
    // The common case without text: a number of at most 15 significant digits and `scale` places
    // or fewer is its mantissa at that scale, when that decimal reads back as the very double.
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // The table of powers ends at 1e15, and infinities and NaN must not reach the casts to an
    // integer below.
    if (scale >= 0 && scale <= 15 && std::isfinite(v)) {
        // Far from the limits of a double's precision a half can only be a near miss, which the
        // check below refuses whichever way it is rounded: rounding there needs no library call.
        const double product = v * powers[scale];
        const double scaled = std::fabs(product) < 1e13 ? static_cast<double>(static_cast<std::int64_t>(product + (product < 0 ? -0.5 : 0.5)))
                                                        : std::nearbyint(product);
        // Below 1e15 the mantissa is exact in a double, and so is each power in the table. The
        // division below is therefore rounded just once and gives the double nearest to that
        // decimal, which makes the comparison with v exact.
        if (std::fabs(scaled) < 1e15) {
            auto m = static_cast<std::int64_t>(scaled);
            // With v = 0.125 and scale 2 the product 12.5 becomes 13, and 13 / 100 is not 0.125,
            // so a value with more places than the column falls through to the text path.
            if (static_cast<double>(m) / powers[scale] == v) {
                int places = scale;
                // For 12.5 at scale 2, m = 1250 becomes 125 and places goes from 2 to 1. Zero ends
                // at 0 places, where the test on `places` stops the loop.
                while (places > 0 && m % 10 == 0) {
                    m /= 10;
                    --places;
                }
                return rt::Decimal::from_parts(m, places);
            }
        }
    }
    char buf[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // so 0.1 gives 1e-01 and not its long binary expansion.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    if (ec == std::errc() && std::isfinite(v)) {
        std::string_view text(buf, static_cast<size_t>(end - buf));
        bool negative = !text.empty() && text[0] == '-';
        if (negative)
            text.remove_prefix(1);
        size_t e = text.find('e');
        if (e != std::string_view::npos) {
            // The shortest form of a double has at most 17 digits, which cannot overflow this
            // type.
            __extension__ __int128 m = 0;
            int digits = 0;
            int fraction = 0;
            bool after_point = false;
            for (size_t i = 0; i < e; ++i) {
                char c = text[i];
                if (c == '.') {
                    after_point = true;
                    continue;
                }
                m = m * 10 + (c - '0');
                ++digits;
                if (after_point)
                    ++fraction;
            }
            int exponent = 0;
            // from_chars does not accept a leading plus sign, so it is stepped over; a minus sign
            // is left for it to read.
            std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
            // 0.125 is written 1.25e-01: m = 125, fraction = 2, exponent = -1, so places = 3 and
            // the value is 125 with 3 places. For 1e+20 places would be -20, which the next test
            // turns away.
            int places = fraction - exponent;
            // A decimal of up to 15 significant digits survives the trip through a double, so
            // digits within this limit can be taken as the number that was stored. Longer ones
            // carry binary noise and go to from_double.
            if (digits <= 15 && places >= 0 && places <= rt::Decimal::max_scale) {
                rt::Decimal d = rt::Decimal::from_parts(negative ? -m : m, places);
                return places > scale ? d.round(scale) : d;
            }
        }
    }
    return rt::Decimal::from_double(v).round(scale);
}

namespace {

// Picks the smaller type that holds the number: 2147483647 comes back as 32 bits, 2147483648 as 64
// bits. The type can thus differ from row to row, and a caller must not assume either.
Value whole_number(sqlite3_int64 v) {
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        return Value(static_cast<std::int32_t>(v));
    return Value(static_cast<std::int64_t>(v));
}

// The value of column `i` of the current row as column `info` says it reads.
Value read_column(sqlite3_stmt* stmt, int i, const ColumnInfo& info) {
    // Asked before any text or blob call on the cell, because SQLite leaves the reported type
    // undefined once such a call has converted the value.
    int storage = sqlite3_column_type(stmt, i);
    if (storage == SQLITE_NULL)
        return info.type == ValueType::None ? Value() : Value::null(info.type);
    // Each case returns when the storage class suits the declared type. Those that break, for
    // example on text in an integer column, go on to the general conversion below.
    switch (info.type) {
    case ValueType::String:
        if (storage == SQLITE_BLOB)
            break;
        return Value(utf8_to_gbk_text(column_view(stmt, i)));
    case ValueType::Integer:
    case ValueType::UInt:
    case ValueType::Long:
    case ValueType::ULong:
    case ValueType::LongLong:
        // A column declared with a 32-bit type can still hold a larger integer in SQLite;
        // whole_number then widens the result instead of cutting it off.
        if (storage == SQLITE_INTEGER)
            return info.type == ValueType::LongLong ? Value(static_cast<std::int64_t>(sqlite3_column_int64(stmt, i)))
                                                    : whole_number(sqlite3_column_int64(stmt, i));
        break;
    case ValueType::Decimal:
        if (storage == SQLITE_INTEGER)
            return Value(rt::Decimal(static_cast<std::int64_t>(sqlite3_column_int64(stmt, i))));
        if (storage == SQLITE_FLOAT) {
            double d = sqlite3_column_double(stmt, i);
            if (!std::isfinite(d)) // no decimal stands for an infinity
                return Value::null(ValueType::Decimal);
            return Value(stored_decimal(d, info.scale));
        }
        // Text that does not parse as a decimal leaves the switch and is converted by rt::to_dec
        // at the end.
        if (storage == SQLITE_TEXT)
            if (auto d = rt::Decimal::parse(column_view(stmt, i)))
                return Value(d->round(info.scale));
        break;
    case ValueType::Real:
    case ValueType::Double:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return Value(sqlite3_column_double(stmt, i));
        break;
    // A day written as the text yyyymmdd is kept as a whole number by the column's affinity: its
    // text is the day again.
    case ValueType::Date:
        if (storage == SQLITE_TEXT || storage == SQLITE_INTEGER)
            if (auto dt = parse_stored_datetime(column_view(stmt, i)))
                return Value(dt->date());
        break;
    case ValueType::DateTime:
        if (storage == SQLITE_TEXT || storage == SQLITE_INTEGER)
            if (auto dt = parse_stored_datetime(column_view(stmt, i)))
                return Value(*dt);
        break;
    case ValueType::Time:
        if (storage == SQLITE_TEXT)
            if (auto t = parse_stored_time(column_view(stmt, i)))
                return Value(*t);
        break;
    case ValueType::Blob:
        if (storage == SQLITE_BLOB || storage == SQLITE_TEXT) {
            const void* p = sqlite3_column_blob(stmt, i);
            int n = sqlite3_column_bytes(stmt, i);
            return Value(rt::Blob{std::string(static_cast<const char*>(p), static_cast<size_t>(n))});
        }
        break;
    default:
        break;
    }
    // The value as it is stored, then (for a typed column) the runtime's conversion to the type.
    Value natural;
    switch (storage) {
    case SQLITE_INTEGER: natural = whole_number(sqlite3_column_int64(stmt, i)); break;
    case SQLITE_FLOAT: natural = Value(sqlite3_column_double(stmt, i)); break;
    case SQLITE_TEXT: natural = Value(utf8_to_gbk_text(column_view(stmt, i))); break;
    default: {
        const void* p = sqlite3_column_blob(stmt, i);
        int n = sqlite3_column_bytes(stmt, i);
        natural = Value(rt::Blob{std::string(static_cast<const char*>(p), static_cast<size_t>(n))});
    }
    }
    // A column without a declared type, such as an expression, keeps the type of what is stored.
    if (info.type == ValueType::None || info.type == natural.type())
        return natural;
    if ((info.type == ValueType::Date || info.type == ValueType::DateTime || info.type == ValueType::Time) &&
        natural.type() != ValueType::String)
        natural = Value(std::string(column_view(stmt, i))); // a number that is no day reads as a text does
    // Handled apart from convert_to because that call gets only the type, and the column's scale
    // has to be applied as well.
    if (info.type == ValueType::Decimal)
        return Value(rt::to_dec(natural).round(info.scale));
    return rt::convert_to(natural, info.type);
}

// Binds one runtime value at SQLite's position `index`, which counts from 1. Text and blobs are
// bound with SQLITE_TRANSIENT, so SQLite copies them: the converted strings are locals that end
// with their case, long before the statement is stepped.
Status bind_value(sqlite3_stmt* stmt, int index, const Value& v) {
    int rc = SQLITE_OK;
    // Tested before the type, so that a null of any type binds NULL and no as<> call is made on
    // it.
    if (v.is_null()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (v.type()) {
        case ValueType::None: rc = sqlite3_bind_null(stmt, index); break;
        case ValueType::Integer: rc = sqlite3_bind_int64(stmt, index, v.as<std::int16_t>()); break;
        case ValueType::UInt: rc = sqlite3_bind_int64(stmt, index, v.as<std::uint16_t>()); break;
        case ValueType::Long: rc = sqlite3_bind_int64(stmt, index, v.as<std::int32_t>()); break;
        case ValueType::ULong: rc = sqlite3_bind_int64(stmt, index, v.as<std::uint32_t>()); break;
        case ValueType::LongLong: rc = sqlite3_bind_int64(stmt, index, v.as<std::int64_t>()); break;
        case ValueType::Real: rc = sqlite3_bind_double(stmt, index, v.as<float>()); break;
        case ValueType::Double: rc = sqlite3_bind_double(stmt, index, v.as<double>()); break;
        case ValueType::Boolean: rc = sqlite3_bind_int(stmt, index, v.as<bool>() ? 1 : 0); break;
        case ValueType::Decimal: {
            const rt::Decimal& d = v.as<rt::Decimal>();
            rt::Decimal n = d.normalized();
            // A decimal that is whole after normalizing and fits 64 bits is bound as an integer,
            // which is exact even above 2^53, where a double is not. Others go as a double, and
            // stored_decimal restores their decimal form on reading.
            if (n.scale() == 0 && n.mantissa() >= std::numeric_limits<std::int64_t>::min() &&
                n.mantissa() <= std::numeric_limits<std::int64_t>::max())
                rc = sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(n.mantissa()));
            else
                rc = sqlite3_bind_double(stmt, index, d.to_double());
            break;
        }
        case ValueType::String: {
            // The runtime's strings are GBK and the database's are UTF-8; read_column and
            // read_planned_row convert the other way.
            std::string utf8 = gbk_to_utf8_text(v.as_string());
            rc = sqlite3_bind_text(stmt, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        case ValueType::Date: {
            std::string t = stored_text(v.as<rt::Date>());
            rc = sqlite3_bind_text(stmt, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case ValueType::DateTime: {
            std::string t = stored_text(v.as<rt::DateTime>());
            rc = sqlite3_bind_text(stmt, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case ValueType::Time: {
            std::string t = stored_text(v.as<rt::Time>());
            rc = sqlite3_bind_text(stmt, index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case ValueType::Blob: {
            const std::string& b = v.as<rt::Blob>().bytes;
            rc = sqlite3_bind_blob(stmt, index, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case ValueType::Object:
            return Status::error(rt::sql::sql_error, "对象引用不能作为 SQL 参数");
        }
    }
    if (rc != SQLITE_OK)
        return sqlite_failure(sqlite3_db_handle(stmt), rc);
    return Status::ok();
}

// A plan can be used again only for the same number of variables with the same types in the same
// order. The columns need no test, since the plan lives with the prepared statement that has them.
bool plan_fits(const ReadPlan& plan, std::span<const rt::sql::Into> into) {
    if (plan.wanted.size() != into.size())
        return false;
    for (size_t i = 0; i < into.size(); ++i)
        if (plan.wanted[i] != into[i].plain_type())
            return false;
    return true;
}

// The read of a column of type `column` into a plain variable of type `wanted`, when one typed
// read gives what the general conversion of its value would.
std::optional<ReadPlan::Step> direct_step(ValueType column, ValueType wanted) {
    using Step = ReadPlan::Step;
    struct Direct {
        ValueType column;
        ValueType wanted;
        Step step;
    };
    // Pairs not listed have no direct read. A Long column may fill a LongLong variable, because
    // that only widens; the reverse is left out, because the number might not fit.
    static constexpr Direct reads[] = {
        {ValueType::String, ValueType::String, Step::Text},       {ValueType::None, ValueType::String, Step::Text},
        {ValueType::Long, ValueType::Long, Step::Long},           {ValueType::Long, ValueType::LongLong, Step::LongLong},
        {ValueType::LongLong, ValueType::LongLong, Step::LongLong}, {ValueType::Double, ValueType::Double, Step::Double},
        {ValueType::Decimal, ValueType::Decimal, Step::Decimal},  {ValueType::Date, ValueType::Date, Step::Date},
        {ValueType::DateTime, ValueType::DateTime, Step::DateTime},
    };
    for (const Direct& d : reads)
        if (d.column == column && d.wanted == wanted)
            return d.step;
    return std::nullopt;
}

// Needs no more variables than the statement has columns, since each variable is matched to the
// column at its own position.
void make_plan(Prepared& p, std::span<const rt::sql::Into> into) {
    ReadPlan& plan = p.plan;
    plan.wanted.clear();
    plan.columns.clear();
    for (const rt::sql::Into& v : into)
        plan.wanted.push_back(v.plain_type());
    // Sized once here, so that reading a row allocates nothing for its cells.
    plan.cells.assign(into.size(), ReadPlan::Cell{});
    for (size_t i = 0; i < into.size(); ++i) {
        const ColumnInfo& info = p.columns[i];
        std::optional<ReadPlan::Step> step = direct_step(info.type, plan.wanted[i]);
        if (!step) {
            // One column without a direct read gives up the plan for the whole row. `wanted` is
            // kept, so the same variables meet this answer on the next row without another search.
            plan.columns.clear();
            return;
        }
        plan.columns.push_back({*step, info.scale});
    }
}

// Whether a cell stored as `storage` (not NULL) takes the plan's read; the number it holds is
// kept in `cell` on the way.
bool takes_step(ReadPlan::Step step, int storage, ReadPlan::Cell& cell) {
    using Step = ReadPlan::Step;
    switch (step) {
    case Step::Text:
    case Step::Date:
    case Step::DateTime:
        // Other storage goes the general way. A day kept as a whole number, for example, is read
        // by read_column, which takes its text.
        return storage == SQLITE_TEXT;
    case Step::Long:
        if (storage != SQLITE_INTEGER)
            return false;
        cell.whole = sqlite3_value_int64(cell.value);
        // An integer such as 3000000000 in a Long column does not fit the variable, so the row is
        // refused and not truncated.
        return cell.whole >= std::numeric_limits<std::int32_t>::min() && cell.whole <= std::numeric_limits<std::int32_t>::max();
    case Step::LongLong:
        if (storage != SQLITE_INTEGER)
            return false;
        cell.whole = sqlite3_value_int64(cell.value);
        return true;
    case Step::Double:
        if (storage != SQLITE_INTEGER && storage != SQLITE_FLOAT)
            return false;
        cell.real = sqlite3_value_double(cell.value);
        return true;
    case Step::Decimal:
        if (storage == SQLITE_INTEGER) {
            cell.whole = sqlite3_value_int64(cell.value);
            // NaN is free to serve as the mark: a floating cell gets through only when it is
            // finite. The integer itself stays in `whole`, so it is not rounded by passing through
            // a double.
            cell.real = std::numeric_limits<double>::quiet_NaN(); // marks a whole number
            return true;
        }
        if (storage != SQLITE_FLOAT)
            return false;
        cell.real = sqlite3_value_double(cell.value);
        return std::isfinite(cell.real);
    }
    return false;
}

std::string_view cell_text(sqlite3_value* cell) {
    // Text first and byte count second, as in column_view, because the first call may convert the
    // cell.
    const unsigned char* p = sqlite3_value_text(cell);
    return p ? std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_value_bytes(cell)))
             : std::string_view();
}

// The current row into plain variables by the plan: every cell is checked first and only then are
// the variables written, so a row that does not fit the plan changes none of them. A cell is read
// through its sqlite3_value once (the connection is used by one thread at a time, which is what
// reading such a value in place asks).
bool read_planned_row(sqlite3_stmt* stmt, ReadPlan& plan, std::span<const rt::sql::Into> into) {
    // No plan for these types: the caller is told false and has to read the row value by value.
    if (plan.columns.empty())
        return false;
    const int n = static_cast<int>(plan.columns.size());
    // Bit i is set when column i is NULL, so NULLs in columns 0 and 3 give 1 + 8 = 9.
    std::uint64_t nulls = 0;
    for (int i = 0; i < n; ++i) {
        ReadPlan::Cell& cell = plan.cells[static_cast<size_t>(i)];
        cell.value = sqlite3_column_value(stmt, i);
        const int storage = sqlite3_value_type(cell.value);
        if (storage == SQLITE_NULL) {
            // The mask has no bit for this column, so the row is left to the general way; no
            // variable has been written at this point.
            if (i >= 64)
                return false;
            nulls |= std::uint64_t(1) << i;
        } else if (!takes_step(plan.columns[static_cast<size_t>(i)].step, storage, cell)) {
            return false;
        }
    }
    using Step = ReadPlan::Step;
    for (int i = 0; i < n; ++i) {
        const rt::sql::Into& v = into[static_cast<size_t>(i)];
        if (nulls >> i & 1) { // a plain variable cannot be null: its default, and the indicator
            v.store(Value::default_of(v.plain_type()), true);
            continue;
        }
        const ReadPlan::Cell& cell = plan.cells[static_cast<size_t>(i)];
        // The indicator may still say null from an earlier row, so it is cleared for every cell
        // that has a value.
        v.clear_indicator();
        switch (plan.columns[static_cast<size_t>(i)].step) {
        // Converts into the variable's own string, so storage it already has can serve again from
        // row to row.
        case Step::Text: utf8_to_gbk_text(cell_text(cell.value), v.plain<std::string>()); break;
        case Step::Long: v.plain<std::int32_t>() = static_cast<std::int32_t>(cell.whole); break;
        case Step::LongLong: v.plain<std::int64_t>() = cell.whole; break;
        case Step::Double: v.plain<double>() = cell.real; break;
        case Step::Decimal:
            // Tests the mark set by takes_step: NaN means that the number is in `whole`.
            if (std::isnan(cell.real))
                v.plain<rt::Decimal>() = rt::Decimal(static_cast<std::int64_t>(cell.whole));
            else
                v.plain<rt::Decimal>() = stored_decimal(cell.real, plan.columns[static_cast<size_t>(i)].scale);
            break;
        case Step::Date: {
            // A stored text that is no date reads as the runtime's failure value, as through a Value.
            const std::string_view text = cell_text(cell.value);
            auto dt = parse_stored_datetime(text);
            v.plain<rt::Date>() = dt ? dt->date() : rt::text_to_date(text);
            break;
        }
        case Step::DateTime: {
            const std::string_view text = cell_text(cell.value);
            auto dt = parse_stored_datetime(text);
            v.plain<rt::DateTime>() = dt ? *dt : rt::text_to_datetime(text);
            break;
        }
        }
    }
    return true;
}

// A cursor over one Prepared, which it owns until it is destroyed or the connection closes.
// execute() already makes the first step, since errors show only there; the row it finds waits in
// m_pending_row for the first next(). After an end or an error m_done keeps next() from stepping
// again, which would start the query over.
class SqliteStatement : public rt::sql::Statement {
public:
    SqliteStatement(Core* core, std::unique_ptr<Prepared> p) : m_core(core), m_prepared(std::move(p)) {
        m_core->live.insert(this);
    }
    ~SqliteStatement() override {
        // After detach() there is no core and nothing to return.
        if (m_core) {
            m_core->live.erase(this);
            if (m_prepared) {
                // The statement must be reset before it enters the cache: the next owner starts
                // with m_reset true and would not reset it, and an unfinished read would keep its
                // lock on the database.
                reset();
                m_core->give_back(std::move(m_prepared));
            }
        }
    }

    // The connection closes: the statement can do nothing more.
    void detach() {
        // This resets the owning pointer and so finalizes the SQLite statement, which Core::close
        // needs done before it closes the handle. The object itself still belongs to its holder,
        // and its later calls see the null pointers.
        m_prepared.reset();
        m_core = nullptr;
    }

    int parameter_count() const override {
        return m_prepared ? static_cast<int>(m_prepared->parameters.size()) : 0;
    }
    std::string parameter_name(int index) const override {
        return m_prepared ? m_prepared->parameters.at(static_cast<size_t>(index)) : std::string();
    }
    // Goes by the statement's columns, not its result, so a query that finds no row counts as
    // well.
    bool returns_rows() const override { return m_prepared && !m_prepared->columns.empty(); }
    bool changes_data() const override { return m_prepared && !sqlite3_stmt_readonly(m_prepared->stmt); }
    int column_count() const override { return m_prepared ? static_cast<int>(m_prepared->columns.size()) : 0; }
    // Needs a statement whose connection is still open. The reference points into the Prepared and
    // ends with it.
    const ColumnInfo& column(int index) const override { return m_prepared->columns.at(static_cast<size_t>(index)); }

    Status execute(std::span<const Value> args) override {
        if (!m_prepared)
            return closed();
        sqlite3_stmt* stmt = m_prepared->stmt;
        // SQLite refuses to bind to a statement that is still in the middle of a run, so a cursor
        // executed again is reset first.
        reset();
        m_pending_row = false;
        // The state is set to finished before anything can fail. If the arguments are refused
        // below, next() reports no row and does not step a half-bound statement.
        m_done = true;
        if (args.size() != m_prepared->parameters.size())
            return Status::error(rt::sql::sql_error, "参数个数 (" + std::to_string(args.size()) + ") 与语句中的主变量个数 (" +
                                                         std::to_string(m_prepared->parameters.size()) + ") 不符");
        for (size_t i = 0; i < args.size(); ++i) {
            // Every parameter is bound anew on each run, so values left from an earlier use of a
            // cached statement do not come through.
            Status s = bind_value(stmt, static_cast<int>(i) + 1, args[i]);
            if (!s.is_ok())
                return s;
        }
        // Set before the step, because a step that fails also leaves the statement in need of a
        // reset.
        m_reset = false;
        int rc = sqlite3_step(stmt);
        if (returns_rows()) {
            if (rc == SQLITE_ROW) {
                m_pending_row = true;
                m_done = false;
                return Status::ok();
            }
            if (rc == SQLITE_DONE) {
                // An empty result is a success here; m_done is still true, so the first next()
                // answers not_found. Resetting at once ends the read and does not wait for the
                // cursor to be closed.
                reset();
                return Status::ok();
            }
            return failure(rc);
        }
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE)
            return failure(rc);
        int changed = sqlite3_changes(sqlite3_db_handle(stmt));
        reset();
        return Status::ok(changed);
    }

    // For a result of two rows, execute() has stepped to the first; the first next() only releases
    // it, the second steps to the second row, and the third meets the end, resets and returns
    // not_found. Calls after that stop at m_done.
    Status next() override {
        if (!m_prepared)
            return closed();
        if (m_pending_row) {
            m_pending_row = false;
            return Status::ok(1);
        }
        if (m_done)
            return Status::not_found();
        m_reset = false;
        int rc = sqlite3_step(m_prepared->stmt);
        if (rc == SQLITE_ROW)
            return Status::ok(1);
        // Set for the end and for an error alike, as neither leaves a row to read.
        m_done = true;
        if (rc == SQLITE_DONE) {
            reset();
            return Status::not_found();
        }
        return failure(rc);
    }

    // Needs a current row, after next() has returned one. The column's declared type decides how
    // the cell is read.
    Value value(int index) const override {
        assert(m_prepared && !m_done);
        return read_column(m_prepared->stmt, index, m_prepared->columns[static_cast<size_t>(index)]);
    }

    void read(int index, Value& out) const override {
        assert(m_prepared && !m_done);
        sqlite3_stmt* stmt = m_prepared->stmt;
        const ColumnInfo& info = m_prepared->columns[static_cast<size_t>(index)];
        // Only a non-null string offers storage to write into, and only a text cell can be
        // converted straight into it. Other combinations get a new value from read_column.
        if (info.type == ValueType::String && out.type() == ValueType::String && !out.is_null() &&
            sqlite3_column_type(stmt, index) == SQLITE_TEXT) {
            // `out` is the caller's own value: its text is converted in place, into the storage it has.
            utf8_to_gbk_text(column_view(stmt, index), const_cast<std::string&>(out.as_string()));
            return;
        }
        out = read_column(stmt, index, info);
    }

    // On false no variable was changed, and the caller reads the row through value() or read().
    // The plan is stored in the Prepared, so it also serves later cursors that get the same
    // statement from the cache.
    bool read_row_into(std::span<const rt::sql::Into> into) const override {
        assert(m_prepared && !m_done);
        ReadPlan& plan = m_prepared->plan;
        if (!plan_fits(plan, into))
            make_plan(*m_prepared, into);
        return read_planned_row(m_prepared->stmt, plan, into);
    }

    // Ends the run but keeps the prepared statement, so execute() can be called again. The reset
    // also releases the read lock of a cursor that was not read to its end.
    void close() override {
        if (m_prepared)
            reset();
        m_pending_row = false;
        m_done = true;
    }

private:
    static Status closed() { return Status::error(dbcode::not_connected, "数据库连接已断开"); }

    Status failure(int rc) {
        // The error of a step is reported by reset as well; take the text first.
        Status s = sqlite_failure(sqlite3_db_handle(m_prepared->stmt), rc);
        // Called directly and its result dropped, since it repeats the error already held in `s`.
        sqlite3_reset(m_prepared->stmt);
        m_reset = true;
        m_done = true;
        return s;
    }

    // A statement not stepped since its last reset needs none (it comes reset from the cache).
    void reset() {
        if (!m_reset)
            sqlite3_reset(m_prepared->stmt);
        m_reset = true;
    }

    // Null once the connection has closed.
    Core* m_core;
    std::unique_ptr<Prepared> m_prepared;
    // True while the row that execute() stepped to has not been returned by next().
    bool m_pending_row{false};
    bool m_done{true};
    // True for a new statement too: it comes either freshly compiled or reset from the cache.
    bool m_reset{true};
};

// Takes ownership of a statement that has been reset. It goes under its original text, where the
// next prepare() of that text finds it with its columns and read plan ready.
void Core::give_back(std::unique_ptr<Prepared> p) {
    if (idle_count >= max_idle_statements)
        return; // finalized here
    ++idle_count;
    std::string key = p->key;
    idle[key].push_back(std::move(p));
}

// Finalizes every statement, open or idle, before the handle is closed; with one left over,
// sqlite3_close_v2 would put off the real closing until that one is finalized. A second call finds
// nothing left to do.
void Core::close() {
    for (SqliteStatement* s : std::vector<SqliteStatement*>(live.begin(), live.end()))
        s->detach();
    live.clear();
    idle.clear();
    idle_count = 0;
    if (db) {
        sqlite3_close_v2(db); // also rolls back what was not committed
        db = nullptr;
    }
}

// Owns the Core, and through it the handle. The Core is allocated separately, so its address stays
// valid for the statements that point to it. Statements may outlive the connection: its destructor
// detaches them, and they then report a closed connection.
class SqliteConnection : public rt::sql::Connection {
public:
    explicit SqliteConnection(sqlite3* db) : m_core(std::make_unique<Core>()) { m_core->db = db; }
    ~SqliteConnection() override { m_core->close(); }

    Catalog& catalog() { return m_core->catalog; }

    Status prepare(std::string_view sql, std::unique_ptr<rt::sql::Statement>& out) override {
        // The match is on the exact bytes, so the same query with different spacing is compiled
        // and kept separately.
        auto it = m_core->idle.find(sql);
        if (it != m_core->idle.end() && !it->second.empty()) {
            // The statement is taken out of the cache while in use, so two open cursors do not
            // share one sqlite3_stmt. Preparing a text again while its first cursor is open
            // compiles a second one.
            std::unique_ptr<Prepared> p = std::move(it->second.back());
            it->second.pop_back();
            --m_core->idle_count;
            out = std::make_unique<SqliteStatement>(m_core.get(), std::move(p));
            return Status::ok();
        }
        std::unique_ptr<Prepared> p;
        Status s = compile(sql, p);
        if (!s.is_ok())
            return s;
        out = std::make_unique<SqliteStatement>(m_core.get(), std::move(p));
        return Status::ok();
    }

    // SQLite turns autocommit off for the length of an explicit transaction, so asking it also
    // covers a transaction that SQLite itself rolled back after an error.
    bool in_transaction() const override { return sqlite3_get_autocommit(m_core->db) == 0; }
    // The write lock is taken at once, not at the first write: two connections saving at the same
    // moment wait for each other here (the busy timeout) instead of one failing later.
    Status begin() override { return exec("BEGIN IMMEDIATE"); }
    Status commit() override { return exec("COMMIT"); }
    Status rollback() override { return exec("ROLLBACK"); }

    // Finds the row by the connection's last inserted rowid, so it has to be called before another
    // insert on this connection. The names are quoted into the text because identifiers cannot be
    // bound as parameters.
    Status last_identity(std::string_view table, std::string_view column, Value& out) override {
        return rt::sql::read_first_value(*this,
                                         "SELECT " + quote_identifier(column) + " FROM " + quote_identifier(table) +
                                             " WHERE rowid = last_insert_rowid()",
                                         {}, out);
    }

private:
    Status exec(const char* sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(m_core->db, sql, nullptr, nullptr, &err);
        // The message is freed unused, since sqlite_failure takes the error from the connection;
        // sqlite3_free accepts null.
        sqlite3_free(err);
        if (rc != SQLITE_OK)
            return sqlite_failure(m_core->db, rc);
        return Status::ok();
    }

    // Turns the given text into a Prepared: to UTF-8, through the translation that consults the
    // catalogue, then compiled and described once. Names go back to GBK for the runtime. `out` is
    // set only at the end, and on an earlier return the local pointer finalizes what was compiled.
    Status compile(std::string_view sql, std::unique_ptr<Prepared>& out) {
        std::string utf8 = gbk_to_utf8_text(sql);
        Translation t = translate_statement(utf8, m_core->catalog);
        if (!t.ok)
            return Status::error(SQLITE_ERROR, "语句无法执行 (" + t.error + "): " + std::string(sql));
        auto p = std::make_unique<Prepared>();
        p->key = std::string(sql);
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v3(m_core->db, t.sql.c_str(), static_cast<int>(t.sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &p->stmt, &tail);
        if (rc != SQLITE_OK)
            return sqlite_failure(m_core->db, rc);
        // Text with nothing to run, such as blanks or a comment, compiles without an error but
        // yields no statement.
        if (!p->stmt)
            return Status::error(SQLITE_ERROR, "语句为空");
        // SQLite compiles only the first statement and points `tail` at the rest. "select 1; "
        // passes, while "select 1; select 2" stops at the second "s" and is refused, where
        // otherwise the second statement would be dropped silently.
        for (; tail && *tail; ++tail) {
            if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';')
                return Status::error(SQLITE_ERROR, "一次只能执行一条语句: " + std::string(sql));
        }
        // This is the highest parameter number, so a name used twice, such as :id, counts once and
        // takes one value.
        int params = sqlite3_bind_parameter_count(p->stmt);
        for (int i = 1; i <= params; ++i) {
            const char* name = sqlite3_bind_parameter_name(p->stmt, i);
            std::string n = name ? name : "";
            // The marker is not part of the name: ":id" becomes "id", while a numbered parameter
            // such as "?3" has no name and becomes empty.
            if (!n.empty() && (n[0] == ':' || n[0] == '@' || n[0] == '$'))
                n.erase(0, 1);
            else if (!n.empty() && n[0] == '?')
                n.clear();
            p->parameters.push_back(utf8_to_gbk_text(n));
        }
        int columns = sqlite3_column_count(p->stmt);
        for (int i = 0; i < columns; ++i) {
            // Null for an expression, which has no declared type; column_type_of then gives None
            // and the cells are read as they are stored. Table and origin below are null for the
            // same reason.
            const char* decl = sqlite3_column_decltype(p->stmt, i);
            ColumnInfo info = column_type_of(decl ? decl : "");
            const char* name = sqlite3_column_name(p->stmt, i);
            const char* table = sqlite3_column_table_name(p->stmt, i);
            const char* origin = sqlite3_column_origin_name(p->stmt, i);
            info.name = utf8_to_gbk_text(name ? name : "");
            info.table = utf8_to_gbk_text(table ? table : "");
            info.origin = utf8_to_gbk_text(origin ? origin : "");
            p->columns.push_back(std::move(info));
        }
        out = std::move(p);
        return Status::ok();
    }

    std::unique_ptr<Core> m_core;
};

// Removes spaces only; tabs and line ends stay.
std::string_view trim_view(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Reads a length or scale from a column declaration. Empty text and text with anything but digits
// between the outer spaces give 0, so "max" counts as no width.
int to_int(std::string_view s) {
    int v = 0;
    for (char c : trim_view(s)) {
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Builds the refusal of a connect, with SQLite's own message in brackets. It must be called before
// the handle is closed, as the message belongs to the handle; without a handle the text for `rc`
// is used.
Status open_failure(std::string_view path, std::string_view what, sqlite3* db, int rc) {
    std::string text = std::string(what) + ": " + utf8_to_gbk_text(std::string(path));
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (msg && *msg)
        text += " (" + utf8_to_gbk_text(msg) + ")";
    return Status::error(dbcode::connect_failed, std::move(text));
}

// Fills the catalogue with the columns and declared types of every table and view, for
// translate_statement. It reports no failure: if the schema cannot be queried, the catalogue just
// stays without those entries.
void load_catalog(sqlite3* db, Catalog& catalog) {
    sqlite3_stmt* tables = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view')", -1, &tables,
                           nullptr) != SQLITE_OK)
        return;
    while (sqlite3_step(tables) == SQLITE_ROW) {
        std::string table = column_text(tables, 0);
        sqlite3_stmt* cols = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?1)", -1, &cols, nullptr) != SQLITE_OK)
            continue;
        sqlite3_bind_text(cols, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(cols) == SQLITE_ROW)
            catalog.add_column(table, column_text(cols, 0), column_text(cols, 1));
        sqlite3_finalize(cols);
    }
    sqlite3_finalize(tables);
}

} // namespace

// Sorts a declared type into the runtime's types by its word, and takes width and scale from the
// brackets. "numeric(10,2)" gives the word "numeric", a1 = 10 and a2 = 2, hence Decimal with scale
// 2; "varchar(20)" gives String with width 20.
ColumnInfo column_type_of(std::string_view declared) {
    ColumnInfo info;
    info.declared = std::string(declared);
    std::string d = ascii_lower(declared);
    size_t paren = d.find('(');
    std::string word(trim_view(std::string_view(d).substr(0, paren)));
    int a1 = 0, a2 = 0;
    if (paren != std::string::npos) {
        size_t close = d.find(')', paren);
        // Without a closing bracket the arguments run to the end of the text.
        std::string_view args = std::string_view(d).substr(paren + 1, close == std::string::npos ? std::string::npos : close - paren - 1);
        size_t comma = args.find(',');
        a1 = to_int(args.substr(0, comma));
        if (comma != std::string_view::npos)
            a2 = to_int(args.substr(comma + 1));
    }
    auto has = [&](const char* s) { return word.find(s) != std::string::npos; };
    // The order of the tests matters because many match a part of the word. "long varchar" has to
    // meet the char test before the one for whole numbers, and "bigint" has to be met before
    // "int", which it contains and which would make it 32 bits wide.
    if (word.empty()) {
        info.type = ValueType::None;
    } else if (word == "date") {
        info.type = ValueType::Date;
    } else if (word == "time") {
        info.type = ValueType::Time;
    } else if (has("datetime") || has("timestamp")) {
        info.type = ValueType::DateTime;
    } else if (has("char") || has("text") || has("clob") || has("string")) {
        info.type = ValueType::String;
        info.width = a1;
    } else if (has("numeric") || has("decimal") || word == "dec") {
        info.type = ValueType::Decimal;
        info.scale = a2;
    } else if (has("money")) {
        info.type = ValueType::Decimal;
        // Money types are declared without a scale, so it is fixed here.
        info.scale = 4;
    } else if (word == "bigint") {
        info.type = ValueType::LongLong;
    } else if (has("int") || word == "bit" || word == "boolean" || word == "long") {
        info.type = ValueType::Long;
    } else if (has("real") || has("floa") || has("doub")) {
        info.type = ValueType::Double;
    } else if (has("blob") || has("binary") || has("image")) {
        info.type = ValueType::Blob;
    }
    return info;
}

// Opens the file, checks it and the user, and only then changes settings and loads the catalogue.
// `out` is set only when everything has succeeded.
Status SqliteBackend::connect(const rt::sql::ConnectRequest& request, std::unique_ptr<rt::sql::Connection>& out) {
    const std::string& path = request.database_file;
    if (path.empty())
        return Status::error(dbcode::connect_failed, "未指定数据库文件 (databasefile)");
    sqlite3* db = nullptr;
    // SQLite takes file names in UTF-8. The open call below does not ask for creation, so a wrong
    // path is an error and leaves no new empty database behind.
    std::string file = gbk_to_utf8_text(path);
    // One connection is used by one thread at a time (the runtime's UI thread): no mutex per call.
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The message is taken before the close. SQLite usually gives a handle even when opening
        // fails, and it must be closed all the same.
        Status s = open_failure(path, "无法打开数据库文件", db, rc);
        sqlite3_close_v2(db);
        return s;
    }
    // From here the connection owns the handle, so each early return below closes it.
    auto connection = std::make_unique<SqliteConnection>(db);
    sqlite3_extended_result_codes(db, 1);
    // Set before the checks, so that a short lock held by another connection is waited for and
    // does not refuse the file.
    sqlite3_busy_timeout(db, busy_timeout_ms);
    // Only reading until the file is known to be a sound database of this system and the user is
    // let in: a file refused here is left exactly as it was. The check of every page reads
    // through the workshop's collation.
    install_dialect(db);
    if (Status checked = check_database_file(db, path); !checked.is_ok())
        return checked;
    Status s = check_user(db, request.user_id, request.password);
    if (!s.is_ok())
        return s;
    // Switching to WAL is recorded in the file itself, so it has to come after the checks above.
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // With extended codes on, the basic code is in the low byte: SQLITE_BUSY_SNAPSHOT is 517,
        // and 517 & 0xFF is 5, SQLITE_BUSY.
        if ((rc & 0xFF) == SQLITE_BUSY)
            return open_failure(path, "数据库被其他连接锁定", db, rc);
        return open_failure(path, "数据库文件已损坏或不是数据库文件", db, rc);
    }
    // Both settings belong to the connection and are not kept in the file, so they are made at
    // every connect.
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return open_failure(path, "数据库文件已损坏或不是数据库文件", db, rc);
    // Has to be filled before the connection is handed out, because compile() passes the catalogue
    // to every translation.
    load_catalog(db, connection->catalog());
    out = std::move(connection);
    return Status::ok();
}

} // namespace db
