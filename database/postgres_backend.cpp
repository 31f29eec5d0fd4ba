// The PostgreSQL connection, its statement cache and its statements: connecting in GBK, the
// column catalogue, binding arguments as text, reading the text of results in the runtime's
// types, savepoints around the statements of a write transaction, and the server's errors.

#include "database/postgres_backend.h"

#include "database/dialect.h"
#include "database/error_codes.h"
#include "database/gbk_text.h"
#include "database/postgres_dialect.h"
#include "database/sql_lexer.h"
#include "database/sqlite_backend.h"
#include "runtime/core/convert.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

namespace db {
namespace {

using rt::Value;
using rt::ValueType;
using rt::sql::ColumnInfo;
using rt::sql::Status;
namespace dbcode = rt::sql::dbcode;

// The one write right of a database of this system (pg_advisory_xact_lock's key).
constexpr const char* write_lock_key = "80150213";
// A threshold, not a hard limit: when it is reached, Core::prepare drops the statements nobody
// holds, and if all are held the cache grows past it.
constexpr size_t max_statements = 512;

// Type OIDs of the server's built-in types that results carry.
enum : Oid {
    // The server fixes these numbers for its built-in types, so natural_value can switch on them
    // without asking the catalogue.
    oid_bool = 16, oid_bytea = 17, oid_int8 = 20, oid_int2 = 21, oid_int4 = 23, oid_float4 = 700,
    oid_float8 = 701, oid_date = 1082, oid_time = 1083, oid_timestamp = 1114, oid_timestamptz = 1184,
    oid_numeric = 1700,
};

// A PGresult is client memory that libpq allocates, so it must go back through PQclear, not
// delete.
struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// libpq gives null for an error field the server did not send, and a std::string must not be built
// from null.
std::string text_of(const char* p) { return p ? std::string(p) : std::string(); }

// libpq's own texts (a refused connection, a lost one) are ASCII or UTF-8; the server's are GBK.
std::string connection_text(PGconn* conn) {
    // Status texts are GBK here, so libpq's text is converted before use. The line end libpq adds
    // is then trimmed byte by byte, which cannot split a character: the second byte of a GBK pair
    // is never a newline or a space.
    std::string t = utf8_to_gbk_text(text_of(PQerrorMessage(conn)));
    while (!t.empty() && (t.back() == '\n' || t.back() == ' '))
        t.pop_back();
    return t;
}

Status lost_connection(PGconn* conn) {
    return Status::error(dbcode::network_failure, "与数据库服务器的连接中断: " + connection_text(conn));
}

// The status for a failed result: the grids' number for its SQLSTATE, the server's message.
Status server_failure(PGconn* conn, const PGresult* r) {
    // The link is checked first because a result made while it broke may carry no SQLSTATE.
    // Without a message in the result, the connection's own text is used.
    if (PQstatus(conn) != CONNECTION_OK)
        return lost_connection(conn);
    const std::string state = r ? text_of(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : std::string();
    std::string message = r ? text_of(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)) : std::string();
    if (message.empty())
        message = connection_text(conn);
    if (state == "23505")
        return Status::error(dbcode::duplicate_key, message);
    if (state == "23502")
        return Status::error(dbcode::null_not_allowed, message);
    // The remaining integrity failures (check, foreign key, exclusion) share one code; duplicates
    // and nulls were picked out above because they have codes of their own.
    if (state == "23514" || state == "23503" || state == "23000" || state == "23P01")
        return Status::error(dbcode::constraint, message);
    if (state == "22001")
        return Status::error(dbcode::value_too_long, message);
    if (state == "55P03" || state == "40P01" || state == "40001")
        return lock_failure(message);
    // A server that is shutting down can still answer with an error while PQstatus reads OK, so
    // these classes are also reported as a lost connection. The prefix match takes whole families,
    // such as 57P01 and 57P02.
    if (state.rfind("08", 0) == 0 || state.rfind("57P", 0) == 0)
        return Status::error(dbcode::network_failure, "与数据库服务器的连接中断: " + message);
    // Anything else the statement itself got wrong (a name, a type): the code of a failing
    // statement on the embedded database.
    return Status::error(1, message);
}

// Gives the narrower type when the number fits: 7 becomes a 32-bit Value even if the server sent
// int8, while 3000000000 stays 64-bit.
Value whole_number(std::int64_t v) {
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        return Value(static_cast<std::int32_t>(v));
    return Value(v);
}

// Succeeds only if the whole text is one number in range: "", "12.5" and an overflow fail. On
// failure `out` may still have been written ("12.5" leaves 12), so callers must look at the result
// first.
bool parse_whole(std::string_view s, std::int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Reads independently of the locale. Text that is no number gives 0, with no sign of failure to
// the caller.
double parse_double(std::string_view s) {
    if (s == "NaN" || s == "Infinity" || s == "-Infinity")
        return s == "NaN" ? std::nan("") : (s[0] == '-' ? -HUGE_VAL : HUGE_VAL);
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
}

// PQunescapeBytea needs a terminated text, hence the copy. The length comes back in n, so zero
// bytes inside the blob survive. A null result gives an empty blob, and the buffer has to be
// released by PQfreemem.
rt::Blob bytea(std::string_view text) {
    size_t n = 0;
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(std::string(text).c_str()), &n);
    rt::Blob b{raw ? std::string(reinterpret_cast<char*>(raw), n) : std::string()};
    PQfreemem(raw);
    return b;
}

// A result column: what it reads as, and the server's type for an expression.
struct Column {
    // For an expression info.type stays None, which sends read_text to natural_value; only then
    // does `type` decide how the text is read.
    ColumnInfo info;
    Oid type{0};
};

// The value of an expression column (ColumnInfo type None) by the server's type, as the embedded
// database hands it: whole numbers, decimals, floating numbers, and dates as their stored text.
Value natural_value(std::string_view text, Oid type) {
    switch (type) {
    // The server writes booleans as t or f; they are handed on as 1 or 0, the same digits
    // argument_of sends for a Boolean.
    case oid_bool: return Value(std::int32_t(text == "t" ? 1 : 0));
    case oid_int2:
    case oid_int4:
    case oid_int8: {
        std::int64_t v = 0;
        if (parse_whole(text, v))
            return whole_number(v);
        break;
    }
    case oid_numeric:
        if (auto d = rt::Decimal::parse(text))
            return Value(*d);
        break;
    case oid_float4:
    case oid_float8: return Value(parse_double(text));
    case oid_date:
    case oid_timestamp:
    case oid_timestamptz:
        // Twenty-six characters hold "2024-01-02 03:04:05.123456", so whatever follows six
        // fractional digits, such as a zone offset, is cut before parsing.
        if (auto dt = parse_stored_datetime(text.substr(0, std::min<size_t>(text.size(), 26))))
            return Value(stored_text(*dt));
        break;
    case oid_bytea: return Value(bytea(text));
    default: break;
    }
    // Reached by types without a case, such as text and time, and by values whose parse failed
    // above: the server's text is passed on unchanged.
    return Value(std::string(text));
}

// Turns a cell's text into the type its column was declared with. A text that does not parse
// leaves the switch and goes through the runtime's general conversion from string at the end.
Value read_text(std::string_view text, const Column& c) {
    const ColumnInfo& info = c.info;
    switch (info.type) {
    case ValueType::None: return natural_value(text, c.type);
    case ValueType::String: return Value(std::string(text));
    case ValueType::Integer:
    case ValueType::UInt:
    case ValueType::Long:
    case ValueType::ULong:
    case ValueType::LongLong: {
        std::int64_t v = 0;
        if (parse_whole(text, v)) {
            // whole_number yields a 32-bit or 64-bit Value, which is returned as it is when that
            // is the declared type. Otherwise it is converted: 7 in an Integer column is read as
            // 32-bit and then converted to Integer.
            Value n = info.type == ValueType::LongLong ? Value(v) : whole_number(v);
            return n.type() == info.type ? n : rt::convert_to(n, info.type);
        }
        break;
    }
    case ValueType::Decimal:
        if (auto d = rt::Decimal::parse(text))
            return Value(d->round(info.scale));
        break;
    case ValueType::Real:
    case ValueType::Double: return rt::convert_to(Value(parse_double(text)), info.type);
    case ValueType::Date:
        if (auto dt = parse_stored_datetime(text))
            return Value(dt->date());
        break;
    case ValueType::DateTime:
        if (auto dt = parse_stored_datetime(text))
            return Value(*dt);
        break;
    case ValueType::Time:
        if (auto t = parse_stored_time(text))
            return Value(*t);
        break;
    case ValueType::Blob: return Value(bytea(text));
    default: break;
    }
    return rt::convert_to(Value(std::string(text)), info.type);
}

// An argument as the text (or, for a blob, the bytes) the server reads.
struct Argument {
    std::string text;
    bool null{false};
    // Sent in libpq's binary format with its length. A text argument ends at its first zero byte,
    // which would cut a blob short.
    bool binary{false};
};

// Writes values in forms that do not depend on the locale. An untyped value counts as null. `out`
// is reset first, so nothing of an earlier argument remains in it.
Status argument_of(const Value& v, Argument& out) {
    out = Argument{};
    if (v.is_null() || v.type() == ValueType::None) {
        out.null = true;
        return Status::ok();
    }
    char buf[64];
    switch (v.type()) {
    case ValueType::Integer: out.text = std::to_string(v.as<std::int16_t>()); break;
    case ValueType::UInt: out.text = std::to_string(v.as<std::uint16_t>()); break;
    case ValueType::Long: out.text = std::to_string(v.as<std::int32_t>()); break;
    case ValueType::ULong: out.text = std::to_string(v.as<std::uint32_t>()); break;
    case ValueType::LongLong: out.text = std::to_string(v.as<std::int64_t>()); break;
    case ValueType::Real: {
        // to_chars without a precision writes the shortest digits that read back as the same
        // value: 0.1f goes out as 0.1, not as the longer digits of its double.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.as<float>());
        out.text.assign(buf, ec == std::errc() ? end : buf);
        break;
    }
    case ValueType::Double: {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.as<double>());
        out.text.assign(buf, ec == std::errc() ? end : buf);
        break;
    }
    case ValueType::Boolean: out.text = v.as<bool>() ? "1" : "0"; break;
    case ValueType::Decimal: out.text = v.as<rt::Decimal>().to_string(); break;
    case ValueType::String: out.text = v.as_string(); break;
    case ValueType::Date: out.text = stored_text(v.as<rt::Date>()); break;
    case ValueType::DateTime: out.text = stored_text(v.as<rt::DateTime>()); break;
    case ValueType::Time: out.text = stored_text(v.as<rt::Time>()); break;
    case ValueType::Blob:
        out.text = v.as<rt::Blob>().bytes;
        out.binary = true;
        break;
    default: return Status::error(rt::sql::sql_error, "对象引用不能作为 SQL 参数");
    }
    return Status::ok();
}

// A statement prepared on the server, shared by every Statement made for the same text (results
// are read whole into the client, so runs of one prepared statement never overlap on the server).
struct Prepared {
    // The name the statement has on this connection's server session; PQexecPrepared and
    // DEALLOCATE refer to it by this.
    std::string name;
    PgStatement translation;
    std::vector<std::string> parameters; // GBK
    std::vector<Column> columns;
};

struct TableColumn {
    // `declared` is the type recorded in vq_db_columns, or the server's own type name where
    // nothing is recorded. column_type_of turns it into the runtime's type.
    std::string table, column, declared;
};

class PgStatementImpl;

struct Core {
    // Owned here. The connection and its statements share the Core, so the server connection is
    // closed when the last of them goes.
    PGconn* conn{nullptr};
    Catalog catalog;
    std::map<std::pair<Oid, int>, TableColumn> columns; // (table, attribute number) -> names
    std::unordered_map<std::string, std::shared_ptr<Prepared>> cache;
    // Only counts up, even when a prepare fails, so a name is not used twice on one connection.
    int next_name{0};
    bool savepoint{false}; // a statement savepoint is set in the open transaction
    bool began{false};     // begin() opened a transaction not yet ended

