#pragma once
// The schema of the workshop database: every table that the system and the stand-ins of the
// surrounding workshop application read or write, as one DDL script.

#include <string_view>

namespace schema {

// The whole DDL as UTF-8 text, in a fixed order: master data, repair orders, follow-up,
// complaints, stock, finance, then the surrounding application's tables. It runs on a fresh
// connection that knows the "gbk" collation (db::install_dialect).
std::string_view ddl();

} // namespace schema
