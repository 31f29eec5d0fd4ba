#pragma once
// What an expression sees while it is evaluated. The DataWindow engine implements EvalContext
// over its primary buffer (a filter over the rows it is about to filter, a graph over its data);
// the evaluator asks it for cells, the current row, selection, groups and pages.
//
// The context also owns the per-evaluation state: aggregates are computed once per range and
// kept in its cache, so that a colour expression with sum(x for all) over 100,000 rows costs one
// pass, not one pass per row. Whoever changes rows or values must call invalidate_cache().

#include "runtime/dw/expr/typed_column.h"

#include "runtime/core/value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt::expr {

// Rows first..last, both included, 1-based; empty when last < first.
struct RowRange {
    long first{1};
    long last{0};
    bool contains(long row) const { return row >= first && row <= last; }
    long size() const { return last < first ? 0 : last - first + 1; }
    friend bool operator==(const RowRange&, const RowRange&) = default;
};

class EvalCache {
public:
    struct Key {
        std::uint64_t expression; // BoundExpr::id()
        int slot;                 // the aggregate within that expression
        long first;
        long last;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Entry {
        Value total;                // the aggregate's value over the range (the sum, for percent)
        std::vector<Value> running; // cumulativepercent: the running sum at each row of the range
        bool floating = false;      // reals or doubles were summed: shares are doubles
    };

    const Entry* find(const Key& key) const;
    // Entries stay where they are until clear(), so the reference outlives later inserts.
    const Entry& insert(const Key& key, Entry entry);
    void clear() { m_entries.clear(); }
    std::size_t size() const { return m_entries.size(); }

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, Entry, KeyHash> m_entries;
};

class EvalContext {
public:
    virtual ~EvalContext() = default;

    // The value of column `column` (an index the schema gave) at `row`. Rows outside
    // 1..row_count() are the context's to answer (null, or a run-time error).
    virtual Value column_value(int column, long row) = 0;
    // The stored cell itself, read in place, when the context holds one for column and row;
    // nullptr otherwise, and then column_value() answers.
    virtual const Value* column_cell(int /*column*/, long /*row*/) { return nullptr; }
    // The typed cells of column `column`, when the context keeps its rows in typed columns: the
    // column and the slot of each row (row r is slot_of[r - 1], for rows 1..count). Empty (no
    // cells) otherwise, and for a column whose value column_value() answers some other way.
    struct StoredColumn {
        const TypedColumn* cells = nullptr;
        const Slot* slot_of = nullptr;
        long count = 0;
    };
    virtual StoredColumn stored_column(int /*column*/) { return {}; }
    // The value of a computed field at `row`; the default refuses (no computed fields).
    virtual Value computed_value(int computed, long row);
    virtual long row_count() = 0;
    // The current row (0 when there is none).
    virtual long current_row() { return 0; }
    virtual bool is_selected(long /*row*/) { return false; }
    // The rows of the group of `level` (1 = outermost) that holds `row`; the default is every row.
    virtual RowRange group_range(int level, long row);
    // The rows of the page that holds `row`; the default is every row.
    virtual RowRange page_range(long row);
    // The page number of `row` and the number of pages, as printed.
    virtual long page(long /*row*/) { return 1; }
    virtual long page_count() { return 1; }
    // The text a column shows for its value at `row`: its code table's display value when it
    // has one. The default is the value's default text.
    virtual Value lookup_display(int column, long row);
    // Describe() of the object the expression belongs to; "!" when there is none.
    virtual std::string describe(std::string_view /*property*/) { return "!"; }

    EvalCache& cache() { return m_cache; }
    // Forget every aggregate computed so far: rows or values have changed.
    void invalidate_cache() { m_cache.clear(); }

private:
    friend class Evaluator;
    EvalCache m_cache;
    int m_nesting{0}; // evaluations in progress, through computed fields that use each other
};

} // namespace rt::expr
