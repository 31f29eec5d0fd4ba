#pragma once
// Tokens of the DataWindow syntax and of Modify commands: bare words, quoted strings with ~
// escapes, parentheses, '=', ',' and ';'. Positions are byte offsets into the source text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rt::dw {

enum class TokenKind { Word, String, LeftParen, RightParen, Equals, Comma, Semicolon, End, Error };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text; // the word; a string's decoded value; an error's message
    std::size_t offset = 0;
    std::size_t end = 0; // offset after the token
};

// Line and column (both from 1, the column counted in bytes) of a byte offset.
struct SourcePosition {
    int line = 1;
    int column = 1;
};
SourcePosition source_position(std::string_view text, std::size_t offset);

class SyntaxLexer {
public:
    explicit SyntaxLexer(std::string_view text, std::size_t offset = 0) : m_text(text), m_offset(offset) {}

    Token next();
    const Token& peek();
    // Offset after the last token taken by next() (a peeked token is not taken).
    std::size_t offset() const { return m_peeked ? m_peeked->offset : m_offset; }
    std::string_view text() const { return m_text; }
    // True when the byte at `offset` is '(' (no blank between a word and its parenthesis).
    bool is_open_paren_at(std::size_t offset) const { return offset < m_text.size() && m_text[offset] == '('; }
    // Skips blanks and answers the offset of the next byte.
    std::size_t skip_blanks();
    // Moves to `offset`, dropping a peeked token.
    void seek(std::size_t offset);
    // A Modify value written without quotes: every byte up to the next blank.
    Token next_bare_value();

private:
    Token scan();
    Token scan_string(char quote);

    std::string_view m_text;
    std::size_t m_offset = 0;
    std::optional<Token> m_peeked;
};

// True for a value the writer may put down without quotes: word bytes only, optionally ending
// in one parenthesised word ("char(20)"), so the lexer reads it back as the same text.
bool is_bare_value(std::string_view text);

// `text` in double quotes with ~ escapes, on one line.
std::string quote_value(std::string_view text);

} // namespace rt::dw
