// Conditions of column-versus-constant comparisons, compiled once and run on the stored cells.

#include "runtime/dw/expr/compiled_condition.h"

#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/expr/fast_form.h"

#include <algorithm>
#include <cstring>
#include <variant>

namespace rt::expr {

// Returns an expression in which node 0 is the root, or null as soon as one part of the tree
// doesn't fit. Construction goes through add(), which records failure in m_failed, so a half-built
// node list never leaves this function.
std::unique_ptr<CompiledCondition> CompiledCondition::compile(const BoundNode& root)
{
    auto compiled = std::unique_ptr<CompiledCondition>(new CompiledCondition);
    compiled->add(root);
    if (compiled->m_failed)
        return nullptr;
    return compiled;
}

// Adds the node (and its operands) and answers its index; the root is node 0.
int CompiledCondition::add(const BoundNode& node)
{
    // After a failure the recursion unwinds without adding more nodes. The -1 may end up in a
    // parent's lhs or rhs, which does no harm because compile() discards the whole object.
    if (m_failed)
        return -1;
    // The slot is reserved before the operands are added, so a parent always has a lower index
    // than its operands. For "a = 1 and b = 2" the And is node 0, the comparisons 1 and 2.
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.emplace_back();
    switch (node.kind) {
    case BoundKind::And:
    case BoundKind::Or: {
        const auto& b = static_cast<const BoundBinary&>(node);
        m_nodes[static_cast<std::size_t>(index)].kind = node.kind == BoundKind::And ? Kind::And : Kind::Or;
        // The operand indexes go through locals, and the node is looked up again afterwards,
        // because each nested add() can grow m_nodes and move its elements. A reference held
        // across these calls would dangle.
        const int lhs = add(*b.lhs);
        const int rhs = add(*b.rhs);
        m_nodes[static_cast<std::size_t>(index)].lhs = lhs;
        m_nodes[static_cast<std::size_t>(index)].rhs = rhs;
        return index;
    }
    case BoundKind::Not: {
        m_nodes[static_cast<std::size_t>(index)].kind = Kind::Not;
        const int operand = add(*static_cast<const BoundUnary&>(node).operand);
        m_nodes[static_cast<std::size_t>(index)].lhs = operand;
        return index;
    }
    case BoundKind::Binary:
        break;
    default:
        m_failed = true;
        return -1;
    }

    const auto& b = static_cast<const BoundBinary&>(node);
    const BoundNode* column = b.lhs.get();
    const BoundNode* constant = b.rhs.get();
    bool column_on_left = true;
    if (column->kind == BoundKind::Constant && constant->kind == BoundKind::Column) {
        // The operator is kept as written and the swap is only remembered. With "5 < col" and a
        // cell of 7, the cell orders above the constant, giving a positive result; its sign is
        // turned before holds() applies the less-than, which then succeeds.
        std::swap(column, constant);
        column_on_left = false;
    }
    if (!is_comparison(b.op) || column->kind != BoundKind::Column || constant->kind != BoundKind::Constant) {
        m_failed = true;
        return -1;
    }
    // Holding a reference is fine from here on, since a comparison adds no further nodes.
    Node& n = m_nodes[static_cast<std::size_t>(index)];
    n.kind = Kind::Compare;
    n.column = static_cast<const BoundName&>(*column).index;
    n.op = b.op;
    n.column_on_left = column_on_left;
    n.constant = static_cast<const BoundConstant&>(*constant).value;
    const ValueType type = column->type;
    const Value& c = n.constant;
    // Form is chosen from the column's static type and the constant's type. Whatever matches no
    // case below keeps the General default, so leaving a case out costs speed, not correctness.
    if (c.is_null())
        n.form = Form::General;
    else if (is_whole_type(type) && is_whole_type(c.type())) {
        n.form = Form::Whole;
        n.whole = whole_bits(c);
    } else if (type == ValueType::Decimal && (is_whole_type(c.type()) || c.type() == ValueType::Decimal)) {
        const Decimal d = is_whole_type(c.type()) ? Decimal(whole_bits(c)) : c.as<Decimal>();
        // Exact at every scale from the constant's own, while the mantissa stays far inside 128 bits.
        const Int128 limit = static_cast<Int128>(1'000'000'000'000'000'000LL) * 100;
        // A larger constant stays in General form, because the table below multiplies the mantissa
        // by ten for each further scale.
        if (d.mantissa() < limit && d.mantissa() > -limit) {
            n.form = Form::Decimal;
            n.exact_from = d.scale();
            Int128 m = d.mantissa();
            // Fills one mantissa per scale, so that a cell is compared as a plain integer without
            // rescaling. A constant with mantissa 15 at scale 1 gives 15 at scale 1, 150 at 2 and
            // 1500 at 3; entries below exact_from stay zero and must not be read.
            for (int s = d.scale(); s <= Decimal::max_scale; ++s, m *= 10)
                n.mantissa[static_cast<std::size_t>(s)] = m;
        }
    } else if (type == ValueType::String && c.type() == ValueType::String) {
        n.form = Form::Text;
    } else if ((type == ValueType::Date || type == ValueType::Time || type == ValueType::DateTime) &&
               c.type() == type && TypedColumn::moment_key(c, n.whole)) {
        // Reached only when moment_key() succeeded and left the constant's key in n.whole;
        // otherwise the node stays General.
        n.form = Form::Moment;
    }
    return index;
}

// The and / or / not above the comparisons, each stopping as soon as one side decides;
// `leaf(index, node)` answers a comparison.
template <typename Leaf> Truth CompiledCondition::walk(int index, const Leaf& leaf) const
{
    const Node& n = m_nodes[static_cast<std::size_t>(index)];
    switch (n.kind) {
    case Kind::And: {
        const Truth a = walk(n.lhs, leaf);
        // Only False settles an and. Unknown has to go on to the right side, because Unknown and
        // False is False while Unknown and True is Unknown.
        if (a == Truth::False)
            return a;
        return logical_and(a, walk(n.rhs, leaf));
    }
    case Kind::Or: {
        const Truth a = walk(n.lhs, leaf);
        // The mirror case: only True settles an or, and an Unknown left side can still become
        // True.
        if (a == Truth::True)
            return a;
        return logical_or(a, walk(n.rhs, leaf));
    }
    case Kind::Not:
        return logical_not(walk(n.lhs, leaf));
    case Kind::Compare:
        break;
    }
    return leaf(index, n);
}

// Works for one row without any preparation, trying three sources in turn: a cell the context can
// point at, the typed column, and last the value the context computes for that row.
Truth CompiledCondition::evaluate(int index, EvalContext& context, long row) const
{
    return walk(index, [&](int, const Node& n) {
        if (const Value* cell = context.column_cell(n.column, row))
            return compare(n, *cell);
        const EvalContext::StoredColumn stored = context.stored_column(n.column);
        // Rows count from 1 while slot_of counts from 0, and a row outside the stored range falls
        // through to column_value().
        if (stored.cells != nullptr && row >= 1 && row <= stored.count)
            return compare_stored(n, *stored.cells, stored.slot_of[row - 1]);
        return compare(n, context.column_value(n.column, row));
    });
}

bool CompiledCondition::stored_columns(EvalContext& context, Columns& columns) const
{
    // The entries run parallel to m_nodes, so those of and, or and not stay empty and must not be
    // dereferenced.
    columns.assign(m_nodes.size(), {});
    const long count = context.row_count();
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i].kind != Kind::Compare)
            continue;
        columns[i] = context.stored_column(m_nodes[i].column);
        // Requiring at least row_count() stored rows here lets the passes index slot_of without a
        // bounds check for each row. One unsuitable column sends the whole pass to the row-by-row
        // path.
        if (columns[i].cells == nullptr || columns[i].count < count)
            return false;
    }
    return true;
}