    ~Core() {
        if (conn)
            PQfinish(conn); // an open transaction is rolled back by the server
    }

    // Runs SQL directly, without savepoint or cache. The text may hold several statements
    // separated by semicolons; PQexec then returns the result of the last one it ran, which is the
    // failure if one stopped it.
    Status exec(const char* sql) {
        Result r(PQexec(conn, sql));
        ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
            return server_failure(conn, r.get());
        return Status::ok();
    }

    bool in_transaction() const {
        if (PQstatus(conn) != CONNECTION_OK)
            return began; // lost with it: it can only fail now, never pass for committed
        // A failed transaction (INERROR) still counts as open, because the server refuses further
        // work until it is rolled back.
        PGTransactionStatusType t = PQtransactionStatus(conn);
        return t == PQTRANS_INTRANS || t == PQTRANS_INERROR || t == PQTRANS_ACTIVE;
    }

    // Runs `prepared` with `args`; a failure inside a write transaction undoes this statement only.
    Status run(const Prepared& p, std::span<const Value> args, Result& out) {
        if (args.size() != p.parameters.size())
            return Status::error(rt::sql::sql_error, "参数个数 (" + std::to_string(args.size()) +
                                                         ") 与语句中的主变量个数 (" +
                                                         std::to_string(p.parameters.size()) + ") 不符");
        // The clock, when the translated statement uses it, takes one more place after the
        // caller's arguments, which is why it is filled through values.back().
        std::vector<Argument> values(args.size() + (p.translation.uses_clock ? 1 : 0));
        for (size_t i = 0; i < args.size(); ++i) {
            Status s = argument_of(args[i], values[i]);
            if (!s.is_ok())
                return s;
        }
        if (p.translation.uses_clock) {
            // A moment fixed for the server clock (or the runtime's fixed clock) stands for the
            // server's own time, as on the embedded database; otherwise the server's clock.
            Argument& a = values.back();
            a.null = !server_time_is_fixed();
            if (!a.null)
                a.text = stored_text(server_time());
        }
        // These arrays point into the texts held by `values`, so `values` must not change size
        // until the statement has been sent.
        std::vector<const char*> pointers(values.size());
        std::vector<int> lengths(values.size()), formats(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            pointers[i] = values[i].null ? nullptr : values[i].text.c_str();
            lengths[i] = static_cast<int>(values[i].text.size());
            formats[i] = values[i].binary ? 1 : 0;
        }
        // After an error PostgreSQL refuses everything in the transaction until a rollback, so a
        // savepoint is set before the statement. Releasing the previous one first keeps a single
        // savepoint instead of one per statement. With A done and B about to run, A's savepoint is
        // released and a new one set; if B fails, going back to it undoes B and keeps A.
        const bool guarded = in_transaction();
        if (guarded) {
            Status s = exec(savepoint ? "RELEASE SAVEPOINT vq_statement; SAVEPOINT vq_statement"
                                      : "SAVEPOINT vq_statement");
            if (!s.is_ok())
                return s;
            savepoint = true;
        }
        // The final 0 asks for results as text, the form that read_text and parse_double take.
        out.reset(PQexecPrepared(conn, p.name.c_str(), static_cast<int>(values.size()), pointers.data(),
                                 lengths.data(), formats.data(), 0));
        ExecStatusType st = out ? PQresultStatus(out.get()) : PGRES_FATAL_ERROR;
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK)
            return Status::ok();
        // The error is taken before the rollback, because that next command replaces the
        // connection's message, and before the reset, which frees the result's fields. Going back
        // to a savepoint leaves it in place, so the flag stays true and the next run can release
        // it.
        Status failed = server_failure(conn, out.get());
        out.reset();
        if (guarded && PQstatus(conn) == CONNECTION_OK)
            exec("ROLLBACK TO SAVEPOINT vq_statement");
        return failed;
    }

