// The GBK code of every character of the Basic Multilingual Plane, built once from the runtime's
// converter, and the collation order, byte lengths and conversions computed from it.

#include "database/gbk_text.h"

#include "runtime/core/encoding.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace db {
namespace {

// For each BMP code point: its GBK bytes as (lead << 8 | trail) for two bytes, the byte itself for
// one, 0 when GBK has no such character.
class GbkTable {
public:
    // Built from one conversion of every GBK code to UTF-8 (a code the converter does not know
    // comes back as a "\xNN" escape, which no real character starts with).
    GbkTable() : m_codes(new std::uint16_t[0x10000]()), m_chars(new std::uint16_t[0x10000]()) {
        for (char32_t cp = 0; cp < 0x80; ++cp)
            m_codes[cp] = static_cast<std::uint16_t>(cp);
        std::string all;
        std::vector<std::uint16_t> codes;
        for (unsigned single = 0x80; single <= 0xFF; ++single) {
            codes.push_back(static_cast<std::uint16_t>(single));
            all += static_cast<char>(single);
            all += '\n';
        }
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                codes.push_back(static_cast<std::uint16_t>(lead << 8 | trail));
                all += static_cast<char>(lead);
                all += static_cast<char>(trail);
                all += '\n';
            }
        }
        std::string utf8 = rt::gbk_to_utf8(all);
        size_t pos = 0;
        for (std::uint16_t code : codes) {
            size_t end = utf8.find('\n', pos);
            if (end == std::string::npos)
                break;
            std::string_view one(utf8.data() + pos, end - pos);
            pos = end + 1;
            if (one.empty() || one[0] == '\\')
                continue;
            size_t i = 0;
            char32_t cp = next_code_point(one, i);
            if (i != one.size() || cp < 0x80 || cp >= 0x10000)
                continue;
            m_chars[code] = static_cast<std::uint16_t>(cp);
            if (m_codes[cp] == 0)
                m_codes[cp] = code;
        }
    }
    std::uint16_t code(char32_t cp) const { return cp < 0x10000 ? m_codes[cp] : 0; }
    // The character of a GBK code (one byte >= 0x80, or lead << 8 | trail); 0 when none.
    char32_t character(std::uint16_t code) const { return m_chars[code]; }

private:
    std::unique_ptr<std::uint16_t[]> m_codes;
    std::unique_ptr<std::uint16_t[]> m_chars;
};

// Built on first use, out of line, so the lookup on the row-reading path stays a load and a test.
[[gnu::noinline]] const GbkTable* build_table() {
    return new GbkTable(); // lives as long as the process
}

const GbkTable& table() {
    static const GbkTable* const t = build_table();
    return *t;
}

// A weight per character whose order is the GBK byte order of the character (GBK never makes one
// character's bytes a prefix of another's, so comparing characters this way orders the strings as
// their GBK bytes would).
std::uint32_t weight(const GbkTable& t, char32_t cp) {
    if (cp < 0x80)
        return static_cast<std::uint32_t>(fold_ascii(cp)) << 16;
    std::uint16_t c = t.code(cp);
    if (c == 0)
        return 0xFF000000u | static_cast<std::uint32_t>(cp);
    if (c < 0x100)
        return static_cast<std::uint32_t>(c) << 16;
    return static_cast<std::uint32_t>(c) << 8;
}

// Eight bytes at a time: the common texts of the database (codes, plates, numbers) are ASCII.
bool is_ascii(std::string_view s) {
    const char* p = s.data();
    const size_t n = s.size();
    size_t i = 0;
    if (n >= 8) {
        std::uint64_t w;
        for (; i + 8 <= n; i += 8) {
            std::memcpy(&w, p + i, 8);
            if (w & 0x8080808080808080ull)
                return false;
        }
        if (i == n)
            return true;
        std::memcpy(&w, p + n - 8, 8); // the last eight bytes, overlapping those already seen
        return (w & 0x8080808080808080ull) == 0;
    }
    std::uint32_t bits = 0;
    if (n & 4) {
        std::uint32_t w;
        std::memcpy(&w, p + i, 4);
        bits |= w;
        i += 4;
    }
    if (n & 2) {
        std::uint16_t w;
        std::memcpy(&w, p + i, 2);
        bits |= w;
        i += 2;
    }
    if (n & 1)
        bits |= static_cast<unsigned char>(p[i]);
    return (bits & 0x80808080u) == 0;
}