// Needs columns filled by a successful stored_columns() call and a row within 1..row_count();
// neither is checked here.
Truth CompiledCondition::evaluate_stored(int index, const Columns& columns, long row) const
{
    return walk(index, [&](int at, const Node& n) {
        const EvalContext::StoredColumn& c = columns[static_cast<std::size_t>(at)];
        return compare_stored(n, *c.cells, c.slot_of[row - 1]);
    });
}

namespace {

// The first row from `first` to `last` (backwards when first > last, clamped to 1..count) for
// which `holds(row)`; 0 when none.
template <typename Holds> long first_row(long first, long last, long count, const Holds& holds)
{
    if (first <= last) {
        // With 5 rows, a search from 0 to 9 visits 1 to 5.
        for (long row = std::max(first, 1L); row <= std::min(last, count); ++row)
            if (holds(row))
                return row;
        return 0;
    }
    // With 5 rows, a search from 10 to 3 visits 5, 4, 3.
    for (long row = std::min(first, count); row >= std::max(last, 1L); --row)
        if (holds(row))
            return row;
    return 0;
}

} // namespace

// A condition that is one comparison, on a column without cells kept whole, gets its test
// inlined into the loop over the rows: `run(test)` with test(slot) answering whether it holds.
template <typename Run> bool CompiledCondition::with_single_test(const Columns& columns, const Run& run) const
{
    // Returns false without having called run, so the caller can still take the general pass. True
    // means only that run was called, not that a row matched.
    if (m_nodes.size() != 1 || m_nodes[0].kind != Kind::Compare)
        return false;
    const Node& n = m_nodes[0];
    const TypedColumn& cells = *columns[0].cells;
    if (cells.has_spilled())
        return false;
    // Turns the ordering round when the constant was written on the left.
    const int sign = n.column_on_left ? 1 : -1;
    switch (n.form) {
    case Form::Text:
        if (cells.form() != TypedColumn::Form::Text)
            return false;
        if (n.op == BinaryOp::Equal) {
            const std::string_view k = n.constant.as_string();
            // A null cell answers false here although the comparison is Unknown. That loses
            // nothing, because a lone comparison has no not above it and callers ask only whether
            // the condition is true.
            run([&cells, k](Slot s) { return !cells.is_null(s) && cells.text(s) == k; });
            return true;
        }
        run([&cells, &n, sign](Slot s) {
            return !cells.is_null(s) && holds(n.op, sign * compare_bytes(cells.text(s), n.constant.as_string()));
        });
        return true;
    case Form::Whole:
    case Form::Moment:
        // The form is checked once ahead of the loop, since it belongs to the column and not to
        // the single cell.
        if (cells.form() != (n.form == Form::Whole ? TypedColumn::Form::Whole : TypedColumn::Form::Moment) ||
            (n.form == Form::Moment && cells.type() != n.constant.type()))
            return false;
        run([&cells, &n, sign](Slot s) { return !cells.is_null(s) && holds(n.op, sign * order(cells.integer(s), n.whole)); });
        return true;
    case Form::Decimal:
        if (cells.form() != TypedColumn::Form::Decimal)
            return false;
        run([&cells, &n, sign, this](Slot s) {
            if (cells.is_null(s))
                return false;
            const int scale = cells.decimal_scale(s);
            // The constant has no exact mantissa at this scale. With a constant of mantissa 125 at
            // scale 2, a cell at scale 1 takes the slower comparison.
            if (scale < n.exact_from)
                return is_true(compare_stored(n, cells, s));
            return holds(n.op, sign * order(static_cast<Int128>(cells.integer(s)), n.mantissa[static_cast<std::size_t>(scale)]));
        });
        return true;
    case Form::General:
        break;
    }
    return false;
}

