// The tokenizer of the statement rewriter: splits dialect SQL (UTF-8) into tokens and joins them
// back.

#include "database/sql_lexer.h"

namespace db {
namespace {

// Cuts a statement into tokens in one pass from left to right and can join them back into text.
// Each token keeps its text exactly as written, quotes included, so a rewriter can change single
// tokens and leave the others as they were. Blanks and comments make no tokens; they survive only
// as the space_before flag of the token that follows. Bytes from 0x80 up count as letters, which
// keeps a multi-byte UTF-8 character inside one name.
bool is_ident_start(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#' || c == '@' || c >= 0x80;
}
// Digits and '$' may continue a name but not begin one: a$1 is a single identifier.
bool is_ident_char(unsigned char c) { return is_ident_start(c) || (c >= '0' && c <= '9') || c == '$'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    // Bytes of a multi-byte UTF-8 character lie outside 'A'..'Z', so Chinese text passes through
    // unchanged.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

bool Token::is(TokenKind k, std::string_view t) const { return kind == k && text == t; }

// A quoted identifier never matches, so a column written "order" is not taken for the keyword.
bool Token::is_word(std::string_view word) const {
    return kind == TokenKind::Identifier && ascii_lower(text) == ascii_lower(word);
}

std::string Token::name() const {
    if (kind == TokenKind::QuotedIdentifier && text.size() >= 2) {
        std::string inner = text.substr(1, text.size() - 2);
        if (text[0] == '"') { // "" stands for one "
            std::string unq;
            // Copies the first quote of a pair and skips the second: "a""b" gives a"b. Names in
            // brackets or backquotes lose only their outer characters.
            for (size_t i = 0; i < inner.size(); ++i) {
                unq += inner[i];
                if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
                    ++i;
            }
            inner = unq;
        }
        return ascii_lower(inner);
    }
    return ascii_lower(text);
}

// On false, out still holds the tokens read before the unterminated one.
bool tokenize(std::string_view sql, std::vector<Token>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    bool space = false;
    // Clearing the flag here ties a run of blanks to the next token only; blanks at the end of the
    // statement leave no trace.
    auto push = [&](TokenKind k, size_t start, size_t end) {
        out.push_back(Token{k, std::string(sql.substr(start, end - start)), space});
        space = false;
    };
    while (i < sql.size()) {
        unsigned char c = static_cast<unsigned char>(sql[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            space = true;
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n')
                ++i;
            space = true;
            continue;
        }
        if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            size_t end = sql.find("*/", i + 2);
            if (end == std::string_view::npos) {
                error = "unterminated comment";
                return false;
            }
            i = end + 2;
            space = true;
            continue;
        }
        size_t start = i;
        if (c == '\'') {
            ++i;
            for (;;) {
                if (i >= sql.size()) {
                    error = "unterminated string literal";
                    return false;
                }
                // A doubled quote stays inside the literal: 'it''s' is one token, both quotes kept
                // in its text.
                if (sql[i] == '\'') {
                    if (i + 1 < sql.size() && sql[i + 1] == '\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(TokenKind::String, start, i);
            continue;
        }
        if (c == '"' || c == '[' || c == '`') {
            // Only a doubled " continues the name; brackets and backquotes end at their first
            // closing character.
            char close = c == '[' ? ']' : static_cast<char>(c);
            ++i;
            for (;;) {
                if (i >= sql.size()) {
                    error = "unterminated quoted identifier";
                    return false;
                }
                if (sql[i] == close) {
                    if (close == '"' && i + 1 < sql.size() && sql[i + 1] == '"') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(TokenKind::QuotedIdentifier, start, i);
            continue;
        }
        // A point starts a number only before a digit, so .5 is a number while the point in t.name
        // is punctuation.
        if (is_digit(c) || (c == '.' && i + 1 < sql.size() && is_digit(static_cast<unsigned char>(sql[i + 1])))) {
            while (i < sql.size() && (is_digit(static_cast<unsigned char>(sql[i])) || sql[i] == '.'))
                ++i;
            if (i < sql.size() && (sql[i] == 'e' || sql[i] == 'E')) {
                // Looks ahead without moving i, so an e without digits is left alone: 1e+3 is one
                // number, 12e is the number 12 and the name e.
                size_t j = i + 1;
                if (j < sql.size() && (sql[j] == '+' || sql[j] == '-'))
                    ++j;
                if (j < sql.size() && is_digit(static_cast<unsigned char>(sql[j]))) {
                    i = j;
                    while (i < sql.size() && is_digit(static_cast<unsigned char>(sql[i])))
                        ++i;
                }
            }
            push(TokenKind::Number, start, i);
            continue;
        }
        if (is_ident_start(c)) {
            while (i < sql.size() && is_ident_char(static_cast<unsigned char>(sql[i])))
                ++i;
            push(TokenKind::Identifier, start, i);
            continue;
        }
        // Needs a name right after the sign; in :1 the colon becomes an operator of its own.
        if ((c == ':' || c == '@' || c == '$') && i + 1 < sql.size() &&
            is_ident_start(static_cast<unsigned char>(sql[i + 1]))) {
            ++i;
            while (i < sql.size() && is_ident_char(static_cast<unsigned char>(sql[i])))
                ++i;
            push(TokenKind::Parameter, start, i);
            continue;
        }
        if (c == '?') {
            ++i;
            while (i < sql.size() && is_digit(static_cast<unsigned char>(sql[i])))
                ++i;
            push(TokenKind::Parameter, start, i);
            continue;
        }
        // Tried before single characters, otherwise =* would fall apart into = and * and the outer
        // join would be lost.
        static const char* const two_char[] = {"=*", "*=", "<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
        bool matched = false;
        if (i + 1 < sql.size()) {
            for (const char* op : two_char) {
                if (sql[i] == op[0] && sql[i + 1] == op[1]) {
                    i += 2;
                    push(TokenKind::Operator, start, i);
                    matched = true;
                    break;
                }
            }
        }
        if (matched)
            continue;
        // Any character not taken above becomes a one-character token, so the loop always
        // advances.
        ++i;
        bool punct = c == '(' || c == ')' || c == ',' || c == '.' || c == ';';
        push(punct ? TokenKind::Punctuation : TokenKind::Operator, start, i);
    }
    return true;
}

// Both parentheses of a pair get the depth outside them: f(a) gives 0, 0, 1, 0.
std::vector<int> paren_depths(const std::vector<Token>& tokens) {
    std::vector<int> d(tokens.size());
    int depth = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].is(TokenKind::Punctuation, ")"))
            --depth;
        d[i] = depth;
        if (tokens[i].is(TokenKind::Punctuation, "("))
            ++depth;
    }
    return d;
}

// A run of blanks comes back as one space. Tokens without the flag are glued together, so a word
// inserted by a rewriter needs space_before set to stay apart from its neighbour.
std::string join_tokens(const std::vector<Token>& tokens) {
    std::string out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0 && tokens[i].space_before)
            out += ' ';
        out += tokens[i].text;
    }
    return out;
}

// Keeps the case of the name as given; a"b becomes "a""b", which Token::name() undoes apart from
// lowering ASCII letters.
std::string quote_identifier(std::string_view name) {
    std::string q = "\"";
    for (char c : name) {
        q += c;
        if (c == '"')
            q += '"';
    }
    return q + "\"";
}

std::string quote_literal(std::string_view text) {
    std::string q = "'";
    for (char c : text) {
        q += c;
        if (c == '\'')
            q += '\'';
    }
    return q + "'";
}

} // namespace db
