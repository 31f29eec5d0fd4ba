#pragma once
// The transaction object (`sqlca` and its kind): the connection settings, CONNECT / DISCONNECT /
// COMMIT / ROLLBACK, the status of the last statement (SQLCode, SQLDBCode, SQLErrText, SQLNRows),
// and the embedded SQL forms that run on it. The database itself is reached through an
// rt::sql::Backend that the application sets.
//
// Every operation records its outcome in the status fields and answers SQLCode (0 success, 100 no
// row / nothing changed, -1 error); nothing a database reports is thrown.
//
// Commit mode: with AutoCommit false (the default) the first statement that changes data after
// CONNECT, COMMIT or ROLLBACK opens a write transaction that stays open until the next COMMIT or
// ROLLBACK; DISCONNECT commits what is open, then closes. A statement that only reads opens
// nothing: outside a write transaction it sees what every connection has committed when it
// starts (a cursor keeps that view while it is open); inside one it also sees this transaction's
// own changes. Opening the write transaction waits while another connection writes (a few
// seconds at most, then SQLCode -1 with SQLDBCode 1222). With AutoCommit true every statement
// commits by itself.
//
// It is a runtime object of class "transaction" (a non-visual object; sql_classes.h registers it),
// so the system global `sqlca` holds one; code may also make one of its own as a plain C++ object.

#include "runtime/object/system_objects.h"
#include "runtime/sql/backend.h"
#include "runtime/sql/host_variable.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace rt {

class Transaction : public NonVisualObject {
public:
    // Fills in where the database file of a request lies (the data source's registered file, a
    // path of this machine); answers a failure status to refuse the connection. Without one the
    // connect string's databasefile is used as it stands.
    using DataSourceResolver = std::function<sql::Status(sql::ConnectRequest&)>;

    Transaction() = default;
    ~Transaction() override;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // The backend used by transactions that were given none of their own.
    static void set_default_backend(std::shared_ptr<sql::Backend> backend);
    static void set_data_source_resolver(DataSourceResolver resolver);
    void set_backend(std::shared_ptr<sql::Backend> backend) { m_backend = std::move(backend); }

    // ---- connection settings (GBK texts) ----
    const std::string& dbms() const { return m_dbms; }
    void set_dbms(std::string v) { m_dbms = std::move(v); }
    const std::string& database() const { return m_database; }
    void set_database(std::string v) { m_database = std::move(v); }
    // "connectstring='dsn=...;databasename=...;databasefile=...;uid=...;pwd=...'"
    const std::string& dbparm() const { return m_dbparm; }
    void set_dbparm(std::string v) { m_dbparm = std::move(v); }
    const std::string& user_id() const { return m_user_id; }
    void set_user_id(std::string v) { m_user_id = std::move(v); }
    const std::string& db_pass() const { return m_db_pass; }
    void set_db_pass(std::string v) { m_db_pass = std::move(v); }
    const std::string& log_id() const { return m_log_id; }
    void set_log_id(std::string v) { m_log_id = std::move(v); }
    const std::string& log_pass() const { return m_log_pass; }
    void set_log_pass(std::string v) { m_log_pass = std::move(v); }
    const std::string& server_name() const { return m_server_name; }
    void set_server_name(std::string v) { m_server_name = std::move(v); }
    bool auto_commit() const { return m_auto_commit; }
    void set_auto_commit(bool v) { m_auto_commit = v; }

    // ---- status of the last operation ----
    std::int32_t sql_code() const { return m_status.code; }
    std::int32_t sql_nrows() const { return m_status.rows; }
    std::int32_t sql_db_code() const { return m_status.db_code; }
    const std::string& sql_err_text() const { return m_status.text; }
    const std::string& sql_return_data() const { return m_return_data; }
    const sql::Status& status() const { return m_status; }
    void set_status(sql::Status status) { m_status = std::move(status); }

    // ---- CONNECT, DISCONNECT, COMMIT, ROLLBACK ----
    std::int32_t connect();
    std::int32_t disconnect();
    std::int32_t commit();
    std::int32_t rollback();
    bool is_connected() const { return m_connection != nullptr; }
    // Opens the write transaction now, before anything is changed, when none is open (nothing in
    // AutoCommit mode): what is read from here to COMMIT or ROLLBACK cannot be changed by another
    // connection meanwhile, so a number read as free stays free until this transaction uses it.
    std::int32_t begin_write();
    // Whether a write transaction is open.
    bool in_write() const { return m_connection != nullptr && m_connection->in_transaction(); }

    // ---- embedded SQL (host variables are written :name in the text) ----
    // Singleton SELECT ... INTO: `args` bind the statement's host variables in the order of their
    // first appearance; the first row goes into `into` (one variable per result column). No row:
    // SQLCode 100 and every variable keeps its value. More rows: the first is taken, SQLCode 0.
    std::int32_t select_into(std::string_view sql, std::initializer_list<Value> args,
                             std::initializer_list<sql::Into> into);
    // INSERT, UPDATE or DELETE (or any statement without rows). SQLNRows is the count of changed
    // rows; a statement that changes no row answers 100.
    std::int32_t execute(std::string_view sql, std::initializer_list<Value> args = {});
    std::int32_t execute(std::string_view sql, std::span<const Value> args);

    // ---- statements for the DataWindow engine ----
    // A statement to run on this transaction, or null (status recorded) when it cannot be prepared.
    std::unique_ptr<sql::Statement> prepare(std::string_view sql);
    // Runs a prepared statement (opening the write transaction first, in manual commit mode, when
    // the statement changes data) and records the outcome; answers SQLCode.
    std::int32_t run(sql::Statement& statement, std::span<const Value> args);
    // The identity value (`xh` unless told) that the last INSERT gave its row in `table`.
    std::int32_t identity(std::string_view table, Value& out, std::string_view column = "xh");

private:
    std::shared_ptr<sql::Backend> backend() const;
    // Records `s` and answers its code.
    std::int32_t record(sql::Status s);
    // Opens the write transaction in manual commit mode; false (status recorded) on failure.
    bool ensure_transaction();
    bool require_connection();

    std::string m_dbms;
    std::string m_database;
    std::string m_dbparm;
    std::string m_user_id;
    std::string m_db_pass;
    std::string m_log_id;
    std::string m_log_pass;
    std::string m_server_name;
    bool m_auto_commit{false};
    sql::Status m_status;
    std::string m_return_data;
    std::shared_ptr<sql::Backend> m_backend;
    std::unique_ptr<sql::Connection> m_connection;
};

// The application's global transaction `sqlca` of the current runtime, or null when there is none.
Transaction* global_sqlca();

} // namespace rt
