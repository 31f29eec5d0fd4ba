#pragma once
// Describe("Evaluate('<expression>', <row>)"): an expression evaluated on demand for one row,
// answered as text. The DataWindow's Describe hands such an item here.

#include "runtime/dw/expr/eval_context.h"
#include "runtime/dw/expr/function_registry.h"
#include "runtime/dw/expr/schema.h"

#include <optional>
#include <string>
#include <string_view>

namespace rt::expr {

struct EvaluateRequest {
    std::string expression; // the quoted expression, its ~ escapes resolved
    long row{0};
};

// The request of "Evaluate('<expression>', <row>)" (the word in any letter case, the expression
// in single or double quotes); nothing when `text` is not of that form.
std::optional<EvaluateRequest> parse_evaluate_request(std::string_view text);

// The value's default text, "" for null, and "!" when the expression does not parse or bind or
// fails when evaluated. An aggregate runs over its range whatever the row.
std::string describe_evaluate(const EvaluateRequest& request, const ExprSchema& schema, EvalContext& context,
                              const FunctionRegistry& registry = FunctionRegistry::global());

} // namespace rt::expr
