// The statement rewriter: outer joins in the WHERE clause, dates compared with text, and the
// dialect's functions whose names SQLite reserves.

#include "database/sql_translate.h"

#include "database/postgres_dialect.h"

#include <gtest/gtest.h>

namespace db {
namespace {

// The mixed-case table names exercise the folding in add_column(). One table has a datetime column
// and another a plain date, so both declared types are covered, while yw_code and cz serve as
// columns that must not be treated as dates.
Catalog workshop_catalog() {
    Catalog c;
    c.add_column("VQ_kvrp_wtd_repair_main", "yw_code", "char(20)");
    c.add_column("VQ_kvrp_wtd_repair_main", "yw_date", "datetime");
    c.add_column("VQ_kvrp_wtd_repair_main", "cz", "char(60)");
    c.add_column("VQ_kvrp_wtd_repair_xiangmu", "yw_code", "char(20)");
    c.add_column("VQ_kvrp_wtd_repair_xiangmu", "xlf", "numeric(14,4)");
    c.add_column("qt_yywsz", "yw_date", "date");
    return c;
}

TEST(Translate, OuterJoinsBecomeLeftJoins) {
    Catalog c = workshop_catalog();
    // The first case moves the kept table x to the front although it was listed second. The second
    // leaves an ordinary filter in WHERE and the ORDER BY behind it. The third chains a, b and c,
    // and shows that the AND of BETWEEN does not split its condition. Its tables are not in the
    // catalog, which the join rewrite does not consult.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT m.cz, x.xlf FROM VQ_kvrp_wtd_repair_main m, VQ_kvrp_wtd_repair_xiangmu x "
         "WHERE m.yw_code =* x.yw_code",
         "SELECT m.cz, x.xlf FROM VQ_kvrp_wtd_repair_xiangmu x LEFT JOIN VQ_kvrp_wtd_repair_main m ON m.yw_code = "
         "x.yw_code"},
        {"select VQ_kvrp_wtd_repair_main.cz from VQ_kvrp_wtd_repair_xiangmu, VQ_kvrp_wtd_repair_main where "
         "VQ_kvrp_wtd_repair_xiangmu.yw_code *= VQ_kvrp_wtd_repair_main.yw_code and VQ_kvrp_wtd_repair_xiangmu.xlf "
         "> 0 order by 1",
         "select VQ_kvrp_wtd_repair_main.cz from VQ_kvrp_wtd_repair_xiangmu LEFT JOIN VQ_kvrp_wtd_repair_main ON "
         "VQ_kvrp_wtd_repair_xiangmu.yw_code = VQ_kvrp_wtd_repair_main.yw_code WHERE VQ_kvrp_wtd_repair_xiangmu.xlf "
         "> 0 order by 1"},
        {"select 1 from a, b, c where a.k *= b.k and b.j *= c.j and a.v between 1 and 2",
         "select 1 from a LEFT JOIN b ON a.k = b.k LEFT JOIN c ON b.j = c.j WHERE a.v between 1 and 2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.in);
        Translation t = translate_statement(k.in, c);
        ASSERT_TRUE(t.ok) << t.error;
        // The whole text is compared, so spacing and the upper case of the inserted keywords are
        // part of what is checked.
        EXPECT_EQ(t.sql, k.out);
    }
}

TEST(Translate, OuterJoinFormsItCannotReadAreRefused) {
    Catalog c = workshop_catalog();
    // The fourth statement is refused for having the operator inside parentheses. The fifth leaves
    // no table for the FROM list to start with.
    const char* cases[] = {
        "select 1 from a, b where a.k *= b.k or a.j = 1",          // OR at the top
        "select 1 from a join b on a.x = b.x, c where a.k *= c.k", // mixed with JOIN
        "select 1 from a, b where k *= b.k",                       // unqualified column
        "select 1 from a where a.k in (select 1 from b, c where b.k *= c.k)",
        "select 1 from a, b where a.k *= b.k and b.k *= a.k",      // every table optional
    };
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        Translation t = translate_statement(sql, c);
        EXPECT_FALSE(t.ok);
        // A refusal must carry a message, but its wording is left open here.
        EXPECT_FALSE(t.error.empty());
    }
}

