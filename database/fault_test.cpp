// A save killed at each write of the database's log in turn: a child process saves a document (a
// header and its lines, in one transaction) through a file layer that counts the writes to the
// log and kills the process at the chosen one. Afterwards the database must be whole, every
// document saved before must be there, and the killed document must be there whole or not at all.

#include "database/database_fixture.h"
#include "runtime/core/encoding.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace db::test {
namespace {

using rt::Value;

constexpr int lines_per_document = 30;

// ---- a file layer over the system's that counts writes to the log ----

sqlite3_vfs* g_system_vfs = nullptr;
int g_log_writes = 0;      // writes to a "-wal" file since counting began
int g_kill_at = 0;         // the write that kills the process; 0: none
bool g_counting = false;

struct CountingFile {
    sqlite3_file base;
    bool log;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

CountingFile* of(sqlite3_file* f) { return reinterpret_cast<CountingFile*>(f); }

int c_close(sqlite3_file* f) { return of(f)->real()->pMethods->xClose(of(f)->real()); }
int c_read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return of(f)->real()->pMethods->xRead(of(f)->real(), p, n, o); }
int c_write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (of(f)->log && g_counting && ++g_log_writes == g_kill_at)
        raise(SIGKILL); // the moment chosen: this write never happens
    return of(f)->real()->pMethods->xWrite(of(f)->real(), p, n, o);
}
int c_truncate(sqlite3_file* f, sqlite3_int64 n) { return of(f)->real()->pMethods->xTruncate(of(f)->real(), n); }
int c_sync(sqlite3_file* f, int flags) { return of(f)->real()->pMethods->xSync(of(f)->real(), flags); }
int c_size(sqlite3_file* f, sqlite3_int64* n) { return of(f)->real()->pMethods->xFileSize(of(f)->real(), n); }
int c_lock(sqlite3_file* f, int l) { return of(f)->real()->pMethods->xLock(of(f)->real(), l); }
int c_unlock(sqlite3_file* f, int l) { return of(f)->real()->pMethods->xUnlock(of(f)->real(), l); }
int c_reserved(sqlite3_file* f, int* r) { return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), r); }
int c_control(sqlite3_file* f, int op, void* a) { return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, a); }
int c_sector(sqlite3_file* f) { return of(f)->real()->pMethods->xSectorSize(of(f)->real()); }
int c_device(sqlite3_file* f) { return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real()); }
int c_shm_map(sqlite3_file* f, int i, int sz, int ext, void volatile** p) {
    return of(f)->real()->pMethods->xShmMap(of(f)->real(), i, sz, ext, p);
}
int c_shm_lock(sqlite3_file* f, int o, int n, int fl) { return of(f)->real()->pMethods->xShmLock(of(f)->real(), o, n, fl); }
void c_shm_barrier(sqlite3_file* f) { of(f)->real()->pMethods->xShmBarrier(of(f)->real()); }
int c_shm_unmap(sqlite3_file* f, int d) { return of(f)->real()->pMethods->xShmUnmap(of(f)->real(), d); }

const sqlite3_io_methods k_counting_methods = {
    2, c_close, c_read, c_write, c_truncate, c_sync, c_size, c_lock, c_unlock, c_reserved, c_control,
    c_sector, c_device, c_shm_map, c_shm_lock, c_shm_barrier, c_shm_unmap, nullptr, nullptr};

int c_open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out_flags) {
    CountingFile* file = of(f);
    std::memset(&file->base, 0, sizeof file->base);
    int rc = g_system_vfs->xOpen(g_system_vfs, name, file->real(), flags, out_flags);
    if (file->real()->pMethods == nullptr)
        return rc; // the real file did not open: nothing to close
    file->log = (flags & SQLITE_OPEN_WAL) != 0;
    file->base.pMethods = &k_counting_methods;
    return rc;
}

// Makes the counting layer the default for every connection the process opens from now on.
void install_counting_files() {
    static sqlite3_vfs vfs;
    g_system_vfs = sqlite3_vfs_find(nullptr);
    vfs = *g_system_vfs;
    vfs.zName = "counting";
    vfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + g_system_vfs->szOsFile;
    vfs.xOpen = c_open;
    sqlite3_vfs_register(&vfs, 1);
}

// ---- the save ----

