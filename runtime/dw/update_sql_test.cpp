// The statements of an update for one row, for each where-clause choice: keys only, keys and
// updatable columns, keys and modified columns; null originals, changed keys, keys that are not
// updatable, identity columns and rows changed only in columns that are not written.

#include "runtime/dw/update_sql.h"

#include "runtime/dw/engine_test_support.h"

#include <gtest/gtest.h>

namespace rt::dw {
namespace {

// Keys by_2 and by_1 (by_1 not updatable), identity xh, a column of another table, a decimal.
const char* const k_service = R"(release 9;
datawindow(units=0 )
detail(height=76 )
table(column=(type=long updatewhereclause=yes identity=yes name=xh dbname="svc.xh" )
 column=(type=char(60) update=yes updatewhereclause=yes key=yes name=yw_code dbname="svc.by_2" )
 column=(type=char(60) updatewhereclause=yes key=yes name=by_1 dbname="svc.by_1" )
 column=(type=char(60) update=yes updatewhereclause=yes name=sm dbname="svc.sm" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=je dbname="svc.je" )
 column=(type=char(40) update=yes name=memo dbname="svc.memo" )
 column=(type=char(20) update=yes updatewhereclause=yes name=cx dbname="other.cx" )
 column=(type=long name=xz dbname="xz" )
 retrieve="SELECT xh, by_2, by_1, sm, je, memo, cx, 0 as xz FROM svc"
 update="svc" updatewhere=0 )
)";

std::vector<Value> retrieved_values() {
    return {Value(std::int32_t{7}), Value("WX01"), Value("张三"), Value(), Value(*Decimal::parse("10.5")),
            Value("旧"),            Value("A6"),   Value(std::int32_t{0})};
}

// A retrieved row of those columns, alone in its store.
struct StoredRow {
    RowStore store{{ValueType::Long, ValueType::String, ValueType::String, ValueType::String, ValueType::Decimal,
                    ValueType::String, ValueType::String, ValueType::Long}};
    Slot slot = store.add_row();
    StoredRow() {
        std::vector<Value> values = retrieved_values();
        for (std::size_t i = 0; i < values.size(); ++i)
            store.store(slot, i, values[i]);
    }
    void set_value(std::size_t index, const Value& value) { store.set_value(slot, index, value); }
};

struct Statement {
    std::string sql;
    std::string preview;
};

Statement make(const UpdateTarget& target, const StoredRow& row, SqlStatement::Kind kind, std::string& error) {
    std::optional<SqlStatement> s = kind == SqlStatement::Kind::Delete ? delete_statement(target, row.store, row.slot, error)
                                    : kind == SqlStatement::Kind::Update
                                        ? update_statement(target, row.store, row.slot, error)
                                        : insert_statement(target, row.store, row.slot, error);
    return s ? Statement{s->text(), statement_preview(*s)} : Statement{};
}

TEST(UpdateSql, WhereClauseChoices) {
    Definition definition = test::parse_definition(k_service);
    StoredRow row;
    row.set_value(3, Value("已跟踪"));               // sm, null before
    row.set_value(4, Value(*Decimal::parse("3.456"))); // je
    row.set_value(5, Value("新"));                   // memo: updatable, not for a WHERE clause

    struct Case {
        WhereClause where;
        const char* preview;
    };
    const Case cases[] = {
        {WhereClause::Key,
         "UPDATE svc SET sm = '已跟踪', je = 3.46, memo = '新' WHERE by_2 = 'WX01' AND by_1 = '张三'"},
        {WhereClause::KeyAndUpdatable,
         "UPDATE svc SET sm = '已跟踪', je = 3.46, memo = '新' WHERE by_2 = 'WX01' AND by_1 = '张三' AND sm IS NULL "
         "AND je = 10.5"},
        {WhereClause::KeyAndModified,
         "UPDATE svc SET sm = '已跟踪', je = 3.46, memo = '新' WHERE by_2 = 'WX01' AND by_1 = '张三' AND sm IS NULL "
         "AND je = 10.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.where));
        definition.table().update_where = c.where;
        UpdateTarget target = update_target(definition.table());
        std::string error;
        Statement s = make(target, row, SqlStatement::Kind::Update, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(s.preview, c.preview);
    }

    // Key and modified names only the modified columns; an unmodified updatable one stays out.
    StoredRow only_sm;
    only_sm.set_value(3, Value("已跟踪"));
    definition.table().update_where = WhereClause::KeyAndModified;
    std::string error;
    EXPECT_EQ(make(update_target(definition.table()), only_sm, SqlStatement::Kind::Update, error).sql,
              "UPDATE svc SET sm = ? WHERE by_2 = ? AND by_1 = ? AND sm IS NULL");
}

TEST(UpdateSql, KeysIdentityAndColumnsThatAreNotWritten) {
    Definition definition = test::parse_definition(k_service);
    UpdateTarget target = update_target(definition.table());
    EXPECT_EQ(target.identity_column(), 1);
    std::string error;

    // A changed key is set, and found through its original value.
    StoredRow key_changed;
    key_changed.set_value(1, Value("WX02"));
    EXPECT_EQ(make(target, key_changed, SqlStatement::Kind::Update, error).preview,
              "UPDATE svc SET by_2 = 'WX02' WHERE by_2 = 'WX01' AND by_1 = '张三'");

    // Changes only in columns that are not written: no UPDATE at all, and no error.
    StoredRow not_written;
    not_written.set_value(7, Value(std::int32_t{1})); // xz
    not_written.set_value(6, Value("B7"));            // cx belongs to another table
    not_written.set_value(2, Value("李四"));           // by_1: a key, not updatable
    EXPECT_EQ(make(target, not_written, SqlStatement::Kind::Update, error).sql, "");
    EXPECT_EQ(error, "");

    EXPECT_EQ(make(target, StoredRow(), SqlStatement::Kind::Delete, error).preview,
              "DELETE FROM svc WHERE by_2 = 'WX01' AND by_1 = '张三'");

    // INSERT leaves out the identity and what is not the update table's or not updatable.
    StoredRow fresh;
    fresh.store.store(fresh.slot, 0, Value::null(ValueType::Long));
    EXPECT_EQ(make(target, fresh, SqlStatement::Kind::Insert, error).preview,
              "INSERT INTO svc (by_2, sm, je, memo) VALUES ('WX01', NULL, 10.5, '旧')");

    // Without keys a row cannot be found: refused, never a statement without WHERE.
    for (TableColumn& c : definition.table().columns)
        c.key = false;
    target = update_target(definition.table());
    EXPECT_EQ(make(target, key_changed, SqlStatement::Kind::Update, error).sql, "");
    EXPECT_NE(error, "");
    error.clear();
    EXPECT_EQ(make(target, key_changed, SqlStatement::Kind::Delete, error).sql, "");
    EXPECT_NE(error, "");
}

// Rows made one after the other, each lent the statement of the row before: a row changed alike
// shares that text, one changed otherwise (other columns set, a null original, another kind of
// statement) has its own, and every statement reads as it does made alone.
TEST(UpdateSql, RowsChangedAlikeShareTheirTextAndNoOtherRowDoes) {
    Definition definition = test::parse_definition(k_service);
    definition.table().update_where = WhereClause::KeyAndModified;
    UpdateTarget target = update_target(definition.table());
    struct Step {
        SqlStatement::Kind kind;
        std::vector<std::pair<std::size_t, Value>> changes;
        bool shares; // the text of the row before
    };
    const Step steps[] = {
        {SqlStatement::Kind::Update, {{3, Value("甲")}}, false},
        {SqlStatement::Kind::Update, {{3, Value("乙")}}, true},
        {SqlStatement::Kind::Update, {{4, Value(*Decimal::parse("2.5"))}}, false},
        {SqlStatement::Kind::Update, {{3, Value("丙")}, {4, Value(*Decimal::parse("1"))}}, false},
        {SqlStatement::Kind::Update, {{4, Value(*Decimal::parse("7"))}, {3, Value("丁")}}, true},
        {SqlStatement::Kind::Delete, {}, false},
        {SqlStatement::Kind::Delete, {}, true},
        {SqlStatement::Kind::Update, {{1, Value("WX09")}}, false},
        {SqlStatement::Kind::Insert, {}, false},
        {SqlStatement::Kind::Insert, {{3, Value("戊")}}, true},
    };
    std::vector<StoredRow> rows(std::size(steps));
    std::optional<SqlStatement> before;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        StoredRow& row = rows[i];
        for (const auto& [column, value] : step.changes)
            row.set_value(column, value);
        std::string error;
        const SqlStatement* alike = before ? &*before : nullptr;
        std::optional<SqlStatement> s =
            step.kind == SqlStatement::Kind::Delete   ? delete_statement(target, row.store, row.slot, error, alike)
            : step.kind == SqlStatement::Kind::Update ? update_statement(target, row.store, row.slot, error, alike)
                                                      : insert_statement(target, row.store, row.slot, error, alike);
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(error, "");
        EXPECT_EQ(statement_preview(*s), make(target, row, step.kind, error).preview);
        EXPECT_EQ(before && s->sql == before->sql, step.shares);
        before = std::move(s);
    }
}

TEST(UpdateSql, PreviewQuotesTextAndWritesDates) {
    SqlStatement s;
    s.sql = std::make_shared<const std::string>("UPDATE t SET a = ?, b = ? WHERE c = ?");
    s.args = {Value("it's"), Value(DateTime(Date(2024, 5, 1), Time(8, 0, 0))), Value()};
    EXPECT_EQ(statement_preview(s), "UPDATE t SET a = 'it''s', b = '2024-05-01 08:00:00' WHERE c = NULL");
}

} // namespace
} // namespace rt::dw
