#pragma once
// Making a new database file of this system: the schema from its DDL, the width checks of its
// char(n) columns, and the user allowed to connect.

#include "database/password.h"
#include "runtime/sql/backend.h"

#include <cstdint>

#include <string>
#include <string_view>

struct sqlite3;

namespace db {

// Creates the database file `path` (a path of this machine; it must not exist yet) from the schema
// DDL (UTF-8, SQLite dialect, any number of statements), installs the width checks, and stores
// `user_id` with `password` (hashed at `cost`; less only where speed matters more than strength,
// as in tests). All or nothing: on a failure no file is left behind.
// Texts in the answer are GBK.
rt::sql::Status create_database(const std::string& path, std::string_view ddl_utf8, std::string_view user_id,
                                std::string_view password, PasswordCost cost = password_cost);

// Adds, for every table of the database, triggers `<table>_width_insert` and `<table>_width_update`
// that refuse a text longer than its char(n)/varchar(n) column holds in GBK bytes (SQLDBCode 8152,
// a text naming table and column). Tables that already have them are left as they are.
rt::sql::Status install_width_checks(sqlite3* db);

// The text with which a database of this system refuses a value too long for column `column` of
// `table` (UTF-8 names and answer): "值超出列宽：table.column 为 char(n)，最多 n 个字节".
std::string width_message(std::string_view table_utf8, std::string_view column_utf8, int width);

} // namespace db
