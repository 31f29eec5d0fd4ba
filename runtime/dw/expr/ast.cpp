// Printing and comparison of parsed expression trees. Printing puts parentheses only where the
// operators' precedence needs them, so the text parses back to the same tree.

#include "runtime/dw/expr/ast.h"

#include "runtime/dw/expr/lexer.h"

#include "runtime/core/text.h"

namespace rt::expr {

namespace {

// Binding strength, weakest first: or, and, not, comparisons and like, + -, * /, ^, unary minus,
// operands.
enum Precedence : int { Or = 1, And, Not, Relational, Additive, Multiplicative, Power, Negation, Primary };

// Comparisons and like share the default, so a new operator lands at that strength unless it gets
// a case of its own.
int precedence_of(BinaryOp op)
{
    switch (op) {
    case BinaryOp::Or:
        return Or;
    case BinaryOp::And:
        return And;
    case BinaryOp::Add:
    case BinaryOp::Subtract:
        return Additive;
    case BinaryOp::Multiply:
    case BinaryOp::Divide:
        return Multiplicative;
    case BinaryOp::Power:
        return Power;
    default:
        return Relational;
    }
}

// Names, literals, calls and case expressions count as operands and never get parentheses from
// operand_text; calls and cases carry their own brackets.
int precedence_of(const Expression& e)
{
    switch (e.kind()) {
    case ExprKind::Binary:
        return precedence_of(static_cast<const BinaryExpression&>(e).op());
    case ExprKind::Unary:
        return static_cast<const UnaryExpression&>(e).op() == UnaryOp::Not ? Not : Negation;
    default:
        return Primary;
    }
}

// `e` printed, in parentheses when it binds less tightly than `needed`.
std::string operand_text(const Expression& e, int needed)
{
    std::string s = e.to_string();
    // For (a + b) * c the sum has strength 5 and the product needs 6, so the parentheses return;
    // in a * b + c the product's 6 meets the needed 5 and prints bare.
    return precedence_of(e) < needed ? "(" + s + ")" : s;
}

bool same_name(std::string_view a, std::string_view b) { return lower(a) == lower(b); }

// For parts that may be absent, the else result and a range's upper bound: two absent parts are
// equal, and one absent part differs from one present. Neither pointer is dereferenced before that
// is settled.
bool same(const ExprPtr& a, const ExprPtr& b)
{
    if (!a || !b)
        return !a && !b;
    return a->equals(*b);
}

// Each piece starts with a blank because the text is appended straight after the last argument, as
// in sum(x for group 1 distinct). With no range named the result is empty, unless distinct is set.
std::string range_text(const AggregateRange& r)
{
    std::string s;
    switch (r.kind) {
    case RangeKind::None:
        break;
    case RangeKind::All:
        s = " for all";
        break;
    case RangeKind::Group:
        s = " for group " + std::to_string(r.level);
        break;
    case RangeKind::Page:
        s = " for page";
        break;
    }
    if (r.distinct)
        s += " distinct";
    return s;
}

} // namespace

std::string_view binary_op_text(BinaryOp op)
{
    switch (op) {
    case BinaryOp::Add:
        return "+";
    case BinaryOp::Subtract:
        return "-";
    case BinaryOp::Multiply:
        return "*";
    case BinaryOp::Divide:
        return "/";
    case BinaryOp::Power:
        return "^";
    case BinaryOp::Equal:
        return "=";
    case BinaryOp::NotEqual:
        return "<>";
    case BinaryOp::Less:
        return "<";
    case BinaryOp::LessEqual:
        return "<=";
    case BinaryOp::Greater:
        return ">";
    case BinaryOp::GreaterEqual:
        return ">=";
    case BinaryOp::Like:
        return "like";
    case BinaryOp::And:
        return "and";
    case BinaryOp::Or:
        return "or";
    }
    // Every enumerator returns above, so only a value outside the enumeration gets here.
    return "?";
}

// Like is left out, although precedence_of gives it the same strength as these six.
bool is_comparison(BinaryOp op)
{
    switch (op) {
    case BinaryOp::Equal:
    case BinaryOp::NotEqual:
    case BinaryOp::Less:
    case BinaryOp::LessEqual:
    case BinaryOp::Greater:
    case BinaryOp::GreaterEqual:
        return true;
    default:
        return false;
    }
}

// A string is quoted again from its value; other constants, a null string among them, print the
// text they were written with. The null test comes before as_string reads the value.
std::string LiteralExpression::to_string() const
{
    if (m_value.type() == ValueType::String && !m_value.is_null())
        return quote_string(m_value.as_string());
    return m_text;
}

// Only the values count: m_text takes no part, so two spellings of equal values compare equal.
bool LiteralExpression::equals(const Expression& other) const
{
    return other.kind() == ExprKind::Literal && static_cast<const LiteralExpression&>(other).m_value == m_value;
}

bool NameExpression::equals(const Expression& other) const
{
    return other.kind() == ExprKind::Name && same_name(static_cast<const NameExpression&>(other).m_name, m_name);
}

bool ColumnNumberExpression::equals(const Expression& other) const
{
    return other.kind() == ExprKind::ColumnNumber && static_cast<const ColumnNumberExpression&>(other).m_number == m_number;
}

std::string UnaryExpression::to_string() const
{
    // The operand may be a comparison without parentheses: not a = b prints bare, while not (a and
    // b) keeps them, as and binds less tightly than not. Below, -(a ^ b) keeps them too, since
    // negation is stronger than the power.
    if (m_op == UnaryOp::Not)
        return "not " + operand_text(*m_operand, Not);
    return "-" + operand_text(*m_operand, Negation);
}

bool UnaryExpression::equals(const Expression& other) const
{
    // The kind has to match before the cast, which checks nothing itself. Like the other equals
    // methods, this one ignores the position, so the same expression found at two places in a text
    // is equal.
    if (other.kind() != ExprKind::Unary)
        return false;
    const auto& o = static_cast<const UnaryExpression&>(other);
    return o.m_op == m_op && o.m_operand->equals(*m_operand);
}

std::string BinaryExpression::to_string() const
{
    // With a - (b - c), p is 5 and the right side needs 6, so the inner difference keeps its
    // parentheses; (a - b) - c needs only 5 on the left and prints as a - b - c.
    int p = precedence_of(m_op);
    // Operators group to the left: a right operand of the same strength needs parentheses.
    return operand_text(*m_lhs, p) + " " + std::string(binary_op_text(m_op)) + " " + operand_text(*m_rhs, p + 1);
}

bool BinaryExpression::equals(const Expression& other) const
{
    if (other.kind() != ExprKind::Binary)
        return false;
    const auto& o = static_cast<const BinaryExpression&>(other);
    // Operands are compared side by side, so a + b and b + a are different trees.
    return o.m_op == m_op && o.m_lhs->equals(*m_lhs) && o.m_rhs->equals(*m_rhs);
}

CallExpression::CallExpression(std::size_t position, std::string name, std::vector<ExprPtr> arguments, AggregateRange range)
    : Expression(ExprKind::Call, position,
                 [&] {
                     // The depth is worked out while the base class is initialised, before the
                     // members move the arguments away. f() has depth 1, and f(a, b + 1) has 3,
                     // because b + 1 is already 2.
                     int d = 0;
                     for (const auto& a : arguments)
                         d = std::max(d, a->depth());
                     return d + 1;
                 }()),
      m_name(std::move(name)), m_arguments(std::move(arguments)), m_range(range)
{
}

std::string CallExpression::to_string() const
{
    std::string s = m_name + "(";
    for (std::size_t i = 0; i < m_arguments.size(); ++i) {
        if (i > 0)
            s += ", ";
        s += m_arguments[i]->to_string();
    }
    return s + range_text(m_range) + ")";
}

bool CallExpression::equals(const Expression& other) const
{
    if (other.kind() != ExprKind::Call)
        return false;
    const auto& o = static_cast<const CallExpression&>(other);
    // The range is compared as written: sum(x) and sum(x for all) differ, even if binding later
    // gives them the same rows. Equal sizes are needed before the loop indexes both lists.
    if (!same_name(o.m_name, m_name) || o.m_range != m_range || o.m_arguments.size() != m_arguments.size())
        return false;
    for (std::size_t i = 0; i < m_arguments.size(); ++i)
        if (!o.m_arguments[i]->equals(*m_arguments[i]))
            return false;
    return true;
}

CaseExpression::CaseExpression(std::size_t position, ExprPtr subject, std::vector<WhenArm> arms, ExprPtr else_result)
    : Expression(ExprKind::Case, position,
                 [&] {
                     // The subject, each arm's result and each item's value must not be null, as
                     // they are read without a test; only upper and the else result may be
                     // missing. This too runs before the constructor's arguments are moved into
                     // the members.
                     int d = subject->depth();
                     for (const auto& arm : arms) {
                         d = std::max(d, arm.result->depth());
                         for (const auto& item : arm.items) {
                             d = std::max(d, item.value->depth());
                             if (item.upper)
                                 d = std::max(d, item.upper->depth());
                         }
                     }
                     if (else_result)
                         d = std::max(d, else_result->depth());
                     return d + 1;
                 }()),
      m_subject(std::move(subject)), m_arms(std::move(arms)), m_else(std::move(else_result))
{
}

std::string CaseExpression::to_string() const
{
    std::string s = "case(" + m_subject->to_string();
    for (const auto& arm : m_arms) {
        s += " when ";
        for (std::size_t i = 0; i < arm.items.size(); ++i) {
            const WhenItem& item = arm.items[i];
            if (i > 0)
                s += ", ";
            switch (item.kind) {
            case WhenItem::Kind::Value:
                // Tests weaker than a sum, such as comparisons, like, not, and, or, are put in
                // parentheses, so when (a = b) cannot be confused with the arm's own words. Sums
                // and products stay bare: a + 1 to b * 2.
                s += operand_text(*item.value, Additive);
                break;
            case WhenItem::Kind::Range:
                s += operand_text(*item.value, Additive) + " to " + operand_text(*item.upper, Additive);
                break;
            case WhenItem::Kind::Compare:
                s += "is " + std::string(binary_op_text(item.compare)) + " " + operand_text(*item.value, Additive);
                break;
            }
        }
        // Results need no parentheses, being closed off by the next when, the else or the final
        // bracket.
        s += " then " + arm.result->to_string();
    }
    if (m_else)
        s += " else " + m_else->to_string();
    return s + ")";
}

bool CaseExpression::equals(const Expression& other) const
{
    if (other.kind() != ExprKind::Case)
        return false;
    const auto& o = static_cast<const CaseExpression&>(other);
    if (!o.m_subject->equals(*m_subject) || !same(o.m_else, m_else) || o.m_arms.size() != m_arms.size())
        return false;
    // Arms and their items are matched by position, so the same arms in another order make an
    // unequal case.
    for (std::size_t i = 0; i < m_arms.size(); ++i) {
        const WhenArm& a = m_arms[i];
        const WhenArm& b = o.m_arms[i];
        if (a.items.size() != b.items.size() || !a.result->equals(*b.result))
            return false;
        for (std::size_t j = 0; j < a.items.size(); ++j) {
            const WhenItem& x = a.items[j];
            const WhenItem& y = b.items[j];
            // The operator counts only for Compare items; in the other kinds the field has no
            // meaning and a difference in it is ignored.
            if (x.kind != y.kind || (x.kind == WhenItem::Kind::Compare && x.compare != y.compare) ||
                !same(x.value, y.value) || !same(x.upper, y.upper))
                return false;
        }
    }
    return true;
}

bool ErrorExpression::equals(const Expression& other) const
{
    return other.kind() == ExprKind::Error && static_cast<const ErrorExpression&>(other).m_message == m_message;
}

} // namespace rt::expr
