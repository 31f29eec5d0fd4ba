// The text of values: the default text of each type and the display formats (number masks with
// grouping, fixed places and percent; date and time masks; bracketed keywords; sections for
// negative, zero and null). Numbers are formatted from exact decimal digits.

#include "runtime/core/format.h"

#include "runtime/core/convert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace rt {

namespace {

// Bytes from 0x81 up start a double-byte GBK character, while ASCII stays below. Every scanner
// here tests this first, because the second byte may equal an ASCII character such as a backslash,
// "[" or "m" and must not be read as syntax.
bool is_lead_byte(char c) { return static_cast<unsigned char>(c) >= 0x81; }

// Folds ASCII letters only and ignores the locale, so bytes of GBK text pass through unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Splits a format into its sections at ";" outside quotes, escapes and brackets.
std::vector<std::string_view> split_sections(std::string_view format)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    bool quoted = false;
    bool bracket = false;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Steps over the second byte too, inside quotes as well as outside, so it cannot open a
        // bracket or act as an escape.
        if (is_lead_byte(c)) {
            ++i;
            continue;
        }
        // Inside quotes only the closing quote matters; a backslash there is ordinary text, as it
        // is in read_pieces.
        if (quoted) {
            if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[') {
            bracket = true;
        } else if (c == ']') {
            bracket = false;
        } else if (c == ';' && !bracket) {
            out.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(format.substr(start));
    return out;
}

// One piece of a mask: a literal text or a mask character.
struct Piece {
    bool literal{false};
    std::string text; // the literal, or the mask character
};

// Reads a mask into literal pieces and mask characters. Quoted text, \x escapes and the two
// bytes of every double-byte character are literals; `mask_chars` are the characters that mean
// something in this kind of mask (compared without case).
std::vector<Piece> read_pieces(std::string_view mask, std::string_view mask_chars)
{
    std::vector<Piece> out;
    // Neighbouring literals are merged into one piece, whereas mask characters stay one per piece
    // so that callers can count them.
    auto add_literal = [&](std::string_view s) {
        if (!out.empty() && out.back().literal)
            out.back().text += s;
        else
            out.push_back(Piece{true, std::string(s)});
    };
    for (size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (is_lead_byte(c)) {
            // substr stops at the end of the mask, so a lead byte cut off there is kept as a
            // single byte.
            add_literal(mask.substr(i, 2));
            ++i;
        } else if (c == '\\') {
            // A backslash as the last character has nothing to escape and gives no output.
            if (i + 1 < mask.size()) {
                size_t n = is_lead_byte(mask[i + 1]) ? 2 : 1;
                add_literal(mask.substr(i + 1, n));
                i += n;
            }
        } else if (c == '"') {
            // A quote that is never closed takes the rest of the mask as its literal.
            size_t end = mask.find('"', i + 1);
            if (end == std::string_view::npos)
                end = mask.size();
            add_literal(mask.substr(i + 1, end - i - 1));
            i = end;
        } else if (mask_chars.find(lower(c)) != std::string_view::npos) {
            // Stored in lower case, so callers compare with 'y' or 'm' only and "YYYY" works like
            // "yyyy".
            out.push_back(Piece{false, std::string(1, lower(c))});
        } else {
            add_literal(mask.substr(i, 1));
        }
    }
    return out;
}

// Replaces the bracketed keywords of a date or time mask by their masks; other bracketed words
// (colours) are dropped.
std::string expand_keywords(std::string_view mask)
{
    std::string out;
    for (size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (is_lead_byte(c) && i + 1 < mask.size()) {
            out.append(mask.substr(i, 2));
            ++i;
            continue;
        }
        if (c == '[') {
            size_t end = mask.find(']', i);
            // A "[" without a closing "]" is no keyword and is copied like any other character
            // below.
            if (end != std::string_view::npos) {
                std::string_view word = mask.substr(i + 1, end - i - 1);
                if (equals_ignoring_case(word, "shortdate") || equals_ignoring_case(word, "date") ||
                    equals_ignoring_case(word, "longdate"))
                    out += "yyyy-mm-dd";
                else if (equals_ignoring_case(word, "time"))
                    out += "hh:mm:ss";
                // Continues after the "]". A word that matched nothing above has added nothing,
                // which is how "[red]0.00" becomes "0.00".
                i = end;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

// Tests the whole section, so "[general]" with any text around it is not the default text and goes
// on as an ordinary mask.
bool is_general(std::string_view section)
{
    return section.empty() || equals_ignoring_case(section, "[general]");
}

// True when the mask has date or time letters outside literals.
bool has_date_letters(std::string_view mask)
{
    // Keywords are expanded first; otherwise a mask that is just "[shortdate]" would not count as
    // a date mask.
    for (const Piece& p : read_pieces(expand_keywords(mask), "ymdhsf"))
        if (!p.literal)
            return true;
    return false;
}

// Only "0" and "#" count here. A section with just a point, a comma or "%" is therefore shown as
// plain text by format_section.
bool has_number_placeholders(std::string_view mask)
{
    for (const Piece& p : read_pieces(mask, "0#"))
        if (!p.literal)
            return true;
    return false;
}

// The text of a mask without any placeholder: its literals.
std::string literal_text(std::string_view mask)
{
    std::string out;
    for (const Piece& p : read_pieces(mask, ""))
        out += p.text;
    return out;
}

std::string pad2(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Declared ahead because format_with_sections picks a section and then calls it.
std::string format_section(const Value& v, std::string_view section);

// Tries 1, 2, 3... significant digits until the text reads back as the same number, then writes
// the digits without an exponent. `max_digits` also selects the type: above 9 the check reads a
// double, otherwise a float.
std::string shortest_text(double d, int max_digits)
{
    if (std::isnan(d))
        return "nan";
    if (std::isinf(d))
        return d < 0 ? "-inf" : "inf";
    // Catches negative zero as well, which would otherwise print as "-0".
    if (d == 0)
        return "0";
    char buf[64];
    // Used when no length reads back exactly. 0.1 + 0.2 needs 17 digits, so it is cut to 15,
    // 3.00000000000000e-01, and ends as "0.3".
    int digits = max_digits;
    for (int p = 1; p <= max_digits; ++p) {
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, d);
        bool same = max_digits > 9 ? std::strtod(buf, nullptr) == d
                                   : std::strtof(buf, nullptr) == static_cast<float>(d);
        if (same) {
            digits = p;
            break;
        }
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, d);
    std::string_view text(buf);
    bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    size_t e = text.find('e');
    std::string mantissa;
    for (char c : text.substr(0, e))
        if (c != '.')
            mantissa.push_back(c);
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    // Needed mainly after the fallback to `max_digits`, whose digits can end in zeros; one digit
    // is always left.
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    // the point goes after digit number exponent + 1
    std::string out;
    int point = exponent + 1;
    // 1e-7 has exponent -7, so point is -6 and six zeros go between "0." and "1". 1e20 has point
    // 21 and gets 20 zeros after its "1". 12.5 has digits "125" and point 2, so it is split.
    if (point <= 0) {
        out = "0." + std::string(size_t(-point), '0') + mantissa;
    } else if (size_t(point) >= mantissa.size()) {
        out = mantissa + std::string(size_t(point) - mantissa.size(), '0');
    } else {
        out = mantissa.substr(0, size_t(point)) + "." + mantissa.substr(size_t(point));
    }
    return negative ? "-" + out : out;
}

// Sign of a number value: -1, 0, 1.
int sign_of(const Value& v)
{
    if (v.type() == ValueType::Real || v.type() == ValueType::Double) {
        double d = to_double(v);
        return d < 0 ? -1 : (d > 0 ? 1 : 0);
    }
    Decimal d = to_dec(v);
    return d.is_negative() ? -1 : (d.is_zero() ? 0 : 1);
}

// Chooses the section by null first, then by the sign of the value before rounding. So -0.004 in
// "0.00;(0.00)" uses the second section and gives "(0.00)". `is_null_text` is set only for a null
// without a fourth section, which lets format_value tell it from an empty text.
std::string format_with_sections(const Value& v, std::string_view format, bool& is_null_text)
{
    is_null_text = false;
    std::vector<std::string_view> sections = split_sections(format);
    if (v.is_null()) {
        if (sections.size() >= 4)
            return literal_text(sections[3]);
        is_null_text = true;
        return {};
    }
    if (v.type() == ValueType::Real || v.type() == ValueType::Double) {
        // beyond what a decimal holds: only the default text can show it
        double d = to_double(v);
        // Must come before sign_of and to_dec are used on the value. Infinities, NaN and huge
        // values leave here with their default text, whatever the sections say.
        if (!std::isfinite(d) || std::fabs(d) >= 1e30)
            return string_of(v);
    }
    if (v.is_numeric()) {
        int sign = sign_of(v);
        // An empty negative section, as in "0;;zero", counts as missing, and so does an empty zero
        // section below.
        if (sign < 0 && sections.size() >= 2 && !sections[1].empty()) {
            // the negative section shows the magnitude; its own literals carry the sign
            return format_section(Value(-to_dec(v)), sections[1]);
        }
        if (sign == 0 && sections.size() >= 3 && !sections[2].empty())
            return format_section(v, sections[2]);
    }
    // A negative number that arrives here still has its sign, and format_number writes the "-".
    // Dates, strings and other non-numeric values always use this first section.
    return format_section(v, sections[0]);
}

// Formats a value that is not null in one section already chosen. The value's type decides how the
// mask is read: as a number mask, as a date mask, or not at all.
std::string format_section(const Value& v, std::string_view section)
{
    if (is_general(section))
        return string_of(v);
    switch (v.type()) {
    case ValueType::Integer:
    case ValueType::UInt:
    case ValueType::Long:
    case ValueType::ULong:
    case ValueType::LongLong:
    case ValueType::Real:
    case ValueType::Double:
    case ValueType::Decimal:
    {
        std::string mask = expand_keywords(section); // drops colour words such as [red]
        // A number under a date mask keeps its default text: 7 in "yyyy" gives "7". A section of
        // plain text replaces the number, which is how a zero section can show a word.
        if (!has_number_placeholders(mask))
            return has_date_letters(mask) ? string_of(v) : literal_text(mask);
        return format_number(to_dec(v), mask);
    }
    case ValueType::Date:
        // Dates and times are widened to a DateTime so that one formatter serves all three types;
        // a date shows 00:00:00 under time letters.
        return format_datetime(DateTime(v.as<Date>()), section);
    case ValueType::DateTime:
        return format_datetime(v.as<DateTime>(), section);
    case ValueType::Time:
        return format_datetime(DateTime(Date(), v.as<Time>()), section);
    case ValueType::String: {
        // The string is parsed only when the mask has date letters, so "12" in "0.00" is returned
        // untouched. A full date is tried before a time alone.
        if (has_date_letters(section)) {
            if (std::optional<DateTime> dt = parse_datetime(v.as_string()))
                return format_datetime(*dt, section);
            if (std::optional<Time> t = parse_time(v.as_string()))
                return format_datetime(DateTime(Date(), *t), section);
        }
        return v.as_string();
    }
    default:
        return string_of(v);
    }
}

} // namespace

// The 15 here and the 9 in real_text also decide whether shortest_text compares as double or as
// float, so moving either across 9 changes the type of that check.
std::string double_text(double d) { return shortest_text(d, 15); }

std::string real_text(float f) { return shortest_text(f, 9); }

std::string string_of(const Value& v)
{
    if (v.is_null())
        return {};
    switch (v.type()) {
    case ValueType::None:
        return {};
    case ValueType::Integer:
        return std::to_string(v.as<std::int16_t>());
    case ValueType::UInt:
        return std::to_string(v.as<std::uint16_t>());
    case ValueType::Long:
        return std::to_string(v.as<std::int32_t>());
    case ValueType::ULong:
        return std::to_string(v.as<std::uint32_t>());
    case ValueType::LongLong:
        return std::to_string(v.as<std::int64_t>());
    case ValueType::Real:
        return real_text(v.as<float>());
    case ValueType::Double:
        return shortest_text(v.as<double>(), 15);
    case ValueType::Decimal:
        return v.as<Decimal>().to_string();
    case ValueType::Boolean:
        return v.as<bool>() ? "true" : "false";
    case ValueType::String:
        return v.as_string();
    case ValueType::Date:
        return v.as<Date>().to_iso();
    case ValueType::Time:
        return v.as<Time>().to_iso();
    case ValueType::DateTime:
        return v.as<DateTime>().to_iso();
    case ValueType::Blob:
        return v.as<Blob>().bytes;
    // An object has no text of its own and gives the same empty result as a null.
    case ValueType::Object:
        return {};
    }
    return {};
}

// The null keeps the String type whatever type it came from, so a null decimal becomes a null
// string.
Value to_string_value(const Value& v)
{
    if (v.is_null())
        return Value::null(ValueType::String);
    return Value(string_of(v));
}

std::string format(const Value& v, std::string_view format)
{
    bool is_null_text = false;
    return format_with_sections(v, format, is_null_text);
}

// A fourth section that is present but empty, as in "0;0;0;", gives an empty string and not a
// null.
Value format_value(const Value& v, std::string_view format)
{
    bool is_null_text = false;
    std::string text = format_with_sections(v, format, is_null_text);
    if (is_null_text)
        return Value::null(ValueType::String);
    return Value(std::move(text));
}

// Works in three steps: find the number part of the mask, count its placeholders, then round the
// value and lay out its digits. Everything is done on decimal digits, so no binary error can
// enter.
std::string format_number(const Decimal& value, std::string_view mask)
{
    std::vector<Piece> pieces = read_pieces(mask, "0#,.%");
    // The number part runs from the first placeholder (or the point) to the last placeholder;
    // literals before and after it are kept where they stand.
    size_t first = pieces.size(), last = 0;
    bool percent = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (p.literal)
            continue;
        if (p.text == "%") {
            percent = true;
            continue;
        }
        // A comma never starts or ends the number part; one after the last placeholder is copied
        // with the trailing text.
        if (p.text == "0" || p.text == "#" || p.text == ".") {
            if (first == pieces.size())
                first = i;
            last = i;
        }
    }
    if (first == pieces.size())
        return literal_text(mask);

    int int_placeholders = 0, int_min = 0, frac_max = 0, frac_min = 0;
    bool grouping = false, point = false, seen_zero = false;
    for (size_t i = first; i <= last; ++i) {
        const Piece& p = pieces[i];
        if (p.literal)
            continue;
        if (p.text == ".") {
            point = true;
        } else if (p.text == ",") {
            // A comma anywhere among the whole-number placeholders turns on grouping by threes;
            // its exact position does not matter.
            if (!point)
                grouping = true;
        } else if (p.text == "0" || p.text == "#") {
            if (point) {
                ++frac_max;
                // The last "0" after the point sets how many places must stay. "0.0#" gives
                // frac_max 2 and frac_min 1, so 1.5 shows "1.5" and 1 shows "1.0".
                if (p.text == "0")
                    frac_min = frac_max;
            } else {
                ++int_placeholders;
                if (p.text == "0")
                    seen_zero = true;
                // Every placeholder from the first "0" onwards forces a digit: "#,##0" needs one,
                // "#0##" needs three.
                if (seen_zero)
                    ++int_min;
            }
        }
    }

    // Scaling comes before rounding, so the places count in the percent figure: -0.00005 in
    // "0.00%" becomes -0.005 and then "-0.01%".
    Decimal d = percent ? value * Decimal(100) : value;
    Decimal rounded = d.round(frac_max);
    // The sign is read after rounding, so -0.4 in "0" shows "0" and not "-0".
    bool negative = rounded.is_negative();
    std::string fixed = (negative ? -rounded : rounded).to_fixed(frac_max);
    size_t dot = fixed.find('.');
    std::string whole = fixed.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : fixed.substr(dot + 1);
    // Drops the single zero so that "#" placeholders show nothing; the padding below puts it back
    // when the mask has a "0".
    if (whole == "0")
        whole.clear();
    if (whole.size() < size_t(int_min))
        whole.insert(0, size_t(int_min) - whole.size(), '0');
    // Runs after the padding so that filled zeros are grouped too: 5 in "0,000" is padded to
    // "0005" and shows "0,005".
    if (grouping && whole.size() > 3) {
        std::string grouped;
        for (size_t i = 0; i < whole.size(); ++i) {
            // Counts the digits still to come: for 1234567 the comma goes before index 1, with 6
            // left, and index 4, with 3 left.
            if (i != 0 && (whole.size() - i) % 3 == 0)
                grouped.push_back(',');
            grouped.push_back(whole[i]);
        }
        whole = grouped;
    }
    while (frac.size() > size_t(frac_min) && frac.back() == '0')
        frac.pop_back();

    std::string out;
    // The minus goes before the leading literals, so -5 in "$0" gives "-$5".
    if (negative)
        out.push_back('-');
    for (size_t i = 0; i < first; ++i)
        if (pieces[i].literal)
            out += pieces[i].text;
    out += whole;
    // The point goes away together with its trimmed places: 3 in "0.##" gives "3". A mask that
    // ends its number part with the point, such as "0.", keeps it.
    if (point && !frac.empty())
        out += "." + frac;
    else if (point && frac_max == 0 && pieces[last].text == ".")
        out += ".";
    // Copies mask characters as well as literals, and this is what prints the "%" after the
    // digits.
    for (size_t i = last + 1; i < pieces.size(); ++i)
        out += pieces[i].text;
    return out;
}

std::string format_datetime(const DateTime& dt, std::string_view mask)
{
    std::vector<Piece> pieces = read_pieces(expand_keywords(mask), "ymdhsf");
    // Runs of one letter make one token: "yyyy", "mm", "d", ...
    struct Token {
        bool literal;
        char letter;
        size_t count;
        std::string text;
    };
    std::vector<Token> tokens;
    for (const Piece& p : pieces) {
        if (p.literal) {
            tokens.push_back(Token{true, 0, 0, p.text});
            continue;
        }
        char c = p.text[0];
        // A literal between two equal letters ends the run, so only letters that touch are counted
        // together.
        if (!tokens.empty() && !tokens.back().literal && tokens.back().letter == c)
            ++tokens.back().count;
        else
            tokens.push_back(Token{false, c, 1, {}});
    }
    const Date& date = dt.date();
    const Time& time = dt.time();
    std::string out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.literal) {
            out += t.text;
            continue;
        }
        switch (t.letter) {
        case 'y': {
            char buf[16];
            // One or two letters give the year within its century, 2009 as "09"; three or more
            // give four digits.
            if (t.count <= 2)
                std::snprintf(buf, sizeof buf, "%02d", date.year() % 100);
            else
                std::snprintf(buf, sizeof buf, "%04d", date.year());
            out += buf;
            break;
        }
        case 'm': {
            // minutes right after an hour or right before seconds, else the month
            bool minutes = false;
            // Looks back past literals to the nearest letter token. In "yyyy-mm-dd hh:mm" the
            // first "mm" finds "y" behind and "d" ahead and is the month; the second finds "h" and
            // is the minutes.
            for (size_t j = i; j-- > 0;) {
                if (!tokens[j].literal) {
                    minutes = tokens[j].letter == 'h';
                    break;
                }
            }
            // The look ahead runs only when no hour stood before, and lets "mm:ss" show minutes.
            for (size_t j = i + 1; !minutes && j < tokens.size(); ++j) {
                if (!tokens[j].literal) {
                    minutes = tokens[j].letter == 's';
                    break;
                }
            }
            int n = minutes ? time.minute() : date.month();
            out += t.count >= 2 ? pad2(n) : std::to_string(n);
            break;
        }
        case 'd':
            out += t.count >= 2 ? pad2(date.day()) : std::to_string(date.day());
            break;
        case 'h':
            out += t.count >= 2 ? pad2(time.hour()) : std::to_string(time.hour());
            break;
        case 's':
            out += t.count >= 2 ? pad2(time.second()) : std::to_string(time.second());
            break;
        case 'f': {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%06d", time.microsecond());
            // Cuts the six digits and does not round: 123456 microseconds in "fff" give "123".
            // More than six letters still give six digits, all that the buffer holds.
            out.append(buf, t.count < 6 ? t.count : 6);
            break;
        }
        default:
            break;
        }
    }
    return out;
}

} // namespace rt
