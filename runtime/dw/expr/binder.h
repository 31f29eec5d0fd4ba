#pragma once
// The binder: resolves a parsed expression once, against the names of one DataWindow (ExprSchema)
// and the function registry. Column and computed-field names become indexes, function names
// overloads, aggregates get their range and a slot in the cache, types are checked where they
// are known, and constant parts are computed. Errors are reported, never thrown.

#include "runtime/dw/expr/ast.h"
#include "runtime/dw/expr/bound_expr.h"
#include "runtime/dw/expr/function_registry.h"
#include "runtime/dw/expr/parser.h"
#include "runtime/dw/expr/schema.h"

#include <optional>
#include <string_view>

namespace rt::expr {

struct BindOptions {
    // The range of an aggregate written without one: every row, or the group of the trailer
    // band the computed field stands in.
    AggregateRange default_range{RangeKind::All, 0, false};
    // The expression is a condition (filter, find): it must give a boolean.
    bool condition{false};
};

class BindResult {
public:
    explicit BindResult(BoundExpr expr) : m_expr(std::move(expr)) {}
    explicit BindResult(ExprError error) : m_error(std::move(error)) {}

    bool has_error() const { return m_error.has_value(); }
    const ExprError& error() const { return *m_error; }
    // Only when !has_error().
    const BoundExpr& expr() const { return *m_expr; }
    BoundExpr take() { return std::move(*m_expr); }

private:
    std::optional<BoundExpr> m_expr;
    std::optional<ExprError> m_error;
};

BindResult bind(const Expression& tree, const ExprSchema& schema, const FunctionRegistry& registry,
                const BindOptions& options = {});

// Parse and bind in one step: the first error of either.
BindResult compile(std::string_view text, const ExprSchema& schema,
                   const FunctionRegistry& registry = FunctionRegistry::global(), const BindOptions& options = {});

} // namespace rt::expr
