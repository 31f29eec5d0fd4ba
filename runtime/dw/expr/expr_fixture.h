#pragma once
// Test support: a small in-memory table that is both the schema the binder asks and the context
// the evaluator reads, with computed fields, groups, pages, selection, a code table and a count
// of cell reads.

#include "runtime/dw/expr/binder.h"
#include "runtime/dw/expr/eval_context.h"
#include "runtime/dw/expr/schema.h"

#include "runtime/core/value.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rt::expr::fixture {

class TestTable : public ExprSchema, public EvalContext {
public:
    struct Column {
        std::string name;
        ValueType type;
        std::vector<Value> values; // row 1 first
        std::map<std::string, std::string> code_table; // data value text -> display text
    };

    // The table the case files run against (see expr_fixture_test.cpp for its rows).
    static TestTable standard();

    void add_column(std::string name, ValueType type, std::vector<Value> values);
    void set_code_table(std::string_view column, std::map<std::string, std::string> table);
    // Computed fields are bound in the order added, so one may use those before it.
    void add_computed(std::string name, std::string expression, const FunctionRegistry& registry,
                      const BindOptions& options = {});

    // Group starts of level 1 (ascending row numbers, first 1); pages of `rows_per_page` rows.
    void set_groups(std::vector<long> starts) { m_group_starts = std::move(starts); }
    void set_rows_per_page(long n) { m_rows_per_page = n; }
    void set_current_row(long row) { m_current_row = row; }
    void set_selected(std::set<long> rows) { m_selected = std::move(rows); }
    void set_value(std::string_view column, long row, Value v);

    long cell_reads() const { return m_cell_reads; }
    void reset_cell_reads() { m_cell_reads = 0; }

    // ExprSchema
    std::optional<NameBinding> find_name(std::string_view name) const override;
    std::optional<NameBinding> find_column_number(int number) const override;

    // EvalContext
    Value column_value(int column, long row) override;
    const Value* column_cell(int column, long row) override;
    Value computed_value(int computed, long row) override;
    long row_count() override { return m_rows; }
    long current_row() override { return m_current_row; }
    bool is_selected(long row) override { return m_selected.count(row) > 0; }
    RowRange group_range(int level, long row) override;
    RowRange page_range(long row) override;
    long page(long row) override;
    long page_count() override;
    Value lookup_display(int column, long row) override;
    std::string describe(std::string_view property) override;

private:
    struct Computed {
        std::string name;
        std::optional<BoundExpr> expr;
        ValueType type{ValueType::None};
    };
    int column_index(std::string_view name) const;

    std::vector<Column> m_columns;
    std::vector<Computed> m_computed;
    long m_rows{0};
    long m_current_row{1};
    std::set<long> m_selected;
    std::vector<long> m_group_starts{1};
    long m_rows_per_page{0}; // 0: one page
    long m_cell_reads{0};
};

// The registry of the tests: the built-ins plus stand-ins for the host's global functions
// gf_zgs(), gf_gs(), gf_czr() and f_amount_upper(x).
const FunctionRegistry& test_registry();

} // namespace rt::expr::fixture
