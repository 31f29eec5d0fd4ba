// The application object vqmain: the product title on its properties, the system objects, the
// start-up road from the engine files to the connected transaction and the splash window, and
// the close that ends the engine and the connection.

#include "shell/application.h"

#include "runtime/core/error.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/transaction.h"
#include "runtime/sys/files.h"
#include "shell/window_opener.h"

namespace shell {
namespace {

// Registers the database engine found below the current directory as an ODBC source in the Windows
// registry, connects sqlca through it and opens w_splash. VqMain::open is a chain of steps in
// which each failure shows a message and returns, so later steps do not run, while registry values
// already written stay. The writes go through a replaceable writer, and titles, support contact
// and login come from the settings. VqMain::close ends the engine object and the connection but
// leaves the registry as it is.
constexpr std::string_view driver_list = "HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\ODBCDRIVER";
constexpr std::string_view driver_key = "HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\Adaptive Server Anywhere 8.0";
constexpr std::string_view source_list = "HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBC.INI\\ODBC Data Sources";
constexpr std::string_view app_path_key =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\autodsn100";
// Belongs to the current user, while the four keys above lie under HKEY_LOCAL_MACHINE, which an
// ordinary account normally cannot write. That is why the failure messages ask for a start as
// administrator.
constexpr std::string_view source_key = "HKEY_current_user\\software\\odbc\\odbc.ini\\autodsn100";
// Has to equal the last part of driver_key, since ODBC finds a driver's details by the name in its
// driver list.
constexpr std::string_view driver_name = "Adaptive Server Anywhere 8.0";

constexpr std::string_view error_title = "错误";
constexpr std::string_view rights_title = " 提示";

// The tail the rows B to E share: whom to call.
std::string contact_tail(const Settings& settings) {
    return "如果还不能解决请联系我方客服：" + settings.support_contact + "，帮你解决";
}

// Only shows the message: it ends nothing, so the caller must return by itself.
void stop(std::string_view title, const std::string& text) {
    rt::message_box(title, text, rt::Icon::StopSign, rt::Buttons::OK);
}

rt::Transaction& sqlca() {
    auto* transaction = rt::globals().object_as<rt::Transaction>("sqlca");
    if (transaction == nullptr)
        throw rt::RuntimeError("空对象引用：sqlca");
    return *transaction;
}

// The engine's start line: its path, quoted when it holds a blank so the path stays one word,
// then the switches that start it without a window and with an 8 MB cache.
std::string start_line(const std::string& engine) {
    // For example, C:\My App\win32\dbeng8.EXE becomes "C:\My App\win32\dbeng8.EXE" -Q -c 8m with
    // the quotes, while C:\App\win32\dbeng8.EXE stays unquoted.
    const bool quote = engine.find(' ') != std::string::npos;
    return (quote ? "\"" + engine + "\"" : engine) + " -Q -c 8m";
}

} // namespace

VqMain::VqMain() : m_settings(current_settings()), m_registry_writer(&rt::registry_set) {
    set_app_name("vqmain");
    set_display_name(m_settings.product_title);
    set_dw_message_title(m_settings.product_title);
    set_microhelp_default(m_settings.product_title);
    set_toolbar_frame_title(m_settings.product_title);
    set_toolbar_sheet_title(m_settings.product_title);
    set_toolbar_popmenu_text(m_settings.product_title);
}

void VqMain::set_registry_writer(RegistryWriter writer) {
    // An empty writer selects the real registry again, so write() has a target to call.
    m_registry_writer = writer ? std::move(writer) : RegistryWriter(&rt::registry_set);
}

int VqMain::write(std::string_view key, std::string_view value_name, std::string_view value) {
    return m_registry_writer(key, value_name, rt::RegistryType::String, value);
}

void VqMain::create() {
    set_app_name("vqmain");
    rt::Application::create();
}

void VqMain::open(const std::string& commandline) {
    (void)commandline;
    rt::Globals& g = rt::globals();
    g.create_object("engine");

    const std::string ls_location = rt::current_directory();
    const std::string ls_driver = ls_location + "\\win32\\dbodbc8.dll";
    std::string ls_start = ls_location + "\\win32\\dbeng8.EXE";
    if (!(rt::file_exists(ls_driver) && rt::file_exists(ls_start))) {
        stop(error_title, "系统中没有安装SQL Anywhere的驱动程序，系统将终止运行！");
        return;
    }

    const std::string rights_text =
        " 检查到你系统权限有问题，请点本软件桌面快捷方式，选择以管理员身份运行，如果点了管理员身份运行，"
        "还不能打开请联系我方客服：" +
        m_settings.support_contact + "，帮你解决";
    const std::string administrator = "如果你的系统是Windwos7,Windwos8,windows10系统，请点本软件桌面快捷方式，"
                                      "选择以管理员身份运行即可，";

    int answer = write(driver_list, driver_name, "Installed");
    if (answer == -1) {
        stop(rights_title, rights_text);
        return;
    }
    const int answer2 = write(driver_key, "Driver", ls_driver);
    const int answer3 = write(driver_key, "Setup", ls_driver);
    if (answer2 == -1 || answer3 == -1) {
        stop(rights_title, rights_text);
        return;
    }
    answer = write(source_list, "autodsn100", driver_name);
    if (answer == -1) {
        stop(error_title, "应用程序无法设置ODBC DATA SOURCE名称，系统将终止运行！" + administrator +
                              contact_tail(m_settings));
        return;
    }

    const std::string app_path = rt::current_directory();
    const int ansapp = write(app_path_key, "Path", app_path);
    if (ansapp == -1) {
        stop(error_title, "应用程序无法获取安装路径名，系统将终止运行！" + administrator + contact_tail(m_settings));
        return;
    }

    const std::string db_path = app_path + "\\autodsn100.db";
    ls_start = start_line(ls_start);
    const int answers[] = {
        write(source_key, "driver", ls_driver),   write(source_key, "start", ls_start),
        write(source_key, "autostop", "yes"),     write(source_key, "DataBaseFile", db_path),
        write(source_key, "DataBaseName", "autodsn100"),
    };
    for (int a : answers) {
        if (a == -1) {
            stop(error_title, "应用程序无法设置ODBC.INI细节，系统将终止运行！" + administrator +
                                  contact_tail(m_settings));
            return;
        }
    }

    const std::string odbcstr = "dsn=autodsn100;databasename=autodsn100;databasefile=" + db_path;
    rt::Transaction& transaction = sqlca();
    transaction.set_dbms("odbc");
    transaction.set_database("autodsn100");
    transaction.set_dbparm("connectstring='" + odbcstr + ";uid=" + m_settings.database_user +
                           ";pwd=" + m_settings.database_password + "'");
    // A shared server named in the settings; without one the embedded file, as always.
    transaction.set_server_name(m_settings.database_server);
    transaction.connect();
    if (transaction.sql_code() != 0) {
        // The cause comes first: it says what is wrong (a damaged file, a refused password) and
        // what to do about it; the general lines follow it.
        const std::string cause = transaction.sql_err_text();
        const std::string general = "数据库连接失败！\r\n请配置数据库连接";
        rt::message_box("系统错误！", cause.empty() ? general : cause + "\n" + general);
        return;
    }

    g.create_object("g_api");
    open_window("w_splash");
}

void VqMain::close() {
    rt::Globals& g = rt::globals();
    // Looked up first because open may have stopped at any step; unlike sqlca(), a missing object
    // is passed over here without an error.
    if (g.object("engine") != nullptr)
        g.destroy_object("engine");
    if (auto* transaction = g.object_as<rt::Transaction>("sqlca"))
        transaction->disconnect();
}

} // namespace shell
