// The scenario's temporary working directory: settings with generated credentials, a new
// database made and filled in this process (so nothing of the set-up reaches the transcript),
// copied to a new database on the test cluster's server when the run is on the server, then the
// application's own set-up, which installs the driver and engine.

#include "apps/scenario/workdir.h"

#include "database/create_database.h"
#include "runtime/core/encoding.h"
#include "schema/schema.h"
#include "shell/settings.h"
#include "tools/gen_shopdata/shop_data.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <sstream>

namespace scenario {
namespace {

namespace fs = std::filesystem;

// Builds a throwaway folder in the same layout that the application's set-up checks for, and ties
// its lifetime to a TemporaryWorkdir. The order in make() matters: the object takes the folder
// over as soon as it exists, so each later failure removes it by returning; the settings come
// next, because the database is created with their user and password; the application's set-up
// runs last. Finding both files present, that set-up skips its own engine run and demo filling. A
// failing step leaves its reason in `error` and yields null.
bool fill(const fs::path& file, bool demo, const ShopDay& today, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = "cannot open the new database " + file.string() + ": " + sqlite3_errmsg(db);
        // SQLite can hand back a handle even when opening fails; it carries the message read
        // above, so it is closed only afterwards.
        sqlite3_close(db);
        return false;
    }
    bool filled = true;
    try {
        shopdata::fill(db, {demo ? shopdata::Scale::Demo : shopdata::Scale::Tiny, 1,
                            shopdata::Day::from_civil(today.year, today.month, today.day)});
    } catch (const std::exception& e) {
        // The exception is turned into a message here so that the handle below is closed on both
        // paths.
        error = std::string("cannot fill the database: ") + e.what();
        filled = false;
    }
    sqlite3_close(db);
    return filled;
}

// A new database of the test cluster with the schema and every row of the embedded `file` (made
// with `settings`' credentials); the settings then name it, as its superuser.
std::unique_ptr<db::test::ServerDatabase> copy_to_server(const fs::path& file, shell::Settings& settings,
                                                         std::string& error) {
    auto server = std::make_unique<db::test::ServerDatabase>();
    rt::sql::Status s = server->create(schema::ddl());
    std::unique_ptr<rt::sql::Connection> connection;
    if (s.is_ok())
        s = db::connect_server(server->address(), db::test::cluster_password(), true, connection);
    if (s.is_ok())
        s = db::copy_database_file_to_server(file.string(), settings.database_user, settings.database_password,
                                             *connection);
    if (!s.is_ok()) {
        error = "cannot make the database on the test cluster's server: " + rt::gbk_to_utf8(s.text);
        return nullptr;
    }
    settings.database_server = server->server_name();
    settings.database_user = server->address().user;
    settings.database_password = db::test::cluster_password();
    return server;
}

} // namespace

std::unique_ptr<TemporaryWorkdir> TemporaryWorkdir::make(bool demo, const ShopDay& today,
                                                         const vqcare::Programs& programs, std::string& error) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / "vqscenario-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary folder under " + base.string();
        return nullptr;
    }
    std::unique_ptr<TemporaryWorkdir> dir(new TemporaryWorkdir(pattern));

    const auto settings = vqcare::new_settings();
    if (!settings) {
        error = "cannot read /dev/urandom to generate the database credentials";
        return nullptr;
    }
    const fs::path settings_file = dir->m_path / shell::settings_file_name;
    if (!shell::write_settings(settings_file, *settings)) {
        error = "cannot write " + settings_file.string();
        return nullptr;
    }
    const fs::path database = dir->m_path / vqcare::database_file_name;
    const rt::sql::Status made = db::create_database(database.string(), schema::ddl(), settings->database_user,
                                                     settings->database_password);
    if (!made.is_ok()) {
        error = "cannot make the database: " + rt::gbk_to_utf8(made.text);
        return nullptr;
    }
    if (!fill(database, demo, today, error))
        return nullptr;
    if (db::test::on_server()) {
        shell::Settings on_server = *settings;
        dir->m_server = copy_to_server(database, on_server, error);
        if (!dir->m_server)
            return nullptr;
        if (!shell::write_settings(settings_file, on_server)) {
            error = "cannot write " + settings_file.string();
            return nullptr;
        }
    }

    std::ostringstream log; // the set-up's steps are no part of what the scenario shows
    if (!vqcare::set_up_working_directory(dir->m_path, programs, log, error))
        return nullptr;
    return dir;
}

TemporaryWorkdir::~TemporaryWorkdir() {
    if (m_keep)
        return;
    std::error_code ec;
    // The error_code overload reports a failed removal through `ec` instead of throwing out of the
    // destructor.
    fs::remove_all(m_path, ec);
}

} // namespace scenario
