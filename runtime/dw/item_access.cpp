// Item access: reading cells of any buffer, current or original, by column name or number;
// SetItem with the conversion to the column's type; row and column status with the platform's
// transitions of SetItemStatus.

#include "runtime/dw/engine.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"

namespace rt::dw {

namespace {

// Decides in convert_for_column whether text has to pass is_number before it is converted. A type
// missing from the list falls to the default and gets no such check.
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

// Answers a column id counted from 1, or 0 for a number out of range: with 9 columns, 9 gives 9,
// while 0 and 10 give 0. Callers test for an id above 0 before using it.
int Engine::resolve_column(ColumnRef column) const {
    if (column.is_name())
        return column_id(column.name());
    return column.number() >= 1 && column.number() <= column_count() ? column.number() : 0;
}

// The throwing form of resolve_column, for readers that have no return code to fail with; the
// setters call resolve_column themselves and answer -1.
int Engine::checked_column(ColumnRef column) const {
    int id = resolve_column(column);
    if (id > 0)
        return id;
    if (column.is_name())
        throw RuntimeError("数据窗口中没有列 " + std::string(column.name()));
    throw RuntimeError("数据窗口中没有第 " + std::to_string(column.number()) + " 列");
}

// Turns the null that row_at gives for a missing row into an error, so callers can use the
// reference without a test.
const Row& Engine::checked_row(Buffer buffer, long row) const {
    const Row* r = row_at(buffer, row);
    if (r == nullptr)
        throw RuntimeError("数据窗口" + std::string(buffer_name(buffer)) + "缓冲区中没有第 " + std::to_string(row) +
                           " 行");
    return *r;
}

// The column is checked before the row, so when both are wrong the error names the column. Ids
// count from 1 and the value vectors from 0, hence the id - 1.
Value Engine::item(long row, ColumnRef column, Buffer buffer, bool original) const {
    int id = checked_column(column);
    const Row& r = checked_row(buffer, row);
    auto index = static_cast<std::size_t>(id - 1);
    return original ? r.original(index) : r.values[index];
}

// Like the other typed readers, fetches the cell through item, so a bad row or column throws the
// same errors. The cell then goes straight to convert_to, without the text checks of
// convert_for_column.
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
    ok = true;
    ValueType target = column_value_type(id);
    // A null is stored as a null of the column's own type, whatever type it arrived with.
    if (value.is_null())
        return Value::null(target);
    if (value.type() == target)
        return value;
    if (value.type() == ValueType::String) {
        // Text is tested before convert_to sees it. Text for a String column has already returned
        // above, and target types not named here are left to convert_to alone.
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
    // A conversion that throws becomes ok = false, so setters can answer -1 instead of passing the
    // exception to the script. The value returned with ok = false is a placeholder and must not be
    // stored.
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

// Answers 1, or -1 for a missing row, an unknown column or a value the column cannot take; these
// are all settled before the row is touched.
int Engine::set_item(Buffer buffer, long row, ColumnRef column, const Value& value) {
    Row* r = row_at(buffer, row);
    int id = resolve_column(column);
    if (r == nullptr || id <= 0)
        return -1;
    bool ok = true;
    Value converted = convert_for_column(id, value, ok);
    if (!ok)
        return -1;
    r->set_value(static_cast<std::size_t>(id - 1), std::move(converted));
    // A script that writes the cell being edited replaces what was typed.
    if (m_pending && m_pending->row == r && m_pending->column == id)
        m_pending.reset();
    // broadcast_item_changed is given a row and a column but no buffer, so a change in another
    // buffer is announced as a general data change.
    if (buffer == Buffer::Primary)
        broadcast_item_changed(row, id);
    else
        broadcast_data_changed();
    return 1;
}

// Column number 0 asks for the row's own status. A real column answers just DataModified! or
// NotModified!, even in a new row.
ItemStatus Engine::item_status(long row, ColumnRef column, Buffer buffer) const {
    const Row& r = checked_row(buffer, row);
    if (!column.is_name() && column.number() == 0)
        return r.status();
    int id = checked_column(column);
    return r.column_modified(static_cast<std::size_t>(id - 1)) ? ItemStatus::DataModified : ItemStatus::NotModified;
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
    Row* r = row_at(buffer, row);
    if (r == nullptr)
        return -1;
    // A row without a change record has no column flags to clear. The flags are reset in place, so
    // the vector keeps one entry per column.
    auto clear_columns = [r] {
        if (r->changes)
            r->changes->modified.assign(r->changes->modified.size(), false);
    };
    if (!column.is_name() && column.number() == 0) {
        ItemStatus from = r->status();
        // Asking for the status the row already has succeeds without a broadcast.
        if (from == status)
            return 1;
        switch (status) {
        case ItemStatus::New:
            r->is_new = true;
            // Coming from DataModified! the row stays modified and so ends as NewModified!,
            // keeping its column flags. From NewModified! or NotModified! it becomes a plain New!
            // row and the flags go.
            r->is_modified = from == ItemStatus::DataModified;
            if (!r->is_modified)
                clear_columns();
            break;
        case ItemStatus::NewModified:
            r->is_new = true;
            r->is_modified = true;
            break;
        case ItemStatus::DataModified:
            // is_new is left alone, which gives the two results of the table: a New! row becomes
            // NewModified!, a NotModified! row DataModified!.
            r->is_modified = true;
            break;
        case ItemStatus::NotModified:
            if (from == ItemStatus::New)
                return -1;
            // Here too is_new stays, so NewModified! falls back to New! and DataModified! to
            // NotModified!.
            r->is_modified = false;
            clear_columns();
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
        // track() is used instead of changes, which may still be null for a row nobody has
        // modified.
        r->track().modified[index] = true;
        r->is_modified = true;
    } else if (status == ItemStatus::NotModified) {
        if (r->changes)
            r->changes->modified[index] = false;
        // With columns 1 and 2 flagged, resetting column 1 leaves the row modified; resetting
        // column 2 as well clears it. A new row keeps its modified state either way.
        if (!r->is_new && !r->any_column_modified())
            r->is_modified = false;
    } else {
        return -1;
    }
    broadcast_data_changed();
    return 1;
}

std::vector<Value> Engine::row_values(long row, Buffer buffer, bool original) const {
    const Row& r = checked_row(buffer, row);
    // A row without a change record still holds its original values in values, so both questions
    // have the same answer.
    if (!original || !r.changes)
        return r.values;
    return r.changes->original;
}

int Engine::set_row_values(long row, Buffer buffer, const std::vector<Value>& values) {
    Row* r = row_at(buffer, row);
    if (r == nullptr || static_cast<int>(values.size()) != column_count())
        return -1;
    // Every value is converted before the first is written. If the third of three is refused, the
    // first two have not reached the row either.
    std::vector<Value> converted;
    converted.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        bool ok = true;
        converted.push_back(convert_for_column(static_cast<int>(i) + 1, values[i], ok));
        if (!ok)
            return -1;
    }
    for (std::size_t i = 0; i < converted.size(); ++i)
        r->set_value(i, std::move(converted[i]));
    // The whole row was replaced, so a pending edit in it is dropped whichever column it belongs
    // to.
    if (m_pending && m_pending->row == r)
        m_pending.reset();
    // Column 0 is passed because no single column changed.
    if (buffer == Buffer::Primary)
        broadcast_item_changed(row, 0);
    else
        broadcast_data_changed();
    return 1;
}

} // namespace rt::dw
