#pragma once
// For the host's window tests over a database: the host test runtime with a fresh database file
// made from the application's schema and the global transaction "sqlca" connected to it. The
// folder holding the file goes away after each test.

#include "host/host_test_fixture.h"

#include "database/database_fixture.h"
#include "runtime/core/encoding.h"
#include "runtime/sql/transaction.h"
#include "schema/schema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

namespace host::test {

class HostDatabaseTest : public HostTest {
protected:
    void SetUp() override {
        m_dir = db::test::make_temp_dir();
        const std::string file = (m_dir / "autodsn100.db").string();
        rt::sql::Status made = db::create_database(file, schema::ddl(), db::test::test_user,
                                                   db::test::test_password, db::test::test_password_cost);
        ASSERT_TRUE(made.is_ok()) << made.text;
        auto& transaction =
            static_cast<rt::Transaction&>(runtime.globals().create_object("sqlca", "transaction"));
        db::test::configure(transaction, file);
        ASSERT_EQ(transaction.connect(), 0) << transaction.sql_err_text();
        sqlca = &transaction;
    }

    void TearDown() override {
        if (sqlca != nullptr && sqlca->is_connected())
            sqlca->disconnect();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // Runs a statement through sqlca; the test fails with the database's message when it does.
    void run(const char* statement, std::initializer_list<rt::Value> args = {}) {
        ASSERT_EQ(sqlca->execute(statement, args), 0)
            << statement << ": " << rt::gbk_to_utf8(sqlca->sql_err_text());
    }

    std::filesystem::path m_dir;
    rt::Transaction* sqlca{nullptr};
};

} // namespace host::test
