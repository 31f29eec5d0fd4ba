// The server engine: how statements and the schema are rewritten for it, what a server address
// is, and (on the test cluster) what only a server does: a statement failing inside a save undoes
// itself only, a save waits for another desk's lock and then fails with the lock message, a
// connection lost in the middle of a save leaves no half document, a refused login says why.

#include "database/database_fixture.h"
#include "database/postgres_dialect.h"
#include "runtime/core/convert.h"
#include "runtime/core/encoding.h"
#include "runtime/core/format.h"
#include "runtime/sql/embedded.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace db::test {
namespace {

using rt::Value;

// The columns the translator may look up: t.name and u.k are text, t.n is a number. The expected
// statements below hang on that difference: `order by name` gets the convert_to key, `order by n`
// only its NULLS clause.
Catalog small_catalog() {
    Catalog c;
    c.add_column("t", "name", "char(20)");
    c.add_column("t", "n", "integer");
    c.add_column("t", "d", "datetime");
    c.add_column("u", "k", "char(10)");
    return c;
}

// Compares the translated text exactly, down to the single blanks between tokens, so a change in
// the translator's spacing fails every case. The pairs also show where rewriting stops: a bare
// column compared for order goes through vq_gbk_key, while `left ( name , 2 ) > 'a'` and `name ||
// 'x' > 'b'` stay as written.
TEST(PostgresDialect, StatementsAreRewrittenForTheServer) {
    struct Case {
        const char* sql;
        const char* expected;
    } cases[] = {
        // One number per distinct host variable, '?' each its own.
        {"select n from t where name = :a or n = ? or n > :a", "select n from t where name = $1 or n = $2 or n > $1"},
        // Text compared for order reads as GBK.
        {"select n from t where name > :a and t.name between 'a' and :b",
         "select n from t where vq_gbk_key ( name ) > vq_gbk_key ( $1 ) and vq_gbk_key ( t.name ) between vq_gbk_key ( 'a' ) "
         "and vq_gbk_key ( $2 )"},
        {"select n from t where left ( name , 2 ) > 'a' or name || 'x' > 'b'",
         "select n from t where left ( name , 2 ) > 'a' or name || 'x' > 'b'"},
        {"select isnull ( n , 0 ) , len ( name ) from t", "select coalesce ( n , 0 ) , char_length ( name ) from t"},
        // The clock comes after the statement's own arguments.
        {"select getdate ( ) from sysobjects where 1 = :x", "select getdate ( $2 ) from sysobjects where 1 = $1"},
        {"select name from t where name like :p", "select name from t where name ILIKE ( $1 ) COLLATE \"C\" ESCAPE ''"},
        {"select name from t where name not like '%a' || :p and n = 1",
         "select name from t where name not ILIKE ( '%a' || $1 ) COLLATE \"C\" ESCAPE '' and n = 1"},
        {"select name from t where name like upper ( :p ) and ( n = 1 or name like 'a%' )",
         "select name from t where name ILIKE ( upper ( $1 ) ) COLLATE \"C\" ESCAPE '' and ( n = 1 or name ILIKE ( 'a%' ) "
         "COLLATE \"C\" ESCAPE '' )"},
        {"select name from t order by isnull ( name , '' ) , n desc",
         "select name from t order by coalesce ( name , '' ) NULLS FIRST , n desc NULLS LAST"},
        {"select name from t where name like '1!%' escape '!'",
         "select name from t where name ILIKE ( '1!%' ) COLLATE \"C\" escape '!'"},
        // Text columns in GBK order; NULLs first going up, last going down.
        {"select name from t order by name desc , n",
         "select name from t order by convert_to ( lower ( name COLLATE \"C\" ) , 'GBK' ) desc NULLS LAST , n NULLS FIRST"},
        {"select x.name from t x order by x.name",
         "select x.name from t x order by convert_to ( lower ( x.name COLLATE \"C\" ) , 'GBK' ) NULLS FIRST"},
        // A DISTINCT query groups by what it selects, so that it may order text as GBK; without an
        // order of its own, a DISTINCT, GROUP BY or UNION query orders by its columns or groups.
        {"select distinct name from t order by name",
         "select name from t GROUP BY 1 order by convert_to ( lower ( name COLLATE \"C\" ) , 'GBK' ) NULLS FIRST"},
        {"select distinct t.name , n as k from t where n > 1",
         "select t.name , n as k from t where n > 1 GROUP BY 1 , 2 ORDER BY convert_to ( lower ( t.name COLLATE \"C\" ) , "
         "'GBK' ) NULLS FIRST , n NULLS FIRST"},
        {"select name , count ( * ) from t group by name",
         "select name , count ( * ) from t group by name ORDER BY convert_to ( lower ( name COLLATE \"C\" ) , 'GBK' ) "
         "NULLS FIRST"},
        {"select name from t union select k from u",
         "SELECT * FROM (select name from t union select k from u ) vq_union ORDER BY vq_gbk_key ( \"name\" ) NULLS FIRST"},
        {"select t.name , n , name as x , 1 from t union select k , 1 , k , 2 from u",
         "SELECT * FROM (select t.name , n , name as x , 1 from t union select k , 1 , k , 2 from u ) vq_union ORDER BY "
         "vq_gbk_key ( \"name\" ) NULLS FIRST , 2 NULLS FIRST , vq_gbk_key ( \"x\" ) NULLS FIRST , 4 NULLS FIRST"},
        {"select name from t union select k from u limit 3", "select name from t union select k from u ORDER BY 1 NULLS FIRST limit 3"},
        {"select distinct count ( * ) from t", "select distinct count ( * ) from t"},
        // A DISTINCT over groups that are all output columns changes nothing, and goes.
        {"select distinct t.name , max ( n ) from t group by t.name order by t.name",
         "select t.name , max ( n ) from t group by t.name order by convert_to ( lower ( t.name COLLATE \"C\" ) , 'GBK' ) "
         "NULLS FIRST"},
        {"select distinct max ( n ) from t group by name order by 1", "select distinct max ( n ) from t group by name order by 1 NULLS FIRST"},
        {"select max ( name ) , max ( n ) from t", "select vq_gbk_max ( name ) , max ( n ) from t"},
        {"select [name] from \"T\" where n == 1", "select \"name\" from \"t\" where n = 1"},
        {"select t.name , u.k from t , u where t.name *= u.k",
         "select t.name , u.k from t LEFT JOIN u ON t.name = u.k"},
    };
    const Catalog catalog = small_catalog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        PgStatement p = translate_for_postgres(c.sql, catalog);
        // A failed translation ends the whole test here, with the translator's own error shown; a
        // mere difference in text is noted and the next case still runs. SCOPED_TRACE names the
        // statement in both.
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.sql, c.expected);
    }
    // Besides the text, the translation reports what running the statement needs. Here :x is $1
    // although getdate is written first, and the clock is $2; `parameters` lists only x, so the
    // clock's place is known from uses_clock alone.
    PgStatement p = translate_for_postgres("select getdate ( ) from sysobjects where 1 = :x", catalog);
    EXPECT_TRUE(p.uses_clock);
    EXPECT_FALSE(p.changes_data);
    EXPECT_EQ(p.parameters, (std::vector<std::string>{"x"}));
    EXPECT_TRUE(translate_for_postgres("update t set n = 1", catalog).changes_data);
    // A second statement behind a semicolon makes the translation fail as a whole; the leading
    // select is not accepted on its own.
    EXPECT_FALSE(translate_for_postgres("select 1; delete from t", catalog).ok);
}

