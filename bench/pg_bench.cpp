// The server engine against plain code and against the embedded engine, in one run: a DataWindow
// retrieve of 100,000 rows from a PostgreSQL server against a raw libpq loop that runs the same
// query and copies every cell ("ratio"), and the documents per second that two desks (two
// processes) save at once, each document a header numbered inside its write transaction and one
// line, on the server and on the embedded file. The server is a throwaway cluster the benchmark
// starts itself (tools/pg-test-cluster.sh), or the one VQ_PG_CLUSTER names; it keeps its data on
// disk with fsync on, as a workshop's server would.

#include "database/create_database.h"
#include "database/postgres_backend.h"
#include "database/sqlite_backend.h"
#include "runtime/dw/engine.h"
#include "runtime/dw/syntax_parser.h"
#include "runtime/sql/transaction.h"

#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The same number seeds t_order, bounds both retrieves and is the count each must return, so the
// three cannot drift apart.
const int row_count = static_cast<int>(bench::bench_rows());
// Integer division, so a result below 200 from bench_rows would leave the desks nothing to save.
const int saves_per_desk = static_cast<int>(bench::bench_rows(100000) / 200); // 500 at the full size

using bench::now_seconds;


// One text builds both the server database and the embedded file. The unique index doc_no makes an
// insert fail when two desks pick the same number, which is what save_documents relies on to
// retry.
const char* const ddl = "CREATE TABLE t_order (xh integer PRIMARY KEY, yw_code char(20) COLLATE gbk, "
                        "cp char(20) COLLATE gbk, cz char(60) COLLATE gbk, yw_date datetime, zje numeric(18,2));"
                        "CREATE TABLE doc (no char(20) COLLATE gbk, desk char(2) COLLATE gbk);"
                        "CREATE UNIQUE INDEX doc_no ON doc (no);"
                        "CREATE TABLE doc_line (no char(20) COLLATE gbk, text char(40) COLLATE gbk);";

// In a forked desk the abort ends the child by a signal, so WIFEXITED is false in the parent and
// the run is marked as failed.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "pg_bench: %s\n", what.c_str());
    std::abort();
}

