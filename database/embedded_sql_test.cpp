// Embedded SQL on the transaction over the SQLite backend: every SQLCode road of singleton SELECT
// INTO, cursors and INSERT/UPDATE/DELETE, host variables on NULL and on "no row", GBK text and
// identifiers, dates against datetime columns, decimals, identity read-back and the commit mode.

#include "database/database_fixture.h"
#include "runtime/core/convert.h"
#include "runtime/sql/embedded.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace db::test {
namespace {

using rt::Date;
using rt::DateTime;
using rt::Decimal;
using rt::Time;
using rt::Value;
using rt::ValueType;

// In C++20 a u8 literal is made of char8_t, which std::string does not accept, so the bytes are
// copied one by one and no conversion takes place. The schema text therefore stays UTF-8, while
// the ordinary literals of this file are GBK.
std::string from_u8(std::u8string_view s) { return std::string(s.begin(), s.end()); }

// Gives the tests a staff table with a generated key, an order table with one column of nearly
// each declared type, and a line table that refers to orders. The schema inserts no rows and
// several tests compare exact row counts, so each test relies on starting with empty tables.
class EmbeddedSql : public DatabaseFixture {
protected:
    // The result is only a view, so the text behind it has to outlive the call; a local string
    // that was not static would leave the view dangling.
    std::string_view ddl() const override {
        // The trigger makes t_staff.xh act as an identity column: a row inserted without xh gets
        // its rowid there, while an xh given by the caller is kept. The unique index on
        // t_order.yw_code is more than a check, because SQLite accepts a column as the target of
        // REFERENCES only when it is the primary key or uniquely indexed. For tests that store odd
        // values, note that sl declares no decimal places and zje declares two.
        static const std::string text = from_u8(u8R"(
CREATE TABLE t_staff (xh integer, jcr char(20) COLLATE gbk, tybz integer);
CREATE TRIGGER t_staff_identity AFTER INSERT ON t_staff WHEN NEW.xh IS NULL BEGIN
    UPDATE t_staff SET xh = NEW.rowid WHERE rowid = NEW.rowid;
END;
CREATE TABLE t_order (
    xh integer, yw_code char(20) COLLATE gbk NOT NULL, cp char(10) COLLATE gbk, yw_date datetime,
    qt_date date, zje numeric(12,2), sl decimal(12,0), 录入人 char(50) COLLATE gbk, jclc char(20) COLLATE gbk,
    yj numeric(14,4), kssj time);
CREATE UNIQUE INDEX t_order_code ON t_order (yw_code);
CREATE TABLE t_line (yw_code char(20) COLLATE gbk REFERENCES t_order (yw_code), zy char(255) COLLATE gbk,
    je numeric(12,2) CHECK (je >= 0));
)");
        return text;
    }

