#pragma once
// The SQL an Update sends for one row: DELETE for a row of the delete buffer, UPDATE for a
// DataModified! row, INSERT for a NewModified! row, on the definition's update table.
//
//   DELETE FROM t WHERE k = ?
//   UPDATE t SET a = ?, k = ? WHERE k = ? [AND b = ? ...]
//   INSERT INTO t (a, b) VALUES (?, ?)
//
// - The WHERE clause compares the key columns with their original values, and, by the
//   definition's choice, also every updatable column that may stand in a WHERE clause (key and
//   updatable) or those of them that were modified (key and modified). A null original value is
//   compared with IS NULL. A changed key is thus updated through its original value.
// - SET names the modified updatable columns; a row whose changes are all in columns that are not
//   updatable sends no UPDATE at all.
// - INSERT names every updatable column; identity columns are left out of SET and INSERT (the
//   database assigns them; the engine reads the value back).
// - Decimal values are written rounded to the column's declared places.
// Values are bound arguments, never text inside the statement.

#include "runtime/dw/definition.h"
#include "runtime/dw/row_buffers.h"

#include "runtime/core/value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt::dw {

struct SqlStatement {
    enum class Kind { Delete, Update, Insert };
    Kind kind = Kind::Update;
    std::shared_ptr<const std::string> sql; // with ? for each argument; shared by rows changed alike
    std::vector<Value> args;                 // in order of the ?
    std::string shape;                       // what the text says of each column (DELETE, UPDATE)

    const std::string& text() const {
        static const std::string none;
        return sql ? *sql : none;
    }
};

// The update table and, for each column of the definition, its part in the statements.
struct UpdateTarget {
    struct Column {
        std::string name; // the table's column; "" when the column is not one of the update table's
        bool key = false;
        bool updatable = false;
        bool in_where = false; // may stand in a WHERE clause besides the keys
        bool identity = false;
        int places = -1;       // decimal places of a decimal column
    };
    std::string table; // "" when the definition names no update table
    WhereClause where = WhereClause::Key;
    std::vector<Column> columns; // column n is columns[n - 1]

    // The column of the update table that the database assigns, 0 when there is none.
    int identity_column() const;
};

UpdateTarget update_target(const Table& table);

// The statement for the row in its store, or nothing: `error` says why when the statement cannot be made (no
// column to find the row by), and stays empty for an UPDATE that has nothing to write. `alike`, the
// statement of the row before, lends its text when this row's says the same, so rows changed alike
// make their text once.
std::optional<SqlStatement> delete_statement(const UpdateTarget& target, const RowStore& store, Slot row,
                                             std::string& error, const SqlStatement* alike = nullptr);
std::optional<SqlStatement> update_statement(const UpdateTarget& target, const RowStore& store, Slot row,
                                             std::string& error, const SqlStatement* alike = nullptr);
std::optional<SqlStatement> insert_statement(const UpdateTarget& target, const RowStore& store, Slot row,
                                             std::string& error, const SqlStatement* alike = nullptr);

// The statement with its arguments written in as literals, as a database-error report shows it.
std::string statement_preview(const SqlStatement& statement);

} // namespace rt::dw
