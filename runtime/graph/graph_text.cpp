// Evaluation of the graph's text expressions: through the installed evaluator, else by the
// graph's plain reading of names and literals, else as the natural text of the kind of text;
// then the display format.

#include "runtime/graph/graph_text.h"

#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/graph/graph_model.h"

#include <algorithm>
#include <cctype>

namespace rt {

namespace {

// Turns the expression of one graph text into the string to draw. graph_text keeps an optional
// that each reading fills only while it is still empty, and natural_value closes the chain by
// answering for any kind, so format has a value to work on. Nothing is stored between calls: names
// are resolved purely from the context passed in.
std::string lower_ascii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

Value natural_value(GraphTextKind kind, const GraphTextContext& c) {
    switch (kind) {
    case GraphTextKind::Title:
        return Value(c.title);
    case GraphTextKind::Legend:
    case GraphTextKind::SeriesText:
        return Value(c.series);
    case GraphTextKind::PieLabel:
    case GraphTextKind::CategoryText:
        return Value(c.category);
    case GraphTextKind::ValuesText:
        // Handed on as a Value, not as text, so that the display format can still treat it as a
        // number.
        return c.value;
    case GraphTextKind::CategoryLabel:
        return Value(c.category_axis_label);
    case GraphTextKind::ValuesLabel:
        return Value(c.values_axis_label);
    case GraphTextKind::SeriesLabel:
        return Value(c.series_axis_label);
    }
    // Reached only by a kind outside the enumeration; it gives an empty Value.
    return Value();
}

} // namespace

std::optional<Value> evaluate_plain_text_expression(std::string_view expression, const GraphTextContext& c) {
    std::string text = trim(expression);
    // The length test stops a lone quote from serving as both ends. The next quote after the first
    // must be the last character, so "a" + "b" is not taken for one literal: its second quote is
    // at index 2, not 8.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front() &&
        text.find(text.front(), 1) == text.size() - 1)
        return Value(text.substr(1, text.size() - 2));
    std::string name = lower_ascii(text);
    if (name == "title")
        return Value(c.title);
    if (name == "series")
        return Value(c.series);
    if (name == "category")
        return Value(c.category);
    if (name == "value")
        return c.value;
    if (name == "categoryaxislabel")
        return Value(c.category_axis_label);
    if (name == "valuesaxislabel")
        return Value(c.values_axis_label);
    if (name == "seriesaxislabel")
        return Value(c.series_axis_label);
    if (name == "seriescount")
        return Value(static_cast<std::int32_t>(c.series_count));
    if (name == "percentofseries")
        return c.percent_of_series;
    return std::nullopt;
}

std::string graph_text(const GraphModel& model, GraphTextKind kind, const GraphDispAttr& attributes,
                       const GraphTextContext& context) {
    const std::string& expression = attributes.display_expression();
    std::optional<Value> value;
    if (const TextExpressionEvaluator* evaluator = model.text_evaluator(); evaluator && !expression.empty())
        value = evaluator->evaluate(expression, context);
    if (!value)
        value = evaluate_plain_text_expression(expression, context);
    // This tests whether there was an answer, not whether the answer is null. The expression
    // "value" with a null value stays null and does not fall back to the natural text.
    if (!value)
        value = natural_value(kind, context);
    return format(*value, attributes.format());
}

} // namespace rt
