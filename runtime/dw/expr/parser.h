#pragma once
// The parser of the DataWindow expression language. It never throws: an error is recorded with
// its position, an error node takes the place of what could not be read, and the result holds
// the tree together with the first error.

#include "runtime/dw/expr/ast.h"
#include "runtime/dw/expr/limits.h"
#include "runtime/dw/expr/token.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::expr {

struct ExprError {
    std::string message;
    std::size_t position{0}; // byte offset in the expression text
    // "<message> at position <n>", n counted from 1.
    std::string to_string() const;
};

class ParseResult {
public:
    ParseResult(ExprPtr tree, std::optional<ExprError> error) : m_tree(std::move(tree)), m_error(std::move(error)) {}

    bool has_error() const { return m_error.has_value(); }
    // The first error; only when has_error().
    const ExprError& error() const { return *m_error; }
    // The whole tree, with error nodes where reading failed.
    const Expression& tree() const { return *m_tree; }
    ExprPtr take_tree() { return std::move(m_tree); }

private:
    ExprPtr m_tree;
    std::optional<ExprError> m_error;
};

ParseResult parse_expression(std::string_view text);

// One key of a sort text: an expression (usually a column name or #n) and its direction.
struct SortKey {
    ExprPtr expression;
    bool ascending{true};
};

struct SortParseResult {
    std::vector<SortKey> keys;
    std::optional<ExprError> error;
};

// A sort text such as "cp A, js_date D", "#2 a": keys separated by commas, each an expression
// followed by A (ascending) or D (descending), ascending when the letter is left out. An empty
// or all-blank text gives no keys.
SortParseResult parse_sort(std::string_view text);

class Parser {
public:
    explicit Parser(std::string_view text);

    ParseResult parse();
    SortParseResult parse_sort_keys();

private:
    ExprPtr parse_or();
    ExprPtr parse_and();
    ExprPtr parse_not();
    ExprPtr parse_relational();
    ExprPtr parse_additive();
    ExprPtr parse_multiplicative();
    ExprPtr parse_power();
    ExprPtr parse_unary();
    ExprPtr parse_primary();
    ExprPtr parse_call(Token name);
    ExprPtr parse_case(Token name);
    bool parse_range(AggregateRange& range);

    // The token under the cursor; the last token (End or Error) stays current at the end.
    const Token& current() const { return m_tokens[m_index]; }
    const Token& peek_next() const { return m_tokens[std::min(m_index + 1, m_tokens.size() - 1)]; }
    void advance();
    // Consumes a token of `type`, or records "expected <what>" and answers false.
    bool expect(TokenType type, std::string_view what);
    ExprPtr fail(std::size_t position, std::string message);
    // An error for the current token: the lexer's message, or "expected <what>" / "unexpected".
    ExprPtr fail_here(std::string_view expected);
    // The error for text left over after a complete expression.
    void check_end();
    // A binary node, or an error when the tree would grow deeper than max_expression_depth.
    ExprPtr make_binary(std::size_t position, BinaryOp op, ExprPtr lhs, ExprPtr rhs);
    bool failed() const { return m_error.has_value(); }

    std::vector<Token> m_tokens;
    std::size_t m_index{0};
    int m_depth{0};
    std::optional<ExprError> m_error;
};

} // namespace rt::expr
