// Fuzz target of the statement rewriter: any bytes must translate or be refused without a crash,
// for the embedded engine and for the server; a translation must be the same every time, must keep
// the statement's parentheses balanced, and (the embedded one) must be something SQLite can be
// asked to prepare on the workshop's schema (which may refuse it).

#include "database/dialect.h"
#include "database/postgres_dialect.h"
#include "database/sql_lexer.h"
#include "database/sql_translate.h"
#include "schema/schema.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The workshop's schema in memory, with the dialect, and its catalogue as the backend reads it.
struct Workshop {
    sqlite3* db{nullptr};
    db::Catalog catalog;

    Workshop() {
        if (sqlite3_open(":memory:", &db) != SQLITE_OK)
            std::abort();
        db::install_dialect(db);
        const std::string ddl(schema::ddl());
        if (sqlite3_exec(db, ddl.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_stmt* cols = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT m.name, p.name, p.type FROM sqlite_schema m, pragma_table_info(m.name) p "
                           "WHERE m.type IN ('table', 'view')",
                           -1, &cols, nullptr);
        while (sqlite3_step(cols) == SQLITE_ROW)
            catalog.add_column(reinterpret_cast<const char*>(sqlite3_column_text(cols, 0)),
                               reinterpret_cast<const char*>(sqlite3_column_text(cols, 1)),
                               reinterpret_cast<const char*>(sqlite3_column_text(cols, 2)));
        sqlite3_finalize(cols);
    }
};

// Depth of parentheses at the end, or -1 when a ')' closes nothing.
int balance(const std::vector<db::Token>& tokens) {
    int depth = 0;
    for (const db::Token& t : tokens) {
        if (t.is(db::TokenKind::Punctuation, "("))
            ++depth;
        else if (t.is(db::TokenKind::Punctuation, ")") && --depth < 0)
            return -1;
    }
    return depth;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Workshop workshop;
    const std::string_view sql(reinterpret_cast<const char*>(data), size);

    const db::Translation first = db::translate_statement(sql, workshop.catalog);
    const db::Translation second = db::translate_statement(sql, workshop.catalog);
    if (first.ok != second.ok || first.sql != second.sql || first.error != second.error) {
        std::fprintf(stderr, "two translations differ\n");
        std::abort();
    }
    if (!first.ok)
        return 0;

    std::vector<db::Token> in;
    std::vector<db::Token> out;
    std::string error;
    if (!db::tokenize(sql, in, error)) {
        std::fprintf(stderr, "translated what does not tokenize\n");
        std::abort();
    }
    if (!db::tokenize(first.sql, out, error)) {
        std::fprintf(stderr, "translation does not tokenize: %s\n", first.sql.c_str());
        std::abort();
    }
    if (balance(in) >= 0 && balance(out) != balance(in)) {
        std::fprintf(stderr, "translation unbalances parentheses: %s\n", first.sql.c_str());
        std::abort();
    }

    // The server's form: the same every time, and it tokenizes with its parentheses as they were.
    const db::PgStatement server = db::translate_for_postgres(sql, workshop.catalog);
    const db::PgStatement again = db::translate_for_postgres(sql, workshop.catalog);
    if (server.ok != again.ok || server.sql != again.sql || server.parameters != again.parameters) {
        std::fprintf(stderr, "two server translations differ\n");
        std::abort();
    }
    std::vector<db::Token> server_tokens;
    if (server.ok && (!db::tokenize(server.sql, server_tokens, error) ||
                      (balance(in) >= 0 && balance(server_tokens) != balance(in)))) {
        std::fprintf(stderr, "server translation does not read back: %s\n", server.sql.c_str());
        std::abort();
    }

    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(workshop.db, first.sql.c_str(), static_cast<int>(first.sql.size()), &stmt, nullptr) ==
        SQLITE_OK)
        sqlite3_finalize(stmt);
    return 0;
}