    // Leaving out zje stores NULL. The codes passed within one test must differ, because yw_code
    // is uniquely indexed. ASSERT_EQ needs a function returning void, and a failure here leaves
    // this helper only: the calling test runs on and may report further failures that follow from
    // the missing row.
    void insert_order(const std::string& code, const Value& cp, const Value& when, const Value& zje = Value()) {
        ASSERT_EQ(sqlca.execute("insert into t_order (yw_code, cp, yw_date, zje) values (:c, :p, :d, :z)",
                                {Value(code), cp, when, zje}),
                  0)
            << sqlca.sql_err_text();
    }
};

TEST_F(EmbeddedSql, SelectIntoTakesTheFirstRowAndLeavesHostsUntouchedWithoutOne) {
    // from_parts takes the digits and the number of decimal places, so (1250, 2) is 12.50.
    insert_order("A1", Value("KA001"), Value(DateTime(Date(2024, 5, 1), Time(8, 0, 0))), Value(Decimal::from_parts(1250, 2)));
    insert_order("A2", Value("KA002"), Value(DateTime(Date(2024, 5, 2))));

    std::string code = "untouched";
    std::int32_t count = -7;
    ASSERT_EQ(sqlca.select_into("select count ( * ) from t_order", {}, {count}), 0);
    EXPECT_EQ(count, 2);
    // The row count is that of the result, which is one row holding the number 2, and not the
    // number of orders counted.
    EXPECT_EQ(sqlca.sql_nrows(), 1);

    // Several rows: the first is taken and the answer is still success.
    ASSERT_EQ(sqlca.select_into("select yw_code from t_order order by yw_code desc", {}, {code}), 0);
    EXPECT_EQ(code, "A2");

    // No row: 100, and every variable keeps what it held.
    code = "kept";
    // Three kinds of host variable are tried together, a string, a date-time and a Value, since
    // each could be cleared by a different path when there is no row.
    Value any_value("kept too");
    DateTime when(Date(1999, 1, 2));
    EXPECT_EQ(sqlca.select_into("select yw_code, yw_date, cp from t_order where yw_code = :c", {Value("none")},
                                {code, when, any_value}),
              100);
    EXPECT_EQ(code, "kept");
    EXPECT_EQ(when, DateTime(Date(1999, 1, 2)));
    EXPECT_EQ(any_value, Value("kept too"));
    EXPECT_EQ(sqlca.sql_nrows(), 0);

    // An error: -1 with the database's text, variables untouched.
    EXPECT_EQ(sqlca.select_into("select yw_code from no_such_table", {}, {code}), -1);
    EXPECT_NE(sqlca.sql_err_text().find("no_such_table"), std::string::npos) << sqlca.sql_err_text();
    EXPECT_EQ(code, "kept");

    // One variable per result column, or an error that changes none.
    EXPECT_EQ(sqlca.select_into("select yw_code, cp from t_order", {}, {code}), -1);
    EXPECT_EQ(code, "kept");
}

TEST_F(EmbeddedSql, NullIntoHostVariables) {
    insert_order("N1", Value::null(ValueType::String), Value::null(ValueType::DateTime));
    Value cp("x");
    // Three starting states meet a NULL cell: a Value holding text, which must lose it; a null
    // that already has a type, which must still be a Decimal afterwards; and a Value without a
    // type, which takes the one declared for the column.
    Value typed_total = Value::null(ValueType::Decimal);
    Value untyped;
    ASSERT_EQ(sqlca.select_into("select cp, zje, yw_date from t_order where yw_code = 'N1'", {},
                                {cp, typed_total, untyped}),
              0);
    EXPECT_TRUE(cp.is_null());
    EXPECT_TRUE(typed_total.is_null());
    EXPECT_EQ(typed_total.type(), ValueType::Decimal);
    EXPECT_TRUE(untyped.is_null());
    EXPECT_EQ(untyped.type(), ValueType::DateTime); // the column's type

    // A plain C++ variable cannot be null: its type's default, and the indicator tells.
    std::string s = "x";
    std::int32_t n = 5;
    // The flags start false and the variables start with something other than their defaults, so
    // the checks pass only if the fetch writes both. This differs from the answer 100, where the
    // variables keep their contents: here there is a row, and its cells are NULL.
    bool s_null = false, n_null = false;
    ASSERT_EQ(sqlca.select_into("select cp, zje from t_order where yw_code = 'N1'", {},
                                {rt::sql::Into(s, s_null), rt::sql::Into(n, n_null)}),
              0);
    EXPECT_EQ(s, "");
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(s_null);
    EXPECT_TRUE(n_null);
}

TEST_F(EmbeddedSql, ServerTimeFromSysobjects) {
    DateTime now(Date(2024, 3, 9), Time(14, 5, 33));
    // With the clock fixed, getdate() can be compared exactly instead of within some tolerance.
    set_fixed_server_time(now);
    DateTime read;
    ASSERT_EQ(sqlca.select_into("select getdate ( ) from sysobjects", {}, {read}), 0) << sqlca.sql_err_text();
    EXPECT_EQ(read, now);
    Value any;
    ASSERT_EQ(sqlca.select_into("select getdate ( ) from sysobjects", {}, {any}), 0);
    // A function result has no declared column type in SQLite, so the test converts the Value
    // before comparing and does not insist on the type it arrived with.
    EXPECT_EQ(rt::to_datetime(any), now);
}

TEST_F(EmbeddedSql, CursorFetchesUntilHundredAndLeavesTheVariableThen) {
    // The names go in unsorted and with "a" twice, so the expected a, b, c needs both DISTINCT and
    // ORDER BY to work.
    for (const char* name : {"b", "a", "c", "a"})
        ASSERT_EQ(sqlca.execute("insert into t_staff (jcr, tybz) values (:n, 0)", {Value(name)}), 0);
    // This row is what the cursor's condition has to drop: tybz < 2 lets both 0 and 1 through, and
    // tybz <> 1 then removes it.
    ASSERT_EQ(sqlca.execute("insert into t_staff (jcr, tybz) values ('stopped', 1)"), 0);

    rt::sql::Cursor cur(sqlca, "select distinct jcr from t_staff WHERE t_staff.tybz < 2 and t_staff.tybz <> 1 order by jcr");
    std::string name;
    EXPECT_EQ(cur.fetch_into({name}), -1); // not open yet
    ASSERT_EQ(cur.open(), 0) << sqlca.sql_err_text();
    std::vector<std::string> names;
    while (cur.fetch_into({name}) == 0)
        names.push_back(name);
    // The loop above ends on an error as well as at the end of the rows; only the code tells the
    // two apart.
    EXPECT_EQ(sqlca.sql_code(), 100);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(name, "c"); // the fetch that found nothing left it
    // Asking again past the end must give 100 again. SQLite may start a finished statement over
    // when it is stepped once more, which would hand out the first row a second time.
    EXPECT_EQ(cur.fetch_into({name}), 100);
    // Reaching the last row does not close a cursor, so it has to be closed before it can be
    // opened again.
    EXPECT_EQ(cur.open(), -1); // already open
    EXPECT_EQ(cur.close(), 0);
    EXPECT_EQ(cur.close(), -1);

    // Opened again, with host variables read at OPEN.
    rt::sql::Cursor by_flag(sqlca, "select jcr from t_staff where tybz = :flag");
    ASSERT_EQ(by_flag.open({Value(std::int32_t(1))}), 0);
    ASSERT_EQ(by_flag.fetch_into({name}), 0);
    EXPECT_EQ(name, "stopped");
    EXPECT_EQ(by_flag.fetch_into({name}), 100);
    by_flag.close();

    // The statement breaks off after WHERE. The mistake is reported by open(), as an SQLCode and a
    // text on the transaction.
    rt::sql::Cursor broken(sqlca, "select jcr from t_staff where");
    EXPECT_EQ(broken.open(), -1);
    EXPECT_FALSE(sqlca.sql_err_text().empty());
}

TEST_F(EmbeddedSql, DeleteAndUpdateAnswerHundredWhenNothingChanged) {
    // The order comes first because t_line.yw_code refers to it.
    insert_order("D1", Value("P1"), Value(DateTime(Date(2024, 1, 1))));
    ASSERT_EQ(sqlca.execute("insert into t_line (yw_code, zy) values (:c, 'one')", {Value("D1")}), 0);
    ASSERT_EQ(sqlca.execute("insert into t_line (yw_code, zy) values (:c, 'two')", {Value("D1")}), 0);
    // The count belongs to the last statement alone: two lines exist by now, yet the answer is 1.
    EXPECT_EQ(sqlca.sql_nrows(), 1);

    // The cases run in order on the same two lines and build on each other. The update changes
    // both, the first delete for D1 removes both, and the same delete repeated then finds nothing
    // and answers 100. Moving a case changes what the later ones should expect.
    struct Case {
        const char* sql;
        const char* code;
        std::int32_t sqlcode;
        std::int32_t rows;
    } cases[] = {
        {"update t_line set zy = 'x' where yw_code = :c", "none", 100, 0},
        {"update t_line set zy = 'x' where yw_code = :c", "D1", 0, 2},
        {"delete from t_line where yw_code = :c", "none", 100, 0},
        {"delete from t_line where yw_code = :c", "D1", 0, 2},
        {"delete from t_line where yw_code = :c", "D1", 100, 0},
        {"delete from no_table where yw_code = :c", "D1", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " / " + c.code);
        EXPECT_EQ(sqlca.execute(c.sql, {Value(c.code)}), c.sqlcode) << sqlca.sql_err_text();
        EXPECT_EQ(sqlca.sql_nrows(), c.rows);
    }
}

TEST_F(EmbeddedSql, StatementsNeedAConnection) {
    rt::Transaction other;
    std::string s = "kept";
    // This statement names no table, so it can fail only for want of a connection and not because
    // of the schema.
    EXPECT_EQ(other.select_into("select 1", {}, {s}), -1);
    EXPECT_EQ(other.execute("delete from t_line"), -1);
    EXPECT_EQ(other.commit(), -1);
    EXPECT_FALSE(other.sql_err_text().empty());
    EXPECT_EQ(s, "kept");
}

TEST_F(EmbeddedSql, ChineseTextAndIdentifiersRoundTrip) {
    // The Chinese column name is part of the statement text and the name of the person is a bound
    // argument, so the two reach the database by different ways and both have to be converted.
    ASSERT_EQ(sqlca.execute("insert into t_order (yw_code, cp, 录入人) values (:c, :p, :who)",
                            {Value("W001"), Value("京A12345"), Value("张三丰")}),
              0)
        << sqlca.sql_err_text();
    std::string who, cp;
    ASSERT_EQ(sqlca.select_into("select 录入人 , cp from t_order where 录入人 = :w", {Value("张三丰")}, {who, cp}), 0)
        << sqlca.sql_err_text();
    EXPECT_EQ(who, "张三丰");
    EXPECT_EQ(cp, "京A12345");
    // A GBK literal in the statement text compares with the stored text.
    std::int32_t n = 0;
    ASSERT_EQ(sqlca.select_into("select count(*) from t_order where 录入人 = '张三丰'", {}, {n}), 0);
    EXPECT_EQ(n, 1);

    // The column names of a result come back in GBK.
    auto st = sqlca.prepare("select 录入人 as 姓名, cp from t_order");
    // Stops the test before st is dereferenced if the statement could not be prepared.
    ASSERT_TRUE(st);
    // With an alias, name carries the alias and origin the table's own column. The width is the 50
    // of the declaration char(50).
    EXPECT_EQ(st->column(0).name, "姓名");
    EXPECT_EQ(st->column(0).origin, "录入人");
    EXPECT_EQ(st->column(0).width, 50);
    EXPECT_EQ(st->column(0).type, ValueType::String);
}

TEST_F(EmbeddedSql, DatesAgainstDatetimeColumnsMeanMidnight) {
    // The four moments stand close around the bounds used below: one second before midnight of 1
    // June, midnight itself, one second after it, and 23:59:30 on the same day.
    insert_order("T0", Value("p"), Value(DateTime(Date(2024, 5, 31), Time(23, 59, 59))));
    insert_order("T1", Value("p"), Value(DateTime(Date(2024, 6, 1), Time(0, 0, 0))));
    insert_order("T2", Value("p"), Value(DateTime(Date(2024, 6, 1), Time(0, 0, 1))));
    insert_order("T3", Value("p"), Value(DateTime(Date(2024, 6, 1), Time(23, 59, 30))));

    // Runs a query with one text column and collects its codes. It uses EXPECT_EQ because the
    // ASSERT macros cannot be used in a function that returns a value. If open() fails, the first
    // fetch answers -1, so the loop ends at once and the result is empty.
    auto codes = [&](std::string_view sql, std::initializer_list<Value> args) {
        rt::sql::Cursor cur(sqlca, sql);
        std::vector<std::string> out;
        EXPECT_EQ(cur.open(args), 0) << sqlca.sql_err_text();
        std::string c;
        while (cur.fetch_into({c}) == 0)
            out.push_back(c);
        cur.close();
        return out;
    };
    using V = std::vector<std::string>;
    // A period passed as its first day and the day after its last, compared with BETWEEN.
    EXPECT_EQ(codes("select yw_code from t_order where yw_date between :a and :b order by yw_code",
                    {Value(Date(2024, 5, 1)), Value(Date(2024, 6, 1))}),
              (V{"T0", "T1"}));
    // Text bounds, read by the database as date-times: "yyyymmdd", the date text, a date-time text.
    struct Case {
        // Comparing these bounds as plain text would go wrong: "20240531" sorts after "2024-05-31
        // 23:59:59", because '0' is above '-' at the fifth character. In the second case the end
        // 23:59:00 leaves out T3 at 23:59:30, and in the third 23:59:59 takes it in.
        const char* start;
        const char* end;
        V expected;
    } cases[] = {
        {"20240531", "20240601", {"T0", "T1"}},
        {"2024-06-01", "2024-06-01 23:59:00", {"T1", "T2"}},
        {"2024-06-01", "2024-06-01 23:59:59", {"T1", "T2", "T3"}},
        {"2024/06/01", "20240602", {"T1", "T2", "T3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " .. " + c.end);
        EXPECT_EQ(codes("select yw_code from t_order where t_order.yw_date >= :s and yw_date <= :e order by yw_code",
                        {Value(c.start), Value(c.end)}),
                  c.expected);
    }

    // Columns read back as their declared types.
    ASSERT_EQ(sqlca.execute("update t_order set qt_date = :d, kssj = :t where yw_code = 'T1'",
                            {Value(Date(2024, 6, 1)), Value(Time(9, 30, 0))}),
              0);
    // Values without a type are used so that the declared type of each column decides what comes
    // back.
    Value d, dt, t;
    ASSERT_EQ(sqlca.select_into("select qt_date, yw_date, kssj from t_order where yw_code = 'T1'", {}, {d, dt, t}), 0);
    EXPECT_EQ(d, Value(Date(2024, 6, 1)));
    // T1 lies at midnight and still reads as a date-time, since its column is declared datetime;
    // only qt_date, declared date, gives a Date.
    EXPECT_EQ(dt, Value(DateTime(Date(2024, 6, 1))));
    EXPECT_EQ(t, Value(Time(9, 30, 0)));
    // A date column compares with a date argument.
    std::int32_t n = 0;
    ASSERT_EQ(sqlca.select_into("select count(*) from t_order where qt_date = :d", {Value(Date(2024, 6, 1))}, {n}), 0);
    EXPECT_EQ(n, 1);
}

TEST_F(EmbeddedSql, DecimalsReadBackAtTheirScaleAndEmptySumsAreNull) {
    // The argument is a double with three places for a column that declares two; it reads back as
    // 12.35 below.
    insert_order("M1", Value("p"), Value(DateTime(Date(2024, 1, 1))), Value(12.345));
    insert_order("M2", Value("p"), Value(DateTime(Date(2024, 1, 1))), Value(Decimal::from_parts(1, 1)));
    insert_order("M3", Value("p"), Value(DateTime(Date(2024, 1, 1))), Value(Decimal::from_parts(2, 1)));
    Decimal z;
    ASSERT_EQ(sqlca.select_into("select zje from t_order where yw_code = 'M1'", {}, {z}), 0);
    EXPECT_EQ(z, Decimal::from_parts(1235, 2));
    // 0.1 + 0.2 in the engine's binary arithmetic still reads as the decimal 0.3.
    ASSERT_EQ(sqlca.select_into("select isnull ( sum ( zje ) , 0 ) from t_order where yw_code <> 'M1'", {}, {z}), 0);
    EXPECT_EQ(z, Decimal::from_parts(3, 1));

    // Starts with text in it, so that a null found afterwards must have been written by the select
    // and is not left over.
    Value total("x");
    ASSERT_EQ(sqlca.select_into("select sum ( zje ) from t_order where yw_code = 'none'", {}, {total}), 0);
    EXPECT_TRUE(total.is_null());
    // Here isnull stands around the sum and turns its NULL into 0. Placed inside the sum, as in
    // the next query, it is never applied, because there is no row to apply it to.
    ASSERT_EQ(sqlca.select_into("select isnull ( sum ( zje ) , 0 ) from t_order where yw_code = 'none'", {}, {z}), 0);
    EXPECT_EQ(z, Decimal(0));
    // sum(isnull(x, 0)) over no row is still empty.
    total = Value("x");
    ASSERT_EQ(sqlca.select_into("select sum ( isnull ( yj , 0 ) ) from t_order where yw_code = 'none'", {}, {total}), 0);
    EXPECT_TRUE(total.is_null());
}

// A cursor reads its rows into plain variables by a plan made at the first row; every later row,
// whatever form its cells are stored in, must read as the value-by-value conversion reads it.
TEST_F(EmbeddedSql, PlainVariablesReadWhatTypedValuesRead) {
    VQ_EMBEDDED_FILE_ONLY(); // cells stored in other forms than their columns' exist in the file only
    const char* insert = "insert into t_order (yw_code, cp, yw_date, qt_date, zje, sl, xh) values (:a, :b, :c, :d, :e, :f, :g)";
    // The cells follow the column list of the insert: code, cp, yw_date, qt_date, zje, sl, xh. P1
    // is the ordinary row and comes first, so it is the one the plan is made from; P2 is NULL
    // except for its key. P4 holds the smallest 32-bit number, written as a subtraction because
    // 2147483648 does not fit an int before the minus sign is applied. P5 holds texts that name no
    // day.
    const Value rows[][7] = {
        {Value("P1"), Value("KA001"), Value(DateTime(Date(2024, 5, 1), Time(8, 0, 0))), Value(Date(2024, 5, 3)),
         Value(Decimal::from_parts(1250, 2)), Value(Decimal(3)), Value(std::int32_t(7))},
        {Value("P2"), Value(), Value(), Value(), Value(), Value(), Value()},
        // Stored otherwise: a day as the whole number yyyymmdd, whole numbers in decimal columns, a
        // real where no places are declared, a key past 32 bits, a moment with a fraction.
        {Value("P3"), Value("京A123 张"), Value(std::int32_t(20240502)), Value("2024-05-04"), Value(std::int32_t(40)),
         Value(2.5), Value(std::int64_t(5000000000))},
        {Value("P4"), Value(""), Value("2024-05-05 10:11:12.25"), Value(std::int32_t(20240506)), Value(-0.1),
         Value(std::int64_t(-3)), Value(std::int32_t(-2147483647 - 1))},
        {Value("P5"), Value("KA005"), Value("not a day"), Value("2024-02-30"), Value(std::int32_t(0)), Value(1e15),
         Value(std::int32_t(0))},
    };
    for (const auto& row : rows)
        ASSERT_EQ(sqlca.execute(insert, std::span<const Value>(row, 7)), 0) << sqlca.sql_err_text();

    // xh is selected twice so that one cell is read into a 32-bit and a 64-bit variable. For the
    // 5000000000 of P3 only the 64-bit one can hold the number; the 32-bit one just has to agree
    // with what the typed Value gives.
    const char* select = "select yw_code, cp, yw_date, qt_date, zje, sl, xh, xh from t_order order by yw_code";
    rt::sql::Cursor plain(sqlca, select);
    rt::sql::Cursor typed(sqlca, select);
    ASSERT_EQ(plain.open(), 0) << sqlca.sql_err_text();
    ASSERT_EQ(typed.open(), 0) << sqlca.sql_err_text();
    // Declared outside the loop on purpose: the values of P1 are still in them when P2 is fetched,
    // so a NULL that failed to reset its variable would show.
    std::string code, cp;
    DateTime when;
    Date day;
    Decimal zje, sl;
    std::int32_t xh = 0;
    std::int64_t xh64 = 0;
    bool null[8] = {};
    int fetched = 0;
    for (;;) {
        // Made anew for each row, as nulls that carry the type of the matching plain variable, so
        // that both cursors convert towards the same types and nothing stays from the row before.
        Value v[8] = {Value::null(ValueType::String), Value::null(ValueType::String), Value::null(ValueType::DateTime),
                      Value::null(ValueType::Date),   Value::null(ValueType::Decimal), Value::null(ValueType::Decimal),
                      Value::null(ValueType::Long),   Value::null(ValueType::LongLong)};
        const std::int32_t a = plain.fetch_into({rt::sql::Into(code, null[0]), rt::sql::Into(cp, null[1]),
                                                 rt::sql::Into(when, null[2]), rt::sql::Into(day, null[3]),
                                                 rt::sql::Into(zje, null[4]), rt::sql::Into(sl, null[5]),
                                                 rt::sql::Into(xh, null[6]), rt::sql::Into(xh64, null[7])});
        const std::int32_t b = typed.fetch_into({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
        // Both cursors must also answer alike at the end of the rows; if one ran out earlier, the
        // comparisons below would set different rows against each other.
        ASSERT_EQ(a, b) << sqlca.sql_err_text();
        if (a != 0)
            break;
        ++fetched;
        SCOPED_TRACE(code);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(null[i], v[i].is_null()) << "column " << i;
        // Compares a typed Value with its plain variable. A NULL cell counts as equal when the
        // variable holds the default of the type: for P2, cp is null on the typed side and must be
        // "" on the plain side.
        auto same = [](const Value& general, const auto& variable) {
            using T = std::decay_t<decltype(variable)>;
            return general.is_null() ? Value::default_of(general.type()).template as<T>() == variable
                                     : general.template as<T>() == variable;
        };
        EXPECT_TRUE(same(v[0], code));
        EXPECT_TRUE(same(v[1], cp)) << cp;
        EXPECT_TRUE(same(v[2], when)) << when;
        EXPECT_TRUE(same(v[3], day)) << day;
        EXPECT_TRUE(same(v[4], zje)) << zje;
        EXPECT_TRUE(same(v[5], sl)) << sl;
        EXPECT_TRUE(same(v[6], xh)) << xh;
        EXPECT_TRUE(same(v[7], xh64)) << xh64;
        // Two cursors could agree on the same wrong value, so some cells are also checked against
        // known ones. The whole number 20240502 stored in yw_date reads as 2 May 2024 at midnight,
        // and the fraction .25 of P4 as 250000 microseconds.
        if (code == "P1") {
            EXPECT_EQ(when, DateTime(Date(2024, 5, 1), Time(8, 0, 0)));
            EXPECT_EQ(day, Date(2024, 5, 3));
            EXPECT_EQ(zje, Decimal::from_parts(125, 1));
            EXPECT_EQ(xh, 7);
        } else if (code == "P3") {
            EXPECT_EQ(cp, "京A123 张");
            EXPECT_EQ(when, DateTime(Date(2024, 5, 2)));
            EXPECT_EQ(zje, Decimal(40));
            EXPECT_EQ(xh64, 5000000000);
        } else if (code == "P4") {
            EXPECT_EQ(when, DateTime(Date(2024, 5, 5), Time(10, 11, 12, 250000)));
            EXPECT_EQ(day, Date(2024, 5, 6));
            EXPECT_EQ(zje, Decimal::from_parts(-1, 1));
        }
    }
    // Without this count the test would also pass if both cursors failed on the same row. It also
    // says that the unreadable days of P5 do not fail the fetch.
    EXPECT_EQ(fetched, 5);

    // The same statement read into variables of other types: the plan follows them.
    rt::sql::Cursor keys(sqlca, "select xh from t_order where yw_code = 'P1'");
    ASSERT_EQ(keys.open(), 0);
    std::string key_text;
    ASSERT_EQ(keys.fetch_into({key_text}), 0);
    EXPECT_EQ(key_text, "7");
    keys.close();
    // The same cursor object is opened again, so a plan kept from the string variable would not
    // suit the double that follows.
    ASSERT_EQ(keys.open(), 0);
    double key_double = 0;
    ASSERT_EQ(keys.fetch_into({key_double}), 0);
    EXPECT_EQ(key_double, 7.0);
    keys.close();
}

// A cell that cannot become its variable's type fails the fetch, and no variable of the row
// changes: not those before it, which the row's plan reads without conversion.
TEST_F(EmbeddedSql, AFailedConversionLeavesTheWholeRowUntouched) {
    VQ_EMBEDDED_FILE_ONLY(); // a blob in a number column
    ASSERT_EQ(sqlca.execute("insert into t_order (yw_code, cp, zje, xh) values ('B1', 'KB001', 5, 1)"), 0);
    // This row differs from B1 in each selected column, so a partly written row would be noticed.
    ASSERT_EQ(sqlca.execute("insert into t_order (yw_code, cp, zje, xh) values ('B2', 'KB002', :z, 2)",
                            {Value(rt::Blob{"\x01\x02"})}),
              0);
    // zje comes last, which puts the failing cell behind three that convert without trouble. Those
    // three are the variables that could be overwritten before the failure is known.
    rt::sql::Cursor cur(sqlca, "select yw_code, cp, xh, zje from t_order order by yw_code");
    ASSERT_EQ(cur.open(), 0);
    std::string code, cp;
    std::int32_t xh = 0;
    Decimal zje;
    ASSERT_EQ(cur.fetch_into({code, cp, xh, zje}), 0);
    EXPECT_EQ(code, "B1");
    EXPECT_EQ(zje, Decimal(5));
    EXPECT_EQ(cur.fetch_into({code, cp, xh, zje}), -1);
    EXPECT_FALSE(sqlca.sql_err_text().empty());
    EXPECT_EQ(code, "B1");
    EXPECT_EQ(cp, "KB001");
    EXPECT_EQ(xh, 1);
    EXPECT_EQ(zje, Decimal(5));
    cur.close();
}

// A stored double read as a decimal column's value: the decimal it shows, at most the column's
// places, rounded half away from zero past them.
TEST(StoredDecimal, TheDecimalADoubleShows) {
    struct Case {
        double stored;
        int scale;
        Decimal want;
    };
    // What gets rounded is the short decimal the double shows and not its exact binary value. The
    // double nearest to 2.675 lies slightly below it and would round to 2.67 if taken exactly, yet
    // 2.68 is wanted. In the same way 0.1 + 0.2 gives 0.3 at two places, and -2.5 at none gives
    // -3, away from zero.
    const Case cases[] = {
        {0.1, 2, Decimal::from_parts(1, 1)},
        {-0.1, 2, Decimal::from_parts(-1, 1)},
        {12.5, 2, Decimal::from_parts(125, 1)},
        {1234.56, 2, Decimal::from_parts(123456, 2)},
        {123456789.12, 2, Decimal::from_parts(12345678912, 2)},
        {999999999999.99, 2, Decimal::from_parts(99999999999999, 2)},
        {0.1 + 0.2, 2, Decimal::from_parts(3, 1)},
        {0.005, 2, Decimal::from_parts(1, 2)},
        {-0.005, 2, Decimal::from_parts(-1, 2)},
        {2.675, 2, Decimal::from_parts(268, 2)},
        {12.345, 2, Decimal::from_parts(1235, 2)},
        {2.5, 0, Decimal(3)},
        {-2.5, 0, Decimal(-3)},
        {0.0, 2, Decimal(0)},
        {-0.0, 2, Decimal(0)},
        {7.0, 4, Decimal(7)},
        {0.0001, 4, Decimal::from_parts(1, 4)},
        {1e15, 2, Decimal(1000000000000000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " at " << c.scale);
        const Decimal got = stored_decimal(c.stored, c.scale);
        EXPECT_EQ(got, c.want) << got;
        // The scale is checked apart from the value: 7.0 in a column of four places must come out
        // as 7 and not as 7.0000.
        EXPECT_EQ(got.normalized().scale(), got.scale()) << "no trailing zeros";
    }
}

TEST_F(EmbeddedSql, IdentityIsReadBackAfterInsert) {
    // xh is not given, so the trigger of t_staff fills it in; identity() then has to find that
    // number.
    ASSERT_EQ(sqlca.execute("insert into t_staff (jcr, tybz) values ('a', 0)"), 0);
    Value first;
    ASSERT_EQ(sqlca.identity("t_staff", first), 0) << sqlca.sql_err_text();
    ASSERT_EQ(sqlca.execute("insert into t_staff (jcr, tybz) values ('b', 0)"), 0);
    Value second;
    // The table name is given in capitals this time and must still find the table.
    ASSERT_EQ(sqlca.identity("T_STAFF", second), 0);
    EXPECT_EQ(first.type(), ValueType::Long);
    // SQLite normally gives a new row the highest rowid plus one, so two inserts in a row differ
    // by exactly 1.
    EXPECT_EQ(rt::to_long(second), rt::to_long(first) + 1);
    std::string name;
    ASSERT_EQ(sqlca.select_into("select jcr from t_staff where xh = :x", {second}, {name}), 0);
    EXPECT_EQ(name, "b");
}

TEST_F(EmbeddedSql, ManualCommitKeepsEverythingInOneTransaction) {
    EXPECT_FALSE(sqlca.auto_commit());
    ASSERT_EQ(sqlca.execute("insert into t_staff (jcr, tybz) values ('rolled back', 0)"), 0);
    ASSERT_EQ(sqlca.rollback(), 0);
    ASSERT_EQ(sqlca.execute("insert into t_staff (jcr, tybz) values ('committed', 0)"), 0);
    ASSERT_EQ(sqlca.commit(), 0);
    // Left uncommitted on purpose: it must stay hidden from the second connection until the
    // disconnect below.
    ASSERT_EQ(sqlca.execute("insert into t_staff (jcr, tybz) values ('pending', 0)"), 0);

    // Another connection sees only what was committed.
    rt::Transaction other;
    // Points the second transaction at the same database as sqlca, but through a connection of its
    // own, which is what makes uncommitted rows invisible to it.
    configure(other, m_file);
    ASSERT_EQ(other.connect(), 0) << other.sql_err_text();
    std::int32_t n = 0;
    ASSERT_EQ(other.select_into("select count(*) from t_staff", {}, {n}), 0);
    EXPECT_EQ(n, 1);
    // If that transaction stayed open, SQLite would, depending on its journal mode, either go on
    // showing it the old state or hold up the commit made by the disconnect.
    other.rollback(); // ends its reading transaction

    // DISCONNECT commits what is open.
    ASSERT_EQ(sqlca.disconnect(), 0);
    ASSERT_EQ(other.select_into("select count(*) from t_staff", {}, {n}), 0);
    // These are the rows 'committed' and 'pending'; the one rolled back at the start never counts.
    EXPECT_EQ(n, 2);
}

TEST_F(EmbeddedSql, CommitWhileACursorIsOpen) {
    for (const char* n : {"a", "b", "c"})
        ASSERT_EQ(sqlca.execute("insert into t_staff (jcr, tybz) values (:n, 0)", {Value(n)}), 0);
    ASSERT_EQ(sqlca.commit(), 0);
    rt::sql::Cursor cur(sqlca, "select jcr from t_staff where tybz = 0 order by jcr");
    ASSERT_EQ(cur.open(), 0);
    std::string name;
    std::vector<std::string> seen;
    // Each pass updates the row just read and commits while the cursor still has rows to give. The
    // update sets tybz to the value it already has, so the row goes on matching the cursor's
    // condition, and a cursor that started over after the commit would deliver names twice.
    while (cur.fetch_into({name}) == 0) {
        seen.push_back(name);
        ASSERT_EQ(sqlca.execute("update t_staff set tybz = 0 where jcr = :n", {Value(name)}), 0);
        ASSERT_EQ(sqlca.commit(), 0) << sqlca.sql_err_text();
    }
    // Shows that the loop ended because the rows ran out and not because a commit had broken the
    // cursor.
    EXPECT_EQ(sqlca.sql_code(), 100);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    cur.close();
}

TEST_F(EmbeddedSql, StatementTextsWithBlanksAndTheSameTextTwiceAtOnce) {
    insert_order("TS2024060100", Value("p"), Value(DateTime(Date(2024, 6, 1))));
    insert_order("TS2024060101", Value("p"), Value(DateTime(Date(2024, 6, 1))));
    insert_order("TS2024053199", Value("p"), Value(DateTime(Date(2024, 5, 31))));
    std::string code;
    // The first ten characters of the two June codes are TS20240601 and those of the May code
    // TS20240531, so max chooses between ...00 and ...01. The blanks before the parentheses and
    // around the comma must not keep the functions from being recognised.
    ASSERT_EQ(sqlca.select_into("select max ( yw_code ) from t_order where left ( yw_code , 10 ) = :p",
                                {Value("TS20240601")}, {code}),
              0)
        << sqlca.sql_err_text();
    EXPECT_EQ(code, "TS2024060101");

    // A cursor open on a text while the same text runs again as a singleton select.
    const char* sql = "select yw_code from t_order where cp = :p order by yw_code";
    rt::sql::Cursor cur(sqlca, sql);
    ASSERT_EQ(cur.open({Value("p")}), 0);
    ASSERT_EQ(cur.fetch_into({code}), 0);
    std::string single;
    // Needs a statement of its own. If it shared the one the cursor is reading, it would move or
    // reset the cursor; as it is, the select starts at the first code in order, and the next fetch
    // goes on to the second.
    ASSERT_EQ(sqlca.select_into(sql, {Value("p")}, {single}), 0);
    EXPECT_EQ(single, "TS2024053199");
    ASSERT_EQ(cur.fetch_into({code}), 0);
    EXPECT_EQ(code, "TS2024060100");
    cur.close();
}

} // namespace
} // namespace db::test
