// Arithmetic expressions compiled once and run on machine numbers; every operation does what the
// runtime's operator does on Values (operations.h, decimal.h) or hands the row back.

#include "runtime/dw/expr/compiled_expression.h"

#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/expr/fast_form.h"

#include "runtime/core/error.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <variant>

namespace rt::expr {

namespace {

// The largest power asked for here is 10^36, which fits a signed 128-bit integer; nothing checks
// for overflow, and anything past 10^38 would not fit.
constexpr Int128 pow10(int n)
{
    Int128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// A decimal's mantissa stays below 10^36; past it the runtime rounds fraction digits away.
constexpr Int128 mantissa_limit = pow10(36);

// Indexed by the difference of two scales, so by 0 to max_scale. An entry missing from the list
// would be zero and not a build error, so the list has to grow with max_scale.
constexpr Int128 powers[Decimal::max_scale + 1] = {
    pow10(0),  pow10(1),  pow10(2),  pow10(3),  pow10(4),  pow10(5),  pow10(6),  pow10(7),  pow10(8), pow10(9),
    pow10(10), pow10(11), pow10(12), pow10(13), pow10(14), pow10(15), pow10(16), pow10(17), pow10(18)};

// The limit itself is excluded on both sides, so negating a mantissa that passes gives one that
// passes too.
bool below_limit(Int128 m) { return m < mantissa_limit && m > -mantissa_limit; }

// m * 10^by, when it stays below the mantissa limit.
bool scale_up(Int128 m, int by, Int128& out)
{
    // With nothing to scale, m goes back unchecked against the limit; the sums that call this
    // check their own result instead.
    if (by == 0) {
        out = m;
        return true;
    }
    // The overflow test comes first because the product may not even fit 128 bits. 9 * 10^35 by
    // two places is 9 * 10^37, which fits but is refused by the limit; by eighteen places it
    // overflows. On false, out holds a meaningless number and must not be used.
    return !__builtin_mul_overflow(m, powers[by], &out) && below_limit(out);
}

// A whole result at the width of its type, as the runtime wraps it.
Int128 wrap_to(ValueType type, std::uint64_t r)
{
    // The cast keeps the low bits, and widening back to Int128 then extends by the type's own
    // sign. For Integer, 32767 + 1 arrives as 32768 and becomes -32768; for ULong, 0 - 1 becomes
    // 4294967295. The default covers the 64-bit type.
    switch (type) {
    case ValueType::Integer:
        return static_cast<std::int16_t>(r);
    case ValueType::UInt:
        return static_cast<std::uint16_t>(r);
    case ValueType::Long:
        return static_cast<std::int32_t>(r);
    case ValueType::ULong:
        return static_cast<std::uint32_t>(r);
    default:
        return static_cast<std::int64_t>(r);
    }
}

// The low 64 bits as an unsigned number, so that sums and products on them wrap by definition
// where signed overflow would be undefined.
std::uint64_t bits(Int128 whole) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(whole)); }

// Trailing fractional zeros dropped, as Decimal::normalized() does.
void normalize(Int128& m, int& scale)
{
    if (m == 0) {
        scale = 0;
        return;
    }
    // A mantissa that fits 64 bits is reduced with 64-bit division, which is cheaper than the
    // 128-bit loop below; the outcome is the same. 1250 at 2 places becomes 125 at 1, and 1000 at
    // 2 becomes 10 at 0, because the loop stops once no places are left.
    if (m >= std::numeric_limits<std::int64_t>::min() && m <= std::numeric_limits<std::int64_t>::max()) {
        auto n = static_cast<std::int64_t>(m);
        while (scale > 0 && n % 10 == 0) {
            n /= 10;
            --scale;
        }
        m = n;
        return;
    }
    while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
    }
}

bool is_arithmetic(BinaryOp op)
{
    return op == BinaryOp::Add || op == BinaryOp::Subtract || op == BinaryOp::Multiply || op == BinaryOp::Divide;
}

