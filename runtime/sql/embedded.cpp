// The embedded SQL forms on a transaction: singleton SELECT INTO, INSERT/UPDATE/DELETE with host
// variables, cursors, and the assignment of fetched values to host variables.

#include "runtime/sql/embedded.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"

#include <vector>

namespace rt::sql {
namespace {

// First keyword of a statement, lower case.
std::string first_keyword(std::string_view sql) {
    // Blanks and opening parentheses are skipped, so "(SELECT a" gives "select"; the word ends at
    // the first byte that is not an ASCII letter.
    size_t i = 0;
    while (i < sql.size() && (sql[i] == ' ' || sql[i] == '\t' || sql[i] == '\r' || sql[i] == '\n' || sql[i] == '('))
        ++i;
    std::string word;
    while (i < sql.size() && ((sql[i] >= 'a' && sql[i] <= 'z') || (sql[i] >= 'A' && sql[i] <= 'Z'))) {
        char c = sql[i++];
        word += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    }
    return word;
}

Status count_mismatch(size_t columns, size_t variables) {
    return Status::error(sql_error, "主变量个数 (" + std::to_string(variables) + ") 与结果列数 (" +
                                        std::to_string(columns) + ") 不符");
}

} // namespace

// Gives the value in the form store() writes and leaves the variable alone, so fetch_row_into can
// convert a whole row before it changes anything.
Value Into::converted(const Value& fetched) const {
    if (takes_as_is(fetched))
        return fetched;
    if (m_kind == Kind::Value) {
        // An rt::Value variable keeps the type it has now: a NULL becomes a null of that type, or
        // of the fetched type while the variable has none.
        ValueType type = static_cast<const Value*>(m_target)->type();
        if (fetched.is_null())
            return Value::null(type != ValueType::None ? type : fetched.type());
        return convert_to(fetched, type);
    }
    ValueType type = plain_type();
    // A plain variable cannot hold NULL, so it gets its type's default; only the indicator set in
    // store() tells the two apart.
    if (fetched.is_null())
        return Value::default_of(type);
    return convert_to(fetched, type);
}

// `is_null` comes separately, because after converted() a NULL for a plain variable is an ordinary
// default value.
void Into::store(const Value& v, bool is_null) const {
    if (m_null)
        *m_null = is_null;
    switch (m_kind) {
    case Kind::Value: *static_cast<Value*>(m_target) = v; return;
    case Kind::String: *static_cast<std::string*>(m_target) = v.as_string(); return;
    case Kind::Integer: *static_cast<std::int16_t*>(m_target) = v.as<std::int16_t>(); return;
    case Kind::Long: *static_cast<std::int32_t*>(m_target) = v.as<std::int32_t>(); return;
    case Kind::LongLong: *static_cast<std::int64_t*>(m_target) = v.as<std::int64_t>(); return;
    case Kind::Double: *static_cast<double*>(m_target) = v.as<double>(); return;
    case Kind::Decimal: *static_cast<Decimal*>(m_target) = v.as<Decimal>(); return;
    case Kind::Boolean: *static_cast<bool*>(m_target) = v.as<bool>(); return;
    case Kind::Date: *static_cast<Date*>(m_target) = v.as<Date>(); return;
    case Kind::Time: *static_cast<Time*>(m_target) = v.as<Time>(); return;
    case Kind::DateTime: *static_cast<DateTime*>(m_target) = v.as<DateTime>(); return;
    }
}

// The statement must stand on a row. `row` is scratch space of the caller; passing the same one
// for row after row lets read() reuse its text storage.
Status fetch_row_into(const Statement& statement, std::initializer_list<Into> into, std::vector<Value>& row) {
    size_t columns = static_cast<size_t>(statement.column_count());
    if (columns != into.size())
        return count_mismatch(columns, into.size());
    if (statement.read_row_into(std::span<const Into>(into.begin(), into.size())))
        return Status::ok(1);
    row.resize(columns);
    // Every conversion that can fail is made before any variable is written, so one that fails
    // changes none. Columns the statement stores straight into their variables, and values a
    // variable takes as they are, need no conversion.
    std::uint64_t direct = 0; // bit i: column i goes straight into its variable
    // Stays empty until a column needs converting, so other rows allocate nothing for it.
    std::vector<Value> converted;
    size_t i = 0;
    try {
        for (const Into& v : into) {
            // `direct` has 64 bits and shifting by 64 or more is undefined, so columns past the
            // 64th go value by value.
            if (i < 64 && statement.reads_into(static_cast<int>(i), v)) {
                direct |= std::uint64_t(1) << i;
            } else {
                statement.read(static_cast<int>(i), row[i]);
                if (!v.takes_as_is(row[i])) {
                    if (converted.empty())
                        converted.resize(columns);
                    converted[i] = v.converted(row[i]);
                }
            }
            ++i;
        }
    } catch (const RuntimeError& e) {
        // `i` still stands at the column that failed: with i = 2 the message names column 3.
        return Status::error(sql_error, "无法把第 " + std::to_string(i + 1) + " 列的值存入主变量: " + e.what());
    }
    i = 0;
    for (const Into& v : into) {
        // With columns 0 and 2 direct, `direct` is 5; for i = 1, 5 >> 1 is 2 and its low bit is 0,
        // so that column goes through store().
        if (i < 64 && (direct >> i & 1)) {
            statement.read_into(static_cast<int>(i), v);
        } else {
            // An entry without a type was not converted (or is the untyped null it was fetched as).
            bool as_is = converted.empty() || converted[i].type() == ValueType::None;
            v.store(as_is ? row[i] : converted[i], row[i].is_null());
        }
        ++i;
    }
    return Status::ok(1);
}

Cursor::Cursor(Transaction& transaction, std::string_view select) : m_transaction(transaction), m_select(select) {}

Cursor::~Cursor() {
    // Ends a run still going, without touching the transaction's status as close() does.
    if (m_statement)
        m_statement->close();
}

std::int32_t Cursor::open(std::initializer_list<Value> args) {
    if (m_open) {
        m_transaction.set_status(Status::error(sql_error, "游标已经打开"));
        return sql_error;
    }
    // The statement is prepared at the first opening and kept by close(), so a reopened cursor
    // only runs it again with new arguments.
    if (!m_statement) {
        m_statement = m_transaction.prepare(m_select);
        if (!m_statement)
            return m_transaction.sql_code();
    }
    std::int32_t code = m_transaction.run(*m_statement, std::span<const Value>(args.begin(), args.size()));
    // A run that fails leaves the cursor closed, so open() may be called again.
    m_open = code == sql_ok;
    return code;
}

std::int32_t Cursor::fetch_into(std::initializer_list<Into> into) {
    if (!m_open) {
        m_transaction.set_status(Status::error(sql_error, "游标未打开"));
        return sql_error;
    }
    // After the last row this answers 100: the variables keep their values and the cursor stays
    // open until close().
    Status s = m_statement->next();
    if (s.code == sql_ok)
        s = fetch_row_into(*m_statement, into, m_row);
    m_transaction.set_status(std::move(s));
    return m_transaction.sql_code();
}

std::int32_t Cursor::close() {
    if (!m_open) {
        m_transaction.set_status(Status::error(sql_error, "游标未打开"));
        return sql_error;
    }
    m_statement->close();
    m_open = false;
    m_transaction.set_status(Status::ok());
    return sql_ok;
}

} // namespace rt::sql