TEST(PostgresDialect, SchemaBecomesServerTables) {
    // postgres_schema reads UTF-8 while the literals of this test are GBK, so the DDL is converted
    // here and each expected part again below. Without both conversions the column 名称 and the
    // Chinese message could not match.
    PgSchema s = postgres_schema(rt::gbk_to_utf8("CREATE TABLE Tab (xh integer, k char(4) COLLATE gbk PRIMARY KEY, d date,"
                                 " m numeric(18,2), \"名称\" char(10) COLLATE gbk);\n"
                                 "CREATE TRIGGER Tab_identity AFTER INSERT ON Tab WHEN NEW.xh IS NULL BEGIN\n"
                                 "    UPDATE Tab SET xh = NEW.rowid WHERE rowid = NEW.rowid;\nEND;\n"
                                 "CREATE UNIQUE INDEX Tab_k ON Tab (k);"));
    ASSERT_TRUE(s.ok) << s.error;
    // The statements are joined into one text, so a part may be found in whichever statement holds
    // it; their order among themselves is not checked.
    std::string all;
    for (const std::string& st : s.statements)
        all += st + ";\n";
    // What the server type cannot carry moves elsewhere. char(4) becomes citext, which has no
    // width, so a check counts GBK bytes and raises 22001 past 4; char(10) for 名称 likewise allows
    // 10 bytes, five Chinese characters. `date` becomes timestamp, with the declared type kept in
    // vq_db_columns. The trigger that fills xh from rowid becomes an identity column.
    for (const char* part :
         {"CREATE TABLE Tab (\n    xh integer,\n    k citext COLLATE \"C\" PRIMARY KEY,\n    d timestamp,\n"
          "    m numeric(18,2),\n    \"名称\" citext COLLATE \"C\"\n)",
          "IF octet_length(convert_to(NEW.k, 'GBK')) > 4 THEN RAISE EXCEPTION USING ERRCODE = '22001', MESSAGE = "
          "'值超出列宽：Tab.k 为 char(4)，最多 4 个字节'",
          "NEW.\"名称\", 'GBK')) > 10", "INSERT INTO vq_db_columns VALUES ('tab', 'd', 'date')",
          "ALTER TABLE Tab ALTER COLUMN xh ADD GENERATED BY DEFAULT AS IDENTITY", "CREATE UNIQUE INDEX Tab_k ON Tab (k)"}) {
        EXPECT_NE(all.find(rt::gbk_to_utf8(part)), std::string::npos) << rt::gbk_to_utf8(part) << "\nin:\n" << all;
    }
    // DDL outside the supported form must be refused and not skipped: an INSTEAD OF trigger, a
    // body without BEGIN and END, a statement cut short, an unknown column type. A table or
    // trigger dropped silently would leave the server with other rules than the file.
    EXPECT_FALSE(postgres_schema("CREATE TRIGGER x INSTEAD OF DELETE ON t BEGIN DELETE FROM u; END;").ok);
    EXPECT_FALSE(postgres_schema("CREATE TRIGGER x AFTER DELETE ON t DELETE FROM u;").ok);
    EXPECT_FALSE(postgres_schema("CREATE TRIGGER x").ok);
    EXPECT_FALSE(postgres_schema("CREATE TABLE t (a geometry);").ok);
}