// The cluster, a database on it with the orders, and the embedded file beside it.
class Fixture {
public:
    // The order matters: the cluster must run before its password file is read, the database must
    // exist before the schema and rows go in, and both stores must be ready before sqlca connects.
    Fixture() {
        m_dir = std::filesystem::temp_directory_path() / ("vq_pg_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        // An empty variable counts as unset. With a named cluster m_started stays false, so the
        // destructor leaves that server running.
        if (const char* c = std::getenv("VQ_PG_CLUSTER"); c && *c) {
            m_cluster = c;
        } else {
            m_cluster = (m_dir / "cluster").string();
            const std::string start = "bash '" VQ_SOURCE_DIR "/tools/pg-test-cluster.sh' start '" + m_cluster +
                                      "' --durable > /dev/null";
            if (std::system(start.c_str()) != 0)
                fail("cannot start the server");
            m_started = true;
        }
        std::ifstream pw(m_cluster + "/password");
        std::getline(pw, m_password);
        // libpq takes a host that begins with a slash as a directory of Unix sockets. The process
        // id keeps database names apart, for example vq_bench_4242 for process 4242.
        m_address = db::ServerAddress{m_cluster + "/socket", 5432, "vq_bench_" + std::to_string(::getpid()), "postgres"};
        // A new database cannot be created from a connection to itself, so the first connection
        // goes to the postgres database and c is then reconnected to the new one.
        db::ServerAddress admin = m_address;
        admin.database = "postgres";
        std::unique_ptr<rt::sql::Connection> c;
        check(db::connect_server(admin, m_password, false, c));
        check(db::run_server_command(*c, "CREATE DATABASE " + m_address.database + " TEMPLATE template0"));
        check(db::connect_server(m_address, m_password, false, c));
        check(db::create_server_schema(*c, ddl));
        // For g = 1 the row gets WX202400000001, a plate ending in 07919, the second name
        // (PostgreSQL arrays start at 1, hence the + 1), one minute past midnight and 0.37. At
        // 100,000 rows g * 7919 peaks at 791,900,000, which fits a 32-bit integer.
        check(db::run_server_command(
            *c, "INSERT INTO t_order SELECT g, 'WX2024' || lpad(g::text, 8, '0'), '京A' || lpad(((g * 7919) % 100000)::text, 5, '0'), "
                "(ARRAY['张三', '李四', '王五', 'Zhao Liu', '钱七丰'])[g % 5 + 1], timestamp '2024-01-01' + g * interval '1 minute', "
                "(g * 37 % 100000) / 100.0 FROM generate_series(1, " + std::to_string(row_count) + ") g"));
        // Gives the planner statistics for the rows just loaded, so the retrieves are not planned
        // from defaults.
        check(db::run_server_command(*c, "ANALYZE"));
        m_file = (m_dir / "bench.db").string();
        check(db::create_database(m_file, ddl, "bench", "bench-password", db::quick_password_cost));

        connect(sqlca, true);
        rt::dw::ParseResult parsed = rt::dw::parse_syntax(bench::order_definition);
        if (!parsed.ok())
            fail("the bench definition does not parse");
        definition = std::move(*parsed.definition);
    }
    // Runs at normal exit because the fixture is a static. The connection closes before its server
    // stops, and the directory goes last; the error_code overload keeps a failed removal from
    // throwing out of the destructor.
    ~Fixture() {
        sqlca.disconnect();
        if (m_started)
            std::system(("bash '" VQ_SOURCE_DIR "/tools/pg-test-cluster.sh' stop '" + m_cluster + "'").c_str());
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    static void check(const rt::sql::Status& s) {
        if (!s.is_ok())
            fail(s.text);
    }

    // Connects `t` to the server or to the embedded file as a desk does.
    void connect(rt::Transaction& t, bool server) {
        t.set_backend(std::make_shared<db::WorkshopBackend>());
        t.set_dbms("odbc");
        // The server name tells the two cases apart: user@host:5432/database for the server, empty
        // for the file. The connect string names the file in both cases and only its password
        // changes.
        t.set_server_name(server ? m_address.user + "@" + m_address.host + ":5432/" + m_address.database : "");
        t.set_dbparm("connectstring='dsn=autodsn100;databasefile=" + m_file + ";uid=bench;pwd=" +
                     (server ? m_password : std::string("bench-password")) + "'");
        if (t.connect() != 0)
            fail("cannot connect: " + t.sql_err_text());
    }

    // Opens a separate libpq connection that receives text as GBK. The caller owns it and must
    // call PQfinish.
    PGconn* raw() const {
        const std::string port = "5432";
        const char* keys[] = {"host", "port", "dbname", "user", "password", "client_encoding", nullptr};
        const char* values[] = {m_address.host.c_str(), port.c_str(), m_address.database.c_str(),
                                m_address.user.c_str(), m_password.c_str(), "GBK", nullptr};
        PGconn* c = PQconnectdbParams(keys, values, 0);
        if (PQstatus(c) != CONNECTION_OK)
            fail(PQerrorMessage(c));
        return c;
    }

    rt::Transaction sqlca;
    rt::dw::Definition definition;

private:
    std::filesystem::path m_dir;
    std::string m_cluster, m_password, m_file;
    db::ServerAddress m_address;
    bool m_started{false};
};

// Built on the first call, so setup happens once and, as each benchmark calls this ahead of its
// loop, outside the measured time.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ServerRetrieve100k(benchmark::State& state) {
    Fixture& f = fixture();
    PGconn* raw = f.raw();
    // Prepared once, so parsing is not repeated per iteration. With no parameter types given, the
    // server infers the type of $1 from its comparison with xh.
    PGresult* prep = PQprepare(raw, "q", "select xh, yw_code, cp, cz, yw_date, zje from t_order where xh <= $1", 1, nullptr);
    PQclear(prep);
    rt::dw::Engine engine;
    engine.set_definition(f.definition);
    engine.set_trans_object(&f.sqlca);
    const std::string last = std::to_string(row_count);
    double ours = 0, baseline = 0;
    std::string cell;
    for (auto _ : state) {
        double t0 = now_seconds();
        long rows = engine.retrieve({rt::Value(std::int32_t{row_count})});
        double t1 = now_seconds();
        if (rows != row_count)
            state.SkipWithError("wrong row count");
        const char* args[] = {last.c_str()};
        PGresult* r = PQexecPrepared(raw, "q", 1, args, nullptr, nullptr, 0);
        const int n = PQntuples(r);
        const int columns = PQnfields(r);
        long bytes = 0;
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < columns; ++c) {
                // Copying into one reused string makes the baseline touch every cell without an
                // allocation for each; the byte total passed to DoNotOptimize keeps the loop from
                // being removed.
                cell.assign(PQgetvalue(r, i, c), static_cast<size_t>(PQgetlength(r, i, c)));
                bytes += static_cast<long>(cell.size());
            }
        PQclear(r);
        benchmark::DoNotOptimize(bytes);
        double t2 = now_seconds();
        if (n != row_count)
            state.SkipWithError("wrong raw row count");
        ours += t1 - t0;
        baseline += t2 - t1;
        // Only the engine's share is reported as the time, though the baseline runs in the same
        // iteration.
        state.SetIterationTime(t1 - t0);
    }
    PQfinish(raw);
    // A ratio of totals, so longer iterations weigh more: 0.9 s against 0.6 s gives 1.5.
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.counters["baseline_ms"] = baseline * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ServerRetrieve100k)->UseManualTime()->Unit(benchmark::kMillisecond);

