#pragma once
// Embedded SQL cursors on a transaction: DECLARE (construct with the SELECT text), OPEN (bind the
// host variables), FETCH INTO (one row into host variables; SQLCode 100 after the last row leaves
// them untouched), CLOSE. Singleton SELECT INTO and INSERT/UPDATE/DELETE are members of
// rt::Transaction (transaction.h). Every step records its outcome on the transaction.
//
//     rt::sql::Cursor cur(sqlca, "select distinct mc from BA_kvrp_car_type_info");
//     cur.open();
//     std::string ls_mc;
//     while (cur.fetch_into({ls_mc}) == 0)
//         ddlb_cx.add_item(ls_mc);
//     cur.close();

#include "runtime/sql/transaction.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt::sql {

class Cursor {
public:
    Cursor(Transaction& transaction, std::string_view select);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // OPEN: runs the SELECT with `args` for its host variables (in the order of their first
    // appearance). Opening an open cursor is an error.
    std::int32_t open(std::initializer_list<Value> args = {});
    // FETCH INTO: the next row into the variables; 100 when there is none (variables untouched).
    std::int32_t fetch_into(std::initializer_list<Into> into);
    // CLOSE.
    std::int32_t close();
    bool is_open() const { return m_open; }

private:
    Transaction& m_transaction;
    std::string m_select;
    std::unique_ptr<Statement> m_statement;
    bool m_open{false};
    std::vector<Value> m_row; // the fetched values, kept from row to row for their storage
};

// Stores the current row of `statement` into `into` (one variable per column); on a count that
// does not match, or a value that cannot become its variable's type, answers an error and changes
// no variable. `row` holds the values read on the way (reused by a fetch loop).
Status fetch_row_into(const Statement& statement, std::initializer_list<Into> into, std::vector<Value>& row);

} // namespace rt::sql
