#pragma once
// The shape of the DataWindow syntax before it means anything: statements ("keyword(...)" or
// "release n;"), attributes ("name=value"), values (words, strings, parenthesised lists).
// The parser reads statements into this tree and then builds the definition model from it.

#include "runtime/dw/syntax_lexer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace rt::dw {

// Deepest nesting of parentheses a statement may hold; deeper input is refused, not recursed.
inline constexpr int k_max_syntax_depth = 16;

struct SyntaxError {
    std::size_t offset = 0;
    int line = 0;
    int column = 0;
    std::string message;

    bool is_set() const { return !message.empty(); }
    // "line 3, column 14: <message>"
    std::string text() const;
};

struct SyntaxNode {
    enum class Kind { Word, String, List, Attribute, Statement };
    Kind kind = Kind::Word;
    std::string text; // a word or string value; an attribute's name; a statement's keyword
    std::size_t offset = 0;
    std::vector<SyntaxNode> children; // List: its items; Attribute: its value; Statement: its attributes

    bool is_scalar() const { return kind == Kind::Word || kind == Kind::String; }
};

class SyntaxReader {
public:
    explicit SyntaxReader(SyntaxLexer& lexer) : m_lexer(lexer) {}

    // Reads one statement; false with error() set when the text is malformed.
    bool read_statement(SyntaxNode& out);
    const SyntaxError& error() const { return m_error; }
    // Records an error at `offset` of the lexer's text (the first one recorded wins).
    bool fail(std::size_t offset, std::string message);

private:
    bool read_attributes(SyntaxNode& statement);
    bool read_value(Token first, SyntaxNode& out, int depth);
    bool read_list(std::size_t offset, SyntaxNode& out, int depth);
    bool take_error_token(const Token& token);

    SyntaxLexer& m_lexer;
    SyntaxError m_error;
};

} // namespace rt::dw
