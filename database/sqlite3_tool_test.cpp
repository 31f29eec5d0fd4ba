// The stock sqlite3 tool on a workshop database: without the project's extension it cannot use
// the "gbk" collation; with it, the integrity check and plain queries (also one that writes through
// the width checks) run.

#include "database/database_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#ifndef VQ_TOOL_ENVIRONMENT
#define VQ_TOOL_ENVIRONMENT ""
#endif

namespace db::test {
namespace {

class Sqlite3Tool : public DatabaseFixture {
protected:
    std::string_view ddl() const override {
        return "CREATE TABLE t (k char(10) COLLATE gbk PRIMARY KEY, v char(4) COLLATE gbk);"
               "CREATE INDEX t_v ON t (v);";
    }

    // What the tool prints (and says on its error output) for `commands` on the database.
    std::string tool(const std::string& commands) {
        const std::string line = VQ_TOOL_ENVIRONMENT "sqlite3 -batch '" + m_file + "' " + commands + " 2>&1";
        std::string out;
        if (FILE* p = popen(line.c_str(), "r")) {
            std::array<char, 512> buf{};
            while (std::size_t n = fread(buf.data(), 1, buf.size(), p))
                out.append(buf.data(), n);
            pclose(p);
        }
        return out;
    }
};

TEST_F(Sqlite3Tool, ChecksAndReadsTheDatabaseWithTheExtensionLoaded) {
    VQ_EMBEDDED_FILE_ONLY();
    ASSERT_EQ(sqlca.execute("insert into t (k, v) values ('b', 'x'), ('A', 'y'), ('a2', 'z')"), 0);
    ASSERT_EQ(sqlca.commit(), 0);
    const std::string load = std::string("'.load ") + VQ_GBK_EXTENSION + "'";

    EXPECT_NE(tool("'select count(*) from t where k = \"a\"'").find("no such collation sequence: gbk"),
              std::string::npos);

    EXPECT_EQ(tool(load + " 'pragma integrity_check'"), "ok\n");
    // The collation's order and case rule, as the application sees them.
    EXPECT_EQ(tool(load + " 'select k from t order by k'"), "A\na2\nb\n");
    EXPECT_EQ(tool(load + " \"select count(*) from t where k = 'a'\""), "1\n");
    // A change through the tool is held to the columns' widths as the application's are.
    EXPECT_NE(tool(load + " \"insert into t (k, v) values ('c', 'toolong')\"").find("char(4)"), std::string::npos);
    EXPECT_EQ(tool(load + " \"insert into t (k, v) values ('c', 'ok')\" 'select count(*) from t'"), "4\n");
}

} // namespace
} // namespace db::test
