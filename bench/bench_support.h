#pragma once
// What the benchmarks share: the orders DataWindow, a monotonic clock (<chrono> is not usable in GBK-compiled code), the
// number of rows they run over, the process's memory figures, and the raw SQLite baseline the
// database benchmarks are judged against.

#include <sqlite3.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

namespace bench {

// The DataWindow the database benchmarks retrieve and update: the bench table t_order, all rows up
// to the key given.
inline const char* const order_definition = R"(release 9;
datawindow(units=0 )
detail(height=64 )
table(column=(type=long updatewhereclause=yes key=yes identity=yes name=xh dbname="t_order.xh" )
 column=(type=char(20) update=yes updatewhereclause=yes name=yw_code dbname="t_order.yw_code" )
 column=(type=char(20) update=yes updatewhereclause=yes name=cp dbname="t_order.cp" )
 column=(type=char(60) update=yes updatewhereclause=yes name=cz dbname="t_order.cz" )
 column=(type=datetime update=yes updatewhereclause=yes name=yw_date dbname="t_order.yw_date" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=zje dbname="t_order.zje" )
 retrieve="select xh, yw_code, cp, cz, yw_date, zje from t_order where xh <= :last"
 update="t_order" updatewhere=0
 arguments=(("last", number)) )
)";

inline double now_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The rows a benchmark runs over: 100,000, or VQ_BENCH_ROWS (the test suite's smoke runs use a few).
inline long bench_rows(long normal = 100000) {
    if (const char* v = std::getenv("VQ_BENCH_ROWS"); v != nullptr && std::atol(v) > 0)
        return std::atol(v);
    return normal;
}

// Bytes the heap has handed out and not taken back.
inline double heap_in_use() { return static_cast<double>(mallinfo2().uordblks); }

// The process's resident set now ("VmRSS") or at its peak since the last reset_peak_rss() ("VmHWM"),
// in bytes.
inline double rss_bytes(const char* field = "VmRSS:") {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == field) {
            double kb = 0;
            status >> kb;
            return kb * 1024;
        }
    return 0;
}
inline double peak_rss_bytes() { return rss_bytes("VmHWM:"); }
// Starts a new peak: the kernel sets the peak to the resident set of the moment.
inline void reset_peak_rss() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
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
