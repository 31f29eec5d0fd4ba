// The adapter from the expression language to the graph's texts: a schema of the graph's names,
// a one-row context over the text being drawn, and a cache of compiled expressions.

#include "runtime/controls/graph_expressions.h"

#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/dw/expr/binder.h"
#include "runtime/dw/expr/evaluator.h"

#include <map>
#include <string>

namespace rt {

namespace {

// Runs the graph's text expressions in the DataWindow expression language by presenting the text
// being drawn as a table of one row. Compiling asks the schema, which turns a name into one of
// these indexes and a type; evaluating asks the context, which turns the index into the current
// value. The two must agree, so a new name needs an entry here, in graph_names and in the switch
// of column_value. Compiled expressions are kept by their text and can serve any graph, since
// values are read only on evaluation.
enum GraphName : int {
    Title = 1,
    Series,
    Category,
    DataValue,
    CategoryAxisLabel,
    ValuesAxisLabel,
    SeriesAxisLabel,
    SeriesCount,
    PercentOfSeries,
};

struct NameEntry {
    std::string_view name;
    GraphName index;
    ValueType type;
};

// The names must stay in lower case: find_name lowers the name it is given, so an entry with a
// capital would never match. The type is what an expression is compiled against, before any value
// is known.
constexpr NameEntry graph_names[] = {
    {"title", Title, ValueType::String},
    {"series", Series, ValueType::String},
    {"category", Category, ValueType::String},
    {"value", DataValue, ValueType::Double},
    {"categoryaxislabel", CategoryAxisLabel, ValueType::String},
    {"valuesaxislabel", ValuesAxisLabel, ValueType::String},
    {"seriesaxislabel", SeriesAxisLabel, ValueType::String},
    {"seriescount", SeriesCount, ValueType::Long},
    {"percentofseries", PercentOfSeries, ValueType::Double},
};

class GraphSchema final : public expr::ExprSchema {
public:
    std::optional<expr::NameBinding> find_name(std::string_view name) const override {
        const std::string key = lower(name);
        for (const NameEntry& entry : graph_names) {
            if (entry.name == key)
                return expr::NameBinding{expr::NameKind::Column, entry.index, entry.type};
        }
        return std::nullopt;
    }
    // Columns are reached by name alone; a reference by number finds nothing.
    std::optional<expr::NameBinding> find_column_number(int) const override { return std::nullopt; }
};

// A number of the text, null of its type when the text has none.
Value number_or_null(const Value& v) {
    // An empty Value() does not carry the type that graph_names declares, so it is replaced by a
    // null double.
    if (v.is_null() || !v.is_numeric())
        return Value::null(ValueType::Double);
    return v;
}

class GraphContext final : public expr::EvalContext {
public:
    explicit GraphContext(const GraphTextContext& text) : m_text(text) {}

    Value column_value(int column, long) override {
        switch (column) {
        case Title: return Value(m_text.title);
        case Series: return Value(m_text.series);
        case Category: return Value(m_text.category);
        case DataValue: return number_or_null(m_text.value);
        case CategoryAxisLabel: return Value(m_text.category_axis_label);
        case ValuesAxisLabel: return Value(m_text.values_axis_label);
        case SeriesAxisLabel: return Value(m_text.series_axis_label);
        // Cast to 32 bits because graph_names declares the count as Long, which the runtime holds
        // as int32.
        case SeriesCount: return Value(static_cast<std::int32_t>(m_text.series_count));
        case PercentOfSeries: return number_or_null(m_text.percent_of_series);
        default: return Value();
        }
    }
    long row_count() override { return 1; }
    long current_row() override { return 1; }

private:
    // Borrowed, not copied, so a context must not outlive its text. evaluate keeps to this by
    // making one on the stack for each call.
    const GraphTextContext& m_text;
};

class ExpressionEvaluator final : public TextExpressionEvaluator {
public:
    // An expression that yields null still has a result, and that null is returned; an empty
    // optional means that it did not compile or that it raised a RuntimeError. Exceptions of other
    // kinds pass on to the caller.
    std::optional<Value> evaluate(std::string_view expression, const GraphTextContext& context) const override {
        const expr::BoundExpr* bound = compiled(expression);
        if (bound == nullptr)
            return std::nullopt;
        GraphContext graph(context);
        try {
            return expr::evaluate(*bound, graph, 1);
        } catch (const RuntimeError&) {
            return std::nullopt;
        }
    }

private:
    const expr::BoundExpr* compiled(std::string_view expression) const {
        // std::less<> lets find take the view as it is, so a string is built only when an entry is
        // added.
        auto it = m_compiled.find(expression);
        if (it == m_compiled.end()) {
            expr::BindResult result = expr::compile(expression, m_schema);
            std::unique_ptr<expr::BoundExpr> bound;
            if (!result.has_error())
                bound = std::make_unique<expr::BoundExpr>(result.take());
            it = m_compiled.emplace(std::string(expression), std::move(bound)).first;
        }
        // The pointer outlasts later insertions, because map entries do not move and none is
        // erased here.
        return it->second.get();
    }

    GraphSchema m_schema;
    // An expression that does not compile is kept as null, so it is not compiled again.
    mutable std::map<std::string, std::unique_ptr<expr::BoundExpr>, std::less<>> m_compiled;
};

} // namespace

std::shared_ptr<const TextExpressionEvaluator> graph_expression_evaluator() {
    static const std::shared_ptr<const TextExpressionEvaluator> evaluator = std::make_shared<ExpressionEvaluator>();
    return evaluator;
}

} // namespace rt
