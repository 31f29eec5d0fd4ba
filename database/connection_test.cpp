// Connecting and staying safe: refused connections (missing, damaged or foreign file, wrong user
// or password, missing settings), a database locked by another connection, and a process killed
// in the middle of a transaction.

#include "database/database_fixture.h"
#include "database/dialect.h"
#include "runtime/core/encoding.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <ctime>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace db::test {
namespace {

using rt::Value;

// Checks what a database transaction reports when its file, user or settings are bad, when another
// connection holds the write lock, and when its process is killed. The tests use the fixture's
// sqlca, already connected to m_file, whose table t comes from ddl(); further files are built in
// m_dir and tried with separate transactions. Raw sqlite3 handles and file streams make the damage
// and the rival lock. Tests that spoil the file or fork disconnect sqlca first, then connect again
// to see the result.
class Connection : public DatabaseFixture {
protected:
    std::string_view ddl() const override {
        return "CREATE TABLE t (k char(20) COLLATE gbk, v char(200) COLLATE gbk);";
    }

    // Starts at -1 so that a failed select cannot pass for an empty table. The condition is pasted
    // into the SQL as it stands.
    std::int32_t count(const char* where = "1 = 1") {
        std::int32_t n = -1;
        EXPECT_EQ(sqlca.select_into(std::string("select count(*) from t where ") + where, {}, {n}), 0)
            << sqlca.sql_err_text();
        return n;
    }
};

TEST_F(Connection, RefusedConnectionsSayWhy) {
    VQ_EMBEDDED_FILE_ONLY();
    std::string garbage = (m_dir / "garbage.db").string();
    {
        std::ofstream f(garbage, std::ios::binary);
        // The pattern is the same on every run: 7919 leaves 239 modulo 256, so the bytes go 0,
        // 239, 222 and on, which is no SQLite header.
        for (int i = 0; i < 8192; ++i)
            f.put(static_cast<char>((i * 7919) & 0xFF));
    }
    std::string zapped = (m_dir / "zapped.db").string();
    ASSERT_TRUE(create_database(zapped, ddl(), test_user, test_password, test_password_cost).is_ok());
    {
        std::fstream f(zapped, std::ios::binary | std::ios::in | std::ios::out);
        // Sixteen bytes are the length of the magic string that opens an SQLite file. Opening with
        // in and out keeps the rest, so only the start of a real database is lost.
        f.write("this is no header", 16);
    }
    std::string foreign = (m_dir / "foreign.db").string();
    {
        // A sound SQLite file with a schema of its own, so the refusal has to come from what it
        // holds and not from damage.
        sqlite3* raw = nullptr;
        sqlite3_open(foreign.c_str(), &raw);
        sqlite3_exec(raw, "CREATE TABLE x (a)", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    // SQLite takes a file of zero bytes for a valid empty database, which is why this case expects
    // the "foreign" text and not the "damaged" one.
    std::string empty = (m_dir / "empty.db").string();
    { std::ofstream f(empty, std::ios::binary); }
    struct Case {
        const char* what;
        std::string file;
        std::string user;
        std::string password;
        const char* text; // part of the error text (GBK)
    } cases[] = {
        {"missing file", (m_dir / "missing.db").string(), test_user, test_password, "无法打开数据库文件"},
        {"damaged file", garbage, test_user, test_password, "已损坏"},
        {"damaged header", zapped, test_user, test_password, "已损坏"},
        {"foreign database", foreign, test_user, test_password, "不是本系统的数据库"},
        {"empty file", empty, test_user, test_password, "不是本系统的数据库"},
        {"wrong password", m_file, test_user, "wrong", "用户名或密码错误"},
        {"unknown user", m_file, "nobody", test_password, "用户名或密码错误"},
        {"empty password", m_file, test_user, "", "用户名或密码错误"},
        {"no file named", "", test_user, test_password, "未指定数据库文件"},
    };
    // A file that cannot be opened reads as an empty string, so the missing file needs no special
    // case.
    auto contents = [](const std::string& file) {
        std::ifstream f(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // sqlca holds m_file open with a log of its own, so the checks for untouched bytes and no
        // "-wal" file apply only to the other files.
        const bool own = c.file == m_file;
        const std::string before = own ? std::string() : contents(c.file);
        rt::Transaction t;
        configure(t, c.file, c.user, c.password);
        EXPECT_EQ(t.connect(), -1);
        if (!own && !c.file.empty()) {
            // A refused file is left as it was, with no log beside it.
            EXPECT_EQ(contents(c.file), before);
            EXPECT_FALSE(std::filesystem::exists(c.file + "-wal"));
        }
        EXPECT_FALSE(t.is_connected());
        EXPECT_EQ(t.sql_db_code(), 10005);
        EXPECT_NE(t.sql_err_text().find(c.text), std::string::npos) << rt::gbk_to_utf8(t.sql_err_text());
        EXPECT_EQ(t.sql_err_text().find(test_password), std::string::npos) << "a password appeared in the text";
    }

    rt::Transaction no_dbms;
    configure(no_dbms, m_file);
    // Everything but the DBMS name is set correctly, so that alone makes connect fail.
    no_dbms.set_dbms("");
    EXPECT_EQ(no_dbms.connect(), -1);

    rt::Transaction no_backend;
    no_backend.set_dbms("odbc");
    no_backend.set_dbparm(dbparm_for(m_file));
    EXPECT_EQ(no_backend.connect(), -1);

    // A second connect is refused but must not drop the connection that is there.
    EXPECT_EQ(sqlca.connect(), -1); // already connected
    EXPECT_TRUE(sqlca.is_connected());
}

TEST_F(Connection, ALockedDatabaseFailsWithinSeconds) {
    VQ_EMBEDDED_FILE_ONLY();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_file.c_str(), &other), SQLITE_OK);
    // The gbk collation and gbk_length are not built into SQLite, so the raw handle gets the
    // dialect before it writes to t.
    install_dialect(other);
    // BEGIN IMMEDIATE takes the write lock at once, and the open transaction keeps it until the
    // COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO t (k) VALUES ('other')", nullptr, nullptr, nullptr),
              SQLITE_OK);

    double start = seconds_now();
    EXPECT_EQ(sqlca.execute("insert into t (k) values ('mine')"), -1);
    double seconds = seconds_now() - start;
    EXPECT_EQ(sqlca.sql_db_code(), 1222);
    EXPECT_NE(sqlca.sql_err_text().find("锁定"), std::string::npos) << rt::gbk_to_utf8(sqlca.sql_err_text());
    // The lower bound shows that the insert waited for the lock instead of failing at once, the
    // upper one that it gives up.
    EXPECT_GE(seconds, 1.5);
    EXPECT_LT(seconds, 6.0);
    // Reading is not blocked by the other writer.
    EXPECT_EQ(count(), 0);
    // Ends any transaction still open on sqlca. In WAL mode a read snapshot older than the other
    // connection's commit could not be turned into a write.
    sqlca.rollback();

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(sqlca.execute("insert into t (k) values ('mine')"), 0);
    EXPECT_EQ(sqlca.commit(), 0);
    // Both rows count now: 'other' from the raw handle and 'mine' from the second try.
    EXPECT_EQ(count(), 2);
}

TEST_F(Connection, ADamagedPageIsAFailureOfTheDatabaseFile) {
    VQ_EMBEDDED_FILE_ONLY();
    std::string filler(190, 'x');
    // 2000 rows with 190 bytes of filler come to about 380 KB, over ninety pages of 4096 bytes,
    // while the damage below ends at page 30.
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(sqlca.execute("insert into t (k, v) values ('row', :v)", {Value(filler)}), 0);
    ASSERT_EQ(sqlca.disconnect(), 0);
    {
        // Checkpoint the log into the file, then spoil pages well past the schema.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(m_file.c_str(), &raw), SQLITE_OK);
        // SQLite prefers a page in the log to the same page in the main file, so damage to the
        // file would stay hidden while the log still held good copies.
        sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        std::fstream f(m_file, std::ios::binary | std::ios::in | std::ios::out);
        // Offset 81920 is the start of page 21; ten pages are overwritten from there.
        f.seekp(4096 * 20);
        for (int i = 0; i < 4096 * 10; ++i)
            f.put(static_cast<char>(0xA5));
    }
    // The first pages are whole, but the check at connect reads every page: the file is refused
    // before anything is written to it.
    EXPECT_EQ(sqlca.connect(), -1);
    EXPECT_EQ(sqlca.sql_db_code(), 10005);
    EXPECT_NE(sqlca.sql_err_text().find("数据库文件已损坏"), std::string::npos) << sqlca.sql_err_text();
}

// The child writes, commits, starts a large second transaction and waits to be killed.
[[noreturn]] void run_child(const std::string& file, int ready_fd) {
    rt::Transaction t;
    configure(t, file);
    // After the first failure ok stays false and the remaining steps are skipped, so the byte sent
    // is 'r' only if all of them worked.
    bool ok = t.connect() == 0;
    ok = ok && t.execute("insert into t (k) values ('committed 1')") == 0;
    ok = ok && t.execute("insert into t (k) values ('committed 2')") == 0;
    ok = ok && t.commit() == 0;
    std::string filler(190, 'x');
    for (int i = 0; ok && i < 30000; ++i) // several megabytes: more than the page cache holds
        ok = t.execute("insert into t (k, v) values ('uncommitted', :v)", {Value(filler)}) == 0;
    char c = ok ? 'r' : 'e';
    if (write(ready_fd, &c, 1) != 1)
        _exit(3);
    for (;;)
        pause();
}

TEST_F(Connection, KilledProcessKeepsCommittedRowsOnly) {
    VQ_EMBEDDED_FILE_ONLY();
    // An SQLite connection must not be carried across fork, so it is closed before the child
    // exists.
    sqlca.disconnect();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        // Never returns, so the child cannot run on into the parent's half of the test.
        run_child(m_file, fds[1]);
    }
    // With the parent's copy of the write end closed, read returns 0 if the child dies early
    // instead of blocking for good.
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[0]);
    // The uncommitted rows have reached the log file: the kill lands in a real half-done transaction.
    std::error_code ec;
    // Measured before the reconnect, which may move the log into the file and shrink it.
    auto wal_size = std::filesystem::file_size(m_file + "-wal", ec);
    kill(pid, SIGKILL);
    int status = 0;
    // The child is killed and reaped before its answer is judged, so a failed assertion on that
    // answer leaves no process behind.
    waitpid(pid, &status, 0);
    ASSERT_EQ(c, 'r') << "the child could not write";
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_GT(wal_size, 2u * 1024 * 1024);

    // Opening the file makes SQLite recover the log, where frames after the last commit record are
    // ignored.
    ASSERT_EQ(sqlca.connect(), 0) << sqlca.sql_err_text();
    EXPECT_EQ(count("k like 'committed%'"), 2);
    EXPECT_EQ(count("k = 'uncommitted'"), 0);
    std::string check;
    ASSERT_EQ(sqlca.select_into("pragma integrity_check", {}, {check}), 0);
    EXPECT_EQ(check, "ok");
}

} // namespace
} // namespace db::test
