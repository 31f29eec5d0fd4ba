#pragma once
// Fills a workshop database with the data of a plausible car-repair shop: customers and their
// vehicles, staff, repair orders over several years with labour, parts and fees, follow-ups and
// questionnaires, complaints, appointments, parts and tool purchases, stock, settlements and
// the finance ledgers. The same seed and day always give the same rows.

#include "tools/gen_shopdata/calendar.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace shopdata {

enum class Scale {
    Tiny,  // test fixtures: a handful of rows per table
    Demo,  // a demo shop: a few hundred vehicles, some thousands of repair orders over four years
    Bench, // 100,000 repair orders over six years
};

std::optional<Scale> parse_scale(std::string_view name);

struct Options {
    Scale scale = Scale::Tiny;
    std::uint64_t seed = 1;
    // The day the shop stands at: orders lie before it, appointments and expiry dates around it.
    Day today = Day::from_civil(2024, 3, 15);
};

// Table name -> rows written.
using RowCounts = std::map<std::string, std::int64_t>;

// Writes every table in one transaction into a database made by db::create_database (the schema
// with its width checks and users), installing the SQL dialect on the connection first. Throws
// std::runtime_error, leaving the database as it was, when `db` has not the schema of such a
// file, a table to be filled already holds rows or a statement fails.
RowCounts fill(sqlite3* db, const Options& options);

} // namespace shopdata
