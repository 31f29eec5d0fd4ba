// The same statements give the same rows in the same order on both engines (this test runs on the
// embedded database and again on the server): where the server's own rules would differ from the
// embedded database's (text order, text equality, numbers joined to text), the server translation
// keeps the embedded answer.

#include "database/database_fixture.h"
#include "runtime/core/encoding.h"
#include "runtime/core/format.h"

#include <gtest/gtest.h>

namespace db::test {
namespace {

using rt::Value;

class SameRows : public DatabaseFixture {
protected:
    // The schema's text is UTF-8; the rows' literals here are the runtime's GBK.
    std::string_view ddl() const override {
        static const std::string text = rt::gbk_to_utf8(
               "CREATE TABLE word (k integer, w char(20) COLLATE gbk, m numeric(12,2), r numeric(12,2));\n"
               "CREATE TABLE other (w char(20) COLLATE gbk);\n"
               "CREATE TABLE code (c char(10) COLLATE gbk);\n"
               "CREATE UNIQUE INDEX code_c ON code (c);\n"
               "INSERT INTO word VALUES (1, '300.00', 300, 12.5);\n"
               "INSERT INTO word VALUES (2, 'apple', 0.1, 0);\n"
               "INSERT INTO word VALUES (3, 'Banana', 1234.56, NULL);\n"
               "INSERT INTO word VALUES (4, '张三', 1, 1);\n"
               "INSERT INTO word VALUES (5, '李四', 1, 1);\n"
               "INSERT INTO word VALUES (6, 'Ａpple', 1, 1);\n"
               "INSERT INTO word VALUES (7, 'a-b', 1, 1);\n"
               "INSERT INTO word VALUES (8, 'a:b', 1, 1);\n"
               "INSERT INTO word VALUES (9, 'a1', 1, 1);\n"
               "INSERT INTO word VALUES (10, 'a_b', 1, 1);\n"
               "INSERT INTO other VALUES ('张三');\n"
               "INSERT INTO other VALUES ('李四');\n"
               "INSERT INTO other VALUES ('Zoo');\n"
               "INSERT INTO other VALUES ('张三');\n"
               "INSERT INTO other VALUES ('apple');\n"
               "INSERT INTO other VALUES ('李四');\n");
        return text;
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
        {"select word.m || '' from word where k < 5 order by k", "300 0.1 1234.56 1"},
        {"select 'x' || r from word where k < 4 order by k", "x12.5 x0 <null>"},
        // Text is equal without regard to ASCII case, and only then: a full-width letter is another.
        {"select k from word where w = 'APPLE'", "2"},
        {"select k from word where w = 'Ａpple'", "6"},
        {"select k from word where w = 'ａpple'", ""},
        // <, >, BETWEEN compare in GBK order (李 before 张, full-width letters before Chinese),
        // ASCII letters folded to lower case ('_' after 'Z', ':' after the digits).
        {"select k from word where w > '李四' order by k", "4"},
        {"select k from word where w < 'b' order by k", "1 2 7 8 9 10"},
        {"select k from word where 'B' > w order by k", "1 2 7 8 9 10"},
        {"select k from word where w between 'a' and 'a:z' order by k", "7 8 9"},
        {"select k from word where w not between 'a' and 'a:z' and k > 5 order by k", "6 10"},
        {"select k from word where w >= 'Ａ' order by k", "4 5 6"},
        {"select k from word where w < 4 order by k", "1"},
        {"select k from word where not w > '李四' and k > 3 order by k", "5 6 7 8 9 10"},
        // DISTINCT, UNION and GROUP BY without an order of their own: in the order of their columns.
        {"select distinct w from other", "apple Zoo 李四 张三"},
        {"select distinct w from other where w <> 'Zoo'", "apple 李四 张三"},
        {"select distinct other.w as name, 1 from other where w < 'b'", "apple|1"},
        {"select distinct w from other order by w desc", "张三 李四 Zoo apple"},
        {"select w from word where k < 4 union select w from word where k in (7, 10)", "300.00 a-b a_b apple Banana"},
        {"select k from word where k > 8 union select k from word where k < 3", "1 2 9 10"},
        {"select w from other union select w from word where k > 3", "a-b a1 a:b a_b apple Zoo Ａpple 李四 张三"},
        {"select w, 1 as n from other where w > 'a' union select w, k from word where k = 6",
         "apple|1 Zoo|1 Ａpple|6 李四|1 张三|1"},
        {"select count(*), w from other group by w", "1|apple 1|Zoo 2|李四 2|张三"},
        {"select distinct w, count(*) from other group by w order by w desc", "张三|2 李四|2 Zoo|1 apple|1"},
        {"select w from word order by w", "300.00 a-b a1 a:b a_b apple Banana Ａpple 李四 张三"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(rows(c.sql), c.expected);
    }
}

// A unique key is a duplicate when it differs from a stored one in ASCII case only; a full-width
// letter, a trailing blank or a Chinese character makes another key.
TEST_F(SameRows, UniqueKeysAlike) {
    ASSERT_EQ(sqlca.execute("insert into code (c) values ('TS1')"), 0) << sqlca.sql_err_text();
    struct Case {
        const char* key;
        int sql_code;
    };
    const Case cases[] = {{"ts1", -1}, {"Ts1", -1}, {"ＴＳ1", 0}, {"TS1 ", 0}, {"TS１", 0}, {"投诉1", 0}, {"投诉1", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(sqlca.execute("insert into code (c) values (:c)", {Value(std::string(c.key))}), c.sql_code);
        if (c.sql_code < 0) {
            EXPECT_EQ(sqlca.sql_db_code(), 2627);
        }
    }
    ASSERT_EQ(sqlca.commit(), 0) << sqlca.sql_err_text();
    std::int32_t n = -1;
    ASSERT_EQ(sqlca.select_into("select count(*) from code where c = 'ts1'", {}, {n}), 0);
    EXPECT_EQ(n, 1);
}

} // namespace
} // namespace db::test
