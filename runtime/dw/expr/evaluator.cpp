// Evaluates bound expressions: one function per node kind, dispatched by a switch. Aggregates
// run over their range once and are kept in the context's cache (evaluate_aggregate.cpp);
// everything else is computed for the row asked.

#include "runtime/dw/expr/evaluator.h"

#include "runtime/dw/expr/compiled_condition.h"
#include "runtime/dw/expr/compiled_expression.h"
#include "runtime/dw/expr/evaluate_aggregate.h"
#include "runtime/dw/expr/like.h"
#include "runtime/dw/expr/limits.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"
#include "runtime/core/operations.h"

#include <memory>
#include <new>

namespace rt::expr {

namespace {

// Computed fields may use each other; deeper than this they can only be using themselves.
constexpr int max_nesting = 64;

// Context for evaluate_constant, which has no table behind it. It reports zero rows and refuses
// column reads, so a node that needs a row cannot quietly fold into a constant.
class NullContext final : public EvalContext {
public:
    Value column_value(int, long) override { throw RuntimeError("no row to read a column from"); }
    long row_count() override { return 0; }
};

bool is_text(const Value& v) { return v.type() == ValueType::String; }

// An if or case has one type: a number from one branch takes the type the branches share, so
// if(c, 1, 2.5) gives the decimal 1 or 2.5.
Value as_branch_type(Value v, ValueType type)
{
    // Three cases pass through unchanged: the branches share no known type, the value already has
    // it, or the value is not a number. Only numbers are converted, so a text or date keeps its
    // own type.
    if (type == ValueType::None || v.type() == type || !v.is_numeric())
        return v;
    // A null number takes the shared type too: a null long from an if typed decimal comes back as
    // a null decimal.
    if (v.is_null())
        return Value::null(type);
    return convert_to(v, type);
}

// The text a value takes when + joins it to a string.
Value text_operand(const Value& v)
{
    // Null is tested before the type, so a null boolean becomes a null string here, while a
    // non-null boolean throws below.
    if (v.is_null())
        return Value::null(ValueType::String);
    switch (v.type()) {
    case ValueType::String:
        return v;
    case ValueType::Boolean:
    case ValueType::Blob:
    case ValueType::Object:
        throw RuntimeError("incompatible types in expression: string + " + std::string(type_name(v.type())));
    default:
        return Value(string_of(v));
    }
}

// Both values must be non-null and op must be a comparison. eval_binary checks this first, which
// is why the default branch can stand for >=.
bool compare_longs(BinaryOp op, std::int32_t a, std::int32_t b)
{
    switch (op) {
    case BinaryOp::Equal:
        return a == b;
    case BinaryOp::NotEqual:
        return a != b;
    case BinaryOp::Less:
        return a < b;
    case BinaryOp::LessEqual:
        return a <= b;
    case BinaryOp::Greater:
        return a > b;
    default:
        return a >= b;
    }
}

// Arguments of a call with few parameters, held on the stack; only the ones pushed are built.
class SmallArguments {
public:
    // push does not check this limit. eval_call compares the argument count with it before
    // choosing this class over a vector.
    static constexpr std::size_t capacity = 4;
    SmallArguments() = default;
    ~SmallArguments()
    {
        // Only the first m_size slots hold a Value. If evaluating the third argument throws,
        // exactly the two already pushed are destroyed.
        for (std::size_t i = 0; i < m_size; ++i)
            std::destroy_at(std::launder(slot(i)));
    }
    // A copy would duplicate raw bytes instead of copying Values, and both objects would then
    // destroy the same contents.
    SmallArguments(const SmallArguments&) = delete;
    SmallArguments& operator=(const SmallArguments&) = delete;

    void push(Value v)
    {
        // Construct first, count after: if the construction throws, the destructor does not touch
        // the unfinished slot.
        std::construct_at(slot(m_size), std::move(v));
        ++m_size;
    }
    // The span points into this object, so it must not be used after the SmallArguments goes out
    // of scope.
    std::span<const Value> span() const { return {std::launder(reinterpret_cast<const Value*>(m_storage)), m_size}; }

private:
    Value* slot(std::size_t i) { return reinterpret_cast<Value*>(m_storage + i * sizeof(Value)); }

