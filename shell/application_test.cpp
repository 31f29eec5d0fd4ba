// The start-up road of vqmain in a real working directory: the engine files, the ten registry
// values and the boxes of each failure, the connection through the registered data source and the
// built driver, the splash window it ends with, and the close and destroy that end the run.

#include "shell/application.h"

#include "database/create_database.h"
#include "runtime/core/encoding.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/odbc.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/sql/transaction.h"
#include "runtime/sys/files.h"
#include "runtime/sys/registry.h"
#include "runtime/test/gbk_printing.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/windows.h"
#include "shell/globals.h"
#include "shell/library.h"
#include "shell/window_opener.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rt::test::utf8;

// The same user and password create the test database and fill the settings file, so a default
// Workshop lets the start-up log in, and a test breaks the login by changing one side alone.
constexpr const char* k_user = "vqtestuser0000017";
constexpr const char* k_password = "k3y0f31lowercaselettersanddigit";
// Goes into the settings file and into the expected texts of rows b, c, d and e alike, so those
// comparisons hold only when the box shows the contact line of the settings.
constexpr const char* k_contact = "400-123-4567，QQ:12345";

// The ten registry values of the start-up, in the order it writes them.
struct RegistryEntry {
    const char* key;
    const char* name;
};
// The position is the contract: entry i has number i + 1 in `failing`, `swallowed`, `attempts` and
// `registered`. A change in the start-up's order of writes must be repeated here and in the lists
// of expected values and attempts.
const RegistryEntry k_entries[10] = {
    {"HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\ODBCDRIVER", "Adaptive Server Anywhere 8.0"},
    {"HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\Adaptive Server Anywhere 8.0", "Driver"},
    {"HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\Adaptive Server Anywhere 8.0", "Setup"},
    {"HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBC.INI\\ODBC Data Sources", "autodsn100"},
    {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\autodsn100", "Path"},
    {"HKEY_current_user\\software\\odbc\\odbc.ini\\autodsn100", "driver"},
    {"HKEY_current_user\\software\\odbc\\odbc.ini\\autodsn100", "start"},
    {"HKEY_current_user\\software\\odbc\\odbc.ini\\autodsn100", "autostop"},
    {"HKEY_current_user\\software\\odbc\\odbc.ini\\autodsn100", "DataBaseFile"},
    {"HKEY_current_user\\software\\odbc\\odbc.ini\\autodsn100", "DataBaseName"},
};

// The number (1 to 10) of a registry write, 0 for one the start-up must not make.
int entry_number(std::string_view key, std::string_view name) {
    for (int i = 0; i < 10; ++i) {
        // The match is exact, upper and lower case included, so "HKEY_current_user\\software" must
        // be spelt by the start-up just as in the table. Number 2 and number 3 share a key and are
        // told apart by the name alone.
        if (key == k_entries[i].key && name == k_entries[i].name)
            return i + 1;
    }
    return 0;
}

const std::string k_row_a = "系统中没有安装SQL Anywhere的驱动程序，系统将终止运行！";
// The leading blank belongs to the expected text, as it does in the title " 提示" that goes with
// this row; the comparisons are exact.
const std::string k_row_b = std::string(" 检查到你系统权限有问题，请点本软件桌面快捷方式，选择以管理员身份运行，如果点了管理员身份运行，"
                                        "还不能打开请联系我方客服：") +
                            k_contact + "，帮你解决";
// Shared end of rows c, d and e. It has to stay above them: these strings are built at run time in
// the order of their definitions, and a row defined earlier would append a string not yet
// constructed.
const std::string k_admin_tail = std::string("如果你的系统是Windwos7,Windwos8,windows10系统，请点本软件桌面快捷方式，"
                                             "选择以管理员身份运行即可，如果还不能解决请联系我方客服：") +
                                 k_contact + "，帮你解决";
const std::string k_row_c = "应用程序无法设置ODBC DATA SOURCE名称，系统将终止运行！" + k_admin_tail;
const std::string k_row_d = "应用程序无法获取安装路径名，系统将终止运行！" + k_admin_tail;
const std::string k_row_e = "应用程序无法设置ODBC.INI细节，系统将终止运行！" + k_admin_tail;
// A failed connection: the database's text first, then the general lines.
std::string row_f(const std::string& cause) {
    // The line breaks differ on purpose of the comparison: a lone \n follows the database's text,
    // \r\n parts the two general lines.
    return cause + "\n数据库连接失败！\r\n请配置数据库连接";
}

// A working directory as set-up leaves it: the built driver and engine in win32, the settings
// file and a database with the settings' user. A test takes away what it needs missing.
struct WorkshopOptions {
    std::string folder = "work";
    bool driver = true;
    bool engine = true;
    bool database = true;
    // Reaches the settings file only; the database is created with k_password whatever stands
    // here. Another value therefore gives a login the database refuses.
    std::string settings_password = k_password;
    std::string server; // the settings' database_server
};

class Workshop {
public:
    // Builds the directory completely before any test enters it. The default argument makes a
    // plain `Workshop workshop;` the healthy case, and each option turned off leaves out one file.
    explicit Workshop(const WorkshopOptions& options = {}) {
        std::string pattern = (fs::temp_directory_path() / "vqmain_startup_XXXXXX").string();
        // mkdtemp replaces the six X in the buffer itself, hence the writable string. Each
        // Workshop gets a fresh directory of its own, so the cases of a loop can't see each
        // other's files.
        m_root = ::mkdtemp(pattern.data());
        m_dir = m_root / options.folder;
        // Makes the missing parents too, which a nested folder such as "car shop/work dir" needs,
        // and leaves win32 in place even when neither file is copied into it.
        fs::create_directories(m_dir / "win32");
        if (options.driver)
            fs::copy_file(VQ_DRIVER_FILE, m_dir / "win32" / "dbodbc8.dll");
        if (options.engine)
            fs::copy_file(VQ_ENGINE_FILE, m_dir / "win32" / "dbeng8.EXE");
        shell::Settings settings;
        settings.product_title = "测试产品 V20170207";
        settings.support_contact = k_contact;
        settings.shop_title = "测试汽车维修厂";
        settings.database_user = k_user;
        settings.database_password = options.settings_password;
        settings.database_server = options.server;
        // A non-fatal check, since a constructor can't use the ASSERT forms: they return a
        // value-less `return`, which ends only functions that return void. A failure here is
        // reported and the test goes on.
        EXPECT_TRUE(shell::write_settings(m_dir / shell::settings_file_name, settings));
        if (options.database) {
            // The script's table vq_probe gives the tests something to insert into once connected.
            // The quick password cost is passed because nearly every test, and each round of the
            // loops, creates a database.
            rt::sql::Status s = db::create_database((m_dir / "autodsn100.db").string(),
                                                    "CREATE TABLE vq_probe (x integer);", k_user, k_password, db::quick_password_cost);
            EXPECT_TRUE(s.is_ok()) << utf8(s.text);
        }
    }
    ~Workshop() {
        std::error_code ec;
        // Removes m_root rather than m_dir, so that the parents of a nested folder go as well. The
        // error code form doesn't throw on a failed removal, which in a destructor would end the
        // process.
        fs::remove_all(m_root, ec);
    }
    Workshop(const Workshop&) = delete;
    Workshop& operator=(const Workshop&) = delete;

    const fs::path& dir() const { return m_dir; }

private:
    fs::path m_root;
    fs::path m_dir;
};

// One run of the application in the current directory: the runtime with vqmain, a headless front
// end that answers every box with its default and records it, a registry writer that records each
// write and fails (or swallows: answers 1 and writes nothing) the chosen ones, and a splash
// opener that records what it opens, or else the window toolkit that opens it.
enum class Splash { Recorded, Opened };

// Must be created after `enter`: the constructor takes the current settings, and the start-up
// works on the current directory. A test sets `failing` or `swallowed` between the construction
// and `start`, since the writer looks at them at each write.
class AppRun {
public:
    explicit AppRun(Splash splash = Splash::Recorded) {
        // Without a script for each box the tests still run through; what was shown is checked
        // afterwards from `boxes()`.
        front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
        rt::install_sql_classes(runtime);
        if (splash == Splash::Opened)
            rt::install_ui(runtime);
        runtime.libraries().add("vqmain", &register_vqmain);
        shell::declare_globals(runtime, shell::current_settings());
        app = rt::create_object_as<shell::VqMain>("vqmain");
        // The writer holds `this`, as the splash opener does, so an AppRun must stay at its
        // address; that is why copying is deleted.
        app->set_registry_writer([this](std::string_view key, std::string_view name, rt::RegistryType type,
                                        std::string_view value) {
            const int number = entry_number(key, name);
            // A write outside the table fails the test with its key and name, and is then recorded
            // as 0, which also spoils the comparison with the expected attempts.
            EXPECT_NE(number, 0) << utf8(key) << " " << utf8(name);
            // Recorded before the outcome is chosen, so `attempts` holds failed and swallowed
            // writes too. With `failing` {2} the list is 1, 2, 3 although only 1 and 3 reach the
            // registry.
            attempts.push_back(number);
            // Failing is looked at first: a number in both sets answers -1.
            if (failing.count(number))
                return -1;
            if (swallowed.count(number))
                return 1;
            return rt::registry_set(key, name, type, value);
        });
        if (splash == Splash::Recorded) {
            shell::set_window_opener([this](std::string_view window_class) {
                opened.emplace_back(window_class);
                return 1;
            });
        }
    }
    // The application object goes while the runtime still stands, because members are destroyed
    // only after this body. The opener is taken back since it captured this AppRun and is held
    // outside it.
    ~AppRun() {
        if (app)
            rt::destroy_object(std::move(app));
        shell::set_window_opener(nullptr);
    }
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    // Dereferences without a check, so it may be used only while the global exists: after the
    // close event it still does, after `end` it doesn't.
    rt::Transaction& sqlca() const { return *rt::globals().object_as<rt::Transaction>("sqlca"); }
    bool holds(std::string_view global) const { return rt::globals().object(global) != nullptr; }

    rt::Runtime runtime;
    // Its initializer uses `runtime`, so it has to be declared after it; members are initialized
    // in the order of declaration. The reference points to the front end installed in that
    // runtime.
    rt::HeadlessFrontEnd& front = runtime.install_front_end<rt::HeadlessFrontEnd>();
    std::unique_ptr<shell::VqMain> app;
    std::set<int> failing;
    std::set<int> swallowed;
    std::vector<int> attempts;
    std::vector<std::string> opened;
};

// Both ends are included: numbers(1, 3) gives 1, 2, 3.
std::vector<int> numbers(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back(i);
    return v;
}

class StartupTest : public testing::Test {
protected:
    static void SetUpTestSuite() { rt::sql::install_odbc_interface(); }

    void SetUp() override { m_previous = fs::current_path(); }
    // Also called by hand at the end of each round of a loop. It leaves the directory and closes
    // the registry file before the round's Workshop removes both, and running it again after the
    // test is harmless because m_previous keeps the directory from SetUp.
    void TearDown() override {
        fs::current_path(m_previous);
        // The registry object is shared by the whole process, so a failure planted by one test
        // would otherwise stop the writes of the next.
        rt::Registry::application().clear_write_failures();
        rt::Registry::application().close();
    }

    // Makes `workshop` the current directory, with its own registry file.
    void enter(const Workshop& workshop) {
        fs::current_path(workshop.dir());
        // A fatal failure here ends only `enter`, not the test that called it.
        ASSERT_TRUE(rt::Registry::application().open(workshop.dir() / "registry.txt"));
    }

    // Takes the number counted from 1, as in `attempts`; number 5 reads k_entries[4]. An empty
    // optional means that the value was not written.
    static std::optional<std::string> registered(int number) {
        return rt::registry_get(k_entries[number - 1].key, k_entries[number - 1].name);
    }

    // The start-up failed with exactly one box: nothing connected, no API object, no splash.
    static void expect_stopped(const AppRun& run, const std::string& title, const std::string& text, rt::Icon icon) {
        // Fatal, because the next line takes the first box and there may be none. It leaves this
        // helper only, and the caller goes on with its own checks.
        ASSERT_EQ(run.front.boxes().size(), 1u);
        const rt::MessageBoxRequest& box = run.front.boxes()[0].request;
        EXPECT_EQ(box.title, title);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.icon, icon);
        EXPECT_EQ(box.buttons, rt::Buttons::OK);
        EXPECT_FALSE(run.sqlca().is_connected());
        EXPECT_FALSE(run.holds("g_api"));
        EXPECT_TRUE(run.holds("engine")); // made first, kept on a failure
        EXPECT_TRUE(run.opened.empty());
        EXPECT_FALSE(run.app->is_running());
    }

    fs::path m_previous;
};

