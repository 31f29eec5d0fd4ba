#pragma once
// The DataWindow engine: one definition, the rows in their buffers, and everything done to them.
// A DataStore, a DataWindow control and a drop-down's child DataWindow are each one Engine.
//
// - Rows: primary, filter and delete buffers with row and column status and original values
//   (row_buffers.h); item access by row and column name or number in any buffer; inserting,
//   deleting, copying, moving and discarding rows; Reset and ResetUpdate.
// - Database: Retrieve with typed arguments through the bound transaction, Update generating
//   DELETE / UPDATE / INSERT for the update table (update_sql.h). The engine never commits.
// - Filter, sort and find over the expression language; computed fields; groups and pages.
// - Shared data: a primary and its secondaries show the same rows, values, statuses and
//   buffers, each under its own definition; the share ends safely when either side goes away
//   or takes another definition.
// - Drop-down children, code tables and edit styles; the pending edit of the current cell and
//   AcceptText with validation; current row and column; row selection.
//
// The engine raises its events (retrievestart, itemchanged, dberror, ...) through one
// EngineEvents sink, whose answers carry the platform's meanings, and tells views of every change
// of its primary buffer through EngineListener begin/end pairs.
//
// Rows and columns count from 1. Reading an item of an unknown column or a row that does not
// exist is a run-time error (rt::RuntimeError); writing to either changes nothing and answers -1.

#include "runtime/dw/definition.h"
#include "runtime/dw/describe.h"
#include "runtime/dw/expr/binder.h"
#include "runtime/dw/expr/bound_expr.h"
#include "runtime/dw/expr/eval_context.h"
#include "runtime/dw/expr/schema.h"
#include "runtime/dw/pages.h"
#include "runtime/dw/row_buffers.h"

#include "runtime/core/value.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Transaction;
}

namespace rt::dw {

class EngineContext;

// A column by number (1-based; 0 means the whole row where a status is asked) or by name
// (without regard to case).
class ColumnRef {
public:
    ColumnRef(int number) : m_number(number) {}
    ColumnRef(std::string_view name) : m_name(name), m_by_name(true) {}
    ColumnRef(const char* name) : ColumnRef(std::string_view(name)) {}
    ColumnRef(const std::string& name) : ColumnRef(std::string_view(name)) {}

