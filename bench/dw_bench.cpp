// The DataWindow engine against plain code doing the same work, in one run: a retrieve of 100,000
// rows against stepping the same query with the SQLite C API ("ratio"), and against the same loop
// that also converts every cell into typed columns as the engine must (GBK text, date-times,
// decimals at the column's scale; "ratio_typed"); filter, sort and find over those rows against a
// plain loop, std::stable_sort and std::find_if over the same values held in vectors; an update of
// 10,000 changed rows against one prepared UPDATE stepped 10,000 times; and the memory a retrieved
// row takes (engine heap and peak resident set) at 10,000, 100,000 and 1,000,000 rows. Each
// iteration runs ours and the baseline back to back; the reported time is ours, the counter
// "ratio" is ours / baseline over the whole run, "baseline_ns" the baseline's time.

#include "database/create_database.h"
#include "database/dialect.h"
#include "database/gbk_text.h"
#include "database/sqlite_backend.h"
#include "runtime/core/encoding.h"
#include "runtime/dw/engine.h"
#include "runtime/dw/syntax_parser.h"
#include "runtime/sql/transaction.h"

#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Rows of the smaller share are a tenth by integer division, so 100,000 rows give 10,000 updates
// and VQ_BENCH_ROWS=25 gives 25 and 2. These constants initialize in the order written, and
// fetch_sql below reads row_count, so it has to stay after it.
const int row_count = static_cast<int>(bench::bench_rows());
const int update_rows = row_count / 10;
// The table holds enough rows for the largest memory measure; the others read the first ones.
const int table_rows = static_cast<int>(bench::bench_rows(1000000));

using bench::now_seconds;

// The bound makes the raw statements read the same rows as a retrieve with :last = row_count;
// without it they would step through all table_rows, by default ten times as many.
const std::string fetch_sql =
    "select xh, yw_code, cp, cz, yw_date, zje from t_order where xh <= " + std::to_string(row_count);


