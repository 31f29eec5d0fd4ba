// Rows and their buffers: the typed columns over row slots, row and column status, original values
// kept from the first change on, and the store that sharing DataWindows hold together.

#include "runtime/dw/row_buffers.h"

#include <algorithm>

namespace rt::dw {

std::string_view buffer_name(Buffer buffer) {
    switch (buffer) {
    case Buffer::Primary: return "primary!";
    case Buffer::Delete: return "delete!";
    case Buffer::Filter: return "filter!";
    }
    // Reached only when a number outside the enum was cast to Buffer, since each enumerator
    // returns above.
    return "?";
}

std::string_view item_status_name(ItemStatus status) {
    switch (status) {
    case ItemStatus::NotModified: return "notmodified!";
    case ItemStatus::DataModified: return "datamodified!";
    case ItemStatus::New: return "new!";
    case ItemStatus::NewModified: return "newmodified!";
    }
    return "?";
}

// Derived from two flag bits on each call, so no separate status can drift from them. Flags 7
// (live 1, new_row 2, modified 4) give NewModified, and 5 gives DataModified. The changed bit
// plays no part.
ItemStatus RowStore::status(Slot slot) const {
    if (is_new(slot))
        return is_modified(slot) ? ItemStatus::NewModified : ItemStatus::New;
    return is_modified(slot) ? ItemStatus::DataModified : ItemStatus::NotModified;
}

RowStore::RowStore(const std::vector<ValueType>& types) {
    m_columns.reserve(types.size());
    for (ValueType t : types)
        m_columns.emplace_back(t);
}

void RowStore::attach(Engine& engine) {
    if (std::find(m_engines.begin(), m_engines.end(), &engine) == m_engines.end())
        m_engines.push_back(&engine);
}

// Keeps the order of the others, so when the first engine leaves, the next one becomes the
// primary. An engine that is not attached changes nothing.
void RowStore::detach(Engine& engine) {
    m_engines.erase(std::remove(m_engines.begin(), m_engines.end(), &engine), m_engines.end());
}

void RowStore::clear() {
    for (SlotList& list : m_buffers)
        list.clear();
    for (expr::TypedColumn& c : m_columns)
        c.clear();
    m_flags.clear();
    m_released = 0;
    m_change_of.clear();
    m_change_list.clear();
    m_free_changes.clear();
    // Slot numbers start again from 0 after this, so a slot remembered from before may name
    // another row. Comparing epochs tells the two apart.
    ++m_epoch;
}

void RowStore::replace_rows(RowStore&& other) {
    for (std::size_t b = 0; b < 3; ++b)
        m_buffers[b] = std::move(other.m_buffers[b]);
    m_columns = std::move(other.m_columns);
    m_flags = std::move(other.m_flags);
    m_released = other.m_released;
    m_change_of = std::move(other.m_change_of);
    m_change_list = std::move(other.m_change_list);
    m_free_changes = std::move(other.m_free_changes);
    // This store's own count moves on and the other's is not taken over: with both at 4, a copied
    // epoch would hide the replacement from a holder of old slots.
    ++m_epoch;
    // Also zeroes the other's m_released, which was copied and not moved. Left at 2 over an empty
    // flag list, live_count() would wrap around.
    other.clear();
}

long RowStore::modified_count() const {
    long count = 0;
    for (Buffer b : {Buffer::Primary, Buffer::Filter}) {
        for (Slot s : rows(b))
            if (is_modified(s))
                ++count;
    }
    return count;
}

void RowStore::shrink() {
    m_flags.shrink_to_fit();
    for (SlotList& list : m_buffers)
        list.shrink_to_fit();
    for (expr::TypedColumn& c : m_columns)
        c.shrink(m_flags.size());
}

// The slot number is the flag count before the push, so released slots stay counted and are passed
// over.
Slot RowStore::add_row() {
    const Slot s = static_cast<Slot>(m_flags.size());
    m_flags.push_back(live);
    for (expr::TypedColumn& c : m_columns)
        if (c.size() <= s)
            c.resize(std::max<std::size_t>(s + 1, c.size() + c.size() / 2 + 16));
    return s;
}

void RowStore::release(Slot slot) {
    // A slot released twice must count once in m_released, or live_count() comes out too low.
    if (!is_live(slot))
        return;
    for (expr::TypedColumn& c : m_columns)
        c.set_null(slot);
    // Must run before the flags are zeroed: it looks at the changed bit, and without it the record
    // would never reach the free list and changed_count() would stay too high.
    forget_changes(slot);
    m_flags[slot] = 0;
    ++m_released;
}

void RowStore::release(const SlotList& slots) {
    for (Slot s : slots)
        release(s);
}

std::vector<Value> RowStore::values(Slot slot) const {
    std::vector<Value> out;
    out.reserve(m_columns.size());
    for (const expr::TypedColumn& c : m_columns)
        out.push_back(c.get(slot));
    return out;
}

void RowStore::store(Slot slot, std::size_t index, const Value& value) {
    m_columns[index].set(slot, value);
    // A row without a record needs nothing more, as its original is read from the cell itself.
    if (has_changes(slot))
        changes(slot).original[index] = value;
}

void RowStore::copy_cell(Slot slot, std::size_t index, const RowStore& from, Slot from_slot) {
    m_columns[index].copy(slot, from.m_columns[index], from_slot);
}

RowStore::Changes& RowStore::track(Slot slot) {
    if (has_changes(slot))
        return changes(slot);
    // Sized on the first change, not in add_row. The filler 0 is no valid index by itself; only
    // the changed bit says that an entry counts.
    if (m_change_of.size() < m_flags.size())
        m_change_of.resize(m_flags.size(), 0);
    if (m_free_changes.empty()) {
        m_change_of[slot] = static_cast<std::uint32_t>(m_change_list.size());
        m_change_list.emplace_back();
    } else {
        m_change_of[slot] = m_free_changes.back();
        m_free_changes.pop_back();
    }
    Changes& c = changes(slot);
    c.original = values(slot);
    c.modified.assign(m_columns.size(), false);
    flag(slot, changed, true);
    return c;
}

void RowStore::forget_changes(Slot slot) {
    if (!has_changes(slot))
        return;
    const std::uint32_t at = m_change_of[slot];
    m_change_list[at] = Changes{};
    m_free_changes.push_back(at);
    flag(slot, changed, false);
}

void RowStore::set_value(Slot slot, std::size_t index, const Value& value) {
    // Has to come before the cell is written, because the first call copies the current cells as
    // the originals.
    Changes& c = track(slot);
    m_columns[index].set(slot, value);
    c.modified[index] = true;
    set_modified(slot, true);
}

Value RowStore::original(Slot slot, std::size_t index) const {
    if (has_changes(slot))
        return changes(slot).original[index];
    return value(slot, index);
}

std::vector<Value> RowStore::originals(Slot slot) const {
    if (has_changes(slot))
        return changes(slot).original;
    return values(slot);
}

bool RowStore::column_modified(Slot slot, std::size_t index) const {
    return has_changes(slot) && changes(slot).modified[index];
}

void RowStore::set_column_modified(Slot slot, std::size_t index, bool on) {
    // Without a record every column already reads as not modified, so switching one off need not
    // create one.
    if (!on && !has_changes(slot))
        return;
    track(slot).modified[index] = on;
}

void RowStore::clear_column_flags(Slot slot) {
    if (has_changes(slot)) {
        std::vector<bool>& m = changes(slot).modified;
        m.assign(m.size(), false);
    }
}

bool RowStore::any_column_modified(Slot slot) const {
    if (!has_changes(slot))
        return false;
    const std::vector<bool>& m = changes(slot).modified;
    return std::find(m.begin(), m.end(), true) != m.end();
}

// Once the record is gone, original() falls through to the current cell. The live and selected
// bits stay: flags 23 become 7, then 5, then 1.
void RowStore::clear_flags(Slot slot) {
    forget_changes(slot);
    flag(slot, new_row, false);
    flag(slot, modified, false);
}

} // namespace rt::dw
