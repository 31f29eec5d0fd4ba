#pragma once
// The seam between the transaction object and a database engine: a backend opens connections, a
// connection prepares statements in the workshop's SQL dialect, a statement binds arguments, runs,
// and reads its result rows with their column types. The SQLite backend in database/ implements it;
// a shared database server could later implement it too.
//
// Every text crossing this seam is GBK, as everywhere in the runtime; a backend converts at its
// own border. Nothing here throws for a failure the database reports: each call answers a Status.

#include "runtime/core/value.h"
#include "runtime/sql/host_variable.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace rt::sql {

// SQLCode values.
inline constexpr std::int32_t sql_ok = 0;
inline constexpr std::int32_t sql_not_found = 100; // no row, no more rows, or nothing changed
inline constexpr std::int32_t sql_error = -1;

// Native error codes (SQLDBCode) for the conditions the grids know by number.
namespace dbcode {
inline constexpr std::int32_t duplicate_key = 2627;     // a unique key value exists already
inline constexpr std::int32_t null_not_allowed = 515;   // NULL into a required column
inline constexpr std::int32_t constraint = 547;         // check or reference constraint violated
inline constexpr std::int32_t connect_failed = 10005;   // the connection could not be made
inline constexpr std::int32_t network_failure = 10025;  // the database could not be reached or read
inline constexpr std::int32_t value_too_long = 8152;    // a text longer than its char(n) column
inline constexpr std::int32_t lock_timeout = 1222;      // the database stayed locked by another connection
inline constexpr std::int32_t not_connected = -1;       // no connection on the transaction
} // namespace dbcode

// The outcome of one database operation, as the transaction object reports it.
struct Status {
    std::int32_t code{sql_ok};   // SQLCode: 0, 100 or -1
    std::int32_t db_code{0};     // SQLDBCode
    std::string text;            // SQLErrText (GBK), empty on success
    std::int32_t rows{0};        // SQLNRows: rows fetched or changed

    static Status ok(std::int32_t rows = 0) { return Status{sql_ok, 0, {}, rows}; }
    static Status not_found() { return Status{sql_not_found, 0, {}, 0}; }
    static Status error(std::int32_t db_code, std::string text) { return Status{sql_error, db_code, std::move(text), 0}; }
    bool is_ok() const { return code == sql_ok; }
    bool is_error() const { return code == sql_error; }
};

// A result column of a statement.
struct ColumnInfo {
    std::string name;      // the result column's name (GBK), as the statement names it
    std::string table;     // the table it comes from, "" for an expression
    std::string origin;    // the table column it comes from, "" for an expression
    std::string declared;  // the declared type ("char(20)", "numeric(12,2)", "datetime"), "" for an expression
    ValueType type{ValueType::None}; // the runtime type it reads as; None: each value by what it holds
    std::int32_t width{0}; // char(n): n bytes of GBK; 0 otherwise
    std::int32_t scale{0}; // decimal places of a decimal column
};

// What the connection was asked to open. The text fields are GBK.
struct ConnectRequest {
    std::string dbms;          // database interface ("odbc")
    std::string database;      // database name of the transaction ("autodsn100")
    std::string data_source;   // dsn of the connect string
    std::string database_name; // databasename of the connect string
    std::string database_file; // the database file to open, resolved to a path of this machine
    std::string user_id;
    std::string password;
    std::string server_name;
};

class Statement {
public:
    virtual ~Statement() = default;

    // Host variables the statement names, distinct, in the order of their first appearance; each
    // execute() takes one argument per parameter in this order.
    virtual int parameter_count() const = 0;
    virtual std::string parameter_name(int index) const = 0; // without ':'; "" for '?'

    // Binds the arguments and runs. A statement that returns rows stands before its first row
    // (Status rows 0); any other statement runs to its end and reports the rows it changed.
    virtual Status execute(std::span<const Value> args) = 0;
    virtual bool returns_rows() const = 0;
    // Whether running the statement may change the database (INSERT, UPDATE, DELETE, DDL). A
    // statement that only reads runs outside any write transaction; a backend that cannot tell
    // answers true.
    virtual bool changes_data() const { return true; }

    virtual int column_count() const = 0;
    virtual const ColumnInfo& column(int index) const = 0;
    // Moves to the next row: code 0 on a row, 100 after the last, -1 on an error.
    virtual Status next() = 0;
    // A value of the current row, of the column's type (a NULL is a null of that type).
    virtual Value value(int index) const = 0;
    // The same value stored into `out`, reusing the text storage `out` already holds, so a fetch
    // loop that reads into the same values row after row allocates nothing for its text.
    virtual void read(int index, Value& out) const { out = value(index); }
    // Whether read_into() can store column `index` of the current row straight into `into`: a
    // value that is not NULL, going into a plain variable of the column's own type (text into a
    // string, a whole number into a long, ...). The fetch path of a cursor then skips the Value.
    virtual bool reads_into(int index, const Into& into) const {
        (void)index;
        (void)into;
        return false;
    }
    // Stores it; called only after reads_into() said yes for the same row, and never fails.
    virtual void read_into(int index, const Into& into) const {
        (void)index;
        (void)into;
    }
    // Stores the whole current row into `into` (one variable per column) when the statement can
    // by its read plan: every variable a plain one, each column's conversion into its variable
    // decided once, one typed read a cell. Answers false, having changed no variable, when it
    // cannot (an rt::Value variable, a cell stored in another form than its column's); the row
    // then goes value by value.
    virtual bool read_row_into(std::span<const Into> into) const {
        (void)into;
        return false;
    }

    // Ends the current run, so the statement can run again; a run also ends at the next execute().
    virtual void close() = 0;
};

class Connection {
public:
    virtual ~Connection() = default;

    // A statement for `sql` in the workshop's dialect. A connection keeps statements it prepared
    // before and hands one back when the same text comes again.
    virtual Status prepare(std::string_view sql, std::unique_ptr<Statement>& out) = 0;

    // Whether a write transaction is open. Outside one every statement sees what other
    // connections have committed before it started; a statement that reads holds its view of
    // the database only while it runs.
    virtual bool in_transaction() const = 0;
    // Opens a write transaction: waits (up to the backend's timeout) while another connection
    // writes, then holds the right to write until commit() or rollback(), so what is read inside
    // it stays true until then. Past the timeout it fails with dbcode::lock_timeout.
    virtual Status begin() = 0;
    virtual Status commit() = 0;
    virtual Status rollback() = 0;

    // The identity column value that the last INSERT on this connection gave its row in `table`.
    virtual Status last_identity(std::string_view table, std::string_view identity_column, Value& out) = 0;
};

// Runs a query on `connection` and stores the first column of its first row into `out`: code 0
// with the value, 100 (and `out` unchanged) when it gives no row, the failure otherwise.
inline Status read_first_value(Connection& connection, std::string_view sql, std::span<const Value> args,
                               Value& out) {
    std::unique_ptr<Statement> st;
    Status s = connection.prepare(sql, st);
    if (!s.is_ok())
        return s;
    s = st->execute(args);
    if (!s.is_ok())
        return s;
    s = st->next();
    if (s.code == sql_ok)
        out = st->value(0);
    st->close();
    return s;
}

class Backend {
public:
    virtual ~Backend() = default;
    virtual Status connect(const ConnectRequest& request, std::unique_ptr<Connection>& out) = 0;
};

} // namespace rt::sql
