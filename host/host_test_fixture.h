#pragma once
// For the host's own tests: a runtime with the headless front end, the window toolkit, the message
// object, the host library and the operator globals the system reads, a test driver, and an event
// log the test windows write to. The host's replaceable sources are put back afterwards, and the
// application's registry (where dialogs keep the last folder and format) starts and ends empty.

#include "host/global_functions.h"
#include "host/library.h"
#include "host/login.h"
#include "host/uo_comctl_month_fordw.h"
#include "runtime/controls/install.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/sys/registry.h"
#include "runtime/ui/test_driver.h"
#include "runtime/ui/ui_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace host::test {

inline std::vector<std::string>& event_log() {
    static std::vector<std::string> log;
    return log;
}

inline void note(std::string entry) {
    event_log().push_back(std::move(entry));
}

class HostTest : public testing::Test {
protected:
    HostTest() {
        forget_registry();
        event_log().clear();
        rt::install_controls(runtime);
        rt::install_sql_classes(runtime);
        runtime.globals().create_object("message");
        for (const char* name : {"g_ry_code", "gs_operid", "gs_opername", "gs_zgs", "gs_gs", "gs_appname"})
            runtime.globals().declare(name, rt::Value(std::string()));
        runtime.libraries().add("vqhost", &register_vqhost);
        // The fixture's operator, logged in without the window (also at the splash): may audit.
        apply_login(Login{.may_audit = true});
        set_login_source([] { return Login{.may_audit = true}; });
    }
    ~HostTest() override {
        log_out();
        set_login_source(nullptr);
        set_random_source(nullptr);
        set_date_cell_writer(nullptr);
        event_log().clear();
        forget_registry();
    }

    static void forget_registry() {
        rt::Registry::application().clear_write_failures();
        rt::Registry::application().close();
    }

    // Registers the test's classes in a library after the host's.
    void classes(const std::function<void(rt::Library&)>& entry) { runtime.libraries().add("test", entry); }

    rt::Message& message() { return *rt::message(); }
    const std::vector<std::string>& log() const { return event_log(); }

    rt::Runtime runtime;
    rt::HeadlessFrontEnd& front = runtime.install_front_end<rt::HeadlessFrontEnd>();
    rt::TestDriver driver;
};

} // namespace host::test
