// Update: the rows' changes written through the bound transaction, deletions first, then the
// primary and filter buffers in row order. Nothing in the rows changes until every statement has
// succeeded, so a failed update leaves the rows and statuses exactly as they were; the identity
// values the database assigned are read back and stored only then. The engine never commits.

#include "runtime/dw/engine.h"

#include "runtime/dw/update_sql.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/sql/transaction.h"

namespace rt::dw {

namespace {

struct Planned {
    SqlStatement statement;
    Buffer buffer;
    long row;
    Slot target;
};

struct IdentityValue {
    Slot row;
    std::size_t index;
    Value value;
};

} // namespace

int Engine::update(bool accept, bool reset_flags) {
    if (!m_has_definition)
        return -1;
    if (accept) {
        accept_text();
        if (m_pending)
            return -1;
    }
    if (m_events && m_events->update_start() == 1)
        return -1;

    UpdateTarget target = update_target(m_definition.table());
    std::vector<Planned> plan;
    plan.reserve(static_cast<std::size_t>(modified_count() + deleted_count()));
    std::string error;
    Buffer error_buffer = Buffer::Primary;
    long error_row = 0;
    const RowStore& store = *m_store;
    auto plan_row = [&](Buffer buffer, long number, Slot row) {
        if (!error.empty())
            return;
        std::optional<SqlStatement> s;
        if (buffer == Buffer::Delete) {
            if (store.is_new(row))
                return;
        } else if (store.status(row) != ItemStatus::DataModified && store.status(row) != ItemStatus::NewModified) {
            return;
        }
        const SqlStatement* alike = plan.empty() ? nullptr : &plan.back().statement;
        if (target.table.empty()) {
            error = "数据窗口没有可以更新的表";
        } else if (buffer == Buffer::Delete) {
            s = delete_statement(target, store, row, error, alike);
        } else if (store.is_new(row)) {
            s = insert_statement(target, store, row, error, alike);
        } else {
            s = update_statement(target, store, row, error, alike);
        }
        if (!error.empty()) {
            error_buffer = buffer;
            error_row = number;
        } else if (s) {
            plan.push_back(Planned{std::move(*s), buffer, number, row});
        }
    };
    for (Buffer b : {Buffer::Delete, Buffer::Primary, Buffer::Filter}) {
        const SlotList& list = rows(b);
        for (std::size_t i = 0; i < list.size(); ++i)
            plan_row(b, static_cast<long>(i) + 1, list[i]);
    }
    if (!error.empty())
        return fail_database(-1, error, "", error_buffer, error_row);

    long inserted = 0;
    long updated = 0;
    long deleted = 0;
    std::vector<IdentityValue> identities;
    if (!plan.empty() && m_transaction == nullptr)
        return fail_database(-1, "数据窗口没有设置事务对象", "", plan.front().buffer, plan.front().row);
    const int identity = target.identity_column();
    // Rows changed alike make the same statement text: it is prepared once and run for each.
    std::unique_ptr<sql::Statement> statement;
    const std::string* prepared_sql = nullptr;
    for (Planned& p : plan) {
        const std::string& sql = p.statement.text();
        if (!statement || (prepared_sql != &sql && *prepared_sql != sql)) {
            statement = m_transaction->prepare(sql);
            prepared_sql = &sql;
        }
        if (!statement)
            return fail_database(m_transaction->sql_db_code(), m_transaction->sql_err_text(),
                                 statement_preview(p.statement), p.buffer, p.row);
        std::int32_t code = m_transaction->run(*statement, p.statement.args);
        statement->close();
        if (code == sql::sql_error)
            return fail_database(m_transaction->sql_db_code(), m_transaction->sql_err_text(),
                                 statement_preview(p.statement), p.buffer, p.row);
        // The WHERE clause found no row: someone changed or deleted it since it was read.
        if (p.statement.kind != SqlStatement::Kind::Insert &&
            (code == sql::sql_not_found || m_transaction->sql_nrows() == 0))
            return fail_database(0, "检索之后该行已被其他用户修改或删除", statement_preview(p.statement), p.buffer,
                                 p.row);
        switch (p.statement.kind) {
        case SqlStatement::Kind::Delete: ++deleted; break;
        case SqlStatement::Kind::Update: ++updated; break;
        case SqlStatement::Kind::Insert: {
            ++inserted;
            if (identity == 0)
                break;
            Value value;
            if (m_transaction->identity(target.table, value, target.columns[static_cast<std::size_t>(identity - 1)].name) !=
                sql::sql_ok)
                return fail_database(m_transaction->sql_db_code(), m_transaction->sql_err_text(),
                                     statement_preview(p.statement), p.buffer, p.row);
            bool ok = true;
            Value converted = convert_for_column(identity, value, ok);
            identities.push_back(IdentityValue{p.target, static_cast<std::size_t>(identity - 1),
                                               ok ? std::move(converted) : Value::null(column_value_type(identity))});
            break;
        }
        }
    }

    // Everything was written: now the rows learn their identities, and the flags go.
    for (IdentityValue& id : identities) {
        m_store->store(id.row, id.index, id.value);
        if (long number = index_of(id.row, Buffer::Primary); number > 0)
            broadcast_item_changed(number, static_cast<int>(id.index) + 1);
    }
    if (reset_flags)
        reset_update();
    else
        broadcast_data_changed();
    if (m_events)
        m_events->update_end(inserted, updated, deleted);
    return 1;
}

} // namespace rt::dw
