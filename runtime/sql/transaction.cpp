// The transaction object: connection settings, CONNECT / DISCONNECT / COMMIT / ROLLBACK, the
// manual commit mode, and the status fields that every operation on it sets.

#include "runtime/sql/transaction.h"

#include "runtime/object/runtime.h"
#include "runtime/sql/connect_string.h"

#include <mutex>

namespace rt {
namespace {

// Guards the two process-wide defaults below, which any thread may replace while another connects.
std::mutex g_defaults_mutex;
std::shared_ptr<sql::Backend> g_default_backend;
Transaction::DataSourceResolver g_resolver;

} // namespace

// Unlike disconnect(), this calls no commit(), so a caller who wants open changes kept must commit
// or disconnect before the object goes.
Transaction::~Transaction() {
    // An object destroyed while connected leaves nothing half-done behind: what was not committed
    // is rolled back with the connection.
    m_connection.reset();
}

void Transaction::set_default_backend(std::shared_ptr<sql::Backend> backend) {
    std::lock_guard lock(g_defaults_mutex);
    g_default_backend = std::move(backend);
}

void Transaction::set_data_source_resolver(DataSourceResolver resolver) {
    std::lock_guard lock(g_defaults_mutex);
    g_resolver = std::move(resolver);
}

// The object's own backend wins over the default. The answer is a shared_ptr by value, so the
// backend stays alive through a connect even if the default is replaced meanwhile.
std::shared_ptr<sql::Backend> Transaction::backend() const {
    if (m_backend)
        return m_backend;
    std::lock_guard lock(g_defaults_mutex);
    return g_default_backend;
}

// Replaces the whole status at once, so no row count or error text of an earlier operation
// survives.
std::int32_t Transaction::record(sql::Status s) {
    m_status = std::move(s);
    return m_status.code;
}

bool Transaction::require_connection() {
    if (m_connection)
        return true;
    record(sql::Status::error(sql::dbcode::not_connected, "事务对象未连接数据库"));
    return false;
}

// Needs a live m_connection: callers run require_connection() first. Success leaves the status
// alone, for the caller to record the outcome of its own work.
bool Transaction::ensure_transaction() {
    if (m_auto_commit || m_connection->in_transaction())
        return true;
    sql::Status s = m_connection->begin();
    if (!s.is_ok()) {
        record(std::move(s));
        return false;
    }
    return true;
}

// m_connection is set only after the backend reports success, so a failed connect leaves the
// object unconnected and free to try again. Connecting twice is an error that keeps the existing
// connection.
std::int32_t Transaction::connect() {
    if (m_connection)
        return record(sql::Status::error(0, "事务对象已经连接数据库"));
    if (m_dbms.empty())
        return record(sql::Status::error(sql::dbcode::connect_failed, "未指定数据库接口 (DBMS)"));
    std::shared_ptr<sql::Backend> b = backend();
    if (!b)
        return record(sql::Status::error(sql::dbcode::connect_failed, "数据库接口 " + m_dbms + " 不可用"));
    sql::ConnectRequest request = sql::connect_request(m_dbms, m_database, m_dbparm, m_user_id, m_db_pass,
                                                       m_log_id, m_log_pass, m_server_name);
    // Copied so that the resolver runs without the lock: it may take its time, or set a default
    // itself, which would lock the same mutex again.
    DataSourceResolver resolver;
    {
        std::lock_guard lock(g_defaults_mutex);
        resolver = g_resolver;
    }
    if (resolver) {
        sql::Status s = resolver(request);
        if (!s.is_ok())
            return record(std::move(s));
    }
    std::unique_ptr<sql::Connection> connection;
    sql::Status s = b->connect(request, connection);
    if (s.is_ok())
        m_connection = std::move(connection);
    return record(std::move(s));
}

// The connection is closed even when the commit fails. The result of the rollback is dropped so
// that the caller sees why the commit failed: SQLCode is then -1 although is_connected() is
// already false.
std::int32_t Transaction::disconnect() {
    if (!require_connection())
        return m_status.code;
    sql::Status s = sql::Status::ok();
    if (m_connection->in_transaction()) {
        s = m_connection->commit();
        if (!s.is_ok())
            m_connection->rollback();
    }
    m_connection.reset();
    return record(std::move(s));
}

// Either helper records its own failure before answering false, so m_status.code already holds the
// reason.
std::int32_t Transaction::begin_write() {
    if (!require_connection() || !ensure_transaction())
        return m_status.code;
    return record(sql::Status::ok());
}

std::int32_t Transaction::commit() {
    if (!require_connection())
        return m_status.code;
    // With no write transaction open, as after reads only or in AutoCommit mode, this succeeds
    // without asking the connection.
    if (!m_connection->in_transaction())
        return record(sql::Status::ok());
    return record(m_connection->commit());
}

std::int32_t Transaction::rollback() {
    if (!require_connection())
        return m_status.code;
    if (!m_connection->in_transaction())
        return record(sql::Status::ok());
    return record(m_connection->rollback());
}

// Preparing opens no transaction, even for a statement that changes data; run() does that. A null
// answer comes with the reason in the status.
std::unique_ptr<sql::Statement> Transaction::prepare(std::string_view sql) {
    if (!require_connection())
        return nullptr;
    std::unique_ptr<sql::Statement> statement;
    sql::Status s = m_connection->prepare(sql, statement);
    if (!s.is_ok()) {
        record(std::move(s));
        return nullptr;
    }
    record(sql::Status::ok());
    return statement;
}

// The write transaction must open before execute, or the change would fall outside it. A failed
// execute does not roll back: the transaction stays open until the caller ends it.
std::int32_t Transaction::run(sql::Statement& statement, std::span<const Value> args) {
    if (!require_connection() || (statement.changes_data() && !ensure_transaction()))
        return m_status.code;
    return record(statement.execute(args));
}

std::int32_t Transaction::identity(std::string_view table, Value& out, std::string_view column) {
    if (!require_connection())
        return m_status.code;
    return record(m_connection->last_identity(table, column, out));
}

// Tests for the runtime and then for the name, so code that runs before either exists gets null.
Transaction* global_sqlca() {
    if (!Runtime::exists())
        return nullptr;
    Globals& globals = Runtime::current().globals();
    return globals.has("sqlca") ? globals.object_as<Transaction>("sqlca") : nullptr;
}

} // namespace rt
