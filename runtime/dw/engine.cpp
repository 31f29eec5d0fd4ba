// The engine's frame: its definition and the names of its columns, the transaction and the event
// sink, the announcements of every change to each DataWindow that shows the rows, the current
// row, selection, Describe and Modify, and the consistency check of the buffers.

#include "runtime/dw/engine.h"

#include "runtime/dw/engine_context.h"
#include "runtime/dw/expr/describe_evaluate.h"
#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/modify.h"
#include "runtime/dw/names.h"
#include "runtime/dw/object_library.h"

#include "runtime/core/error.h"
#include "runtime/object/application.h"

#include <algorithm>
#include <set>

namespace rt::dw {

namespace {

// Names compare without regard to ASCII case; the bytes of a double-byte character must match.
bool name_equals(std::string_view a, std::string_view b) {
    // Equal lengths are also what makes the reads of b below stay in range, since the loop is
    // bounded by a alone.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        // The second byte of a GBK character can have the value of an ASCII letter. Folding it
        // would make two different characters equal, for example when their second bytes are 0x41
        // and 0x61, so both bytes are compared as they are and skipped together.
        if (is_gbk_lead(x) && i + 1 < a.size()) {
            if (x != y || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

// The engine starts with a store that has no columns, so buffers and counts work before a
// definition is set. It listens to its own definition, which is how changes made by Modify come
// back to definition_changed.
Engine::Engine() : m_store(std::make_shared<RowStore>()) {
    register_engine_functions();
    m_store->attach(*this);
    m_definition.add_listener(this);
    m_context = std::make_unique<EngineContext>(*this);
}

Engine::~Engine() {
    // Neither the owner's events nor views hear of a share ended by the destruction.
    m_events = nullptr;
    // With the list empty, the steps below that end the share have no view to tell.
    m_listeners.clear();
    if (m_share_primary)
        leave_share();
    // leave_share takes the secondary out of m_secondaries, and that is what ends this loop.
    while (!m_secondaries.empty())
        m_secondaries.back()->leave_share();
    m_store->detach(*this);
    m_definition.remove_listener(this);
}

// ---- the definition ----

int Engine::set_data_object(std::string_view name) {
    LookupResult found = find_object(name);
    // On an unknown name the present definition, rows and share stay as they were.
    if (!found.definition)
        return -1;
    set_definition(*found.definition, name);
    return 1;
}

// Replaces the definition and drops all rows. The share ends first, views are warned while the old
// state still stands, and they hear reset_done only when the new store, filter, sort and children
// are in place. The transaction is kept.
void Engine::set_definition(const Definition& definition, std::string_view name) {
    share_data_off();
    // Listener lists are copied before each round, because a listener may add or remove listeners
    // while it is being told.
    for (EngineListener* l : std::vector<EngineListener*>(m_listeners))
        l->about_to_reset();
    // The pending edit names a slot of the old store, which is about to be given up.
    m_pending.reset();
    // The assignment copies the model but not the listeners, so this engine stays subscribed to
    // its definition.
    m_definition = definition;
    m_has_definition = true;
    m_data_object = std::string(name);
    m_store->detach(*this);
    // A store is built for a fixed set of column types, so new columns need a new store. The
    // definition must be assigned before this, as column_types reads it.
    m_store = new_store();
    m_store->attach(*this);
    m_ever_retrieved = false;
    // Marked before filter and sort are compiled: find_name rebuilds the computed fields when it
    // sees the flag, and until then m_computed still refers to objects of the replaced definition.
    m_computed_dirty = true;
    m_layout.reset();
    compile_filter_from_definition();
    compile_sort_from_definition();
    m_children.clear();
    for (const auto& object : m_definition.objects()) {
        if (object->kind() != ObjectKind::Column)
            continue;
        const auto& column = static_cast<const ColumnObject&>(*object);
        if (column.edit.kind != EditStyleKind::Dddw || column.edit.dddw_name.empty())
            continue;
        LookupResult found = find_object(column.edit.dddw_name);
        // A drop-down whose object is not in the libraries is left without a child; the definition
        // is accepted all the same.
        if (!found.definition)
            continue;
        auto child = std::make_unique<Engine>();
        // The child runs through this same function, so drop-downs inside the child get their own
        // children too.
        child->set_definition(*found.definition, column.edit.dddw_name);
        m_children[column.id] = std::move(child);
    }
    touch();
    long old_row = m_current_row;
    // The old row number belongs to rows that are gone. It is kept only to tell views the change
    // to 0, and no row focus event is raised for it.
    m_current_row = 0;
    m_current_column = 0;
    for (EngineListener* l : std::vector<EngineListener*>(m_listeners)) {
        l->reset_done();
        if (old_row != 0)
            l->current_row_changed(old_row, 0);
    }
}

// Column numbers start at 1, which leaves 0 for "no such column". If two columns had the same
// name, the first would be found.
int Engine::column_id(std::string_view name) const {
    const auto& columns = m_definition.table().columns;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (name_equals(columns[i].name, name))
            return static_cast<int>(i) + 1;
    return 0;
}

// Gives the one value type a column's cells may hold. The store is built from these types and
// check_consistency tests against them. A number outside the columns gives None.
ValueType Engine::column_value_type(int id) const {
    const TableColumn* c = m_definition.column(id);
    if (c == nullptr)
        return ValueType::None;
    switch (c->type.kind) {
    case ColumnTypeKind::Char: return ValueType::String;
    case ColumnTypeKind::Decimal: return ValueType::Decimal;
    case ColumnTypeKind::Number: return ValueType::Double;
    case ColumnTypeKind::Long: return ValueType::Long;
    case ColumnTypeKind::ULong: return ValueType::ULong;
    case ColumnTypeKind::Real: return ValueType::Real;
    case ColumnTypeKind::Int: return ValueType::Long; // DataWindow integers are 32-bit
    case ColumnTypeKind::Date: return ValueType::Date;
    case ColumnTypeKind::DateTime: return ValueType::DateTime;
    case ColumnTypeKind::Time: return ValueType::Time;
    case ColumnTypeKind::Timestamp: return ValueType::DateTime;
    }
    return ValueType::None;
}

std::string Engine::describe(std::string_view paths) {
    return rt::dw::describe(m_definition, paths, &m_describe_host);
}

// The effects on filter, sort and computed fields arrive through definition_changed, once per
// change.
std::string Engine::modify(std::string_view commands) {
    return rt::dw::modify(m_definition, commands);
}

std::string Engine::DescribeHost::evaluate(std::string_view expression, long row) {
    expr::EvaluateRequest request{std::string(expression), row};
    return expr::describe_evaluate(request, m_engine, m_engine.expression_context());
}

void Engine::definition_changed(const DefinitionChange& change) {
    if (change.kind != DefinitionChange::Kind::PropertyChanged) {
        // Computed fields are numbered in definition order: what refers to them binds again.
        rebuild_computed();
        // Bound expressions hold the index of a computed field. If the field at index 0 is
        // destroyed, the one at index 1 moves to 0, and a filter still bound to 1 would read
        // another field or none.
        compile_filter_from_definition();
        compile_sort_from_definition();
    } else {
        // A property change leaves the numbering alone, so the list of fields stays. Any property
        // may have fed an expression, however, so each compiled form is dropped.
        for (ComputedField& field : m_computed) {
            field.compiled = false;
            field.expr.reset();
        }
    }
    if (change.object == "datawindow" && change.property == "table.filter")
        compile_filter_from_definition();
    else if (change.object == "datawindow" && change.property == "table.sort")
        compile_sort_from_definition();
    touch();
}

// A column hides a computed field of the same name. The binding of a column carries its number
// from 1 and its type; that of a computed field carries its index from 0 and no type.
std::optional<expr::NameBinding> Engine::find_name(std::string_view name) const {
    if (int id = column_id(name); id > 0)
        return expr::NameBinding{expr::NameKind::Column, id, column_value_type(id)};
    // The list is rebuilt on first use after a change, which is why a const lookup has to write to
    // the engine here.
    if (m_computed_dirty)
        const_cast<Engine*>(this)->rebuild_computed();
    for (std::size_t i = 0; i < m_computed.size(); ++i)
        if (name_equals(m_computed[i].object->name, name))
            return expr::NameBinding{expr::NameKind::Computed, static_cast<int>(i), ValueType::None};
    return std::nullopt;
}

std::optional<expr::NameBinding> Engine::find_column_number(int number) const {
    if (number < 1 || number > column_count())
        return std::nullopt;
    return expr::NameBinding{expr::NameKind::Column, number, column_value_type(number)};
}

expr::BindResult Engine::compile(std::string_view text, const expr::BindOptions& options) const {
    return expr::compile(text, *this, expr::FunctionRegistry::global(), options);
}

expr::EvalContext& Engine::expression_context() {
    // The context is brought up to date with the engine at every request, so callers should ask
    // for it again and not keep the reference across changes.
    m_context->sync();
    return *m_context;
}

Value Engine::evaluate(std::string_view expression, long row) {
    // A text that does not compile ends in a RuntimeError with the compiler's message, before any
    // row is looked at.
    expr::BindResult bound = compile(expression);
    if (bound.has_error())
        throw RuntimeError("表达式错误：" + bound.error().to_string());
    return expr::evaluate(bound.expr(), expression_context(), row);
}

std::string Engine::message_title() const {
    if (Application* app = application(); app != nullptr && !app->dw_message_title().empty())
        return app->dw_message_title();
    return "数据窗口错误";
}

// ---- transaction, events, views ----

int Engine::set_trans_object(Transaction* transaction) {
    // Null is stored too: it unbinds the engine, and the answer -1 tells the caller that there is
    // no transaction now.
    m_transaction = transaction;
    return transaction != nullptr ? 1 : -1;
}

void Engine::add_listener(EngineListener* listener) {
    // A listener is entered once however often it is added, so it is never told twice and one
    // removal is enough.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void Engine::remove_listener(EngineListener* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

// ---- counts ----

long Engine::row_count() const { return static_cast<long>(rows(Buffer::Primary).size()); }
long Engine::filtered_count() const { return static_cast<long>(rows(Buffer::Filter).size()); }
long Engine::deleted_count() const { return static_cast<long>(rows(Buffer::Delete).size()); }
long Engine::modified_count() const { return m_store->modified_count(); }
long Engine::buffer_row_count(Buffer buffer) const { return static_cast<long>(rows(buffer).size()); }

SlotList& Engine::rows(Buffer buffer) { return m_store->rows(buffer); }
const SlotList& Engine::rows(Buffer buffer) const { return m_store->rows(buffer); }

// Translates a row number, which starts at 1 and shifts with sorting, filtering and deleting, to
// the slot where the row is stored. Numbers out of range give no_slot, so callers can test the
// result and need no range check of their own.
Slot Engine::slot_at(Buffer buffer, long row) const {
    const SlotList& list = rows(buffer);
    if (row < 1 || row > static_cast<long>(list.size()))
        return no_slot;
    return list[static_cast<std::size_t>(row - 1)];
}

// The way back from slot to row number is a search through the buffer, so its cost grows with the
// row count. The answer is 0 when the buffer does not hold the slot.
long Engine::index_of(Slot slot, Buffer buffer) const {
    if (slot == no_slot)
        return 0;
    const SlotList& list = rows(buffer);
    auto at = std::find(list.begin(), list.end(), slot);
    return at == list.end() ? 0 : static_cast<long>(at - list.begin()) + 1;
}

// The id is the slot plus one, so slot 0 has id 1 and the id 0 can mean "no row". It stays with
// the row while the row changes its position.
long Engine::row_id(long row) const {
    const Slot slot = slot_at(Buffer::Primary, row);
    return slot == no_slot ? 0 : static_cast<long>(slot) + 1;
}

// Only the primary buffer is searched: the id of a row that was filtered out or deleted gives 0.
long Engine::row_of_id(long id) const {
    return id < 1 ? 0 : index_of(static_cast<Slot>(id - 1), Buffer::Primary);
}

std::vector<ValueType> Engine::column_types() const {
    std::vector<ValueType> types(static_cast<std::size_t>(column_count()));
    for (std::size_t i = 0; i < types.size(); ++i)
        types[i] = column_value_type(static_cast<int>(i) + 1);
    return types;
}

std::shared_ptr<RowStore> Engine::new_store() const { return std::make_shared<RowStore>(column_types()); }

// ---- announcements ----

void Engine::touch() {
    ++m_version;
}

void Engine::broadcast_about_to_insert(long first, long last) {
    // Every engine attached to the store shows the same rows, so each one's listeners are told,
    // not just those of the engine that makes the change.
    for (Engine* e : std::vector<Engine*>(m_store->engines()))
        for (EngineListener* l : std::vector<EngineListener*>(e->m_listeners))
            l->rows_about_to_be_inserted(first, last);
}

void Engine::broadcast_inserted(long first, long last) {
    // Each engine has a current row of its own and corrects it for itself in on_inserted.
    for (Engine* e : std::vector<Engine*>(m_store->engines()))
        e->on_inserted(first, last);
}

void Engine::broadcast_about_to_remove(long first, long last) {
    for (Engine* e : std::vector<Engine*>(m_store->engines()))
        for (EngineListener* l : std::vector<EngineListener*>(e->m_listeners))
            l->rows_about_to_be_removed(first, last);
}

void Engine::broadcast_removed(long first, long last) {
    for (Engine* e : std::vector<Engine*>(m_store->engines()))
        e->on_removed(first, last);
}

void Engine::broadcast_item_changed(long row, int column) {
    for (Engine* e : std::vector<Engine*>(m_store->engines())) {
        e->touch();
        for (EngineListener* l : std::vector<EngineListener*>(e->m_listeners))
            l->item_changed(row, column);
    }
}

void Engine::broadcast_about_to_reset() {
    m_reset_anchors.clear();
    for (Engine* e : std::vector<Engine*>(m_store->engines())) {
        // A sort or filter changes row numbers but not slots, so the slot of each engine's current
        // row is noted here to find that row again. The notes are matched by position in the
        // engine list, so broadcast_reset must follow on this same engine with the same engines
        // attached.
        m_reset_anchors.push_back(e->slot_at(Buffer::Primary, e->m_current_row));
        for (EngineListener* l : std::vector<EngineListener*>(e->m_listeners))
            l->about_to_reset();
    }
}

void Engine::broadcast_reset(bool rows_replaced) {
    std::vector<Engine*> engines(m_store->engines());
    // The notes are taken out of the member first, so a reset started by a listener during the
    // loop begins with none left over.
    std::vector<Slot> anchors = std::move(m_reset_anchors);
    m_reset_anchors.clear();
    // Rows that were freed cannot be told from new rows in the same slots.
    if (rows_replaced)
        anchors.clear();
    for (std::size_t i = 0; i < engines.size(); ++i) {
        Engine* e = engines[i];
        e->touch();
        e->drop_pending_edit_if_gone();
        for (EngineListener* l : std::vector<EngineListener*>(e->m_listeners))
            l->reset_done();
        // Views rebuild in reset_done before they hear of the current row, so the number they
        // receive fits the rows they hold.
        e->after_reset_current(i < anchors.size() ? anchors[i] : no_slot);
    }
}

// Versions and pending edits are brought up to date, but listeners are not called here.
void Engine::broadcast_data_changed() {
    for (Engine* e : std::vector<Engine*>(m_store->engines())) {
        e->touch();
        e->drop_pending_edit_if_gone();
    }
}

void Engine::broadcast_selection(long row) {
    for (Engine* e : std::vector<Engine*>(m_store->engines())) {
        // A selection change does not raise the version, so results that the context keeps are
        // discarded directly.
        e->m_context->invalidate_cache();
        for (EngineListener* l : std::vector<EngineListener*>(e->m_listeners))
            l->selection_changed(row);
    }
}

void Engine::on_inserted(long first, long last) {
    touch();
    for (EngineListener* l : std::vector<EngineListener*>(m_listeners))
        l->rows_inserted(first, last);
    // Rows put in at or above the current row push it down: with row 5 current, inserting rows 3
    // to 4 makes it row 7. It is still the same row, so views learn the new number but no focus
    // event is raised.
    if (m_current_row >= first) {
        long old = m_current_row;
        m_current_row += last - first + 1;
        for (EngineListener* l : std::vector<EngineListener*>(m_listeners))
            l->current_row_changed(old, m_current_row);
    } else if (m_current_row == 0) {
        // The first row of an empty DataWindow becomes its current row.
        change_current_row(first, true);
    }
}

void Engine::on_removed(long first, long last) {
    touch();
    drop_pending_edit_if_gone();
    for (EngineListener* l : std::vector<EngineListener*>(m_listeners))
        l->rows_removed(first, last);
    // Rows below the current one went, so its number still holds.
    if (m_current_row < first || m_current_row == 0)
        return;
    // The current row only moves up: with row 7 current, removing rows 3 to 4 makes it row 5,
    // again without a focus event.
    if (m_current_row > last) {
        long old = m_current_row;
        m_current_row -= last - first + 1;
        for (EngineListener* l : std::vector<EngineListener*>(m_listeners))
            l->current_row_changed(old, m_current_row);
        return;
    }
    // The current row itself went: the row that moved into its place, or the new last row.
    long count = row_count();
    // The count is taken after the removal. If rows 4 to 5 of five go while row 4 is current,
    // three remain and min(4, 3) selects row 3. If row 2 goes instead while current, row 2 is
    // chosen again, and the change is announced because it is now a different row.
    long next = count == 0 ? 0 : std::min(first, count);
    change_current_row(next, next > 0);
}

// Puts the current row right after a reset. A row that survived in the primary buffer stays
// current under its new number, without a focus event; otherwise row 1 becomes current with one,
// or 0 when no rows are left.
void Engine::after_reset_current(Slot previous) {
    if (previous != no_slot) {
        if (long index = index_of(previous, Buffer::Primary); index > 0) {
            if (index != m_current_row) {
                long old = m_current_row;
                m_current_row = index;
                for (EngineListener* l : std::vector<EngineListener*>(m_listeners))
                    l->current_row_changed(old, index);
            }
            return;
        }
    }
    long next = row_count() > 0 ? 1 : 0;
    if (next == 0 && m_current_row == 0)
        return;
    change_current_row(next, next > 0);
}

void Engine::change_current_row(long row, bool raise_event) {
    long old = m_current_row;
    m_current_row = row;
    // currentrow() takes part in aggregates kept in the context's cache.
    m_context->invalidate_cache();
    // The first row to become current also brings a current column, the first in tab order. It
    // stays 0 if no column can be tabbed to.
    if (row > 0 && m_current_column == 0)
        m_current_column = first_tab_column();
    for (EngineListener* l : std::vector<EngineListener*>(m_listeners))
        l->current_row_changed(old, row);
    // The event comes last, so a script that runs now finds the row set and the views informed.
    if (raise_event && m_events)
        m_events->row_focus_changed(row);
}

void Engine::drop_pending_edit_if_gone() {
    if (m_pending && pending_index(*m_pending) == 0)
        m_pending.reset();
}

long Engine::pending_index(const PendingEdit& edit) const {
    // Slots are used again after their rows are freed, so a slot names the row that was being
    // edited only while the store's epoch is unchanged. In another epoch the edit counts as gone.
    return edit.epoch == m_store->epoch() ? index_of(edit.row, Buffer::Primary) : 0;
}

// ---- current row, column, selection ----

int Engine::set_row(long row) {
    if (row < 1 || row > row_count())
        return -1;
    if (row == m_current_row)
        return 1;
    // Text being edited has to be accepted before the row is left. A refusal keeps the focus here
    // only while the edit still exists; if it went away during accept_text, nothing holds the row
    // back.
    if (m_pending && accept_text() < 0 && m_pending)
        return -1;
    // Accepting the text can run scripts that remove rows, so the target is checked a second time.
    if (row > row_count())
        return -1;
    // The answer 1 forbids the move. It is asked before anything changes, so there is nothing to
    // undo.
    if (m_events && m_events->row_focus_changing(m_current_row, row) == 1)
        return -1;
    change_current_row(row, true);
    return 1;
}

std::string Engine::current_column_name() const {
    const TableColumn* c = m_definition.column(m_current_column);
    return c ? c->name : std::string();
}

int Engine::first_tab_column() const {
    int best = 0;
    int best_sequence = 0;
    for (const auto& object : m_definition.objects()) {
        if (object->kind() != ObjectKind::Column)
            continue;
        const auto& c = static_cast<const ColumnObject&>(*object);
        // The smallest positive tab sequence wins, and on a tie the object defined first: for
        // sequences 20, 10 and 10 it is the second object. Objects with 0 or less are not
        // reachable by tab.
        if (c.tab_sequence > 0 && (best == 0 || c.tab_sequence < best_sequence)) {
            best = c.id;
            best_sequence = c.tab_sequence;
        }
    }
    return best;
}

int Engine::set_column(ColumnRef column) {
    int id = resolve_column(column);
    if (id <= 0)
        return -1;
    const ColumnObject* object = m_definition.column_object(id);
    // A column without an object in the bands, or one outside the tab order, cannot become
    // current.
    if (object == nullptr || object->tab_sequence <= 0)
        return -1;
    if (id == m_current_column)
        return 1;
    // As in set_row, refused text that is still pending keeps the focus where it is.
    if (m_pending && accept_text() < 0 && m_pending)
        return -1;
    m_current_column = id;
    for (EngineListener* l : std::vector<EngineListener*>(m_listeners))
        l->current_column_changed(id);
    if (m_events)
        m_events->item_focus_changed(m_current_row, id);
    return 1;
}

int Engine::select_row(long row, bool on) {
    // Row 0 stands for all rows of the primary buffer, and views get that 0 as the sign to refresh
    // every row. This also succeeds with no rows.
    if (row == 0) {
        for (Slot s : rows(Buffer::Primary))
            m_store->set_selected(s, on);
        broadcast_selection(0);
        return 1;
    }
    Slot s = slot_at(Buffer::Primary, row);
    if (s == no_slot)
        return -1;
    // A row already in the wanted state causes no announcement, yet the call still succeeds.
    if (m_store->is_selected(s) != on) {
        m_store->set_selected(s, on);
        broadcast_selection(row);
    }
    return 1;
}

bool Engine::is_selected(long row) const {
    Slot s = slot_at(Buffer::Primary, row);
    return s != no_slot && m_store->is_selected(s);
}

long Engine::selected_row(long after) const {
    const SlotList& list = rows(Buffer::Primary);
    // The search starts behind the given row, as index `after` is row after + 1. With rows 2 and 5
    // selected, 0 gives 2, 2 gives 5 and 5 gives 0, so a caller can walk the selection by passing
    // back each answer.
    for (long i = std::max(after, 0L); i < static_cast<long>(list.size()); ++i)
        if (m_store->is_selected(list[static_cast<std::size_t>(i)]))
            return i + 1;
    return 0;
}

// ---- checks ----

std::string Engine::check_consistency() const {
    // Faults are collected one per line and the check goes on after each, so one call shows all it
    // finds. An empty text means that the buffers agree.
    std::string faults;
    auto fault = [&faults](const std::string& text) { faults += text + "\n"; };
    const std::size_t columns = static_cast<std::size_t>(column_count());
    const RowStore& store = *m_store;
    if (store.column_count() != columns)
        fault(std::to_string(store.column_count()) + " stored columns for " + std::to_string(columns) + " columns");
    for (std::size_t c = 0; c < store.column_count() && c < columns; ++c) {
        ValueType want = column_value_type(static_cast<int>(c) + 1);
        if (store.column(c).type() != want)
            fault("column " + std::to_string(c + 1) + ": stored as " + std::string(type_name(store.column(c).type())) +
                  ", the column is " + std::string(type_name(want)));
        // Each column needs a cell for every slot, also for slots that hold no row at present.
        if (store.column(c).size() < store.slot_count())
            fault("column " + std::to_string(c + 1) + ": " + std::to_string(store.column(c).size()) + " cells for " +
                  std::to_string(store.slot_count()) + " rows");
    }
    std::vector<char> seen(store.slot_count(), 0);
    std::size_t in_buffers = 0;
    long modified = 0;
    std::size_t changed = 0;
    for (Buffer b : {Buffer::Primary, Buffer::Filter, Buffer::Delete}) {
        const SlotList& list = rows(b);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Slot r = list[i];
            std::string where = std::string(buffer_name(b)) + " row " + std::to_string(i + 1);
            // Tested first, because the slot is used below as an index and to read values.
            if (!store.is_live(r)) {
                fault(where + ": no row");
                continue;
            }
            // A row belongs to exactly one buffer at a time, so a second sighting in the same or
            // another list is a fault.
            if (seen[r]++ != 0)
                fault(where + ": the row is in more than one place");
            ++in_buffers;
            if (store.has_changes(r))
                ++changed;
            // A modified column requires a modified row. The reverse is not demanded.
            if (store.any_column_modified(r) && !store.is_modified(r))
                fault(where + ": a modified column in a row that is not modified");
            for (std::size_t c = 0; c < columns && c < store.column_count(); ++c) {
                ValueType want = column_value_type(static_cast<int>(c) + 1);
                const Value v = store.value(r, c);
                if (!v.is_null() && v.type() != want)
                    fault(where + " column " + std::to_string(c + 1) + ": holds " + std::string(type_name(v.type())) +
                          ", the column is " + std::string(type_name(want)));
                // Original values are compared only for rows that have a change record.
                if (store.has_changes(r)) {
                    const Value o = store.original(r, c);
                    if (!o.is_null() && o.type() != want)
                        fault(where + " column " + std::to_string(c + 1) + ": original holds " +
                              std::string(type_name(o.type())));
                }
            }
            // Deleted rows are left out, as modified_count covers the primary and filter buffers.
            if (b != Buffer::Delete && store.is_modified(r))
                ++modified;
        }
    }
    // Together with the test for double entries this shows that each stored row is in some buffer:
    // a row dropped from its list but not freed makes the two counts differ.
    if (in_buffers != store.live_count())
        fault(std::to_string(store.live_count()) + " rows stored, " + std::to_string(in_buffers) + " in the buffers");
    if (changed != store.changed_count())
        fault(std::to_string(store.changed_count()) + " change records, " + std::to_string(changed) +
              " for rows in the buffers");
    if (modified != modified_count())
        fault("modified count " + std::to_string(modified_count()) + ", counted " + std::to_string(modified));
    if (m_current_row < 0 || m_current_row > row_count())
        fault("current row " + std::to_string(m_current_row) + " outside 0.." + std::to_string(row_count()));
    // Whenever there are rows, one of them is current; 0 is allowed only for an empty primary
    // buffer.
    if (row_count() > 0 && m_current_row == 0)
        fault("rows but no current row");
    if (m_pending && pending_index(*m_pending) == 0)
        fault("the pending edit belongs to a row that is not in the primary buffer");
    const auto& engines = m_store->engines();
    if (std::find(engines.begin(), engines.end(), this) == engines.end())
        fault("the engine is not attached to its rows");
    // A share is recorded on both sides, so the link is followed from the primary here and from
    // the secondary below. Both ends must also hold the very same store.
    for (Engine* s : m_secondaries) {
        if (s->m_share_primary != this)
            fault("a secondary does not name this engine as its primary");
        if (s->m_store != m_store)
            fault("a secondary does not hold the primary's rows");
    }
    if (m_share_primary != nullptr) {
        const auto& list = m_share_primary->m_secondaries;
        if (std::find(list.begin(), list.end(), this) == list.end())
            fault("the primary does not list this secondary");
        if (m_share_primary->m_store != m_store)
            fault("this secondary does not hold its primary's rows");
    }
    // Broadcasts reach engines through the store's list, so an engine listed there that holds
    // another store would be told of changes to rows it does not show.
    for (Engine* e : engines)
        if (e != this && e->m_store != m_store)
            fault("an engine attached to the rows holds other rows");
    return faults;
}

} // namespace rt::dw
