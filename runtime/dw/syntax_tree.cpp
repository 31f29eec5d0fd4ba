// Reads statements of the DataWindow syntax into the generic syntax tree, checking only the
// shape: balanced parentheses within the depth limit, '=' after each attribute name, values.

#include "runtime/dw/syntax_tree.h"

#include "runtime/dw/names.h"

namespace rt::dw {

std::string SyntaxError::text() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

// Keeps the first error and ignores later ones, so the report names the place where reading first
// went wrong. The result is always false, which lets callers fail and return in one statement.
bool SyntaxReader::fail(std::size_t offset, std::string message) {
    if (!m_error.is_set()) {
        SourcePosition position = source_position(m_lexer.text(), offset);
        m_error = SyntaxError{offset, position.line, position.column, std::move(message)};
    }
    return false;
}

// True means the token is not a lexer error and reading may go on. An error token carries its
// message in its text, which becomes the reader's error.
bool SyntaxReader::take_error_token(const Token& token) {
    if (token.kind == TokenKind::Error)
        return fail(token.offset, token.text);
    return true;
}

// Reads one statement up to its closing ')' or, for release, its ';'. The end of the text is an
// error here, so a caller must notice it beforehand. When the result is false, `out` may be partly
// filled.
bool SyntaxReader::read_statement(SyntaxNode& out) {
    Token keyword = m_lexer.next();
    if (!take_error_token(keyword))
        return false;
    if (keyword.kind != TokenKind::Word)
        return fail(keyword.offset, "expected a statement keyword");
    out = SyntaxNode{SyntaxNode::Kind::Statement, keyword.text, keyword.offset, {}};
    if (lower_name(keyword.text) == "release") {
        Token number = m_lexer.next();
        if (!take_error_token(number))
            return false;
        if (number.kind != TokenKind::Word)
            return fail(number.offset, "expected the release number");
        Token semicolon = m_lexer.next();
        if (semicolon.kind != TokenKind::Semicolon)
            return fail(semicolon.offset, "expected ';' after the release number");
        out.children.push_back(SyntaxNode{SyntaxNode::Kind::Word, number.text, number.offset, {}});
        return true;
    }
    Token open = m_lexer.next();
    if (!take_error_token(open))
        return false;
    if (open.kind != TokenKind::LeftParen)
        return fail(open.offset, "expected '(' after '" + keyword.text + "'");
    return read_attributes(out);
}

// Expects the '(' to be taken already and takes the matching ')'. Unlike in a list, a comma
// between attributes is refused. Names are not checked, and a repeated one is kept as a further
// child in source order.
bool SyntaxReader::read_attributes(SyntaxNode& statement) {
    for (;;) {
        Token token = m_lexer.next();
        if (!take_error_token(token))
            return false;
        if (token.kind == TokenKind::RightParen)
            return true;
        // Tested before the general check below, so that unfinished text is reported as a missing
        // ')' and not as a missing attribute name.
        if (token.kind == TokenKind::End)
            return fail(token.offset, "missing ')' at the end of '" + statement.text + "'");
        if (token.kind != TokenKind::Word)
            return fail(token.offset, "expected an attribute name or ')'");
        Token equals = m_lexer.next();
        if (!take_error_token(equals))
            return false;
        if (equals.kind != TokenKind::Equals)
            return fail(equals.offset, "expected '=' after '" + token.text + "'");
        SyntaxNode attribute{SyntaxNode::Kind::Attribute, token.text, token.offset, {}};
        SyntaxNode value;
        if (!read_value(m_lexer.next(), value, 1))
            return false;
        attribute.children.push_back(std::move(value));
        statement.children.push_back(std::move(attribute));
    }
}

// The caller has already taken the first token, since a list must look at it to tell a value from
// an attribute or its own end.
bool SyntaxReader::read_value(Token first, SyntaxNode& out, int depth) {
    if (!take_error_token(first))
        return false;
    switch (first.kind) {
    case TokenKind::String:
        out = SyntaxNode{SyntaxNode::Kind::String, std::move(first.text), first.offset, {}};
        return true;
    case TokenKind::Word:
        out = SyntaxNode{SyntaxNode::Kind::Word, std::move(first.text), first.offset, {}};
        // A word with its parenthesis right after it is one value: char(20), decimal(2).
        if (m_lexer.is_open_paren_at(first.end)) {
            // This takes the '(' that the byte test found. That test reads the source text, not
            // the lexer's state, so it also holds when read_list has already peeked at the
            // parenthesis.
            m_lexer.next();
            Token inner = m_lexer.next();
            if (!take_error_token(inner))
                return false;
            if (inner.kind != TokenKind::Word)
                return fail(inner.offset, "expected a word inside '" + out.text + "(...)'");
            Token close = m_lexer.next();
            if (close.kind != TokenKind::RightParen)
                return fail(close.offset, "expected ')' after '" + out.text + "(" + inner.text + "'");
            // The pieces are joined without blanks, so char(20) gives the same text as the quoted
            // "char(20)"; only the node's kind differs.
            out.text += "(" + inner.text + ")";
        }
        return true;
    case TokenKind::LeftParen: return read_list(first.offset, out, depth + 1);
    default: return fail(first.offset, "expected a value");
    }
}

// Calls itself through read_value, so the depth is checked before anything is read. An attribute's
// value starts at depth 1 and its first list is depth 2, so the lists in one value can nest
// k_max_syntax_depth - 1 deep.
bool SyntaxReader::read_list(std::size_t offset, SyntaxNode& out, int depth) {
    if (depth > k_max_syntax_depth)
        return fail(offset, "parentheses nested deeper than " + std::to_string(k_max_syntax_depth) + " levels");
    out = SyntaxNode{SyntaxNode::Kind::List, "", offset, {}};
    for (;;) {
        Token token = m_lexer.next();
        if (!take_error_token(token))
            return false;
        switch (token.kind) {
        case TokenKind::RightParen: return true;
        // Commas only separate and are not counted: (a, b), (a b) and (a,,b) all give two
        // children.
        case TokenKind::Comma: continue;
        case TokenKind::End: return fail(token.offset, "missing ')'");
        case TokenKind::Word:
            // One token of lookahead decides: type=long becomes an attribute, while a word without
            // '=' falls through and is read as a plain value.
            if (m_lexer.peek().kind == TokenKind::Equals) {
                m_lexer.next();
                SyntaxNode attribute{SyntaxNode::Kind::Attribute, token.text, token.offset, {}};
                SyntaxNode value;
                // The depth is passed on unchanged, because only parentheses count as nesting, not
                // the attribute around the value.
                if (!read_value(m_lexer.next(), value, depth))
                    return false;
                attribute.children.push_back(std::move(value));
                out.children.push_back(std::move(attribute));
                continue;
            }
            [[fallthrough]];
        // A stray '=' or ';' also arrives here, and read_value refuses it with "expected a value".
        default: {
            SyntaxNode value;
            if (!read_value(std::move(token), value, depth))
                return false;
            out.children.push_back(std::move(value));
        }
        }
    }
}

} // namespace rt::dw
