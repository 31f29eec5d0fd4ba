// The lexer of the DataWindow syntax. Double-byte GBK characters are taken whole, so a second
// byte that happens to be '~' is never read as an escape; a lone first byte is written as ~hXX
// so that it cannot pair with the escape character that follows it.

#include "runtime/dw/syntax_lexer.h"

#include "runtime/dw/names.h"

namespace rt::dw {

namespace {

// Other control bytes, such as a form feed, are neither blank nor word bytes and come out of
// scan() as an Error token.
bool is_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Everything else belongs to a word, including '.', '~' and all bytes from 0x80 up, so
// "header.height" is a single token.
bool is_word_byte(unsigned char c) {
    if (c < 0x20 || c == 0x7F)
        return false;
    switch (c) {
    case ' ': case '(': case ')': case '=': case ',': case ';': case '"': case '\'': return false;
    default: return true;
    }
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Length of the word that starts at `i` (0 when none).
std::size_t word_length(std::string_view text, std::size_t i) {
    std::size_t start = i;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        // A lead byte without a valid second byte falls through and counts as one word byte.
        if (is_gbk_lead(c) && i + 1 < text.size() && is_gbk_trail(static_cast<unsigned char>(text[i + 1]))) {
            i += 2;
            continue;
        }
        if (!is_word_byte(c))
            break;
        ++i;
    }
    return i - start;
}

} // namespace

SourcePosition source_position(std::string_view text, std::size_t offset) {
    SourcePosition position;
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++position.line;
            position.column = 1;
        } else {
            ++position.column;
        }
    }
    return position;
}

// scan() leaves m_offset at the start of the token, after the blanks, so the step past the token
// is taken here. At the end of the text a token's end equals its offset, and further calls keep
// answering End.
Token SyntaxLexer::next() {
    if (m_peeked) {
        Token token = std::move(*m_peeked);
        m_peeked.reset();
        m_offset = token.end;
        return token;
    }
    Token token = scan();
    m_offset = token.end;
    return token;
}

// scan() moves m_offset over blanks, so it is put back: peeking must not count as taking. The
// reference holds only until the peeked token is dropped by next(), seek() or next_bare_value().
const Token& SyntaxLexer::peek() {
    if (!m_peeked) {
        std::size_t saved = m_offset;
        m_peeked = scan();
        m_offset = saved;
    }
    return *m_peeked;
}

std::size_t SyntaxLexer::skip_blanks() {
    // The peeked token already starts at the first byte that is not blank.
    if (m_peeked)
        return m_peeked->offset;
    while (m_offset < m_text.size() && is_blank(static_cast<unsigned char>(m_text[m_offset])))
        ++m_offset;
    return m_offset;
}

void SyntaxLexer::seek(std::size_t offset) {
    m_peeked.reset();
    m_offset = std::min(offset, m_text.size());
}

// Blanks in front are not skipped: standing on one gives an empty word. Quotes, parentheses and
// '=' have no meaning here, so "(a,b) c" gives "(a,b)".
Token SyntaxLexer::next_bare_value() {
    m_peeked.reset();
    Token token{TokenKind::Word, "", m_offset, m_offset};
    std::size_t i = m_offset;
    while (i < m_text.size() && !is_blank(static_cast<unsigned char>(m_text[i])))
        ++i;
    token.text = std::string(m_text.substr(m_offset, i - m_offset));
    token.end = i;
    m_offset = i;
    return token;
}

Token SyntaxLexer::scan() {
    // A reference, so skipping blanks moves the lexer itself; scan_string relies on that to find
    // the opening quote at m_offset.
    std::size_t& i = m_offset;
    while (i < m_text.size() && is_blank(static_cast<unsigned char>(m_text[i])))
        ++i;
    if (i >= m_text.size())
        return Token{TokenKind::End, "", i, i};
    char c = m_text[i];
    auto single = [&](TokenKind kind) {
        Token token{kind, std::string(1, c), i, i + 1};
        return token;
    };
    switch (c) {
    case '(': return single(TokenKind::LeftParen);
    case ')': return single(TokenKind::RightParen);
    case '=': return single(TokenKind::Equals);
    case ',': return single(TokenKind::Comma);
    case ';': return single(TokenKind::Semicolon);
    case '"':
    case '\'': return scan_string(c);
    default: break;
    }
    std::size_t length = word_length(m_text, i);
    // Only a control byte gets here. The token covers that one byte, so next() still moves
    // forward.
    if (length == 0)
        return Token{TokenKind::Error, "unexpected character", i, i + 1};
    return Token{TokenKind::Word, std::string(m_text.substr(i, length)), i, i + length};
}

