#pragma once
// Test support for the system's windows: a fresh database made from a DDL (the application's
// schema unless the test gives another, and the test's own rows after it) behind the global
// sqlca; a runtime with the window toolkit, the DataWindow control, the SQL classes, the message
// object, the operator globals and every library in the application's order, with the test's
// stand-ins before them (so they take the place of the classes of the same name) and its own
// classes after them; the headless front end and the test driver; a fixed clock and server time
// on request; recording stand-ins for the host's dialogs; and the small queries, grid readers and
// toolbar presses the tests share.

#include "customer/library.h"
#include "database/database_fixture.h"
#include "grid/library.h"
#include "host/library.h"
#include "host/login.h"
#include "host/toolbar.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/install.h"
#include "runtime/core/clock.h"
#include "runtime/core/convert.h"
#include "runtime/core/encoding.h"
#include "runtime/core/format.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/globals.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/test_driver.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"
#include "schema/schema.h"
#include "shell/library.h"
#include "sundry/library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace shell::test {

// ---- stand-ins for the host's dialogs ----

// How a stood-in dialog was opened.
struct DialogOpening {
    std::string window_class;
    rt::Object* object_parm{nullptr};
    std::string string_parm;
};

// Every opening of a stood-in dialog since the test began.
inline std::vector<DialogOpening>& dialog_openings() {
    static std::vector<DialogOpening> log;
    return log;
}

// A stand-in for one of the host's dialogs: notes how it was opened, then answers. The answer
// closes the dialog; a descendant's answer may close it with a return value instead.
class stand_in_dialog : public rt::Window {
public:
    void open() override {
        DialogOpening opening;
        opening.window_class = rt::object_class_name(this);
        opening.object_parm = rt::message()->power_object_parm().get();
        opening.string_parm = rt::message()->string_parm();
        dialog_openings().push_back(opening);
        answer(opening);
    }

protected:
    virtual void answer(const DialogOpening& opening) {
        (void)opening;
        rt::close(*this);
    }
};

// Registers the stand-in W under each of the names.
template <class W = stand_in_dialog>
void add_stand_ins(rt::Library& library, std::initializer_list<const char*> names) {
    for (const char* name : names)
        library.add_class<W>(name, "window");
}

// ---- the fixture ----

class SystemWindowTest : public ::testing::Test {
protected:
    SystemWindowTest() {
        dialog_openings().clear();
        rt::install_controls(runtime);
        rt::install_sql_classes(runtime);
        runtime.globals().create_object("message");
        for (const char* name : {"g_ry_code", "gs_operid", "gs_opername", "gs_zgs", "gs_gs", "gs_appname"})
            runtime.globals().declare(name, rt::Value(std::string()));
        // The fixture's operator, logged in without the window: may audit; a test sets the
        // operator globals it needs.
        host::apply_login(host::Login{.may_audit = true});
    }

