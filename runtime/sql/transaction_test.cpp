// The transaction object over a scripted backend: the status fields, the manual commit mode, the
// data-source seam, and host variables receiving values of other types.

#include "runtime/sql/embedded.h"
#include "runtime/sql/transaction.h"

#include <gtest/gtest.h>

#include <deque>

namespace rt::sql {
namespace {

// A connection that records what it was asked and answers one-column rows from a script.
struct Script {
    // Calls in the order they arrive. Tests compare the whole list, so an extra or missing "begin"
    // fails them.
    std::vector<std::string> log;
    // One queue shared by all statements: rows that one select leaves unread go to the next.
    std::deque<Value> rows;
    bool in_transaction{false};
    // Stays in force for every prepare until a test sets it back to ok.
    Status fail_prepare{Status::ok()};
};

// Judges a statement by the first word of its text, in lower case: "select" returns rows, and
// anything else counts as a change, which makes Transaction::run open the write transaction.
class ScriptStatement : public Statement {
public:
    explicit ScriptStatement(Script& s, std::string sql) : m_script(s), m_sql(std::move(sql)) {
        m_column.name = "c";
    }
    int parameter_count() const override { return 1; }
    std::string parameter_name(int) const override { return "a"; }
    Status execute(std::span<const Value> args) override {
        // Logs the number of values actually passed, which need not match the fixed
        // parameter_count().
        m_script.log.push_back("execute " + m_sql + " args=" + std::to_string(args.size()));
        // A delete reports 0 changed rows, to drive the "nothing changed" outcome; every other
        // statement reports 3.
        return Status::ok(m_sql.rfind("delete", 0) == 0 ? 0 : 3);
    }
    bool returns_rows() const override { return m_sql.rfind("select", 0) == 0; }
    bool changes_data() const override { return !returns_rows(); }
    int column_count() const override { return returns_rows() ? 1 : 0; }
    const ColumnInfo& column(int) const override { return m_column; }
    Status next() override {
        if (m_script.rows.empty())
            return Status::not_found();
        // Copied before the pop, which destroys the front element; value() then answers this copy.
        m_current = m_script.rows.front();
        m_script.rows.pop_front();
        return Status::ok(1);
    }
    Value value(int) const override { return m_current; }
    void close() override {}

private:
    Script& m_script;
    std::string m_sql;
    ColumnInfo m_column;
    Value m_current;
};

// Keeps its transaction flag in the shared script, so a test can see or set it from outside. Each
// begin, commit and rollback is logged only when Transaction really passes it on.
class ScriptConnection : public Connection {
public:
    explicit ScriptConnection(Script& s) : m_script(s) {}
    Status prepare(std::string_view sql, std::unique_ptr<Statement>& out) override {
        if (!m_script.fail_prepare.is_ok())
            return m_script.fail_prepare;
        out = std::make_unique<ScriptStatement>(m_script, std::string(sql));
        return Status::ok();
    }
    bool in_transaction() const override { return m_script.in_transaction; }
    Status begin() override {
        m_script.log.push_back("begin");
        m_script.in_transaction = true;
        return Status::ok();
    }
    Status commit() override {
        m_script.log.push_back("commit");
        m_script.in_transaction = false;
        return Status::ok();
    }
    Status rollback() override {
        m_script.log.push_back("rollback");
        m_script.in_transaction = false;
        return Status::ok();
    }
    // Ignores the table and the column; 42 is just a value that the test can recognise.
    Status last_identity(std::string_view, std::string_view, Value& out) override {
        out = Value(std::int32_t(42));
        return Status::ok(1);
    }

private:
    Script& m_script;
};

class ScriptBackend : public Backend {
public:
    explicit ScriptBackend(Script& s) : m_script(s) {}
    Status connect(const ConnectRequest& r, std::unique_ptr<Connection>& out) override {
        // Logs the file and the user after the connect string was parsed and the resolver ran,
        // which shows what the backend finally receives.
        m_script.log.push_back("connect " + r.database_file + " " + r.user_id);
        out = std::make_unique<ScriptConnection>(m_script);
        return Status::ok();
    }

private:
    Script& m_script;
};

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set on the object itself, so the tests leave the process-wide default backend alone.
        sqlca.set_backend(std::make_shared<ScriptBackend>(script));
        sqlca.set_dbms("odbc");
        sqlca.set_dbparm("connectstring='dsn=autodsn100;databasefile=C:\\w\\autodsn100.db;uid=u;pwd=p'");
    }
    // The resolver is static and would outlive the test that installs it, changing the connects of
    // later tests.
    void TearDown() override { Transaction::set_data_source_resolver(nullptr); }
    // Declared before sqlca because members are destroyed in reverse order: the connection holds a
    // reference to the script and must go first.
    Script script;
    Transaction sqlca;
};