    Status prepare(std::string_view sql, std::shared_ptr<Prepared>& out);
};

// A cursor over one result held whole in the client. It shares the Core, so the connection stays
// open while a statement exists, and the Prepared, so the cache does not deallocate a statement in
// use.
class PgStatementImpl : public rt::sql::Statement {
public:
    PgStatementImpl(std::shared_ptr<Core> core, std::shared_ptr<Prepared> p)
        : m_core(std::move(core)), m_prepared(std::move(p)) {}

    int parameter_count() const override { return static_cast<int>(m_prepared->parameters.size()); }
    std::string parameter_name(int index) const override {
        return m_prepared->parameters.at(static_cast<size_t>(index));
    }
    // Decided by the columns the server described at prepare time, so it is known before the
    // statement runs.
    bool returns_rows() const override { return !m_prepared->columns.empty(); }
    bool changes_data() const override { return m_prepared->translation.changes_data; }
    int column_count() const override { return static_cast<int>(m_prepared->columns.size()); }
    const ColumnInfo& column(int index) const override {
        return m_prepared->columns.at(static_cast<size_t>(index)).info;
    }

    Status execute(std::span<const Value> args) override {
        // The old rows go first, so a failed run does not leave the previous result readable.
        close();
        Result r;
        Status s = m_core->run(*m_prepared, args, r);
        if (!s.is_ok())
            return s;
        if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && returns_rows()) {
            m_result = std::move(r);
            m_rows = PQntuples(m_result.get());
            m_row = -1;
            return Status::ok();
        }
        // PQcmdTuples gives the count as text, "3" after an update of three rows, and an empty
        // text for commands that count none, which becomes 0.
        const char* changed = PQcmdTuples(r.get());
        return Status::ok(changed && *changed ? std::atoi(changed) : 0);
    }

    Status next() override {
        if (!m_result)
            return Status::not_found();
        // The result is freed as soon as its end is reached, and without a result a further call
        // answers not_found again.
        if (m_row + 1 >= m_rows) {
            close();
            return Status::not_found();
        }
        ++m_row;
        return Status::ok(1);
    }

    Value value(int index) const override {
        // Valid only after next() has moved onto a row; before that m_row is -1.
        assert(m_result && m_row >= 0);
        const Column& c = m_prepared->columns[static_cast<size_t>(index)];
        // A null keeps the type of its column; an expression's null is an untyped Value.
        if (PQgetisnull(m_result.get(), m_row, index))
            return c.info.type == ValueType::None ? Value() : Value::null(c.info.type);
        return read_text(cell(index), c);
    }

    void read(int index, Value& out) const override {
        const Column& c = m_prepared->columns[static_cast<size_t>(index)];
        // The quick way needs a string on both sides and no null on either; any other case
        // replaces the whole Value through value().
        if (c.info.type == ValueType::String && out.type() == ValueType::String && !out.is_null() &&
            !PQgetisnull(m_result.get(), m_row, index)) {
            // `out` is the caller's own value: the text goes into the storage it has.
            std::string_view t = cell(index);
            const_cast<std::string&>(out.as_string()).assign(t.data(), t.size());
            return;
        }
        out = value(index);
    }

    // Says whether read_into can write this cell straight into the caller's variable. It must be
    // asked first for the same row and column: read_into repeats the parse without checking it.
    // The types must match exactly and null is refused. A type added to one switch has to be added
    // to the other.
    bool reads_into(int index, const rt::sql::Into& into) const override {
        if (PQgetisnull(m_result.get(), m_row, index))
            return false;
        ValueType column = m_prepared->columns[static_cast<size_t>(index)].info.type;
        ValueType wanted = into.plain_type();
        if (column != wanted)
            return false;
        switch (wanted) {
        case ValueType::String:
        case ValueType::Double: return true;
        case ValueType::Long: {
            std::int64_t v = 0;
            // The range is tested because read_into narrows to 32 bits: 3000000000 is refused
            // here, not cut there.
            return parse_whole(cell(index), v) && v >= std::numeric_limits<std::int32_t>::min() &&
                   v <= std::numeric_limits<std::int32_t>::max();
        }
        case ValueType::Decimal: return rt::Decimal::parse(cell(index)).has_value();
        case ValueType::Date:
        case ValueType::DateTime: return parse_stored_datetime(cell(index)).has_value();
        default: return false;
        }
    }

    void read_into(int index, const rt::sql::Into& into) const override {
        // reads_into has already refused a null, so the indicator can be cleared before the value
        // is written.
        into.clear_indicator();
        std::string_view t = cell(index);
        switch (into.plain_type()) {
        case ValueType::String: into.plain<std::string>().assign(t.data(), t.size()); return;
        case ValueType::Long: {
            std::int64_t v = 0;
            parse_whole(t, v);
            into.plain<std::int32_t>() = static_cast<std::int32_t>(v);
            return;
        }
        case ValueType::Double: into.plain<double>() = parse_double(t); return;
        case ValueType::Decimal:
            into.plain<rt::Decimal>() =
                rt::Decimal::parse(t)->round(m_prepared->columns[static_cast<size_t>(index)].info.scale);
            return;
        case ValueType::Date: into.plain<rt::Date>() = parse_stored_datetime(t)->date(); return;
        case ValueType::DateTime: into.plain<rt::DateTime>() = *parse_stored_datetime(t); return;
        default: assert(false && "read_into without reads_into");
        }
    }

    // May be called repeatedly. Back at -1, the cursor stands before the first row of whatever
    // result comes next.
    void close() override {
        m_result.reset();
        m_rows = 0;
        m_row = -1;
    }