TEST_F(StartupTest, TheWholeRoadConnectsAndOpensTheSplashWindow) {
    Workshop workshop;
    enter(workshop);
    AppRun run;
    run.app->start("");

    EXPECT_TRUE(run.front.boxes().empty());
    EXPECT_EQ(run.attempts, numbers(1, 10));
    // Asked of the runtime after the directory change, not taken from the Workshop, so that both
    // sides of the comparison spell the path alike even where the temporary directory is reached
    // through a link.
    const std::string location = rt::current_directory();
    const std::string driver = location + "\\win32\\dbodbc8.dll";
    const std::string expected[10] = {"Installed",
                                      driver,
                                      driver,
                                      "Adaptive Server Anywhere 8.0",
                                      location,
                                      driver,
                                      location + "\\win32\\dbeng8.EXE -Q -c 8m",
                                      "yes",
                                      location + "\\autodsn100.db",
                                      "autodsn100"};
    // expected[0] belongs to number 1, hence the i - 1; the trace names the number of the value
    // that differs.
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(registered(i), expected[i - 1]);
    }

    rt::Transaction& sqlca = run.sqlca();
    EXPECT_TRUE(sqlca.is_connected()) << utf8(sqlca.sql_err_text());
    EXPECT_EQ(sqlca.dbms(), "odbc");
    EXPECT_EQ(sqlca.database(), "autodsn100");
    EXPECT_EQ(sqlca.dbparm(), "connectstring='dsn=autodsn100;databasename=autodsn100;databasefile=" + location +
                                  "\\autodsn100.db;uid=" + k_user + ";pwd=" + k_password + "'");
    EXPECT_FALSE(sqlca.auto_commit());
    // Goes beyond the connected flag: the insert shows that the connection reaches the database
    // that the Workshop created, since vq_probe exists there.
    EXPECT_EQ(sqlca.execute("insert into vq_probe (x) values (1)"), 0) << utf8(sqlca.sql_err_text());
    EXPECT_TRUE(run.holds("engine"));
    EXPECT_TRUE(run.holds("g_api"));
    EXPECT_EQ(run.opened, std::vector<std::string>{"w_splash"});
}

