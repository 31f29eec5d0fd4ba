#pragma once
// The texts a graph draws. Each kind of text has a text-attribute object whose text expression
// gives the text (for example "series", or "if(seriescount > 1, series, string(percentofseries,
// "0.00%"))"), evaluated once for every text drawn with it, and whose display format then shapes
// the expression's value.
//
// The expression language lives outside the graph: an evaluator installed on the model
// (GraphModel::set_text_evaluator) does the work. Without one, or for an expression it answers
// nothing to, the graph understands plain names and quoted literals itself, and shows an
// expression it cannot evaluate as the natural text of that kind (the series name for a legend
// entry, the value for a value on the axis, and so on).

#include "runtime/core/value.h"
#include "runtime/graph/forward.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// What a text expression can name, for one text being drawn. A name that does not belong to the
// text (the category of a legend entry) is empty or null.
struct GraphTextContext {
    std::string title;
    std::string series;              // "series"
    std::string category;            // "category"
    Value value;                     // "value": a double, or null
    std::string category_axis_label; // "categoryaxislabel"
    std::string values_axis_label;   // "valuesaxislabel"
    std::string series_axis_label;   // "seriesaxislabel"
    long series_count = 0;           // "seriescount"
    Value percent_of_series; // "percentofseries": the point's share of its series' total, 0.25 for a quarter
};

enum class GraphTextKind : std::uint8_t {
    Title,
    Legend,
    PieLabel,
    CategoryText,
    CategoryLabel,
    ValuesText,
    ValuesLabel,
    SeriesText,
    SeriesLabel,
};

class TextExpressionEvaluator {
public:
    virtual ~TextExpressionEvaluator() = default;
    // The value of `expression` (GBK) for one text; nothing when it cannot be evaluated.
    virtual std::optional<Value> evaluate(std::string_view expression,
                                          const GraphTextContext& context) const = 0;
};

// The graph's own understanding of an expression: one of the names above (any letter case,
// blanks around) or a literal in single or double quotes. Nothing for anything else.
std::optional<Value> evaluate_plain_text_expression(std::string_view expression,
                                                    const GraphTextContext& context);

// The text shown for a text of `kind` drawn with `attributes`: the expression's value through the
// model's evaluator, the plain reading or the natural text, in that order of preference, then put
// in the attributes' display format.
std::string graph_text(const GraphModel& model, GraphTextKind kind, const GraphDispAttr& attributes,
                       const GraphTextContext& context);

} // namespace rt
