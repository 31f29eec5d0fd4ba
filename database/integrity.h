#pragma once
// The check a database file gets before a connection writes anything to it: SQLite's quick check
// (every page and b-tree of the file read once; the contents of indexes are not compared with
// their tables), so a file damaged in its middle is refused at the start instead of being written
// into further.

#include "runtime/sql/backend.h"

#include <string_view>

struct sqlite3;

namespace db {

// Checks the file open on `db` (`path` GBK, as the answer names it). OK when it is sound; else a
// connection failure (10005) naming the file, what the check found and what to do. Until the
// check has passed, closing `db` folds no write-ahead log into the file: a refused file is left
// exactly as it was.
rt::sql::Status check_database_file(sqlite3* db, std::string_view path);

} // namespace db