// The second update finds the transaction open and adds no "begin". After the commit the delete
// opens a new one, which disconnect() commits.
TEST_F(TransactionTest, ManualCommitOpensATransactionBeforeTheFirstStatement) {
    ASSERT_EQ(sqlca.connect(), 0);
    ASSERT_EQ(sqlca.execute("update t set a = :a", {Value(1)}), 0);
    EXPECT_EQ(sqlca.sql_nrows(), 3);
    ASSERT_EQ(sqlca.execute("update t set a = :a", {Value(2)}), 0);
    ASSERT_EQ(sqlca.commit(), 0);
    // Answers 100 because no row changed, yet the write transaction was opened before the delete
    // ran.
    EXPECT_EQ(sqlca.execute("delete from t where a = :a", {Value(3)}), 100);
    ASSERT_EQ(sqlca.disconnect(), 0); // commits what is open
    EXPECT_EQ(script.log, (std::vector<std::string>{"connect C:\\w\\autodsn100.db u", "begin",
                                                    "execute update t set a = :a args=1",
                                                    "execute update t set a = :a args=1", "commit", "begin",
                                                    "execute delete from t where a = :a args=1", "commit"}));
    EXPECT_FALSE(sqlca.is_connected());
}

TEST_F(TransactionTest, ReadsOpenNothingTheFirstChangeOpensTheWriteTransaction) {
    ASSERT_EQ(sqlca.connect(), 0);
    std::int32_t n = 0;
    // One row for each of the three selects below, as each takes one from the queue.
    script.rows = {Value(1), Value(2), Value(3)};
    EXPECT_EQ(sqlca.select_into("select c", {}, {n}), 0);
    EXPECT_FALSE(sqlca.in_write());
    ASSERT_EQ(sqlca.execute("update t set a = :a", {Value(1)}), 0);
    EXPECT_TRUE(sqlca.in_write());
    EXPECT_EQ(sqlca.select_into("select c", {}, {n}), 0); // inside the write: no second begin
    ASSERT_EQ(sqlca.commit(), 0);
    // Asked for before anything changes, the write transaction opens at once, and only once.
    ASSERT_EQ(sqlca.begin_write(), 0);
    // Finds the transaction already open, so the log below holds a single "begin" between the
    // commit and the rollback.
    ASSERT_EQ(sqlca.begin_write(), 0);
    EXPECT_EQ(sqlca.select_into("select c", {}, {n}), 0);
    ASSERT_EQ(sqlca.rollback(), 0);
    EXPECT_EQ(script.log, (std::vector<std::string>{"connect C:\\w\\autodsn100.db u", "execute select c args=0",
                                                    "begin", "execute update t set a = :a args=1",
                                                    "execute select c args=0", "commit", "begin",
                                                    "execute select c args=0", "rollback"}));
    Transaction unconnected;
    // Fails in require_connection(), before a backend is needed.
    EXPECT_EQ(unconnected.begin_write(), -1);
}

TEST_F(TransactionTest, AutoCommitOpensNothing) {
    sqlca.set_auto_commit(true);
    ASSERT_EQ(sqlca.connect(), 0);
    ASSERT_EQ(sqlca.execute("update t set a = :a", {Value(1)}), 0);
    // The two entries are the connect and the update, with no "begin" between them.
    EXPECT_EQ(script.log.size(), 2u);
    EXPECT_EQ(sqlca.commit(), 0); // nothing open: nothing to do
    EXPECT_EQ(script.log.size(), 2u);
}

