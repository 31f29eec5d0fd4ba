#pragma once
// Tokens of a statement in the workshop's SQL dialect (UTF-8 text), enough to rewrite the forms
// SQLite does not speak: identifiers (bare, "quoted", [bracketed], `quoted`), string literals,
// numbers, host variables (:name, ?), operators including the outer-join operators =* and *=,
// and punctuation. Comments are dropped; each token remembers whether blanks stood before it.

#include <string>
#include <string_view>
#include <vector>

namespace db {

enum class TokenKind { Identifier, QuotedIdentifier, String, Number, Parameter, Operator, Punctuation };

struct Token {
    TokenKind kind;
    std::string text;      // as written
    bool space_before{false};

    bool is(TokenKind k, std::string_view t) const;
    // A bare identifier equal to `word` without regard to ASCII case (keywords).
    bool is_word(std::string_view word) const;
    // The identifier's name: quotes removed, ASCII letters in lower case (names are matched so).
    std::string name() const;
};

// Splits `sql` into tokens; false with `error` set for an unterminated string, identifier or
// comment.
bool tokenize(std::string_view sql, std::vector<Token>& out, std::string& error);

// The depth of parentheses before each token.
std::vector<int> paren_depths(const std::vector<Token>& tokens);

// Joins tokens back into statement text.
std::string join_tokens(const std::vector<Token>& tokens);

// ASCII lower case.
std::string ascii_lower(std::string_view s);

// A name as a "quoted" identifier, and a text as a 'quoted' literal, their quotes doubled.
std::string quote_identifier(std::string_view name);
std::string quote_literal(std::string_view text);

} // namespace db
