// Item access: reading cells of any buffer, current or original, by column name or number;
// SetItem with the conversion to the column's type; row and column status with the platform's
// transitions of SetItemStatus.

#include "runtime/dw/engine.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"

namespace rt::dw {

namespace {

// The target types for which convert_for_column demands that text pass is_number before it is
// converted. Any other type answers false and gets its own text check there, or none.
bool is_number_type(ValueType t) {
    switch (t) {
    case ValueType::Integer:
    case ValueType::UInt:
    case ValueType::Long:
    case ValueType::ULong:
    case ValueType::LongLong:
    case ValueType::Real:
    case ValueType::Double:
    case ValueType::Decimal: return true;
    default: return false;
    }
}

} // namespace

// Gives the 1-based column number, or a value not above 0 when there is no such column, so callers
// test for id > 0. With three columns, 3 stays 3, while 0 and 4 both become 0. Nothing is thrown
// here: the setters turn the failure into -1 and checked_column turns it into an error.
int Engine::resolve_column(ColumnRef column) const {
    if (column.is_name())
        return column_id(column.name());
    return column.number() >= 1 && column.number() <= column_count() ? column.number() : 0;
}

// The resolving step of the readers, which have no return code to report a bad column with and so
// throw. A name and a number get different messages.
int Engine::checked_column(ColumnRef column) const {
    int id = resolve_column(column);
    if (id > 0)
        return id;
    if (column.is_name())
        throw RuntimeError("数据窗口中没有列 " + std::string(column.name()));
    throw RuntimeError("数据窗口中没有第 " + std::to_string(column.number()) + " 列");
}

// The row lookup for readers, throwing where the setters answer -1. The slot it gives is what the
// store is indexed by; the row number counts only within its buffer.
Slot Engine::checked_slot(Buffer buffer, long row) const {
    const Slot r = slot_at(buffer, row);
    if (r == no_slot)
        throw RuntimeError("数据窗口" + std::string(buffer_name(buffer)) + "缓冲区中没有第 " + std::to_string(row) +
                           " 行");
    return r;
}

// The typed readers below all go through here, so an unknown column or row throws for each of
// them. The column is checked first: when both are wrong, the error names the column.
Value Engine::item(long row, ColumnRef column, Buffer buffer, bool original) const {
    int id = checked_column(column);
    const Slot r = checked_slot(buffer, row);
    // Columns count from 1 for callers and from 0 in the store, so column 1 is index 0.
    auto index = static_cast<std::size_t>(id - 1);
    return original ? m_store->original(r, index) : m_store->value(r, index);
}

// Converts a copy for the caller; the cell keeps its own type and its status. The other typed
// readers work the same way.
Value Engine::item_string(long row, ColumnRef column, Buffer buffer, bool original) const {
    return convert_to(item(row, column, buffer, original), ValueType::String);
}

Value Engine::item_number(long row, ColumnRef column, Buffer buffer, bool original) const {
    return convert_to(item(row, column, buffer, original), ValueType::Double);
}

Value Engine::item_decimal(long row, ColumnRef column, Buffer buffer, bool original) const {
    return convert_to(item(row, column, buffer, original), ValueType::Decimal);
}

Value Engine::item_date(long row, ColumnRef column, Buffer buffer, bool original) const {
    return convert_to(item(row, column, buffer, original), ValueType::Date);
}

Value Engine::item_datetime(long row, ColumnRef column, Buffer buffer, bool original) const {
    return convert_to(item(row, column, buffer, original), ValueType::DateTime);
}

Value Engine::item_time(long row, ColumnRef column, Buffer buffer, bool original) const {
    return convert_to(item(row, column, buffer, original), ValueType::Time);
}

// A value as the column holds it. Text becomes a number, date or time only when it is one; a
// value the column's type cannot take is refused rather than turned into 0 or 1900-01-01.
Value Engine::convert_for_column(int id, const Value& value, bool& ok) const {
    // Callers must look at ok and not at the result: a refused value comes back as a plain
    // Value(), while an accepted null comes back as a null of the column's type.
    ok = true;
    ValueType target = column_value_type(id);
    // Tested before the types are compared, so that a null of any type is accepted and takes on
    // the column's type.
    if (value.is_null())
        return Value::null(target);
    if (value.type() == target)
        return value;
    if (value.type() == ValueType::String) {
        const std::string& text = value.as_string();
        bool parses = true;
        if (is_number_type(target))
            parses = is_number(text);
        else if (target == ValueType::Date || target == ValueType::DateTime)
            parses = parse_datetime(text).has_value();
        else if (target == ValueType::Time)
            parses = parse_time(text).has_value() || parse_datetime(text).has_value();
        if (!parses) {
            ok = false;
            return Value();
        }
    }
    // Text that passed the check above, and values of other types, can still fail to convert. Only
    // a RuntimeError counts as a refusal; any other exception passes through to the caller.
    try {
        return convert_to(value, target);
    } catch (const RuntimeError&) {
        ok = false;
        return Value();
    }
}

int Engine::set_item(long row, ColumnRef column, const Value& value) {
    return set_item(Buffer::Primary, row, column, value);
}

// Answers 1 when the value is stored and -1 when the row, the column or the value is refused.
// Everything is checked before the store is touched, so after -1 the cell, the pending edit and
// the listeners are as they were.
int Engine::set_item(Buffer buffer, long row, ColumnRef column, const Value& value) {
    const Slot r = slot_at(buffer, row);
    int id = resolve_column(column);
    if (r == no_slot || id <= 0)
        return -1;
    bool ok = true;
    Value converted = convert_for_column(id, value, ok);
    if (!ok)
        return -1;
    m_store->set_value(r, static_cast<std::size_t>(id - 1), converted);
    // A script that writes the cell being edited replaces what was typed.
    if (m_pending && m_pending->row == r && m_pending->column == id)
        m_pending.reset();
    // Broadcast last, when the store holds the new value and the pending edit is gone. A change in
    // the primary buffer is announced with its row and column, one in another buffer only as a
    // general change.
    if (buffer == Buffer::Primary)
        broadcast_item_changed(row, id);
    else
        broadcast_data_changed();
    return 1;
}

ItemStatus Engine::item_status(long row, ColumnRef column, Buffer buffer) const {
    const Slot r = checked_slot(buffer, row);
    // Column number 0 stands for the row itself. It has to be caught before checked_column, which
    // would throw for 0. A row can have four statuses, a column only the two below.
    if (!column.is_name() && column.number() == 0)
        return m_store->status(r);
    int id = checked_column(column);
    return m_store->column_modified(r, static_cast<std::size_t>(id - 1)) ? ItemStatus::DataModified
                                                                         : ItemStatus::NotModified;
}

// The row transitions, from the row's status to the status asked for:
//   from \ to      New!           NewModified!   DataModified!  NotModified!
//   New!           -              NewModified!   NewModified!   refused
//   NewModified!   New!           -              NewModified!   New!
//   DataModified!  NewModified!   NewModified!   -              NotModified!
//   NotModified!   New!           NewModified!   DataModified!  -
// A row made New! or NotModified! has no modified column left. Columns take only DataModified!
// (which makes the row modified) and NotModified! (a retrieved row without modified columns is
// NotModified! again).
int Engine::set_item_status(long row, ColumnRef column, Buffer buffer, ItemStatus status) {
    const Slot r = slot_at(buffer, row);
    if (r == no_slot)
        return -1;
    RowStore& store = *m_store;
    if (!column.is_name() && column.number() == 0) {
        ItemStatus from = store.status(r);
        // Asking for the status the row already has succeeds without a broadcast.
        if (from == status)
            return 1;
        switch (status) {
        case ItemStatus::New:
            store.set_new(r, true);
            // Only a DataModified! row stays modified here, which makes it NewModified! with its
            // column flags kept. From NewModified! or NotModified! the row ends as New! and its
            // flags are cleared.
            store.set_modified(r, from == ItemStatus::DataModified);
            if (!store.is_modified(r))
                store.clear_column_flags(r);
            break;
        case ItemStatus::NewModified:
            store.set_new(r, true);
            store.set_modified(r, true);
            break;
        case ItemStatus::DataModified:
            // The new flag is left alone, so a New! row becomes NewModified! and a NotModified!
            // row becomes DataModified!.
            store.set_modified(r, true);
            break;
        case ItemStatus::NotModified:
            // Refused before anything is written or broadcast.
            if (from == ItemStatus::New)
                return -1;
            // The new flag stays here too: NewModified! drops to New!, and DataModified! to
            // NotModified!.
            store.set_modified(r, false);
            store.clear_column_flags(r);
            break;
        }
        broadcast_data_changed();
        return 1;
    }
    int id = resolve_column(column);
    if (id <= 0)
        return -1;
    auto index = static_cast<std::size_t>(id - 1);
    if (status == ItemStatus::DataModified) {
        store.set_column_modified(r, index, true);
        // A modified column needs a modified row. On a New! row this gives NewModified!, as the
        // new flag is kept.
        store.set_modified(r, true);
    } else if (status == ItemStatus::NotModified) {
        store.set_column_modified(r, index, false);
        // With two modified columns, clearing the first leaves the row modified and clearing the
        // second makes it NotModified!. A new row stays NewModified! even when its last flag goes.
        if (!store.is_new(r) && !store.any_column_modified(r))
            store.set_modified(r, false);
    } else {
        // New! and NewModified! describe rows only, so a column refuses them.
        return -1;
    }
    broadcast_data_changed();
    return 1;
}

std::vector<Value> Engine::row_values(long row, Buffer buffer, bool original) const {
    const Slot r = checked_slot(buffer, row);
    return original ? m_store->originals(r) : m_store->values(r);
}

// Replaces a whole row or nothing. The values go by position, values[0] to column 1, and their
// number must equal the column count.
int Engine::set_row_values(long row, Buffer buffer, const std::vector<Value>& values) {
    const Slot r = slot_at(buffer, row);
    if (r == no_slot || static_cast<int>(values.size()) != column_count())
        return -1;
    // All values are converted before the first is stored. If the third of three is refused, the
    // first two have not been written either.
    std::vector<Value> converted;
    converted.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        bool ok = true;
        converted.push_back(convert_for_column(static_cast<int>(i) + 1, values[i], ok));
        if (!ok)
            return -1;
    }
    for (std::size_t i = 0; i < converted.size(); ++i)
        m_store->set_value(r, i, converted[i]);
    // Every column was overwritten, so a pending edit anywhere in this row is dropped, whatever
    // its column.
    if (m_pending && m_pending->row == r)
        m_pending.reset();
    // One broadcast covers the row, with 0 in place of a column number.
    if (buffer == Buffer::Primary)
        broadcast_item_changed(row, 0);
    else
        broadcast_data_changed();
    return 1;
}

} // namespace rt::dw