TEST_F(StartupTest, TheSplashWindowOpensAndTheRunGoesOnUntilItCloses) {
    Workshop workshop;
    enter(workshop);
    AppRun run(Splash::Opened);
    EXPECT_TRUE(run.app->start(""));
    EXPECT_TRUE(run.front.boxes().empty());
    // With the toolkit installed no opener is set, so `opened` stays empty and the window itself
    // is looked up instead.
    rt::Window* splash = rt::window_instance("w_splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(run.app->is_running());
    // Closing the splash window is what ends the running state here; `end` comes afterwards and
    // takes the global sqlca away.
    EXPECT_EQ(rt::close(*splash), 1);
    EXPECT_FALSE(run.app->is_running());
    run.app->end();
    EXPECT_FALSE(run.holds("sqlca"));
    EXPECT_TRUE(run.front.boxes().empty());
}

TEST_F(StartupTest, TheApplicationCarriesTheProductTitle) {
    Workshop workshop;
    enter(workshop);
    AppRun run;
    const shell::VqMain& app = *run.app;
    // Read before `start`, so the titles must already be set when the object is created; the
    // application name is checked after it.
    for (const std::string* title : {&app.display_name(), &app.dw_message_title(), &app.microhelp_default(),
                                     &app.toolbar_frame_title(), &app.toolbar_sheet_title(),
                                     &app.toolbar_popmenu_text()})
        EXPECT_EQ(*title, "测试产品 V20170207");
    run.app->start("");
    EXPECT_EQ(run.app->app_name(), "vqmain");
}

TEST_F(StartupTest, WithoutBothEngineFilesRowAAndTheRegistryIsUntouched) {
    struct Case {
        const char* name;
        WorkshopOptions options;
    };
    const Case cases[] = {
        {"no win32 folder", {}},
        {"driver only", {.engine = false}},
        {"engine only", {.driver = false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workshop workshop(c.options);
        // The options can't express a missing folder, as the constructor creates win32 in any
        // case, so the folder is removed afterwards from a complete Workshop.
        if (std::string_view(c.name) == "no win32 folder")
            fs::remove_all(workshop.dir() / "win32");
        enter(workshop);
        AppRun run;
        run.app->start("");
        expect_stopped(run, "错误", k_row_a, rt::Icon::StopSign);
        EXPECT_TRUE(run.attempts.empty());
        // `enter` has already opened this path, so a missing file shows that opening creates
        // nothing and that no value was saved.
        EXPECT_FALSE(fs::exists(workshop.dir() / "registry.txt"));
        TearDown();
    }
}

TEST_F(StartupTest, AFailedRegistryWriteShowsItsRowOnceAfterTheWritesOfItsStep) {
    struct Case {
        std::set<int> failing;
        const char* title;
        const std::string* text;
        std::vector<int> attempted;
    };
    // The attempted lists show where the start-up looks at its results. Writes 1, 4 and 5 each
    // stop it at once; 2 and 3 are both made before the answer counts, and so are 6 to 10. That's
    // why {2, 3} and {6, 10} still give one box.
    const Case cases[] = {
        {{1}, " 提示", &k_row_b, {1}},
        {{2}, " 提示", &k_row_b, numbers(1, 3)},
        {{3}, " 提示", &k_row_b, numbers(1, 3)},
        {{2, 3}, " 提示", &k_row_b, numbers(1, 3)},
        {{4}, "错误", &k_row_c, numbers(1, 4)},
        {{5}, "错误", &k_row_d, numbers(1, 5)},
        {{6}, "错误", &k_row_e, numbers(1, 10)},
        {{7}, "错误", &k_row_e, numbers(1, 10)},
        {{8}, "错误", &k_row_e, numbers(1, 10)},
        {{9}, "错误", &k_row_e, numbers(1, 10)},
        {{10}, "错误", &k_row_e, numbers(1, 10)},
        {{6, 10}, "错误", &k_row_e, numbers(1, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.failing));
        Workshop workshop;
        enter(workshop);
        AppRun run;
        run.failing = c.failing;
        run.app->start("");
        expect_stopped(run, c.title, *c.text, rt::Icon::StopSign);
        EXPECT_EQ(run.attempts, c.attempted);
        // What was written before the failure stays written; nothing after it is.
        for (int i = 1; i <= 10; ++i) {
            SCOPED_TRACE(i);
            // For {6} all ten are attempted and all but 6 must be present; for {4} the values 1 to
            // 3 are present and 4 to 10 are absent.
            const bool written = std::count(c.attempted.begin(), c.attempted.end(), i) && !c.failing.count(i);
            EXPECT_EQ(registered(i).has_value(), written);
        }
        TearDown();
    }
}

TEST_F(StartupTest, NoRightToTheMachineKeysStopsAtTheFirstValue) {
    Workshop workshop;
    enter(workshop);
    // Here the registry refuses the write, not the recording writer, so the answer of
    // `registry_set` itself is what stops the start-up.
    rt::Registry::application().fail_writes_under("HKEY_LOCAL_MACHINE");
    AppRun run;
    run.app->start("");
    expect_stopped(run, " 提示", k_row_b, rt::Icon::StopSign);
    EXPECT_EQ(run.attempts, std::vector<int>{1});
    // Numbers 6 to 10 are the ones under the user's key, and the stop at number 1 comes before
    // them.
    EXPECT_FALSE(rt::Registry::application().has_key("HKEY_CURRENT_USER\\software"));
}

TEST_F(StartupTest, AFailedConnectionShowsTheDatabasesOwnText) {
    struct Case {
        const char* name;
        WorkshopOptions options;
        std::set<int> swallowed; // answered 1 but not written
        const char* says;        // a part of the database's text
    };
    // A swallowed write looks like a success, so the start-up goes through all ten and the gap
    // shows only when connecting: without 4 the data source name isn't found, without 2 its driver
    // isn't.
    const Case cases[] = {
        {"wrong password", {.settings_password = "another31lowercaselettersordigit"}, {}, "用户"},
        {"missing database file", {.database = false}, {}, "autodsn100.db"},
        {"unregistered data source", {}, {4}, "未发现数据源名称 autodsn100"},
        {"driver not installed", {}, {2}, "未安装"},
        // A server named in the settings that cannot be reached: the server library's own text.
        {"unreachable server", {.server = "care@/nonexistent-vq-socket:5432/workshop"}, {}, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workshop workshop(c.options);
        enter(workshop);
        AppRun run;
        run.swallowed = c.swallowed;
        run.app->start("");
        // The expected box is built from the text the transaction holds, which shows that the box
        // passes it on unchanged; `says` then checks that the text names the right cause.
        const std::string text = run.sqlca().sql_err_text();
        expect_stopped(run, "系统错误！", row_f(text), rt::Icon::Information);
        EXPECT_EQ(run.attempts, numbers(1, 10));
        EXPECT_EQ(run.sqlca().sql_db_code(), 10005);
        EXPECT_NE(text.find(c.says), std::string::npos) << utf8(text);
        // Both passwords are searched for, the database's own and the one from the settings, as
        // they differ in the first case. Neither may appear in a box the user sees.
        for (const std::string& password : {std::string(k_password), c.options.settings_password})
            EXPECT_EQ(run.front.boxes()[0].request.text.find(password), std::string::npos);
        TearDown();
    }
}

TEST_F(StartupTest, ADamagedDatabaseFileFailsTheConnection) {
    Workshop workshop({.database = false});
    // The temporary stream is closed at the end of the statement, so all 4096 bytes are on disk
    // before the start-up opens the file.
    std::ofstream(workshop.dir() / "autodsn100.db") << std::string(4096, 'x');
    enter(workshop);
    AppRun run;
    run.app->start("");
    const std::string text = run.sqlca().sql_err_text();
    expect_stopped(run, "系统错误！", row_f(text), rt::Icon::Information);
    EXPECT_FALSE(text.empty());
}

// Pages overwritten in the middle of a database that opens and logs users in as before: the start
// refuses it, says which file and what to do, and leaves every byte of it as it was.
TEST_F(StartupTest, ADatabaseDamagedInItsMiddleIsRefusedAndLeftAsItWas) {
    Workshop workshop;
    const fs::path file = workshop.dir() / "autodsn100.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // 20000 rows with values up to 20000060000 make the file grow over many pages, so that
        // there is a middle to damage far from the first pages.
        ASSERT_EQ(sqlite3_exec(db,
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                               "INSERT INTO vq_probe (x) SELECT i * 1000003 FROM n",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const auto size = fs::file_size(file);
    ASSERT_GT(size, 40u * 4096u);
    {
        // Opened for reading and writing together, since a stream opened for output alone would
        // empty the file.
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        // The integer divisions round down to the start of a page: a file of 101 pages gives 101 /
        // 2 = 50, so writing begins at 50 * 4096 = 204800 and covers three whole pages.
        out.seekp(static_cast<std::streamoff>(size / 4096 / 2 * 4096));
        out << std::string(3 * 4096, '\xA5');
    }
    // Opens the file anew at each call, so the second call sees what the run left on disk.
    const auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string damaged = bytes();

    enter(workshop);
    AppRun run;
    run.app->start("");
    const std::string text = run.sqlca().sql_err_text();
    expect_stopped(run, "系统错误！", row_f(text), rt::Icon::Information);
    EXPECT_EQ(run.sqlca().sql_db_code(), 10005);
    for (const char* part : {"数据库文件已损坏", "autodsn100.db", "用最近的备份替换它"})
        EXPECT_NE(text.find(part), std::string::npos) << utf8(text);
    // rfind with position 0 can match only at the very start, so 0 means that the box begins with
    // these words.
    EXPECT_EQ(run.front.boxes()[0].request.text.rfind("数据库文件已损坏", 0), 0u) << "what is wrong is read first";
    // Ended before the bytes are compared, so that anything written while closing would be seen as
    // well.
    run.app->end();
    // Compared inside EXPECT_TRUE so that a difference doesn't print two whole binary files.
    EXPECT_TRUE(bytes() == damaged) << "the damaged file was written to";
    std::error_code ec;
    // For a missing file file_size returns the largest value and sets the error code, so `!ec`
    // makes the condition false; an existing but empty log gives 0 > 0, false too. Only a log with
    // content fails.
    EXPECT_EQ(fs::file_size(file.string() + "-wal", ec) > 0 && !ec, false) << "a log to fold into it later";
}

TEST_F(StartupTest, AWorkingDirectoryWithBlanksQuotesTheEnginePath) {
    Workshop workshop({.folder = "car shop/work dir"});
    enter(workshop);
    AppRun run;
    run.app->start("");
    EXPECT_TRUE(run.front.boxes().empty());
    const std::string location = rt::current_directory();
    // The quotes enclose the path of the engine alone, with the switches outside them; the plain
    // location in number 5 stays unquoted despite its blanks.
    EXPECT_EQ(registered(7), "\"" + location + "\\win32\\dbeng8.EXE\" -Q -c 8m");
    EXPECT_EQ(registered(5), location);
    EXPECT_TRUE(run.sqlca().is_connected()) << utf8(run.sqlca().sql_err_text());
}

TEST_F(StartupTest, StartingTwiceWritesEverythingAgainAndConnectsAgain) {
    Workshop workshop;
    enter(workshop);
    {
        // The inner block destroys the first application and its runtime before the second is
        // made, while the registry file and the database stay as they were.
        AppRun first;
        first.app->run("");
        EXPECT_TRUE(first.front.boxes().empty());
    }
    // A value changed in between is written over, not compared.
    ASSERT_EQ(rt::registry_set(k_entries[4].key, k_entries[4].name, rt::RegistryType::String, "C:\\old"), 1);
    AppRun second;
    second.app->start("");
    EXPECT_TRUE(second.front.boxes().empty());
    EXPECT_EQ(second.attempts, numbers(1, 10));
    // Number 5 is k_entries[4], the value overwritten with another path just before.
    EXPECT_EQ(registered(5), rt::current_directory());
    EXPECT_TRUE(second.sqlca().is_connected());
    EXPECT_EQ(second.opened, std::vector<std::string>{"w_splash"});
}

TEST_F(StartupTest, CloseDestroysTheEngineAndDisconnectsWithoutABox) {
    for (bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "after the connection" : "after a failed connection");
        Workshop workshop({.database = connected});
        enter(workshop);
        AppRun run;
        run.app->start("");
        ASSERT_EQ(run.sqlca().is_connected(), connected);
        // The failed connection has already shown its box; clearing it leaves only what the close
        // event shows.
        run.front.clear();
        rt::trigger_event(*run.app, "close");
        EXPECT_FALSE(run.holds("engine"));
        // The event breaks the connection but keeps the object, which `sqlca` relies on here.
        EXPECT_FALSE(run.sqlca().is_connected());
        EXPECT_TRUE(run.front.boxes().empty());
        TearDown();
    }
}

// The system objects, each replaced by one that logs which of the others are still there when it
// is destroyed.
std::vector<std::string> g_destroyed;

std::string still_held() {
    std::string held;
    // The names are listed in this fixed order whatever the order of destruction, so the expected
    // strings always have message first.
    for (const char* name : {"message", "sqlca", "sqlda", "sqlsa", "error"})
        if (rt::globals().object(name) != nullptr)
            held += std::string(" ") + name;
    return held;
}

template <class Base> class Probe : public Base {
public:
    // An object doesn't list itself in the expected log, so its global must already read as empty
    // when this event runs.
    void destructor() { g_destroyed.push_back(this->class_name() + ":" + still_held()); }
};

TEST_F(StartupTest, DestroyFreesTheSystemObjectsInOrderSkippingAnEmptyOne) {
    Workshop workshop;
    enter(workshop);
    AppRun run;
    // Each probe inherits from the system class it stands in for, so it can take that global's
    // place, and adds only the logging event.
    run.runtime.libraries().add("probes", [](rt::Library& lib) {
        lib.add_class<Probe<rt::Message>>("probe_message", "message")
            .event("destructor", &Probe<rt::Message>::destructor);
        lib.add_class<Probe<rt::Transaction>>("probe_sqlca", "transaction")
            .event("destructor", &Probe<rt::Transaction>::destructor);
        lib.add_class<Probe<rt::DynamicDescriptionArea>>("probe_sqlda", "dynamicdescriptionarea")
            .event("destructor", &Probe<rt::DynamicDescriptionArea>::destructor);
        lib.add_class<Probe<rt::DynamicStagingArea>>("probe_sqlsa", "dynamicstagingarea")
            .event("destructor", &Probe<rt::DynamicStagingArea>::destructor);
        lib.add_class<Probe<rt::ErrorObject>>("probe_error", "error")
            .event("destructor", &Probe<rt::ErrorObject>::destructor);
    });
    run.app->start("");
    rt::Globals& g = rt::globals();
    for (const char* name : {"message", "sqlca", "sqlda", "sqlsa", "error"})
        g.create_object(name, std::string("probe_") + name);
    // Leaves one global empty before the destroy event, which has to pass over it and still free
    // the others.
    g.destroy_object("sqlda");
    // Drops what replacing the objects and destroying sqlda may have logged, so that the list
    // starts with the destroy event.
    g_destroyed.clear();
    rt::trigger_event(*run.app, "destroy");
    // Read as class and remaining objects: when sqlca goes, message, sqlsa and error are left;
    // then sqlsa goes, then error, and message goes last with nothing after its colon.
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"probe_sqlca: message sqlsa error",
                                                     "probe_sqlsa: message error", "probe_error: message",
                                                     "probe_message:"}));
    EXPECT_TRUE(run.front.boxes().empty());
}

} // namespace
