#pragma once
// What the benchmarks share: a monotonic clock (<chrono> is not usable in GBK-compiled code) and
// the raw SQLite baseline the database benchmarks are judged against.

#include <sqlite3.h>

#include <ctime>
#include <string>

#include <benchmark/benchmark.h>

namespace bench {

inline double now_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Steps "select xh, yw_code, cp, cz, yw_date, zje ..." to its end with the SQLite C API, copying
// every cell once, as the least any reader of those rows must do; answers the row count.
inline long step_order_rows(sqlite3_stmt* stmt) {
    std::int32_t xh = 0;
    std::string code, cp, cz, when;
    double zje = 0;
    long rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        xh = sqlite3_column_int(stmt, 0);
        code.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        cp.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
        cz.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
        when.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 4)));
        zje = sqlite3_column_double(stmt, 5);
        ++rows;
    }
    sqlite3_reset(stmt);
    benchmark::DoNotOptimize(xh);
    benchmark::DoNotOptimize(zje);
    benchmark::DoNotOptimize(rows);
    return rows;
}

} // namespace bench
