// The dialect taught to SQLite: LIKE, the GBK text order and case rules, left(), the width checks
// of char(n) columns, and the native error codes each refusal reports.

#include "database/database_fixture.h"
#include "database/dialect.h"
#include "database/gbk_text.h"
#include "runtime/core/encoding.h"
#include "runtime/sql/embedded.h"

#include <gtest/gtest.h>

namespace db::test {
namespace {

using rt::Value;

// The schema holds one object for each refusal tested below: a key, a required column, a CHECK,
// two column widths and a foreign key. The text columns are COLLATE gbk, so comparisons and the
// key follow the dialect's order.
class Dialect : public DatabaseFixture {
protected:
    std::string_view ddl() const override {
        return "CREATE TABLE t (k char(10) COLLATE gbk PRIMARY KEY, name char(10) COLLATE gbk NOT NULL, "
               "note varchar(6) COLLATE gbk, n integer CHECK (n >= 0));"
               "CREATE TABLE child (k char(10) COLLATE gbk REFERENCES t (k));";
    }

    // Collects the first column of all rows in fetch order. A failed open is reported but does not
    // stop the test; the fetch then fails too and the list stays empty. The loop ends on any
    // answer but 0, so an error while fetching looks like the end of the rows.
    std::vector<std::string> names(std::string_view sql, std::initializer_list<Value> args = {}) {
        rt::sql::Cursor cur(sqlca, sql);
        std::vector<std::string> out;
        EXPECT_EQ(cur.open(args), 0) << sqlca.sql_err_text();
        std::string v;
        while (cur.fetch_into({v}) == 0)
            out.push_back(v);
        cur.close();
        return out;
    }
};

TEST(Like, Rules) {
    struct Case {
        const char* pattern; // GBK
        const char* text;
        bool matches;
    } cases[] = {
        {"%", "", true},
        {"%%", "anything", true},
        {"%A12%", "xxa12yy", true}, // ASCII letters without regard to case
        {"A1%", "a1", true},
        {"A1%", "ba1", false},
        {"_", "a", true},
        {"_", "张", true},           // one Chinese character is one character
        {"__", "张", false},
        {"张_", "张三", true},
        {"张_", "张三丰", false},
        {"%三%", "张三丰", true},
        {"%三", "张三丰", false},
        {"京A%", "京a12345", true},
        {"%a%b", "xaxxb", true},
        {"%a%b", "xaxxbc", false},
        {"a_c", "abc", true},
        {"a_c", "ac", false},
        {" A1%", "A1", false}, // blanks are characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::gbk_to_utf8(std::string(c.pattern) + " LIKE " + c.text));
        // The literals are GBK, while like_matches works on UTF-8, so both sides are converted
        // first.
        EXPECT_EQ(like_matches(rt::gbk_to_utf8(c.pattern), rt::gbk_to_utf8(c.text)), c.matches);
    }
    // With '!' as escape the pattern ends in a literal percent sign: "100%" matches, and "1000"
    // fails on its last character.
    EXPECT_TRUE(like_matches("100!%", "100%", U'!'));
    EXPECT_FALSE(like_matches("100!%", "1000", U'!'));
}

TEST_F(Dialect, LikeInStatementsWithBoundPatternsAndNull) {
    for (const char* n : {"张三", "张三丰", "李四", "Wang"})
        ASSERT_EQ(sqlca.execute("insert into t (k, name) values (:k, :n)", {Value(n), Value(n)}), 0);
    // The four rows above leave `note` out, so it is NULL in all five rows and the last query of
    // this test must come back empty.
    ASSERT_EQ(sqlca.execute("insert into t (k, name, note) values ('x', 'x', NULL)"), 0);
    EXPECT_EQ(names("select name from t where name like :p order by name", {Value("张_")}),
              (std::vector<std::string>{"张三"}));
    // The pattern is in capitals and the stored name is not, which shows that the connection's own
    // LIKE also ignores ASCII case for bound patterns.
    EXPECT_EQ(names("select name from t where name like :p", {Value("%ANG")}), (std::vector<std::string>{"Wang"}));
    // NULL never matches, not even '%'.
    EXPECT_TRUE(names("select name from t where note like '%'").empty());
}

TEST_F(Dialect, TextOrderIsGbkAndCaseBlind) {
    // Unicode order would be 张 李 王 阿; the workshop's GBK order sorts them by their codes.
    for (const char* n : {"张", "李", "王", "阿", "b", "A", "10000", "9000"})
        ASSERT_EQ(sqlca.execute("insert into t (k, name) values (:k, :n)", {Value(n), Value(n)}), 0);
    // Digits come first and compare as text, so "10000" precedes "9000"; then letters without
    // regard to case, "A" before "b"; then the Chinese characters by their GBK codes.
    EXPECT_EQ(names("select name from t order by name"),
              (std::vector<std::string>{"10000", "9000", "A", "b", "阿", "李", "王", "张"}));
    std::string top;
    // max() follows the collation of its column, so it must agree with the last name of the
    // ordered list above.
    ASSERT_EQ(sqlca.select_into("select max ( name ) from t", {}, {top}), 0);
    EXPECT_EQ(top, "张");
    // Text comparison of digit texts: "9000" is after "10000".
    EXPECT_EQ(names("select name from t where name >= :lc and name < 'A' order by name", {Value("9000")}),
              (std::vector<std::string>{"9000"}));
    // '=' without regard to ASCII case, and a key that differs only in case is a duplicate.
    EXPECT_EQ(names("select name from t where name = 'B'"), (std::vector<std::string>{"b"}));
    EXPECT_EQ(sqlca.execute("insert into t (k, name) values ('B', 'x')"), -1);
    EXPECT_EQ(sqlca.sql_db_code(), 2627);

    EXPECT_LT(compare_gbk(rt::gbk_to_utf8("阿"), rt::gbk_to_utf8("张")), 0);
    EXPECT_EQ(compare_gbk("ABC", "abc"), 0);
    // A text that is the beginning of another sorts before it.
    EXPECT_LT(compare_gbk("ab", "abc"), 0);
    EXPECT_LT(compare_gbk("z", rt::gbk_to_utf8("阿")), 0);
}

TEST_F(Dialect, LeftCountsCharacters) {
    ASSERT_EQ(sqlca.execute("insert into t (k, name) values ('1', :n)", {Value("张三丰")}), 0);
    std::string a, b, c;
    // LEFT is written both ways, with and without blanks before the parenthesis, to pass through
    // the statement rewriter. The counts cover a cut inside the text, zero, and 9 for a text of
    // three characters, which returns it whole.
    ASSERT_EQ(sqlca.select_into("select left ( name , 2 ), LEFT(name, 0), left(name, 9) from t", {}, {a, b, c}), 0);
    EXPECT_EQ(a, "张三");
    EXPECT_EQ(b, "");
    EXPECT_EQ(c, "张三丰");
}

TEST_F(Dialect, TextLongerThanItsColumnIsRefused) {
    struct Case {
        const char* name;
        const char* note;
        bool fits;
    } cases[] = {
        {"0123456789", "abcdef", true},
        {"01234567890", "a", false},        // 11 bytes in char(10)
        {"张三丰李四王", "a", false},          // 6 characters but 12 bytes
        {"张三丰李四", "张三丰", true},         // exactly 10 and 6 bytes
        {"a", "张三丰a", false},              // varchar(6): 7 bytes
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::gbk_to_utf8(std::string(c.name) + " / " + c.note));
        std::string key = std::to_string(i++);
        std::int32_t code = sqlca.execute("insert into t (k, name, note) values (:k, :n, :o)",
                                          {Value(key), Value(c.name), Value(c.note)});
        if (c.fits) {
            EXPECT_EQ(code, 0) << rt::gbk_to_utf8(sqlca.sql_err_text());
            continue;
        }
        EXPECT_EQ(code, -1);
        EXPECT_EQ(sqlca.sql_db_code(), 8152);
        EXPECT_NE(sqlca.sql_err_text().find("char("), std::string::npos) << rt::gbk_to_utf8(sqlca.sql_err_text());
        std::int32_t n = -1;
        ASSERT_EQ(sqlca.select_into("select count(*) from t where k = :k", {Value(key)}, {n}), 0);
        EXPECT_EQ(n, 0); // nothing stored, nothing cut
    }
    // An update is checked as well.
    EXPECT_EQ(sqlca.execute("update t set name = :n where k = '0'", {Value("01234567890")}), -1);
    EXPECT_EQ(sqlca.sql_db_code(), 8152);
    EXPECT_EQ(sqlca.sql_err_text(), "值超出列宽：t.name 为 char(10)，最多 10 个字节")
        << rt::gbk_to_utf8(sqlca.sql_err_text());
}

TEST_F(Dialect, ErrorCodesOfRefusedChanges) {
    // The row 'a' and its child stay in place for the whole table of cases: the duplicate key
    // needs the first, the refused delete needs both. A refused statement must therefore leave
    // earlier changes of the open transaction alone.
    ASSERT_EQ(sqlca.execute("insert into t (k, name) values ('a', 'x')"), 0);
    ASSERT_EQ(sqlca.execute("insert into child (k) values ('a')"), 0);
    struct Case {
        const char* sql;
        std::int32_t db_code;
    } cases[] = {
        {"insert into t (k, name) values ('a', 'y')", 2627},   // duplicate key
        {"insert into t (k, name) values ('b', NULL)", 515},   // NULL into a required column
        {"insert into t (k, name, n) values ('c', 'x', -1)", 547}, // check constraint
        {"insert into child (k) values ('none')", 547},        // reference to nothing
        {"delete from t where k = 'a'", 547},                  // row still referenced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(sqlca.execute(c.sql), -1);
        EXPECT_EQ(sqlca.sql_db_code(), c.db_code);
        EXPECT_FALSE(sqlca.sql_err_text().empty());
    }
    // This text fails when it is parsed, before any row is touched, and the database's own message
    // must reach the transaction.
    EXPECT_EQ(sqlca.execute("select * form t"), -1);
    EXPECT_NE(sqlca.sql_err_text().find("syntax error"), std::string::npos) << sqlca.sql_err_text();
}

TEST(StoredDatetime, CanonicalFormsAndEverythingElse) {
    using rt::Date;
    using rt::DateTime;
    using rt::Time;
    struct Case {
        const char* text;
        std::optional<DateTime> want;
    };
    const Case cases[] = {
        // the stored forms
        {"2024-05-01", DateTime(Date(2024, 5, 1))},
        {"2024-05-01 08:09:10", DateTime(Date(2024, 5, 1), Time(8, 9, 10))},
        {"2024-05-01 23:59:59.5", DateTime(Date(2024, 5, 1), Time(23, 59, 59, 500000))},
        {"2024-05-01 23:59:59.000001", DateTime(Date(2024, 5, 1), Time(23, 59, 59, 1))},
        {"2024-05-01 00:00:00.1234567", DateTime(Date(2024, 5, 1), Time(0, 0, 0, 123456))}, // past microseconds: cut
        {"0001-01-01", DateTime(Date(1, 1, 1))},
        {"9999-12-31 23:59:59", DateTime(Date(9999, 12, 31), Time(23, 59, 59))},
        {"2000-02-29", DateTime(Date(2000, 2, 29))},
        {"2024-02-29 12:00:00", DateTime(Date(2024, 2, 29), Time(12, 0, 0))},
        // the stored layout naming no moment
        {"2023-02-29", std::nullopt},
        {"1900-02-29 00:00:00", std::nullopt},
        {"0000-01-01", std::nullopt},
        {"2024-00-10", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-04-31", std::nullopt},
        {"2024-05-00", std::nullopt},
        {"2024-05-01 24:00:00", std::nullopt},
        {"2024-05-01 12:60:00", std::nullopt},
        {"2024-05-01 12:00:60", std::nullopt},
        {"2024-05-01 12:00:00.", std::nullopt},
        {"2024-05-01 12:00:00.5x", std::nullopt},
        {"2024-05-01 12:00:00,5", std::nullopt},
        {"2024-05-01 1:00:00", std::nullopt},
        {"2024-5-01", std::nullopt},
        {"2024-05-01x", std::nullopt},
        {"", std::nullopt},
        {"abcd-ef-gh", std::nullopt},
        // other forms, read as typed
        {" 2024-05-01 ", DateTime(Date(2024, 5, 1))},
        {"2024-05-01\t", DateTime(Date(2024, 5, 1))},
        {"2024/05/01 08:09", DateTime(Date(2024, 5, 1), Time(8, 9, 0))},
        {"2024-05-01T08:09:10", DateTime(Date(2024, 5, 1), Time(8, 9, 10))},
        {"2024-05-01  08:09:10", DateTime(Date(2024, 5, 1), Time(8, 9, 10))},
        {"2024-05-01 08:09", DateTime(Date(2024, 5, 1), Time(8, 9, 0))},
        {"20240501", DateTime(Date(2024, 5, 1))},
        {"20230229", std::nullopt},
        {"2024/05-01", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_stored_datetime(c.text), c.want);
        // The time of a moment reads the same through the time parser.
        std::optional<rt::Time> t = parse_stored_time(c.text);
        if (c.want) {
            EXPECT_EQ(t, c.want->time());
        }
    }
}

TEST(GbkText, ConversionsAgreeWithTheRuntime) {
    const char* samples[] = {"", "plain ascii", "张三丰 京A12345", "全角，标点！", "\x81\x30 broken"};
    for (const char* gbk : samples) {
        SCOPED_TRACE(rt::gbk_to_utf8(gbk));
        EXPECT_EQ(gbk_to_utf8_text(gbk), rt::gbk_to_utf8(gbk));
        std::string utf8 = rt::gbk_to_utf8(gbk);
        EXPECT_EQ(utf8_to_gbk_text(utf8), rt::utf8_to_gbk(utf8));
    }
    // No GBK form, a one-byte GBK form, an encoded surrogate, an overlong form, a cut-off
    // character, each after a run of ASCII longer than a machine word.
    for (std::string utf8 : {"a\xF0\x9F\x98\x80z", "0123456789abcdef\xE2\x82\xAC", "0123456789\xED\xA0\x80x",
                             "01234567\xE0\x80\xB1", "0123456789abcdef\xE5\xBC"}) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(utf8_to_gbk_text(utf8), rt::utf8_to_gbk(utf8));
    }
    EXPECT_EQ(utf8_to_gbk_text(rt::gbk_to_utf8("0123456789abcdef张")), "0123456789abcdef张");
    EXPECT_EQ(gbk_byte_length(rt::gbk_to_utf8("张三a")), 5u);
}

// Texts of every length up to past two machine words, with one Chinese character at each place:
// the quick test for plain ASCII must see it wherever it stands.
TEST(GbkText, ACharacterAnywhereInATextIsConverted) {
    const std::string zhang = rt::gbk_to_utf8("张");
    for (std::size_t length = 1; length <= 20; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            SCOPED_TRACE(std::to_string(length) + " " + std::to_string(at));
            std::string utf8(length - 1, 'a');
            utf8.insert(at, zhang);
            std::string gbk(length - 1, 'a');
            gbk.insert(at, "张");
            EXPECT_EQ(utf8_to_gbk_text(utf8), gbk);
            EXPECT_EQ(gbk_byte_length(utf8), length + 1);
        }
        EXPECT_EQ(utf8_to_gbk_text(std::string(length, 'a')), std::string(length, 'a'));
    }
}

} // namespace
} // namespace db::test
