// Turns expression text into tokens: numbers (exact), quoted strings with the ~ escapes, unquoted
// date, time and datetime constants, names (GBK names and #n column numbers) and operators. GBK
// double-byte characters are walked whole, so a trail byte that looks like ~ or a letter is
// never read on its own.

#include "runtime/dw/expr/lexer.h"

#include "runtime/core/convert.h"
#include "runtime/core/text.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace rt::expr {

namespace {

// Reads expression text from left to right with one cursor, m_pos, and yields one token per call
// of Lexer::next(). next() skips white space and picks a lex_ method by the first byte; that
// method moves m_pos past the text it took. A malformed constant comes back as an Error token, and
// tokenize() stops there or at End, so its list is never empty. The byte and word tests know ASCII
// only and do not depend on the locale. quote_string() is the inverse of lex_string(), so text it
// writes reads back byte for byte.
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_name_start(unsigned char c) { return is_letter(c) || c == '_' || c >= 0x80; }
bool is_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Folds A to Z on both sides and nothing else, so bytes from 0x80 up have to match exactly.
bool equals_word(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(text[i]);
        unsigned char b = static_cast<unsigned char>(word[i]);
        if (a >= 'A' && a <= 'Z')
            a = static_cast<unsigned char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

// Only a Name token qualifies, so the string constant 'when' is never taken for the word. Neither
// are and, or, not and like, which have token types of their own.
bool Token::is_word(std::string_view word) const { return type == TokenType::Name && equals_word(text, word); }

bool is_name_byte(unsigned char c) { return is_letter(c) || is_digit(c) || c == '_' || c == '$' || c == '#' || c >= 0x80; }

std::string_view token_type_text(TokenType type)
{
    switch (type) {
    case TokenType::End:
        return "end of expression";
    case TokenType::Error:
        return "error";
    case TokenType::Number:
        return "number";
    case TokenType::String:
        return "string";
    case TokenType::Date:
        return "date";
    case TokenType::Time:
        return "time";
    case TokenType::DateTime:
        return "datetime";
    case TokenType::Name:
        return "name";
    case TokenType::ColumnNumber:
        return "column number";
    case TokenType::LeftParen:
        return "'('";
    case TokenType::RightParen:
        return "')'";
    case TokenType::Comma:
        return "','";
    case TokenType::Plus:
        return "'+'";
    case TokenType::Minus:
        return "'-'";
    case TokenType::Star:
        return "'*'";
    case TokenType::Slash:
        return "'/'";
    case TokenType::Caret:
        return "'^'";
    case TokenType::Equal:
        return "'='";
    case TokenType::NotEqual:
        return "'<>'";
    case TokenType::Less:
        return "'<'";
    case TokenType::LessEqual:
        return "'<='";
    case TokenType::Greater:
        return "'>'";
    case TokenType::GreaterEqual:
        return "'>='";
    case TokenType::And:
        return "'and'";
    case TokenType::Or:
        return "'or'";
    case TokenType::Not:
        return "'not'";
    case TokenType::Like:
        return "'like'";
    }
    // Reached only by a value not listed above. Leaving out a default lets a compiler that checks
    // switches point at a new token type without a text.
    return "token";
}

std::string describe_token(const Token& token)
{
    switch (token.type) {
    case TokenType::End:
    case TokenType::Error:
        return std::string(token_type_text(token.type));
    // Quoted again rather than shown raw, so that a tab or a line break in the constant appears as
    // ~t or ~n in the message.
    case TokenType::String:
        return quote_string(token.text);
    default:
        return "'" + token.text + "'";
    }
}

unsigned char Lexer::peek(std::size_t ahead) const
{
    std::size_t i = m_pos + ahead;
    // Zero stands for "past the end", which spares the lookahead its bounds checks. A zero byte
    // inside the text gives the same answer, so next() finds the end by comparing m_pos with the
    // size instead.
    return i < m_text.size() ? static_cast<unsigned char>(m_text[i]) : 0;
}

Token Lexer::error(std::size_t position, std::string message) const
{
    Token t;
    t.type = TokenType::Error;
    t.position = position;
    t.text = std::move(message);
    return t;
}

Token Lexer::next()
{
    while (m_pos < m_text.size() && is_space(peek()))
        ++m_pos;
    Token t;
    t.position = m_pos;
    // The token goes back as it was constructed and serves as the End token. Its position is the
    // size of the text, so an error there points just past the last byte.
    if (m_pos >= m_text.size())
        return t;
    unsigned char c = peek();
    // A point starts a number only before a digit: .5 is a number, while a lone point ends as an
    // unexpected character.
    if (is_digit(c) || (c == '.' && is_digit(peek(1))))
        return lex_number();
    if (c == '\'' || c == '"')
        return lex_string();
    if (c == '#')
        return lex_column_number();
    if (is_name_start(c))
        return lex_name();

    // Copies the operator's bytes into the token and moves past them. A length of 2 is passed only
    // after peek(1) has confirmed the second byte.
    auto single = [&](TokenType type, std::size_t length) {
        t.type = type;
        t.text = std::string(m_text.substr(m_pos, length));
        m_pos += length;
        return t;
    };
    switch (c) {
    case '(':
        return single(TokenType::LeftParen, 1);
    case ')':
        return single(TokenType::RightParen, 1);
    case ',':
        return single(TokenType::Comma, 1);
    case '+':
        return single(TokenType::Plus, 1);
    case '-':
        return single(TokenType::Minus, 1);
    case '*':
        return single(TokenType::Star, 1);
    case '/':
        return single(TokenType::Slash, 1);
    case '^':
        return single(TokenType::Caret, 1);
    case '=':
        return single(TokenType::Equal, 1);
    case '<':
        if (peek(1) == '>')
            return single(TokenType::NotEqual, 2);
        if (peek(1) == '=')
            return single(TokenType::LessEqual, 2);
        return single(TokenType::Less, 1);
    case '>':
        if (peek(1) == '=')
            return single(TokenType::GreaterEqual, 2);
        return single(TokenType::Greater, 1);
    default:
        break;
    }
    // Bytes from 0x80 up have gone to lex_name(), so what is spelled out as a number here is a
    // control character: a byte of value 1 is shown as 'byte 1'.
    std::string shown = c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : "byte " + std::to_string(c);
    return error(m_pos, "unexpected character '" + shown + "'");
}

std::size_t Lexer::match_date(std::size_t at) const
{
    // Reads up to one digit beyond the maximum on purpose, so that a run that is too long is
    // refused instead of cut. For the year, 20245 counts five digits and yields 0, which leaves
    // 20245-1-1 a subtraction.
    auto digits = [&](std::size_t from, std::size_t min, std::size_t max) {
        std::size_t n = 0;
        while (from + n < m_text.size() && n < max + 1 && is_digit(static_cast<unsigned char>(m_text[from + n])))
            ++n;
        return n >= min && n <= max ? n : 0;
    };
    std::size_t i = at;
    std::size_t n = digits(i, 4, 4);
    if (n == 0 || i + n >= m_text.size() || m_text[i + n] != '-')
        return 0;
    i += n + 1;
    n = digits(i, 1, 2);
    if (n == 0 || i + n >= m_text.size() || m_text[i + n] != '-')
        return 0;
    i += n + 1;
    n = digits(i, 1, 2);
    if (n == 0)
        return 0;
    i += n;
    // Only the shape has been checked: 2024-13-45 has length 10 here, and it is left to
    // parse_date() or parse_datetime() to refuse the value.
    return i - at;
}

std::size_t Lexer::match_time(std::size_t at) const
{
    auto digits = [&](std::size_t from, std::size_t min, std::size_t max) {
        std::size_t n = 0;
        while (from + n < m_text.size() && n < max + 1 && is_digit(static_cast<unsigned char>(m_text[from + n])))
            ++n;
        return n >= min && n <= max ? n : 0;
    };
    std::size_t i = at;
    std::size_t n = digits(i, 1, 2);
    if (n == 0 || i + n >= m_text.size() || m_text[i + n] != ':')
        return 0;
    i += n + 1;
    n = digits(i, 2, 2);
    if (n == 0)
        return 0;
    i += n;
    // Seconds are optional, but a second colon must have its two digits, and a point after the
    // seconds at least one. So 10:30 has length 5, 10:30:15.25 has length 11, and 10:30:5 is no
    // time at all.
    if (i < m_text.size() && m_text[i] == ':') {
        n = digits(i + 1, 2, 2);
        if (n == 0)
            return 0;
        i += 1 + n;
        if (i < m_text.size() && m_text[i] == '.') {
            n = digits(i + 1, 1, 6);
            if (n == 0)
                return 0;
            i += 1 + n;
        }
    }
    return i - at;
}

Token Lexer::lex_number()
{
    Token t;
    t.position = m_pos;
    // A date or time counts only where no name byte follows it, so 2024-1-5x is not cut into a
    // date and a stray name.
    auto followed_by_name = [&](std::size_t end) {
        return end < m_text.size() && is_name_byte(static_cast<unsigned char>(m_text[end]));
    };

    // Dates and times come before numbers because they begin like one: 2024-1-5 is a date
    // constant, while 2024 - 1 - 5 with spaces is a subtraction. Once the shape fits, a value that
    // cannot be parsed is an error and is not read again as arithmetic.
    if (std::size_t date_length = match_date(m_pos); date_length > 0 && !followed_by_name(m_pos + date_length)) {
        std::size_t end = m_pos + date_length;
        std::size_t time_length = 0;
        // Exactly one space may join the date and the time. Where no well-formed time follows, the
        // date stands alone and the rest is left for the next call.
        if (end + 1 < m_text.size() && m_text[end] == ' ')
            time_length = match_time(end + 1);
        if (time_length > 0 && !followed_by_name(end + 1 + time_length)) {
            // One slice covers both parts: 2024-01-15 10:30 takes 10 + 1 + 5 = 16 bytes.
            std::string_view text = m_text.substr(m_pos, date_length + 1 + time_length);
            std::optional<DateTime> dt = parse_datetime(text);
            if (!dt)
                return error(m_pos, "invalid datetime constant '" + std::string(text) + "'");
            t.type = TokenType::DateTime;
            t.value = Value(*dt);
            t.text = std::string(text);
            m_pos += text.size();
            return t;
        }
        std::string_view text = m_text.substr(m_pos, date_length);
        std::optional<Date> d = parse_date(text);
        if (!d)
            return error(m_pos, "invalid date constant '" + std::string(text) + "'");
        t.type = TokenType::Date;
        t.value = Value(*d);
        t.text = std::string(text);
        m_pos = end;
        return t;
    }
    if (std::size_t time_length = match_time(m_pos); time_length > 0 && !followed_by_name(m_pos + time_length)) {
        std::string_view text = m_text.substr(m_pos, time_length);
        std::optional<Time> tm = parse_time(text);
        if (!tm)
            return error(m_pos, "invalid time constant '" + std::string(text) + "'");
        t.type = TokenType::Time;
        t.value = Value(*tm);
        t.text = std::string(text);
        m_pos += time_length;
        return t;
    }

    // i runs ahead while m_pos stays at the start, so the "invalid number" error below still
    // points at the first digit.
    std::size_t i = m_pos;
    while (i < m_text.size() && is_digit(static_cast<unsigned char>(m_text[i])))
        ++i;
    bool fraction = false;
    if (i < m_text.size() && m_text[i] == '.') {
        fraction = true;
        ++i;
        while (i < m_text.size() && is_digit(static_cast<unsigned char>(m_text[i])))
            ++i;
    }
    bool exponent = false;
    if (i < m_text.size() && (m_text[i] == 'e' || m_text[i] == 'E')) {
        // j looks ahead so that i moves only when a digit follows the e and its optional sign. In
        // 1e+ the scan stays on the e, which the next test rejects as a name byte; 1e+5 is taken
        // whole.
        std::size_t j = i + 1;
        if (j < m_text.size() && (m_text[j] == '+' || m_text[j] == '-'))
            ++j;
        if (j < m_text.size() && is_digit(static_cast<unsigned char>(m_text[j]))) {
            exponent = true;
            i = j;
            while (i < m_text.size() && is_digit(static_cast<unsigned char>(m_text[i])))
                ++i;
        }
    }
    // Catches 12abc and 1.2.3, which would otherwise fall apart into two tokens.
    if (followed_by_name(i) || (i < m_text.size() && m_text[i] == '.'))
        return error(m_pos, "invalid number");
    t.type = TokenType::Number;
    t.text = std::string(m_text.substr(m_pos, i - m_pos));
    m_pos = i;

    // The spelling decides the type: 2147483647 becomes a long, 2147483648 and 1.5 go to Decimal,
    // and 1e3 is a double because of its exponent. A minus sign is a token of its own, so no value
    // here is negative.
    if (!exponent) {
        if (!fraction) {
            // Whole constants are longs while they fit, exact decimals beyond.
            errno = 0;
            char* end = nullptr;
            long long whole = std::strtoll(t.text.c_str(), &end, 10);
            // On overflow strtoll returns the largest long long and sets errno. It never clears
            // errno itself, hence the reset before the call.
            if (errno == 0 && whole <= std::numeric_limits<std::int32_t>::max()) {
                t.value = Value(static_cast<std::int32_t>(whole));
                return t;
            }
        }
        // A text that Decimal::parse() refuses falls through to a double.
        if (std::optional<Decimal> d = Decimal::parse(t.text)) {
            t.value = Value(*d);
            return t;
        }
    }
    double d = std::strtod(t.text.c_str(), nullptr);
    // strtod returns infinity for a text such as 1e999. m_pos has already moved past the number,
    // so the error takes its place from t.position.
    if (d == std::numeric_limits<double>::infinity())
        return error(t.position, "number out of range");
    t.value = Value(d);
    return t;
}

Token Lexer::lex_string()
{
    Token t;
    t.position = m_pos;
    // Only the same kind of quote closes the constant, so a single quote needs no escape inside
    // double quotes.
    char quote = m_text[m_pos];
    std::size_t i = m_pos + 1;
    std::string bytes;
    while (true) {
        if (i >= m_text.size())
            return error(t.position, "unterminated string");
        char c = m_text[i];
        if (c == quote) {
            ++i;
            break;
        }
        if (c == '~') {
            // A ~ as the last byte has nothing to escape, and without this test the next read
            // would lie past the end of the text.
            if (i + 1 >= m_text.size())
                return error(t.position, "unterminated string");
            char e = m_text[i + 1];
            switch (e) {
            case 't':
                bytes += '\t';
                break;
            case 'r':
                bytes += '\r';
                break;
            case 'n':
                bytes += '\n';
                break;
            default:
                bytes += e; // ~" ~' ~~ and any other byte stand for themselves, one byte
                break;
            }
            i += 2;
            continue;
        }
        std::size_t n = gbk::char_length_at(m_text, i);
        bytes.append(m_text.substr(i, n));
        i += n;
    }
    t.type = TokenType::String;
    // The token's text is the decoded constant without its quotes. It is copied before the next
    // line moves bytes away.
    t.text = bytes;
    t.value = Value(std::move(bytes));
    m_pos = i;
    return t;
}

Token Lexer::lex_name()
{
    Token t;
    t.position = m_pos;
    std::size_t i = m_pos;
    // From 0x80 up the step is a whole character, because a trail byte may have an ASCII value
    // that is no name byte and would end the name halfway. A minus is no name byte either, so a-b
    // is three tokens.
    while (i < m_text.size() && is_name_byte(static_cast<unsigned char>(m_text[i])))
        i += static_cast<unsigned char>(m_text[i]) >= 0x80 ? gbk::char_length_at(m_text, i) : 1;
    t.text = std::string(m_text.substr(m_pos, i - m_pos));
    m_pos = i;
    // These four are operators in upper or lower case, so none of them can serve as a name. The
    // other words of the grammar stay names until the parser asks for them.
    if (equals_word(t.text, "and"))
        t.type = TokenType::And;
    else if (equals_word(t.text, "or"))
        t.type = TokenType::Or;
    else if (equals_word(t.text, "not"))
        t.type = TokenType::Not;
    else if (equals_word(t.text, "like"))
        t.type = TokenType::Like;
    else
        t.type = TokenType::Name;
    return t;
}

Token Lexer::lex_column_number()
{
    Token t;
    t.position = m_pos;
    std::size_t i = m_pos + 1;
    while (i < m_text.size() && is_digit(static_cast<unsigned char>(m_text[i])))
        ++i;
    // i - m_pos counts the # as well, so at most five digits pass: #99999 is accepted and #100000
    // refused, which keeps the value well inside an int32. A bare # and #1x are refused too.
    if (i == m_pos + 1 || i - m_pos > 6 || (i < m_text.size() && is_name_byte(static_cast<unsigned char>(m_text[i]))))
        return error(m_pos, "invalid column number");
    t.type = TokenType::ColumnNumber;
    t.text = std::string(m_text.substr(m_pos, i - m_pos));
    t.value = Value(static_cast<std::int32_t>(std::strtol(t.text.c_str() + 1, nullptr, 10)));
    m_pos = i;
    return t;
}

std::vector<Token> tokenize(std::string_view text)
{
    std::vector<Token> tokens;
    Lexer lexer(text);
    while (true) {
        // Pushed before the test, so that the closing End or Error token is in the list; the
        // parser relies on it as the place to stop.
        tokens.push_back(lexer.next());
        if (tokens.back().is(TokenType::End) || tokens.back().is(TokenType::Error))
            break;
    }
    return tokens;
}

std::string quote_string(std::string_view text)
{
    std::string out;
    // Room for the text and its two quotes; each escape adds a byte, so the string may still grow.
    out.reserve(text.size() + 2);
    out += '\'';
    for (std::size_t i = 0; i < text.size();) {
        // A complete double-byte character goes out as it is, even with a trail byte equal to ~,
        // because lex_string() steps over it as a unit too. Single bytes are escaped below: it's
        // becomes 'it~'s'.
        std::size_t n = gbk::char_length_at(text, i);
        if (n == 2) {
            out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        char c = text[i++];
        if (gbk::is_lead_byte(static_cast<unsigned char>(c))) {
            // A lead byte without its trail byte: escaped, so that the lexer cannot pair it with
            // the ~ of an escape that follows.
            out += '~';
            out += c;
            continue;
        }
        switch (c) {
        case '\'':
            out += "~'";
            break;
        case '"':
            out += "~\"";
            break;
        case '~':
            out += "~~";
            break;
        case '\t':
            out += "~t";
            break;
        case '\r':
            out += "~r";
            break;
        case '\n':
            out += "~n";
            break;
        default:
            out += c;
            break;
        }
    }
    out += '\'';
    return out;
}

} // namespace rt::expr
