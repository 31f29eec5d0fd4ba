// Retrieve: the SELECT of the definition run on the bound transaction with the retrieval
// arguments bound by name, the rows read into the primary buffer in the columns' types, then the
// filter and the sort criteria applied, row 1 made current, and the events around it. Also the
// automatic retrieval of drop-down children and the report of database errors.

#include "runtime/dw/engine.h"

#include "runtime/dw/names.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/object/long_work.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/backend.h"
#include "runtime/sql/host_variable.h"
#include "runtime/sql/transaction.h"

namespace rt::dw {

namespace {

// A retrieval argument in its declared type; a value the type cannot take is bound as null.
Value argument_value(const Value& given, ArgumentType type) {
    if (given.is_null())
        return given;
    ValueType target = ValueType::None;
    switch (type) {
    case ArgumentType::String: target = ValueType::String; break;
    case ArgumentType::Date: target = ValueType::Date; break;
    case ArgumentType::DateTime: target = ValueType::DateTime; break;
    case ArgumentType::Time: target = ValueType::Time; break;
    case ArgumentType::Number:
        // Numeric values keep their own type; only others, such as text, are converted to Decimal.
        if (given.is_numeric())
            return given;
        target = ValueType::Decimal;
        break;
    }
    try {
        return convert_to(given, target);
    } catch (const RuntimeError&) {
        return Value::null(target);
    }
}

// A row read whole into plain variables, one a column of the column's type, by the statement's
// read plan, then stored into the typed columns without a Value. Columns of a type without a
// plain variable (and statements with fewer columns than the definition) read cell by cell.
class PlainRow {
public:
    PlainRow(const std::vector<ValueType>& types, int result_columns) : m_types(types), m_cells(types.size()) {
        m_usable = static_cast<std::size_t>(result_columns) >= types.size() && !types.empty();
        m_into.reserve(types.size());
        for (std::size_t c = 0; c < types.size() && m_usable; ++c) {
            Cell& cell = m_cells[c];
            switch (types[c]) {
            case ValueType::Long: m_into.emplace_back(cell.whole, cell.null); break;
            case ValueType::Double: m_into.emplace_back(cell.real, cell.null); break;
            case ValueType::Decimal: m_into.emplace_back(cell.decimal, cell.null); break;
            case ValueType::String: m_into.emplace_back(cell.text, cell.null); break;
            case ValueType::Date: m_into.emplace_back(cell.date, cell.null); break;
            case ValueType::DateTime: m_into.emplace_back(cell.moment, cell.null); break;
            default: m_usable = false; break;
            }
        }
    }