// A test's own triggers, written in the embedded form, act alike on both engines: a row the WHEN
// clause names is refused with the trigger's text and the code the embedded database gives such a
// refusal (8152), other rows pass; a trigger that writes another table does, and the deferred
// reference it breaks fails the COMMIT (547), which then keeps nothing of the transaction.
class FixtureTriggers : public DatabaseFixture {
protected:
    // gate_parent never gets a row, so the parent 1 that gate_doc writes refers to nothing;
    // INITIALLY DEFERRED puts that check off from the insert to COMMIT. The view returned points
    // at a string literal, which outlives the call; a text built in a local string would not.
    std::string_view ddl() const override {
        return "CREATE TABLE doc (no char(10) COLLATE gbk PRIMARY KEY, note char(20) COLLATE gbk);\n"
               "CREATE TABLE gate_parent (id integer PRIMARY KEY);\n"
               "CREATE TABLE gate (parent integer REFERENCES gate_parent (id) DEFERRABLE INITIALLY DEFERRED);\n"
               "CREATE TRIGGER refuse_doc BEFORE INSERT ON doc WHEN NEW.note = 'refused' BEGIN SELECT RAISE ( "
               "ABORT, 'refused' ); END;\n"
               "CREATE TRIGGER refuse_change BEFORE UPDATE OF note ON doc FOR EACH ROW WHEN NEW.note = 'refused' "
               "OR NEW.note = 'never' BEGIN SELECT RAISE(ABORT, 'no change'); END;\n"
               "CREATE TRIGGER gate_doc AFTER INSERT ON doc WHEN NEW.note = 'gate' BEGIN INSERT INTO gate (parent) "
               "VALUES (1); END;\n";
    }

    // Runs on sqlca itself, so it also sees rows its open transaction has not committed yet. The
    // count starts at -1, so a query that fails cannot pass for an empty table.
    std::int32_t count(const char* select) {
        std::int32_t n = -1;
        EXPECT_EQ(sqlca.select_into(select, {}, {n}), 0) << sqlca.sql_err_text();
        return n;
    }
};