// Saves document `number` (its header and its lines) in one transaction; false when it failed.
bool save_document(rt::Transaction& t, int number) {
    const std::string code = "D" + std::to_string(number);
    bool ok = t.execute("insert into doc (code, lines) values (:c, :n)", {Value(code), Value(lines_per_document)}) == 0;
    for (int i = 0; ok && i < lines_per_document; ++i)
        ok = t.execute("insert into line (code, n, text) values (:c, :i, :t)",
                       {Value(code), Value(i), Value(std::string(200, static_cast<char>('a' + i % 26)))}) == 0;
    return ok && t.commit() == 0;
}

// In a child: saves documents 1 and 2, then document 3 with the log's writes counted, killed at
// `kill_at` (0: not killed). Reports the writes counted through `fd`.
[[noreturn]] void saving_child(const std::string& file, int kill_at, int fd) {
    install_counting_files();
    rt::Transaction t;
    configure(t, file);
    bool ok = t.connect() == 0 && save_document(t, 1) && save_document(t, 2);
    g_kill_at = kill_at;
    g_log_writes = 0;
    g_counting = true;
    ok = ok && save_document(t, 3);
    g_counting = false;
    const int report = ok ? g_log_writes : -1;
    if (write(fd, &report, sizeof report) != static_cast<ssize_t>(sizeof report))
        _exit(3);
    _exit(0);
}

class KilledSave : public DatabaseFixture {
protected:
    std::string_view ddl() const override {
        return "CREATE TABLE doc (code char(10) COLLATE gbk PRIMARY KEY, lines integer);"
               "CREATE TABLE line (code char(10) COLLATE gbk, n integer, text char(200) COLLATE gbk);"
               "CREATE INDEX line_code ON line (code);";
    }

    // Runs the child; answers what it reported, or -2 when it was killed before reporting.
    int run_child(int kill_at, int& status) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            saving_child(m_file, kill_at, fds[1]);
        }
        close(fds[1]);
        int report = -2;
        if (read(fds[0], &report, sizeof report) != static_cast<ssize_t>(sizeof report))
            report = -2;
        close(fds[0]);
        waitpid(pid, &status, 0);
        return report;
    }

    std::int32_t count(const std::string& sql) {
        std::int32_t n = -1;
        EXPECT_EQ(sqlca.select_into(sql, {}, {n}), 0) << rt::gbk_to_utf8(sqlca.sql_err_text());
        return n;
    }
};

TEST_F(KilledSave, ADocumentKilledAtAnyWriteOfTheLogIsWholeOrAbsent) {
    VQ_EMBEDDED_FILE_ONLY();
    // A first run counts the writes the third document's save makes to the log.
    sqlca.disconnect();
    const std::string pristine = m_file + ".pristine";
    std::filesystem::copy_file(m_file, pristine);
    int status = 0;
    const int writes = run_child(0, status);
    ASSERT_GT(writes, 2) << "the save wrote nothing to the log";

    for (int kill_at = 1; kill_at <= writes; ++kill_at) {
        SCOPED_TRACE("killed at write " + std::to_string(kill_at) + " of " + std::to_string(writes));
        std::filesystem::remove(m_file + "-wal");
        std::filesystem::remove(m_file + "-shm");
        std::filesystem::copy_file(pristine, m_file, std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(run_child(kill_at, status), -2);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        ASSERT_EQ(sqlca.connect(), 0) << rt::gbk_to_utf8(sqlca.sql_err_text());
        std::string check;
        ASSERT_EQ(sqlca.select_into("pragma integrity_check", {}, {check}), 0);
        EXPECT_EQ(check, "ok");
        EXPECT_EQ(count("select count(*) from doc where code in ('D1', 'D2')"), 2);
        EXPECT_EQ(count("select count(*) from line where code in ('D1', 'D2')"), 2 * lines_per_document);
        // The killed document: its header with every line, or neither.
        const std::int32_t headers = count("select count(*) from doc where code = 'D3'");
        EXPECT_EQ(count("select count(*) from line where code = 'D3'"), headers * lines_per_document);
        // A document whose header says more lines than it has does not exist anywhere.
        EXPECT_EQ(count("select count(*) from doc d where d.lines <> (select count(*) from line l where l.code = d.code)"), 0);
        sqlca.disconnect();
    }
}

} // namespace
} // namespace db::test