long CompiledCondition::find_row(EvalContext& context, long first, long last) const
{
    const long count = context.row_count();
    if (count <= 0)
        return 0;
    Columns columns;
    if (!stored_columns(context, columns))
        return first_row(first, last, count, [&](long row) { return is_true(evaluate(0, context, row)); });
    long found = 0;
    // Null when the root is an and, or or not, but it is read only inside the test, which exists
    // only when node 0 is a comparison.
    const Slot* slot_of = columns[0].slot_of;
    if (with_single_test(columns, [&](const auto& test) {
            // found stays 0 when no row matches, and that is then the answer, with no second pass.
            found = first_row(first, last, count, [&](long row) { return test(slot_of[row - 1]); });
        }))
        return found;
    return first_row(first, last, count, [&](long row) { return is_true(evaluate_stored(0, columns, row)); });
}

std::vector<char> CompiledCondition::holds_for_rows(EvalContext& context) const
{
    const long count = context.row_count();
    // A negative row count gives an empty result. Entry 0 belongs to row 1, and Unknown counts as
    // not holding.
    std::vector<char> pass(static_cast<std::size_t>(std::max(count, 0L)), 0);
    Columns columns;
    if (!stored_columns(context, columns)) {
        for (long row = 1; row <= count; ++row)
            pass[static_cast<std::size_t>(row - 1)] = is_true(evaluate(0, context, row)) ? 1 : 0;
        return pass;
    }
    const Slot* slot_of = columns[0].slot_of;
    if (with_single_test(columns, [&](const auto& test) {
            for (long row = 0; row < count; ++row)
                pass[static_cast<std::size_t>(row)] = test(slot_of[row]) ? 1 : 0;
        }))
        return pass;
    for (long row = 1; row <= count; ++row)
        pass[static_cast<std::size_t>(row - 1)] = is_true(evaluate_stored(0, columns, row)) ? 1 : 0;
    return pass;
}

