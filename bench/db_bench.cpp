// The database layer against the SQLite C API on the same database file: a cursor fetch loop over
// 100,000 rows (host variables of the script types, text converted to GBK) against stepping the
// same query and reading the same columns; and singleton SELECT INTO against a raw prepared
// statement. Each iteration runs ours and the baseline back to back; the reported time is ours,
// the counter "ratio" is ours / baseline over the whole run, "baseline_ns" the baseline's time.
// The fetch loop has a second baseline, "ratio_typed": the same C API loop that also makes the
// values the host variables hold (GBK text, date-time, decimal) with the same helper functions,
// so it shows what the layer itself adds beyond those conversions. The singleton SELECT runs in
// the transaction the manual commit mode keeps open, where the raw statement opens a read
// transaction of its own each time.

#include "database/create_database.h"
#include "database/dialect.h"
#include "database/gbk_text.h"
#include "database/sqlite_backend.h"
#include "runtime/core/encoding.h"
#include "runtime/sql/embedded.h"

#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

const int row_count = static_cast<int>(bench::bench_rows());

using bench::now_seconds;

const char* const fetch_sql = "select xh, yw_code, cp, cz, yw_date, zje from t_order";
const char* const single_sql = "select cp, cz, zje from t_order where xh = :xh";

// A database of 100,000 repair orders, made once per run.
class Fixture {
public:
    Fixture() {
        m_dir = std::filesystem::temp_directory_path() / ("vq_db_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_file = (m_dir / "bench.db").string();
        const char* ddl = "CREATE TABLE t_order (xh integer PRIMARY KEY, yw_code char(20) COLLATE gbk, "
                          "cp char(20) COLLATE gbk, cz char(60) COLLATE gbk, yw_date datetime, zje numeric(18,2));";
        rt::sql::Status s = db::create_database(m_file, ddl, "bench", "bench-password");
        if (!s.is_ok()) {
            std::fprintf(stderr, "cannot create the bench database\n");
            std::abort();
        }
        sqlite3* raw = open_raw();
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO t_order VALUES (?1, ?2, ?3, ?4, ?5, ?6)", -1, &ins, nullptr);
        // The file holds UTF-8; the literals here are GBK, as everywhere in the runtime.
        const std::string owners[] = {rt::gbk_to_utf8("张三"), rt::gbk_to_utf8("李四"), rt::gbk_to_utf8("王五"),
                                      "Zhao Liu", rt::gbk_to_utf8("钱七丰")};
        const std::string plate_prefix = rt::gbk_to_utf8("京A");
        for (int i = 1; i <= row_count; ++i) {
            char code[32], plate[32], when[32];
            std::snprintf(code, sizeof code, "WX2024%08d", i);
            std::snprintf(plate, sizeof plate, "%s%05d", plate_prefix.c_str(), i % 100000);
            std::snprintf(when, sizeof when, "2024-%02d-%02d %02d:%02d:00", 1 + i % 12, 1 + i % 28, i % 24, i % 60);
            sqlite3_bind_int(ins, 1, i);
            sqlite3_bind_text(ins, 2, code, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 3, plate, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 4, owners[i % 5].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 5, when, -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(ins, 6, (i % 100000) / 100.0);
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
    }
    ~Fixture() {
        sqlca.disconnect();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    sqlite3* open_raw() const {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(m_file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr); // as the backend opens it
        db::install_dialect(raw);
        return raw;
    }

    rt::Transaction sqlca;

private:
    std::filesystem::path m_dir;
    std::string m_file;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_CursorFetch100k(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3* raw = f.open_raw();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(raw, fetch_sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    double ours_total = 0, baseline_total = 0, typed_total = 0;
    for (auto _ : state) {
        double t0 = now_seconds();
        {
            rt::sql::Cursor cur(f.sqlca, fetch_sql);
            std::int32_t xh = 0;
            std::string code, cp, cz;
            rt::DateTime when;
            rt::Decimal zje;
            long rows = 0;
            cur.open();
            while (cur.fetch_into({xh, code, cp, cz, when, zje}) == 0)
                ++rows;
            cur.close();
            benchmark::DoNotOptimize(rows);
            if (rows != row_count)
                state.SkipWithError("wrong row count");
        }
        double t1 = now_seconds();
        bench::step_order_rows(stmt);
        double t2 = now_seconds();
        {
            std::int32_t xh = 0;
            std::string code, cp, cz;
            rt::DateTime when;
            rt::Decimal zje;
            long rows = 0;
            auto text = [&](int i) {
                return std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                        static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
            };
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                xh = sqlite3_column_int(stmt, 0);
                db::utf8_to_gbk_text(text(1), code);
                db::utf8_to_gbk_text(text(2), cp);
                db::utf8_to_gbk_text(text(3), cz);
                if (auto dt = db::parse_stored_datetime(text(4)))
                    when = *dt;
                zje = db::stored_decimal(sqlite3_column_double(stmt, 5), 2);
                ++rows;
            }
            sqlite3_reset(stmt);
            benchmark::DoNotOptimize(xh);
            benchmark::DoNotOptimize(zje);
            benchmark::DoNotOptimize(rows);
        }
        double t3 = now_seconds();
        ours_total += t1 - t0;
        baseline_total += t2 - t1;
        typed_total += t3 - t2;
        state.SetIterationTime(t1 - t0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    state.counters["ratio"] = ours_total / baseline_total;
    state.counters["ratio_typed"] = ours_total / typed_total;
    state.counters["baseline_ns"] = baseline_total * 1e9 / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * row_count);
}
BENCHMARK(BM_CursorFetch100k)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SelectInto(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3* raw = f.open_raw();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(raw, "select cp, cz, zje from t_order where xh = ?1", -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    double ours_total = 0, baseline_total = 0;
    std::int32_t key = 1;
    constexpr int batch = 1000;
    for (auto _ : state) {
        double t0 = now_seconds();
        for (int i = 0; i < batch; ++i) {
            std::string cp, cz;
            rt::Decimal zje;
            key = key % row_count + 1;
            f.sqlca.select_into(single_sql, {rt::Value(key)}, {cp, cz, zje});
            benchmark::DoNotOptimize(cp);
        }
        double t1 = now_seconds();
        for (int i = 0; i < batch; ++i) {
            std::string cp, cz;
            double zje = 0;
            key = key % row_count + 1;
            sqlite3_bind_int(stmt, 1, key);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                cp.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
                cz.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
                zje = sqlite3_column_double(stmt, 2);
            }
            sqlite3_reset(stmt);
            benchmark::DoNotOptimize(cp);
            benchmark::DoNotOptimize(zje);
        }
        double t2 = now_seconds();
        ours_total += t1 - t0;
        baseline_total += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    state.counters["ratio"] = ours_total / baseline_total;
    state.counters["baseline_ns"] = baseline_total * 1e9 / static_cast<double>(state.iterations());
    state.counters["per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * batch), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_SelectInto)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
