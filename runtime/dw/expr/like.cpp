// Pattern matching for like, character by character over GBK text, with the usual backtracking
// to the last "%": linear for patterns with one "%", never exponential.

#include "runtime/dw/expr/like.h"

#include "runtime/core/error.h"
#include "runtime/core/text.h"

namespace rt::expr {

namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool like_match(std::string_view text, std::string_view pattern)
{
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t star_p = std::string_view::npos; // pattern position after the last "%"
    std::size_t star_t = 0;                      // text position that "%" matched up to
    while (t < text.size()) {
        std::size_t tn = gbk::char_length_at(text, t);
        if (p < pattern.size()) {
            std::size_t pn = gbk::char_length_at(pattern, p);
            if (pn == 1 && pattern[p] == '%') {
                star_p = ++p;
                star_t = t;
                continue;
            }
            bool same = false;
            if (pn == 1 && pattern[p] == '_')
                same = true;
            else if (pn == tn)
                same = pn == 1 ? fold(pattern[p]) == fold(text[t]) : pattern.substr(p, pn) == text.substr(t, tn);
            if (same) {
                p += pn;
                t += tn;
                continue;
            }
        }
        if (star_p == std::string_view::npos)
            return false;
        // Let the last "%" take one more character and try again after it.
        star_t += gbk::char_length_at(text, star_t);
        t = star_t;
        p = star_p;
    }
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}

Truth like(const Value& text, const Value& pattern)
{
    if (text.is_null() || pattern.is_null())
        return Truth::Unknown;
    if (text.type() != ValueType::String || pattern.type() != ValueType::String)
        throw RuntimeError("text expected for like");
    return truth(like_match(text.as_string(), pattern.as_string()));
}

} // namespace rt::expr
