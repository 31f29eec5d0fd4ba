#pragma once
// For the pickers' tests: the workshop schema in a fresh database behind the global `sqlca`, a
// runtime with the headless front end, the controls, the host library, the hand-off structures
// and the SMS globals, and a driver. Pickers are modal: a test says what the person does with one
// (the script must close it), opens it, and reads the answer from the message object.

#include "host/library.h"
#include "host/pickers/sms_gateway.h"

#include "database/database_fixture.h"
#include "host/structures.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/install.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/sql/transaction.h"
#include "runtime/test/gbk_printing.h"
#include "runtime/ui/test_driver.h"
#include "runtime/ui/windows.h"
#include "schema/schema.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host::test {

class PickerTest : public db::test::DatabaseFixture {
protected:
    std::string_view ddl() const override { return schema::ddl(); }

    void SetUp() override {
        db::test::DatabaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The tests work through the global transaction only.
        sqlca.disconnect();
        runtime = std::make_unique<rt::Runtime>();
        front = &runtime->install_front_end<rt::HeadlessFrontEnd>();
        rt::install_controls(*runtime);
        rt::install_sql_classes(*runtime);
        runtime->globals().create_object("message");
        runtime->globals().declare(numbers_global(), rt::Value(std::string()));
        runtime->globals().declare("is_shoujicount", rt::Value(std::int16_t{0}));
        runtime->libraries().add("vqhost", &register_vqhost);
        runtime->libraries().add("test", [](rt::Library& lib) {
            lib.add_class<host::Structure>("structure", "powerobject");
            lib.add_class<host::StrQuery>("str_query", "structure");
            lib.add_class<host::StrSelect>("str_select", "structure");
            lib.add_class<host::StFk>("st_fk", "structure");
        });
        auto& global = static_cast<rt::Transaction&>(runtime->globals().create_object("sqlca"));
        db::test::configure(global, m_file);
        ASSERT_EQ(global.connect(), 0) << global.sql_err_text();
        driver = std::make_unique<rt::TestDriver>();
        set_sms_outbox_file((m_dir / "sms_outbox.txt").string());
    }

    void TearDown() override {
        set_sms_gateway(nullptr);
        set_sms_outbox_file("");
        recording_sms_gateway().clear();
        driver.reset();
        if (runtime) {
            if (db().is_connected())
                db().disconnect();
            runtime.reset();
        }
        db::test::DatabaseFixture::TearDown();
    }

    static const char* numbers_global() { return "is_\xb5\xe7\xbb\xb0\xba\xc5\xc2\xeb"; }

    rt::Transaction& db() { return *runtime->globals().object_as<rt::Transaction>("sqlca"); }
    rt::Message& message() { return *rt::message(); }

    void run(const std::string& statement, std::initializer_list<rt::Value> args = {}) {
        ASSERT_EQ(db().execute(statement, args), 0) << statement << ": " << rt::test::utf8(db().sql_err_text());
    }
    void commit() { ASSERT_EQ(db().commit(), 0) << rt::test::utf8(db().sql_err_text()); }

    // The first value a query gives (null when it gives no row).
    rt::Value value(const std::string& query, std::initializer_list<rt::Value> args = {}) {
        rt::Value out;
        const std::int32_t rc = db().select_into(query, args, {out});
        EXPECT_TRUE(rc == 0 || rc == 100) << query << ": " << rt::test::utf8(db().sql_err_text());
        return out;
    }
    std::int32_t count(const std::string& query, std::initializer_list<rt::Value> args = {}) {
        std::int32_t n = -1;
        EXPECT_EQ(db().select_into(query, args, {n}), 0) << query << ": " << rt::test::utf8(db().sql_err_text());
        return n;
    }

    // What the person does with the next modal window of that class, then opening it.
    template <class W>
    void pick(const char* window_class, const rt::OpenParm& parm, std::function<void(W&)> script) {
        driver->on_modal<W>(window_class, std::move(script));
        rt::open_with_parm(window_class, parm);
        EXPECT_EQ(front->modal_scripts_left(), 0u);
    }

    // The grid's column values of the rows in view.
    static std::vector<std::string> shown(rt::DataWindowControl& grid, const char* column_name) {
        std::vector<std::string> out;
        for (long row = 1; row <= grid.row_count(); ++row) {
            rt::Value value = grid.item_string(row, column_name);
            out.push_back(value.is_null() ? "<null>" : value.as_string());
        }
        return out;
    }

    std::unique_ptr<rt::Runtime> runtime;
    rt::HeadlessFrontEnd* front{nullptr};
    std::unique_ptr<rt::TestDriver> driver;
};

} // namespace host::test