[[gnu::noinline, gnu::cold]] void convert_by_runtime(std::string_view utf8, std::string& out) { out = rt::utf8_to_gbk(utf8); }

} // namespace

int compare_gbk_order(std::string_view a, std::string_view b) {
    if (is_ascii(a) && is_ascii(b)) {
        size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i) {
            char32_t x = fold_ascii(static_cast<unsigned char>(a[i]));
            char32_t y = fold_ascii(static_cast<unsigned char>(b[i]));
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }
    const GbkTable& t = table();
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        std::uint32_t x = weight(t, next_code_point(a, i));
        std::uint32_t y = weight(t, next_code_point(b, j));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

size_t gbk_byte_length(std::string_view s) {
    if (is_ascii(s))
        return s.size();
    const GbkTable& t = table();
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        char32_t cp = next_code_point(s, i);
        n += (cp < 0x80 || t.code(cp) == 0 || t.code(cp) < 0x100) ? 1 : 2;
    }
    return n;
}

std::string utf8_to_gbk_text(std::string_view s) {
    std::string out;
    utf8_to_gbk_text(s, out);
    return out;
}

void utf8_to_gbk_text(std::string_view s, std::string& out) {
    if (is_ascii(s)) {
        out.assign(s.data(), s.size());
        return;
    }
    const GbkTable& t = table();
    out.resize(s.size()); // GBK never takes more bytes than UTF-8
    char* p = out.data();
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            *p++ = static_cast<char>(lead);
            ++i;
            continue;
        }
        // A Chinese character: three bytes in UTF-8, two in GBK.
        if ((lead & 0xF0) == 0xE0 && i + 2 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80 &&
            (static_cast<unsigned char>(s[i + 2]) & 0xC0) == 0x80) {
            const char32_t cp = static_cast<char32_t>((lead & 0x0F) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6 |
                                                      (static_cast<unsigned char>(s[i + 2]) & 0x3F));
            const std::uint16_t c = t.code(cp);
            if (cp >= 0x800 && c >= 0x100) {
                *p++ = static_cast<char>(c >> 8);
                *p++ = static_cast<char>(c & 0xFF);
                i += 3;
                continue;
            }
        }
        size_t start = i;
        char32_t cp = next_code_point(s, i);
        if (cp < 0x80 && i - start == 1) {
            *p++ = static_cast<char>(cp);
            continue;
        }
        std::uint16_t c = cp < 0x80 || i - start == 1 ? 0 : t.code(cp);
        if (c == 0) { // a malformed sequence, or a character without a GBK form: the runtime decides
            convert_by_runtime(s, out);
            return;
        }
        if (c < 0x100) {
            *p++ = static_cast<char>(c);
        } else {
            *p++ = static_cast<char>(c >> 8);
            *p++ = static_cast<char>(c & 0xFF);
        }
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

std::string gbk_to_utf8_text(std::string_view s) {
    if (is_ascii(s))
        return std::string(s);
    const GbkTable& t = table();
    std::string out;
    out.reserve(s.size() * 3 / 2);
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        char32_t cp = 0;
        if (i + 1 < s.size()) {
            unsigned char trail = static_cast<unsigned char>(s[i + 1]);
            if (trail >= 0x40 && trail != 0x7F && trail != 0xFF)
                cp = t.character(static_cast<std::uint16_t>(b << 8 | trail));
        }
        if (cp == 0) // not a GBK character this table knows: the runtime's converter decides
            return rt::gbk_to_utf8(s);
        i += 2;
        if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

} // namespace db
