// Rows and their buffers: row and column status, original values kept from the first change on,
// and the store that sharing DataWindows hold together.

#include "runtime/dw/row_buffers.h"

#include <algorithm>

namespace rt::dw {

// Derives row status from two flags and keeps the values a row had before its first change. A row
// gets a change record only when it is edited, and clear_flags drops it, which makes the current
// values the new originals. RowStore holds the three buffers together with the engines that share
// them, and does not own those engines.
std::string_view buffer_name(Buffer buffer) {
    switch (buffer) {
    case Buffer::Primary: return "primary!";
    case Buffer::Delete: return "delete!";
    case Buffer::Filter: return "filter!";
    }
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

ItemStatus Row::status() const {
    if (is_new)
        return is_modified ? ItemStatus::NewModified : ItemStatus::New;
    return is_modified ? ItemStatus::DataModified : ItemStatus::NotModified;
}

Row::Changes& Row::track() {
    if (!changes) {
        changes = std::make_unique<Changes>();
        changes->original = values;
        changes->modified.assign(values.size(), false);
    }
    return *changes;
}

void Row::set_value(std::size_t index, Value value) {
    // Has to come before the assignment, or the new value would be copied as the original. With
    // qty 3 edited to 9 and then to 10, the original stays 3.
    Changes& c = track();
    values[index] = std::move(value);
    c.modified[index] = true;
    is_modified = true;
}

void Row::clear_flags() {
    changes.reset();
    is_new = false;
    is_modified = false;
}

bool Row::any_column_modified() const {
    return changes && std::find(changes->modified.begin(), changes->modified.end(), true) != changes->modified.end();
}

void RowStore::attach(Engine& engine) {
    // Attaching twice keeps one entry, so the order of first attachment stands; the first engine
    // is the share's primary.
    if (std::find(m_engines.begin(), m_engines.end(), &engine) == m_engines.end())
        m_engines.push_back(&engine);
}

void RowStore::detach(Engine& engine) {
    m_engines.erase(std::remove(m_engines.begin(), m_engines.end(), &engine), m_engines.end());
}

void RowStore::clear() {
    // Only rows go; the engines stay attached.
    for (RowList& list : m_buffers)
        list.clear();
}

long RowStore::modified_count() const {
    long count = 0;
    // The delete buffer is left out, so a row that was modified and then deleted is not counted
    // here.
    for (Buffer b : {Buffer::Primary, Buffer::Filter}) {
        for (const auto& row : rows(b))
            if (row->is_modified)
                ++count;
    }
    return count;
}

} // namespace rt::dw
