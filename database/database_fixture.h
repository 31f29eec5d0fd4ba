#pragma once
// Test support: a fresh database file in a temporary folder, made by create_database from a DDL,
// and a transaction connected to it through the SQLite backend.

#include "database/create_database.h"
#include "database/dialect.h"
#include "database/postgres_test_server.h"
#include "database/sqlite_backend.h"
#include "runtime/sql/transaction.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace db::test {

// A monotonic clock in seconds, for the tests that time a wait (<chrono> does not compile with the
// GBK execution character set).
inline double seconds_now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

inline constexpr const char* test_user = "dba";
inline constexpr const char* test_password = "s3cret-pass";
// Less work than a real database's hashes, so each test's connect is quick (also under the sanitizers).
inline constexpr PasswordCost test_password_cost = quick_password_cost;

inline std::filesystem::path make_temp_dir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("vqdb_test_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string dbparm_for(const std::string& file, std::string_view user = test_user,
                              std::string_view password = test_password) {
    return "connectstring='dsn=autodsn100;databasename=autodsn100;databasefile=" + file + ";uid=" +
           std::string(user) + ";pwd=" + std::string(password) + "'";
}

// The server database the current test runs on, when it runs on the server engine.
inline ServerDatabase*& current_server() {
    static ServerDatabase* server = nullptr;
    return server;
}

// Fills the settings the application's start-up fills, for `file` (on the server engine: for the
// current test's server database, as the cluster's user; a password other than the test password
// stays wrong there too).
inline void configure(rt::Transaction& t, const std::string& file, std::string_view user = test_user,
                      std::string_view password = test_password) {
    if (ServerDatabase* server = current_server()) {
        t.set_backend(std::make_shared<WorkshopBackend>());
        t.set_dbms("odbc");
        t.set_database("autodsn100");
        t.set_server_name(server->server_name());
        t.set_dbparm(dbparm_for(file, user, password == test_password ? cluster_password() : std::string(password)));
        return;
    }
    t.set_backend(std::make_shared<SqliteBackend>());
    t.set_dbms("odbc");
    t.set_database("autodsn100");
    t.set_dbparm(dbparm_for(file, user, password));
}

// The first line of a test of the embedded database file itself (its files, its user table, its
// locks): such a test does not run on the server engine.
#define VQ_EMBEDDED_FILE_ONLY()                                                                        \
    if (::db::test::on_server())                                                                       \
    GTEST_SKIP() << "a test of the embedded database file"

class DatabaseFixture : public ::testing::Test {
protected:
    // The DDL of the database each test starts with.
    virtual std::string_view ddl() const = 0;

    void SetUp() override {
        m_dir = make_temp_dir();
        m_file = (m_dir / "autodsn100.db").string();
        if (on_server()) {
            m_server = std::make_unique<ServerDatabase>();
            rt::sql::Status s = m_server->create(ddl());
            ASSERT_TRUE(s.is_ok()) << s.text;
            current_server() = m_server.get();
        } else {
            rt::sql::Status s = create_database(m_file, ddl(), test_user, test_password, test_password_cost);
            ASSERT_TRUE(s.is_ok()) << s.text;
        }
        configure(sqlca, m_file);
        ASSERT_EQ(sqlca.connect(), 0) << sqlca.sql_err_text();
    }

    // Fills the database with the rows `fill` (a callable taking a sqlite3*) writes into an embedded
    // database of the same schema, the way the shop generator writes: into the test's own file on
    // the embedded engine; on the server into a file beside it, whose rows then go to the server
    // through the backend seam (copy_database_file_to_server).
    template <class Fill> void fill_from_file(Fill&& fill) {
        std::string file = m_file;
        if (on_server()) {
            file = (m_dir / "rows.db").string();
            rt::sql::Status s = create_database(file, ddl(), test_user, test_password, test_password_cost);
            ASSERT_TRUE(s.is_ok()) << s.text;
        }
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        fill(raw);
        sqlite3_close(raw);
        if (on_server()) {
            std::unique_ptr<rt::sql::Connection> c;
            rt::sql::Status s = connect_server(m_server->address(), cluster_password(), true, c);
            if (s.is_ok())
                s = copy_database_file_to_server(file, test_user, test_password, *c);
            ASSERT_TRUE(s.is_ok()) << s.text;
        }
    }

    void TearDown() override {
        if (sqlca.is_connected())
            sqlca.disconnect();
        set_fixed_server_time(std::nullopt);
        current_server() = nullptr;
        m_server.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::filesystem::path m_dir;
    std::string m_file;
    std::unique_ptr<ServerDatabase> m_server; // on the server engine
    rt::Transaction sqlca;
};

} // namespace db::test
