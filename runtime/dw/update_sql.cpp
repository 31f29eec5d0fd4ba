// Generation of the DELETE, UPDATE and INSERT statements of an Update, from the table section's
// update table, key, update and where-clause flags and one row's current and original values.

#include "runtime/dw/update_sql.h"

#include "runtime/dw/names.h"

#include "runtime/core/format.h"

namespace rt::dw {

namespace {

// "table.column" gives the column and tells which table it belongs to.
void split_db_name(const TableColumn& column, std::string& table, std::string& name) {
    std::string db = column.db_name.value_or(column.name);
    // The last dot divides, so "a.b.c" gives the table "a.b" and the column "c".
    auto dot = db.rfind('.');
    if (dot == std::string::npos) {
        // An empty table means the name was not qualified; update_target then counts the column as
        // one of the update table's.
        table.clear();
        name = db;
    } else {
        table = db.substr(0, dot);
        name = db.substr(dot + 1);
    }
    // A quoted name keeps its text without the quotes.
    auto unquote = [](std::string& s) {
        // Quotes go only as a pair, and the size test keeps a lone quote from counting as both
        // ends. Each part is treated separately, so "svc"."sm" with both parts quoted becomes svc
        // and sm.
        if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
            s = s.substr(1, s.size() - 2);
    };
    unquote(table);
    unquote(name);
}

// Used for SET and INSERT only: 3.456 in a column with two places is written as 3.46. WHERE
// arguments are bound unrounded, as they must match what was read.
Value written_value(const UpdateTarget::Column& column, const Value& v) {
    if (column.places >= 0 && !v.is_null() && v.type() == ValueType::Decimal)
        return Value(v.as<Decimal>().round(column.places));
    return v;
}

// What a statement says of each column besides its values; the text follows from these marks.
constexpr char set_mark = 1;        // in SET
constexpr char where_mark = 2;      // in WHERE, compared with its original value
constexpr char where_null_mark = 4; // in WHERE, with IS NULL

// The WHERE columns of the row as it stood when it was read, marked in `s.shape`, with their
// original values as arguments: false when no column can find the row.
bool mark_where(const UpdateTarget& target, const RowStore& store, Slot row, SqlStatement& s) {
    bool any = false;
    for (std::size_t i = 0; i < target.columns.size(); ++i) {
        const auto& c = target.columns[i];
        if (c.name.empty())
            continue;
        bool use = c.key;
        if (!use && c.updatable && c.in_where) {
            if (target.where == WhereClause::KeyAndUpdatable)
                use = true;
            else if (target.where == WhereClause::KeyAndModified)
                use = store.column_modified(row, i);
        }
        if (!use)
            continue;
        any = true;
        Value original = store.original(row, i);
        if (original.is_null()) {
            s.shape[i] |= where_null_mark;
        } else {
            s.shape[i] |= where_mark;
            s.args.push_back(std::move(original));
        }
    }
    return any;
}

// The text of `s` from its marks: the SET list (UPDATE) and the WHERE clause.
std::string text_of(const UpdateTarget& target, const SqlStatement& s) {
    std::string sql;
    sql.reserve(64 + target.table.size() + 16 * target.columns.size());
    sql = s.kind == SqlStatement::Kind::Delete ? "DELETE FROM " : "UPDATE ";
    sql += target.table;
    bool any = false;
    for (std::size_t i = 0; i < target.columns.size(); ++i) {
        if (!(s.shape[i] & set_mark))
            continue;
        sql += any ? ", " : " SET ";
        any = true;
        sql += target.columns[i].name;
        sql += " = ?";
    }
    any = false;
    for (std::size_t i = 0; i < target.columns.size(); ++i) {
        if (!(s.shape[i] & (where_mark | where_null_mark)))
            continue;
        sql += any ? " AND " : " WHERE ";
        any = true;
        sql += target.columns[i].name;
        sql += s.shape[i] & where_null_mark ? " IS NULL" : " = ?";
    }
    return sql;
}

// Rows changed alike share one text: `s` takes that of `alike` when it says the same.
void give_text(const UpdateTarget& target, SqlStatement& s, const SqlStatement* alike) {
    if (alike && alike->sql && alike->kind == s.kind && alike->shape == s.shape)
        s.sql = alike->sql;
    else
        s.sql = std::make_shared<const std::string>(text_of(target, s));
}

// Text for reports only. Quotes inside a string are doubled, so it's becomes 'it''s'; dates and
// times are quoted, and booleans become 1 or 0.
std::string literal(const Value& v) {
    if (v.is_null())
        return "NULL";
    switch (v.type()) {
    case ValueType::String: {
        std::string out = "'";
        for (char c : v.as_string()) {
            out += c;
            if (c == '\'')
                out += '\'';
        }
        return out + "'";
    }
    case ValueType::Date:
    case ValueType::DateTime:
    case ValueType::Time: return "'" + string_of(v) + "'";
    case ValueType::Boolean: return v.as<bool>() ? "1" : "0";
    default: return string_of(v);
    }
}

} // namespace

// Takes the first identity column that belongs to the update table. The number is one-based, which
// leaves 0 free for none.
int UpdateTarget::identity_column() const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].identity && !columns[i].name.empty())
            return static_cast<int>(i) + 1;
    return 0;
}

