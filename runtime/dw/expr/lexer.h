#pragma once
// The lexer of the DataWindow expression language: GBK text in, tokens out. It never throws; a
// byte it cannot read becomes an Error token carrying the message.

#include "runtime/dw/expr/token.h"

#include <string>
#include <string_view>
#include <vector>

namespace rt::expr {

class Lexer {
public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    Token next();

private:
    Token lex_number();
    Token lex_string();
    Token lex_name();
    Token lex_column_number();
    Token error(std::size_t position, std::string message) const;
    // Length of a date "yyyy-m-d" starting at `at`, 0 when there is none.
    std::size_t match_date(std::size_t at) const;
    // Length of a time "h:mm[:ss[.ffffff]]" starting at `at`, 0 when there is none.
    std::size_t match_time(std::size_t at) const;
    unsigned char peek(std::size_t ahead = 0) const;

    std::string_view m_text;
    std::size_t m_pos{0};
};

// Every token of `text`, ending with the End token or the first Error token.
std::vector<Token> tokenize(std::string_view text);

// `text` as a string constant of the language: in single quotes, with ~ before every quote and
// every ~ (and a tab, CR, LF written as ~t ~r ~n; a lead byte without its trail byte as ~ and
// the byte). Filters and finds built from data or typed text
// use it so that a quote in the value neither ends the constant nor changes the condition.
std::string quote_string(std::string_view text);

// True for a byte that may stand in a name after its first byte: ASCII letters and digits, '_',
// '$', '#', and every byte of a double-byte character.
bool is_name_byte(unsigned char c);

} // namespace rt::expr