// A database of 100,000 repair orders, made once per run, and a transaction connected to it.
class Fixture {
public:
    // Fills the file through a raw connection, closes that, and only then connects sqlca and
    // parses the definition. A failure of the create, connect or parse step aborts the process,
    // since no benchmark could run without it.
    Fixture() {
        // The process id keeps two runs at the same time out of each other's directory.
        m_dir = std::filesystem::temp_directory_path() / ("vq_dw_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_file = (m_dir / "bench.db").string();
        const char* ddl = "CREATE TABLE t_order (xh integer PRIMARY KEY, yw_code char(20) COLLATE gbk, "
                          "cp char(20) COLLATE gbk, cz char(60) COLLATE gbk, yw_date datetime, zje numeric(18,2));";
        rt::sql::Status s = db::create_database(m_file, ddl, "bench", "bench-password", db::quick_password_cost);
        if (!s.is_ok()) {
            std::fprintf(stderr, "cannot create the bench database\n");
            std::abort();
        }
        sqlite3* raw = open_raw();
        // One transaction around all the inserts; otherwise SQLite would commit each row on its
        // own, which makes filling a large table very slow.
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO t_order VALUES (?1, ?2, ?3, ?4, ?5, ?6)", -1, &ins, nullptr);
        const std::string owners[] = {rt::gbk_to_utf8("张三"), rt::gbk_to_utf8("李四"), rt::gbk_to_utf8("王五"),
                                      "Zhao Liu", rt::gbk_to_utf8("钱七丰")};
        const std::string plate_prefix = rt::gbk_to_utf8("京A");
        // Keys run from 1 without gaps, so "xh <= n" selects exactly n rows. The row-count checks
        // of the benchmarks rely on this.
        for (int i = 1; i <= table_rows; ++i) {
            char code[32], plate[32], when[32];
            std::snprintf(code, sizeof code, "WX2024%08d", i);
            std::snprintf(plate, sizeof plate, "%s%05d", plate_prefix.c_str(), (i * 7919) % 100000);
            // Days stay within 1 to 28, so every month gets valid dates. For i = 59 the text is
            // "2024-12-04 11:59:00".
            std::snprintf(when, sizeof when, "2024-%02d-%02d %02d:%02d:00", 1 + i % 12, 1 + i % 28, i % 24, i % 60);
            sqlite3_bind_int(ins, 1, i);
            // SQLITE_TRANSIENT has SQLite take its own copy of the text, as the buffers are locals
            // of this loop pass.
            sqlite3_bind_text(ins, 2, code, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 3, plate, -1, SQLITE_TRANSIENT);
            // Only five owners occur, so a sort by cz meets long runs of equal keys and has to go
            // on to the next criterion.
            sqlite3_bind_text(ins, 4, owners[i % 5].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 5, when, -1, SQLITE_TRANSIENT);
            // Amounts lie between 0.00 and 999.99: i = 30 gives 1110 % 100000 / 100 = 11.10. As 37
            // shares no factor with 100,000, the first 100,000 rows take each amount once, and
            // 49,999 of them pass the filter "zje > 500".
            sqlite3_bind_double(ins, 6, (i * 37 % 100000) / 100.0);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);

        sqlca.set_backend(std::make_shared<db::SqliteBackend>());
        sqlca.set_dbms("odbc");
        sqlca.set_dbparm("connectstring='dsn=autodsn100;databasefile=" + m_file + ";uid=bench;pwd=bench-password'");
        if (sqlca.connect() != 0) {
            std::fprintf(stderr, "cannot connect to the bench database\n");
            std::abort();
        }
        rt::dw::ParseResult parsed = rt::dw::parse_syntax(bench::order_definition);
        if (!parsed.ok()) {
            std::fprintf(stderr, "the bench definition does not parse\n");
            std::abort();
        }
        // Moved out of the parse result and kept here, so the syntax is parsed once and each
        // engine is given this same definition.
        definition = std::move(*parsed.definition);
    }
    // Disconnects before the directory goes, so the database file is no longer in use by sqlca.
    // The error code overload keeps a failed removal from throwing out of the destructor.
    ~Fixture() {
        sqlca.disconnect();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // Opens a further connection to the same file; the caller closes it. Without
    // SQLITE_OPEN_CREATE the file must exist already, and with SQLITE_OPEN_NOMUTEX a connection
    // may not be used by two threads at once.
    sqlite3* open_raw() const {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(m_file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        db::install_dialect(raw);
        return raw;
    }

    // An engine holding every row.
    rt::dw::Engine& loaded() {
        // Retrieved on the first call and then shared by the filter, sort and find benchmarks.
        // Each of them must leave the engine unfiltered, because the next one copies its baseline
        // values from rows 1 to row_count().
        if (!m_loaded) {
            m_loaded = std::make_unique<rt::dw::Engine>();
            m_loaded->set_definition(definition);
            m_loaded->set_trans_object(&sqlca);
            if (m_loaded->retrieve({rt::Value(std::int32_t{row_count})}) != row_count)
                std::abort();
            // Ends the transaction the retrieve ran in; the rows stay in the engine.
            sqlca.rollback();
        }
        return *m_loaded;
    }

    rt::Transaction sqlca;
    rt::dw::Definition definition;

private:
    std::filesystem::path m_dir;
    std::string m_file;
    // Declared after sqlca and therefore destroyed before it, as the engine was given a pointer to
    // that transaction.
    std::unique_ptr<rt::dw::Engine> m_loaded;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Takes seconds summed over all iterations, so the ratio is one of totals, not a mean of ratios. A
// baseline of 0.5 s over 10 iterations is reported as 50,000,000 ns. `items` is the count for one
// iteration.
void report(benchmark::State& state, double ours, double baseline, long items) {
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.counters["baseline_ns"] = baseline * 1e9 / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * items);
}

// The rows of the bench query as typed columns: what any reader that keeps them must at least make.
struct TypedColumns {
    std::vector<std::int32_t> xh;
    std::vector<std::string> code, cp, cz;
    std::vector<rt::DateTime> when;
    std::vector<rt::Decimal> zje;
};

// Answers the row count and resets the statement, so it can be stepped again. Old contents of `c`
// are dropped first, so every call grows its vectors from empty, and that release falls within the
// caller's timing.
long step_into_columns(sqlite3_stmt* stmt, TypedColumns& c) {
    c = TypedColumns{};
    // The view points into SQLite's own memory and holds only until the next step or reset, so
    // each cell is converted before the loop moves on.
    auto text = [&](int i) {
        return std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
    };
    long rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        c.xh.push_back(sqlite3_column_int(stmt, 0));
        c.code.push_back(db::utf8_to_gbk_text(text(1)));
        c.cp.push_back(db::utf8_to_gbk_text(text(2)));
        c.cz.push_back(db::utf8_to_gbk_text(text(3)));
        // A text that does not parse still adds a default value, which keeps the vectors equally
        // long.
        c.when.push_back(db::parse_stored_datetime(text(4)).value_or(rt::DateTime()));
        // The 2 is the scale of the decimal(2) column zje in the definition.
        c.zje.push_back(db::stored_decimal(sqlite3_column_double(stmt, 5), 2));
        ++rows;
    }
    sqlite3_reset(stmt);
    return rows;
}

// Times three readers of the same rows in turn: the engine, bench::step_order_rows and
// step_into_columns. The last two share one prepared statement, which works because each resets it
// when done.
void BM_Retrieve100k(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3* raw = f.open_raw();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(raw, fetch_sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    rt::dw::Engine engine;
    engine.set_definition(f.definition);
    engine.set_trans_object(&f.sqlca);
    TypedColumns columns;
    double ours = 0, baseline = 0, typed = 0;
    for (auto _ : state) {
        double t0 = now_seconds();
        long rows = engine.retrieve({rt::Value(std::int32_t{row_count})});
        double t1 = now_seconds();
        if (rows != row_count)
            state.SkipWithError("wrong row count");
        bench::step_order_rows(stmt);
        double t2 = now_seconds();
        if (step_into_columns(stmt, columns) != row_count)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(columns.zje.data());
        double t3 = now_seconds();
        ours += t1 - t0;
        baseline += t2 - t1;
        typed += t3 - t2;
        state.SetIterationTime(t1 - t0);
    }
    f.sqlca.rollback();
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    report(state, ours, baseline, row_count);
    state.counters["ratio_typed"] = typed > 0 ? ours / typed : 0;
}
BENCHMARK(BM_Retrieve100k)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Filter100k(benchmark::State& state) {
    rt::dw::Engine& engine = fixture().loaded();
    // Column 6 is zje. Engine rows count from 1 while the vector counts from 0, so row r is
    // amounts[r - 1].
    std::vector<rt::Decimal> amounts;
    for (long r = 1; r <= engine.row_count(); ++r)
        amounts.push_back(engine.item(r, 6).as<rt::Decimal>());
    const rt::Decimal bound(500);
    double ours = 0, baseline = 0;
    for (auto _ : state) {
        double t0 = now_seconds();
        // Setting the expression is timed together with applying it.
        engine.set_filter("zje > 500");
        engine.filter();
        double t1 = now_seconds();
        // Rejected rows are recorded too, so the baseline splits the rows in two rather than only
        // picking the matches.
        std::vector<std::size_t> passed, failed;
        for (std::size_t i = 0; i < amounts.size(); ++i)
            (amounts[i] > bound ? passed : failed).push_back(i);
        benchmark::DoNotOptimize(passed.data());
        benchmark::DoNotOptimize(failed.data());
        double t2 = now_seconds();
        // Lifts the filter outside the timed span, so the next round, and the next benchmark on
        // this shared engine, finds all rows again.
        engine.set_filter("");
        engine.filter();
        ours += t1 - t0;
        baseline += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    report(state, ours, baseline, row_count);
}
BENCHMARK(BM_Filter100k)->UseManualTime()->Unit(benchmark::kMillisecond);

// Sorts the loaded rows by `criteria` (from the order of xh) against `baseline`, which sorts
// the same values held in vectors.
template <typename Baseline> void run_sort(benchmark::State& state, const char* criteria, Baseline baseline) {
    rt::dw::Engine& engine = fixture().loaded();
    double ours = 0, base = 0;
    for (auto _ : state) {
        // Back to key order before the clock starts; otherwise every round after the first would
        // sort rows that are in order already.
        engine.set_sort("xh A");
        engine.sort();
        double t0 = now_seconds();
        engine.set_sort(criteria);
        engine.sort();
        double t1 = now_seconds();
        benchmark::DoNotOptimize(baseline());
        double t2 = now_seconds();
        ours += t1 - t0;
        base += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    // Leaves the shared engine in key order for the benchmarks that follow.
    engine.set_sort("xh A");
    engine.sort();
    report(state, ours, base, row_count);
}

void BM_Sort100k(benchmark::State& state) {
    rt::dw::Engine& engine = fixture().loaded();
    struct Key {
        std::string cz;
        rt::Decimal zje;
    };
    std::vector<Key> keys;
    for (long r = 1; r <= engine.row_count(); ++r)
        keys.push_back(Key{engine.item(r, 4).as_string(), engine.item(r, 6).as<rt::Decimal>()});
    // With five owners, about a fifth of the rows tie on cz, so the descending amount decides much
    // of the order.
    run_sort(state, "cz A, zje D", [&] {
        // Sorts indexes instead of the keys themselves, so no strings are moved about.
        std::vector<std::size_t> order(keys.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (int c = keys[a].cz.compare(keys[b].cz); c != 0)
                return c < 0;
            // Operands are swapped for descending order: 9.00 comes before 5.00.
            return keys[b].zje < keys[a].zje;
        });
        return order.front();
    });
}
BENCHMARK(BM_Sort100k)->UseManualTime()->Unit(benchmark::kMillisecond);

// A single numeric key, with no string comparison. At 100,000 rows the amounts are all different,
// so ties play no part.
void BM_SortOneColumn100k(benchmark::State& state) {
    rt::dw::Engine& engine = fixture().loaded();
    std::vector<rt::Decimal> keys;
    for (long r = 1; r <= engine.row_count(); ++r)
        keys.push_back(engine.item(r, 6).as<rt::Decimal>());
    run_sort(state, "zje A", [&] {
        std::vector<std::size_t> order(keys.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        return order.front();
    });
}
BENCHMARK(BM_SortOneColumn100k)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Find100k(benchmark::State& state) {
    rt::dw::Engine& engine = fixture().loaded();
    std::vector<std::string> codes;
    for (long r = 1; r <= engine.row_count(); ++r)
        codes.push_back(engine.item(r, 2).as_string());
    // The last row: the whole buffer is searched.
    const std::string wanted = codes.back();
    // Codes are built from the row's key and so are unique; no earlier row can match and end the
    // search early.
    const std::string expression = "yw_code = '" + wanted + "'";
    double ours = 0, baseline = 0;
    for (auto _ : state) {
        double t0 = now_seconds();
        long found = engine.find(expression, 1, engine.row_count());
        double t1 = now_seconds();
        auto it = std::find_if(codes.begin(), codes.end(), [&](const std::string& c) { return c == wanted; });
        benchmark::DoNotOptimize(it);
        double t2 = now_seconds();
        // find answers a row number counted from 1, so a match in the last row equals row_count.
        // The check stands after both timed spans.
        if (found != row_count)
            state.SkipWithError("find missed the row");
        ours += t1 - t0;
        baseline += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    report(state, ours, baseline, row_count);
}
BENCHMARK(BM_Find100k)->UseManualTime()->Unit(benchmark::kMillisecond);

// Only the writing is timed on either side: retrieving, changing the items and rolling back are
// left out. Both sides write the same amounts to the same keys and then undo them, so each round
// starts from the original table.
void BM_Update10k(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3* raw = f.open_raw();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(raw, "UPDATE t_order SET zje = ?1 WHERE xh = ?2", -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    rt::dw::Engine engine;
    engine.set_definition(f.definition);
    engine.set_trans_object(&f.sqlca);
    double ours = 0, baseline = 0;
    int round = 0;
    for (auto _ : state) {
        // Retrieved afresh each round, because the rollback below restores the table while the
        // engine would still hold the changed amounts.
        if (engine.retrieve({rt::Value(std::int32_t{update_rows})}) != update_rows)
            state.SkipWithError("wrong row count");
        // New amounts start at 1001 (round 1, row 1), above the stored maximum of 999.99, so every
        // set_item is a real change and update has update_rows rows to write.
        ++round;
        for (long r = 1; r <= update_rows; ++r)
            engine.set_item(r, 6, rt::Value(rt::Decimal(round * 1000 + r)));
        double t0 = now_seconds();
        int result = engine.update();
        double t1 = now_seconds();
        // Must come before the raw updates: SQLite allows one writer at a time, and an open write
        // transaction on sqlca would make the other connection's statements fail as busy.
        f.sqlca.rollback();
        if (result != 1)
            state.SkipWithError("update failed");
        double t2 = now_seconds();
        // An explicit transaction, so the baseline does not commit row by row. Its BEGIN is timed,
        // its ROLLBACK is not.
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        for (int r = 1; r <= update_rows; ++r) {
            sqlite3_bind_double(stmt, 1, round * 1000.0 + r);
            sqlite3_bind_int(stmt, 2, r);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        double t3 = now_seconds();
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        ours += t1 - t0;
        baseline += t3 - t2;
        state.SetIterationTime(t1 - t0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    report(state, ours, baseline, update_rows);
}
BENCHMARK(BM_Update10k)->UseManualTime()->Unit(benchmark::kMillisecond);

// The memory a retrieved row takes: the engine's heap (what stays allocated after the retrieve)
// and the peak resident set while it runs, per row, at 10,000, 100,000 and 1,000,000 rows; the
// time a row ("ns_per_row") shows whether the cost stays linear. The goal is 120 bytes a row for
// these six columns.
void BM_RetrieveMemory(benchmark::State& state) {
    Fixture& f = fixture();
    // Capped at what the table holds. With VQ_BENCH_ROWS=50 the largest argument is 500 but the
    // table has 50 rows, so 50 are retrieved and the check below still holds.
    const long rows = std::min<long>(state.range(0), table_rows);
    double heap = 0, peak = 0, seconds = 0;
    for (auto _ : state) {
        // A new engine each round, freed at the round's end, so the heap difference covers one set
        // of rows only.
        auto engine = std::make_unique<rt::dw::Engine>();
        engine->set_definition(f.definition);
        engine->set_trans_object(&f.sqlca);
        // Gives free heap pages back to the system first. Pages left resident from an earlier
        // round would be reused without raising the resident set, and the peak would come out too
        // low.
        malloc_trim(0);
        const double heap_before = bench::heap_in_use();
        // The peak is restarted before the starting resident set is read, and both come before the
        // retrieve, so their difference is the growth during it.
        bench::reset_peak_rss();
        const double rss_before = bench::rss_bytes();
        const double t0 = now_seconds();
        if (engine->retrieve({rt::Value(static_cast<std::int32_t>(rows))}) != rows)
            state.SkipWithError("wrong row count");
        const double t1 = now_seconds();
        f.sqlca.rollback();
        // Read while the engine is still alive and after the transaction has ended, so what counts
        // is what the rows keep allocated.
        heap += bench::heap_in_use() - heap_before;
        peak += bench::peak_rss_bytes() - rss_before;
        seconds += t1 - t0;
        state.SetIterationTime(t1 - t0);
    }
    // Rows over all iterations, since the sums above run over all of them too: 3 iterations of
    // 100,000 rows divide by 300,000.
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(rows);
    state.counters["heap_bytes_per_row"] = heap / n;
    state.counters["peak_rss_bytes_per_row"] = peak / n;
    state.counters["ns_per_row"] = seconds * 1e9 / n;
    state.SetItemsProcessed(state.iterations() * rows);
}
// The iteration count is fixed at 3, so the library does not repeat the large retrieves until it
// has gathered enough time.
BENCHMARK(BM_RetrieveMemory)
    ->Arg(bench::bench_rows() / 10)
    ->Arg(bench::bench_rows())
    ->Arg(bench::bench_rows() * 10)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
