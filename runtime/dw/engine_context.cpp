// The evaluation context of a DataWindow's expressions over its rows, and the one function of
// the language that only a DataWindow can answer: GetText(), the text of the edit being validated.

#include "runtime/dw/engine_context.h"

#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/expr/function_registry.h"

#include "runtime/core/format.h"

namespace rt::dw {

// Answers what an expression asks about rows, cells, groups and pages, either from the engine's
// primary buffer or from a fixed list of slots, as the constructor decides. Row numbers are
// 1-based positions in whichever list slots() returns, and slot_at() turns them into slots of the
// store. A candidate set for one cell takes precedence over its stored value. Cached results
// belong to the engine version copied here, so sync() has to run after the rows may have changed
// and before cached results are used again.
EngineContext::EngineContext(Engine& engine) : m_engine(engine), m_version(engine.m_version) {}

EngineContext::EngineContext(Engine& engine, SlotList rows)
    : m_engine(engine), m_list(true), m_rows(std::move(rows)), m_version(engine.m_version) {}

// Results cached so far may have used the stored value of this cell, so they are dropped along
// with the previous candidate.
void EngineContext::set_candidate(long row, int column, Value value, std::string text) {
    m_candidate = Candidate{row, column, std::move(value), std::move(text)};
    invalidate_cache();
}

void EngineContext::sync() {
    if (m_version != m_engine.m_version) {
        m_version = m_engine.m_version;
        invalidate_cache();
    }
}

const SlotList& EngineContext::slots() const {
    return m_list ? m_rows : m_engine.rows(Buffer::Primary);
}

// Row 1 is list[0]; row 0, negative rows and rows past the end give no_slot, so callers test for
// that instead of checking the range.
Slot EngineContext::slot_at(long row) const {
    const SlotList& list = slots();
    return row >= 1 && row <= static_cast<long>(list.size()) ? list[static_cast<std::size_t>(row - 1)] : no_slot;
}

Value EngineContext::column_value(int column, long row) {
    if (m_candidate && m_candidate->row == row && m_candidate->column == column)
        return m_candidate->value;
    const Slot r = slot_at(row);
    // A cell outside the rows or columns reads as a null carrying the type asked of the engine for
    // that column, not as an error.
    if (r == no_slot || column < 1 || column > static_cast<int>(m_engine.m_store->column_count()))
        return Value::null(m_engine.column_value_type(column));
    return m_engine.m_store->value(r, static_cast<std::size_t>(column - 1));
}

expr::EvalContext::StoredColumn EngineContext::stored_column(int column) {
    // The cell being validated answers with its candidate value.
    if ((m_candidate && m_candidate->column == column) || column < 1 ||
        column > static_cast<int>(m_engine.m_store->column_count()))
        return {};
    // The result points into the store and the slot list without copying, so it must not be kept
    // across a change to either.
    const SlotList& list = slots();
    return StoredColumn{&m_engine.m_store->column(static_cast<std::size_t>(column - 1)), list.data(),
                        static_cast<long>(list.size())};
}

Value EngineContext::computed_value(int computed, long row) {
    const expr::BoundExpr* e = m_engine.computed_expr(computed);
    // Evaluating against this same context lets a computed field see the candidate value and the
    // list rows too.
    if (e == nullptr)
        return expr::EvalContext::computed_value(computed, row);
    return expr::evaluate(*e, *this, row);
}

long EngineContext::row_count() {
    return m_list ? static_cast<long>(m_rows.size()) : m_engine.row_count();
}

long EngineContext::current_row() {
    return m_list ? 0 : m_engine.current_row();
}

bool EngineContext::is_selected(long row) {
    const Slot r = slot_at(row);
    return r != no_slot && m_engine.m_store->is_selected(r);
}

expr::RowRange EngineContext::group_range(int level, long row) {
    if (m_list)
        return expr::EvalContext::group_range(level, row);
    return m_engine.group_range(level, row);
}

expr::RowRange EngineContext::page_range(long row) {
    if (m_list || !m_engine.m_layout)
        return expr::EvalContext::page_range(row);
    m_engine.page_count(); // brings the layout up to date
    // While a page is being rendered its number wins over the page the row lies on.
    long page = m_engine.m_render_page > 0 ? m_engine.m_render_page : m_engine.m_layout->page_of(row);
    return m_engine.m_layout->rows_of(page);
}

long EngineContext::page(long row) {
    if (m_list)
        return 1;
    if (m_engine.m_render_page > 0)
        return m_engine.m_render_page;
    return m_engine.page_of(row);
}

long EngineContext::page_count() {
    return m_list ? 1 : m_engine.page_count();
}

Value EngineContext::lookup_display(int column, long row) {
    if (m_list) {
        const Slot r = slot_at(row);
        if (r == no_slot)
            return Value::null(ValueType::String);
        // The engine wants a primary buffer row number, which a position in the list is not; a
        // slot found outside that buffer falls back to the plain text of its value.
        long index = m_engine.index_of(r, Buffer::Primary);
        if (index > 0)
            return m_engine.lookup_display(index, column);
        return to_string_value(column_value(column, row));
    }
    return m_engine.lookup_display(row, column);
}

std::string EngineContext::describe(std::string_view property) {
    return describe_path(m_engine.definition(), property, nullptr);
}

namespace {

// GetText() as a validation rule reads it; outside a validation, the text of the current cell.
struct GetTextRegistration {
    GetTextRegistration() {
        expr::FunctionOverload o;
        o.result = ValueType::String;
        // The result depends on the context's candidate and not on the arguments, so the call
        // cannot count as pure.
        o.is_pure = false;
        o.function = [](const expr::CallFrame& f) -> Value {
            if (auto* context = dynamic_cast<EngineContext*>(&f.context))
                if (const std::string* text = context->candidate_text())
                    return Value(*text);
            return Value::null(ValueType::String);
        };
        expr::FunctionRegistry::global().add("gettext", std::move(o));
    }
};

} // namespace

void register_engine_functions() {
    // A function-local static is constructed on the first call only, so later calls add no second
    // overload.
    static GetTextRegistration once;
    (void)once;
}

} // namespace rt::dw
