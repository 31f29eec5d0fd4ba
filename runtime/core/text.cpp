// The script language's string functions over GBK bytes: cutting by byte position, searching,
// trimming spaces, ASCII-only case change that steps over double-byte characters, filling and
// byte access. Each function is one pass over its text.

#include "runtime/core/text.h"

#include <algorithm>

namespace rt {
namespace {

// The bytes [first, first + count) of `text`, clamped to the text; every cutting function goes
// through here once its own rule for bad arguments has been applied.
std::string slice(std::string_view text, std::size_t first, std::size_t count) {
    if (first >= text.size())
        return {};
    return std::string(text.substr(first, count));
}

// A byte count given as a long, limited to 0..size.
std::size_t clamp_count(long n, std::size_t size) {
    if (n <= 0)
        return 0;
    return static_cast<unsigned long>(n) >= size ? size : static_cast<std::size_t>(n);
}

// A byte is a letter only when it is not the trail byte of a double-byte character; the walk
// from the start of the text is what tells the two apart. The loop has no data-dependent branch,
// since mixed Chinese and ASCII text defeats branch prediction.
template <char From, char To> std::string change_case(std::string_view text) {
    std::string out(text);
    const std::size_t size = out.size();
    bool is_trail = false; // the byte at i completes a double-byte character
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        const bool is_letter = !is_trail && static_cast<unsigned char>(c - From) < 26;
        out[i] = static_cast<char>(c + (is_letter ? To - From : 0));
        is_trail = !is_trail && gbk::is_lead_byte(c) && i + 1 < size
                   && gbk::is_trail_byte(static_cast<unsigned char>(out[i + 1]));
    }
    return out;
}

// The text without the spaces at the chosen ends. No trail byte is a space (trail bytes start at
// 0x40), so a space at the end is never half of a double-byte character.
std::string_view without_spaces(std::string_view text, bool at_start, bool at_end) {
    if (at_start) {
        const std::size_t first = text.find_first_not_of(' ');
        text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    }
    if (at_end) {
        const std::size_t last = text.find_last_not_of(' ');
        text = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
    }
    return text;
}

} // namespace

long len(std::string_view text) { return static_cast<long>(text.size()); }

std::string left(std::string_view text, long n) { return slice(text, 0, clamp_count(n, text.size())); }

std::string right(std::string_view text, long n) {
    const std::size_t count = clamp_count(n, text.size());
    return slice(text, text.size() - count, count);
}

std::string mid(std::string_view text, long start) {
    if (start < 1)
        return {};
    return slice(text, static_cast<std::size_t>(start - 1), std::string_view::npos);
}

std::string mid(std::string_view text, long start, long length) {
    if (start < 1 || length <= 0)
        return {};
    return slice(text, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
}

long pos(std::string_view text, std::string_view pattern, long start) {
    if (start < 1 || static_cast<unsigned long>(start) > text.size() || pattern.empty())
        return 0;
    const std::size_t found = text.find(pattern, static_cast<std::size_t>(start - 1));
    return found == std::string_view::npos ? 0 : static_cast<long>(found + 1);
}

long last_pos(std::string_view text, std::string_view pattern) {
    return last_pos(text, pattern, static_cast<long>(text.size()));
}

long last_pos(std::string_view text, std::string_view pattern, long search_length) {
    if (search_length <= 0 || pattern.empty())
        return 0;
    const std::string_view searched = text.substr(0, clamp_count(search_length, text.size()));
    const std::size_t found = searched.rfind(pattern);
    return found == std::string_view::npos ? 0 : static_cast<long>(found + 1);
}

std::string trim(std::string_view text) { return std::string(without_spaces(text, true, true)); }

std::string left_trim(std::string_view text) { return std::string(without_spaces(text, true, false)); }

std::string right_trim(std::string_view text) { return std::string(without_spaces(text, false, true)); }

std::string upper(std::string_view text) { return change_case<'a', 'A'>(text); }

std::string lower(std::string_view text) { return change_case<'A', 'a'>(text); }

std::string fill(std::string_view chars, long n) {
    if (n <= 0 || chars.empty())
        return {};
    const auto size = static_cast<std::size_t>(n);
    std::string out;
    out.reserve(size);
    while (out.size() + chars.size() <= size)
        out.append(chars);
    out.append(chars.substr(0, size - out.size()));
    return out;
}

std::string space(long n) { return fill(" ", n); }

std::string replace(std::string_view text, long start, long n, std::string_view new_text) {
    if (start < 1 || n < 0)
        return {};
    const std::size_t first = std::min(static_cast<std::size_t>(start - 1), text.size());
    const std::size_t count = clamp_count(n, text.size() - first);
    std::string out;
    out.reserve(text.size() - count + new_text.size());
    out.append(text.substr(0, first));
    out.append(new_text);
    out.append(text.substr(first + count));
    return out;
}

long asc(std::string_view text) { return text.empty() ? 0 : static_cast<unsigned char>(text[0]); }

std::string char_of(long code) {
    const auto byte = static_cast<char>(static_cast<unsigned long>(code) & 0xFFu);
    return byte == '\0' ? std::string() : std::string(1, byte);
}

} // namespace rt
