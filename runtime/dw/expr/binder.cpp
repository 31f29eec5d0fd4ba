// Binds a parsed expression: names to columns and computed fields, calls to overloads (once per
// call, never per row), aggregates to ranges and cache slots. Types are checked where both sides
// are known, so "cp - 1" with a text column fails here rather than on every row; constant parts
// such as rgb(102,147,251) are computed once.

#include "runtime/dw/expr/binder.h"

#include "runtime/dw/expr/compiled_condition.h"
#include "runtime/dw/expr/compiled_expression.h"

#include "runtime/dw/expr/evaluator.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/operations.h"

#include <atomic>

namespace rt::expr {

namespace {

// Coarse classes used for type checking. Unknown belongs to a value whose type is not known while
// binding; the checks below let it through and leave the decision to evaluation.
enum class Category : std::uint8_t { Unknown, Number, String, Date, Time, Boolean, Other };

Category category_of(ValueType t)
{
    switch (t) {
    case ValueType::None:
        return Category::Unknown;
    case ValueType::Integer:
    case ValueType::UInt:
    case ValueType::Long:
    case ValueType::ULong:
    case ValueType::LongLong:
    case ValueType::Real:
    case ValueType::Double:
    case ValueType::Decimal:
        return Category::Number;
    case ValueType::String:
        return Category::String;
    case ValueType::Date:
    case ValueType::DateTime:
        // Dates and datetimes share a category, so they can be compared with each other and stand
        // together as the results of one if or case.
        return Category::Date;
    case ValueType::Time:
        return Category::Time;
    case ValueType::Boolean:
        return Category::Boolean;
    default:
        return Category::Other;
    }
}

bool is_known(ValueType t) { return t != ValueType::None; }
bool is_float(ValueType t) { return t == ValueType::Real || t == ValueType::Double; }

// Tells whether an argument of type t may be passed to a parameter of this kind. An argument of
// unknown type fits, so it never rules out an overload.
bool accepts(ArgKind kind, ValueType t)
{
    Category c = category_of(t);
    if (c == Category::Unknown)
        return true;
    switch (kind) {
    case ArgKind::Any:
        return true;
    case ArgKind::Number:
        return c == Category::Number;
    case ArgKind::String:
        return c == Category::String;
    case ArgKind::Date:
        return c == Category::Date;
    case ArgKind::Time:
        // A datetime suits a Time parameter as well as a Date one, while a plain date does not. If
        // a function has overloads for both, their order decides which one a datetime gets.
        return c == Category::Time || t == ValueType::DateTime;
    case ArgKind::Boolean:
        return c == Category::Boolean;
    // bind_call tests Column parameters by the kind of the node and does not ask here.
    case ArgKind::Column:
        return true;
    }
    return false;
}

// The type two branches (of if or case) give together.
ValueType unify(ValueType a, ValueType b)
{
    if (a == b)
        return a;
    if (category_of(a) == Category::Number && category_of(b) == Category::Number)
        return arithmetic_type(a, b);
    if (category_of(a) == Category::Date && category_of(b) == Category::Date)
        return ValueType::DateTime;
    // None means that no common type is known: a string with a long, or a known type with an
    // unknown one. Callers take this as "decided on the row", not as an error.
    return ValueType::None;
}

// A whole-number sum is kept in 64 bits, so 100,000 rows of longs cannot wrap.
ValueType sum_type(ValueType t)
{
    switch (category_of(t)) {
    case Category::Number:
        if (t == ValueType::Decimal || is_float(t))
            return t == ValueType::Real ? ValueType::Double : t;
        return ValueType::LongLong;
    default:
        return ValueType::None;
    }
}

std::uint64_t next_expression_id()
{
    // Atomic, so that expressions bound on several threads get different ids. The increment comes
    // first, so ids start at 1 and the first expression does not get 0.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// Walks one tree and builds the bound nodes from the leaves up. The error, the aggregate count and
// the current-row flag gather over the walk and are not reset, so each tree needs a Binder of its
// own. Schema, registry and options are held by reference and must outlive it.
class Binder {
public:
    Binder(const ExprSchema& schema, const FunctionRegistry& registry, const BindOptions& options)
        : m_schema(schema), m_registry(registry), m_options(options)
    {
    }

    BindResult run(const Expression& tree)
    {
        BoundPtr root = bind(tree);
        // A root of unknown type is accepted as a condition, since it may still give a boolean on
        // the row. A root known to be a number or a text is refused.
        if (!m_error && m_options.condition && is_known(root->type) && root->type != ValueType::Boolean)
            fail(tree, "condition expected: the expression does not give a boolean");
        if (m_error)
            return BindResult(*m_error);
        return BindResult(BoundExpr(std::move(root), m_aggregates, m_uses_current_row));
    }

private:
    // Keeps the first error and ignores later ones, then returns a placeholder constant so that
    // callers can go on reading the node without a null check. Callers that find m_error already
    // set pass an empty message just to get this placeholder; the text is dropped.
    BoundPtr fail(const Expression& at, std::string message)
    {
        if (!m_error)
            m_error = ExprError{std::move(message), at.position()};
        return std::make_unique<BoundConstant>(Value());
    }

    BoundPtr bind(const Expression& e)
    {
        switch (e.kind()) {
        case ExprKind::Literal:
            return std::make_unique<BoundConstant>(static_cast<const LiteralExpression&>(e).value());
        case ExprKind::Name:
            return bind_name(static_cast<const NameExpression&>(e));
        case ExprKind::ColumnNumber:
            return bind_column_number(static_cast<const ColumnNumberExpression&>(e));
        case ExprKind::Unary:
            return bind_unary(static_cast<const UnaryExpression&>(e));
        case ExprKind::Binary:
            return bind_binary(static_cast<const BinaryExpression&>(e));
        case ExprKind::Call:
            return bind_call(static_cast<const CallExpression&>(e));
        case ExprKind::Case:
            return bind_case(static_cast<const CaseExpression&>(e));
        // An error node in the tree becomes the binding error, with the parser's message and the
        // node's position.
        case ExprKind::Error:
            return fail(e, static_cast<const ErrorExpression&>(e).message());
        }
        return fail(e, "unknown expression");
    }

    static BoundPtr from_binding(const NameBinding& b)
    {
        return std::make_unique<BoundName>(b.kind == NameKind::Column ? BoundKind::Column : BoundKind::Computed, b.type,
                                           b.index);
    }

    BoundPtr bind_name(const NameExpression& e)
    {
        std::optional<NameBinding> b = m_schema.find_name(e.name());
        if (!b)
            return fail(e, "unknown column '" + e.name() + "'");
        return from_binding(*b);
    }

    BoundPtr bind_column_number(const ColumnNumberExpression& e)
    {
        std::optional<NameBinding> b = m_schema.find_column_number(e.number());
        if (!b)
            return fail(e, "unknown column '" + e.to_string() + "'");
        return from_binding(*b);
    }

    // Computes a node whose operands are all constants; one that fails when run (a division by
    // zero) is left to fail when evaluated, so binding never reports it.
    static BoundPtr fold(BoundPtr node)
    {
        try {
            // The node is only read here, so it is still whole when the evaluation throws and can
            // be returned as it was.
            return std::make_unique<BoundConstant>(evaluate_constant(*node));
        } catch (const RuntimeError&) {
            return node;
        }
    }

    static bool is_constant(const BoundPtr& n) { return n->kind == BoundKind::Constant; }

    BoundPtr bind_unary(const UnaryExpression& e)
    {
        BoundPtr operand = bind(e.operand());
        Category c = category_of(operand->type);
        BoundPtr node;
        if (e.op() == UnaryOp::Not) {
            if (c != Category::Unknown && c != Category::Boolean)
                return fail(e, "boolean expected after 'not'");
            node = std::make_unique<BoundUnary>(BoundKind::Not, ValueType::Boolean, std::move(operand));
        } else {
            if (c != Category::Unknown && c != Category::Number)
                return fail(e, "number expected after '-'");
            ValueType t = operand->type;
            node = std::make_unique<BoundUnary>(BoundKind::Negate, t, std::move(operand));
        }
        // The operand has moved into the node, so it must be looked at there; the local pointer is
        // empty by now.
        if (is_constant(static_cast<BoundUnary&>(*node).operand))
            return fold(std::move(node));
        return node;
    }

    BoundPtr bind_binary(const BinaryExpression& e)
    {
        BoundPtr lhs = bind(e.lhs());
        BoundPtr rhs = bind(e.rhs());
        // Stops before the type checks, because a side that failed is only a placeholder and its
        // type says nothing. Both sides have been bound, but the error kept is the first one met,
        // so the left side's comes before the right's.
        if (m_error)
            return fail(e, "");
        Category a = category_of(lhs->type);
        Category b = category_of(rhs->type);
        std::string op(binary_op_text(e.op()));
        auto mismatch = [&] { return fail(e, "incompatible types for '" + op + "'"); };
        BoundKind kind = BoundKind::Binary;
        ValueType type = ValueType::None;

        switch (e.op()) {
        case BinaryOp::And:
        case BinaryOp::Or:
            if ((a != Category::Unknown && a != Category::Boolean) || (b != Category::Unknown && b != Category::Boolean))
                return fail(e, "boolean expected for '" + op + "'");
            kind = e.op() == BinaryOp::And ? BoundKind::And : BoundKind::Or;
            type = ValueType::Boolean;
            break;
        case BinaryOp::Add:
            // One text side is enough: 'No. ' + 5 has type String. A side of unknown type is
            // accepted too, but a boolean is not.
            if (a == Category::String || b == Category::String) {
                // Text joined with a number or a date: the other side becomes its default text.
                Category other = a == Category::String ? b : a;
                if (other == Category::Boolean || other == Category::Other)
                    return mismatch();
                type = ValueType::String;
                break;
            }
            // With no text on either side, + follows the rules of the other arithmetic operators.
            // Both sides must then be numbers or unknown, so a date + 1 is refused here.
            [[fallthrough]];
        case BinaryOp::Subtract:
        case BinaryOp::Multiply:
        case BinaryOp::Divide:
        case BinaryOp::Power:
            if ((a != Category::Unknown && a != Category::Number) || (b != Category::Unknown && b != Category::Number))
                return mismatch();
            // The result type is set only when both sides are known numbers; otherwise it stays
            // None. A power is Double. Dividing two longs gives Decimal, so 1 / 2 is not cut to a
            // whole number, while a Real or Double on either side leaves the choice to
            // arithmetic_type.
            if (a == Category::Number && b == Category::Number) {
                if (e.op() == BinaryOp::Power)
                    type = ValueType::Double;
                else if (e.op() == BinaryOp::Divide && !is_float(lhs->type) && !is_float(rhs->type))
                    type = ValueType::Decimal;
                else
                    type = arithmetic_type(lhs->type, rhs->type);
            }
            break;
        case BinaryOp::Like:
            if ((a != Category::Unknown && a != Category::String) || (b != Category::Unknown && b != Category::String))
                return fail(e, "text expected for 'like'");
            type = ValueType::Boolean;
            break;
        default: // comparisons
            // Categories are compared, not exact types: a long against a decimal or a date against
            // a datetime is allowed, a text against a number is not.
            if (a != Category::Unknown && b != Category::Unknown && a != b)
                return mismatch();
            type = ValueType::Boolean;
            break;
        }
        // Must be worked out before the next line, which moves both sides away and leaves the
        // pointers empty.
        bool constant = is_constant(lhs) && is_constant(rhs);
        BoundPtr node = std::make_unique<BoundBinary>(kind, type, e.op(), std::move(lhs), std::move(rhs));
        return constant ? fold(std::move(node)) : std::move(node);
    }

    // A constant number given by an if or case converted now to the type of the whole, as the
    // evaluator would convert it on every row (if(isnull(je), 0, je) gives the decimal 0).
    static void in_type_now(BoundPtr& branch, ValueType type)
    {
        // Without a common type there is nothing to convert to, and a branch that is not constant
        // has no value yet.
        if (type == ValueType::None || branch->kind != BoundKind::Constant)
            return;
        // v refers into the node that branch owns. The new constant is complete before the
        // assignment releases the old node, so v stays valid during the conversion.
        const Value& v = static_cast<const BoundConstant&>(*branch).value;
        if (v.type() == type || !v.is_numeric())
            return;
        try {
            branch = std::make_unique<BoundConstant>(v.is_null() ? Value::null(type) : convert_to(v, type));
        } catch (const RuntimeError&) {
            // left to fail on the row, as it would
        }
    }

    BoundPtr bind_if(const CallExpression& e)
    {
        if (e.arguments().size() != 3)
            return fail(e, "wrong number of arguments for '" + e.name() + "'");
        // 'if' does not pass through the registry, so the test that bind_call makes for 'for' and
        // 'distinct' is repeated here.
        if (e.range().kind != RangeKind::None || e.range().distinct)
            return fail(e, "'for' is allowed only in an aggregate function");
        BoundPtr condition = bind(*e.arguments()[0]);
        Category c = category_of(condition->type);
        if (c != Category::Unknown && c != Category::Boolean)
            return fail(*e.arguments()[0], "boolean expected as the condition of 'if'");
        BoundPtr a = bind(*e.arguments()[1]);
        BoundPtr b = bind(*e.arguments()[2]);
        if (m_error)
            return fail(e, "");
        // Both branches are already bound at this point, so an error in the branch not taken is
        // still reported. The chosen branch keeps its own type and is not converted to a common
        // one. Aggregates in the dropped branch have used up their slots, so slot numbers in the
        // final tree can have gaps.
        if (is_constant(condition)) {
            // A constant condition picks its branch now.
            const Value& v = static_cast<BoundConstant&>(*condition).value;
            // A null condition counts as false and picks the third argument.
            bool taken = v.type() == ValueType::Boolean && !v.is_null() && v.as<bool>();
            return taken ? std::move(a) : std::move(b);
        }
        ValueType t = unify(a->type, b->type);
        in_type_now(a, t);
        in_type_now(b, t);
        return std::make_unique<BoundIf>(t, std::move(condition), std::move(a), std::move(b));
    }

    BoundPtr bind_call(const CallExpression& e)
    {
        // Tested before the registry is searched, so a function registered as "if" would not be
        // reached.
        if (lower_equals(e.name(), "if"))
            return bind_if(e);
        const FunctionSet* set = m_registry.find(e.name());
        if (!set)
            return fail(e, "unknown function '" + e.name() + "'");

        bool arity_found = false;
        std::vector<const FunctionOverload*> candidates;
        // The number of arguments must match exactly. Candidates keep the order of the registry,
        // which matters when the overload is chosen below.
        for (const FunctionOverload& o : set->overloads) {
            if (o.parameters.size() == e.arguments().size()) {
                arity_found = true;
                candidates.push_back(&o);
            }
        }
        if (!arity_found)
            return fail(e, "wrong number of arguments for '" + e.name() + "'");

        // This has to be known before the arguments are bound, but the overload can be chosen only
        // afterwards, from their types. So the question is put to all overloads with this number
        // of arguments together.
        bool any_aggregate = false;
        for (const FunctionOverload* o : candidates)
            any_aggregate = any_aggregate || o->aggregate.has_value();
        if (!any_aggregate && (e.range().kind != RangeKind::None || e.range().distinct))
            return fail(e, "'for' is allowed only in an aggregate function");
        if (any_aggregate && m_in_aggregate)
            return fail(e, "aggregate function '" + e.name() + "' inside an aggregate");

        bool was_in_aggregate = m_in_aggregate;
        m_in_aggregate = any_aggregate;
        std::vector<BoundPtr> arguments;
        for (const ExprPtr& a : e.arguments())
            arguments.push_back(bind(*a));
        m_in_aggregate = was_in_aggregate;
        if (m_error)
            return fail(e, "");

        const FunctionOverload* chosen = nullptr;
        for (const FunctionOverload* o : candidates) {
            bool ok = true;
            for (std::size_t i = 0; i < arguments.size() && ok; ++i) {
                // A Column parameter takes a bare column, by name or by number. A computed field
                // or an expression such as a + 1 is refused, whatever its type.
                if (o->parameters[i] == ArgKind::Column)
                    ok = arguments[i]->kind == BoundKind::Column;
                else
                    ok = accepts(o->parameters[i], arguments[i]->type);
            }
            // The first overload that fits wins; there is no ranking by closeness. A more specific
            // overload must therefore stand before a general one such as Any, above all because an
            // argument of unknown type fits nearly everything.
            if (ok) {
                chosen = o;
                break;
            }
        }
        // A second pass, made just for a better message: if a Column parameter got something else,
        // the error points at that argument rather than at the whole call.
        if (!chosen) {
            for (const FunctionOverload* o : candidates)
                for (std::size_t i = 0; i < arguments.size(); ++i)
                    if (o->parameters[i] == ArgKind::Column && arguments[i]->kind != BoundKind::Column)
                        return fail(*e.arguments()[i], "column name expected in '" + e.name() + "'");
            return fail(e, "wrong argument type for '" + e.name() + "'");
        }

        // Aggregates leave before the loop below turns columns into numbers, so their argument
        // stays an expression that can be evaluated for each row of the range.
        if (chosen->aggregate)
            return make_aggregate(e, *chosen, std::move(arguments));

        // The flag covers the whole expression and stays set even if a constant 'if' later drops
        // this call.
        if (chosen->uses_current_row)
            m_uses_current_row = true;
        bool constant = chosen->is_pure;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (chosen->parameters[i] == ArgKind::Column) {
                // The cast holds because an overload is chosen only if this argument is a Column
                // node, and from_binding makes those as BoundName. The function receives the
                // column's index, not its value on the row.
                int index = static_cast<BoundName&>(*arguments[i]).index;
                arguments[i] = std::make_unique<BoundConstant>(Value(static_cast<std::int32_t>(index)));
            }
            // A column passed by index counts as constant here, so a function that reads the rows
            // through such an index must not be marked is_pure, or its result would be computed
            // once while binding.
            constant = constant && is_constant(arguments[i]);
        }
        auto call = std::make_unique<BoundCall>(chosen->result, *chosen, set->name);
        call->arguments = std::move(arguments);
        return constant ? fold(std::move(call)) : std::move(call);
    }

    // Settles the range and the result type and gives the aggregate its slot. Only the first
    // argument is used, so an aggregate overload must have at least one parameter.
    BoundPtr make_aggregate(const CallExpression& e, const FunctionOverload& o, std::vector<BoundPtr> arguments)
    {
        AggregateFunction f = *o.aggregate;
        AggregateRange range = e.range();
        // A call without a range takes the default from the options, and All if that names none
        // either. 'distinct' from either side is kept: with a default of group 2, a distinct sum
        // that names no range runs over group 2 and stays distinct. A call that names its range
        // ignores the default altogether.
        if (range.kind == RangeKind::None) {
            bool distinct = range.distinct;
            range = m_options.default_range;
            range.distinct = range.distinct || distinct;
            if (range.kind == RangeKind::None)
                range.kind = RangeKind::All;
        }
        // Tested after the default range is merged in, so a 'distinct' that came from the options
        // is refused as well.
        if (range.distinct && (f == AggregateFunction::Percent || f == AggregateFunction::CumulativePercent))
            return fail(e, "'distinct' is not allowed in '" + e.name() + "'");
        ValueType arg = arguments[0]->type;
        Category c = category_of(arg);
        ValueType type = ValueType::None;
        switch (f) {
        case AggregateFunction::Count:
            type = ValueType::Long;
            break;
        case AggregateFunction::Min:
        case AggregateFunction::Max:
            // The smallest or largest value has the type of the argument, which may be unknown; no
            // category is refused.
            type = arg;
            break;
        case AggregateFunction::Sum:
        case AggregateFunction::Avg:
        case AggregateFunction::Percent:
        case AggregateFunction::CumulativePercent:
            if (c != Category::Unknown && c != Category::Number)
                return fail(e, "number expected in '" + e.name() + "'");
            // An argument of unknown type leaves the result None. Otherwise the average of longs
            // is Decimal, so its fraction is kept, and that of reals is Double.
            if (c == Category::Number) {
                if (f == AggregateFunction::Sum)
                    type = sum_type(arg);
                else
                    type = is_float(arg) ? ValueType::Double : ValueType::Decimal;
            }
            break;
        }
        // Slots count from 0 in the order of binding: in sum(a) / count(b) the sum gets 0 and the
        // count 1. The same aggregate written twice gets two slots.
        return std::make_unique<BoundAggregate>(type, f, range, m_aggregates++, std::move(arguments[0]));
    }

    BoundPtr bind_case(const CaseExpression& e)
    {
        BoundPtr subject = bind(e.subject());
        // Read before the subject moves into the node on the next line.
        Category s = category_of(subject->type);
        auto node = std::make_unique<BoundCase>(ValueType::None, std::move(subject));
        bool first = true;
        ValueType type = ValueType::None;
        // The first result sets the type and the later ones are unified with it. The flag is
        // needed because None cannot serve as a start value: unify(None, Long) gives None, which
        // then stays for all further results.
        auto add_result = [&](ValueType t) {
            type = first ? t : unify(type, t);
            first = false;
        };
        // Compares a when value, or either end of a range, with the subject. A mismatch is only
        // recorded; the walk goes on, and the test of m_error after the arms ends it.
        auto check = [&](const Expression& at, const BoundPtr& v) {
            Category c = category_of(v->type);
            if (s != Category::Unknown && c != Category::Unknown && c != s)
                fail(at, "incompatible types in 'case'");
        };
        for (const WhenArm& arm : e.arms()) {
            BoundWhenArm bound;
            for (const WhenItem& item : arm.items) {
                BoundWhenItem b;
                b.kind = item.kind;
                b.compare = item.compare;
                b.value = bind(*item.value);
                check(*item.value, b.value);
                if (item.upper) {
                    b.upper = bind(*item.upper);
                    check(*item.upper, b.upper);
                }
                bound.items.push_back(std::move(b));
            }
            bound.result = bind(*arm.result);
            add_result(bound.result->type);
            node->arms.push_back(std::move(bound));
        }
        // Without an else the pointer stays null, and the type comes from the arms alone.
        if (e.else_result()) {
            node->else_result = bind(*e.else_result());
            add_result(node->else_result->type);
        }
        if (m_error)
            return fail(e, "");
        // The common type is known only after the last result, so the constants are converted in a
        // second pass over the arms.
        node->type = type;
        for (BoundWhenArm& arm : node->arms)
            in_type_now(arm.result, type);
        if (node->else_result)
            in_type_now(node->else_result, type);
        return node;
    }

    // Only a is brought to lower case, so b must be given in lower case: "IF" matches "if", but
    // not the other way round.
    static bool lower_equals(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
            if (x != b[i])
                return false;
        }
        return true;
    }

