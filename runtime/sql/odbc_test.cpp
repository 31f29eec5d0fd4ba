// The "odbc" interface's data sources: what the registry must hold for one, the database file it
// resolves to, and the failures that say what is missing without naming the password.

#include "runtime/sql/odbc.h"

#include "runtime/sql/transaction.h"
#include "runtime/sys/registry.h"
#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

namespace rt::sql {
namespace {

// Checks the lookup, the path resolution and the driver manager against registry entries that the
// tests write themselves. The registry is closed around each test, and the tests count on that to
// drop earlier entries. register_source writes a complete source; the tests resolve it, leave out
// parts of it, or try to connect with a driver file that is not expected to exist. The last test
// goes through a Transaction and so depends on process-wide settings that it must put back. Key
// spellings here differ in case from those the lookup uses, which exercises case-insensitive
// matching.
constexpr const char* source_key = "HKEY_current_user\\software\\odbc\\odbc.ini\\autodsn100";
constexpr const char* list_key = "HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBC.INI\\ODBC Data Sources";
constexpr const char* driver_key = "HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\Adaptive Server Anywhere 8.0";

class OdbcTest : public testing::Test {
protected:
    void SetUp() override { Registry::application().close(); }
    void TearDown() override { Registry::application().close(); }

    // A failed ASSERT_EQ returns from this helper only; the calling test is marked as failed but
    // runs on.
    static void set(const char* key, const char* name, const std::string& value) {
        ASSERT_EQ(registry_set(key, name, RegistryType::String, value), 1);
    }
    // The data source as the application's start-up registers it.
    static void register_source() {
        set(driver_key, "Driver", "/opt/shop\\win32\\dbodbc8.dll");
        set(list_key, "autodsn100", "Adaptive Server Anywhere 8.0");
        set(source_key, "driver", "/opt/shop\\win32\\dbodbc8.dll");
        set(source_key, "DataBaseFile", "/opt/shop\\autodsn100.db");
    }
    // The upper-case "ODBC" and the mixed-case name differ from the registered spelling on purpose
    // of the lookup's case rules, and the password is a distinctive text that failure messages can
    // be searched for.
    static ConnectRequest request(std::string file = "") {
        ConnectRequest r;
        r.dbms = "ODBC";
        r.data_source = "AutoDSN100";
        r.database_file = std::move(file);
        r.user_id = "dba";
        r.password = "secret-password";
        return r;
    }
};

TEST_F(OdbcTest, ARegisteredSourceResolvesToItsDatabaseFile) {
    register_source();
    DataSource source;
    ASSERT_TRUE(find_data_source("autodsn100", source).is_ok());
    EXPECT_EQ(source.driver_name, "Adaptive Server Anywhere 8.0");
    EXPECT_EQ(source.driver_file, "/opt/shop\\win32\\dbodbc8.dll");

    // The data source's file, unless the connect string names one; Windows-style paths mapped.
    ConnectRequest from_source = request();
    // The request names no file, so the source's "/opt/shop\autodsn100.db" is taken and its
    // backslash mapped, giving "/opt/shop/autodsn100.db".
    ASSERT_TRUE(resolve_data_source(from_source).is_ok());
    EXPECT_EQ(from_source.database_file, "/opt/shop/autodsn100.db");
    ConnectRequest from_string = request("/srv/other\\shop.db");
    ASSERT_TRUE(resolve_data_source(from_string).is_ok());
    EXPECT_EQ(from_string.database_file, "/srv/other/shop.db");

    // Another interface is not the driver manager's affair.
    ConnectRequest other = request("x.db");
    // The data source is still a registered one, so only the interface name keeps "x.db" from
    // being touched.
    other.dbms = "sqlite";
    EXPECT_TRUE(resolve_data_source(other).is_ok());
    EXPECT_EQ(other.database_file, "x.db");
}

TEST_F(OdbcTest, WhatIsMissingFailsTheConnection) {
    struct Entry {
        const char* key;
        const char* name;
        const char* value;
    };
    const Entry entries[] = {
        {driver_key, "Driver", "/opt/shop\\win32\\dbodbc8.dll"},
        {list_key, "autodsn100", "Adaptive Server Anywhere 8.0"},
        {source_key, "driver", "/opt/shop\\win32\\dbodbc8.dll"},
        {source_key, "DataBaseFile", "/opt/shop\\autodsn100.db"},
    };
    struct Case {
        const char* name;
        const char* left_out_key;
        const char* left_out_name; // null: every value of the key
        const char* says;
    };
    // Leaving out both values of the source key means that the key itself does not exist. In the
    // last case the key still exists through its "driver" value, so find_data_source succeeds and
    // the failure comes from resolve_data_source.
    const Case cases[] = {
        {"no per-user source", source_key, nullptr, "未发现数据源名称 AutoDSN100"},
        {"not in the machine's list", list_key, "autodsn100", "未发现数据源名称"},
        {"driver not installed", driver_key, "Driver", "未安装"},
        {"no database file", source_key, "DataBaseFile", "未指定数据库文件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case has to clear what the case before it
        // registered.
        Registry::application().close();
        for (const Entry& e : entries) {
            // The string_view makes this a comparison of texts, not of pointers.
            const bool left_out = std::string_view(e.key) == c.left_out_key &&
                                  (c.left_out_name == nullptr || std::string_view(e.name) == c.left_out_name);
            if (!left_out)
                set(e.key, e.name, e.value);
        }
        ConnectRequest r = request();
        Status s = resolve_data_source(r);
        EXPECT_EQ(s.code, sql_error);
        EXPECT_EQ(s.db_code, dbcode::connect_failed);
        // The search works on the text as stored; the conversion serves only the printed message.
        EXPECT_NE(s.text.find(c.says), std::string::npos) << rt::test::utf8(s.text);
        EXPECT_EQ(s.text.find("secret-password"), std::string::npos);
    }
}

TEST_F(OdbcTest, ADriverThatCannotBeLoadedFailsTheConnection) {
    register_source();
    DriverManager manager;
    std::unique_ptr<Connection> connection;
    // The lookup succeeds here, so the failure comes from load_driver, whose text quotes the
    // driver file as registered, backslashes included, and not the mapped path.
    Status s = manager.connect(request("/opt/shop\\autodsn100.db"), connection);
    EXPECT_EQ(s.db_code, dbcode::connect_failed);
    EXPECT_NE(s.text.find("/opt/shop\\win32\\dbodbc8.dll"), std::string::npos) << rt::test::utf8(s.text);
    EXPECT_EQ(connection, nullptr);

    // This request is refused for its interface before the registry or a driver is consulted.
    ConnectRequest other = request();
    other.dbms = "sqlite";
    EXPECT_EQ(manager.connect(other, connection).db_code, dbcode::connect_failed);
}

// Nothing is registered in this test, so the resolver refuses the request before the driver
// manager is asked to connect. The text repeats the name from the connect string, which is what
// the last check finds.
TEST_F(OdbcTest, TheTransactionConnectsThroughTheInterface) {
    install_odbc_interface();
    Transaction sqlca;
    sqlca.set_dbms("odbc");
    sqlca.set_dbparm("connectstring='dsn=autodsn100;uid=dba;pwd=secret-password'");
    EXPECT_EQ(sqlca.connect(), sql_error);
    EXPECT_EQ(sqlca.sql_db_code(), dbcode::connect_failed);
    EXPECT_NE(sqlca.sql_err_text().find("autodsn100"), std::string::npos);
    // Both settings outlive the test and would reach later tests in the process. The checks above
    // are EXPECTs, so a failed one does not skip these lines.
    Transaction::set_data_source_resolver(nullptr);
    Transaction::set_default_backend(nullptr);
}

} // namespace
} // namespace rt::sql
