#pragma once
// The workshop's SQL dialect on a PostgreSQL server. A statement (UTF-8) is rewritten for the
// server with the same meaning it has on the embedded database:
//  - host variables (:name, ?) become $1, $2, ... (one number per distinct name, in the order of
//    their first appearance); every argument is sent as text for the server to read as the type
//    its place asks for;
//  - outer joins written with =* / *= become LEFT JOINs (the embedded translation's rewrite);
//  - isnull(a, b) becomes coalesce(a, b), len(s) char_length(s); getdate() and today() take the
//    server clock, or the moment the runtime's clock or the test fixed, passed as one more argument
//    after the statement's own (the schema defines getdate(timestamp) and today(timestamp));
//  - LIKE becomes ILIKE on the "C" collation with no escape character unless one is given: '%' any
//    run, '_' one character (a Chinese character is one), ASCII letters without regard to case;
//  - ORDER BY reads a text column as its GBK bytes with ASCII letters folded to lower case (the
//    order of the embedded "gbk" collation: PostgreSQL has no collation in GBK code-page order),
//    and puts NULLs first in ascending and last in descending order, as the embedded database does;
//    max() and min() of a text column take the same order (vq_gbk_max, vq_gbk_min), and so do <, >,
//    <=, >= and BETWEEN where a text column is compared with a column, a literal or a host
//    variable (vq_gbk_key on both sides);
//  - a DISTINCT query (without aggregates) becomes a GROUP BY of its columns, so that its ORDER BY
//    can order text so; a query that names no order of its own gets the order its rows have on the
//    embedded database: DISTINCT and UNION by their columns, GROUP BY by its groups (a UNION
//    becomes a derived table for that, whose ORDER BY reads its named text columns as GBK);
//  - a decimal column joined to text with || shows without the zeros of its scale (trim_scale),
//    as the embedded database writes the number;
//  - quoted and [bracketed] names become "quoted" lower-case names, as the schema's names are
//    folded to lower case on the server, and == becomes =.
// Dates need no rewriting: the server's date and timestamp columns read '20240105', '2024-01-05'
// and '2024-01-05 23:59:00' as dates when a text is compared with them.
//
// The schema DDL (SQLite dialect, as schema::ddl() holds it) becomes the same tables on the server
// (see postgres_schema()).

#include "database/sql_translate.h"

#include <string>
#include <string_view>
#include <vector>

namespace db {

struct PgStatement {
    bool ok{true};
    std::string sql;                     // the statement for the server (UTF-8)
    std::string error;                   // why it was refused (English, for the error text)
    std::vector<std::string> parameters; // host variable names (UTF-8, without ':'; "" for '?')
    bool uses_clock{false};              // the clock is the argument after the statement's own
    bool changes_data{true};             // false for a SELECT
};

PgStatement translate_for_postgres(std::string_view sql_utf8, const Catalog& catalog);

// The schema on the server: the statements that create it (UTF-8, in order) and, for each column,
// its declared type in the schema's own terms (kept in the table vq_db_columns, so a result column
// reads as the same type, width and scale on both engines).
struct PgSchema {
    bool ok{true};
    std::string error;
    std::vector<std::string> statements;
};

// Turns the schema DDL into PostgreSQL DDL:
//  - char(n) and varchar(n) columns become citext in the "C" collation (equal without regard to
//    ASCII case and only to it, so a key that differs only in case is a duplicate and a full-width
//    letter is another letter), with a trigger per table that refuses a text longer than n bytes in
//    GBK with SQLSTATE 22001 and the embedded database's own message
//    ("值超出列宽：table.column 为 char(n)，最多 n 个字节");
//  - a trigger in the embedded form (BEFORE/AFTER ... WHEN ... BEGIN ...; END) becomes a row
//    trigger; SELECT RAISE(ABORT, 'text') in it refuses the row with that text and 8152, the
//    code the embedded database gives a trigger's refusal;
//  - datetime and date become timestamp (a day column keeps a time written into it, as on the
//    embedded database, and reads as the day), integer integer, numeric(p,s) numeric(p,s); COLLATE gbk
//    goes (text order is the statements' ORDER BY, see above);
//  - an identity trigger (SET xh = NEW.rowid) becomes an identity column;
//  - indexes, unique indexes and keys stay as they are;
//  - the dialect's functions getdate, today, isnumeric and gbk_length, the one-row view sysobjects
//    and the table vq_db_columns are added.
// A form it does not understand refuses the whole DDL.
PgSchema postgres_schema(std::string_view ddl_utf8);

} // namespace db
