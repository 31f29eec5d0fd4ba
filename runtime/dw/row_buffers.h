#pragma once
// The rows of a DataWindow: three buffers (primary, filter, delete) of rows, each row with its
// current values, its original values (as retrieved, or as inserted), its row status and the
// status of each column. One RowStore holds the buffers; DataWindows that share their data hold
// the same store.
//
// Row status: a row is new (inserted, never saved) or not, and modified or not:
//   new, not modified      New!          (an untouched inserted row: neither counted nor written)
//   new, modified          NewModified!  (written by INSERT)
//   not new, modified      DataModified! (written by UPDATE)
//   not new, not modified  NotModified!
// A column is DataModified! or NotModified!; a modified column makes its row modified.

#include "runtime/core/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt::dw {

// Every row holds one value a column: keep a cell small.
static_assert(sizeof(Value) <= 48, "a DataWindow cell should take at most 48 bytes");

class Engine;

// The platform's numbering of the buffers (dwbuffer) and of the statuses (dwitemstatus).
enum class Buffer : std::uint8_t { Primary = 0, Delete = 1, Filter = 2 };
enum class ItemStatus : std::uint8_t { NotModified = 0, DataModified = 1, New = 2, NewModified = 3 };

// "primary!", "delete!", "filter!" / "notmodified!", "datamodified!", "new!", "newmodified!".
std::string_view buffer_name(Buffer buffer);
std::string_view item_status_name(ItemStatus status);

struct Row {
    Row() = default;
    explicit Row(std::vector<Value> v) : values(std::move(v)) {}
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    // What changed since the row was retrieved or inserted (or its flags were last reset). None
    // until the first change, so a retrieved row costs one vector of values.
    struct Changes {
        std::vector<Value> original;
        std::vector<bool> modified;
    };

    std::vector<Value> values; // column n is values[n - 1]
    std::unique_ptr<Changes> changes;
    bool is_new = false;
    bool is_modified = false;
    bool is_selected = false;

    ItemStatus status() const;
    bool column_modified(std::size_t index) const { return changes && changes->modified[index]; }
    const Value& original(std::size_t index) const { return changes ? changes->original[index] : values[index]; }
    // The change record, made (with the current values as the originals) on first use.
    Changes& track();
    // Stores a value as an edit does: the column and the row become modified.
    void set_value(std::size_t index, Value value);
    // Forgets every change: the current values become the originals, the row NotModified!.
    void clear_flags();
    bool any_column_modified() const;
};

using RowList = std::vector<std::unique_ptr<Row>>;

// The buffers, and the DataWindows that show them (the first one is the share's primary).
class RowStore {
public:
    RowList& rows(Buffer buffer) { return m_buffers[static_cast<std::size_t>(buffer)]; }
    const RowList& rows(Buffer buffer) const { return m_buffers[static_cast<std::size_t>(buffer)]; }

    const std::vector<Engine*>& engines() const { return m_engines; }
    void attach(Engine& engine);
    void detach(Engine& engine);

    // Every buffer emptied.
    void clear();
    // Rows modified but not yet saved: DataModified! and NewModified! rows of the primary and
    // filter buffers.
    long modified_count() const;

private:
    RowList m_buffers[3];
    std::vector<Engine*> m_engines;
};

} // namespace rt::dw
