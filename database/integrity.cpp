// The quick check of a database file at connect.

#include "database/integrity.h"

#include "database/error_codes.h"
#include "database/gbk_text.h"

#include <sqlite3.h>

#include <string>

namespace db {

rt::sql::Status check_database_file(sqlite3* db, std::string_view path) {
    namespace dbcode = rt::sql::dbcode;
    // Set before the check runs, so every failing return leaves it on; only the "ok" branch
    // switches it off again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string found;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(3)", -1, &stmt, nullptr);
    // SQLITE_OK only admits the first step after a successful prepare. A failed prepare skips the
    // loop with stmt null, which sqlite3_finalize accepts.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            found += std::string(found.empty() ? "" : "; ") + (text ? text : "");
        }
    }
    sqlite3_finalize(stmt);
    const std::string file = std::string(path);
    if (rc != SQLITE_DONE) {
        // A lock says nothing about damage, so it gets its own text without the advice to replace
        // the file.
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
            return rt::sql::Status::error(dbcode::connect_failed,
                                          "数据库被其他连接锁定，无法检查数据库文件: " + file);
        found = sqlite3_errmsg(db);
    } else if (found == "ok") {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return rt::sql::Status::ok();
    }
    // Reached both when the check lists problems and when it could not finish; only the findings
    // need converting, as the path is already GBK.
    return rt::sql::Status::error(
        dbcode::connect_failed,
        "数据库文件已损坏: " + file + " (" + utf8_to_gbk_text(found) +
            ")。系统没有使用它，也没有写入任何内容。请保留这个文件，用最近的备份替换它，或联系客服修复。");
}

} // namespace db
