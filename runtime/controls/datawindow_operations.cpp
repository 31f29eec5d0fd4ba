// The DataWindow operations of controls and children, each handed to the engine behind the
// object; what an object without an engine answers.

#include "runtime/controls/datawindow_operations.h"

#include "runtime/controls/datawindow_child.h"
#include "runtime/core/error.h"
#include "runtime/object/object.h"

namespace rt {

namespace {

// An answer given by reference needs an object that outlives the call, so the empty text is a
// function-local static: built on first use and kept until the program ends. A temporary
// std::string here would leave data_object's caller with a dangling reference.
const std::string& no_text() {
    static const std::string empty;
    return empty;
}

} // namespace

// Used by the operations whose result type has no room for a -1: the item reads, which give a
// Value, and item_status. They raise the run-time error here before the engine is touched, while
// the other operations test engine_or_null themselves and answer with a code or an empty result.
dw::Engine& DataWindowOperations::checked_engine() const {
    dw::Engine* engine = engine_or_null();
    if (engine == nullptr)
        throw RuntimeError("数据窗口子对象没有引用任何数据窗口");
    return *engine;
}

// ---- the definition ----

const std::string& DataWindowOperations::data_object() const {
    // Both arms of the conditional have to stay lvalues of the same string type. If one became a
    // temporary, the conditional would build a copy and the returned reference would outlive it.
    dw::Engine* e = engine_or_null();
    return e ? e->data_object() : no_text();
}

// "!" is what Describe gives for an invalid property, so a script that already checks for it
// handles an object without an engine in the same way.
std::string DataWindowOperations::describe(std::string_view paths) {
    dw::Engine* e = engine_or_null();
    return e ? e->describe(paths) : std::string("!");
}

// Modify reports by text: an empty string means success and anything else is the error. Without an
// engine the answer must therefore be a non-empty message; returning "" would pass for a change
// that was made.
std::string DataWindowOperations::modify(std::string_view commands) {
    dw::Engine* e = engine_or_null();
    return e ? e->modify(commands) : std::string("the DataWindow child refers to no DataWindow");
}

int DataWindowOperations::set_trans_object(Transaction* transaction) {
    dw::Engine* e = engine_or_null();
    return e ? e->set_trans_object(transaction) : -1;
}

// ---- counts ----

long DataWindowOperations::row_count() const {
    // -1 rather than 0 keeps "no engine" apart from a DataWindow that is empty. A loop from row 1
    // up to this count runs zero times in both cases.
    dw::Engine* e = engine_or_null();
    return e ? e->row_count() : -1;
}

long DataWindowOperations::filtered_count() const {
    dw::Engine* e = engine_or_null();
    return e ? e->filtered_count() : -1;
}

long DataWindowOperations::deleted_count() const {
    dw::Engine* e = engine_or_null();
    return e ? e->deleted_count() : -1;
}

long DataWindowOperations::modified_count() const {
    dw::Engine* e = engine_or_null();
    return e ? e->modified_count() : -1;
}

// ---- items ----

Value DataWindowOperations::item(long row, dw::ColumnRef column, dw::Buffer buffer, bool original) const {
    // A const read can still work on a mutable engine, because engine_or_null is const but returns
    // a plain pointer. Row, column, buffer and the original flag go on unchecked, so their ranges
    // are the engine's concern.
    return checked_engine().item(row, column, buffer, original);
}

Value DataWindowOperations::item_string(long row, dw::ColumnRef column, dw::Buffer buffer, bool original) const {
    return checked_engine().item_string(row, column, buffer, original);
}

Value DataWindowOperations::item_number(long row, dw::ColumnRef column, dw::Buffer buffer, bool original) const {
    return checked_engine().item_number(row, column, buffer, original);
}

Value DataWindowOperations::item_decimal(long row, dw::ColumnRef column, dw::Buffer buffer, bool original) const {
    return checked_engine().item_decimal(row, column, buffer, original);
}

Value DataWindowOperations::item_date(long row, dw::ColumnRef column, dw::Buffer buffer, bool original) const {
    return checked_engine().item_date(row, column, buffer, original);
}

Value DataWindowOperations::item_datetime(long row, dw::ColumnRef column, dw::Buffer buffer, bool original) const {
    return checked_engine().item_datetime(row, column, buffer, original);
}

Value DataWindowOperations::item_time(long row, dw::ColumnRef column, dw::Buffer buffer, bool original) const {
    return checked_engine().item_time(row, column, buffer, original);
}

// Writing fails quietly where reading raises: without an engine this answers -1, so a caller that
// ignores the result will not notice that nothing was stored.
int DataWindowOperations::set_item(long row, dw::ColumnRef column, const Value& value) {
    dw::Engine* e = engine_or_null();
    return e ? e->set_item(row, column, value) : -1;
}

dw::ItemStatus DataWindowOperations::item_status(long row, dw::ColumnRef column, dw::Buffer buffer) const {
    return checked_engine().item_status(row, column, buffer);
}

int DataWindowOperations::set_item_status(long row, dw::ColumnRef column, dw::Buffer buffer,
                                          dw::ItemStatus status) {
    dw::Engine* e = engine_or_null();
    return e ? e->set_item_status(row, column, buffer, status) : -1;
}

// ---- rows ----

long DataWindowOperations::insert_row(long before) {
    dw::Engine* e = engine_or_null();
    return e ? e->insert_row(before) : -1;
}

int DataWindowOperations::delete_row(long row) {
    dw::Engine* e = engine_or_null();
    return e ? e->delete_row(row) : -1;
}

int DataWindowOperations::rows_copy(long first, long last, dw::Buffer source, DataWindowOperations& target,
                                    long before, dw::Buffer target_buffer) {
    // The target's engine is resolved first, then passing *t selects the overload taking a
    // dw::Engine, which resolves the source. A missing engine on either side gives -1 before any
    // row is copied.
    dw::Engine* t = target.engine_or_null();
    return t ? rows_copy(first, last, source, *t, before, target_buffer) : -1;
}

int DataWindowOperations::rows_copy(long first, long last, dw::Buffer source, dw::Engine& target, long before,
                                    dw::Buffer target_buffer) {
    // Also the entry for callers that hold a bare engine as target. Here this object is the
    // source, and first, last and source refer to its rows, while before and target_buffer refer
    // to the target's.
    dw::Engine* e = engine_or_null();
    return e ? e->rows_copy(first, last, source, target, before, target_buffer) : -1;
}

int DataWindowOperations::rows_move(long first, long last, dw::Buffer source, DataWindowOperations& target,
                                    long before, dw::Buffer target_buffer) {
    // Same two steps as rows_copy: target first, source in the overload, so nothing is moved
    // unless both engines exist.
    dw::Engine* t = target.engine_or_null();
    return t ? rows_move(first, last, source, *t, before, target_buffer) : -1;
}

int DataWindowOperations::rows_move(long first, long last, dw::Buffer source, dw::Engine& target, long before,
                                    dw::Buffer target_buffer) {
    dw::Engine* e = engine_or_null();
    return e ? e->rows_move(first, last, source, target, before, target_buffer) : -1;
}

int DataWindowOperations::rows_discard(long first, long last, dw::Buffer buffer) {
    dw::Engine* e = engine_or_null();
    return e ? e->rows_discard(first, last, buffer) : -1;
}

int DataWindowOperations::reset() {
    dw::Engine* e = engine_or_null();
    return e ? e->reset() : -1;
}

int DataWindowOperations::reset_update() {
    dw::Engine* e = engine_or_null();
    return e ? e->reset_update() : -1;
}

// ---- database ----

long DataWindowOperations::retrieve(std::span<const Value> arguments) {
    // The span only borrows the arguments, so they must stay alive until the engine returns. The
    // initializer_list overload meets this because its array lives to the end of the calling
    // expression.
    dw::Engine* e = engine_or_null();
    return e ? e->retrieve(arguments) : -1;
}

int DataWindowOperations::update(bool accept, bool reset_flags) {
    dw::Engine* e = engine_or_null();
    return e ? e->update(accept, reset_flags) : -1;
}

// ---- filter, sort, find ----

int DataWindowOperations::set_filter(std::string_view text) {
    dw::Engine* e = engine_or_null();
    return e ? e->set_filter(text) : -1;
}

// The Value goes on as it is instead of being turned into text here, which leaves the meaning of a
// null value to the engine's own overload.
int DataWindowOperations::set_filter(const Value& text) {
    dw::Engine* e = engine_or_null();
    return e ? e->set_filter(text) : -1;
}

int DataWindowOperations::filter() {
    dw::Engine* e = engine_or_null();
    return e ? e->filter() : -1;
}

int DataWindowOperations::set_sort(std::string_view text) {
    dw::Engine* e = engine_or_null();
    return e ? e->set_sort(text) : -1;
}

int DataWindowOperations::sort() {
    dw::Engine* e = engine_or_null();
    return e ? e->sort() : -1;
}

// Rows are numbered from 1, so test for a hit with > 0: the -1 given without an engine is non-zero
// too.
long DataWindowOperations::find(std::string_view expression, long first, long last) {
    dw::Engine* e = engine_or_null();
    return e ? e->find(expression, first, last) : -1;
}

// ---- shared data ----

int DataWindowOperations::share_data(DataWindowOperations& secondary) {
    // This object is the primary and the argument the secondary. The secondary's engine is checked
    // here and the primary's in the overload, so either one missing gives -1.
    dw::Engine* s = secondary.engine_or_null();
    return s ? share_data(*s) : -1;
}

int DataWindowOperations::share_data(dw::Engine& secondary) {
    dw::Engine* e = engine_or_null();
    return e ? e->share_data(secondary) : -1;
}

int DataWindowOperations::share_data_off() {
    dw::Engine* e = engine_or_null();
    return e ? e->share_data_off() : -1;
}

// ---- drop-down children ----

int DataWindowOperations::get_child(std::string_view column, DataWindowChild& child) {
    // Unbinding comes before the checks so that each failing exit below leaves the child unbound,
    // not still tied to the column of an earlier call.
    child.unbind();
    dw::Engine* e = engine_or_null();
    if (e == nullptr || e->dddw_child(column) == nullptr)
        return -1;
    // The holder is the object these operations belong to (a control or a child).
    auto* holder = dynamic_cast<Object*>(this);
    // DataWindowOperations does not derive from Object, so this is a cross-cast that succeeds only
    // when the concrete class inherits from both. Otherwise the result is null and there is
    // nothing to bind to.
    if (holder == nullptr)
        return -1;
    // The binding receives the holder and the column name, not the engine found above; the
    // dddw_child call serves purely as a test that the column has a drop-down DataWindow.
    child.bind(*holder, column);
    return 1;
}

// ---- current row and column, editing, selection ----

long DataWindowOperations::current_row() const {
    // The position reads answer 0 without an engine, the same as for no current row, whereas
    // set_row answers -1 because a requested change failed.
    dw::Engine* e = engine_or_null();
    return e ? e->current_row() : 0;
}

int DataWindowOperations::set_row(long row) {
    dw::Engine* e = engine_or_null();
    return e ? e->set_row(row) : -1;
}

int DataWindowOperations::current_column() const {
    dw::Engine* e = engine_or_null();
    return e ? e->current_column() : 0;
}

std::string DataWindowOperations::current_column_name() const {
    dw::Engine* e = engine_or_null();
    return e ? e->current_column_name() : std::string();
}

int DataWindowOperations::set_column(dw::ColumnRef column) {
    dw::Engine* e = engine_or_null();
    return e ? e->set_column(column) : -1;
}

// An empty result is ambiguous: it stands for a missing engine as well as for an empty edit.
std::string DataWindowOperations::edit_text() {
    dw::Engine* e = engine_or_null();
    return e ? e->text() : std::string();
}

int DataWindowOperations::set_edit_text(std::string_view text) {
    dw::Engine* e = engine_or_null();
    return e ? e->set_text(text) : -1;
}

int DataWindowOperations::accept_text() {
    dw::Engine* e = engine_or_null();
    return e ? e->accept_text() : -1;
}

int DataWindowOperations::select_row(long row, bool on) {
    dw::Engine* e = engine_or_null();
    return e ? e->select_row(row, on) : -1;
}

bool DataWindowOperations::is_selected(long row) const {
    dw::Engine* e = engine_or_null();
    return e != nullptr && e->is_selected(row);
}

// Made for stepping through a selection: with rows 2 and 5 selected, after = 0 gives 2, after = 2
// gives 5 and after = 5 gives 0. The 0 without an engine ends such a loop at once.
long DataWindowOperations::selected_row(long after) const {
    dw::Engine* e = engine_or_null();
    return e ? e->selected_row(after) : 0;
}

// ---- groups ----

int DataWindowOperations::group_calc() {
    dw::Engine* e = engine_or_null();
    return e ? e->group_calc() : -1;
}

} // namespace rt