// One desk's run: `saves` documents, each numbered inside its write transaction from the highest
// number stored (a collision takes the next), with one line. False when a save failed.
bool save_documents(rt::Transaction& t, const std::string& desk, int saves) {
    for (int i = 0; i < saves; ++i) {
        bool saved = false;
        for (int attempt = 0; attempt < 20 && !saved; ++attempt) {
            // A failed begin uses up one of the 20 attempts and needs no rollback.
            if (t.begin_write() != 0)
                continue;
            std::int32_t top = 0;
            t.select_into("select count ( * ) from doc", {}, {top});
            // Adding the attempt moves past numbers already taken. With 9 documents stored, one of
            // them TS10, the first try is TS10 and fails on the index; the second, with the count
            // unchanged, is TS11.
            const std::string no = "TS" + std::to_string(top + 1 + attempt);
            // The chain stops at the first failure, so a document is committed only with its line,
            // and anything partial is rolled back before the next attempt.
            saved = t.execute("insert into doc (no, desk) values (:n, :d)", {rt::Value(no), rt::Value(desk)}) == 0 &&
                    t.execute("insert into doc_line (no, text) values (:n, :t)",
                              {rt::Value(no), rt::Value("扳手 " + desk + std::to_string(i))}) == 0 &&
                    t.commit() == 0;
            if (!saved)
                t.rollback();
        }
        if (!saved)
            return false;
    }
    return true;
}

void two_desks(benchmark::State& state, bool server) {
    Fixture& f = fixture();
    double total = 0;
    long documents = 0;
    for (auto _ : state) {
        {
            // Both tables are emptied before the clock starts, so every iteration numbers from
            // TS1. The inner scope ends this transaction before the fork.
            rt::Transaction t;
            f.connect(t, server);
            t.execute("delete from doc_line");
            t.execute("delete from doc");
            t.commit();
        }
        // Empties the stdio buffers so that the children do not inherit pending output.
        std::fflush(nullptr);
        double t0 = now_seconds();
        pid_t pids[2];
        for (int d = 0; d < 2; ++d) {
            pids[d] = fork();
            if (pids[d] == 0) {
                // Each child opens its own connection, since a database connection must not be
                // used across a fork. The time to connect is part of the measured time.
                rt::Transaction t;
                f.connect(t, server);
                const bool ok = save_documents(t, d == 0 ? "A" : "B", saves_per_desk);
                t.disconnect();
                // _exit skips static destructors; a normal exit would run the fixture's cleanup in
                // the child, removing the directory and possibly stopping the server while the
                // other desk still saves.
                _exit(ok ? 0 : 1);
            }
        }
        bool ok = true;
        for (pid_t pid : pids) {
            int status = 0;
            waitpid(pid, &status, 0);
            // The wait comes before this test, so both children are reaped even when the first one
            // failed.
            ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        double t1 = now_seconds();
        if (!ok)
            state.SkipWithError("a desk's save failed");
        total += t1 - t0;
        documents += 2L * saves_per_desk;
        state.SetIterationTime(t1 - t0);
    }
    // Counts both desks over wall time: two desks of 500 documents in 4 s give 250 per second.
    state.counters["documents_per_s"] = total > 0 ? static_cast<double>(documents) / total : 0;
}

void BM_TwoDesksSaveOnServer(benchmark::State& state) { two_desks(state, true); }
void BM_TwoDesksSaveOnFile(benchmark::State& state) { two_desks(state, false); }
// A fixed count of two stops the library from choosing its own number of these long iterations.
BENCHMARK(BM_TwoDesksSaveOnServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TwoDesksSaveOnFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
