// Two desks on one database file, each with its own connection: what one commits the other's
// next statement sees, a save after the other's commit goes through, two saves at the same moment
// wait for each other, numbers made inside the write transaction stay unique, and the log is
// checkpointed behind a desk that only reads.

#include "database/database_fixture.h"
#include "runtime/core/encoding.h"
#include "runtime/sql/embedded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <system_error>
#include <thread>
#include <ctime>
#include <unistd.h>

namespace db::test {
namespace {

using rt::Value;

class Desks : public DatabaseFixture {
protected:
    std::string_view ddl() const override {
        return "CREATE TABLE t (k char(20) COLLATE gbk, n integer, v text);"
               "CREATE UNIQUE INDEX t_n ON t (n);";
    }

    void SetUp() override {
        DatabaseFixture::SetUp();
        configure(other, m_file);
        ASSERT_EQ(other.connect(), 0) << other.sql_err_text();
    }

    void TearDown() override {
        if (other.is_connected())
            other.disconnect();
        DatabaseFixture::TearDown();
    }

    static std::int32_t count(rt::Transaction& t, const char* where = "1 = 1") {
        std::int32_t n = -1;
        EXPECT_EQ(t.select_into(std::string("select count(*) from t where ") + where, {}, {n}), 0)
            << rt::gbk_to_utf8(t.sql_err_text());
        return n;
    }

    static void insert(rt::Transaction& t, const char* k) {
        ASSERT_EQ(t.execute("insert into t (k) values (:k)", {Value(std::string(k))}), 0)
            << rt::gbk_to_utf8(t.sql_err_text());
    }

    std::uintmax_t wal_size() const {
        std::error_code ec;
        std::uintmax_t n = std::filesystem::file_size(m_file + "-wal", ec);
        return ec ? 0 : n;
    }