TEST_F(TransactionTest, ResolverFillsTheFileOrRefuses) {
    // Sees the request after the connect string was parsed, so data_source already holds the dsn,
    // and the file set here replaces the one from databasefile.
    Transaction::set_data_source_resolver([](ConnectRequest& r) {
        if (r.data_source != "autodsn100")
            return Status::error(dbcode::connect_failed, "unknown data source");
        r.database_file = "/work/autodsn100.db";
        return Status::ok();
    });
    ASSERT_EQ(sqlca.connect(), 0);
    EXPECT_EQ(script.log.front(), "connect /work/autodsn100.db u");
    // Needed before the second connect, which would otherwise be refused as already connected and
    // never reach the resolver.
    sqlca.disconnect();
    sqlca.set_dbparm("connectstring='dsn=other'");
    // The resolver's status is recorded as it stands, and the backend is not asked to connect.
    EXPECT_EQ(sqlca.connect(), -1);
    EXPECT_EQ(sqlca.sql_db_code(), dbcode::connect_failed);
    EXPECT_EQ(sqlca.sql_err_text(), "unknown data source");
}

TEST_F(TransactionTest, FailuresAreRecordedNotThrown) {
    ASSERT_EQ(sqlca.connect(), 0);
    script.fail_prepare = Status::error(102, "near x: syntax error");
    std::string v = "kept";
    // The prepare fails before any row is fetched, so the variable is not touched.
    EXPECT_EQ(sqlca.select_into("select x", {}, {v}), -1);
    EXPECT_EQ(sqlca.sql_db_code(), 102);
    EXPECT_EQ(sqlca.sql_err_text(), "near x: syntax error");
    EXPECT_EQ(v, "kept");
    script.fail_prepare = Status::ok();
    EXPECT_EQ(sqlca.commit(), 0);
    EXPECT_EQ(sqlca.sql_err_text(), ""); // each operation sets the fields anew
    Value id;
    EXPECT_EQ(sqlca.identity("t", id), 0);
    EXPECT_EQ(id, Value(std::int32_t(42)));
}

// Each select takes the next scripted row, so the order of the rows must match the order of the
// selects.
TEST_F(TransactionTest, HostVariablesConvertToTheirType) {
    ASSERT_EQ(sqlca.connect(), 0);
    std::int32_t n = 0;
    std::string s;
    Decimal d;
    DateTime dt;
    Date date;
    std::int16_t small = 0;

    script.rows = {Value("123"), Value(std::int32_t(77)), Value(7.25), Value("2024-06-01 10:20:30"),
                   Value(DateTime(Date(2024, 6, 1), Time(10, 0, 0))), Value(std::int32_t(12))};
    ASSERT_EQ(sqlca.select_into("select c", {}, {n}), 0);
    EXPECT_EQ(n, 123);
    ASSERT_EQ(sqlca.select_into("select c", {}, {s}), 0);
    EXPECT_EQ(s, "77");
    ASSERT_EQ(sqlca.select_into("select c", {}, {d}), 0);
    // The double 7.25 becomes 725 with two decimal places.
    EXPECT_EQ(d, Decimal::from_parts(725, 2));
    ASSERT_EQ(sqlca.select_into("select c", {}, {dt}), 0);
    EXPECT_EQ(dt, DateTime(Date(2024, 6, 1), Time(10, 20, 30)));
    ASSERT_EQ(sqlca.select_into("select c", {}, {date}), 0);
    // Only the date part is kept; the 10:00:00 of the fetched value is dropped.
    EXPECT_EQ(date, Date(2024, 6, 1));
    ASSERT_EQ(sqlca.select_into("select c", {}, {small}), 0);
    EXPECT_EQ(small, 12);

    // A typed rt::Value keeps its type; an untyped one takes what comes.
    Value typed = Value::null(ValueType::Decimal);
    Value untyped;
    script.rows = {Value(std::int32_t(5)), Value(std::int32_t(5))};
    ASSERT_EQ(sqlca.select_into("select c", {}, {typed}), 0);
    ASSERT_EQ(sqlca.select_into("select c", {}, {untyped}), 0);
    // The variable was null but had the type Decimal, so the integer 5 was converted. The untyped
    // one below has no type to convert to and stores the integer unchanged.
    EXPECT_EQ(typed, Value(Decimal(5)));
    EXPECT_EQ(untyped, Value(std::int32_t(5)));

    // A value that cannot become the variable's type is an error and changes nothing.
    script.rows = {Value(Blob{"\x01\x02"})};
    // A value other than 0 and the earlier 123, so a stray write of a default would show.
    n = 9;
    // The failed conversion of the two-byte blob comes back as SQLCode -1, not as an exception.
    EXPECT_EQ(sqlca.select_into("select c", {}, {n}), -1);
    EXPECT_EQ(n, 9);
}

} // namespace
} // namespace rt::sql