    bool is_name() const { return m_by_name; }
    int number() const { return m_number; }
    std::string_view name() const { return m_name; }

private:
    int m_number = 0;
    std::string_view m_name;
    bool m_by_name = false;
};

// The events the engine raises, with the platform's defaults. The owner (a DataStore, a
// DataWindow control) runs its scripts here; results keep the platform's meanings.
class EngineEvents {
public:
    virtual ~EngineEvents() = default;
    // 0 retrieves; 1 does not retrieve (Retrieve answers -1, the rows stay); 2 keeps the rows
    // there are and appends the retrieved ones.
    virtual long retrieve_start() { return 0; }
    virtual void retrieve_end(long /*row_count*/) {}
    // 0 updates; 1 does not (Update answers -1, nothing is written).
    virtual long update_start() { return 0; }
    virtual void update_end(long /*inserted*/, long /*updated*/, long /*deleted*/) {}
    // A retrieve or update failed. 0: the engine shows its own error box; 1: it shows none.
    virtual long db_error(long /*code*/, const std::string& /*text*/, const std::string& /*sql*/, Buffer /*buffer*/,
                          long /*row*/) {
        return 0;
    }
    // An edit is being accepted (its value passed conversion and the validation rule; the row
    // still holds the old value). 0 accepts; 1 rejects (itemerror follows); 2 rejects without a
    // message and restores the old value.
    virtual long item_changed(long /*row*/, int /*column*/, const std::string& /*data*/) { return 0; }
    // An edit was rejected. 0: the engine's own message, the edit stays pending; 1: no message,
    // the value is dropped; 2: the value is accepted after all; 3: dropped, the focus may move.
    virtual long item_error(long /*row*/, int /*column*/, const std::string& /*data*/) { return 0; }
    // The current row is about to move from `current` to `next`; 1 keeps it where it is.
    virtual long row_focus_changing(long /*current*/, long /*next*/) { return 0; }
    virtual void row_focus_changed(long /*current*/) {}
    virtual void item_focus_changed(long /*row*/, int /*column*/) {}
};

// What a view of the engine (the Qt model, the printed page) is told. Rows are those of the
// primary buffer, as the view shows them; each change comes as an about-to / done pair.
class EngineListener {
public:
    virtual ~EngineListener() = default;
    virtual void rows_about_to_be_inserted(long /*first*/, long /*last*/) {}
    virtual void rows_inserted(long /*first*/, long /*last*/) {}
    virtual void rows_about_to_be_removed(long /*first*/, long /*last*/) {}
    virtual void rows_removed(long /*first*/, long /*last*/) {}
    // One cell changed (column 0: several cells of the row).
    virtual void item_changed(long /*row*/, int /*column*/) {}
    // Everything may change: retrieve, reset, sort, filter, rows brought in by a share, a new
    // definition.
    virtual void about_to_reset() {}
    virtual void reset_done() {}
    virtual void current_row_changed(long /*old_row*/, long /*new_row*/) {}
    virtual void current_column_changed(int /*column*/) {}
    // The selection of a row changed (0: of several rows).
    virtual void selection_changed(long /*row*/) {}
};

class Engine : private DefinitionListener, private expr::ExprSchema {
public:
    Engine();
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- the definition ----
    // Takes the DataWindow object of that name from the current runtime's library list: a new
    // definition, every row gone, a share ended. 1, or -1 when no library holds a readable
    // object of that name, or there is no runtime (the engine is left as it was); an engine
    // used without a runtime takes its definition by set_definition.
    int set_data_object(std::string_view name);
    void set_definition(const Definition& definition, std::string_view name = {});
    const std::string& data_object() const { return m_data_object; }
    bool has_definition() const { return m_has_definition; }
    const Definition& definition() const { return m_definition; }
    int column_count() const { return m_definition.column_count(); }
    // The number of the column of that name, 0 when there is none.
    int column_id(std::string_view name) const;
    const TableColumn* column(int id) const { return m_definition.column(id); }
    // The type a column's values hold in the buffers.
    ValueType column_value_type(int id) const;
    // Describe (with Evaluate through the expression language) and Modify of the definition.
    std::string describe(std::string_view paths);
    std::string modify(std::string_view commands);

    // ---- transaction, events, views ----
    // The transaction Retrieve and Update run on; the caller keeps it alive while bound.
    int set_trans_object(Transaction* transaction);
    Transaction* transaction() const { return m_transaction; }
    void set_events(EngineEvents* events) { m_events = events; }
    void add_listener(EngineListener* listener);
    void remove_listener(EngineListener* listener);

    // ---- counts ----
    long row_count() const;
    long filtered_count() const;
    long deleted_count() const;
    // DataModified! and NewModified! rows of the primary and filter buffers.
    long modified_count() const;
    long buffer_row_count(Buffer buffer) const;

    // ---- items ----
    // The value of a cell, of the column's type (null kept). Unknown column or row: run-time error.
    Value item(long row, ColumnRef column, Buffer buffer = Buffer::Primary, bool original = false) const;
    // The same value converted as GetItemString / GetItemNumber (a double) / GetItemDecimal /
    // GetItemDate / GetItemDateTime / GetItemTime read it; null stays null.
    Value item_string(long row, ColumnRef column, Buffer buffer = Buffer::Primary, bool original = false) const;
    Value item_number(long row, ColumnRef column, Buffer buffer = Buffer::Primary, bool original = false) const;
    Value item_decimal(long row, ColumnRef column, Buffer buffer = Buffer::Primary, bool original = false) const;
    Value item_date(long row, ColumnRef column, Buffer buffer = Buffer::Primary, bool original = false) const;
    Value item_datetime(long row, ColumnRef column, Buffer buffer = Buffer::Primary, bool original = false) const;
    Value item_time(long row, ColumnRef column, Buffer buffer = Buffer::Primary, bool original = false) const;
    // SetItem: the value converted to the column's type; the row becomes NewModified! or
    // DataModified! (also for a column that is not updatable). 1, or -1 with nothing changed for
    // a row or column that does not exist or a value that cannot become the column's type.
    int set_item(long row, ColumnRef column, const Value& value);
    int set_item(Buffer buffer, long row, ColumnRef column, const Value& value);
    // Row status (column 0) or column status.
    ItemStatus item_status(long row, ColumnRef column, Buffer buffer = Buffer::Primary) const;
    // SetItemStatus by the platform's transitions; 1, or -1 for a transition it refuses.
    int set_item_status(long row, ColumnRef column, Buffer buffer, ItemStatus status);
    // The whole row's current or original values, and a whole-row write (each changed cell as
    // SetItem changes it).
    std::vector<Value> row_values(long row, Buffer buffer = Buffer::Primary, bool original = false) const;
    int set_row_values(long row, Buffer buffer, const std::vector<Value>& values);

