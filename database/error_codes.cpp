// Mapping of SQLite result codes to the native error codes and texts the transaction reports.

#include "database/error_codes.h"

#include "database/gbk_text.h"

#include <sqlite3.h>

#include <string>

namespace db {

namespace dbcode = rt::sql::dbcode;

int native_code(int rc, std::string_view message) {
    // The full extended code is tested first because the low byte merges the constraint kinds:
    // SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xFF is 19, plain SQLITE_CONSTRAINT, which
    // would report 547 instead of 2627.
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return dbcode::duplicate_key;
    case SQLITE_CONSTRAINT_NOTNULL:
        return dbcode::null_not_allowed;
    case SQLITE_CONSTRAINT_CHECK:
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return dbcode::constraint;
    case SQLITE_CONSTRAINT_TRIGGER:
        // Only the width checks raise from triggers in a database of this system.
        return dbcode::value_too_long;
    default:
        break;
    }
    // The low byte is the primary code, so extended variants share a case: SQLITE_BUSY_SNAPSHOT
    // (517) becomes 5, SQLITE_BUSY, and reports 1222.
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return dbcode::lock_timeout;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_AUTH:
    case SQLITE_PERM:
        return dbcode::connect_failed;
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_PROTOCOL:
        return dbcode::network_failure;
    case SQLITE_CONSTRAINT:
        return dbcode::constraint;
    default:
        break;
    }
    (void)message;
    // Returned unmasked, so an unmapped extended code keeps its detail.
    return rc;
}

rt::sql::Status lock_failure(std::string_view text_gbk) {
    return rt::sql::Status::error(dbcode::lock_timeout, "数据库被其他连接锁定，等待超时: " + std::string(text_gbk));
}

rt::sql::Status sqlite_failure(int rc, std::string_view message) {
    int code = native_code(rc, message);
    // Converted before the branches because lock_failure takes GBK text.
    std::string text = utf8_to_gbk_text(message);
    if (code == dbcode::lock_timeout)
        return lock_failure(text);
    if (code == dbcode::network_failure)
        text = "数据库文件读写失败: " + text;
    return rt::sql::Status::error(code, std::move(text));
}

rt::sql::Status sqlite_failure(sqlite3* connection, int rc) {
    // The connection keeps only its latest error, so call this before using the connection again;
    // without one, the text is SQLite's general wording for rc.
    const char* msg = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(rc);
    // A string_view must not be built from a null pointer, hence the empty text.
    return sqlite_failure(rc, msg ? msg : "");
}

} // namespace db
