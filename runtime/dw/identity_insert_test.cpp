// The identity column of an update table is left out of the INSERT and read back, on a table that
// behaves as a real identity column does: it refuses a value written into it (even NULL), so an
// INSERT that names it fails here as it would on a database server, and is not hidden by the
// trigger that fills it.

#include "runtime/dw/engine.h"
#include "runtime/dw/engine_test_support.h"

#include "database/database_fixture.h"
#include "runtime/core/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt::dw {
namespace {

class IdentityInsert : public db::test::DatabaseFixture {
protected:
    std::string_view ddl() const override {
        // A database server has such columns of its own.
        if (db::test::on_server())
            return "CREATE TABLE t_doc (xh integer GENERATED ALWAYS AS IDENTITY, code char(10) COLLATE gbk, "
                   "qty integer);";
        // The embedded database has none: left out of an INSERT, xh holds its default -1 until the
        // trigger gives it the row's number; named in one, with any value, the row is refused.
        return "CREATE TABLE t_doc (xh integer DEFAULT (-1), code char(10) COLLATE gbk, qty integer);"
               "CREATE TRIGGER t_doc_written BEFORE INSERT ON t_doc WHEN NEW.xh IS NOT -1 BEGIN "
               "SELECT RAISE(ABORT, 'an identity column takes no value'); END;"
               "CREATE TRIGGER t_doc_identity AFTER INSERT ON t_doc WHEN NEW.xh = -1 BEGIN "
               "UPDATE t_doc SET xh = NEW.rowid WHERE rowid = NEW.rowid; END;";
    }

    static std::string definition(const char* xh, const char* code) {
        return std::string("release 9;\ndatawindow(units=0 )\ndetail(height=76 )\n") +
               "table(column=(type=long " + xh + " identity=yes name=xh dbname=\"t_doc.xh\" )\n"
               " column=(type=char(10) update=yes updatewhereclause=yes " + code + " name=code dbname=\"t_doc.code\" )\n"
               " column=(type=long update=yes updatewhereclause=yes name=qty dbname=\"t_doc.qty\" )\n"
               " retrieve=\"SELECT xh, code, qty FROM t_doc ORDER BY xh\"\n"
               " update=\"t_doc\" updatewhere=0 updatekeyinplace=yes )\n";
    }

    std::int32_t stored_xh(const char* code) {
        std::int32_t xh = 0;
        EXPECT_EQ(sqlca.select_into("select xh from t_doc where code = :c", {Value(code)}, {xh}), 0)
            << gbk_to_utf8(sqlca.sql_err_text());
        return xh;
    }

    test::EventRecorder events;
};

TEST_F(IdentityInsert, TheIdentityIsLeftOutOfTheInsertAndReadBack) {
    struct Case {
        const char* what;
        const char* xh;   // the identity column's attributes
        const char* code; // the code column's
    } cases[] = {
        {"identity as the key", "updatewhereclause=yes key=yes", ""},
        {"identity marked updatable too", "update=yes updatewhereclause=yes key=yes", ""},
        {"identity beside another key", "updatewhereclause=yes", "key=yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(sqlca.execute("delete from t_doc"), 0);
        Engine engine;
        engine.set_definition(test::parse_definition(definition(c.xh, c.code)), "d_doc");
        engine.set_trans_object(&sqlca);
        engine.set_events(&events);
        const long first = engine.insert_row(0);
        engine.set_item(first, "code", Value("A"));
        engine.set_item(first, "qty", Value(std::int32_t{1}));
        const long second = engine.insert_row(0);
        engine.set_item(second, "code", Value("B"));
        engine.set_item(second, "qty", Value(std::int32_t{2}));

        ASSERT_EQ(engine.update(), 1) << gbk_to_utf8(sqlca.sql_err_text());
        EXPECT_EQ(engine.item(first, "xh"), Value(stored_xh("A")));
        EXPECT_EQ(engine.item(second, "xh"), Value(stored_xh("B")));
        EXPECT_NE(stored_xh("A"), stored_xh("B"));
        EXPECT_GT(stored_xh("A"), 0);

        // Changed and saved again, the row is found and changed in place; nothing else is added.
        engine.set_item(second, "qty", Value(std::int32_t{5}));
        ASSERT_EQ(engine.update(), 1) << gbk_to_utf8(sqlca.sql_err_text());
        std::int32_t rows = 0, qty = 0;
        ASSERT_EQ(sqlca.select_into("select count(*) from t_doc", {}, {rows}), 0);
        ASSERT_EQ(sqlca.select_into("select qty from t_doc where code = 'B'", {}, {qty}), 0);
        EXPECT_EQ(rows, 2);
        EXPECT_EQ(qty, 5);
        ASSERT_EQ(sqlca.commit(), 0);
    }
}

} // namespace
} // namespace rt::dw
