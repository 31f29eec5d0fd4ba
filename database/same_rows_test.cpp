// The same statements give the same rows in the same order on both engines (this test runs on the
// embedded database and again on the server): where the server's own rules would differ from the
// embedded database's (text order, text equality, numbers joined to text), the server translation
// keeps the embedded answer.

#include "database/database_fixture.h"
#include "runtime/core/format.h"

#include <gtest/gtest.h>

namespace db::test {
namespace {

using rt::Value;

class SameRows : public DatabaseFixture {
protected:
    std::string_view ddl() const override {
        return "CREATE TABLE word (k integer, w char(20) COLLATE gbk, m numeric(12,2), r numeric(12,2));\n"
               "CREATE TABLE other (w char(20) COLLATE gbk);\n"
               "INSERT INTO word VALUES (1, '300.00', 300, 12.5);\n"
               "INSERT INTO word VALUES (2, 'apple', 0.1, 0);\n"
               "INSERT INTO word VALUES (3, 'Banana', 1234.56, NULL);\n";
    }

    // The rows of `sql`: cells joined with '|', rows with ' '.
    std::string rows(const char* sql) {
        auto st = sqlca.prepare(sql);
        EXPECT_TRUE(st) << sqlca.sql_err_text();
        if (!st)
            return "<refused>";
        EXPECT_EQ(sqlca.run(*st, {}), 0) << sqlca.sql_err_text();
        std::string out;
        for (int n = 0; st->next().code == 0; ++n) {
            out += n ? " " : "";
            for (int i = 0; i < st->column_count(); ++i) {
                const Value v = st->value(i);
                out += (i ? "|" : "") + (v.is_null() ? std::string("<null>") : rt::string_of(v));
            }
        }
        return out;
    }
};

TEST_F(SameRows, StatementsAnswerAlike) {
    struct Case {
        const char* sql;
        const char* expected;
    };
    const Case cases[] = {
        // A decimal column joined to text shows without the zeros of its scale.
        {"select w || '/' || m from word where k = 1", "300.00/300"},
        {"select m || '/' || r || '/' || k from word where k = 1", "300/12.5/1"},
        {"select word.m || '' from word order by k", "300 0.1 1234.56"},
        {"select 'x' || r from word order by k", "x12.5 x0 <null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(rows(c.sql), c.expected);
    }
}

} // namespace
} // namespace db::test
