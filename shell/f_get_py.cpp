// The short pinyin code of a GBK text. Level-1 characters (GB2312 rows 16 to 55) are ordered by
// pinyin, so the first character of each initial bounds a range; level-2 characters (rows 56 to
// 87) have a letter each in the generated table. Every other byte pair adds nothing.

#include "shell/f_get_py.h"

#include "runtime/core/convert.h"
#include "shell/pinyin_level2_table.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The initials in pinyin order; no syllable begins with I, U or V.
constexpr std::array<char, 23> lc_firstletter{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'J', 'K', 'L', 'M',
                                              'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'W', 'X', 'Y', 'Z'};

// The row-and-position code of the first level-1 character with the initial of the same index.
constexpr std::array<std::int16_t, 23> li_secposvalue{1601, 1637, 1833, 2078, 2274, 2302, 2433, 2594,
                                                      2787, 3106, 3212, 3472, 3635, 3722, 3730, 3858,
                                                      4027, 4086, 4390, 4558, 4684, 4925, 5249};

constexpr std::int16_t level1_first = 1601;
constexpr std::int16_t level1_last = 5589;
constexpr std::int16_t level2_first_row = 56;
constexpr std::int16_t row_length = 94;

char level1_letter(std::int16_t li_secposcode) {
    for (std::size_t j = li_secposvalue.size(); j-- > 0;) {
        if (li_secposvalue[j] <= li_secposcode)
            return lc_firstletter[j];
    }
    assert(false && "every level-1 code is at least the code of the first A");
    return lc_firstletter[0];
}

} // namespace

std::string f_get_py(const rt::Value& as_inputstring) {
    if (as_inputstring.is_null())
        return {};
    if (as_inputstring.type() != rt::ValueType::String)
        return f_get_py(rt::convert_to(as_inputstring, rt::ValueType::String));

    const std::string& text = as_inputstring.as_string();
    const std::string_view ls_secondsectable = pinyin_level2_letters();
    std::string ls_returnstr;
    ls_returnstr.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 128) {
            ls_returnstr += static_cast<char>(lead);
            continue;
        }
        // Any byte from 128 up begins a pair, whatever follows it; a last byte pairs with itself.
        const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : lead;
        // Codes and offsets stay well inside 16 bits for any two bytes (-3360 to 9595 and
        // -8433 to 3760), so the arithmetic is that of the 16-bit integers without wrapping.
        const auto li_sectorcode = static_cast<std::int16_t>(lead - 160);
        const auto li_positioncode = static_cast<std::int16_t>(trail - 160);
        const auto li_secposcode = static_cast<std::int16_t>(li_sectorcode * 100 + li_positioncode);
        if (li_secposcode >= level1_first && li_secposcode <= level1_last) {
            ls_returnstr += level1_letter(li_secposcode);
        } else {
            const auto li_offset = static_cast<std::int16_t>((li_sectorcode - level2_first_row) * row_length +
                                                             li_positioncode - 1);
            if (li_offset >= 0 && static_cast<std::size_t>(li_offset) < ls_secondsectable.size())
                ls_returnstr += ls_secondsectable[static_cast<std::size_t>(li_offset)];
        }
        ++i;
    }
    // Only ASCII is ever appended, so lower-casing ASCII letters lower-cases the whole code.
    for (char& c : ls_returnstr) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return ls_returnstr;
}