    // Raw bytes, aligned for Value and left uninitialised; m_size alone tells which slots are
    // live.
    alignas(Value) unsigned char m_storage[capacity * sizeof(Value)];
    std::size_t m_size{0};
};

Value join_text(const Value& a, const Value& b)
{
    // The length is checked before the joined text is built. A result of exactly max_text_bytes
    // passes, one byte more throws. If either side is null the check is skipped.
    if (!a.is_null() && !b.is_null() && a.as_string().size() + b.as_string().size() > max_text_bytes)
        throw RuntimeError("text too long in '+'");
    return concatenate(a, b);
}

} // namespace

// Walks the bound tree recursively for one expression. It keeps no results itself: aggregates go
// to the context's cache under m_expression. The entry points below create one per evaluation, and
// those that may meet a computed field hold a Nesting while it runs.
class Evaluator {
public:
    Evaluator(EvalContext& context, std::uint64_t expression) : m_context(context), m_expression(expression) {}

    Value eval(const BoundNode& node, long row)
    {
        // The casts below are unchecked: each relies on kind naming the node's real struct. A new
        // kind needs a case here, otherwise it falls through to the empty Value at the end.
        switch (node.kind) {
        case BoundKind::Constant:
            return static_cast<const BoundConstant&>(node).value;
        case BoundKind::Column:
            return m_context.column_value(static_cast<const BoundName&>(node).index, row);
        case BoundKind::Computed:
            // The context may evaluate another bound expression to answer this, entering evaluate
            // again with a new Evaluator. That re-entry is what Nesting counts.
            return m_context.computed_value(static_cast<const BoundName&>(node).index, row);
        case BoundKind::Negate:
            return negate(eval(*static_cast<const BoundUnary&>(node).operand, row));
        case BoundKind::Not:
            return value_of(logical_not(truth_of(eval(*static_cast<const BoundUnary&>(node).operand, row))));
        case BoundKind::Binary:
            return eval_binary(static_cast<const BoundBinary&>(node), row);
        case BoundKind::And:
        case BoundKind::Or:
            return value_of(eval_logical(static_cast<const BoundBinary&>(node), row));
        case BoundKind::If:
            return eval_if(static_cast<const BoundIf&>(node), row);
        case BoundKind::Case:
            return eval_case(static_cast<const BoundCase&>(node), row);
        case BoundKind::Call:
            return eval_call(static_cast<const BoundCall&>(node), row);
        case BoundKind::Aggregate: {
            const auto& aggregate = static_cast<const BoundAggregate&>(node);
            return evaluate_aggregate(aggregate, m_context, m_expression, row, [this, &aggregate](const BoundNode& n, long r) {
                // The compiled form stands for the whole argument only, so it is used when the
                // node asked for is the argument's root. Any other node, or a row the compiled
                // form does not answer, goes through eval.
                if (&n == aggregate.argument.get() && aggregate.compiled_argument) {
                    bool answered = false;
                    Value v = aggregate.compiled_argument->evaluate(m_context, r, answered);
                    if (answered)
                        return v;
                }
                return eval(n, r);
            });
        }
        }
        return Value();
    }

