// The application object: the order of its events, the system objects, the end of the run when
// no window is open, and halt with close processing.

#include "runtime/object/application.h"

#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/object/system_objects.h"

#include <gtest/gtest.h>

namespace {

// Checks the application's life cycle by comparing a log of events with the expected order. The
// test application, transaction and service append to g_log as their events run, and SetUp clears
// it because all tests share it. No real windows exist: the runtime's window counter reads the
// application's windows field, so a test opens or closes a window by changing a number.
std::vector<std::string> g_log;

bool holds(std::string_view global) {
    return rt::globals().object(global) != nullptr;
}

// The database layer's transaction, as far as the order of the system objects shows it.
class transaction : public rt::NonVisualObject {
public:
    void constructor() {
        // Runs while create is still making the objects. sqlca is second in that order and error
        // last, so message is there and error is missing.
        g_log.push_back(std::string("sqlca made; message ") + (holds("message") ? "there" : "missing") +
                        ", error " + (holds("error") ? "there" : "missing"));
    }
    void destructor() {
        // sqlca is the first to be freed, so sqlda and message should both still be there.
        g_log.push_back(std::string("sqlca freed; sqlda ") + (holds("sqlda") ? "there" : "gone") +
                        ", message " + (holds("message") ? "there" : "gone"));
    }
};

class n_service : public rt::NonVisualObject {
public:
    // Logs the name of the global variable, not that of the class n_dwfunction it is declared
    // with.
    void constructor() { g_log.push_back("gnu_dwfunction made"); }
};

class vqmain : public rt::Application {
public:
    void create() override {
        set_app_name("vqmain");
        g_log.push_back("create");
        // The base makes the system objects, so the log entry has to come first for "create" to
        // precede "sqlca made".
        rt::Application::create();
    }
    void open(const std::string& commandline) override {
        g_log.push_back("open " + commandline);
        g_log.push_back(std::string("gnu_dwfunction ") + (holds("gnu_dwfunction") ? "there" : "missing"));
        // Posted, not triggered: it waits until open has returned, and a halt in open drops it.
        rt::post_event(*this, "ue_later");
        if (fail_connection) {
            rt::message_box("系统错误！", "数据库连接失败！\r\n请配置数据库连接\n");
            // Leaves windows at 0, so is_running is false after start and the run goes straight to
            // its end.
            return;
        }
        // Set before the halt, so that it is the halt and not a missing window that ends the run.
        windows = 1;
        if (halt_in_open) {
            rt::trigger_event(*this, "ue_assert");
            g_log.push_back("after the halt"); // never
        }
    }
    void close() override { g_log.push_back("close"); }
    void destroy() override {
        g_log.push_back("destroy");
        // Frees the system objects, which puts "sqlca freed" after "destroy" in the log.
        rt::Application::destroy();
    }
    void ue_later() { g_log.push_back("ue_later"); }
    void ue_assert() { halt_close(); }

    bool fail_connection{false};
    bool halt_in_open{false};
    std::size_t windows{0};
};

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        runtime.libraries().add("vqmain", [](rt::Library& lib) {
            lib.add_class<vqmain>("vqmain", "application")
                .event("ue_later", &vqmain::ue_later)
                .event("ue_assert", &vqmain::ue_assert);
            rt::globals().declare_auto("gnu_dwfunction", "n_dwfunction");
        });
        runtime.libraries().add("database", [](rt::Library& lib) {
            lib.add_class<transaction>("transaction", "nonvisualobject")
                .event("constructor", &transaction::constructor)
                .event("destructor", &transaction::destructor);
        });
        runtime.libraries().add("statdw", [](rt::Library& lib) {
            lib.add_class<n_service>("n_dwfunction", "nonvisualobject")
                .event("constructor", &n_service::constructor);
        });
        // The class is looked up by its registered name, so the libraries must be added before
        // this.
        app = rt::create_object_as<vqmain>("vqmain");
        // The counter reads through app, so nothing may ask for the window count once TearDown has
        // reset it.
        runtime.set_window_counter([this] { return app->windows; });
    }
    void TearDown() override { app.reset(); }

    // Declared first because front is obtained from it, and so that it outlives the other members.
    rt::Runtime runtime;
    rt::HeadlessFrontEnd& front = runtime.install_front_end<rt::HeadlessFrontEnd>();
    std::unique_ptr<vqmain> app;
};