namespace rt {

std::int32_t Transaction::select_into(std::string_view sql, std::initializer_list<Value> args,
                                      std::initializer_list<sql::Into> into) {
    std::unique_ptr<sql::Statement> statement = prepare(sql);
    if (!statement)
        return sql_code();
    if (run(*statement, std::span<const Value>(args.begin(), args.size())) != sql::sql_ok)
        return sql_code();
    // Only the first row is read. With no row the code is 100 and the variables are unchanged.
    sql::Status s = statement->next();
    if (s.code == sql::sql_ok) {
        std::vector<Value> row;
        s = sql::fetch_row_into(*statement, into, row);
    }
    statement->close();
    return record(std::move(s));
}

std::int32_t Transaction::execute(std::string_view sql, std::initializer_list<Value> args) {
    return execute(sql, std::span<const Value>(args.begin(), args.size()));
}

std::int32_t Transaction::execute(std::string_view sql, std::span<const Value> args) {
    std::unique_ptr<sql::Statement> statement = prepare(sql);
    if (!statement)
        return sql_code();
    if (run(*statement, args) != sql::sql_ok)
        return sql_code();
    sql::Status s = m_status;
    if (statement->returns_rows()) {
        // A query run this way stores nothing: its answer is 0 when there is a first row and 100
        // when there is none.
        s = statement->next();
        statement->close();
        return record(std::move(s));
    }
    std::string keyword = sql::first_keyword(sql);
    // An UPDATE that matches no row thus reports 100, while a CREATE TABLE with 0 rows stays at 0.
    if (s.rows == 0 && (keyword == "delete" || keyword == "update" || keyword == "insert"))
        s.code = sql::sql_not_found;
    return record(std::move(s));
}

} // namespace rt