    // Guards evaluations that re-enter through computed fields.
    class Nesting {
    public:
        explicit Nesting(EvalContext& c) : m_context(c)
        {
            // The counter lives in the context because each re-entry makes a new Evaluator and
            // could not see a counter kept there. With max_nesting 64, the 64th evaluation still
            // open at once is accepted and the 65th throws.
            if (++m_context.m_nesting > max_nesting) {
                // The destructor does not run when the constructor throws, so the count is taken
                // back here. Otherwise the context would stay one level too deep after the error
                // was caught.
                --m_context.m_nesting;
                throw RuntimeError("a computed field refers to itself");
            }
        }
        ~Nesting() { --m_context.m_nesting; }
        // A copy would decrement the counter a second time.
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        EvalContext& m_context;
    };

private:
    Value eval_binary(const BoundBinary& node, long row)
    {
        // Both sides are evaluated, left first, before the operator is looked at, so a fault on
        // either side surfaces even when the other is null.
        Value a = eval(*node.lhs, row);
        Value b = eval(*node.rhs, row);
        // Row numbers and long columns compared with each other: the common case of colour
        // expressions, answered without the general promotion.
        if (a.type() == ValueType::Long && b.type() == ValueType::Long && !a.is_null() && !b.is_null() &&
            is_comparison(node.op))
            return Value(compare_longs(node.op, a.as<std::int32_t>(), b.as<std::int32_t>()));
        switch (node.op) {
        case BinaryOp::Add:
            // The test is on type, not content, so a null string also selects joining. With 'total
            // ' + 12 the long becomes the text 12 and the result is "total 12".
            if (is_text(a) || is_text(b))
                return join_text(text_operand(a), text_operand(b));
            return add(a, b);
        case BinaryOp::Subtract:
            return subtract(a, b);
        case BinaryOp::Multiply:
            return multiply(a, b);
        case BinaryOp::Divide:
            return divide(a, b);
        case BinaryOp::Power:
            return power(a, b);
        case BinaryOp::Equal:
            return value_of(equals(a, b));
        case BinaryOp::NotEqual:
            return value_of(not_equals(a, b));
        case BinaryOp::Less:
            return value_of(less(a, b));
        case BinaryOp::LessEqual:
            return value_of(less_equal(a, b));
        case BinaryOp::Greater:
            return value_of(greater(a, b));
        case BinaryOp::GreaterEqual:
            return value_of(greater_equal(a, b));
        case BinaryOp::Like:
            return value_of(like(a, b));
        case BinaryOp::And:
        case BinaryOp::Or:
            break;
        }
        return value_of(eval_logical(node, row));
    }

    // and / or: the right side is skipped when the left one decides.
    Truth eval_logical(const BoundBinary& node, long row)
    {
        // Skipping also keeps faults away: in qty > 0 and 10 / qty > 2, a row with qty 0 is false
        // on the left, so the division never runs. A null on the left decides nothing, and the
        // right side is still evaluated.
        Truth a = truth_of(eval(*node.lhs, row));
        if (node.op == BinaryOp::And) {
            if (a == Truth::False)
                return a;
            return logical_and(a, truth_of(eval(*node.rhs, row)));
        }
        if (a == Truth::True)
            return a;
        return logical_or(a, truth_of(eval(*node.rhs, row)));
    }

    // Only the chosen branch is evaluated, so a fault in the other one does not surface. Either
    // result is brought to node.type, keeping the value's type the same from row to row.
    Value eval_if(const BoundIf& node, long row)
    {
        // A null condition is not true: the else branch.
        if (is_true(truth_of(eval(*node.condition, row))))
            return as_branch_type(eval(*node.then_value, row), node.type);
        return as_branch_type(eval(*node.else_value, row), node.type);
    }

    Value eval_case(const BoundCase& node, long row)
    {
        // The subject is computed once for all arms. Arms and their items are tried in order and
        // the first match wins; later items are not evaluated. A null subject matches none of
        // them, since a comparison with null is not true.
        Value subject = eval(*node.subject, row);
        for (const BoundWhenArm& arm : node.arms) {
            for (const BoundWhenItem& item : arm.items) {
                Value v = eval(*item.value, row);
                Truth t = Truth::False;
                switch (item.kind) {
                case WhenItem::Kind::Value:
                    t = equals(subject, v);
                    break;
                case WhenItem::Kind::Range:
                    // Both ends are included: 10 to 20 matches 10 and 20. Bounds given as 20 to 10
                    // match nothing. The upper bound is evaluated even when the lower test has
                    // already failed.
                    t = logical_and(greater_equal(subject, v), less_equal(subject, eval(*item.upper, row)));
                    break;
                case WhenItem::Kind::Compare:
                    t = compare_with(item.compare, subject, v);
                    break;
                }
                if (is_true(t))
                    return as_branch_type(eval(*arm.result, row), node.type);
            }
        }
        if (node.else_result)
            return as_branch_type(eval(*node.else_result, row), node.type);
        // No arm matched and there is no else: the null still carries the type of the case.
        return Value::null(node.type);
    }

