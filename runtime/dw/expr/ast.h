#pragma once
// The parsed tree of a DataWindow expression, as it was written: names are not resolved yet.
// Nodes are immutable once built; every node prints back as expression text (to_string) that
// parses to an equal tree, and two trees compare equal when they mean the same text (names and
// keywords without regard to letter case).

#include "runtime/core/value.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt::expr {

enum class ExprKind : std::uint8_t { Literal, Name, ColumnNumber, Unary, Binary, Call, Case, Error };

enum class UnaryOp : std::uint8_t { Negate, Not };

enum class BinaryOp : std::uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Like,
    And,
    Or,
};

std::string_view binary_op_text(BinaryOp op);
bool is_comparison(BinaryOp op); // = <> < <= > >=

// The rows an aggregate runs over: "for all", "for group n", "for page"; None when the call
// names no range (the binder then uses its default, normally all rows).
enum class RangeKind : std::uint8_t { None, All, Group, Page };

struct AggregateRange {
    RangeKind kind{RangeKind::None};
    int level{0}; // group level, 1 = outermost
    bool distinct{false};
    friend bool operator==(const AggregateRange&, const AggregateRange&) = default;
};

class Expression;
using ExprPtr = std::unique_ptr<Expression>;

class Expression {
public:
    virtual ~Expression() = default;
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    ExprKind kind() const { return m_kind; }
    // Byte offset of the node's first token in the expression text.
    std::size_t position() const { return m_position; }
    // Nesting depth of the subtree (a leaf is 1).
    int depth() const { return m_depth; }

    virtual std::string to_string() const = 0;
    virtual bool equals(const Expression& other) const = 0;
    friend bool operator==(const Expression& a, const Expression& b) { return a.equals(b); }

protected:
    Expression(ExprKind kind, std::size_t position, int depth) : m_kind(kind), m_position(position), m_depth(depth) {}

private:
    ExprKind m_kind;
    std::size_t m_position;
    int m_depth;
};

class LiteralExpression final : public Expression {
public:
    // `text` is the constant as written (digits of a number, a date); a string prints quoted.
    LiteralExpression(std::size_t position, Value value, std::string text)
        : Expression(ExprKind::Literal, position, 1), m_value(std::move(value)), m_text(std::move(text)) {}
    const Value& value() const { return m_value; }
    std::string to_string() const override;
    bool equals(const Expression& other) const override;

private:
    Value m_value;
    std::string m_text;
};

// A column or computed field by name (a graph's "seriescount" and the like too).
class NameExpression final : public Expression {
public:
    NameExpression(std::size_t position, std::string name) : Expression(ExprKind::Name, position, 1), m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }
    std::string to_string() const override { return m_name; }
    bool equals(const Expression& other) const override;

private:
    std::string m_name;
};

// A column by its number: #3.
class ColumnNumberExpression final : public Expression {
public:
    ColumnNumberExpression(std::size_t position, int number)
        : Expression(ExprKind::ColumnNumber, position, 1), m_number(number) {}
    int number() const { return m_number; }
    std::string to_string() const override { return "#" + std::to_string(m_number); }
    bool equals(const Expression& other) const override;

private:
    int m_number;
};

class UnaryExpression final : public Expression {
public:
    UnaryExpression(std::size_t position, UnaryOp op, ExprPtr operand)
        : Expression(ExprKind::Unary, position, operand->depth() + 1), m_op(op), m_operand(std::move(operand)) {}
    UnaryOp op() const { return m_op; }
    const Expression& operand() const { return *m_operand; }
    std::string to_string() const override;
    bool equals(const Expression& other) const override;

private:
    UnaryOp m_op;
    ExprPtr m_operand;
};

class BinaryExpression final : public Expression {
public:
    BinaryExpression(std::size_t position, BinaryOp op, ExprPtr lhs, ExprPtr rhs)
        : Expression(ExprKind::Binary, position, std::max(lhs->depth(), rhs->depth()) + 1), m_op(op),
          m_lhs(std::move(lhs)), m_rhs(std::move(rhs)) {}
    BinaryOp op() const { return m_op; }
    const Expression& lhs() const { return *m_lhs; }
    const Expression& rhs() const { return *m_rhs; }
    std::string to_string() const override;
    bool equals(const Expression& other) const override;

private:
    BinaryOp m_op;
    ExprPtr m_lhs;
    ExprPtr m_rhs;
};

// A function call; for an aggregate the range follows the argument: sum(x for group 1).
class CallExpression final : public Expression {
public:
    CallExpression(std::size_t position, std::string name, std::vector<ExprPtr> arguments, AggregateRange range);
    const std::string& name() const { return m_name; }
    const std::vector<ExprPtr>& arguments() const { return m_arguments; }
    const AggregateRange& range() const { return m_range; }
    std::string to_string() const override;
    bool equals(const Expression& other) const override;

private:
    std::string m_name;
    std::vector<ExprPtr> m_arguments;
    AggregateRange m_range;
};

// One test of a case arm: a value (x = v), a range (v to w), or a comparison (is <= v).
struct WhenItem {
    enum class Kind : std::uint8_t { Value, Range, Compare };
    Kind kind{Kind::Value};
    BinaryOp compare{BinaryOp::Equal}; // for Compare
    ExprPtr value;
    ExprPtr upper; // for Range
};

struct WhenArm {
    std::vector<WhenItem> items;
    ExprPtr result;
};

// case(x when a then r1 when is > b then r2 when c to d, e then r3 else r4)
class CaseExpression final : public Expression {
public:
    CaseExpression(std::size_t position, ExprPtr subject, std::vector<WhenArm> arms, ExprPtr else_result);
    const Expression& subject() const { return *m_subject; }
    const std::vector<WhenArm>& arms() const { return m_arms; }
    // Null when the case has no else.
    const Expression* else_result() const { return m_else.get(); }
    std::string to_string() const override;
    bool equals(const Expression& other) const override;

private:
    ExprPtr m_subject;
    std::vector<WhenArm> m_arms;
    ExprPtr m_else;
};

// Stands where the parser met an error, so the tree stays whole.
class ErrorExpression final : public Expression {
public:
    ErrorExpression(std::size_t position, std::string message)
        : Expression(ExprKind::Error, position, 1), m_message(std::move(message)) {}
    const std::string& message() const { return m_message; }
    std::string to_string() const override { return "<error: " + m_message + ">"; }
    bool equals(const Expression& other) const override;

private:
    std::string m_message;
};

} // namespace rt::expr
