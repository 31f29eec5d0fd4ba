#pragma once
// Test support for the shell's windows: a runtime with the window toolkit, the DataWindow control,
// the headless front end, the host library and the shell's classes, and a global sqlca connected
// to a fresh database made from a DDL.

#include "database/database_fixture.h"
#include "host/library.h"
#include "runtime/controls/install.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/test_driver.h"
#include "runtime/ui/ui_state.h"
#include "shell/library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace shell::test {

class ShellWindowTest : public ::testing::Test {
protected:
    // The DDL (UTF-8) of the database each test starts with.
    virtual std::string ddl() const = 0;
    // The test's own classes, registered after the host's and the shell's.
    virtual void classes(rt::Library& library) { (void)library; }

    void SetUp() override {
        m_dir = db::test::make_temp_dir();
        const std::string file = (m_dir / "autodsn100.db").string();
        rt::sql::Status made = db::create_database(file, ddl(), db::test::test_user, db::test::test_password,
                                                   db::test::test_iterations);
        ASSERT_TRUE(made.is_ok()) << made.text;
        runtime = std::make_unique<rt::Runtime>();
        front = &runtime->install_front_end<rt::HeadlessFrontEnd>();
        rt::install_controls(*runtime);
        rt::install_sql_classes(*runtime);
        runtime->globals().create_object("message");
        runtime->libraries().add("vqhost", &register_vqhost);
        runtime->libraries().add("vqmain", &register_vqmain);
        runtime->libraries().add("test", [this](rt::Library& library) { classes(library); });
        // Earlier tests of this program may have left the application's data-source lookup in place.
        rt::Transaction::set_data_source_resolver(nullptr);
        auto& transaction = static_cast<rt::Transaction&>(runtime->globals().create_object("sqlca", "transaction"));
        db::test::configure(transaction, file);
        ASSERT_EQ(transaction.connect(), 0) << transaction.sql_err_text();
        sqlca = &transaction;
        m_driver = std::make_unique<rt::TestDriver>();
    }

    void TearDown() override {
        m_driver.reset();
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // One value of a query on the test's database (through its own connection).
    std::string scalar(const std::string& sql) {
        std::string out;
        sqlca->select_into(sql, {}, {out});
        return out;
    }

    std::unique_ptr<rt::Runtime> runtime;
    rt::HeadlessFrontEnd* front{nullptr};
    rt::Transaction* sqlca{nullptr};
    rt::TestDriver& driver() { return *m_driver; }

private:
    std::unique_ptr<rt::TestDriver> m_driver;
    std::filesystem::path m_dir;
};

} // namespace shell::test
