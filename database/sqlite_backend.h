#pragma once
// The database backend over SQLite: opens a database file of this system (checking the stored
// user and password), speaks the workshop's dialect on it, and runs statements with values bound
// and read back in the runtime's types.
//
// A connection runs with a busy wait of about two seconds (then the statement fails with
// SQLDBCode 1222), write-ahead logging and full synchronisation, so a committed transaction
// survives a crash of the process and an uncommitted one leaves nothing behind. A write
// transaction takes the write lock when it begins; a statement that only reads, outside one,
// reads the latest committed state and lets go of it when it is done, so no view of the database
// outlives its statement and the log can be checkpointed behind it.

#include "runtime/core/decimal.h"
#include "runtime/sql/backend.h"

#include <memory>

namespace db {

class SqliteBackend : public rt::sql::Backend {
public:
    rt::sql::Status connect(const rt::sql::ConnectRequest& request,
                            std::unique_ptr<rt::sql::Connection>& out) override;
};

// How long a statement waits for another connection's lock before it fails.
inline constexpr int busy_timeout_ms = 2000;

// The runtime type, width and scale a declared column type reads as ("char(20)" -> string of
// 20 bytes, "numeric(12,2)" -> decimal with 2 places, "datetime", "date", "time", "integer" ->
// long, ...); ValueType::None for an empty or unknown type.
rt::sql::ColumnInfo column_type_of(std::string_view declared_type);

// A number stored in binary as the decimal it stands for, rounded to `scale` places: the value of
// rt::Decimal::from_double(v).round(scale), taken without formatting from the shortest text that
// reads back as v when that has at most 15 significant digits (the usual case: amounts are stored
// from decimals).
rt::Decimal stored_decimal(double v, int scale);

} // namespace db
