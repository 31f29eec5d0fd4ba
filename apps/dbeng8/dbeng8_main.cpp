// The database engine of the working directory's win32 folder (win32\dbeng8.EXE). It makes a new
// database file of the workshop: the schema, its width checks and the database user of the
// settings file. The registry's start line names it with the switches of a server start; the
// database is embedded (the driver opens the file itself), so such a start has nothing to do.
// The engine ends with the process that started it: a set-up that is killed takes its engine
// with it.
//
//   dbeng8.EXE --create FILE [--settings FILE]    (settings: ./vqcare.ini)
//   dbeng8.EXE --create-server [--demo-shop] [--settings FILE]
//                          (the schema in the empty database on the server that the settings'
//                          database_server names, as their database user with their password;
//                          with the demo shop's rows, written through the backend seam)
//   dbeng8.EXE [-Q] [-c SIZE]                     (the start line: nothing to start)

#include "database/create_database.h"
#include "database/postgres_backend.h"
#include "database/sqlite_backend.h"
#include "tools/gen_shopdata/shop_data.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <unistd.h>
#include "runtime/core/encoding.h"
#include "schema/schema.h"
#include "shell/settings.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <string>

namespace {

int usage(const std::string& message) {
    std::fprintf(stderr, "dbeng8: %s\n", message.c_str());
    std::fprintf(stderr, "usage: dbeng8.EXE --create FILE [--settings FILE]\n"
                         "       dbeng8.EXE --create-server [--demo-shop] [--settings FILE]\n");
    return 2;
}

int create(const std::string& file, const std::string& settings_file) {
    const auto settings = shell::read_settings(settings_file);
    if (!settings)
        return usage("cannot read the settings file " + settings_file);
    if (settings->database_user.empty() || settings->database_password.empty())
        return usage("the settings file " + settings_file + " names no database user and password");
    const rt::sql::Status s =
        db::create_database(file, schema::ddl(), settings->database_user, settings->database_password);
    if (!s.is_ok()) {
        std::fprintf(stderr, "dbeng8: %s\n", rt::gbk_to_utf8(s.text).c_str());
        return 1;
    }
    std::printf("dbeng8: created %s\n", file.c_str());
    return 0;
}

// The demo shop, made in a temporary embedded file by the generator and copied from there into the
// server's tables through the backend seam.
rt::sql::Status copy_demo_shop(rt::sql::Connection& server) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vq_demo_shop_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "demo.db").string();
    const std::string password = "demo-" + std::to_string(::getpid()) + "-" + std::to_string(std::time(nullptr));
    rt::sql::Status s = db::create_database(file, schema::ddl(), "demo", password, db::quick_password_cost);
    if (s.is_ok()) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        try {
            std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            shopdata::fill(raw, {shopdata::Scale::Demo, 1,
                                 shopdata::Day::from_civil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)});
        } catch (const std::exception& e) {
            s = rt::sql::Status::error(1, rt::utf8_to_gbk(e.what()));
        }
        sqlite3_close(raw);
    }
    if (s.is_ok())
        s = db::copy_database_file_to_server(file, "demo", password, server);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return s;
}

int create_on_server(const std::string& settings_file, bool demo_shop) {
    const auto settings = shell::read_settings(settings_file);
    if (!settings)
        return usage("cannot read the settings file " + settings_file);
    auto address = db::parse_server_address(settings->database_server);
    if (!address)
        return usage("the settings file " + settings_file + " names no database_server ([user@]host[:port]/database)");
    if (address->user.empty())
        address->user = settings->database_user;
    std::unique_ptr<rt::sql::Connection> connection;
    rt::sql::Status s = db::connect_server(*address, settings->database_password, false, connection);
    if (s.is_ok())
        s = db::create_server_schema(*connection, schema::ddl());
    if (s.is_ok() && demo_shop)
        s = copy_demo_shop(*connection);
    if (!s.is_ok()) {
        std::fprintf(stderr, "dbeng8: %s\n", rt::gbk_to_utf8(s.text).c_str());
        return 1;
    }
    std::printf("dbeng8: created the workshop's tables in %s\n", settings->database_server.c_str());
    return 0;
}

} // namespace

// Asks for the kill when the parent ends; a parent that ended before the ask was made has already
// handed this process to another, so then the engine ends at once.
void end_with_parent() {
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        std::_Exit(1);
}

int main(int argc, char** argv) {
    end_with_parent();
    std::string file;
    std::string settings_file = shell::settings_file_name;
    bool creating = false;
    bool on_server = false;
    bool demo_shop = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--create" || arg == "--settings") {
            if (i + 1 >= argc)
                return usage("missing value after " + arg);
            (arg == "--create" ? file : settings_file) = argv[++i];
            creating = creating || arg == "--create";
        } else if (arg == "--create-server") {
            on_server = true;
        } else if (arg == "--demo-shop") {
            demo_shop = true;
        } else if (arg == "-Q") {
        } else if (arg == "-c") {
            if (i + 1 >= argc)
                return usage("missing cache size after -c");
            ++i;
        } else {
            return usage("unknown option " + arg);
        }
    }
    if (on_server)
        return create_on_server(settings_file, demo_shop);
    if (!creating)
        return 0;
    return create(file, settings_file);
}