    // Reads the current row of `statement` into `row` of `store`; false (nothing stored) when the
    // statement cannot read this row whole.
    bool read(const sql::Statement& statement, RowStore& store, Slot row) {
        if (!m_usable || !statement.read_row_into(m_into))
            return false;
        for (std::size_t c = 0; c < m_cells.size(); ++c) {
            const Cell& cell = m_cells[c];
            if (cell.null)
                continue;
            expr::TypedColumn& to = store.cells(c);
            switch (m_types[c]) {
            case ValueType::Long: to.set_integer(row, cell.whole); break;
            case ValueType::Double: to.set_real(row, cell.real); break;
            case ValueType::Decimal: to.set_decimal(row, cell.decimal); break;
            case ValueType::String: to.set_text(row, cell.text); break;
            case ValueType::Date: to.set_moment(row, cell.date); break;
            case ValueType::DateTime: to.set_moment(row, cell.moment); break;
            default: break;
            }
        }
        return true;
    }

private:
    struct Cell {
        std::int32_t whole = 0;
        double real = 0;
        Decimal decimal;
        std::string text;
        Date date;
        DateTime moment;
        bool null = false;
    };
    const std::vector<ValueType>& m_types;
    std::vector<Cell> m_cells;
    std::vector<sql::Into> m_into;
    bool m_usable = false;
};

} // namespace

// Returns -1 in every case, so callers can return its result directly. The db_error event is asked
// first, and an answer of 1 suppresses the message box. Without an event handler the answer counts
// as 0, and without a Runtime no box is shown.
long Engine::fail_database(long code, const std::string& text, const std::string& sql, Buffer buffer, long row) {
    long answer = m_events ? m_events->db_error(code, text, sql, buffer, row) : 0;
    if (answer != 1 && Runtime::exists())
        message_box(message_title(), "数据库错误（" + std::to_string(code) + "）：" + text, Icon::StopSign);
    return -1;
}

void Engine::retrieve_children() {
    for (auto& [id, child] : m_children) {
        (void)id;
        // Skips children that were already retrieved or filled, and those whose SELECT declares
        // arguments, since no values for them are at hand here.
        if (child->m_ever_retrieved || child->row_count() > 0 || !child->m_has_definition ||
            child->m_definition.table().is_external() || !child->m_definition.table().arguments.empty())
            continue;
        // A child with its own transaction keeps it; otherwise it takes over the parent's.
        if (child->m_transaction == nullptr)
            child->m_transaction = m_transaction;
        if (child->m_transaction == nullptr)
            continue;
        // Set before the call because retrieve sets it only on success. A child that fails is
        // therefore not tried again each time the parent retrieves.
        child->m_ever_retrieved = true;
        child->retrieve();
    }
}

long Engine::retrieve(std::span<const Value> arguments) {
    if (!m_has_definition || m_definition.table().is_external())
        return -1;
    long start = m_events ? m_events->retrieve_start() : 0;
    if (start == 1)
        return -1;
    const bool append = start == 2;
    const std::string sql = *m_definition.table().select;
    if (m_transaction == nullptr)
        return fail_database(-1, "数据窗口没有设置事务对象", sql, Buffer::Primary, 0);
    retrieve_children();

    std::unique_ptr<sql::Statement> statement = m_transaction->prepare(sql);
    if (!statement)
        return fail_database(m_transaction->sql_db_code(), m_transaction->sql_err_text(), sql, Buffer::Primary, 0);
    // Arguments are bound by name (":dates"), so one argument may stand in several places.
    const auto& declared = m_definition.table().arguments;
    std::vector<Value> bound;
    for (int p = 0; p < statement->parameter_count(); ++p) {
        std::string name = statement->parameter_name(p);
        std::size_t k = static_cast<std::size_t>(p);
        if (!name.empty()) {
            k = declared.size();
            for (std::size_t i = 0; i < declared.size(); ++i)
                if (lower_name(declared[i].name) == lower_name(name))
                    k = i;
        }
        if (k < declared.size() && k < arguments.size())
            bound.push_back(argument_value(arguments[k], declared[k].type));
        else
            bound.emplace_back();
    }
    if (m_transaction->run(*statement, bound) == sql::sql_error) {
        statement->close();
        return fail_database(m_transaction->sql_db_code(), m_transaction->sql_err_text(), sql, Buffer::Primary, 0);
    }

    // The values go into the columns by position, in each column's type.
    const int columns = column_count();
    const int result_columns = statement->column_count();
    const std::vector<ValueType> types = column_types();
    // The rows are read into a store of their own, so a failed retrieve leaves the rows there
    // are as they were.
    RowStore fetched(types);
    SlotList& read_rows = fetched.rows(Buffer::Primary);
    LongWork work("正在读取数据", "行");
    PlainRow plain(types, result_columns);
    Value v;
    for (;;) {
        if (!work.step(static_cast<long>(read_rows.size())))
            break; // the rows read so far stay
        sql::Status s = statement->next();
        if (s.code == sql::sql_not_found)
            break;
        if (s.code != sql::sql_ok) {
            statement->close();
            work.end();
            return fail_database(s.db_code, s.text, sql, Buffer::Primary, static_cast<long>(read_rows.size()) + 1);
        }
        const Slot row = fetched.add_row();
        read_rows.push_back(row);
        if (plain.read(*statement, fetched, row))
            continue;
        for (int c = 0; c < columns && c < result_columns; ++c) {
            ValueType want = types[static_cast<std::size_t>(c)];
            statement->read(c, v);
            if (v.is_null())
                continue;
            if (v.type() != want) {
                try {
                    v = convert_to(v, want);
                } catch (const RuntimeError&) {
                    continue;
                }
            }
            fetched.store(row, static_cast<std::size_t>(c), v);
        }
    }
    statement->close();
    work.end();
    fetched.shrink();
    const long read = static_cast<long>(read_rows.size());

    m_pending.reset();
    broadcast_about_to_reset();
    if (!append) {
        m_store->replace_rows(std::move(fetched));
    } else {
        SlotList& primary = rows(Buffer::Primary);
        for (Slot from : read_rows) {
            const Slot row = m_store->add_row();
            for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c)
                m_store->copy_cell(row, c, fetched, from);
            primary.push_back(row);
        }
    }
    m_ever_retrieved = true;
    touch();
    apply_filter();
    apply_sort();
    broadcast_reset(!append);
    long count = row_count();
    if (m_events)
        m_events->retrieve_end(count);
    if (work.cancelled() && Runtime::exists())
        message_box("读取数据", "已取消读取，列表中是取消之前读取的 " + std::to_string(read) + " 行。");
    return count;
}

} // namespace rt::dw