    // ---- rows ----
    // A new row with the columns' initial values before row `before` (0: at the end); it stays
    // New! until a value is set. The new row's number, or -1.
    long insert_row(long before);
    // A retrieved row goes to the delete buffer; a row never saved is discarded. Row 0: the
    // current row. 1 or -1.
    int delete_row(long row);
    // Copies rows first..last of `source` into `target` before row `before` of `target_buffer`
    // (0: at the end) as NewModified! rows. -1 for a range outside the source buffer, a `before`
    // the target refuses, or column sets that differ.
    int rows_copy(long first, long last, Buffer source, Engine& target, long before, Buffer target_buffer);
    // As rows_copy, removing the rows from here; within the same rows (this engine or one it
    // shares with) the rows keep their status.
    int rows_move(long first, long last, Buffer source, Engine& target, long before, Buffer target_buffer);
    // Removes rows without marking them for deletion.
    int rows_discard(long first, long last, Buffer buffer);
    // Every buffer emptied; nothing reaches the database.
    int reset();
    // Every status NotModified! (except untouched new rows, which were not written and stay
    // New!), the originals become the current values, the delete buffer emptied.
    int reset_update();

    // ---- database ----
    // Retrieve with up to any number of arguments, converted to the declared argument types
    // (a date stays a date, so it compares with a datetime column as 00:00:00). The filter is
    // applied again, then the sort criteria (stable); row 1 becomes current (rowfocuschanged
    // runs before Retrieve returns). Answers the rows of the primary buffer, or -1 (dberror
    // raised, the rows as they were).
    long retrieve(std::span<const Value> arguments);
    long retrieve(std::initializer_list<Value> arguments = {}) {
        return retrieve(std::span<const Value>(arguments.begin(), arguments.size()));
    }
    // Accepts the pending edit (when `accept`), writes DELETE, UPDATE and INSERT statements in the
    // bound transaction and, when `reset_flags`, resets the flags on success. 1, or -1: dberror
    // raised, the rows and their statuses exactly as before the attempt. Nothing is committed.
    int update(bool accept = true, bool reset_flags = true);

    // ---- filter, sort, find ----
    // 1, or -1 for an invalid or null text (the previous filter stays). "" clears the filter.
    int set_filter(std::string_view text);
    int set_filter(const Value& text);
    int set_filter(const char* text) { return set_filter(std::string_view(text)); }
    int set_filter(const std::string& text) { return set_filter(std::string_view(text)); }
    const std::string& filter_text() const { return m_filter_text; }
    // Moves the rows that fail the filter to the filter buffer and those that pass back, keeping
    // their order. 1, or -1 when the filter cannot be evaluated (nothing moved).
    int filter();
    // "col A, col2 D" or expressions; 1, or -1 (the previous criteria stay). "" clears.
    int set_sort(std::string_view text);
    const std::string& sort_text() const { return m_sort_text; }
    // Sorts the primary buffer by the criteria, stable; 1, or -1 when a key cannot be evaluated.
    int sort();
    // The first row from `first` to `last` (backwards when first > last) where the condition
    // holds; 0 when none, -1 for an expression that does not compile or cannot be evaluated.
    long find(std::string_view expression, long first, long last);

    // ---- shared data ----
    // Makes `secondary` show this engine's rows (this one stays the primary). -1 when the
    // column sets differ, for itself, or for an engine that is itself a primary of others.
    int share_data(Engine& secondary);
    // On a secondary: ends its share (it then holds no rows). On a primary: ends every share.
    int share_data_off();
    bool is_shared() const { return m_share_primary != nullptr || !m_secondaries.empty(); }
    Engine* share_primary() const { return m_share_primary; }

