#pragma once
// The native error codes (SQLDBCode) and texts (SQLErrText) this database reports for what SQLite
// answers: a duplicate key 2627, NULL into a required column 515, a check or reference constraint
// 547, a text longer than its char(n) column 8152, a database locked by another connection past
// the wait 1222, a failed connection 10005, an unreadable or failing database file 10025; any other
// failure passes SQLite's own code through.

#include "runtime/sql/backend.h"

#include <string_view>

struct sqlite3;

namespace db {

// The status for SQLite result code `rc` (extended codes understood) on `connection`, whose
// latest error message is the text. `rc` must be a failure code.
rt::sql::Status sqlite_failure(sqlite3* connection, int rc);
// The same for a code and a message known without a connection.
rt::sql::Status sqlite_failure(int rc, std::string_view message_utf8);

// A lock held by another connection past the wait (1222), with the database's own text (GBK).
rt::sql::Status lock_failure(std::string_view text_gbk);

// The native code for an SQLite (extended) result code.
int native_code(int rc, std::string_view message_utf8);

} // namespace db