// The string ends at the same quote that opened it; the other kind is ordinary text inside it, and
// raw line breaks are kept. The token's text is decoded while its offsets cover the source with
// both quotes, so the two lengths can differ.
Token SyntaxLexer::scan_string(char quote) {
    std::size_t start = m_offset;
    std::size_t i = start + 1;
    std::string value;
    while (i < m_text.size()) {
        auto c = static_cast<unsigned char>(m_text[i]);
        if (c == static_cast<unsigned char>(quote))
            return Token{TokenKind::String, std::move(value), start, i + 1};
        if (is_gbk_lead(c) && i + 1 < m_text.size() && is_gbk_trail(static_cast<unsigned char>(m_text[i + 1]))) {
            value.append(m_text.substr(i, 2));
            i += 2;
            continue;
        }
        if (c == '~' && i + 1 < m_text.size()) {
            char e = m_text[i + 1];
            switch (e) {
            // `continue` goes on with the while loop, past the plain copy below; a `break` only
            // leaves the switch and lets the '~' be copied as it is.
            case '"': case '\'': case '~': value += e; i += 2; continue;
            case 't': value += '\t'; i += 2; continue;
            case 'r': value += '\r'; i += 2; continue;
            case 'n': value += '\n'; i += 2; continue;
            case 'h':
                // Both digits must be present, otherwise the '~' is kept. "~h41" gives 4 * 16 + 1
                // = 65, the letter A.
                if (i + 3 < m_text.size() && hex_digit(m_text[i + 2]) >= 0 && hex_digit(m_text[i + 3]) >= 0) {
                    value += static_cast<char>(hex_digit(m_text[i + 2]) * 16 + hex_digit(m_text[i + 3]));
                    i += 4;
                    continue;
                }
                break;
            default: break;
            }
            // Any other ~ stands for itself.
        }
        value += static_cast<char>(c);
        ++i;
    }
    return Token{TokenKind::Error, "unterminated string", start, m_text.size()};
}

// For "char(20)" the word length is 4, and the inner part starts at 5 and has 8 - 4 - 2 = 2 bytes,
// "20". "char()" is refused for its empty inner part. The search for '~' goes byte by byte, so a
// double-byte character that ends in that byte also sends the value to quotes.
bool is_bare_value(std::string_view text) {
    std::size_t length = word_length(text, 0);
    if (length == 0 || text.substr(0, length).find('~') != std::string_view::npos)
        return false;
    if (length == text.size())
        return true;
    if (text[length] != '(' || text.back() != ')')
        return false;
    std::string_view inner = text.substr(length + 1, text.size() - length - 2);
    return !inner.empty() && word_length(inner, 0) == inner.size() && inner.find('~') == std::string_view::npos;
}

std::string quote_value(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // A lone 0xC4 becomes ~hC4: the high four bits pick 'C' and the low four '4'. Written raw
        // before a '~', it would be read back as one double-byte character and the escape would be
        // lost.
        if (is_gbk_lead(c)) {
            if (i + 1 < text.size() && is_gbk_trail(static_cast<unsigned char>(text[i + 1]))) {
                out.append(text.substr(i, 2));
                ++i;
            } else {
                out += "~h";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            }
            continue;
        }
        // Single quotes need no escape, since the value is always wrapped in double ones.
        switch (c) {
        case '~': out += "~~"; break;
        case '"': out += "~\""; break;
        case '\t': out += "~t"; break;
        case '\r': out += "~r"; break;
        case '\n': out += "~n"; break;
        default: out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

} // namespace rt::dw
