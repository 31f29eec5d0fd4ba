// The PostgreSQL connection and its statements: connecting with the desk's user, statements
// translated and prepared once per connection, arguments bound as text (GBK, as the connection
// speaks), columns read back in the runtime's types, the transaction commands with a savepoint
// around each statement inside a transaction, and the server's errors as the grids' numbers.

#include "database/postgres_backend.h"

#include "database/dialect.h"
#include "database/gbk_text.h"
#include "database/sql_lexer.h"
#include "database/sql_translate.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace db {
namespace {

using rt::Value;
using rt::ValueType;
using rt::sql::ColumnInfo;
using rt::sql::Status;
namespace dbcode = rt::sql::dbcode;

// Type numbers of the server's built-in types.
constexpr Oid oid_bool = 16, oid_bytea = 17, oid_int8 = 20, oid_int2 = 21, oid_int4 = 23, oid_text = 25,
              oid_float4 = 700, oid_float8 = 701, oid_bpchar = 1042, oid_varchar = 1043, oid_date = 1082,
              oid_time = 1083, oid_timestamp = 1114, oid_timestamptz = 1184, oid_numeric = 1700;

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string without_line_end(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

// The failure a result (or, without one, the connection) reports.
Status failure(PGconn* connection, const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    std::string text = without_line_end(primary && *primary ? primary : PQerrorMessage(connection));
    std::int32_t code = state ? postgres_native_code(state) : dbcode::network_failure;
    if (PQstatus(connection) == CONNECTION_BAD)
        code = dbcode::network_failure;
    if (code == dbcode::lock_timeout)
        text = "数据库被其他连接锁定，等待超时: " + text;
    else if (code == dbcode::network_failure)
        text = "数据库服务器无法访问: " + text;
    return Status::error(code, std::move(text));
}

bool succeeded(const PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

Value whole_number(long long v) {
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        return Value(static_cast<std::int32_t>(v));
    return Value(static_cast<std::int64_t>(v));
}

// A result column as the runtime reads it, from its type number and modifier.
ColumnInfo column_of(Oid type, int modifier, const char* name, bool from_table) {
    ColumnInfo info;
    info.name = name ? name : "";
    const int width = modifier >= 4 ? modifier - 4 : 0;
    switch (type) {
    case oid_bpchar:
    case oid_varchar:
        info.type = ValueType::String;
        info.width = width;
        info.declared = (type == oid_bpchar ? "char(" : "varchar(") + std::to_string(width) + ")";
        break;
    case oid_text: info.type = ValueType::String; info.declared = "text"; break;
    case oid_int2:
    case oid_int4:
    case oid_bool: info.type = ValueType::Long; info.declared = "integer"; break;
    case oid_int8: info.type = ValueType::LongLong; info.declared = "bigint"; break;
    case oid_float4:
    case oid_float8: info.type = ValueType::Double; info.declared = "double"; break;
    case oid_numeric:
        info.type = ValueType::Decimal;
        info.scale = width & 0xFFFF;
        info.declared = "numeric(" + std::to_string((width >> 16) & 0xFFFF) + "," + std::to_string(info.scale) + ")";
        break;
    case oid_date: info.type = ValueType::Date; info.declared = "date"; break;
    case oid_timestamp:
    case oid_timestamptz: info.type = ValueType::DateTime; info.declared = "datetime"; break;
    case oid_time: info.type = ValueType::Time; info.declared = "time"; break;
    case oid_bytea: info.type = ValueType::Blob; info.declared = "blob"; break;
    default: info.type = ValueType::None; break;
    }
    // An expression's value is read by what it holds, as on the embedded engine; a whole number
    // then reads as a long when it fits.
    if (!from_table && (type == oid_int8 || type == oid_numeric)) {
        info.type = ValueType::None;
        info.declared.clear();
    }
    return info;
}

// The value of a cell given as text, of column `info` whose server type is `type`.
Value read_cell(const char* text, int length, Oid type, const ColumnInfo& info) {
    const std::string_view t(text, static_cast<size_t>(length));
    auto whole = [&]() -> long long {
        long long v = 0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        return v;
    };
    switch (info.type) {
    case ValueType::String: return Value(std::string(t));
    case ValueType::Long:
        if (type == oid_bool)
            return Value(std::int32_t{t == "t" ? 1 : 0});
        return whole_number(whole());
    case ValueType::LongLong: return Value(static_cast<std::int64_t>(whole()));
    case ValueType::Double: return Value(std::strtod(std::string(t).c_str(), nullptr));
    case ValueType::Decimal:
        if (auto d = rt::Decimal::parse(t))
            return Value(d->round(info.scale));
        return Value::null(ValueType::Decimal);
    case ValueType::Date:
        if (auto dt = parse_stored_datetime(t))
            return Value(dt->date());
        return Value::null(ValueType::Date);
    case ValueType::DateTime:
        if (auto dt = parse_stored_datetime(t.substr(0, t.find('+'))))
            return Value(*dt);
        return Value::null(ValueType::DateTime);
    case ValueType::Time:
        if (auto tm = parse_stored_time(t))
            return Value(*tm);
        return Value::null(ValueType::Time);
    case ValueType::Blob: {
        size_t n = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
        Value v(rt::Blob{std::string(reinterpret_cast<const char*>(bytes), n)});
        PQfreemem(bytes);
        return v;
    }
    default: break;
    }
    // An expression: by the type the server gave it.
    switch (type) {
    case oid_int2:
    case oid_int4:
    case oid_int8: return whole_number(whole());
    case oid_numeric: {
        auto d = rt::Decimal::parse(t);
        if (!d)
            return Value();
        rt::Decimal n = d->normalized();
        if (n.scale() == 0 && n.mantissa() >= std::numeric_limits<std::int64_t>::min() &&
            n.mantissa() <= std::numeric_limits<std::int64_t>::max())
            return whole_number(static_cast<long long>(n.mantissa()));
        return Value(*d);
    }
    default: return Value(std::string(t));
    }
}

// An argument as the text the server reads (or the bytes of a blob); false for a value no
// statement takes.
bool argument_text(const Value& v, std::string& out, bool& binary) {
    binary = false;
    switch (v.type()) {
    case ValueType::Integer: out = std::to_string(v.as<std::int16_t>()); return true;
    case ValueType::UInt: out = std::to_string(v.as<std::uint16_t>()); return true;
    case ValueType::Long: out = std::to_string(v.as<std::int32_t>()); return true;
    case ValueType::ULong: out = std::to_string(v.as<std::uint32_t>()); return true;
    case ValueType::LongLong: out = std::to_string(v.as<std::int64_t>()); return true;
    case ValueType::Real:
    case ValueType::Double: {
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.type() == ValueType::Real ? v.as<float>() : v.as<double>());
        out.assign(buf, ec == std::errc() ? static_cast<size_t>(end - buf) : 0);
        return true;
    }
    case ValueType::Boolean: out = v.as<bool>() ? "1" : "0"; return true;
    case ValueType::Decimal: out = v.as<rt::Decimal>().to_string(); return true;
    case ValueType::String: out = v.as_string(); return true;
    case ValueType::Date: out = stored_text(v.as<rt::Date>()); return true;
    case ValueType::DateTime: out = stored_text(v.as<rt::DateTime>()); return true;
    case ValueType::Time: out = stored_text(v.as<rt::Time>()); return true;
    case ValueType::Blob: out = v.as<rt::Blob>().bytes; binary = true; return true;
    default: return false;
    }
}

// What was learnt once about a prepared statement.
struct Prepared {
    std::string name; // the server's name for it
    std::vector<std::string> parameters;
    std::vector<ColumnInfo> columns;
    std::vector<Oid> types;
    bool changes{true};
};

class PgConnection;

class PgStatement : public rt::sql::Statement {
public:
    PgStatement(PgConnection& connection, std::shared_ptr<const Prepared> p) : m_connection(connection), m_prepared(std::move(p)) {}

    int parameter_count() const override { return static_cast<int>(m_prepared->parameters.size()); }
    std::string parameter_name(int index) const override { return m_prepared->parameters.at(static_cast<size_t>(index)); }
    bool returns_rows() const override { return !m_prepared->columns.empty(); }
    bool changes_data() const override { return m_prepared->changes; }
    int column_count() const override { return static_cast<int>(m_prepared->columns.size()); }
    const ColumnInfo& column(int index) const override { return m_prepared->columns.at(static_cast<size_t>(index)); }

    Status execute(std::span<const Value> args) override;

    Status next() override {
        if (!m_result)
            return Status::not_found();
        if (++m_row < PQntuples(m_result.get()))
            return Status::ok(1);
        m_result.reset();
        return Status::not_found();
    }

    Value value(int index) const override {
        const ColumnInfo& info = m_prepared->columns[static_cast<size_t>(index)];
        if (PQgetisnull(m_result.get(), m_row, index))
            return info.type == ValueType::None ? Value() : Value::null(info.type);
        return read_cell(PQgetvalue(m_result.get(), m_row, index), PQgetlength(m_result.get(), m_row, index),
                         m_prepared->types[static_cast<size_t>(index)], info);
    }

    void close() override { m_result.reset(); }

private:
    PgConnection& m_connection;
    std::shared_ptr<const Prepared> m_prepared;
    Result m_result;
    int m_row{-1};
};

class PgConnection : public rt::sql::Connection {
public:
    explicit PgConnection(PGconn* c) : m_c(c) {}
    ~PgConnection() override { PQfinish(m_c); } // what was not committed is rolled back

    Status prepare(std::string_view sql, std::unique_ptr<rt::sql::Statement>& out) override {
        auto it = m_prepared.find(std::string(sql));
        if (it == m_prepared.end()) {
            std::shared_ptr<Prepared> p;
            Status s = compile(sql, p);
            if (!s.is_ok())
                return s;
            it = m_prepared.emplace(std::string(sql), std::move(p)).first;
        }
        out = std::make_unique<PgStatement>(*this, it->second);
        return Status::ok();
    }

    bool in_transaction() const override {
        const PGTransactionStatusType s = PQtransactionStatus(m_c);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
    }
    Status begin() override { return command("BEGIN"); }
    Status commit() override {
        Result r(PQexec(m_c, "COMMIT"));
        if (!succeeded(r.get()))
            return failure(m_c, r.get());
        // A transaction the server had given up commits nothing: its COMMIT answers ROLLBACK.
        if (std::string_view(PQcmdStatus(r.get())) != "COMMIT")
            return Status::error(dbcode::constraint, "事务已被数据库服务器撤销，没有提交任何修改");
        return Status::ok();
    }
    Status rollback() override { return command("ROLLBACK"); }

    Status last_identity(std::string_view table, std::string_view column, Value& out) override {
        const std::string t = gbk_to_utf8_text(table);
        const std::string c = ascii_lower(gbk_to_utf8_text(column));
        const char* values[] = {t.c_str(), c.c_str()};
        Result r = guarded([&] {
            return PQexecParams(m_c, "SELECT currval(pg_get_serial_sequence($1, $2))", 2, nullptr, values, nullptr,
                                nullptr, 0);
        });
        if (!succeeded(r.get()))
            return failure(m_c, r.get());
        if (PQntuples(r.get()) < 1 || PQgetisnull(r.get(), 0, 0))
            return Status::not_found();
        out = whole_number(std::strtoll(PQgetvalue(r.get(), 0, 0), nullptr, 10));
        return Status::ok(1);
    }

    // Runs `call` so that, inside a transaction, a failure undoes only what the call did.
    template <class Call> Result guarded(Call call) {
        if (PQtransactionStatus(m_c) != PQTRANS_INTRANS)
            return Result(call());
        Result mark(PQexec(m_c, "SAVEPOINT vq_statement"));
        if (!succeeded(mark.get()))
            return mark;
        Result r(call());
        Result end(PQexec(m_c, succeeded(r.get()) ? "RELEASE SAVEPOINT vq_statement"
                                                   : "ROLLBACK TO SAVEPOINT vq_statement"));
        if (!succeeded(r.get()))
            Result(PQexec(m_c, "RELEASE SAVEPOINT vq_statement"));
        return r;
    }

    PGconn* handle() const { return m_c; }

private:
    Status command(const char* sql) {
        Result r(PQexec(m_c, sql));
        return succeeded(r.get()) ? Status::ok() : failure(m_c, r.get());
    }

    Status compile(std::string_view sql, std::shared_ptr<Prepared>& out) {
        const std::string utf8 = gbk_to_utf8_text(sql);
        Translation t = translate_for_postgres(utf8);
        if (!t.ok)
            return Status::error(rt::sql::sql_error, "语句无法执行 (" + t.error + "): " + std::string(sql));
        auto p = std::make_shared<Prepared>();
        p->name = "vq" + std::to_string(++m_count);
        p->parameters.reserve(t.parameters.size());
        for (const std::string& name : t.parameters)
            p->parameters.push_back(utf8_to_gbk_text(name));
        std::vector<Token> tokens;
        std::string error;
        if (tokenize(t.sql, tokens, error) && !tokens.empty()) {
            const Token& first = tokens.front();
            p->changes = !(first.is_word("select") || first.is_word("values") || first.is_word("show") ||
                           first.is_word("explain"));
        }
        const std::string text = utf8_to_gbk_text(t.sql); // the connection speaks GBK
        Result made = guarded([&] {
            return PQprepare(m_c, p->name.c_str(), text.c_str(), 0, nullptr);
        });
        if (!succeeded(made.get()))
            return failure(m_c, made.get());
        Result described = guarded([&] { return PQdescribePrepared(m_c, p->name.c_str()); });
        if (!succeeded(described.get()))
            return failure(m_c, described.get());
        const int fields = PQnfields(described.get());
        for (int i = 0; i < fields; ++i) {
            const Oid type = PQftype(described.get(), i);
            p->types.push_back(type);
            p->columns.push_back(column_of(type, PQfmod(described.get(), i), PQfname(described.get(), i),
                                           PQftable(described.get(), i) != InvalidOid));
        }
        if (static_cast<size_t>(PQnparams(described.get())) != p->parameters.size())
            return Status::error(rt::sql::sql_error, "语句中的主变量与服务器的参数不符: " + std::string(sql));
        out = std::move(p);
        return Status::ok();
    }

    PGconn* m_c;
    std::unordered_map<std::string, std::shared_ptr<Prepared>> m_prepared;
    int m_count{0};
};

Status PgStatement::execute(std::span<const Value> args) {
    m_result.reset();
    m_row = -1;
    if (args.size() != m_prepared->parameters.size())
        return Status::error(rt::sql::sql_error, "参数个数 (" + std::to_string(args.size()) + ") 与语句中的主变量个数 (" +
                                                     std::to_string(m_prepared->parameters.size()) + ") 不符");
    std::vector<std::string> texts(args.size());
    std::vector<const char*> values(args.size(), nullptr);
    std::vector<int> lengths(args.size(), 0);
    std::vector<int> formats(args.size(), 0);
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].is_null() || args[i].type() == ValueType::None)
            continue;
        bool binary = false;
        if (!argument_text(args[i], texts[i], binary))
            return Status::error(rt::sql::sql_error, "对象引用不能作为 SQL 参数");
        values[i] = texts[i].c_str();
        lengths[i] = static_cast<int>(texts[i].size());
        formats[i] = binary ? 1 : 0;
    }
    PGconn* c = m_connection.handle();
    Result r = m_connection.guarded([&] {
        return PQexecPrepared(c, m_prepared->name.c_str(), static_cast<int>(args.size()), values.data(),
                              lengths.data(), formats.data(), 0);
    });
    const ExecStatusType status = PQresultStatus(r.get());
    if (status == PGRES_TUPLES_OK) {
        if (returns_rows()) {
            m_result = std::move(r);
            return Status::ok();
        }
        return Status::ok(static_cast<std::int32_t>(PQntuples(r.get())));
    }
    if (status == PGRES_COMMAND_OK)
        return Status::ok(static_cast<std::int32_t>(std::strtol(PQcmdTuples(r.get()), nullptr, 10)));
    return failure(c, r.get());
}

} // namespace

