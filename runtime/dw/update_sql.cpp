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
    auto dot = db.rfind('.');
    if (dot == std::string::npos) {
        table.clear();
        name = db;
    } else {
        table = db.substr(0, dot);
        name = db.substr(dot + 1);
    }
    // A quoted name keeps its text without the quotes.
    auto unquote = [](std::string& s) {
        if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
            s = s.substr(1, s.size() - 2);
    };
    unquote(table);
    unquote(name);
}

Value written_value(const UpdateTarget::Column& column, const Value& v) {
    if (column.places >= 0 && !v.is_null() && v.type() == ValueType::Decimal)
        return Value(v.as<Decimal>().round(column.places));
    return v;
}

// WHERE for the row as it stood when it was read: false when no column can find it.
bool append_where(const UpdateTarget& target, const RowStore& store, Slot row, SqlStatement& s) {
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
        s.sql += any ? " AND " : " WHERE ";
        any = true;
        s.sql += c.name;
        Value original = store.original(row, i);
        if (original.is_null()) {
            s.sql += " IS NULL";
        } else {
            s.sql += " = ?";
            s.args.push_back(std::move(original));
        }
    }
    return any;
}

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

int UpdateTarget::identity_column() const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].identity && !columns[i].name.empty())
            return static_cast<int>(i) + 1;
    return 0;
}

UpdateTarget update_target(const Table& table) {
    UpdateTarget target;
    target.table = table.update_table.value_or(std::string());
    target.where = table.update_where;
    for (const TableColumn& tc : table.columns) {
        UpdateTarget::Column c;
        std::string owner;
        split_db_name(tc, owner, c.name);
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
                                               std::string& error) {
    SqlStatement s;
    s.kind = SqlStatement::Kind::Delete;
    s.sql = "DELETE FROM " + target.table;
    if (!append_where(target, store, row, s)) {
        error = "没有可以确定行的关键字列";
        return std::nullopt;
    }
    return s;
}

std::optional<SqlStatement> update_statement(const UpdateTarget& target, const RowStore& store, Slot row,
                                               std::string& error) {
    SqlStatement s;
    s.kind = SqlStatement::Kind::Update;
    s.sql.reserve(64 + target.table.size());
    s.sql = "UPDATE ";
    s.sql += target.table;
    s.args.reserve(target.columns.size() * 2);
    bool any = false;
    for (std::size_t i = 0; i < target.columns.size(); ++i) {
        const auto& c = target.columns[i];
        if (c.name.empty() || !c.updatable || c.identity || !store.column_modified(row, i))
            continue;
        s.sql += any ? ", " : " SET ";
        any = true;
        s.sql += c.name;
        s.sql += " = ?";
        s.args.push_back(written_value(c, store.value(row, i)));
    }
    if (!any)
        return std::nullopt;
    if (!append_where(target, store, row, s)) {
        error = "没有可以确定行的关键字列";
        return std::nullopt;
    }
    return s;
}

std::optional<SqlStatement> insert_statement(const UpdateTarget& target, const RowStore& store, Slot row,
                                               std::string& error) {
    SqlStatement s;
    s.kind = SqlStatement::Kind::Insert;
    std::string names;
    std::string marks;
    for (std::size_t i = 0; i < target.columns.size(); ++i) {
        const auto& c = target.columns[i];
        if (c.name.empty() || !c.updatable || c.identity)
            continue;
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += c.name;
        marks += "?";
        s.args.push_back(written_value(c, store.value(row, i)));
    }
    if (names.empty()) {
        error = "数据窗口没有可以插入的列";
        return std::nullopt;
    }
    s.sql = "INSERT INTO " + target.table + " (" + names + ") VALUES (" + marks + ")";
    return s;
}

std::string statement_preview(const SqlStatement& statement) {
    std::string out;
    std::size_t arg = 0;
    for (char c : statement.sql) {
        if (c == '?' && arg < statement.args.size())
            out += literal(statement.args[arg++]);
        else
            out += c;
    }
    return out;
}

} // namespace rt::dw