    rt::Transaction other; // the second desk
};

TEST_F(Desks, EachStatementSeesWhatTheOtherDeskCommitted) {
    EXPECT_EQ(count(sqlca), 0);
    insert(other, "a");
    EXPECT_EQ(count(sqlca), 0) << "not committed yet";
    ASSERT_EQ(other.commit(), 0);
    EXPECT_EQ(count(sqlca), 1);
    EXPECT_FALSE(sqlca.in_write()) << "reading opens no transaction";

    // An open cursor keeps the view it opened with; the next statement after it sees anew.
    rt::sql::Cursor cur(sqlca, "select k from t order by k");
    ASSERT_EQ(cur.open(), 0);
    std::string k;
    ASSERT_EQ(cur.fetch_into({k}), 0);
    insert(other, "b");
    ASSERT_EQ(other.commit(), 0);
    EXPECT_EQ(cur.fetch_into({k}), 100);
    cur.close();
    EXPECT_EQ(count(sqlca), 2);

    // A desk's own changes are its own until it commits; a rollback takes them back.
    insert(sqlca, "mine");
    EXPECT_TRUE(sqlca.in_write());
    EXPECT_EQ(count(sqlca), 3);
    EXPECT_EQ(count(other), 2);
    ASSERT_EQ(sqlca.rollback(), 0);
    EXPECT_EQ(count(sqlca), 2);
    EXPECT_EQ(count(other), 2);
}

TEST_F(Desks, ASaveAfterTheOtherDesksCommitGoesThrough) {
    // The desk has read (a list, a number check) before the other desk saved.
    EXPECT_EQ(count(sqlca), 0);
    std::int32_t n = 0;
    ASSERT_EQ(sqlca.select_into("select count(*) from t where k = 'x'", {}, {n}), 0);
    insert(other, "theirs");
    ASSERT_EQ(other.commit(), 0);
    ASSERT_EQ(sqlca.execute("insert into t (k) values ('mine')"), 0) << rt::gbk_to_utf8(sqlca.sql_err_text());
    ASSERT_EQ(sqlca.commit(), 0) << rt::gbk_to_utf8(sqlca.sql_err_text());
    EXPECT_EQ(count(other), 2);

    // A fetch loop that writes as it goes opens the write transaction with its cursor open.
    rt::sql::Cursor cur(sqlca, "select k from t");
    ASSERT_EQ(cur.open(), 0);
    std::string k;
    while (cur.fetch_into({k}) == 0)
        ASSERT_EQ(sqlca.execute("update t set v = 'seen' where k = :k", {Value(k)}), 0)
            << rt::gbk_to_utf8(sqlca.sql_err_text());
    cur.close();
    ASSERT_EQ(sqlca.commit(), 0);
    EXPECT_EQ(count(other, "v = 'seen'"), 2);
}

TEST_F(Desks, TwoSavesAtOnceWaitForEachOther) {
    ASSERT_EQ(other.begin_write(), 0);
    EXPECT_TRUE(other.in_write());
    insert(other, "first");
    std::thread finisher([this] {
        usleep(400 * 1000);
        other.commit();
    });
    const double start = seconds_now();
    const std::int32_t code = sqlca.execute("insert into t (k) values ('second')");
    const double waited = seconds_now() - start;
    finisher.join();
    ASSERT_EQ(code, 0) << rt::gbk_to_utf8(sqlca.sql_err_text());
    EXPECT_GE(waited, 0.3) << "the second save did not wait for the first";
    ASSERT_EQ(sqlca.commit(), 0);
    EXPECT_EQ(count(other), 2);

    // Past the wait the save fails with the lock code, and nothing of it is left open.
    ASSERT_EQ(other.begin_write(), 0);
    EXPECT_EQ(sqlca.begin_write(), -1);
    EXPECT_EQ(sqlca.sql_db_code(), 1222);
    EXPECT_NE(sqlca.sql_err_text().find("锁定"), std::string::npos) << rt::gbk_to_utf8(sqlca.sql_err_text());
    EXPECT_FALSE(sqlca.in_write());
    ASSERT_EQ(other.rollback(), 0);
    EXPECT_EQ(sqlca.begin_write(), 0);
    EXPECT_EQ(sqlca.rollback(), 0);

    // Nothing is opened in AutoCommit mode.
    sqlca.set_auto_commit(true);
    EXPECT_EQ(sqlca.begin_write(), 0);
    EXPECT_FALSE(sqlca.in_write());
}

TEST_F(Desks, NumbersMadeInsideTheWriteTransactionStayUnique) {
    // Each desk takes the next number after the highest it can see, as the windows do.
    auto desk = [](rt::Transaction& t, const char* name, int saves, int& failures) {
        for (int i = 0; i < saves; ++i) {
            std::int32_t highest = 0;
            bool ok = t.begin_write() == 0;
            ok = ok && t.select_into("select isnull(max(n), 0) from t", {}, {highest}) == 0;
            ok = ok && t.execute("insert into t (k, n) values (:k, :n)", {Value(std::string(name)), Value(highest + 1)}) == 0;
            ok = ok && t.commit() == 0;
            if (!ok) {
                ++failures;
                t.rollback();
            }
        }
    };
    int failures_a = 0;
    int failures_b = 0;
    std::thread b([&] { desk(other, "b", 200, failures_b); });
    desk(sqlca, "a", 200, failures_a);
    b.join();
    EXPECT_EQ(failures_a, 0) << rt::gbk_to_utf8(sqlca.sql_err_text());
    EXPECT_EQ(failures_b, 0) << rt::gbk_to_utf8(other.sql_err_text());
    EXPECT_EQ(count(sqlca, "k = 'a'"), 200);
    EXPECT_EQ(count(sqlca, "k = 'b'"), 200);
    std::int32_t distinct = 0;
    ASSERT_EQ(sqlca.select_into("select count(distinct n) from t where n between 1 and 400", {}, {distinct}), 0);
    EXPECT_EQ(distinct, 400);
}

TEST_F(Desks, TheLogIsCheckpointedBehindADeskThatOnlyReads) {
    VQ_EMBEDDED_FILE_ONLY();
    const std::string text(16000, 'x');
    std::uintmax_t largest = 0;
    for (int i = 0; i < 600; ++i) {
        ASSERT_EQ(other.execute("insert into t (k, v) values ('row', :v)", {Value(text)}), 0)
            << rt::gbk_to_utf8(other.sql_err_text());
        ASSERT_EQ(other.commit(), 0);
        // The reading desk lists the rows after every save, as a refreshed list does.
        EXPECT_EQ(count(sqlca), i + 1);
        largest = std::max(largest, wal_size());
    }
    // 600 saves of some 16 kB each write about 10 MB to the log; checkpoints keep it to a few.
    EXPECT_GT(largest, 0u);
    EXPECT_LT(largest, 6u * 1024 * 1024) << "the log grew to " << largest << " bytes";
}

} // namespace
} // namespace db::test
