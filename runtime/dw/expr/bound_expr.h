#pragma once
// The bound form of an expression: names resolved to column and computed-field indexes,
// functions to overloads, aggregates numbered, constant parts computed. It is immutable; one
// bound expression serves every row, and what changes while it runs lives in the EvalContext.

#include "runtime/dw/expr/ast.h"
#include "runtime/dw/expr/function_registry.h"

#include "runtime/core/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt::expr {

enum class BoundKind : std::uint8_t {
    Constant,
    Column,
    Computed,
    Negate,
    Not,
    Binary, // arithmetic, concatenation, comparison, like
    And,
    Or,
    If,
    Case,
    Call,
    Aggregate,
};

struct BoundNode {
    BoundNode(BoundKind k, ValueType t) : kind(k), type(t) {}
    virtual ~BoundNode() = default;
    BoundNode(const BoundNode&) = delete;
    BoundNode& operator=(const BoundNode&) = delete;

    BoundKind kind;
    ValueType type; // the static result type; None when known only at run time
};

using BoundPtr = std::unique_ptr<BoundNode>;

struct BoundConstant final : BoundNode {
    explicit BoundConstant(Value v) : BoundNode(BoundKind::Constant, v.type()), value(std::move(v)) {}
    Value value;
};

// Column or Computed.
struct BoundName final : BoundNode {
    BoundName(BoundKind k, ValueType t, int i) : BoundNode(k, t), index(i) {}
    int index;
};

// Negate or Not.
struct BoundUnary final : BoundNode {
    BoundUnary(BoundKind k, ValueType t, BoundPtr o) : BoundNode(k, t), operand(std::move(o)) {}
    BoundPtr operand;
};

// Binary, And or Or.
struct BoundBinary final : BoundNode {
    BoundBinary(BoundKind k, ValueType t, BinaryOp o, BoundPtr l, BoundPtr r)
        : BoundNode(k, t), op(o), lhs(std::move(l)), rhs(std::move(r)) {}
    BinaryOp op;
    BoundPtr lhs;
    BoundPtr rhs;
};

// if(condition, then, else): only the chosen branch is evaluated.
struct BoundIf final : BoundNode {
    BoundIf(ValueType t, BoundPtr c, BoundPtr a, BoundPtr b)
        : BoundNode(BoundKind::If, t), condition(std::move(c)), then_value(std::move(a)), else_value(std::move(b)) {}
    BoundPtr condition;
    BoundPtr then_value;
    BoundPtr else_value;
};

struct BoundWhenItem {
    WhenItem::Kind kind{WhenItem::Kind::Value};
    BinaryOp compare{BinaryOp::Equal};
    BoundPtr value;
    BoundPtr upper;
};

struct BoundWhenArm {
    std::vector<BoundWhenItem> items;
    BoundPtr result;
};

struct BoundCase final : BoundNode {
    BoundCase(ValueType t, BoundPtr s) : BoundNode(BoundKind::Case, t), subject(std::move(s)) {}
    BoundPtr subject;
    std::vector<BoundWhenArm> arms;
    BoundPtr else_result; // null: no else, the case gives null
};

struct BoundCall final : BoundNode {
    BoundCall(ValueType t, const FunctionOverload& o, std::string n)
        : BoundNode(BoundKind::Call, t), overload(&o), name(std::move(n)) {}
    const FunctionOverload* overload; // lives in the registry
    std::string name;
    std::vector<BoundPtr> arguments;
};

class CompiledExpression;

struct BoundAggregate final : BoundNode {
    BoundAggregate(ValueType t, AggregateFunction f, AggregateRange r, int s, BoundPtr a);
    AggregateFunction function;
    AggregateRange range; // never RangeKind::None once bound
    int slot;             // numbers the aggregates of one expression, for the cache
    BoundPtr argument;
    // The argument's fast form, when it has one (sum(if(isnull(je),0,je) - cb for all)).
    std::shared_ptr<const CompiledExpression> compiled_argument;
};

class CompiledCondition;

class BoundExpr {
public:
    BoundExpr(BoundPtr root, int aggregate_count, bool uses_current_row);
    BoundExpr(BoundExpr&&) noexcept = default;
    BoundExpr& operator=(BoundExpr&&) noexcept = default;

    const BoundNode& root() const { return *m_root; }
    // The static type of the result; None when known only at run time.
    ValueType type() const { return m_root->type; }
    // Distinguishes this expression's aggregates in the context's cache.
    std::uint64_t id() const { return m_id; }
    bool has_aggregates() const { return m_aggregate_count > 0; }
    int aggregate_count() const { return m_aggregate_count; }
    // currentrow() takes part: the value can change when only the current row moves.
    bool uses_current_row() const { return m_uses_current_row; }
    bool is_constant() const { return m_root->kind == BoundKind::Constant; }
    // The fast form made when it was bound, when the expression is a condition it covers.
    const CompiledCondition* compiled_condition() const { return m_condition.get(); }
    // The fast form of an arithmetic expression (when there is no condition form and it covers it).
    const CompiledExpression* compiled_expression() const { return m_expression.get(); }

private:
    BoundPtr m_root;
    std::shared_ptr<const CompiledCondition> m_condition;
    std::shared_ptr<const CompiledExpression> m_expression;
    std::uint64_t m_id;
    int m_aggregate_count;
    bool m_uses_current_row;
};

} // namespace rt::expr
