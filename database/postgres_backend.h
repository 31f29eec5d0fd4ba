#pragma once
// The database backend on a PostgreSQL server, through libpq: the workshop's database shared by
// several desks. It keeps the contract of the embedded backend (sqlite_backend.h):
//  - every statement outside a write transaction sees what other connections have committed
//    (the server's READ COMMITTED, each statement in its own transaction);
//  - begin() opens a write transaction and takes the one write right of the database (a
//    transaction-scoped advisory lock), so two desks saving at once wait for each other, and what
//    is read inside it (a free number) stays true until COMMIT or ROLLBACK; past the lock timeout
//    (about two seconds, also for a row another desk holds) the statement fails with 1222;
//  - a failing statement inside a write transaction undoes only itself (a savepoint around each
//    statement), as on the embedded database, so a save can go on after a duplicate number;
//  - texts cross in GBK (the connection's client encoding); arguments are always bound, sent as
//    text for the server to read as the type their place asks for; results come back in the types,
//    widths and scales the schema declares (the table vq_db_columns keeps the declared types);
//  - the server's errors keep their message and get the grids' numbers (2627, 515, 547, 8152,
//    1222; 10005 for a refused connection, 10025 for a connection lost).
//
// A connection is asked for through ConnectRequest::server_name holding a server address (see
// parse_server_address), the user id and the password; the password goes to libpq only.

#include "runtime/sql/backend.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// Where the database is: "[user@]host[:port]/database" (host a name, an address, or the folder of
// a Unix socket). The port is 5432 when not given; the user is "" when not given.
struct ServerAddress {
    std::string host;
    int port{5432};
    std::string database;
    std::string user;
    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};
std::optional<ServerAddress> parse_server_address(std::string_view text);

// How long a statement waits for a lock another connection holds before it fails (1222).
inline constexpr int server_lock_timeout_ms = 2000;

class PostgresBackend : public rt::sql::Backend {
public:
    // Connects to the server that request.server_name names, as its user (or request.user_id)
    // with request.password.
    rt::sql::Status connect(const rt::sql::ConnectRequest& request,
                            std::unique_ptr<rt::sql::Connection>& out) override;
};

// Connects to `address` as `user` (GBK texts); `check_schema` false to reach a database that does
// not hold this system's tables yet (to create them).
rt::sql::Status connect_server(const ServerAddress& address, std::string_view password, bool check_schema,
                               std::unique_ptr<rt::sql::Connection>& out);

// Creates the schema (postgres_dialect.h: postgres_schema) from `ddl_utf8` in the empty database of
// `connection` (made by connect_server with check_schema false), in one transaction: all or nothing.
rt::sql::Status create_server_schema(rt::sql::Connection& connection, std::string_view ddl_utf8);

// Copies every row of `tables` (GBK names) from `from` (any backend, the same schema) into the
// same tables of the server connection `to`, through the backend seam, in one write transaction;
// then each identity column continues after the highest value copied. All or nothing.
rt::sql::Status copy_rows_to_server(rt::sql::Connection& from, rt::sql::Connection& to,
                                    const std::vector<std::string>& tables);

// Copies every table of the embedded database file `file` (a database of this system, opened as
// `user_id` with `password`; UTF-8 path) into the server connection `to` as copy_rows_to_server
// does: the way a shop made by the generator in a file reaches a server. The file stays as it was.
rt::sql::Status copy_database_file_to_server(const std::string& file, std::string_view user_id,
                                             std::string_view password, rt::sql::Connection& to);

// Runs `sql` (GBK) on `connection` (of this backend) as it stands, untranslated and without
// arguments: DDL and administrative commands (CREATE DATABASE), one or more statements.
rt::sql::Status run_server_command(rt::sql::Connection& connection, std::string_view sql);

// The backend a desk uses: the server when the request names a server address, else the embedded
// database file, exactly as without a server.
class WorkshopBackend : public rt::sql::Backend {
public:
    rt::sql::Status connect(const rt::sql::ConnectRequest& request,
                            std::unique_ptr<rt::sql::Connection>& out) override;
};

} // namespace db
