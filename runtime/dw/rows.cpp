// Rows coming and going: InsertRow with the columns' initial values, DeleteRow, RowsCopy,
// RowsMove, RowsDiscard, Reset and ResetUpdate, each announced to every DataWindow that shows
// the rows.

#include "runtime/dw/engine.h"

#include "runtime/dw/names.h"

#include "runtime/core/clock.h"
#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"

#include <algorithm>

namespace rt::dw {

// The initial value of each column: its "initial" text in the column's type. The keywords
// today (the client's date, and for a datetime column the moment), now, null, empty and spaces
// are the platform's; a text the type cannot take leaves the column null.
std::vector<Value> Engine::initial_values() const {
    std::vector<Value> values;
    const auto& columns = m_definition.table().columns;
    values.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        int id = static_cast<int>(i) + 1;
        ValueType type = column_value_type(id);
        const std::optional<std::string>& initial = columns[i].initial;
        if (!initial) {
            values.push_back(Value::null(type));
            continue;
        }
        std::string keyword = lower_name(*initial);
        Value v;
        if (keyword == "today" || keyword == "now") {
            DateTime now = Clock::now();
            if (type == ValueType::Date)
                v = Value(now.date());
            else if (type == ValueType::Time)
                v = Value(now.time());
            else if (type == ValueType::String)
                v = Value(keyword == "today" ? format_datetime(now, "yyyy-mm-dd") : format_datetime(now, "hh:mm:ss"));
            else
                v = Value(now);
        } else if (keyword == "null") {
            v = Value::null(type);
        } else if (keyword == "empty") {
            v = type == ValueType::String ? Value(std::string()) : Value::null(type);
        } else if (keyword == "spaces") {
            v = type == ValueType::String ? Value(std::string(" ")) : Value::null(type);
        } else {
            bool ok = true;
            v = convert_for_column(id, Value(*initial), ok);
            if (!ok)
                v = Value::null(type);
        }
        values.push_back(std::move(v));
    }
    return values;
}

long Engine::insert_row(long before) {
    if (!m_has_definition || before < 0 || before > row_count())
        return -1;
    long at = before == 0 ? row_count() + 1 : before;
    const std::vector<Value> values = initial_values();
    const Slot row = m_store->add_row();
    for (std::size_t i = 0; i < values.size(); ++i)
        m_store->store(row, i, values[i]);
    m_store->set_new(row, true);
    broadcast_about_to_insert(at, at);
    SlotList& list = rows(Buffer::Primary);
    list.insert(list.begin() + (at - 1), row);
    broadcast_inserted(at, at);
    retrieve_children();
    return at;
}

int Engine::delete_row(long row) {
    if (row == 0)
        row = m_current_row;
    if (slot_at(Buffer::Primary, row) == no_slot)
        return -1;
    const Slot taken = take_rows(Buffer::Primary, row, row).front();
    // A row that never reached the database has nothing to delete there.
    if (!m_store->is_new(taken))
        rows(Buffer::Delete).push_back(taken);
    else
        m_store->release(taken);
    broadcast_data_changed();
    return 1;
}

SlotList Engine::take_rows(Buffer buffer, long first, long last) {
    SlotList& list = rows(buffer);
    if (buffer == Buffer::Primary)
        broadcast_about_to_remove(first, last);
    auto begin = list.begin() + (first - 1);
    auto end = list.begin() + last;
    SlotList taken(begin, end);
    list.erase(begin, end);
    if (buffer == Buffer::Primary)
        broadcast_removed(first, last);
    else
        broadcast_data_changed();
    return taken;
}