    Value eval_call(const BoundCall& node, long row)
    {
        const std::size_t n = node.arguments.size();
        if (n == 0)
            return node.overload->function(CallFrame{std::span<const Value>(), m_context, row});
        // Up to four arguments stay on the stack and spare the common call a heap allocation; five
        // or more use the vector below. Either holder must outlive the call, because CallFrame
        // gets only a span over it.
        if (n <= SmallArguments::capacity) {
            SmallArguments args;
            for (const BoundPtr& a : node.arguments)
                args.push(eval(*a, row));
            return node.overload->function(CallFrame{args.span(), m_context, row});
        }
        std::vector<Value> args;
        args.reserve(n);
        for (const BoundPtr& a : node.arguments)
            args.push_back(eval(*a, row));
        return node.overload->function(CallFrame{std::span<const Value>(args), m_context, row});
    }

    EvalContext& m_context;
    // Part of the aggregate cache key, so equal slots in two expressions do not share a result.
    std::uint64_t m_expression;
};

Truth compare_with(BinaryOp op, const Value& a, const Value& b)
{
    switch (op) {
    case BinaryOp::Equal:
        return equals(a, b);
    case BinaryOp::NotEqual:
        return not_equals(a, b);
    case BinaryOp::Less:
        return less(a, b);
    case BinaryOp::LessEqual:
        return less_equal(a, b);
    case BinaryOp::Greater:
        return greater(a, b);
    case BinaryOp::GreaterEqual:
        return greater_equal(a, b);
    // An operator that is no comparison gives false, which eval_case treats as an item that does
    // not match.
    default:
        return Truth::False;
    }
}

Value evaluate(const BoundExpr& expr, EvalContext& context, long row)
{
    // A compiled condition answers every row itself, so there is no fallback on this path, unlike
    // the compiled expression below.
    if (const CompiledCondition* condition = expr.compiled_condition())
        return value_of(condition->evaluate(context, row));
    const CompiledExpression* compiled = expr.compiled_expression();
    if (compiled == nullptr)
        return evaluate_general(expr, context, row);
    bool answered = false;
    Value v = compiled->evaluate(context, row, answered);
    // When answered stays false, whatever the fast form returned is dropped and the row is
    // computed again from the root.
    if (!answered)
        v = evaluate_general(expr, context, row);
    return v;
}

Value evaluate_general(const BoundExpr& expr, EvalContext& context, long row)
{
    // Must be created before the walk and live until it ends, so that computed fields reached from
    // inside it are counted as deeper.
    Evaluator::Nesting nesting(context);
    return Evaluator(context, expr.id()).eval(expr.root(), row);
}

bool evaluate_condition(const BoundExpr& expr, EvalContext& context, long row)
{
    // Uses the Truth directly instead of wrapping it in a Value and unwrapping it again, as the
    // route through evaluate would.
    if (const CompiledCondition* condition = expr.compiled_condition())
        return is_true(condition->evaluate(context, row));
    return is_true(truth_of(evaluate(expr, context, row)));
}

Value evaluate_aggregate_node(const BoundAggregate& node, EvalContext& context, std::uint64_t expression, long row)
{
    // The argument may use computed fields, so this entry is counted like a full evaluation.
    // Passing the same expression id as the general evaluator lets both find one cached result.
    Evaluator::Nesting nesting(context);
    return Evaluator(context, expression).eval(node, row);
}

Value evaluate_constant(const BoundNode& node)
{
    // Row 0 and expression id 0 are placeholders: a node that meets the precondition reads no row
    // and caches no aggregate.
    NullContext context;
    return Evaluator(context, 0).eval(node, 0);
}

} // namespace rt::expr
