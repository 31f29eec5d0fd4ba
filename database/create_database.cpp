// Creation of a new database file from the schema DDL, with the generated width checks of text
// columns and the stored user.

#include "database/create_database.h"

#include "database/dialect.h"
#include "database/error_codes.h"
#include "database/gbk_text.h"
#include "database/sql_lexer.h"
#include "database/sqlite_backend.h"
#include "database/users.h"

#include <sqlite3.h>

#include <filesystem>
#include <vector>

namespace db {
namespace {

using rt::sql::Status;
namespace dbcode = rt::sql::dbcode;

// Builds a new SQLite database file and adds triggers that refuse text too long for its column.
// create_database checks its arguments, opens the file, then runs the DDL, the width checks, the
// users table and the first user in one transaction; each step runs only if the one before
// succeeded, and a failure deletes the file. install_width_checks can also be called alone on an
// open connection, and its triggers carry the text from width_message. Status texts are GBK, while
// SQL and stored names are UTF-8.
std::string column_text(sqlite3_stmt* stmt, int i) {
    const unsigned char* p = sqlite3_column_text(stmt, i);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt, i)))
             : std::string();
}

struct Column {
    std::string name;
    int width;
};

Status exec(sqlite3* db, const std::string& sql) {
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // The failure is read from the handle at once, since the next call on it would replace the
    // last error.
    return rc == SQLITE_OK ? Status::ok() : sqlite_failure(db, rc);
}

void remove_database_files(const std::string& path) {
    // Errors are ignored because usually not all four files exist.
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix, ec);
}

} // namespace

// For column k of table t with width 20 the text names t.k and char(20) and allows 20 bytes. It
// says char whatever type was declared.
std::string width_message(std::string_view table_utf8, std::string_view column_utf8, int width) {
    const std::string w = std::to_string(width);
    // Made whole in GBK from the names, then converted whole: the database keeps UTF-8.
    return gbk_to_utf8_text("值超出列宽：" + utf8_to_gbk_text(table_utf8) + "." + utf8_to_gbk_text(column_utf8) +
                            " 为 char(" + w + ")，最多 " + w + " 个字节");
}

Status install_width_checks(sqlite3* db) {
    std::vector<std::string> tables;
    {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db,
                                    "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                    "AND name <> 'vq_db_users' ORDER BY name",
                                    -1, &st, nullptr);
        if (rc != SQLITE_OK)
            return sqlite_failure(db, rc);
        // The names are gathered and the statement finalized first, so no read of sqlite_schema is
        // open while triggers are being added to it.
        while (sqlite3_step(st) == SQLITE_ROW)
            tables.push_back(column_text(st, 0));
        sqlite3_finalize(st);
    }
    for (const std::string& table : tables) {
        std::vector<Column> columns;
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?1)", -1, &st, nullptr);
        if (rc != SQLITE_OK)
            return sqlite_failure(db, rc);
        sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            rt::sql::ColumnInfo info = column_type_of(column_text(st, 1));
            if (info.type == rt::ValueType::String && info.width > 0)
                columns.push_back(Column{column_text(st, 0), info.width});
        }
        sqlite3_finalize(st);
        // Without a column to check, the CASE would have no WHEN and UPDATE OF no column, and
        // neither is valid SQL.
        if (columns.empty())
            continue;

        std::string body = "SELECT CASE";
        std::string of;
        // For k char(20) this adds a WHEN that aborts if gbk_length of the new k exceeds 20. The
        // first match wins, so with several long values the message names the first column in
        // table order. If none matches, CASE gives NULL and the row goes in.
        for (const Column& c : columns) {
            body += " WHEN gbk_length(NEW." + quote_identifier(c.name) + ") > " + std::to_string(c.width) +
                    " THEN RAISE(ABORT, " + quote_literal(width_message(table, c.name, c.width)) + ")";
            of += (of.empty() ? "" : ", ") + quote_identifier(c.name);
        }
        body += " END; END";
        // IF NOT EXISTS goes by name alone: a trigger made for an earlier width stays as it is.
        Status s = exec(db, "CREATE TRIGGER IF NOT EXISTS " + quote_identifier(table + "_width_insert") +
                                " BEFORE INSERT ON " + quote_identifier(table) + " BEGIN " + body);
        if (!s.is_ok())
            return s;
        // Fires only when an UPDATE sets a listed column, but then checks them all: setting k also
        // fails if the row already holds an overlong v.
        s = exec(db, "CREATE TRIGGER IF NOT EXISTS " + quote_identifier(table + "_width_update") + " BEFORE UPDATE OF " +
                         of + " ON " + quote_identifier(table) + " BEGIN " + body);
        if (!s.is_ok())
            return s;
    }
    return Status::ok();
}

Status create_database(const std::string& path, std::string_view ddl_utf8, std::string_view user_id,
                       std::string_view password, PasswordCost cost) {
    std::error_code ec;
    if (path.empty())
        return Status::error(dbcode::connect_failed, "未指定数据库文件");
    // Also protects existing data: the clean-up after a failure deletes whatever lies at this
    // path.
    if (std::filesystem::exists(path, ec))
        return Status::error(dbcode::connect_failed, "数据库文件已经存在: " + utf8_to_gbk_text(path));
    if (user_id.empty())
        return Status::error(dbcode::connect_failed, "未指定数据库用户");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The error is read from it
        // first, then it is closed.
        Status s = sqlite_failure(db, rc);
        s.text = "无法建立数据库文件 " + utf8_to_gbk_text(path) + ": " + s.text;
        sqlite3_close_v2(db);
        remove_database_files(path);
        return s;
    }
    sqlite3_extended_result_codes(db, 1);
    // Must precede the DDL and the triggers, which may use the gbk collation and gbk_length.
    install_dialect(db);
    Status s = exec(db, "PRAGMA journal_mode=WAL");
    if (s.is_ok())
        s = exec(db, "PRAGMA synchronous=FULL");
    if (s.is_ok())
        s = exec(db, "BEGIN");
    if (s.is_ok()) {
        // Runs inside the open transaction, so the DDL must not hold a BEGIN of its own; SQLite
        // does not nest them.
        s = exec(db, std::string(ddl_utf8));
        if (!s.is_ok())
            s.text = "数据库结构 (DDL) 有误: " + s.text;
    }
    // Needs the DDL to have run, since it finds the tables by reading the schema.
    if (s.is_ok())
        s = install_width_checks(db);
    if (s.is_ok())
        s = create_users_table(db);
    if (s.is_ok())
        s = set_user_password(db, user_id, password, cost);
    if (s.is_ok())
        s = exec(db, "COMMIT");
    // Closing rolls back a transaction left open by a failed step, and it comes before the files
    // are removed.
    sqlite3_close_v2(db);
    if (!s.is_ok())
        remove_database_files(path);
    return s;
}

} // namespace db
