// The database's users table: creating it, setting a user's password and checking one at connect.

#include "database/users.h"

#include "database/error_codes.h"
#include "database/gbk_text.h"
#include "database/password.h"

#include <sqlite3.h>

#include <string>

namespace db {
namespace {

namespace dbcode = rt::sql::dbcode;
using rt::sql::Status;

// Keeps the database's logins in a table that holds, for each user, a salt, a PBKDF2-SHA256 key
// and an iteration count, but not the password. Setting a password derives a new key and writes
// the row; checking one derives the key again with the row's own salt and count and compares. Both
// convert the user id from GBK to UTF-8 before binding it, so the same id finds the same row. The
// table must exist before a password is set, and a check that finds no table reports a foreign
// file.
struct StatementGuard {
    sqlite3_stmt* stmt{nullptr};
    ~StatementGuard() { sqlite3_finalize(stmt); }
};

// SQLite returns a null pointer for an empty blob, which reads as an empty string here.
std::string blob_column(sqlite3_stmt* stmt, int i) {
    const void* p = sqlite3_column_blob(stmt, i);
    int n = sqlite3_column_bytes(stmt, i);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

// One answer for an unknown user, a wrong password and an unusable iteration count, so the caller
// cannot tell them apart.
Status wrong_login() { return Status::error(dbcode::connect_failed, "用户名或密码错误，数据库拒绝连接"); }

} // namespace

// May be run again: an existing table and its users stay as they are.
Status create_users_table(sqlite3* db) {
    int rc = sqlite3_exec(db,
                          "CREATE TABLE IF NOT EXISTS vq_db_users ("
                          "user_id TEXT PRIMARY KEY NOT NULL, salt BLOB NOT NULL, password_key BLOB NOT NULL, "
                          "iterations INTEGER NOT NULL)",
                          nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Status::ok() : sqlite_failure(db, rc);
}

Status set_user_password(sqlite3* db, std::string_view user_id, std::string_view password, PasswordCost cost) {
    const std::string hash = hash_password(password, cost);
    if (hash.empty())
        return Status::error(dbcode::connect_failed, "无法为用户生成密码摘要（内存不足）");
    StatementGuard g;
    // The current form keeps everything in the hash text; the older form's salt and count stay empty.
    int rc = sqlite3_prepare_v2(db,
                                "INSERT OR REPLACE INTO vq_db_users (user_id, salt, password_key, iterations) "
                                "VALUES (?1, X'', ?2, 0)",
                                -1, &g.stmt, nullptr);
    if (rc != SQLITE_OK)
        return sqlite_failure(db, rc);
    std::string id = gbk_to_utf8_text(user_id);
    sqlite3_bind_text(g.stmt, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(g.stmt, 2, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(g.stmt);
    return rc == SQLITE_DONE ? Status::ok() : sqlite_failure(db, rc);
}

Status check_user(sqlite3* db, std::string_view user_id, std::string_view password) {
    StatementGuard g;
    int rc = sqlite3_prepare_v2(db, "SELECT salt, password_key, iterations FROM vq_db_users WHERE user_id = ?1", -1,
                                &g.stmt, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(db);
        if (msg.find("no such table") != std::string::npos)
            return Status::error(dbcode::connect_failed, "这不是本系统的数据库文件（没有用户表）");
        Status s = sqlite_failure(db, rc);
        if ((rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT)
            s.text = "数据库文件已损坏或不是数据库文件 (" + utf8_to_gbk_text(msg) + ")";
        s.db_code = dbcode::connect_failed;
        return s;
    }
    std::string id = gbk_to_utf8_text(user_id);
    sqlite3_bind_text(g.stmt, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(g.stmt);
    if (rc == SQLITE_DONE) {
        // Same work as for a known user, so the answer's timing does not tell user ids apart.
        static const std::string unknown = hash_password("no such user");
        verify_password(password, unknown);
        return wrong_login();
    }
    if (rc != SQLITE_ROW) {
        Status s = sqlite_failure(db, rc);
        s.db_code = dbcode::connect_failed;
        return s;
    }
    const std::string salt = blob_column(g.stmt, 0);
    const std::string stored = blob_column(g.stmt, 1);
    const sqlite3_int64 iterations = sqlite3_column_int64(g.stmt, 2);
    sqlite3_reset(g.stmt);
    if (is_password_hash(stored))
        return verify_password(password, stored) ? Status::ok() : wrong_login();
    if (iterations < 1 || iterations > 10'000'000 ||
        !verify_legacy_password(password, salt, static_cast<std::uint32_t>(iterations), stored))
        return wrong_login();
    // A user stored in the older form is stored anew in the current one. Should that fail (another
    // desk writing just now), the login still holds and the next one tries again.
    set_user_password(db, user_id, password);
    return Status::ok();
}

} // namespace db
