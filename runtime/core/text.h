#pragma once
// The script language's string functions on GBK byte strings. Every length and position counts
// bytes and is 1-based, so a Chinese character takes two positions, and a function that cuts by
// position may cut a double-byte character in two: the halves are kept as they are, never
// repaired. Null arguments are the caller's affair (it holds rt::Value); these work on bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Walking GBK text character by character. A character is one byte, or a lead byte 0x81-0xFE
// followed by a trail byte 0x40-0x7E or 0x80-0xFE. A lead byte that ends the text or is followed
// by anything else stands alone as one byte.
namespace gbk {

constexpr bool is_lead_byte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
constexpr bool is_trail_byte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// Bytes of the character that begins at the 0-based offset `i` (< text.size()): 1 or 2.
inline std::size_t char_length_at(std::string_view text, std::size_t i) {
    if (is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()
        && is_trail_byte(static_cast<unsigned char>(text[i + 1])))
        return 2;
    return 1;
}

// The longest beginning of `text` that holds whole characters within `bytes` bytes.
inline std::string_view whole_chars_within(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes)
        return text;
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + char_length_at(text, end);
        if (next > bytes)
            break;
        end = next;
    }
    return text.substr(0, end);
}

} // namespace gbk

// Number of bytes.
long len(std::string_view text);

// The first `n` bytes; the whole text when n >= len; "" when n <= 0.
std::string left(std::string_view text, long n);
// The last `n` bytes; the whole text when n >= len; "" when n <= 0.
std::string right(std::string_view text, long n);

// The bytes from `start` to the end. "" when start < 1 or start > len.
std::string mid(std::string_view text, long start);
// At most `length` bytes from `start`; what there is when fewer remain, never padded. "" when
// start < 1, start > len or length <= 0.
std::string mid(std::string_view text, long start, long length);

// Position of the first occurrence of `pattern` at or after `start` (default 1), 0 when there is
// none. 0 when start < 1 or start > len, and 0 for an empty pattern, so a loop "while a separator
// is found" always ends. The match is on bytes: a pattern can be found inside a double-byte
// character (an "A" in the trail byte 0x41 of a Chinese character).
long pos(std::string_view text, std::string_view pattern, long start = 1);

// Position of the last occurrence of `pattern` lying wholly within the first `search_length`
// bytes (default: the whole text; more than len means the whole text), 0 when there is none.
// 0 for search_length <= 0 and for an empty pattern. Matches on bytes, as pos.
long last_pos(std::string_view text, std::string_view pattern);
long last_pos(std::string_view text, std::string_view pattern, long search_length);

// Remove byte 32 (the space) at both ends, at the start, at the end. Tab, CR, LF, other control
// bytes and the full-width space (A1 A1) stay.
std::string trim(std::string_view text);
std::string left_trim(std::string_view text);
std::string right_trim(std::string_view text);

// Change the single-byte ASCII letters a-z / A-Z only. Both bytes of a double-byte character are
// left alone, also a trail byte that looks like a letter (0x41-0x5A, 0x61-0x7A).
std::string upper(std::string_view text);
std::string lower(std::string_view text);

// `chars` repeated to exactly `n` bytes; the last copy is cut where n ends (possibly inside a
// double-byte character). "" when n <= 0 or `chars` is empty.
std::string fill(std::string_view chars, long n);
// `n` spaces; "" when n <= 0.
std::string space(long n);

// `text` with `n` bytes from `start` replaced by `new_text`. n = 0 inserts before `start`; n past
// the end replaces through the end; start > len appends `new_text`. "" (the function's failure
// answer) when start < 1 or n < 0.
std::string replace(std::string_view text, long start, long n, std::string_view new_text);

// Value 0-255 of the first byte, read unsigned (a lead byte gives 129-254); 0 for "".
long asc(std::string_view text);

// The one-byte text of the low byte of `code` (code & 0xFF). Byte 0 ends a string in the script
// language, so char_of(0) is "".
std::string char_of(long code);

} // namespace rt
