#pragma once
// For the tests of a library's data objects over the database: a fresh database file made from
// the application's schema, an engine showing one of the library's objects bound to it, and the
// statements and column values such a test reads and writes.

#include "database/database_fixture.h"
#include "runtime/core/value.h"
#include "runtime/dw/engine.h"
#include "runtime/dw/object_library.h"
#include "schema/schema.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace host::test {

class DataObjectDatabaseTest : public db::test::DatabaseFixture {
protected:
    // `objects` is the library list the test's objects are looked up in.
    explicit DataObjectDatabaseTest(rt::LibraryList& objects) : m_objects(objects) {}

    std::string_view ddl() const override { return schema::ddl(); }

    // An engine showing the object, bound to the test database.
    void show(rt::dw::Engine& engine, const char* name) {
        rt::dw::LookupResult found = rt::dw::find_object(m_objects, name);
        ASSERT_NE(found.definition, nullptr) << found.error;
        engine.set_definition(*found.definition, name);
        engine.set_trans_object(&sqlca);
    }

    void run(const char* statement, std::initializer_list<rt::Value> args = {}) {
        ASSERT_EQ(sqlca.execute(statement, args), 0) << statement << ": " << sqlca.sql_err_text();
    }

    void commit() { ASSERT_EQ(sqlca.commit(), 0) << sqlca.sql_err_text(); }

    // The values of a column over the engine's rows, "<null>" for a null.
    std::vector<std::string> strings(rt::dw::Engine& engine, const char* column) {
        std::vector<std::string> out;
        for (long r = 1; r <= engine.row_count(); ++r) {
            rt::Value v = engine.item(r, column);
            out.push_back(v.is_null() ? "<null>" : v.as_string());
        }
        return out;
    }

private:
    rt::LibraryList& m_objects;
};

} // namespace host::test