TEST_F(FixtureTriggers, RefuseAndWriteAlikeOnBothEngines) {
    struct Case {
        const char* statement;
        int sql_code, db_code;
        const char* text;
    };
    // The cases run in order in one transaction and build on each other. 'A' goes in, both tries
    // at 'B' are refused, the update to 'never' is refused by the second half of its WHEN clause,
    // and 'kept' passes. The delete finds no row, which is code 100 with database code 0: not an
    // error.
    const Case cases[] = {
        {"insert into doc (no, note) values ('A', 'fine')", 0, 0, ""},
        {"insert into doc (no, note) values ('B', 'refused')", -1, 8152, "refused"},
        {"insert into doc (no, note) values ('B', 'REFUSED')", -1, 8152, "refused"}, // text compares case-blind
        {"update doc set note = 'never' where no = 'A'", -1, 8152, "no change"},
        {"update doc set note = 'kept' where no = 'A'", 0, 0, ""},
        {"delete from doc where no = 'nothing'", 100, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(sqlca.execute(c.statement), c.sql_code);
        EXPECT_EQ(sqlca.sql_db_code(), c.db_code);
        if (c.sql_code < 0) {
            EXPECT_EQ(sqlca.sql_err_text(), c.text);
        }
    }
    // Three refusals came before this COMMIT, and it must still succeed and keep the accepted
    // work: one row, 'A' with the note 'kept'.
    ASSERT_EQ(sqlca.commit(), 0) << sqlca.sql_err_text();
    EXPECT_EQ(count("select count(*) from doc where no = 'A' and note = 'kept'"), 1);
    EXPECT_EQ(count("select count(*) from doc"), 1);

    // The insert succeeds and the trigger's row in gate can already be read; the broken reference
    // shows only at the COMMIT below.
    ASSERT_EQ(sqlca.execute("insert into doc (no, note) values ('C', 'gate')"), 0) << sqlca.sql_err_text();
    EXPECT_EQ(count("select count(*) from gate"), 1);
    EXPECT_EQ(sqlca.commit(), -1);
    EXPECT_EQ(sqlca.sql_db_code(), 547);
    // SQLite leaves a transaction open when a deferred reference fails its COMMIT, while
    // PostgreSQL ends it. The rollback brings both engines to the same state before the counts,
    // which must be back at 1 and 0: document 'C' went together with the gate row.
    sqlca.rollback();
    EXPECT_EQ(count("select count(*) from doc"), 1);
    EXPECT_EQ(count("select count(*) from gate"), 0);
}

TEST(PostgresDialect, ServerAddresses) {
    struct Case {
        const char* text;
        // nullopt marks a text that must be refused: no database part, a port out of range or not
        // a number, an empty user before '@', an empty database name, an empty text. In the
        // accepted socket case the folder holds slashes itself, so the database is what follows
        // the last one, and the blanks around the text are dropped.
        std::optional<ServerAddress> expected;
    } cases[] = {
        {"care@db.shop:5433/workshop", ServerAddress{"db.shop", 5433, "workshop", "care"}},
        {"192.168.1.10/workshop", ServerAddress{"192.168.1.10", 5432, "workshop", ""}},
        {" /run/postgresql:5432/w ", ServerAddress{"/run/postgresql", 5432, "w", ""}},
        {"db.shop", std::nullopt},
        {"db.shop:99999/w", std::nullopt},
        {"db.shop:x/w", std::nullopt},
        {"@db.shop/w", std::nullopt},
        {"db.shop/", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_server_address(c.text), c.expected);
    }
}

// What only a server does; these run on the test cluster.
class OnServer : public DatabaseFixture {
protected:
    // The reference from line to doc is not deferred, unlike the one in FixtureTriggers, so a line
    // without its document fails at the insert and not at COMMIT.
    std::string_view ddl() const override {
        return "CREATE TABLE doc (no char(10) COLLATE gbk PRIMARY KEY, note char(20) COLLATE gbk);"
               "CREATE TABLE line (no char(10) COLLATE gbk REFERENCES doc (no), n integer);";
    }

    // GTEST_SKIP returns from SetUp before the base class sets anything up, and the test body is
    // then not run. GoogleTest still calls TearDown, which therefore has to cope with a fixture
    // that was never set up.
    void SetUp() override {
        if (!on_server())
            GTEST_SKIP() << "runs on the server engine";
        DatabaseFixture::SetUp();
    }

    // A table name cannot be bound as an argument, so it is joined into the statement; the callers
    // pass fixed names only.
    std::int32_t count(const char* table) {
        std::int32_t n = -1;
        EXPECT_EQ(sqlca.select_into(std::string("select count(*) from ") + table, {}, {n}), 0) << sqlca.sql_err_text();
        return n;
    }

    // The test cluster's own connection, for what another desk or the server's operator does.
    std::unique_ptr<rt::sql::Connection> other(bool on_database = true) {
        std::unique_ptr<rt::sql::Connection> c;
        // The schema check is off because the cluster's own database, reached with on_database
        // false, does not hold this system's tables. On failure the pointer comes back null after
        // a noted failure, so callers assert it before use.
        rt::sql::Status s = connect_server(on_database ? m_server->address() : cluster_address(),
                                           cluster_password(), false, c);
        EXPECT_TRUE(s.is_ok()) << s.text;
        return c;
    }
};

TEST_F(OnServer, AStatementFailingInsideASaveUndoesItselfOnly) {
    ASSERT_EQ(sqlca.execute("insert into doc (no) values ('TS1')"), 0);
    // The key column is citext on the server, so 'ts1' equals the 'TS1' just inserted and the
    // primary key refuses it.
    ASSERT_EQ(sqlca.execute("insert into doc (no) values ('ts1')"), -1); // a key differing in case only
    EXPECT_EQ(sqlca.sql_db_code(), 2627);
    // PostgreSQL refuses every further statement in a transaction after an error until it goes
    // back to a savepoint. The transaction still being open, and the next insert succeeding, show
    // that only the failed statement was undone.
    EXPECT_TRUE(sqlca.in_write());
    ASSERT_EQ(sqlca.execute("insert into doc (no) values ('TS2')"), 0) << sqlca.sql_err_text();
    ASSERT_EQ(sqlca.execute("insert into line (no, n) values ('TS9', 1)"), -1);
    EXPECT_EQ(sqlca.sql_db_code(), 547);
    // 21 bytes against a width of 20, the smallest excess. The message comes from the width check
    // the schema translation adds, so it names table, column and limit.
    ASSERT_EQ(sqlca.execute("insert into doc (no, note) values ('TS3', :n)", {Value(std::string(21, 'x'))}), -1);
    EXPECT_EQ(sqlca.sql_db_code(), 8152);
    EXPECT_EQ(sqlca.sql_err_text(), "值超出列宽：doc.note 为 char(20)，最多 20 个字节");
    // An unknown column already fails while preparing. That error must be contained as well: the
    // COMMIT below still has to keep TS1 and TS2, which gives the count of 2.
    auto bad = sqlca.prepare("select nothing from doc");
    EXPECT_FALSE(bad);
    ASSERT_EQ(sqlca.commit(), 0) << sqlca.sql_err_text();
    EXPECT_EQ(count("doc"), 2);
    // The dialect's functions work on the schema's text columns (their collation is case-blind).
    ASSERT_EQ(sqlca.execute("update doc set note = ' 12.5 ' where no = 'TS2'"), 0);
    // Only TS2 meets both conditions: its note ' 12.5 ' counts as a number in spite of the blanks,
    // and its key does not. TS1 has no note and drops out.
    std::int32_t numbers = -1;
    ASSERT_EQ(sqlca.select_into("select count(*) from doc where isnumeric(note) = 1 and isnumeric(no) = 0", {}, {numbers}), 0)
        << sqlca.sql_err_text();
    EXPECT_EQ(numbers, 1);
}

TEST_F(OnServer, ASaveWaitsForTheOtherDeskThenFailsWithTheLockMessage) {
    auto desk = other();
    ASSERT_TRUE(desk);
    // The other connection takes the write right and does nothing with it. No row is locked, so
    // the wait below can only come from that right.
    ASSERT_TRUE(desk->begin().is_ok());
    const double started = seconds_now();
    EXPECT_EQ(sqlca.execute("insert into doc (no) values ('A')"), -1);
    const double waited = seconds_now() - started;
    EXPECT_EQ(sqlca.sql_db_code(), 1222);
    EXPECT_NE(sqlca.sql_err_text().find("数据库被其他连接锁定"), std::string::npos);
    // The limits frame server_lock_timeout_ms, 2 seconds. Under 1.5 the statement would have
    // failed without waiting; the 6 leaves room for a slow machine but still catches a much longer
    // wait.
    EXPECT_GT(waited, 1.5);
    EXPECT_LT(waited, 6.0);
    // The write right was never obtained, so no transaction is left open on this side. Once the
    // other desk rolls back, the same insert simply starts a new one.
    EXPECT_FALSE(sqlca.in_write());
    ASSERT_TRUE(desk->rollback().is_ok());
    ASSERT_EQ(sqlca.execute("insert into doc (no) values ('A')"), 0) << sqlca.sql_err_text();
    ASSERT_EQ(sqlca.commit(), 0);

    // A row another connection changes, outside this system's write right, holds its own lock.
    ASSERT_TRUE(run_server_command(*desk, "BEGIN; UPDATE doc SET note = 'other' WHERE no = 'A'").is_ok());
    EXPECT_EQ(sqlca.execute("update doc set note = 'mine' where no = 'A'"), -1);
    EXPECT_EQ(sqlca.sql_db_code(), 1222);
    // Here the write transaction had begun before the statement failed, so it has to be rolled
    // back, unlike after the first wait.
    ASSERT_EQ(sqlca.rollback(), 0);
    ASSERT_TRUE(desk->rollback().is_ok());
}

TEST_F(OnServer, AConnectionLostInTheMiddleOfASaveLeavesNoHalfDocument) {
    ASSERT_EQ(sqlca.execute("insert into doc (no) values ('D1')"), 0);
    ASSERT_EQ(sqlca.execute("insert into line (no, n) values ('D1', 1)"), 0);
    // The server ends this desk's session, as when it is stopped.
    auto op = other(false);
    ASSERT_TRUE(op);
    // The conditions keep the blow narrow: only sessions in this test's database, only those that
    // call themselves vqcare, and never the session running the command. Other databases of the
    // cluster are left alone.
    ASSERT_TRUE(run_server_command(*op, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                                            m_server->address().database + "' AND application_name = 'vqcare' AND "
                                            "pid <> pg_backend_pid()")
                    .is_ok());
    EXPECT_EQ(sqlca.execute("insert into line (no, n) values ('D1', 2)"), -1);
    EXPECT_EQ(sqlca.sql_db_code(), 10025);
    EXPECT_NE(sqlca.sql_err_text().find("与数据库服务器的连接中断"), std::string::npos) << sqlca.sql_err_text();
    // The server rolled the work back when the session ended, so a COMMIT that returned 0 here
    // would tell the desk that a lost document was saved.
    EXPECT_EQ(sqlca.commit(), -1); // never reported as saved
    EXPECT_EQ(sqlca.sql_db_code(), 10025);
    // The same Transaction object must be usable again after a disconnect and a new connect. The
    // counts then run in a fresh session and see only what was committed: neither document D1 nor
    // its first line.
    sqlca.disconnect();
    ASSERT_EQ(sqlca.connect(), 0) << sqlca.sql_err_text();
    EXPECT_EQ(count("doc"), 0);
    EXPECT_EQ(count("line"), 0);
}

TEST_F(OnServer, ARefusedLoginAndAnUnreachableServerSayWhy) {
    // Each case fails at a different stage: the login, the choice of database, reaching the server
    // at all, and the check for this system's tables. For "no server" the host is the test's own
    // folder, read as a socket folder in which no socket exists.
    struct Case {
        const char* what;
        std::string server;
        std::string password;
        const char* text;
    } cases[] = {
        {"wrong password", m_server->server_name(), "wrong", "password authentication failed"},
        {"unknown database", server_name_of(cluster_address("nothing_here")), cluster_password(), "nothing_here"},
        {"no server", "postgres@" + m_dir.string() + ":5432/w", cluster_password(), "No such file"},
        {"foreign database", server_name_of(cluster_address()), cluster_password(), "不是本系统的数据库"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Transaction t;
        configure(t, m_file, test_user, c.password);
        // Set after configure, so that the case's address is the one in force for the connect.
        t.set_server_name(c.server);
        EXPECT_EQ(t.connect(), -1);
        EXPECT_EQ(t.sql_db_code(), 10005);
        // Only a part of the text is looked for, since the rest is worded by libpq or the server
        // and can differ between them.
        EXPECT_NE(t.sql_err_text().find(c.text), std::string::npos) << t.sql_err_text();
        // Whatever is passed on from the server or libpq, the cluster's password must not appear
        // in a text shown to the user.
        EXPECT_EQ(t.sql_err_text().find(cluster_password()), std::string::npos);
    }
}

} // namespace
} // namespace db::test

