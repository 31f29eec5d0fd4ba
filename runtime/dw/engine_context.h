#pragma once
// What an expression sees of a DataWindow: the cells of its primary buffer (or, for a filter,
// of every row it is about to sort out), its computed fields, current row, selection, groups,
// pages and display values.

#include "runtime/dw/engine.h"
#include "runtime/dw/expr/eval_context.h"

#include <optional>
#include <string>
#include <vector>

namespace rt::dw {

class EngineContext final : public expr::EvalContext {
public:
    // Over the engine's primary buffer.
    explicit EngineContext(Engine& engine);
    // Over the given rows of the engine's store, in that order (groups and pages are then the
    // whole list).
    EngineContext(Engine& engine, SlotList rows);

    // While an edit is validated: the value `column` of `row` takes, and the text typed.
    void set_candidate(long row, int column, Value value, std::string text);
    // The text typed into the cell being validated (GetText()), nothing outside a validation.
    const std::string* candidate_text() const { return m_candidate ? &m_candidate->text : nullptr; }

    // Forgets the aggregates computed so far when the rows changed since.
    void sync();

    Value column_value(int column, long row) override;
    StoredColumn stored_column(int column) override;
    Value computed_value(int computed, long row) override;
    long row_count() override;
    long current_row() override;
    bool is_selected(long row) override;
    expr::RowRange group_range(int level, long row) override;
    expr::RowRange page_range(long row) override;
    long page(long row) override;
    long page_count() override;
    Value lookup_display(int column, long row) override;
    std::string describe(std::string_view property) override;

private:
    struct Candidate {
        long row;
        int column;
        Value value;
        std::string text;
    };
    Slot slot_at(long row) const;
    const SlotList& slots() const;

    Engine& m_engine;
    bool m_list = false;
    SlotList m_rows;
    std::optional<Candidate> m_candidate;
    std::uint64_t m_version = 0;
};

// Adds to the process-wide function registry the functions only a DataWindow answers
// (GetText()); called by every engine, effective once.
void register_engine_functions();

} // namespace rt::dw