    ~SystemWindowTest() override {
        host::log_out();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // The DDL the database of each test is made from.
    virtual std::string ddl() const { return std::string(schema::ddl()); }
    // The test's rows, run after the DDL: statements in the runtime's text (GBK, as the tests'
    // literals are), turned into the DDL's UTF-8 where they join it.
    virtual std::string rows() const { return {}; }
    // Classes registered before the system's libraries: they take the place of those of the name.
    virtual void stand_ins(rt::Library& library) { (void)library; }
    // The test's own classes, registered after the system's libraries.
    virtual void classes(rt::Library& library) { (void)library; }

    // Registers the libraries, makes the database and connects sqlca to it.
    void SetUp() override {
        runtime.libraries().add("stand_ins", [this](rt::Library& library) { stand_ins(library); });
        runtime.libraries().add("vqhost", &register_vqhost);
        runtime.libraries().add("vqmain", &register_vqmain);
        runtime.libraries().add("statdw", &register_statdw);
        runtime.libraries().add("vq_Zovuzoderor", &register_vq_Zovuzoderor);
        runtime.libraries().add("vq_othertool", &register_vq_othertool);
        runtime.libraries().add("test", [this](rt::Library& library) { classes(library); });

        m_dir = db::test::make_temp_dir();
        const std::string file = (m_dir / "autodsn100.db").string();
        if (db::test::on_server()) {
            // The same tables and rows in a database of their own on the test cluster's server.
            m_server = std::make_unique<db::test::ServerDatabase>();
            rt::sql::Status made = m_server->create(ddl() + rt::gbk_to_utf8(rows()));
            ASSERT_TRUE(made.is_ok()) << made.text;
            db::test::current_server() = m_server.get();
        } else {
            rt::sql::Status made = db::create_database(file, ddl() + rt::gbk_to_utf8(rows()), db::test::test_user,
                                                       db::test::test_password, db::test::test_password_cost);
            ASSERT_TRUE(made.is_ok()) << made.text;
        }
        // Earlier tests of the program may have left the application's data-source lookup in place.
        rt::Transaction::set_data_source_resolver(nullptr);
        auto& transaction = static_cast<rt::Transaction&>(runtime.globals().create_object("sqlca", "transaction"));
        db::test::configure(transaction, file);
        ASSERT_EQ(transaction.connect(), 0) << transaction.sql_err_text();
    }

    void TearDown() override {
        auto* transaction = runtime.globals().object_as<rt::Transaction>("sqlca");
        if (transaction != nullptr && transaction->is_connected())
            transaction->disconnect();
        db::set_fixed_server_time(std::nullopt);
        db::test::current_server() = nullptr;
        m_server.reset();
    }

    // From now on the clock answers `moment`, until the test ends.
    void fix_clock(const rt::DateTime& moment) {
        m_clock.emplace(moment);
    }
    // From now on the database's clock answers `moment`, until the test ends.
    static void fix_server_time(const rt::DateTime& moment) { db::set_fixed_server_time(moment); }

    // ---- the database ----

    rt::Transaction& sqlca() { return *runtime.globals().object_as<rt::Transaction>("sqlca"); }
    // The database file behind sqlca, for a test's second desk on a connection of its own.
    std::string database_file() const { return (m_dir / "autodsn100.db").string(); }
    // Connects `other` as such a second desk.
    void connect_second_desk(rt::Transaction& other) {
        db::test::configure(other, database_file());
        ASSERT_EQ(other.connect(), 0) << other.sql_err_text();
    }

    // Runs a statement; the test fails with the database's message when it does.
    void run(const std::string& statement, std::initializer_list<rt::Value> args = {}) {
        ASSERT_EQ(sqlca().execute(statement, args), 0) << statement << ": " << sqlca().sql_err_text();
    }
    void commit() { ASSERT_EQ(sqlca().commit(), 0) << sqlca().sql_err_text(); }

    // The one value a query selects.
    rt::Value db_value(const std::string& select, std::initializer_list<rt::Value> args = {}) {
        rt::Value v;
        sqlca().select_into(select, args, {v});
        return v;
    }
    // The same as text ("<null>" for null).
    std::string db_text(const std::string& select, std::initializer_list<rt::Value> args = {}) {
        rt::Value v{std::string()};
        sqlca().select_into(select, args, {v});
        return v.is_null() ? "<null>" : rt::string_of(v);
    }
    // The same as a number (0 for no row); the test fails when the query does.
    long db_count(const std::string& select, std::initializer_list<rt::Value> args = {}) {
        rt::Value v;
        EXPECT_GE(sqlca().select_into(select, args, {v}), 0) << select << ": " << sqlca().sql_err_text();
        return rt::to_long(v);
    }

    // ---- the windows ----

    template <class W> W& open_window(const char* name) {
        driver.open(name);
        return driver.window_as<W>(name);
    }

    // Presses the toolbar button with that caption.
    void press(host::qmx_vo_toolbar& bar, const char* caption) {
        const std::int32_t n = bar.find(caption);
        ASSERT_GT(n, 0) << "no button " << caption;
        driver.click(*bar.button(n));
    }

    // Expects the next message box to have this title and text, and answers it with `button`.
    void expect_box(const std::string& title, const std::string& text, int button = 1) {
        front.answer(rt::ScriptedAnswer{button, title, text});
    }

    // The texts of a grid's column, row by row ("<null>" for null).
    static std::vector<std::string> column(const rt::DataWindowControl& grid, const char* name) {
        std::vector<std::string> out;
        for (long r = 1; r <= grid.row_count(); ++r) {
            rt::Value v = grid.item_string(r, name);
            out.push_back(v.is_null() ? "<null>" : v.as_string());
        }
        return out;
    }

private:
    std::optional<rt::FixedClock> m_clock; // made before the runtime, gone after it

protected:
    rt::Runtime runtime;
    rt::HeadlessFrontEnd& front = runtime.install_front_end<rt::HeadlessFrontEnd>();
    rt::TestDriver driver;

private:
    std::filesystem::path m_dir;
    std::unique_ptr<db::test::ServerDatabase> m_server; // on the server engine
};

} // namespace shell::test
