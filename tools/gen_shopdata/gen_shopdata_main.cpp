// The command line of the shop-data generator: opens a database file made by the database engine
// (db::create_database: `dbeng8.EXE --create FILE`) and fills it at the chosen scale.
//
//   gen_shopdata --scale tiny|demo|bench --out FILE [--seed N] [--today YYYY-MM-DD]

#include "tools/gen_shopdata/shop_data.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

namespace {

// Reads the options into one settings object, opens an existing SQLite database file and has the
// generator fill it, then prints the row count of each table and the total with the time taken.
// Options are checked as they are read, so a bad one ends the run before the file is opened. Bad
// usage returns 2, while a file that cannot be opened or an exception from filling returns 1 after
// the handle is closed. The day defaults to the local date, so the same seed run on another date
// gives a different shop unless the day is passed.
int usage(const char* message) {
    std::fprintf(stderr, "gen_shopdata: %s\n", message);
    std::fprintf(stderr, "usage: gen_shopdata --scale tiny|demo|bench --out FILE [--seed N] [--today YYYY-MM-DD]\n");
    return 2;
}

shopdata::Day local_today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return shopdata::Day::from_civil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

} // namespace

int main(int argc, char** argv) {
    shopdata::Options options;
    options.today = local_today();
    std::string out;
    bool has_scale = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            return usage(("missing value after " + arg).c_str());
        std::string value = argv[++i];
        if (arg == "--scale") {
            auto scale = shopdata::parse_scale(value);
            if (!scale)
                return usage("the scale is tiny, demo or bench");
            options.scale = *scale;
            has_scale = true;
        } else if (arg == "--seed") {
            char* end = nullptr;
            options.seed = std::strtoull(value.c_str(), &end, 10);
            // strtoull leaves end at the first character it did not read, so "12x" is refused
            // here. An empty value also leaves end on the terminator and needs its own test.
            if (value.empty() || *end != '\0')
                return usage("the seed is a whole number");
        } else if (arg == "--today") {
            auto day = shopdata::Day::parse(value);
            if (!day)
                return usage("the day is YYYY-MM-DD");
            options.today = *day;
        } else if (arg == "--out") {
            out = value;
        } else {
            return usage(("unknown option " + arg).c_str());
        }
    }
    if (!has_scale || out.empty())
        return usage("--scale and --out are required");

    sqlite3* db = nullptr;
    // Without the CREATE flag a missing file is an error instead of a new, empty database with no
    // schema.
    if (sqlite3_open_v2(out.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "gen_shopdata: cannot open %s (make it first with dbeng8.EXE --create FILE): %s\n",
                     out.c_str(), sqlite3_errmsg(db));
        // SQLite usually hands out a handle even when opening fails. It is closed after the
        // message is printed, because the message text belongs to it.
        sqlite3_close(db);
        return 1;
    }
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    auto started = std::chrono::steady_clock::now();
    try {
        shopdata::RowCounts counts = shopdata::fill(db, options);
        std::int64_t total = 0;
        for (const auto& [table, rows] : counts) {
            std::printf("%10lld  %s\n", static_cast<long long>(rows), table.c_str());
            total += rows;
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("%10lld  rows in %s (%.1f s)\n", static_cast<long long>(total), out.c_str(), seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_shopdata: %s\n", e.what());
        sqlite3_close(db);
        return 1;
    }
    sqlite3_close(db);
    return 0;
}
