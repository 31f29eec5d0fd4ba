#pragma once
// Tokens of the DataWindow expression language.

#include "runtime/core/value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rt::expr {

enum class TokenType : std::uint8_t {
    End,
    Error, // text holds the message
    Number,
    String,
    Date,
    Time,
    DateTime,
    Name,         // column, computed field, function or keyword: keywords are told by the parser
    ColumnNumber, // #3
    LeftParen,
    RightParen,
    Comma,
    Plus,
    Minus,
    Star,
    Slash,
    Caret,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    And,
    Or,
    Not,
    Like,
};

struct Token {
    TokenType type{TokenType::End};
    // Byte offset of the token's first byte in the expression text.
    std::size_t position{0};
    // The source bytes: a name as written, a number's digits, a string's bytes after the ~
    // escapes were resolved, the error message for Error.
    std::string text;
    // The constant of a Number, String, Date, Time or DateTime token; the column number of a
    // ColumnNumber.
    Value value;

    bool is(TokenType t) const { return type == t; }
    // A Name token spelling `word` in any letter case (keywords are contextual: "for", "all",
    // "case", "when", ...).
    bool is_word(std::string_view word) const;
};

// Text for messages: "end of expression", "')'", "'abc'".
std::string describe_token(const Token& token);
std::string_view token_type_text(TokenType type);

} // namespace rt::expr