// Inserts before row `before` of the buffer; 0 or a row past the end appends.
int Engine::insert_rows_at(Buffer buffer, long before, const SlotList& new_rows) {
    SlotList& list = rows(buffer);
    if (before < 0)
        return -1;
    long count = static_cast<long>(new_rows.size());
    if (count == 0)
        return 1;
    long at = before == 0 || before > static_cast<long>(list.size()) ? static_cast<long>(list.size()) + 1 : before;
    if (buffer == Buffer::Primary)
        broadcast_about_to_insert(at, at + count - 1);
    list.insert(list.begin() + (at - 1), new_rows.begin(), new_rows.end());
    if (buffer == Buffer::Primary) {
        broadcast_inserted(at, at + count - 1);
    } else {
        broadcast_data_changed();
    }
    return 1;
}

bool Engine::same_column_set(const Engine& other) const {
    const auto& a = m_definition.table().columns;
    const auto& b = other.m_definition.table().columns;
    if (!m_has_definition || !other.m_has_definition || a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (column_value_type(static_cast<int>(i) + 1) != other.column_value_type(static_cast<int>(i) + 1))
            return false;
    return true;
}

int Engine::rows_copy(long first, long last, Buffer source, Engine& target, long before, Buffer target_buffer) {
    long count = buffer_row_count(source);
    if (first < 1 || last < first || last > count || before < 0 || !same_column_set(target))
        return -1;
    // Copies of the current values, each a new row with every column modified.
    RowStore& to = *target.m_store;
    const std::size_t columns = to.column_count();
    SlotList copies;
    copies.reserve(static_cast<std::size_t>(last - first + 1));
    for (long i = first; i <= last; ++i) {
        const Slot from = rows(source)[static_cast<std::size_t>(i - 1)];
        const Slot copy = to.add_row();
        for (std::size_t c = 0; c < columns; ++c)
            to.copy_cell(copy, c, *m_store, from);
        for (std::size_t c = 0; c < columns; ++c)
            to.set_column_modified(copy, c, true);
        to.set_new(copy, true);
        to.set_modified(copy, true);
        copies.push_back(copy);
    }
    return target.insert_rows_at(target_buffer, before, copies);
}

int Engine::rows_move(long first, long last, Buffer source, Engine& target, long before, Buffer target_buffer) {
    long count = buffer_row_count(source);
    if (first < 1 || last < first || last > count || before < 0 || !same_column_set(target))
        return -1;
    if (target.m_store != m_store) {
        if (rows_copy(first, last, source, target, before, target_buffer) != 1)
            return -1;
        m_store->release(take_rows(source, first, last));
        return 1;
    }
    // Within the same rows: the rows keep their status. The place to insert is the row that
    // stands at `before` once the moved rows are out (the first row after them when `before`
    // is one of them).
    const SlotList& target_list = rows(target_buffer);
    Slot anchor = no_slot;
    long probe = before;
    if (target_buffer == source && probe >= first && probe <= last)
        probe = last + 1;
    if (probe >= 1 && probe <= static_cast<long>(target_list.size()))
        anchor = target_list[static_cast<std::size_t>(probe - 1)];
    SlotList moved = take_rows(source, first, last);
    long at = 0;
    if (anchor != no_slot)
        at = index_of(anchor, target_buffer);
    return target.insert_rows_at(target_buffer, at, moved);
}

int Engine::rows_discard(long first, long last, Buffer buffer) {
    if (first < 1 || last < first || last > buffer_row_count(buffer))
        return -1;
    m_store->release(take_rows(buffer, first, last));
    return 1;
}

int Engine::reset() {
    m_pending.reset();
    broadcast_about_to_reset();
    m_store->clear();
    broadcast_reset(true);
    return 1;
}

int Engine::reset_update() {
    m_store->release(rows(Buffer::Delete));
    rows(Buffer::Delete).clear();
    for (Buffer b : {Buffer::Primary, Buffer::Filter})
        for (Slot r : rows(b)) {
            // An untouched new row was never written: it stays New!, so typing into it later
            // still inserts it.
            if (m_store->status(r) == ItemStatus::New)
                continue;
            m_store->clear_flags(r);
        }
    broadcast_data_changed();
    return 1;
}

} // namespace rt::dw