Truth CompiledCondition::compare_stored(const Node& n, const TypedColumn& cells, Slot slot) const
{
    if (cells.is_null(slot))
        return Truth::Unknown;
    // Must come before the typed reads below: a cell kept whole is compared through its full
    // value.
    if (cells.has_spilled() && cells.spilled(slot))
        return compare(n, cells.get(slot));
    int c = 0;
    switch (n.form) {
    case Form::Whole:
        if (cells.form() != TypedColumn::Form::Whole)
            return compare(n, cells.get(slot));
        c = order(cells.integer(slot), n.whole);
        break;
    case Form::Moment:
        if (cells.form() != TypedColumn::Form::Moment || cells.type() != n.constant.type())
            return compare(n, cells.get(slot));
        c = order(cells.integer(slot), n.whole);
        break;
    case Form::Decimal: {
        const int scale = cells.decimal_scale(slot);
        if (cells.form() != TypedColumn::Form::Decimal || scale < n.exact_from)
            return compare(n, cells.get(slot));
        c = order(static_cast<Int128>(cells.integer(slot)), n.mantissa[static_cast<std::size_t>(scale)]);
        break;
    }
    case Form::Text: {
        if (cells.form() != TypedColumn::Form::Text)
            return compare(n, cells.get(slot));
        const std::string_view s = cells.text(slot);
        const std::string& k = n.constant.as_string();
        // Equality needs only zero or non-zero, so differing lengths decide without looking at the
        // bytes. The 1 says nothing about order, and negating it below changes nothing for these
        // two operators.
        if (n.op == BinaryOp::Equal || n.op == BinaryOp::NotEqual)
            c = s.size() == k.size() && std::memcmp(s.data(), k.data(), k.size()) == 0 ? 0 : 1;
        else
            c = compare_bytes(s, k);
        break;
    }
    case Form::General:
        return compare(n, cells.get(slot));
    }
    return truth(holds(n.op, n.column_on_left ? c : -c));
}

// Compares a full value instead of a typed slot, and is also where compare_stored() sends the
// cells it can't read directly. A null cell is Unknown whatever the constant is.
Truth CompiledCondition::compare(const Node& n, const Value& cell) const
{
    if (cell.is_null())
        return Truth::Unknown;
    int c = 0;
    switch (n.form) {
    case Form::Whole:
        // The form was picked from the column's static type, so the type of the actual value is
        // tested again before the prepared constant is used.
        if (!is_whole_type(cell.type()))
            goto general;
        c = order(whole_bits(cell), n.whole);
        break;
    case Form::Decimal: {
        const Decimal* d = std::get_if<Decimal>(&cell.storage());
        if (d == nullptr || d->scale() < n.exact_from)
            goto general;
        c = order(d->mantissa(), n.mantissa[static_cast<std::size_t>(d->scale())]);
        break;
    }
    case Form::Moment: {
        std::int64_t key = 0;
        if (cell.type() != n.constant.type() || !TypedColumn::moment_key(cell, key))
            goto general;
        c = order(key, n.whole);
        break;
    }
    case Form::Text: {
        const std::string* s = std::get_if<std::string>(&cell.storage());
        if (s == nullptr)
            goto general;
        const std::string& k = n.constant.as_string();
        if (n.op == BinaryOp::Equal || n.op == BinaryOp::NotEqual)
            c = s->size() == k.size() && std::memcmp(s->data(), k.data(), k.size()) == 0 ? 0 : 1;
        else
            c = compare_bytes(*s, k);
        break;
    }
    case Form::General:
        goto general;
    }
    return truth(holds(n.op, n.column_on_left ? c : -c));
general:
    // The operands go back into their written order here, so the operator applies as it stands and
    // no sign is turned.
    return n.column_on_left ? compare_with(n.op, cell, n.constant) : compare_with(n.op, n.constant, cell);
}

} // namespace rt::expr
