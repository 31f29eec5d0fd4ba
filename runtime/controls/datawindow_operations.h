#pragma once
// The DataWindow operations that a DataWindow control and a DataWindow child share, each one
// delegating to the engine behind the object: Describe and Modify, the transaction, counts, item
// access, rows, Retrieve and Update, filter, sort and find, shared data, drop-down children,
// selection, the current row and column with the pending edit, groups.
//
// A DataWindow child that refers to no engine (GetChild has not bound it, or its DataWindow is
// gone) answers -1 to every operation that changes something, "!" to Describe, and raises a
// run-time error for item reads, as a null object reference does.

#include "runtime/core/value.h"
#include "runtime/dw/engine.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace rt {

class DataWindowChild;
class Transaction;

class DataWindowOperations {
public:
    virtual ~DataWindowOperations() = default;

    // The engine behind the object; null for a child that refers to none.
    virtual dw::Engine* engine_or_null() const = 0;

    // ---- the definition ----
    const std::string& data_object() const;
    virtual std::string describe(std::string_view paths);
    virtual std::string modify(std::string_view commands);
    // SetTransObject: 1, or -1 for no transaction.
    int set_trans_object(Transaction* transaction);

    // ---- counts ----
    long row_count() const;
    long filtered_count() const;
    long deleted_count() const;
    long modified_count() const;

    // ---- items (see dw::Engine) ----
    Value item(long row, dw::ColumnRef column, dw::Buffer buffer = dw::Buffer::Primary, bool original = false) const;
    Value item_string(long row, dw::ColumnRef column, dw::Buffer buffer = dw::Buffer::Primary,
                      bool original = false) const;
    Value item_number(long row, dw::ColumnRef column, dw::Buffer buffer = dw::Buffer::Primary,
                      bool original = false) const;
    Value item_decimal(long row, dw::ColumnRef column, dw::Buffer buffer = dw::Buffer::Primary,
                       bool original = false) const;
    Value item_date(long row, dw::ColumnRef column, dw::Buffer buffer = dw::Buffer::Primary,
                    bool original = false) const;
    Value item_datetime(long row, dw::ColumnRef column, dw::Buffer buffer = dw::Buffer::Primary,
                        bool original = false) const;
    Value item_time(long row, dw::ColumnRef column, dw::Buffer buffer = dw::Buffer::Primary,
                    bool original = false) const;
    int set_item(long row, dw::ColumnRef column, const Value& value);
    dw::ItemStatus item_status(long row, dw::ColumnRef column, dw::Buffer buffer = dw::Buffer::Primary) const;
    int set_item_status(long row, dw::ColumnRef column, dw::Buffer buffer, dw::ItemStatus status);

    // ---- rows ----
    long insert_row(long before);
    int delete_row(long row);
    int rows_copy(long first, long last, dw::Buffer source, DataWindowOperations& target, long before,
                  dw::Buffer target_buffer);
    int rows_copy(long first, long last, dw::Buffer source, dw::Engine& target, long before, dw::Buffer target_buffer);
    int rows_move(long first, long last, dw::Buffer source, DataWindowOperations& target, long before,
                  dw::Buffer target_buffer);
    int rows_move(long first, long last, dw::Buffer source, dw::Engine& target, long before, dw::Buffer target_buffer);
    int rows_discard(long first, long last, dw::Buffer buffer);
    int reset();
    int reset_update();

    // ---- database ----
    long retrieve(std::span<const Value> arguments);
    long retrieve(std::initializer_list<Value> arguments = {}) {
        return retrieve(std::span<const Value>(arguments.begin(), arguments.size()));
    }
    int update(bool accept = true, bool reset_flags = true);

    // ---- filter, sort, find ----
    int set_filter(std::string_view text);
    int set_filter(const Value& text);
    int set_filter(const char* text) { return set_filter(std::string_view(text)); }
    int set_filter(const std::string& text) { return set_filter(std::string_view(text)); }
    int filter();
    int set_sort(std::string_view text);
    int sort();
    long find(std::string_view expression, long first, long last);

    // ---- shared data ----
    int share_data(DataWindowOperations& secondary);
    int share_data(dw::Engine& secondary);
    int share_data_off();

    // ---- drop-down children ----
    // GetChild: binds `child` to the drop-down DataWindow of the column: 1, or -1 (and `child`
    // unbound) when the column has no drop-down DataWindow.
    int get_child(std::string_view column, DataWindowChild& child);

    // ---- current row and column, editing, selection ----
    // GetRow: 0 when there is none.
    long current_row() const;
    int set_row(long row);
    // GetColumn and GetColumnName: 0 and "" when there is none.
    int current_column() const;
    std::string current_column_name() const;
    int set_column(dw::ColumnRef column);
    // GetText and SetText: the pending edit of the current cell.
    std::string edit_text();
    int set_edit_text(std::string_view text);
    int accept_text();
    int select_row(long row, bool on);
    bool is_selected(long row) const;
    // GetSelectedRow: the first selected row after `after`, 0 when none.
    long selected_row(long after) const;

    // ---- groups ----
    int group_calc();

protected:
    // The engine, or a run-time error for a child that refers to none.
    dw::Engine& checked_engine() const;
};

} // namespace rt