    // ---- drop-downs, code tables, display ----
    // The child DataWindow of a drop-down DataWindow column, or nullptr.
    Engine* dddw_child(ColumnRef column);
    // The text a column's value shows through its code table or drop-down child; else the
    // value's default text (LookUpDisplay).
    Value lookup_display(long row, ColumnRef column);
    // The text a column shows: display value, then its display format, edit mask or (for a
    // decimal column) its declared places.
    std::string display_text(long row, ColumnRef column);
    // The text an edit of the cell starts from.
    std::string edit_text(long row, ColumnRef column);
    // The data value of a display text in the column's code table or drop-down child.
    std::optional<Value> data_value(ColumnRef column, std::string_view display);
    // The text a band object shows for `row` (column, computed field, text); "" otherwise. On a
    // printed page (`page` above 0), page() answers that page.
    std::string object_text(const Object& object, long row, long page = 0);

    // ---- current row and column, editing, selection ----
    long current_row() const { return m_current_row; }
    // 1, or -1 for a row outside 1..row_count(), a pending edit that is rejected, or a
    // rowfocuschanging that refuses.
    int set_row(long row);
    int current_column() const { return m_current_column; }
    std::string current_column_name() const;
    // -1 for an unknown, hidden or display-only (tab order 0) column.
    int set_column(ColumnRef column);
    // The pending edit of the current cell, or the cell's edit text when there is none.
    std::string text();
    // Puts text into the current cell's edit (not yet accepted). -1 without a current cell or
    // when the DataWindow is read-only.
    int set_text(std::string_view text);
    bool has_pending_edit() const { return m_pending.has_value(); }
    // Takes the pending edit: conversion by the edit style, the validation rule, itemchanged,
    // then the value is stored. 1, or -1 when rejected.
    int accept_text();
    // SelectRow: row 0 for every row.
    int select_row(long row, bool on);
    bool is_selected(long row) const;
    // The first selected row after `after`, 0 when none.
    long selected_row(long after) const;
    // A row's identity (0 for no such row): the row keeps it whatever sorts, filters and the
    // insertion or deletion of other rows do, in every grid that shares the rows, until the rows
    // are replaced (a retrieve, a reset). The row that holds an identity now, 0 when none does.
    long row_id(long row) const;
    long row_of_id(long id) const;

    // ---- groups and pages ----
    int group_count() const { return static_cast<int>(m_definition.groups().size()); }
    // The rows of the group of `level` (1 = outermost) that holds `row`.
    expr::RowRange group_range(int level, long row);
    // Whether a group of `level` starts (ends) at `row`.
    bool is_group_start(int level, long row);
    bool is_group_end(int level, long row);
    // Recomputes the group breaks.
    int group_calc();
    // Lays out the pages (see pages.h) and keeps the layout for page() and pagecount().
    const PageLayout& paginate(int page_height);
    long page_count();
    long page_of(long row);

    // ---- expressions ----
    // Compiles an expression against this DataWindow's columns and computed fields.
    expr::BindResult compile(std::string_view text, const expr::BindOptions& options = {}) const;
    // The context that evaluates expressions over the primary buffer.
    expr::EvalContext& expression_context();
    // An expression's value for `row`; a run-time error when it does not compile or fails.
    Value evaluate(std::string_view expression, long row);

    // The rows themselves (shared with the DataWindows this one shares with).
    const RowStore& store() const { return *m_store; }

    // ---- checks ----
    // "" when the buffers are consistent: value counts and types, statuses, originals, buffer
    // membership, current row, pending edit, share links, counts. Otherwise one line per fault.
    std::string check_consistency() const;

private:
    friend class EngineContext;
    struct PendingEdit {
        Slot row = no_slot;
        std::uint64_t epoch = 0; // the store's, when the edit began
        int column = 0;
        std::string text;
    };
    struct ComputedField {
        const ComputeObject* object = nullptr;
        std::optional<expr::BoundExpr> expr;
        bool compiled = false;
    };
    struct SortKey {
        expr::BoundExpr expr;
        bool ascending = true;
    };
    // Describe's Evaluate(...) items.
    class DescribeHost final : public ExpressionHost {
    public:
        explicit DescribeHost(Engine& engine) : m_engine(engine) {}
        std::string evaluate(std::string_view expression, long row) override;

    private:
        Engine& m_engine;
    };

    // DefinitionListener, ExprSchema
    void definition_changed(const DefinitionChange& change) override;
    std::optional<expr::NameBinding> find_name(std::string_view name) const override;
    std::optional<expr::NameBinding> find_column_number(int number) const override;