// Keeps one entry for each column of the definition, in the same order, because the statement
// functions use one index for both target.columns and the row's values. A column that cannot be
// written loses its name instead of its place.
UpdateTarget update_target(const Table& table) {
    UpdateTarget target;
    target.table = table.update_table.value_or(std::string());
    target.where = table.update_where;
    for (const TableColumn& tc : table.columns) {
        UpdateTarget::Column c;
        std::string owner;
        split_db_name(tc, owner, c.name);
        // Table names are compared through lower_name. With the update table svc, "svc.sm" and a
        // plain "sm" keep their names, while "other.cx" is cleared; with no update table every
        // name is cleared.
        if (target.table.empty() || (!owner.empty() && lower_name(owner) != lower_name(target.table)))
            c.name.clear();
        c.key = tc.key;
        c.updatable = tc.update;
        c.in_where = tc.update_where_clause;
        c.identity = tc.identity;
        if (tc.type.kind == ColumnTypeKind::Decimal)
            c.places = tc.type.size;
        target.columns.push_back(std::move(c));
    }
    return target;
}

std::optional<SqlStatement> delete_statement(const UpdateTarget& target, const RowStore& store, Slot row,
                                               std::string& error, const SqlStatement* alike) {
    SqlStatement s;
    s.kind = SqlStatement::Kind::Delete;
    s.shape.assign(target.columns.size(), '\0');
    if (!mark_where(target, store, row, s)) {
        error = "没有可以确定行的关键字列";
        return std::nullopt;
    }
    give_text(target, s, alike);
    return s;
}

std::optional<SqlStatement> update_statement(const UpdateTarget& target, const RowStore& store, Slot row,
                                               std::string& error, const SqlStatement* alike) {
    SqlStatement s;
    s.kind = SqlStatement::Kind::Update;
    s.shape.assign(target.columns.size(), '\0');
    s.args.reserve(target.columns.size() * 2);
    bool any = false;
    for (std::size_t i = 0; i < target.columns.size(); ++i) {
        const auto& c = target.columns[i];
        if (c.name.empty() || !c.updatable || c.identity || !store.column_modified(row, i))
            continue;
        any = true;
        s.shape[i] |= set_mark;
        s.args.push_back(written_value(c, store.value(row, i)));
    }
    if (!any)
        return std::nullopt;
    if (!mark_where(target, store, row, s)) {
        error = "没有可以确定行的关键字列";
        return std::nullopt;
    }
    give_text(target, s, alike);
    return s;
}

std::optional<SqlStatement> insert_statement(const UpdateTarget& target, const RowStore& store, Slot row,
                                               std::string& error, const SqlStatement* alike) {
    SqlStatement s;
    s.kind = SqlStatement::Kind::Insert;
    std::string names;
    std::string marks;
    for (std::size_t i = 0; i < target.columns.size(); ++i) {
        const auto& c = target.columns[i];
        if (c.name.empty() || !c.updatable || c.identity)
            continue;
        s.args.push_back(written_value(c, store.value(row, i)));
        if (alike && alike->kind == SqlStatement::Kind::Insert && alike->sql)
            continue; // every INSERT of the table names the same columns
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += c.name;
        marks += "?";
    }
    if (s.args.empty()) {
        error = "数据窗口没有可以插入的列";
        return std::nullopt;
    }
    if (alike && alike->kind == SqlStatement::Kind::Insert && alike->sql)
        s.sql = alike->sql;
    else
        s.sql = std::make_shared<const std::string>("INSERT INTO " + target.table + " (" + names + ") VALUES (" + marks + ")");
    return s;
}

std::string statement_preview(const SqlStatement& statement) {
    std::string out;
    std::size_t arg = 0;
    for (char c : statement.text()) {
        if (c == '?' && arg < statement.args.size())
            out += literal(statement.args[arg++]);
        else
            out += c;
    }
    return out;
}

} // namespace rt::dw