private:
    // The view points into m_result and ends with it, at close() or the next execute().
    std::string_view cell(int index) const {
        return std::string_view(PQgetvalue(m_result.get(), m_row, index),
                                static_cast<size_t>(PQgetlength(m_result.get(), m_row, index)));
    }

    std::shared_ptr<Core> m_core;
    std::shared_ptr<Prepared> m_prepared;
    Result m_result;
    int m_rows{0};
    int m_row{-1};
};

// Finds the statement prepared for this exact text or prepares it on the server. The text is
// translated in UTF-8 with the help of the catalogue, then sent in GBK, the connection's encoding.
// The steps are translate, make room, prepare, describe, and store in the cache.
Status Core::prepare(std::string_view sql, std::shared_ptr<Prepared>& out) {
    std::string key(sql);
    if (auto it = cache.find(key); it != cache.end()) {
        out = it->second;
        return Status::ok();
    }
    PgStatement t = translate_for_postgres(gbk_to_utf8_text(sql), catalog);
    if (!t.ok)
        return Status::error(1, "语句无法执行 (" + t.error + "): " + key);
    if (cache.size() >= max_statements) {
        // Statements no Statement holds any more are let go on the server.
        for (auto it = cache.begin(); it != cache.end();) {
            // A count of 1 means that only the cache holds it. A PgStatementImpl would hold a
            // second reference, and its name must stay valid on the server.
            if (it->second.use_count() == 1) {
                exec(("DEALLOCATE " + it->second->name).c_str());
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    }
    auto p = std::make_shared<Prepared>();
    p->name = "vq" + std::to_string(++next_name);
    // The text and the parameter names are taken from t before it is moved into the Prepared.
    const std::string text = utf8_to_gbk_text(t.sql);
    for (const std::string& name : t.parameters)
        p->parameters.push_back(utf8_to_gbk_text(name));
    p->translation = std::move(t);
    // A statement inside a failed transaction cannot be prepared; a savepoint keeps the
    // transaction usable when the text is refused.
    const bool guarded = in_transaction();
    if (guarded) {
        Status s = exec(savepoint ? "RELEASE SAVEPOINT vq_statement; SAVEPOINT vq_statement" : "SAVEPOINT vq_statement");
        if (!s.is_ok())
            return s;
        savepoint = true;
    }
    // No parameter types are given, so the server infers each from where it stands in the
    // statement and reads the text arguments accordingly.
    Result r(PQprepare(conn, p->name.c_str(), text.c_str(), 0, nullptr));
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        Status s = server_failure(conn, r.get());
        if (guarded && PQstatus(conn) == CONNECTION_OK)
            exec("ROLLBACK TO SAVEPOINT vq_statement");
        return s;
    }
    // Describing gives the result columns without running the statement. A statement that yields
    // no rows has no fields, which leaves `columns` empty and returns_rows() false.
    Result d(PQdescribePrepared(conn, p->name.c_str()));
    if (!d || PQresultStatus(d.get()) != PGRES_COMMAND_OK)
        return server_failure(conn, d.get());
    const int fields = PQnfields(d.get());
    for (int i = 0; i < fields; ++i) {
        Column c;
        c.type = PQftype(d.get(), i);
        // An expression has no source table, so the lookup finds nothing and its type stays None.
        // A plain column is found by table and attribute number, whatever alias the query gives
        // it.
        auto it = columns.find({PQftable(d.get(), i), PQftablecol(d.get(), i)});
        if (it != columns.end()) {
            c.info = column_type_of(it->second.declared);
            c.info.table = it->second.table;
            c.info.origin = it->second.column;
        }
        // Set after the lookup, because column_type_of replaces the whole info, name included.
        c.info.name = text_of(PQfname(d.get(), i));
        p->columns.push_back(std::move(c));
    }
    // Stored only once every step has succeeded, so a refused text is tried again on the next call
    // instead of being found half made.
    cache.emplace(std::move(key), p);
    out = std::move(p);
    return Status::ok();
}

class PgConnection : public rt::sql::Connection {
public:
    explicit PgConnection(std::shared_ptr<Core> core) : m_core(std::move(core)) {}

    // Gives the functions below the raw connection and the catalogue, which the runtime's
    // Connection interface does not offer.
    Core& core() { return *m_core; }

    Status prepare(std::string_view sql, std::unique_ptr<rt::sql::Statement>& out) override {
        std::shared_ptr<Prepared> p;
        Status s = m_core->prepare(sql, p);
        if (!s.is_ok())
            return s;
        out = std::make_unique<PgStatementImpl>(m_core, std::move(p));
        return Status::ok();
    }

    bool in_transaction() const override { return m_core->in_transaction(); }

    Status begin() override {
        // Savepoints end with their transaction. A flag left true from the last one would make the
        // next run release a savepoint that does not exist.
        m_core->savepoint = false;
        // Transactions begun here wait for the same advisory lock, so one writes at a time. The
        // server releases the lock when the transaction ends, by commit or rollback alike. If the
        // wait runs into lock_timeout, the transaction is open but failed, and the rollback below
        // closes it.
        Status s = m_core->exec((std::string("BEGIN; SELECT pg_advisory_xact_lock(") + write_lock_key + ")").c_str());
        if (!s.is_ok() && m_core->in_transaction())
            m_core->exec("ROLLBACK");
        m_core->began = s.is_ok();
        return s;
    }

    Status commit() override {
        m_core->savepoint = false;
        // Cleared before the command goes out, because the transaction is over whichever way it
        // ends; with a lost connection in_transaction() then answers false.
        m_core->began = false;
        Result r(PQexec(m_core->conn, "COMMIT"));
        if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            return server_failure(m_core->conn, r.get());
        // The server answers a COMMIT of a failed transaction with success and the tag ROLLBACK.
        // Without this comparison, work that was undone would be reported as committed.
        if (std::strcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0)
            return Status::error(1, "事务已失败，已回滚");
        return Status::ok();
    }

    Status rollback() override {
        m_core->savepoint = false;
        m_core->began = false;
        return m_core->exec("ROLLBACK");
    }

    // currval gives the last value this session drew from the sequence, so inserts by other users
    // do not disturb it; before the first insert it is an error. The column is lowercased because
    // pg_get_serial_sequence takes that argument literally, while it folds the table name itself.
    Status last_identity(std::string_view table, std::string_view column, Value& out) override {
        const Value args[] = {Value(std::string(table)), Value(ascii_lower(column))};
        return rt::sql::read_first_value(*this, "SELECT currval(pg_get_serial_sequence(:t, :c))", args, out);
    }

private:
    std::shared_ptr<Core> m_core;
};

// Fills the two lookups prepare needs: the catalogue by name for the translation, and `columns` by
// table and attribute number for the described results. System columns have numbers below 1 and
// are left out, as are dropped ones. An entry of `columns` that is already there is kept when this
// runs again.
Status load_columns(Core& core) {
    Result r(PQexec(core.conn,
                    "SELECT c.oid, a.attnum, c.relname, a.attname, coalesce(k.declared, "
                    "format_type(a.atttypid, a.atttypmod)) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                    "c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid LEFT JOIN vq_db_columns k ON "
                    "k.table_name = c.relname AND k.column_name = a.attname WHERE n.nspname = current_schema() "
                    "AND c.relkind IN ('r', 'v', 'p') AND a.attnum > 0 AND NOT a.attisdropped"));
    if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        return server_failure(core.conn, r.get());
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        TableColumn c{PQgetvalue(r.get(), i, 2), PQgetvalue(r.get(), i, 3), PQgetvalue(r.get(), i, 4)};
        Oid table = static_cast<Oid>(std::strtoul(PQgetvalue(r.get(), i, 0), nullptr, 10));
        int attnum = std::atoi(PQgetvalue(r.get(), i, 1));
        // The catalogue is fed first, since the next line moves the names away.
        core.catalog.add_column(gbk_to_utf8_text(c.table), gbk_to_utf8_text(c.column), c.declared);
        core.columns.emplace(std::make_pair(table, attnum), std::move(c));
    }
    return Status::ok();
}

} // namespace

