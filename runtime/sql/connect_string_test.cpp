// Reading the DBParm and its connect string into a connection request.

#include "runtime/sql/connect_string.h"

#include <gtest/gtest.h>

namespace rt::sql {
namespace {

TEST(ConnectString, TheStartUpParameterString) {
    // The single quotes enclose the whole connect string as one DBParm value, and its ';' only
    // matter in the second split. The blank inside the path has to survive, since trimming touches
    // the ends alone.
    std::string dbparm = "connectstring='dsn=autodsn100;databasename=autodsn100;databasefile=C:\\shop dir\\autodsn100.db;"
                         "uid=u17chars_abcdefg;pwd=p31'";
    ConnectRequest r = connect_request("odbc", "autodsn100", dbparm, "", "", "", "", "");
    EXPECT_EQ(r.dbms, "odbc");
    EXPECT_EQ(r.database, "autodsn100");
    EXPECT_EQ(r.data_source, "autodsn100");
    EXPECT_EQ(r.database_name, "autodsn100");
    EXPECT_EQ(r.database_file, "C:\\shop dir\\autodsn100.db");
    EXPECT_EQ(r.user_id, "u17chars_abcdefg");
    EXPECT_EQ(r.password, "p31");
}

TEST(ConnectString, NamesWithoutCaseOtherSettingsAndFallbacks) {
    // The wanted setting comes second and in other case, so both the split at ',' and the name
    // comparison are exercised.
    EXPECT_EQ(dbparm_value("DisableBind=1, ConnectString='DSN=x;UID=a'", "connectstring"), "DSN=x;UID=a");
    // The comma in quotes stays inside the first value, and the blank before Other is trimmed
    // before names are compared.
    EXPECT_EQ(dbparm_value("ConnectString='a,b', Other=2", "other"), "2");
    EXPECT_FALSE(dbparm_value("Other=2", "connectstring"));
    // Blanks stand on both sides of '=' and before ';'.
    EXPECT_EQ(connect_string_value("DSN = x ; DBF=/tmp/a.db", "dbf"), "/tmp/a.db");
    EXPECT_FALSE(connect_string_value("dsn=x", "uid"));

    // No user in the connect string: LogID/LogPass, then UserID/DBPass.
    ConnectRequest r = connect_request("odbc", "", "connectstring='dbf=/x.db'", "user", "upass", "", "", "");
    EXPECT_EQ(r.database_file, "/x.db");
    EXPECT_EQ(r.user_id, "user");
    EXPECT_EQ(r.password, "upass");
    // A LogID outranks the UserID and brings its own password along, although both pairs are
    // filled.
    r = connect_request("odbc", "", "connectstring='dbf=/x.db'", "user", "upass", "log", "lpass", "");
    EXPECT_EQ(r.user_id, "log");
    EXPECT_EQ(r.password, "lpass");
    // An empty password given in the connect string stays empty.
    r = connect_request("odbc", "", "connectstring='uid=a;pwd='", "user", "upass", "", "", "");
    EXPECT_EQ(r.user_id, "a");
    EXPECT_EQ(r.password, "");
}

} // namespace
} // namespace rt::sql