    const ExprSchema& m_schema;
    const FunctionRegistry& m_registry;
    const BindOptions& m_options;
    std::optional<ExprError> m_error;
    // The slot for the next aggregate, and after the walk the number of slots handed out.
    int m_aggregates{0};
    bool m_in_aggregate{false};
    bool m_uses_current_row{false};
};

} // namespace

// The argument is compiled through the member, because the parameter has already been moved from.
// Members are initialized in the order of their declaration, so argument must be declared before
// compiled_argument.
BoundAggregate::BoundAggregate(ValueType t, AggregateFunction f, AggregateRange r, int s, BoundPtr a)
    : BoundNode(BoundKind::Aggregate, t), function(f), range(r), slot(s), argument(std::move(a)),
      compiled_argument(CompiledExpression::compile(*argument))
{
}

// m_condition is compiled from m_root, so m_root must be declared before it in the class; the
// order written here does not decide that.
BoundExpr::BoundExpr(BoundPtr root, int aggregate_count, bool uses_current_row)
    : m_root(std::move(root)), m_condition(CompiledCondition::compile(*m_root)), m_id(next_expression_id()),
      m_aggregate_count(aggregate_count), m_uses_current_row(uses_current_row)
{
    // The general form is compiled only when the root could not be compiled as a condition, so
    // code that evaluates must look at m_condition first and cannot count on m_expression being
    // set.
    if (!m_condition)
        m_expression = CompiledExpression::compile(*m_root, m_id);
}

BindResult bind(const Expression& tree, const ExprSchema& schema, const FunctionRegistry& registry,
                const BindOptions& options)
{
    return Binder(schema, registry, options).run(tree);
}

BindResult compile(std::string_view text, const ExprSchema& schema, const FunctionRegistry& registry,
                   const BindOptions& options)
{
    // A syntax error comes back in the same result type as a binding error, and the names and
    // types are then not looked at.
    ParseResult parsed = parse_expression(text);
    if (parsed.has_error())
        return BindResult(parsed.error());
    return bind(parsed.tree(), schema, registry, options);
}

} // namespace rt::expr
