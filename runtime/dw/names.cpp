// Case-insensitive names over GBK text, and the integer reading every property value shares.

#include "runtime/dw/names.h"

#include <charconv>

namespace rt::dw {

// Walks GBK text byte by byte, stepping over a lead and trail pair as one unit so that a trail
// byte such as 0x41 is not taken for the letter A. same_name builds on lower_name, while
// is_valid_name makes its own walk and rejects a broken pair that lower_name lets through.
// parse_integer stands apart and succeeds only when the whole trimmed text is one number.
std::string lower_name(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto c = static_cast<unsigned char>(out[i]);
        if (is_gbk_lead(c) && i + 1 < out.size() && is_gbk_trail(static_cast<unsigned char>(out[i + 1]))) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool same_name(std::string_view a, std::string_view b) {
    // Lowering keeps the length, so unequal sizes settle the answer before two copies are made.
    return a.size() == b.size() && lower_name(a) == lower_name(b);
}

bool is_valid_name(std::string_view text) {
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (is_gbk_lead(c)) {
            if (i + 1 >= text.size() || !is_gbk_trail(static_cast<unsigned char>(text[i + 1])))
                return false;
            ++i;
            continue;
        }
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c == '%';
        bool digit = c >= '0' && c <= '9';
        // The first byte has the narrower set: "a1" passes, "1a" does not.
        if (i == 0 ? !letter : !(letter || digit || c == '#' || c == '-'))
            return false;
    }
    return true;
}

bool parse_integer(std::string_view text, long long& out) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    // from_chars accepts a minus but no plus, hence the strip above. For "12a" the result is false
    // although out already holds 12.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace rt::dw