namespace db::test {
namespace {

// Needs a file database and a server database side by side, so it does without the fixture and
// makes its own folder, file and ServerDatabase. The steps build on each other: fill the file,
// copy it, then work on the server as a desk would.
TEST(OnServerCopy, RowsCopiedThroughTheSeamAndTheIdentityGoesOnAfterThem) {
    if (!on_server())
        GTEST_SKIP() << "runs on the server engine";
    const char* ddl = "CREATE TABLE staff (xh integer, jcr char(20) COLLATE gbk, since datetime);"
                      "CREATE TRIGGER staff_identity AFTER INSERT ON staff WHEN NEW.xh IS NULL BEGIN "
                      "UPDATE staff SET xh = NEW.rowid WHERE rowid = NEW.rowid; END;";
    const std::filesystem::path dir = make_temp_dir();
    const std::string file = (dir / "from.db").string();
    ASSERT_TRUE(create_database(file, ddl, test_user, test_password, test_password_cost).is_ok());
    rt::Transaction embedded;
    ServerDatabase server;
    ASSERT_TRUE(server.create(ddl).is_ok());
    {
        // With no current server, configure points the Transaction at the file; further down
        // current_server() is set to `server`, and the same call then leads to the copy.
        current_server() = nullptr;
        configure(embedded, file);
        ASSERT_EQ(embedded.connect(), 0) << embedded.sql_err_text();
        // xh is left out, so the trigger fills it from rowid: 1, 2 and 3 in this order.
        for (const char* name : {"王五", "李四", "Zhao"})
            ASSERT_EQ(embedded.execute("insert into staff (jcr, since) values (:n, '2024-03-15 08:30:00')", {Value(name)}), 0);
        ASSERT_EQ(embedded.commit(), 0);
        // Closed before the copy opens the same file through a connection of its own.
        embedded.disconnect();
    }
    std::unique_ptr<rt::sql::Connection> from, to;
    rt::sql::ConnectRequest request;
    request.database_file = file;
    request.user_id = test_user;
    request.password = test_password;
    // The backend object is a temporary and is gone after this line, so the connection it hands
    // out has to stand on its own.
    ASSERT_TRUE(SqliteBackend().connect(request, from).is_ok());
    // The schema check can be on here, since server.create has already made the tables; the copy
    // brings rows only.
    ASSERT_TRUE(connect_server(server.address(), cluster_password(), true, to).is_ok());
    rt::sql::Status s = copy_rows_to_server(*from, *to, {"staff"});
    ASSERT_TRUE(s.is_ok()) << s.text;

    current_server() = &server;
    rt::Transaction desk;
    configure(desk, file);
    ASSERT_EQ(desk.connect(), 0) << desk.sql_err_text();
    // No xh is given, so the server's identity supplies it. The highest copied value is 3, so 4 is
    // expected; an identity that had not been moved on would start at 1, already taken by a copied
    // row.
    ASSERT_EQ(desk.execute("insert into staff (jcr) values ('钱七')"), 0);
    Value xh;
    ASSERT_EQ(desk.identity("staff", xh), 0) << desk.sql_err_text();
    EXPECT_EQ(rt::convert_to(xh, rt::ValueType::Long).as<std::int32_t>(), 4);
    std::string names, name;
    rt::DateTime since;
    // xh <= 3 leaves out the row just added, which has no date. The rows went in as 王五, 李四, Zhao
    // and must come back in GBK order: ASCII letters first, then 李 (C0 EE) before 王 (CD F5).
    rt::sql::Cursor all(desk, "select jcr, since from staff where xh <= 3 order by jcr");
    ASSERT_EQ(all.open(), 0) << desk.sql_err_text();
    // The loop ends on any code but 0, at the end of the rows as well as on an error; a read cut
    // short shows in the comparison of `names`.
    while (all.fetch_into({name, since}) == 0)
        names += name + " " + rt::format_datetime(since, "yyyy-mm-dd hh:mm") + ";";
    EXPECT_EQ(names, "Zhao 2024-03-15 08:30;李四 2024-03-15 08:30;王五 2024-03-15 08:30;");
    // The pointer leads to a local object, so it is cleared while `server` still exists; otherwise
    // a later test would find it dangling.
    current_server() = nullptr;
    desk.disconnect();
    // With an error_code remove_all does not throw, so a file that cannot be deleted does not fail
    // the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
} // namespace db::test
