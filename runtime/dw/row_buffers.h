#pragma once
// The rows of a DataWindow: three buffers (primary, filter, delete) of rows, each row with its
// current values, its original values (as retrieved, or as inserted), its row status and the
// status of each column. One RowStore holds the buffers; DataWindows that share their data hold
// the same store.
//
// The store keeps its cells by column (expr::TypedColumn, one a column of the definition) over
// row slots; a row's statuses and selection are flags a slot, and its original values and column
// flags exist only from its first change on. A buffer is an ordered list of slots.
//
// Row status: a row is new (inserted, never saved) or not, and modified or not:
//   new, not modified      New!          (an untouched inserted row: neither counted nor written)
//   new, modified          NewModified!  (written by INSERT)
//   not new, modified      DataModified! (written by UPDATE)
//   not new, not modified  NotModified!
// A column is DataModified! or NotModified!; a modified column makes its row modified.

#include "runtime/dw/expr/typed_column.h"

#include "runtime/core/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt::dw {

class Engine;

// The platform's numbering of the buffers (dwbuffer) and of the statuses (dwitemstatus).
enum class Buffer : std::uint8_t { Primary = 0, Delete = 1, Filter = 2 };
enum class ItemStatus : std::uint8_t { NotModified = 0, DataModified = 1, New = 2, NewModified = 3 };

// "primary!", "delete!", "filter!" / "notmodified!", "datamodified!", "new!", "newmodified!".
std::string_view buffer_name(Buffer buffer);
std::string_view item_status_name(ItemStatus status);

// A row is a slot of the store's columns; a buffer is the list of its rows' slots in order, so
// filtering, sorting and moving rows between buffers move slot numbers, never cells.
using expr::Slot;
using SlotList = std::vector<Slot>;
inline constexpr Slot no_slot = ~Slot{0};

// The buffers, the rows' cells, statuses and originals, and the DataWindows that show them (the
// first one is the share's primary).
class RowStore {
public:
    // One typed column a type; rows are added later.
    explicit RowStore(const std::vector<ValueType>& types = {});

    SlotList& rows(Buffer buffer) { return m_buffers[static_cast<std::size_t>(buffer)]; }
    const SlotList& rows(Buffer buffer) const { return m_buffers[static_cast<std::size_t>(buffer)]; }

    const std::vector<Engine*>& engines() const { return m_engines; }
    void attach(Engine& engine);
    void detach(Engine& engine);

    // Every buffer emptied, every slot freed.
    void clear();
    // The rows of `other` (a store of the same column types) in place of these: buffers, cells,
    // statuses; the DataWindows attached here stay attached. Counts as a clear.
    void replace_rows(RowStore&& other);
    // Rows modified but not yet saved: DataModified! and NewModified! rows of the primary and
    // filter buffers.
    long modified_count() const;

    // ---- slots ----
    // A new row in no buffer: every cell null, NotModified!.
    Slot add_row();
    // Gives back the room grown for rows that did not come.
    void shrink();
    // The row is gone from every buffer: its cells are emptied. A slot is not used again until
    // the store is cleared, so a slot names one row for as long as clear() is not called; epoch()
    // counts the clears.
    void release(Slot slot);
    void release(const SlotList& slots);
    // Slots in use and slots there are (the highest slot number is slot_count() - 1).
    std::size_t live_count() const { return m_flags.size() - m_released; }
    std::uint64_t epoch() const { return m_epoch; }
    std::size_t slot_count() const { return m_flags.size(); }
    bool is_live(Slot slot) const { return slot < m_flags.size() && (m_flags[slot] & live) != 0; }

    // ---- cells ----
    std::size_t column_count() const { return m_columns.size(); }
    const expr::TypedColumn& column(std::size_t index) const { return m_columns[index]; }
    const std::vector<expr::TypedColumn>& columns() const { return m_columns; }
    Value value(Slot slot, std::size_t index) const { return m_columns[index].get(slot); }
    std::vector<Value> values(Slot slot) const;
    // Stores a cell as the database or the engine itself gives it: no status changes (the
    // original follows when the row keeps one, as for an identity read back).
    void store(Slot slot, std::size_t index, const Value& value);
    // The cell copied from a row of `from` (a store of the same column types), no status change.
    void copy_cell(Slot slot, std::size_t index, const RowStore& from, Slot from_slot);
    // The cells of a column, for a reader that stores them by type (no status changes).
    expr::TypedColumn& cells(std::size_t index) { return m_columns[index]; }
    // Stores a value as an edit does: the column and the row become modified.
    void set_value(Slot slot, std::size_t index, const Value& value);
    // The value as retrieved or inserted (or at the last reset of the flags).
    Value original(Slot slot, std::size_t index) const;
    std::vector<Value> originals(Slot slot) const;

    // ---- statuses and selection ----
    bool is_new(Slot slot) const { return (m_flags[slot] & new_row) != 0; }
    bool is_modified(Slot slot) const { return (m_flags[slot] & modified) != 0; }
    bool is_selected(Slot slot) const { return (m_flags[slot] & selected) != 0; }
    void set_new(Slot slot, bool on) { flag(slot, new_row, on); }
    void set_modified(Slot slot, bool on) { flag(slot, modified, on); }
    void set_selected(Slot slot, bool on) { flag(slot, selected, on); }
    ItemStatus status(Slot slot) const;
    bool column_modified(Slot slot, std::size_t index) const;
    // Marks a column modified or not (the row keeps its originals from now on).
    void set_column_modified(Slot slot, std::size_t index, bool on);
    // Every column of the row NotModified! (the originals stay).
    void clear_column_flags(Slot slot);
    bool any_column_modified(Slot slot) const;
    // Forgets every change: the current values become the originals, the row NotModified!.
    void clear_flags(Slot slot);
    // Whether the row keeps original values apart from its current ones.
    bool has_changes(Slot slot) const { return (m_flags[slot] & changed) != 0; }
    std::size_t changed_count() const { return m_change_list.size() - m_free_changes.size(); }

private:
    // What changed since the row was retrieved or inserted (or its flags were last reset): kept
    // only for rows that changed.
    struct Changes {
        std::vector<Value> original;
        std::vector<bool> modified;
    };
    enum Flag : std::uint8_t { live = 1, new_row = 2, modified = 4, selected = 8, changed = 16 };
    void flag(Slot slot, std::uint8_t bit, bool on) {
        m_flags[slot] = static_cast<std::uint8_t>(on ? m_flags[slot] | bit : m_flags[slot] & ~bit);
    }
    // The change record, made (with the current values as the originals) on first use.
    Changes& track(Slot slot);
    Changes& changes(Slot slot) { return m_change_list[m_change_of[slot]]; }
    const Changes& changes(Slot slot) const { return m_change_list[m_change_of[slot]]; }
    void forget_changes(Slot slot);

    SlotList m_buffers[3];
    std::vector<expr::TypedColumn> m_columns;
    std::vector<std::uint8_t> m_flags; // a slot
    std::size_t m_released = 0;
    std::uint64_t m_epoch = 0;
    // The change records of the rows that have one: m_change_of[slot] indexes m_change_list.
    std::vector<std::uint32_t> m_change_of;
    std::vector<Changes> m_change_list;
    std::vector<std::uint32_t> m_free_changes;
    std::vector<Engine*> m_engines;
};

} // namespace rt::dw
