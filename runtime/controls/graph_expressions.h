#pragma once
// The graph's text expressions in the DataWindow expression language: an evaluator for
// GraphModel::set_text_evaluator that reads the names of the text being drawn (title, series,
// category, value, categoryaxislabel, valuesaxislabel, seriesaxislabel, seriescount,
// percentofseries) as the columns of a one-row table, with every function of the language
// (if, string with a display format, ...). An expression is compiled once and kept; one that does
// not compile, or fails while it runs, gives nothing, and the graph then shows its natural text.

#include "runtime/graph/graph_text.h"

#include <memory>

namespace rt {

// The process's evaluator (it keeps the compiled expressions of every graph).
std::shared_ptr<const TextExpressionEvaluator> graph_expression_evaluator();

} // namespace rt