    // column lookup; -1 -> throws in readers
    int resolve_column(ColumnRef column) const;
    int checked_column(ColumnRef column) const;
    SlotList& rows(Buffer buffer);
    const SlotList& rows(Buffer buffer) const;
    // The slot of row `row` of the buffer, no_slot when there is none.
    Slot slot_at(Buffer buffer, long row) const;
    Slot checked_slot(Buffer buffer, long row) const;
    long index_of(Slot slot, Buffer buffer) const;
    // The type of each column's values, and a store for them without rows.
    std::vector<ValueType> column_types() const;
    std::shared_ptr<RowStore> new_store() const;
    Value convert_for_column(int id, const Value& value, bool& ok) const;
    std::vector<Value> initial_values() const;
    bool same_column_set(const Engine& other) const;
    std::string message_title() const;

    // Changes are announced to every engine that shows the rows.
    void touch();
    void broadcast_about_to_insert(long first, long last);
    void broadcast_inserted(long first, long last);
    void broadcast_about_to_remove(long first, long last);
    void broadcast_removed(long first, long last);
    void broadcast_item_changed(long row, int column);
    void broadcast_about_to_reset();
    void broadcast_reset(bool rows_replaced);
    void broadcast_data_changed();
    void broadcast_selection(long row);
    void on_inserted(long first, long last);
    void on_removed(long first, long last);
    void on_reset();
    void after_reset_current(Slot previous);
    void change_current_row(long row, bool raise_event);
    void drop_pending_edit_if_gone();

    // Retrieve and update
    long fail_database(long code, const std::string& text, const std::string& sql, Buffer buffer, long row);
    void retrieve_children();
    int insert_rows_at(Buffer buffer, long before, const SlotList& rows);
    // Takes the rows out of the buffer (their slots stay the store's until released).
    SlotList take_rows(Buffer buffer, long first, long last);

    // Filter, sort, groups, computed fields
    const expr::BoundExpr* computed_expr(int index);
    void rebuild_computed();
    void compile_filter_from_definition();
    void compile_sort_from_definition();
    int apply_filter();
    int apply_sort();
    void refresh_groups();

    // Editing
    std::optional<Value> convert_edit(int column, const std::string& text, bool& valid);
    bool passes_validation(long row, int column, const Value& candidate, const std::string& text);
    int reject_edit(long row, int column, const std::string& text, const std::optional<Value>& value);
    void store_edit(const PendingEdit& edit, Value value);
    // The row of the primary buffer the edit belongs to, 0 when it is gone.
    long pending_index(const PendingEdit& edit) const;
    std::string validation_message(int column, const std::string& text, long row);
    static std::string default_validation_message(const std::string& text);
    int first_tab_column() const;

    // Share
    void attach_store(std::shared_ptr<RowStore> store);
    void leave_share();

    Definition m_definition;
    bool m_has_definition = false;
    std::string m_data_object;
    std::shared_ptr<RowStore> m_store;
    Transaction* m_transaction = nullptr;
    EngineEvents* m_events = nullptr;
    std::vector<EngineListener*> m_listeners;

    long m_current_row = 0;
    int m_current_column = 0;
    std::optional<PendingEdit> m_pending;
    bool m_accepting = false;

    std::string m_filter_text;
    std::optional<expr::BoundExpr> m_filter;
    std::string m_sort_text;
    std::vector<SortKey> m_sort;
    std::vector<ComputedField> m_computed;
    bool m_computed_dirty = true;

    std::map<int, std::unique_ptr<Engine>> m_children; // by column number
    bool m_ever_retrieved = false;

    Engine* m_share_primary = nullptr;
    std::vector<Engine*> m_secondaries;

    // Caches that follow the rows: bumped on every change.
    std::uint64_t m_version = 0;
    std::unique_ptr<EngineContext> m_context;
    DescribeHost m_describe_host{*this};
    std::uint64_t m_groups_version = ~std::uint64_t{0};
    std::vector<std::vector<long>> m_group_starts; // per level, ascending
    std::optional<PageLayout> m_layout;
    long m_render_page = 0; // the page whose objects are being evaluated, 0 outside printing
    std::vector<Slot> m_reset_anchors; // each sharer's current row while a reset runs
    std::uint64_t m_layout_version = ~std::uint64_t{0};
};

} // namespace rt::dw
