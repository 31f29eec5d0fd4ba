/*
 * Checks f_get_py at byte level: pairs on and just past the edges of the level-1 and level-2
 * ranges must give the right letter or nothing, so a shifted boundary or offset shows as a wrong
 * code. Named cases run through one loop that compares whole results, while the level-1 boundaries
 * are built from numeric codes. The last test reads the level-2 table directly, because offsets
 * are right only while its length and order hold.
 */
#include "shell/f_get_py.h"

#include "runtime/test/gbk_printing.h"
#include "shell/pinyin_level2_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Literals are GBK at run time ("北" is B1 B1); byte pairs are written as escapes where the exact
// bytes matter. A letter of the level-2 table is at (row - 56) * 94 + position - 1.
struct Case {
    const char* name;
    std::string input;
    std::string expected;
};

// EXPECT_EQ is not fatal, so the remaining cases still run after a mismatch, and the trace tells
// which one failed.
void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f_get_py(c.input), c.expected) << rt::test::utf8(c.input);
    }
}

// The braces pick the initializer-list constructor and give a two-byte string; parentheses would
// take the first value as a repeat count.
std::string pair(unsigned lead, unsigned trail) {
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

// The two bytes of a GB2312 row-and-position code (row * 100 + position).
std::string pair_of_code(int code) {
    // Reverses the arithmetic of f_get_py: 1601 gives 16 + 160 = 0xB0 and 1 + 160 = 0xA1.
    return pair(static_cast<unsigned>(code / 100 + 160), static_cast<unsigned>(code % 100 + 160));
}

TEST(FGetPy, NullAndEmptyTextGiveAnEmptyCode) {
    EXPECT_EQ(f_get_py(rt::Value()), "");
    EXPECT_EQ(f_get_py(rt::Value::null(rt::ValueType::String)), "");
    EXPECT_EQ(f_get_py(std::string()), "");
}

TEST(FGetPy, AsciiPassesLowerCased) {
    check({
        {"upper-case letters", "ABCXYZ", "abcxyz"},
        {"lower-case letters", "abc", "abc"},
        {"digits and punctuation", "0129 -_.,;[]{}@~", "0129 -_.,;[]{}@~"},
        {"control characters", "a\tb\r\n", "a\tb\r\n"},
        {"plate number", "EQ1090", "eq1090"},
    });
    // A number is converted to its text and then read as ASCII digits, not taken as a
    // row-and-position code.
    EXPECT_EQ(f_get_py(rt::Value(std::int32_t{1205})), "1205");
}

// Codes 1600 and 5590 fall through to the level-2 formula, where they must give negative offsets:
// (55 - 56) * 94 + 90 - 1 = -5 for 5590.
TEST(FGetPy, Level1FirstAndLast) {
    check({
        {"first level-1 character, code 1601", "\xB0\xA1", "a"},
        {"last level-1 character, code 5589", "\xD7\xF9", "z"},
        {"code 1600, below level 1 and level 2", "\xB0\xA0", ""},
        {"code 5590, past the last level-1 character", "\xD7\xFA", ""},
    });
}

TEST(FGetPy, Level1BoundaryTakesItsLetterAndOneBelowTakesThePrevious) {
    const std::string letters = "abcdefghjklmnopqrstwxyz";
    const std::vector<int> first_codes{1601, 1637, 1833, 2078, 2274, 2302, 2433, 2594, 2787, 3106, 3212, 3472,
                                       3635, 3722, 3730, 3858, 4027, 4086, 4390, 4558, 4684, 4925, 5249};
    // Fatal, because letters.substr(j, 1) throws once j passes the end of the string.
    ASSERT_EQ(first_codes.size(), letters.size());
    for (std::size_t j = 0; j < first_codes.size(); ++j) {
        SCOPED_TRACE(first_codes[j]);
        EXPECT_EQ(f_get_py(pair_of_code(first_codes[j])), letters.substr(j, 1));
        if (j > 0) {
            EXPECT_EQ(f_get_py(pair_of_code(first_codes[j] - 1)), letters.substr(j - 1, 1));
        }
    }
    check({
        {"first B character", "芭", "b"},
        {"last B character", "怖", "b"},
        {"first C character", "擦", "c"},
    });
}

// The entry '[' is appended like a letter; it lies just past 'Z' in ASCII, so the lower-casing
// leaves it unchanged.
TEST(FGetPy, Level2TakesTheTableLetter) {
    check({
        {"first level-2 character", "\xD8\xA1", "c"},
        {"last level-2 character", "\xF7\xFE", "z"},
        {"entry without an initial, 13th of row 56", "\xD8\xAD", "["},
        {"row 87, positions 72 and 75", "麒麟", "ql"},
        {"row 71, position 87: qi", "琪", "q"},
        {"names of rows 70 to 86: xin, yu, lu, hao", "鑫瑜璐昊", "xylh"},
    });
}

// Row 88, position 1 gives offset 32 * 94 = 3008, equal to the table size and so the first one
// refused. The last input is joined from two strings because a hex escape takes in the hex digits
// after it, here the b.
TEST(FGetPy, PairsOutsideBothRangesAddNothing) {
    check({
        {"full-width space, row 1", "\xA1\xA1", ""},
        {"full-width letter, row 3", "\xA3\xC1", ""},
        {"full-width digit, row 3", "\xA3\xB1", ""},
        {"last of row 15", "\xAF\xFE", ""},
        {"row 88, one past the level-2 table", "\xF8\xA1", ""},
        {"highest GBK pair", "\xFE\xFE", ""},
        {"bytes 0xFF 0xFF", "\xFF\xFF", ""},
        {"bytes 0x80 0x80", "\x80\x80", ""},
        {"between letters", std::string("a\xA1\xA1") + "b", "ab"},
    });
}

// A second byte below 0xA1 makes the position zero or negative and moves the pair back a row: 0xD9
// 0x80 is row 57, position -32, offset 94 - 32 - 1 = 61.
TEST(FGetPy, GbkPairsOutsideGb2312UseTheirRawBytes) {
    check({
        {"first GBK pair", "\x81\x40", ""},
        {"GBK character of lead byte 0x86", "喆", ""},
        {"second byte below 0xA1 in a level-1 row lands on a level-1 letter (code 1604)", "\xB1\x40", "a"},
        {"second byte 0xA0 in row 57 lands on the last entry of row 56", "\xD9\xA0", "g"},
        {"second byte 0x80 in row 57 lands on row 56, position 62", "\xD9\x80", "j"},
        {"second byte 0xA0 in row 56 gives offset -1", "\xD8\xA0", ""},
        {"second byte 0x40 in row 88 lands on row 86, position 92 (huang)", "\xF8\x40", "h"},
    });
}

// 0xB7 with 'A' (65) gives 2300 - 95 = 2205, between the first D at 2078 and the first E at 2274.
TEST(FGetPy, SecondByteIsTakenWhateverItIs) {
    check({
        {"ASCII after a lead byte is part of the pair and adds nothing", std::string("x\xB0") + "Ay", "xy"},
        {"ASCII after a lead byte can make a level-1 code (2205)", std::string("\xB7") + "A", "d"},
    });
}

TEST(FGetPy, LoneLeadByteAtTheEndPairsWithItself) {
    check({
        {"level-1 code 1616", "ab\xB0", "aba"},
        {"after a whole character", "\xB0\xA1\xB0", "aa"},
        {"level-2 offset 55", "\xD8", "w"},
        {"row 1, nothing", "x\xA1", "x"},
    });
}

TEST(FGetPy, MixedText) {
    check({
        {"city", "北京", "bj"},
        {"trade", "汽车维修", "qcwx"},
        {"make and model", "东风EQ1090", "dfeq1090"},
        {"plate number", "京A12345", "ja12345"},
        {"ASCII between characters", "BMW宝马X5", "bmwbmx5"},
        {"paper size", "A4纸", "a4z"},
        {"full-width brackets add nothing", "汽车（修）", "qcx"},
        {"level 1 and level 2", "李佶", "lj"},
        {"GBK character outside GB2312", "张喆", "z"},
    });
}

TEST(PinyinLevel2Table, HasOneLetterPerCharacterAndTheFixedRows) {
    const std::string_view table = pinyin_level2_letters();
    // 32 rows of 94 positions. Fatal, since substr(31 * 94) throws on a table shorter than that.
    ASSERT_EQ(table.size(), 3008u);
    EXPECT_EQ(
        table.substr(0, 94),
        "CJWGNSPGCGNE[Y[BTYYZDXYKYGT[JNNJQMBSGZSCYJSYY[PGKBZGY[YWJKGKLJYWKPJQHY[W[DZLSGMRYPYWWCCKZNKYYG");
    EXPECT_EQ(
        table.substr(31 * 94),
        "AQTGYLBXMMYGSZLDYDQMJJRGBJTKGDHGKBLQKBDMBYLXWCXYTTYBKMRTJZXQJBHLMHMJJZMQASLDCYXYQDLQCAFYWYXQHZ");
    // The 23 initials and '['. A failing index i stands for row 56 + i / 94, position i % 94 + 1.
    const std::string_view allowed = "ABCDEFGHJKLMNOPQRSTWXYZ[";
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(allowed.find(table[i]), std::string_view::npos) << table[i];
    }
}

} // namespace