// Compares without regard to ASCII case, so currentRow matches. Only name is folded: lower must
// already be in lower case.
bool names(std::string_view name, std::string_view lower)
{
    if (name.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

} // namespace

// Returns null on failure, which tells the caller to use the general evaluator for every row.
// Aggregate nodes keep pointers into the tree under root, so that tree has to outlive the compiled
// form.
std::unique_ptr<CompiledExpression> CompiledExpression::compile(const BoundNode& root, std::uint64_t expression)
{
    // A lone constant or column is already as fast as it gets.
    if (root.kind == BoundKind::Constant || root.kind == BoundKind::Column)
        return nullptr;
    auto compiled = std::unique_ptr<CompiledExpression>(new CompiledExpression);
    compiled->m_expression = expression;
    // Operands are added before the node that uses them, so the root ends up last in m_nodes;
    // evaluate() starts from there.
    compiled->add(root);
    if (compiled->m_failed)
        return nullptr;
    return compiled;
}


// Adds the node after its operands and answers its index.
int CompiledExpression::add(const BoundNode& node)
{
    // After one failure the whole expression is given up, so the remaining nodes are not looked
    // at. The index -1 must never be used to reach a node, which is why callers test m_failed
    // before rep_of or type_of.
    if (m_failed)
        return -1;
    auto fail = [this] {
        m_failed = true;
        return -1;
    };
    Node n;
    n.type = node.type;
    if (is_whole_type(node.type))
        n.rep = Rep::Whole;
    else if (node.type == ValueType::Decimal)
        n.rep = Rep::Decimal;
    else if (node.type == ValueType::Double)
        n.rep = Rep::Double;
    else if (node.type == ValueType::Boolean)
        n.rep = Rep::Truth;
    else
        return fail();
    auto rep_of = [this](int index) { return m_nodes[static_cast<std::size_t>(index)].rep; };
    auto type_of = [this](int index) { return m_nodes[static_cast<std::size_t>(index)].type; };
    auto number = [](Rep r) { return r == Rep::Whole || r == Rep::Decimal; };

    switch (node.kind) {
    case BoundKind::Constant: {
        const Value& v = static_cast<const BoundConstant&>(node).value;
        n.op = Op::Constant;
        // Only the flag is set; the type of the null comes from the node.
        if (v.is_null()) {
            n.constant.null = true;
        } else if (n.rep == Rep::Whole) {
            n.constant.m = whole_bits(v);
        } else if (n.rep == Rep::Decimal) {
            n.constant.m = v.as<Decimal>().mantissa();
            n.constant.scale = v.as<Decimal>().scale();
        } else if (n.rep == Rep::Double) {
            n.constant.d = v.as<double>();
        } else {
            n.constant.m = v.as<bool>() ? 1 : 0;
        }
        return add_node(n);
    }
    case BoundKind::Column:
        n.op = Op::Column;
        n.column = static_cast<const BoundName&>(node).index;
        return add_node(n);
    case BoundKind::Negate: {
        const int a = add(*static_cast<const BoundUnary&>(node).operand);
        // negate works in place on the operand's held value and converts nothing, so the operand
        // must already have the result's type.
        if (m_failed || n.rep == Rep::Truth || type_of(a) != n.type)
            return fail();
        n.op = Op::Negate;
        n.a = a;
        return add_node(n);
    }
    case BoundKind::Not: {
        const int a = add(*static_cast<const BoundUnary&>(node).operand);
        if (m_failed || rep_of(a) != Rep::Truth)
            return fail();
        n.op = Op::Not;
        n.a = a;
        return add_node(n);
    }
    case BoundKind::And:
    case BoundKind::Or:
    case BoundKind::Binary: {
        const auto& b = static_cast<const BoundBinary&>(node);
        // Both sides are added before either is judged, and m_failed is tested once for the two.
        const int x = add(*b.lhs);
        const int y = add(*b.rhs);
        if (m_failed)
            return -1;
        const Rep rx = rep_of(x);
        const Rep ry = rep_of(y);
        n.a = x;
        n.b = y;
        if (node.kind != BoundKind::Binary) {
            if (rx != Rep::Truth || ry != Rep::Truth)
                return fail();
            n.op = node.kind == BoundKind::And ? Op::And : Op::Or;
            return add_node(n);
        }
        if (is_comparison(b.op)) {
            // Whole numbers and decimals compare exactly after scaling, and doubles compare with
            // doubles. A mix such as f > 1, a double against a whole number, is left to the
            // general evaluator.
            const bool fits = (number(rx) && number(ry)) || (rx == Rep::Double && ry == Rep::Double);
            if (!fits)
                return fail();
            n.op = Op::Compare;
            n.compare = b.op;
            return add_node(n);
        }
        if (!is_arithmetic(b.op))
            return fail();
        // The operands as the result's type takes them: whole numbers widen, a decimal does not
        // become a double here (that goes through its text).
        bool fits = false;
        switch (n.rep) {
        case Rep::Whole:
            // Division with a whole result is refused here, and arithmetic() depends on it: its
            // whole case takes whatever is neither Add nor Subtract as a multiplication.
            fits = b.op != BinaryOp::Divide && rx == Rep::Whole && ry == Rep::Whole;
            break;
        case Rep::Decimal:
            fits = number(rx) && number(ry);
            break;
        case Rep::Double:
            // A decimal operand fails this test, so je + f is not compiled.
            fits = (rx == Rep::Whole || rx == Rep::Double) && (ry == Rep::Whole || ry == Rep::Double);
            break;
        case Rep::Truth:
            break;
        }
        if (!fits)
            return fail();
        // A whole constant among decimals is the decimal at no places from the start.
        if (n.rep == Rep::Decimal) {
            // In je - 2 the constant 2 becomes the decimal 2 at scale 0, which lets pick() choose
            // decimal_sum. This has to happen before add_node(n), since pick() reads the operands'
            // reps at that moment. The constant's own function stays right, as it just copies the
            // held value whatever its rep.
            for (int operand : {x, y}) {
                Node& k = m_nodes[static_cast<std::size_t>(operand)];
                if (k.op == Op::Constant && k.rep == Rep::Whole) {
                    k.rep = Rep::Decimal;
                    k.type = ValueType::Decimal;
                    k.constant.scale = 0;
                }
            }
        }
        n.op = b.op == BinaryOp::Add        ? Op::Add
               : b.op == BinaryOp::Subtract ? Op::Subtract
               : b.op == BinaryOp::Multiply ? Op::Multiply
                                            : Op::Divide;
        return add_node(n);
    }
    case BoundKind::If: {
        const auto& f = static_cast<const BoundIf&>(node);
        const int c = add(*f.condition);
        const int x = add(*f.then_value);
        const int y = add(*f.else_value);
        if (m_failed || rep_of(c) != Rep::Truth)
            return fail();
        // A branch becomes the type of the whole: a whole number any whole type, a decimal or a
        // double; anything else only as itself.
        for (int branch : {x, y}) {
            const Rep r = rep_of(branch);
            // if(n > 0, n, je) passes because the Long branch can become a decimal; in_type_of()
            // does that conversion at run time. A decimal branch in a double if fails, and so does
            // a whole number in a truth if.
            if (type_of(branch) != n.type && !(r == Rep::Whole && n.rep != Rep::Truth))
                return fail();
        }
        n.op = Op::If;
        n.a = c;
        n.b = x;
        n.c = y;
        // if(isnull(je), 0, je), the commonest computed part of all: the column is read once.
        const Node& test = m_nodes[static_cast<std::size_t>(c)];
        const Node& kept = m_nodes[static_cast<std::size_t>(y)];
        // test.column is set only when isnull was given a bare column, so isnull(je + 1) does not
        // take this path.
        if (test.op == Op::IsNull && test.column >= 0 && kept.op == Op::Column && kept.column == test.column) {
            // The branches change places: for if(isnull(je), 0, je), b is the column je and c the
            // constant 0. The isnull node stays in m_nodes, where if_null never runs it.
            n.op = Op::IfNull;
            n.b = y;
            n.c = x;
        }
        return add_node(n);
    }
    case BoundKind::Aggregate:
        if (n.rep == Rep::Truth)
            return fail();
        n.op = Op::Aggregate;
        // A pointer into the bound tree, not a copy.
        n.aggregate = &static_cast<const BoundAggregate&>(node);
        return add_node(n);
    case BoundKind::Call: {
        const auto& call = static_cast<const BoundCall&>(node);
        // The type is checked as well as the name, because row_number produces a 32-bit whole
        // number and evaluate() wraps it by the node's type.
        if (call.arguments.empty() && n.type == ValueType::Long && names(call.name, "getrow")) {
            n.op = Op::RowNumber;
            return add_node(n);
        }
        if (call.arguments.empty() && n.type == ValueType::Long && names(call.name, "currentrow")) {
            n.op = Op::CurrentRow;
            return add_node(n);
        }
        if (call.arguments.size() == 1 && n.rep == Rep::Truth && names(call.name, "isnull")) {
            n.op = Op::IsNull;
            const BoundNode& operand = *call.arguments[0];
            // A bare column is recorded by index and not added as a node, since add() refuses
            // types such as String. That is how if(isnull(s), 1, 2) compiles for a string column
            // s. Any other operand has to compile in full.
            if (operand.kind == BoundKind::Column)
                n.column = static_cast<const BoundName&>(operand).index; // of any type: only its null counts
            else if ((n.a = add(operand)) < 0)
                return fail();
            return add_node(n);
        }
        return fail();
    }
    default:
        return fail();
    }
}

Value CompiledExpression::evaluate(EvalContext& context, long row, bool& answered) const
{
    Held s;
    const int root = static_cast<int>(m_nodes.size()) - 1;
    answered = eval(root, context, row, s);
    // When a row is handed back, s may be half filled, so nothing is read from it.
    if (!answered)
        return Value();
    const ValueType type = m_nodes.back().type;
    // A held null carries no type, so the root's type is given to it here.
    if (s.null)
        return Value::null(type);
    switch (type) {
    case ValueType::Integer:
        return Value(static_cast<std::int16_t>(s.m));
    case ValueType::UInt:
        return Value(static_cast<std::uint16_t>(s.m));
    case ValueType::Long:
        return Value(static_cast<std::int32_t>(s.m));
    case ValueType::ULong:
        return Value(static_cast<std::uint32_t>(s.m));
    case ValueType::LongLong:
        return Value(static_cast<std::int64_t>(s.m));
    case ValueType::Decimal:
        return Value(Decimal::from_parts(s.m, s.scale));
    case ValueType::Double:
        return Value(s.d);
    // Boolean is what remains, since add() refuses every type without a rep.
    default:
        return Value(s.m != 0);
    }
}

// One function a node, chosen when it is compiled, so that each node calls its operands' functions
// directly instead of every node going through one dispatch.
struct CompiledExpression::Ops {
    static bool run(const CompiledExpression& e, int index, EvalContext& context, long row, Held& out)
    {
        const Node& n = e.m_nodes[static_cast<std::size_t>(index)];
        return n.fn(e, n, context, row, out);
    }

    // Copies the whole Held, so scale and null are replaced along with the number.
    static bool constant(const CompiledExpression&, const Node& n, EvalContext&, long, Held& out)
    {
        out = n.constant;
        return true;
    }

    // The cell read in place from the context's typed column or its stored value when it holds
    // one, else a copy of its value.
    template <Rep R> static bool column(const CompiledExpression&, const Node& n, EvalContext& context, long row, Held& out)
    {
        const EvalContext::StoredColumn stored = context.stored_column(n.column);
        // Rows count from 1 while slot_of counts from 0. The slot is not the row: after a sort,
        // row 1 may lie in the last slot. A row outside the stored range falls through to the
        // context's other two ways of reading.
        if (stored.cells != nullptr && row >= 1 && row <= stored.count)
            return take_stored<R>(n, *stored.cells, stored.slot_of[row - 1], out);
        if (const Value* c = context.column_cell(n.column, row))
            return take<R>(n, *c, out);
        // The value lives only in this scope; take() copies the number out of it.
        const Value v = context.column_value(n.column, row);
        return take<R>(n, v, out);
    }

    template <Rep R> static bool take_stored(const Node& n, const TypedColumn& cells, expr::Slot slot, Held& out)
    {
        // The type is compared before the null, so that a mismatched column goes back to the
        // general evaluator even when the cell is null.
        if (cells.type() != n.type)
            return false; // not the type the node was compiled for: the runtime's promotion decides
        out.null = cells.is_null(slot);
        if (out.null)
            return true;
        // The cell can be read in place only if the column's storage form suits R and this slot
        // has not spilled. Truth values are read from the Whole form. A decimal such as 9 * 10^35
        // does not fit the 64-bit cell and is fetched through get() instead.
        const bool compact = (R == Rep::Double ? cells.form() == TypedColumn::Form::Real
                                               : R == Rep::Decimal ? cells.form() == TypedColumn::Form::Decimal
                                                                   : cells.form() == TypedColumn::Form::Whole) &&
                             !(cells.has_spilled() && cells.spilled(slot));
        if (!compact) {
            const Value v = cells.get(slot);
            return take<R>(n, v, out);
        }
        if constexpr (R == Rep::Whole) {
            out.m = cells.integer(slot);
        } else if constexpr (R == Rep::Decimal) {
            out.m = cells.integer(slot);
            out.scale = cells.decimal_scale(slot);
        } else if constexpr (R == Rep::Double) {
            out.d = cells.real(slot);
        } else {
            out.m = cells.integer(slot) != 0 ? 1 : 0;
        }
        return true;
    }

    template <Rep R> static bool take(const Node& n, const Value& c, Held& out)
    {
        if (c.type() != n.type)
            return false; // not the type the node was compiled for: the runtime's promotion decides
        // On a null the other fields keep whatever they held, so readers must test null before m,
        // d or scale.
        out.null = c.is_null();
        if (out.null)
            return true;
        if constexpr (R == Rep::Whole) {
            out.m = whole_bits(c);
        } else if constexpr (R == Rep::Decimal) {
            // The type check above guarantees that the storage holds a Decimal, and the null check
            // that there is one to read.
            const Decimal& d = *std::get_if<Decimal>(&c.storage());
            out.m = d.mantissa();
            out.scale = d.scale();
        } else if constexpr (R == Rep::Double) {
            out.d = *std::get_if<double>(&c.storage());
        } else {
            out.m = *std::get_if<bool>(&c.storage()) ? 1 : 0;
        }
        return true;
    }

    static bool aggregate(const CompiledExpression& e, const Node& n, EvalContext& context, long row, Held& out)
    {
        // The general evaluator computes the aggregate, with m_expression as the id it is cached
        // under. The result goes through take(), so a value whose type differs from the node's
        // hands the row back.
        const Value v = evaluate_aggregate_node(*n.aggregate, context, e.m_expression, row);
        switch (n.rep) {
        case Rep::Whole:
            return take<Rep::Whole>(n, v, out);
        case Rep::Decimal:
            return take<Rep::Decimal>(n, v, out);
        case Rep::Double:
            return take<Rep::Double>(n, v, out);
        case Rep::Truth:
            break;
        }
        return false;
    }

    static bool row_number(const CompiledExpression&, const Node&, EvalContext&, long row, Held& out)
    {
        out = Held{};
        // getrow() has type Long, so the row is narrowed to 32 bits.
        out.m = static_cast<std::int32_t>(row);
        return true;
    }

    static bool current_row(const CompiledExpression&, const Node&, EvalContext& context, long, Held& out)
    {
        out = Held{};
        out.m = static_cast<std::int32_t>(context.current_row());
        return true;
    }

    static bool is_null(const CompiledExpression& e, const Node& n, EvalContext& context, long row, Held& out)
    {
        bool null = false;
        // A column is asked only whether it is null. Unlike take(), this checks no type, so a cell
        // of another type still gets an answer.
        if (n.column >= 0) {
            const EvalContext::StoredColumn stored = context.stored_column(n.column);
            if (stored.cells != nullptr && row >= 1 && row <= stored.count) {
                null = stored.cells->is_null(stored.slot_of[row - 1]);
            } else {
                const Value* c = context.column_cell(n.column, row);
                null = c != nullptr ? c->is_null() : context.column_value(n.column, row).is_null();
            }
        } else {
            Held operand;
            // A failure inside the operand is not a null. In isnull(je / cb) with cb at zero the
            // row goes back, so that the division error is still reported.
            if (!run(e, n.a, context, row, operand))
                return false;
            null = operand.null;
        }
        out = Held{};
        // The answer is true or false and never unknown, even for a null operand.
        out.m = null ? 1 : 0;
        return true;
    }

    static bool negate(const CompiledExpression& e, const Node& n, EvalContext& context, long row, Held& out)
    {
        if (!run(e, n.a, context, row, out))
            return false;
        if (out.null)
            return true;
        // Unsigned subtraction wraps: negating the Integer -32768 gives 32768, which wrap_to turns
        // back into -32768. A decimal needs no check, its limit being the same on both sides. A
        // double uses the minus sign and not 0 - d, so that 0.0 becomes -0.0.
        if (n.rep == Rep::Whole)
            out.m = wrap_to(n.type, 0 - bits(out.m));
        else if (n.rep == Rep::Decimal)
            out.m = -out.m;
        else
            out.d = -out.d;
        return true;
    }

    // Arithmetic and comparisons: both operands, then the operation on two that are not null.
    static bool binary(const CompiledExpression& e, const Node& n, EvalContext& context, long row, Held& out)
    {
        Held x;
        Held y;
        // The right side runs even when the left is null, so a row whose right side fails is
        // handed back and not answered as null.
        if (!run(e, n.a, context, row, x) || !run(e, n.b, context, row, y))
            return false;
        // Clears the scale too; multiplication by zero in arithmetic() relies on finding m and
        // scale at zero.
        out = Held{};
        if (x.null || y.null) {
            out.null = true; // null, or unknown for a comparison
            return true;
        }
        return n.op == Op::Compare ? e.compare(n, x, y, out) : e.arithmetic(n, x, y, out);
    }

    // Decimal + and - at once, the commonest arithmetic of the grids.
    static bool decimal_sum(const CompiledExpression& e, const Node& n, EvalContext& context, long row, Held& out)
    {
        Held x;
        Held y;
        if (!run(e, n.a, context, row, x) || !run(e, n.b, context, row, y))
            return false;
        out.null = x.null || y.null;
        if (out.null)
            return true;
        Int128 a = x.m;
        Int128 b = y.m;
        const int scale = x.scale > y.scale ? x.scale : y.scale;
        // The side with fewer places is brought up to the other. For 12.50 - 2.5, mantissa 25 at 1
        // place becomes 250 at 2, and 1250 - 250 gives 1000 at 2, which is 10.00.
        if ((x.scale != scale && !scale_up(a, scale - x.scale, a)) || (y.scale != scale && !scale_up(b, scale - y.scale, b)))
            return false;
        // Two mantissas below 10^36 sum to less than 2 * 10^36, far inside 128 bits, so checking
        // the limit after the addition is enough.
        out.m = n.op == Op::Add ? a + b : a - b;
        out.scale = scale;
        return below_limit(out.m);
    }

    static bool logical_not(const CompiledExpression& e, const Node& n, EvalContext& context, long row, Held& out)
    {
        if (!run(e, n.a, context, row, out))
            return false;
        // A null stays null because the flag is left alone: not unknown is unknown. Otherwise 1 -
        // m swaps 0 and 1.
        out.m = out.null ? 0 : 1 - out.m;
        return true;
    }

    // and / or: the right side only when the left one does not decide.
    static bool logical(const CompiledExpression& e, const Node& n, EvalContext& context, long row, Held& out)
    {
        // The value that settles the answer by itself: false for and, true for or.
        const Int128 decides = n.op == Op::And ? 0 : 1;
        if (!run(e, n.a, context, row, out))
            return false;
        // A left side that is null does not decide, so the right side still runs: unknown and
        // false is false, while unknown and true is unknown.
        if (!out.null && out.m == decides)
            return true;
        Held other;
        if (!run(e, n.b, context, row, other))
            return false;
        if (!other.null && other.m == decides) {
            out = other;
            return true;
        }
        out.null = out.null || other.null;
        // Neither side decided, so two known sides both hold the opposite value: true and true
        // gives 1, false or false gives 0.
        out.m = out.null ? 0 : 1 - decides;
        return true;
    }

    static bool if_null(const CompiledExpression& e, const Node& n, EvalContext& context, long row, Held& out)
    {
        const Node& column = e.m_nodes[static_cast<std::size_t>(n.b)];
        if (!column.fn(e, column, context, row, out))
            return false;
        // out still says null at this point; the function of the replacement's node sets the flag
        // anew.
        if (out.null)
            return branch(e, n, n.c, context, row, out);
        in_type_of(n, column, out);
        return true;
    }

    static bool choose(const CompiledExpression& e, const Node& n, EvalContext& context, long row, Held& out)
    {
        // Only the chosen branch runs, so a division by zero in the other one does not hand the
        // row back.
        Held condition;
        if (!run(e, n.a, context, row, condition))
            return false;
        // A null condition is not true: the else branch.
        return branch(e, n, !condition.null && condition.m != 0 ? n.b : n.c, context, row, out);
    }

    static bool branch(const CompiledExpression& e, const Node& n, int index, EvalContext& context, long row, Held& out)
    {
        if (!run(e, index, context, row, out))
            return false;
        in_type_of(n, e.m_nodes[static_cast<std::size_t>(index)], out);
        return true;
    }

    // A branch's value in the type of its if.
    static void in_type_of(const Node& n, const Node& from, Held& value)
    {
        // A null needs no conversion, because its type is taken from the node that uses it.
        // Otherwise the number is refitted: a ULong 4000000000 in an if of type Long becomes
        // -294967296, and in a decimal if it keeps its mantissa with scale 0.
        if (value.null || from.type == n.type)
            return;
        // A whole number (the compiler let nothing else through).
        if (n.rep == Rep::Whole)
            value.m = wrap_to(n.type, bits(value.m));
        else if (n.rep == Rep::Decimal)
            value.scale = 0;
        else
            value.d = static_cast<double>(static_cast<std::int64_t>(value.m));
    }

    // Reads the reps of the operands, so they must already be in m_nodes with their final rep.
    static Fn pick(const CompiledExpression& e, const Node& n)
    {
        switch (n.op) {
        case Op::Constant:
            return constant;
        case Op::Column:
            switch (n.rep) {
            case Rep::Whole:
                return column<Rep::Whole>;
            case Rep::Decimal:
                return column<Rep::Decimal>;
            case Rep::Double:
                return column<Rep::Double>;
            case Rep::Truth:
                return column<Rep::Truth>;
            }
            break;
        case Op::RowNumber:
            return row_number;
        case Op::CurrentRow:
            return current_row;
        case Op::IsNull:
            return is_null;
        case Op::Negate:
            return negate;
        case Op::Add:
        case Op::Subtract:
            // decimal_sum uses the scales of both operands as they stand. With a whole operand the
            // node goes through binary, and arithmetic() takes that side's scale as 0.
            if (n.rep == Rep::Decimal && e.m_nodes[static_cast<std::size_t>(n.a)].rep == Rep::Decimal &&
                e.m_nodes[static_cast<std::size_t>(n.b)].rep == Rep::Decimal)
                return decimal_sum;
            return binary;
        case Op::Multiply:
        case Op::Divide:
        case Op::Compare:
            return binary;
        case Op::Not:
            return logical_not;
        case Op::And:
        case Op::Or:
            return logical;
        case Op::If:
            return choose;
        case Op::IfNull:
            return if_null;
        case Op::Aggregate:
            return aggregate;
        }
        return nullptr;
    }
};

int CompiledExpression::add_node(Node n)
{
    // Nodes refer to each other by index because push_back may move the whole vector; a reference
    // to a node must not be kept across this call.
    n.fn = Ops::pick(*this, n);
    m_nodes.push_back(n);
    return static_cast<int>(m_nodes.size()) - 1;
}

bool CompiledExpression::eval(int index, EvalContext& context, long row, Held& out) const
{
    return Ops::run(*this, index, context, row, out);
}

bool CompiledExpression::arithmetic(const Node& n, const Held& x, const Held& y, Held& out) const
{
    const Rep rx = m_nodes[static_cast<std::size_t>(n.a)].rep;
    const Rep ry = m_nodes[static_cast<std::size_t>(n.b)].rep;
    switch (n.rep) {
    case Rep::Whole: {
        const std::uint64_t a = bits(x.m);
        const std::uint64_t b = bits(y.m);
        // The low 64 bits of a sum, difference or product are the same for signed and unsigned
        // numbers, so one calculation serves all whole types. For Long, 2147483647 + 1 becomes
        // -2147483648.
        out.m = wrap_to(n.type, n.op == Op::Add ? a + b : n.op == Op::Subtract ? a - b : a * b);
        return true;
    }
    case Rep::Double: {
        const double a = rx == Rep::Whole ? static_cast<double>(static_cast<std::int64_t>(x.m)) : x.d;
        const double b = ry == Rep::Whole ? static_cast<double>(static_cast<std::int64_t>(y.m)) : y.d;
        switch (n.op) {
        case Op::Add:
            out.d = a + b;
            return true;
        case Op::Subtract:
            out.d = a - b;
            return true;
        case Op::Multiply:
            out.d = a * b;
            return true;
        default:
            // Division is the one operation left here. The test also catches -0.0; a NaN divisor
            // passes it and gives NaN.
            if (b == 0)
                return false; // division by zero: the general evaluator reports it
            out.d = a / b;
            return true;
        }
    }
    case Rep::Decimal:
        break;
    case Rep::Truth:
        return false;
    }
    // Decimals (a whole number is one at no places).
    Int128 am = x.m;
    Int128 bm = y.m;
    int as = rx == Rep::Decimal ? x.scale : 0;
    int bs = ry == Rep::Decimal ? y.scale : 0;
    switch (n.op) {
    case Op::Add:
    case Op::Subtract: {
        const int scale = as > bs ? as : bs;
        // Reached when one side is whole; two decimals go to decimal_sum. Adding 5 to 12.50 scales
        // 5 to 500 at 2 places and gives 1750 at 2.
        if (!scale_up(am, scale - as, am) || !scale_up(bm, scale - bs, bm))
            return false;
        out.m = n.op == Op::Add ? am + bm : am - bm;
        out.scale = scale;
        return below_limit(out.m);
    }
    case Op::Multiply: {
        // The factors lose their trailing zeros first, which settles the places of the product:
        // 12.50 * 2.5 becomes 125 at 1 times 25 at 1, or 3125 at 2. Without it the result would be
        // 31250 at 3, equal in value but not in places.
        normalize(am, as);
        normalize(bm, bs);
        if (am == 0 || bm == 0)
            return true; // zero at no places
        // Any of the three means the product would have to be rounded to be kept, so the row goes
        // back.
        if (__builtin_mul_overflow(am, bm, &out.m) || !below_limit(out.m) || as + bs > Decimal::max_scale)
            return false;
        // The product is not reduced again: 2.5 * 0.4 is 100 at 2 places, which is 1.00.
        out.scale = as + bs;
        return true;
    }
    default: {
        if (bm == 0)
            return false; // division by zero: the general evaluator reports it
        // Division uses Decimal's own operator, so quotient digits and rounding are the runtime's.
        // An error thrown there becomes a handed-back row, and the general evaluator raises it in
        // its place.
        try {
            const Decimal q = Decimal::from_parts(am, as) / Decimal::from_parts(bm, bs);
            out.m = q.mantissa();
            out.scale = q.scale();
        } catch (const RuntimeError&) {
            return false;
        }
        return true;
    }
    }
}

bool CompiledExpression::compare(const Node& n, const Held& x, const Held& y, Held& out) const
{
    const Rep rx = m_nodes[static_cast<std::size_t>(n.a)].rep;
    const Rep ry = m_nodes[static_cast<std::size_t>(n.b)].rep;
    int c = 0;
    // Testing the left side is enough, since add() lets a double be compared only with a double.
    if (rx == Rep::Double) {
        // NaN has no place in an order, so no value of c could stand for it.
        if (std::isnan(x.d) || std::isnan(y.d))
            return false;
        c = order(x.d, y.d);
    } else {
        const int as = rx == Rep::Decimal ? x.scale : 0;
        const int bs = ry == Rep::Decimal ? y.scale : 0;
        Int128 am = x.m;
        Int128 bm = y.m;
        if (as != bs) {
            const int scale = as > bs ? as : bs;
            // Only 128-bit overflow matters here, not the mantissa limit, because the scaled
            // numbers are compared and never kept. 12.5 against 12.50 compares 1250 with 1250. A
            // mantissa of 9 * 10^35 can take two more places, but a third overflows and hands the
            // row back.
            if (__builtin_mul_overflow(am, powers[scale - as], &am) || __builtin_mul_overflow(bm, powers[scale - bs], &bm))
                return false;
        }
        c = order(am, bm);
    }
    // c carries only the order of the two sides; holds() turns it into the answer for this node's
    // operator.
    out.m = holds(n.compare, c) ? 1 : 0;
    return true;
}

} // namespace rt::expr