std::int32_t postgres_native_code(std::string_view state) {
    if (state == "23505")
        return dbcode::duplicate_key;
    if (state == "23502")
        return dbcode::null_not_allowed;
    if (state == "23514" || state == "23503")
        return dbcode::constraint;
    if (state == "22001")
        return dbcode::value_too_long;
    if (state == "55P03" || state == "40P01" || state == "40001")
        return dbcode::lock_timeout;
    if (state.substr(0, 2) == "08" || state.substr(0, 3) == "57P")
        return dbcode::network_failure;
    if (state.substr(0, 2) == "28" || state == "3D000")
        return dbcode::connect_failed;
    return 1; // any other error the database reports
}

Status PostgresBackend::connect(const rt::sql::ConnectRequest& request, std::unique_ptr<rt::sql::Connection>& out) {
    const std::string user = gbk_to_utf8_text(request.user_id);
    const std::string password = gbk_to_utf8_text(request.password);
    const std::string options = "-c lock_timeout=" + std::to_string(postgres_lock_timeout_ms) + " -c DateStyle=ISO";
    const std::string encoding = "GBK";
    const std::string timeout = "5";
    std::vector<const char*> keys;
    std::vector<const char*> values;
    auto add = [&](const char* key, const std::string& value) { // `value` outlives the connect
        if (value.empty())
            return;
        keys.push_back(key);
        values.push_back(value.c_str());
    };
    add("host", m_server.host);
    add("port", m_server.port);
    add("dbname", m_server.database);
    add("user", user);
    add("password", password);
    add("client_encoding", encoding);
    add("options", options);
    add("connect_timeout", timeout);
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* c = PQconnectdbParams(keys.data(), values.data(), 0);
    if (c == nullptr)
        return Status::error(dbcode::connect_failed, "无法连接数据库服务器 (内存不足)");
    if (PQstatus(c) != CONNECTION_OK) {
        Status s = Status::error(dbcode::connect_failed,
                                 "无法连接数据库服务器: " + utf8_to_gbk_text(without_line_end(PQerrorMessage(c))));
        PQfinish(c);
        return s;
    }
    // The server's notices ("table does not exist, skipping") are no one's business at a desk.
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    auto connection = std::make_unique<PgConnection>(c);
    // The one-row catalogue the statements read the server time from, for this session only.
    Result view(PQexec(c, "CREATE TEMP VIEW sysobjects AS SELECT 1 AS id"));
    if (!succeeded(view.get()))
        return failure(c, view.get());
    out = std::move(connection);
    return Status::ok();
}

} // namespace db
