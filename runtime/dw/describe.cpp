// Describe over the property tree: splits a Describe text into paths, answers each one from the
// property it names, and hands Evaluate(...) to the expression host.

#include "runtime/dw/describe.h"

#include "runtime/dw/names.h"
#include "runtime/dw/property_path.h"
#include "runtime/dw/syntax_lexer.h"

#include <climits>
#include <optional>

namespace rt::dw {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Evaluate('expression', row): the expression in either quotes (with ~ escapes), the row a
// whole number. Nothing when the text is not of that form.
struct EvaluateCall {
    std::string expression;
    long row = 0;
};

std::optional<EvaluateCall> parse_evaluate(std::string_view path) {
    constexpr std::string_view keyword = "evaluate";
    if (path.size() < keyword.size() || lower_name(path.substr(0, keyword.size())) != keyword)
        return std::nullopt;
    SyntaxLexer lexer(path, keyword.size());
    if (lexer.next().kind != TokenKind::LeftParen)
        return std::nullopt;
    Token expression = lexer.next();
    if (expression.kind != TokenKind::String || lexer.next().kind != TokenKind::Comma)
        return std::nullopt;
    Token row = lexer.next();
    long long number = 0;
    if (row.kind != TokenKind::Word || !parse_integer(row.text, number) || number < LONG_MIN || number > LONG_MAX)
        return std::nullopt;
    if (lexer.next().kind != TokenKind::RightParen || lexer.next().kind != TokenKind::End)
        return std::nullopt;
    return EvaluateCall{std::move(expression.text), static_cast<long>(number)};
}

} // namespace

std::vector<std::string> split_describe_paths(std::string_view text) {
    std::vector<std::string> paths;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        if (i >= text.size())
            break;
        std::size_t start = i;
        int depth = 0;
        char quote = 0;
        while (i < text.size()) {
            char c = text[i];
            auto u = static_cast<unsigned char>(c);
            if (is_gbk_lead(u) && i + 1 < text.size() && is_gbk_trail(static_cast<unsigned char>(text[i + 1]))) {
                i += 2;
                continue;
            }
            if (quote) {
                if (c == '~' && i + 1 < text.size())
                    ++i;
                else if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth > 0)
                    --depth;
            } else if (depth == 0 && is_blank(c)) {
                break;
            }
            ++i;
        }
        paths.emplace_back(text.substr(start, i - start));
    }
    return paths;
}

std::string describe_path(const Definition& definition, std::string_view path, ExpressionHost* host) {
    if (auto call = parse_evaluate(path))
        return host ? host->evaluate(call->expression, call->row) : std::string("!");
    // Resolution needs a mutable definition for the setters it binds; only the reader is used.
    auto ref = resolve_property(const_cast<Definition&>(definition), path);
    return ref ? ref->get() : std::string("!");
}

std::string describe(const Definition& definition, std::string_view paths, ExpressionHost* host) {
    std::string answer;
    bool first = true;
    for (const auto& path : split_describe_paths(paths)) {
        if (!first)
            answer += '\n';
        first = false;
        answer += describe_path(definition, path, host);
    }
    return answer;
}

} // namespace rt::dw
