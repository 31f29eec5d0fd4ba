#pragma once
// The database backend over a PostgreSQL server (libpq): the same contract as the SQLite backend
// (statements in the workshop's dialect, bound arguments, the runtime's types, the grids' error
// numbers), for a workshop whose desks share one database.
//
// Texts cross the connection as GBK (the server converts them to and from its own encoding), so
// the runtime's strings go out and come back as they are. A statement outside a write
// transaction sees what every connection has committed; the write transaction begins at the first
// change, and a row another connection is writing makes a statement wait up to the lock timeout
// (then SQLDBCode 1222). Within a transaction each statement is atomic on its own, as on the
// embedded engine: a failed statement leaves the transaction's earlier changes in place.

#include "runtime/sql/backend.h"

#include <string>

namespace db {

// Where the server is; the user and password come with each connection request.
struct PostgresServer {
    std::string host;     // a host name, an address, or the folder of the server's socket
    std::string port;     // "" for the default
    std::string database; // the database on the server
};

class PostgresBackend : public rt::sql::Backend {
public:
    explicit PostgresBackend(PostgresServer server) : m_server(std::move(server)) {}
    rt::sql::Status connect(const rt::sql::ConnectRequest& request,
                            std::unique_ptr<rt::sql::Connection>& out) override;

private:
    PostgresServer m_server;
};

// How long a statement waits for a row another connection holds before it fails.
inline constexpr int postgres_lock_timeout_ms = 2000;

// The grids' error number for a server's SQLSTATE ("23505" -> 2627, ...).
std::int32_t postgres_native_code(std::string_view sqlstate);

} // namespace db