// Splits [user@]host[:port]/database. "clerk@db1:5433/care" gives user clerk, host db1, port 5433
// and database care. Without '@' the user stays empty for the caller to fill in. A text without
// host or database gives nullopt, which WorkshopBackend takes as the sign that no server is meant.
std::optional<ServerAddress> parse_server_address(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    ServerAddress a;
    size_t at = text.find('@');
    if (at != std::string_view::npos) {
        a.user = std::string(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    size_t slash = text.rfind('/');
    if (slash == std::string_view::npos || slash + 1 >= text.size())
        return std::nullopt;
    a.database = std::string(text.substr(slash + 1));
    std::string_view host = text.substr(0, slash);
    size_t colon = host.rfind(':');
    if (colon != std::string_view::npos && host.find(']') == std::string_view::npos) {
        std::string_view port = host.substr(colon + 1);
        int p = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
        // The port must be digits to the end and lie between 1 and 65535; "db1:/care" fails
        // because its port is empty.
        if (ec != std::errc() || end != port.data() + port.size() || p <= 0 || p > 65535)
            return std::nullopt;
        a.port = p;
        host = host.substr(0, colon);
    }
    // "@db1/care" is refused: an '@' promises a user, unlike an address that has none.
    if (host.empty() || (at != std::string_view::npos && a.user.empty()))
        return std::nullopt;
    a.host = std::string(host);
    return a;
}

Status connect_server(const ServerAddress& address, std::string_view password, bool check_schema,
                      std::unique_ptr<rt::sql::Connection>& out) {
    // These strings are named because libpq is given bare pointers into them, which must stay
    // valid until PQconnectdbParams returns.
    const std::string where = address.host + ":" + std::to_string(address.port) + "/" + address.database;
    const std::string port = std::to_string(address.port);
    const std::string pass(password);
    const std::string user = gbk_to_utf8_text(address.user);
    const std::string database = gbk_to_utf8_text(address.database);
    // The session settings the rest relies on: ISO dates for the date parsing, a limit on waiting
    // for locks so that a blocked writer gets an error instead of hanging, and floating numbers
    // written with enough digits to read back exactly.
    const std::string options = "-c DateStyle=ISO,YMD -c lock_timeout=" + std::to_string(server_lock_timeout_ms) +
                                " -c extra_float_digits=1";
    // keys and values pair up by position and both end with a null, so an entry added to one needs
    // its partner at the same place in the other.
    const char* keys[] = {"host", "port", "dbname", "user", "password", "client_encoding", "options",
                          "application_name", "connect_timeout", nullptr};
    const char* values[] = {address.host.c_str(), port.c_str(), database.c_str(), user.c_str(), pass.c_str(),
                            "GBK", options.c_str(), "vqcare", "10", nullptr};
    auto core = std::make_shared<Core>();
    // The connection goes into the Core at once, so each early return below closes it. The final 0
    // keeps a database name from being expanded as a connection string.
    core->conn = PQconnectdbParams(keys, values, 0);
    if (!core->conn)
        return Status::error(dbcode::connect_failed, "无法连接数据库服务器 " + where);
    if (PQstatus(core->conn) != CONNECTION_OK)
        return Status::error(dbcode::connect_failed,
                             "无法连接数据库服务器 " + where + ": " + connection_text(core->conn));
    // Without the check the catalogue stays empty until create_server_schema loads it, as needed
    // for a database that has no tables yet.
    if (check_schema) {
        // to_regclass answers null for a missing table, so a foreign database gives a plain f here
        // and not an error.
        Result r(PQexec(core->conn, "SELECT to_regclass('vq_db_columns') IS NOT NULL"));
        if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK)
            return server_failure(core->conn, r.get());
        if (std::strcmp(PQgetvalue(r.get(), 0, 0), "t") != 0)
            return Status::error(dbcode::connect_failed, "数据库 " + where + " 不是本系统的数据库");
        Status s = load_columns(*core);
        if (!s.is_ok())
            return s;
    }
    out = std::make_unique<PgConnection>(std::move(core));
    return Status::ok();
}

// Copies the listed tables in one transaction, so a failure on any row leaves the target as it
// was. `to` must be a PgConnection, because run_server_command casts to it.
Status copy_rows_to_server(rt::sql::Connection& from, rt::sql::Connection& to, const std::vector<std::string>& tables) {
    Status s = to.begin();
    for (size_t t = 0; s.is_ok() && t < tables.size(); ++t) {
        std::unique_ptr<rt::sql::Statement> read, write;
        s = from.prepare("select * from " + tables[t], read);
        if (s.is_ok())
            s = read->execute({});
        if (!s.is_ok())
            break;
        std::string names, places;
        // Builds matching lists of quoted names and placeholders from the source's columns: a and
        // b give "a", "b" and ?, ?. Naming the columns makes the copy independent of their order
        // on the server.
        for (int c = 0; c < read->column_count(); ++c) {
            names += (c ? ", \"" : "\"") + read->column(c).name + "\"";
            places += c ? ", ?" : "?";
        }
        s = to.prepare("insert into " + tables[t] + " (" + names + ") values (" + places + ")", write);
        std::vector<Value> row(static_cast<size_t>(read->column_count()));
        while (s.is_ok()) {
            Status n = read->next();
            // The end of the rows also arrives as a code other than sql_ok; only a real error is
            // kept and stops the whole copy.
            if (n.code != rt::sql::sql_ok) {
                if (n.is_error())
                    s = n;
                break;
            }
            for (int c = 0; c < read->column_count(); ++c)
                row[static_cast<size_t>(c)] = read->value(c);
            s = write->execute(row);
        }
        read->close();
    }
    if (s.is_ok())
        s = run_server_command(
            to, "DO $$ DECLARE r record; BEGIN FOR r IN SELECT table_name, column_name FROM information_schema.columns "
                "WHERE is_identity = 'YES' AND table_schema = current_schema() LOOP EXECUTE format('SELECT "
                "setval(pg_get_serial_sequence(%L, %L), coalesce((SELECT max(%I) FROM %I), 0) + 1, false)', "
                "r.table_name, r.column_name, r.column_name, r.table_name); END LOOP; END $$");
    if (s.is_ok())
        return to.commit();
    to.rollback();
    return s;
}

// Lists the file's tables through a plain read-only SQLite handle, then reads their rows through
// SqliteBackend, so values arrive in the runtime's types. That second connection logs in with the
// given user and password. The users table is left out of the copy.
Status copy_database_file_to_server(const std::string& file, std::string_view user_id, std::string_view password,
                                    rt::sql::Connection& to) {
    std::vector<std::string> tables;
    {
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // The message belongs to the handle, so it is read before the close. A failed open can
            // still leave a handle that has to be closed.
            Status s = Status::error(dbcode::connect_failed, "无法打开数据库文件: " + utf8_to_gbk_text(file) + " (" +
                                                                 utf8_to_gbk_text(sqlite3_errmsg(raw)) + ")");
            sqlite3_close(raw);
            return s;
        }
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(raw,
                                    "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                    "AND name <> 'vq_db_users' ORDER BY name",
                                    -1, &st, nullptr);
        while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            tables.push_back(utf8_to_gbk_text(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        Status s = rc == SQLITE_OK ? Status::ok() : sqlite_failure(raw, rc);
        sqlite3_finalize(st);
        sqlite3_close(raw);
        if (!s.is_ok())
            return s;
    }
    rt::sql::ConnectRequest request;
    request.database_file = file;
    request.user_id = std::string(user_id);
    request.password = std::string(password);
    std::unique_ptr<rt::sql::Connection> embedded;
    SqliteBackend backend;
    Status s = backend.connect(request, embedded);
    if (!s.is_ok())
        return s;
    return copy_rows_to_server(*embedded, to, tables);
}

// For commands that must reach the server untranslated. The cast is unchecked, so the connection
// has to be one made by connect_server.
Status run_server_command(rt::sql::Connection& connection, std::string_view sql) {
    return static_cast<PgConnection&>(connection).core().exec(std::string(sql).c_str());
}

// Creates the tables in one transaction, since PostgreSQL can roll back DDL: a faulty statement
// leaves none of them behind. It uses the Core directly, so it does not take the write lock that
// begin() takes.
Status create_server_schema(rt::sql::Connection& connection, std::string_view ddl_utf8) {
    Core& core = static_cast<PgConnection&>(connection).core();
    PgSchema schema = postgres_schema(ddl_utf8);
    if (!schema.ok)
        return Status::error(1, "数据库结构 (DDL) 有误: " + utf8_to_gbk_text(schema.error));
    Status s = core.exec("BEGIN");
    for (size_t i = 0; s.is_ok() && i < schema.statements.size(); ++i) {
        s = core.exec(utf8_to_gbk_text(schema.statements[i]).c_str());
        if (!s.is_ok())
            s.text = "数据库结构 (DDL) 有误: " + s.text;
    }
    if (s.is_ok())
        s = core.exec("COMMIT");
    else if (core.in_transaction())
        core.exec("ROLLBACK");
    // Loaded only after the commit, so the catalogue does not describe tables that were rolled
    // back. Later statements on this connection need it to be translated and typed.
    if (s.is_ok())
        s = load_columns(core);
    return s;
}

Status PostgresBackend::connect(const rt::sql::ConnectRequest& request, std::unique_ptr<rt::sql::Connection>& out) {
    std::optional<ServerAddress> address = parse_server_address(request.server_name);
    if (!address)
        return Status::error(dbcode::connect_failed, "数据库服务器地址有误 (用户@服务器:端口/数据库): " + request.server_name);
    // A user written in the address goes before the one in the request.
    if (address->user.empty())
        address->user = request.user_id;
    return connect_server(*address, request.password, true, out);
}

// Chooses the database by the form of server_name alone: an address that parses goes to the
// server, anything else, an empty name included, to the embedded file.
Status WorkshopBackend::connect(const rt::sql::ConnectRequest& request, std::unique_ptr<rt::sql::Connection>& out) {
    if (parse_server_address(request.server_name)) {
        static PostgresBackend server;
        return server.connect(request, out);
    }
    static SqliteBackend file;
    return file.connect(request, out);
}

} // namespace db
