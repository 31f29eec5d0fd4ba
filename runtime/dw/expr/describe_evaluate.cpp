// Describe's Evaluate item: reads "Evaluate('expr', row)", compiles the expression against the
// DataWindow's names and answers the value as text, or "!" when anything fails.

#include "runtime/dw/expr/describe_evaluate.h"

#include "runtime/dw/expr/binder.h"
#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/expr/lexer.h"

#include "runtime/core/error.h"
#include "runtime/core/format.h"

namespace rt::expr {

// Walks the tokens with one cursor and gives nullopt at the first that does not fit. "Evaluate('a
// + b', -1)" gives row -1; the expression itself is not parsed here.
std::optional<EvaluateRequest> parse_evaluate_request(std::string_view text)
{
    std::vector<Token> t = tokenize(text);
    // evaluate ( 'expression' , [-] row ) end
    std::size_t i = 0;
    // The bounds check lets each step ask for a token even when the list has run out.
    auto at = [&](TokenType type) { return i < t.size() && t[i].is(type); };
    if (!(i < t.size() && t[i].is_word("evaluate")))
        return std::nullopt;
    ++i;
    if (!at(TokenType::LeftParen))
        return std::nullopt;
    ++i;
    if (!at(TokenType::String))
        return std::nullopt;
    EvaluateRequest request;
    request.expression = t[i++].text;
    if (!at(TokenType::Comma))
        return std::nullopt;
    ++i;
    // The sign is a token of its own, so it is remembered here and applied once the number is
    // read.
    bool negative = at(TokenType::Minus);
    if (negative)
        ++i;
    // The type is tested before as<std::int32_t>() reads the value; a number of another type is
    // refused.
    if (!at(TokenType::Number) || t[i].value.type() != ValueType::Long)
        return std::nullopt;
    request.row = t[i++].value.as<std::int32_t>();
    if (negative)
        request.row = -request.row;
    if (!at(TokenType::RightParen))
        return std::nullopt;
    ++i;
    // Anything after the closing parenthesis makes the request invalid.
    if (!at(TokenType::End))
        return std::nullopt;
    return request;
}

// Compiles anew on each call, with default options, so the result may be of any type. Binding
// reports its errors in the result while evaluation throws, hence two ways to "!".
std::string describe_evaluate(const EvaluateRequest& request, const ExprSchema& schema, EvalContext& context,
                              const FunctionRegistry& registry)
{
    BindResult bound = compile(request.expression, schema, registry);
    if (bound.has_error())
        return "!";
    try {
        return string_of(evaluate(bound.expr(), context, request.row));
    } catch (const RuntimeError&) {
        return "!";
    }
}

} // namespace rt::expr