TEST_F(ApplicationTest, FailedOpenLeavesNoWindowSoTheRunEnds) {
    app->fail_connection = true;
    // Must be queued before run, since open shows the message box during that call.
    front.answer({1, "系统错误！", std::nullopt});
    app->run("/autorun");
    // The service comes first because automatic globals are made before create. ue_later still
    // runs before close although no window was opened.
    EXPECT_EQ(g_log, (std::vector<std::string>{"gnu_dwfunction made", "create",
                                               "sqlca made; message there, error missing", "open /autorun",
                                               "gnu_dwfunction there", "ue_later", "close", "destroy",
                                               "sqlca freed; sqlda there, message there"}));
    EXPECT_TRUE(app->has_ended());
    EXPECT_EQ(app->app_name(), "vqmain");
    EXPECT_EQ(rt::application(), app.get());
    // Covers both ways of going: destroy frees the five system objects, and the release of the
    // globals at the end takes the service.
    for (const char* name : {"message", "sqlca", "sqlda", "sqlsa", "error", "gnu_dwfunction"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(holds(name));
    }
    EXPECT_EQ(front.boxes().size(), 1u);
}

TEST_F(ApplicationTest, SystemObjectsExistFromCreateToDestroy) {
    // Uses start instead of run, so the test can look at the objects while the application is
    // still running.
    EXPECT_TRUE(app->start(""));
    EXPECT_TRUE(app->is_running());
    EXPECT_NE(rt::message(), nullptr);
    EXPECT_TRUE(rt::globals().object("error")->is_a("error"));
    EXPECT_TRUE(rt::globals().object("sqlda")->is_a("dynamicdescriptionarea"));
    EXPECT_TRUE(rt::globals().object("sqlsa")->is_a("dynamicstagingarea"));
    // The last window closes.
    app->windows = 0;
    // Losing the last window only makes is_running false; close and destroy wait for end.
    EXPECT_FALSE(app->is_running());
    app->end();
    app->end(); // once only
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "close"), 1);
    EXPECT_EQ(rt::message(), nullptr);
}

TEST_F(ApplicationTest, HaltCloseRunsCloseThenEndsEverything) {
    app->halt_in_open = true;
    app->run("");
    // Neither "after the halt" nor "ue_later" appears. destroy still runs after the halt, and
    // close runs once, from halt_close.
    EXPECT_EQ(g_log, (std::vector<std::string>{"gnu_dwfunction made", "create",
                                               "sqlca made; message there, error missing", "open ",
                                               "gnu_dwfunction there", "close", "destroy",
                                               "sqlca freed; sqlda there, message there"}));
    EXPECT_TRUE(runtime.loop().is_halted());
    EXPECT_EQ(runtime.loop().pending_count(), 0u); // ue_later never runs
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(ApplicationTest, HaltInsideANestedLoopUnwindsToTheRun) {
    app->start("");
    bool after_halt = false;
    // The signal has to pass through the dispatch and the nested loop, destroying modal on its
    // way, before it arrives here.
    EXPECT_THROW(
        {
            rt::EventLoop::NestedLoop modal(runtime.loop());
            runtime.loop().dispatch(*app, "ue_assert");
            after_halt = true;
        },
        rt::HaltSignal);
    EXPECT_FALSE(after_halt);
    EXPECT_FALSE(app->is_running());
    app->end();
    // halt_close has already run close, so the call to end adds only destroy and the release of
    // the globals.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "close"), 1);
}

} // namespace