TEST(Translate, TextComparedWithDateColumnsIsReadAsADate) {
    Catalog c = workshop_catalog();
    // Columns and arguments are judged separately. In the getdate ( ) case the column is wrapped
    // and the call is not, being neither a parameter nor a literal. In the || case the parameter
    // is part of a longer operand and stays bare, and in the 1 + yw_date case it is the column
    // that stays bare. The table t_unknown is missing from the catalog, so its yw_date has no
    // known type.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"select 1 from VQ_kvrp_wtd_repair_main where yw_date >= :s and yw_date <= :e",
         "select 1 from VQ_kvrp_wtd_repair_main where vq_datetime_arg(yw_date) >= vq_datetime_arg(:s) and "
         "vq_datetime_arg(yw_date) <= vq_datetime_arg(:e)"},
        {"select 1 from VQ_kvrp_wtd_repair_main m where m.yw_date between :a and '20240101'",
         "select 1 from VQ_kvrp_wtd_repair_main m where vq_datetime_arg(m.yw_date) between vq_datetime_arg(:a) and "
         "vq_datetime_arg('20240101')"},
        {"select 1 from qt_yywsz where :d <= qt_yywsz.yw_date",
         "select 1 from qt_yywsz where vq_datetime_arg(:d) <= vq_datetime_arg(qt_yywsz.yw_date)"},
        // A column compared with anything else is read as a date too; two date columns both.
        {"select 1 from qt_yywsz a, qt_yywsz b where a.yw_date < b.yw_date and a.yw_date >= getdate ( )",
         "select 1 from qt_yywsz a, qt_yywsz b where vq_datetime_arg(a.yw_date) < vq_datetime_arg(b.yw_date) and "
         "vq_datetime_arg(a.yw_date) >= getdate ( )"},
        {"select 1 from VQ_kvrp_wtd_repair_main where yw_date not between :a and :b",
         "select 1 from VQ_kvrp_wtd_repair_main where vq_datetime_arg(yw_date) not between vq_datetime_arg(:a) and "
         "vq_datetime_arg(:b)"},
        // The target of an assignment stays a column; what it is compared with in the WHERE does not.
        {"update qt_yywsz set yw_date = :d where yw_date = :o",
         "update qt_yywsz set yw_date = vq_datetime_arg(:d) where vq_datetime_arg(yw_date) = vq_datetime_arg(:o)"},
        // Not a date column: unchanged. Not a whole operand: only the whole side is read as a date.
        {"select 1 from VQ_kvrp_wtd_repair_main where yw_code >= :s", "select 1 from VQ_kvrp_wtd_repair_main where yw_code >= :s"},
        {"select 1 from VQ_kvrp_wtd_repair_main where yw_date >= :s || 'x'",
         "select 1 from VQ_kvrp_wtd_repair_main where vq_datetime_arg(yw_date) >= :s || 'x'"},
        {"select 1 from VQ_kvrp_wtd_repair_main where 1 + yw_date >= :s",
         "select 1 from VQ_kvrp_wtd_repair_main where 1 + yw_date >= vq_datetime_arg(:s)"},
        {"select 1 from t_unknown where yw_date >= :s", "select 1 from t_unknown where yw_date >= :s"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.in);
        Translation t = translate_statement(k.in, c);
        ASSERT_TRUE(t.ok) << t.error;
        // Statements expected to stay the same are listed with equal input and output, so unwanted
        // wrapping fails here too.
        EXPECT_EQ(t.sql, k.out);
    }
}

TEST(Translate, ReservedFunctionNames) {
    // An empty catalog is enough, since function names are replaced without looking at tables or
    // columns.
    Catalog c;
    Translation t = translate_statement(
        "select left ( yw_code , 9 ), RIGHT(x,2), isnull ( sum ( zje ) , 0 ) from a left join b on a.k = b.k", c);
    // The text check after this would say little about a refused statement, so the test stops here
    // in that case.
    ASSERT_TRUE(t.ok);
    // The space between a function name and its parenthesis makes no difference, upper-case RIGHT
    // is matched as well, and the "left" of the join keeps its meaning because no parenthesis
    // follows it.
    EXPECT_EQ(t.sql, "select vq_left ( yw_code , 9 ), vq_right(x,2), ifnull ( sum ( zje ) , 0 ) from a left join b on a.k = b.k");
    // Texts with quotes and comments survive as they were written.
    t = translate_statement("select 'it''s' -- note\n from \"a b\"", c);
    ASSERT_TRUE(t.ok);
    // Nothing in this statement needs rewriting, so the original string comes back, line break
    // included.
    EXPECT_EQ(t.sql, "select 'it''s' -- note\n from \"a b\"");
    // The literal is not closed, so tokenizing fails before a rewrite is tried.
    EXPECT_FALSE(translate_statement("select 'open", c).ok);
}

TEST(Translate, ForTheServer) {
    struct Case {
        const char* in;
        const char* out;
        // The names expected for the numbered placeholders, in order. A name used twice shares one
        // number, so :a, :b, :a gives $1, $2, $1 and two entries. Each ? gets a number of its own
        // and an empty name.
        std::vector<std::string> parameters;
    } cases[] = {
        {"select 1 from t where a = :a and b = :b or c = :a", "select 1 from t where a = $1 and b = $2 or c = $1",
         {"a", "b"}},
        {"insert into t ( a, b ) values ( ?, ? )", "insert into t ( a, b ) values ( $1, $2 )", {"", ""}},
        // The server clock's argument follows the statement's own (see postgres_dialect.h).
        {"select getdate ( ) from sysobjects", "select getdate ( $1 ) from sysobjects", {}},
        {"select isnull ( a , 0 ), len ( b ), left ( b , 2 ) from t where b not like :p",
         "select coalesce ( a , 0 ), char_length ( b ), left ( b , 2 ) from t where b not ILIKE ( $1 ) COLLATE \"C\" ESCAPE ''",
         {"p"}},
        {"select [配件编码], \"Name\", \"a\"\"b\" from t", "select \"配件编码\", \"name\", \"a\"\"b\" from t", {}},
        {"select a.x, b.y from a, b where a.k *= b.k and a.d >= :d",
         "select a.x, b.y from a LEFT JOIN b ON a.k = b.k WHERE a.d >= $1", {"d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // With an empty catalog no column has a known type, so these cases cover the translation
        // that needs no table information, such as the a.d >= :d comparison coming out without a
        // date conversion.
        PgStatement t = translate_for_postgres(c.in, Catalog());
        ASSERT_TRUE(t.ok) << t.error;
        EXPECT_EQ(t.sql, c.out);
        // The getdate ( ) case expects an empty list although its SQL contains $1: the clock
        // argument is not reported among the statement's own parameters.
        EXPECT_EQ(t.parameters, c.parameters);
    }
    // An unclosed literal has to be refused on this path as well.
    EXPECT_FALSE(translate_for_postgres("select 'unterminated", Catalog()).ok);
}

} // namespace
} // namespace db
