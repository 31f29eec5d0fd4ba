#pragma once
// The GBK view of the UTF-8 text the database file holds: the order of the "gbk" collation, the
// length of a text in GBK bytes, and the conversions of the database border, all from one table of
// GBK codes built once from the runtime's converter (rt::utf8_to_gbk).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace db {

// The code point that starts at `pos`; advances `pos` past it. A malformed byte reads as itself
// (one byte), so every input makes progress.
inline char32_t next_code_point(std::string_view s, size_t& pos) {
    unsigned char c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || pos + n > s.size()) {
        ++pos;
        return c;
    }
    char32_t cp = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (size_t i = 1; i < n; ++i) {
        unsigned char cc = static_cast<unsigned char>(s[pos + i]);
        if ((cc & 0xC0) != 0x80) {
            ++pos;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    pos += n;
    return cp;
}

inline char32_t fold_ascii(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 32 : c; }

// Order of the "gbk" collation: GBK byte order, ASCII letters without regard to case. A character
// without a GBK form sorts after every GBK character, by code point.
int compare_gbk_order(std::string_view a_utf8, std::string_view b_utf8);

// Bytes the text takes in GBK (a character without a GBK form counts as the one "?" it becomes).
size_t gbk_byte_length(std::string_view utf8);

// The same conversions as rt::utf8_to_gbk / rt::gbk_to_utf8 (same results, also for characters
// without a GBK form and for bytes that are not GBK), table-driven for the row-reading path.
std::string utf8_to_gbk_text(std::string_view utf8);
// The same into `out`, reusing its storage.
void utf8_to_gbk_text(std::string_view utf8, std::string& out);
std::string gbk_to_utf8_text(std::string_view gbk);

} // namespace db
