#pragma once
// The statement rewriter: turns a statement of the workshop's dialect (UTF-8) into one SQLite
// runs with the same meaning.
//  - Outer joins written in the WHERE clause with =* / *= (a.x *= b.y keeps every row of a,
//    a.x =* b.y every row of b) become LEFT JOINs in the FROM clause. The WHERE must be a plain
//    AND of conditions and the FROM a comma list of tables; other forms are refused.
//  - In a comparison with a date or datetime column (=, <>, <, <=, >, >=, BETWEEN) both sides are
//    read as dates in the one stored form, by wrapping in vq_datetime_arg() the column (when it is
//    a whole operand and not the target of an UPDATE's SET) and a host variable or text literal on
//    the other side: "20240105", "2024-01-05" and "2024-01-05 23:59:00" all work as arguments, and
//    a day another writer stored as '2024-01-05' compares as that day at 00:00:00.
//  - The functions left(s, n), right(s, n) and isnull(a, b), whose names SQLite reads as keywords,
//    become vq_left, vq_right (registered by install_dialect) and ifnull.
// Everything else passes through as written.

#include "database/sql_lexer.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// Tables and the declared types of their columns; names in ASCII lower case.
class Catalog {
public:
    void add_column(std::string_view table, std::string_view column, std::string_view declared_type);
    bool has_table(std::string_view table) const;
    // The declared type of the column, "" when the table or the column is unknown.
    std::string column_type(std::string_view table, std::string_view column) const;

private:
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> m_tables;
};

// True for declared types that hold a date or a date and time ("date", "datetime", "timestamp").
bool is_date_type(std::string_view declared_type);

struct Translation {
    bool ok{true};
    std::string sql;   // the statement to prepare
    std::string error; // why it was refused (English, for the error text)
};

Translation translate_statement(std::string_view sql_utf8, const Catalog& catalog);

// The outer-join rewrite above on its own, for another engine's translation; false with `error`
// set for a form it refuses.
bool rewrite_outer_joins(std::vector<Token>& tokens, std::string& error);
// The declared type of the column the name token at `k` refers to (qualified by a table or alias,
// or unqualified, of a table the statement names); "" when it refers to none.
std::string declared_type_at(const std::vector<Token>& tokens, size_t k, const Catalog& catalog);

// A query that names no order for its rows at its outermost level, though its rows come in an order
// on the embedded database: DISTINCT and UNION rows in the order of the output columns, GROUP BY
// rows in the order of the groups (text in GBK order). Both engines put such rows in that order.
struct QueryOrder {
    enum class Kind { None, Distinct, Union, Grouped };
    Kind kind{Kind::None};
    bool ordered{false};    // the query has its own ORDER BY (at its outermost level)
    size_t order_at{0};     // where its ORDER BY stands, or where one goes (before LIMIT, OFFSET, FOR)
    size_t group_at{0};     // Distinct: where a GROUP BY goes (before HAVING, ORDER BY, LIMIT, ...)
    size_t columns{0};      // output columns of the first SELECT
    bool plain_columns{false}; // Distinct: no *, no aggregate in the output columns
    // Distinct over a GROUP BY whose every term is an output column: the groups are distinct
    // already, so the DISTINCT changes nothing.
    bool distinct_over_groups{false};
    // The expressions (token spans, aliases left out) of the output columns (Distinct, Union: of
    // its first SELECT) or of the GROUP BY terms (Grouped).
    std::vector<std::pair<size_t, size_t>> terms;
};
QueryOrder query_order(const std::vector<Token>& tokens);

} // namespace db
