#include "runtime/core/text.h"

#include "runtime/core/encoding.h"
#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Literals are GBK at run time: "中" is D6 D0, "国" B9 FA, "京" BE A9, the full-width space A1 A1.
struct TextCase {
    const char* name;
    std::string actual;
    std::string expected;
};

struct NumberCase {
    const char* name;
    long actual;
    long expected;
};

void check(const std::vector<TextCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected) << rt::test::utf8(c.actual);
    }
}

void check(const std::vector<NumberCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

// GBK bytes of a character given in UTF-8, checked against the bytes the test relies on, so a
// wrong example cannot make a case pass for the wrong reason.
std::string gbk_of(const char8_t* utf8, std::string_view expected_bytes) {
    std::string gbk = rt::utf8_to_gbk(reinterpret_cast<const char*>(utf8));
    EXPECT_EQ(gbk, expected_bytes);
    return gbk;
}

TEST(Text, LengthCountsBytes) {
    check({
        {"empty", rt::len(""), 0},
        {"ascii", rt::len("abc"), 3},
        {"two Chinese characters", rt::len("中国"), 4},
        {"plate number", rt::len("京A12345"), 8},
        {"full-width space", rt::len("　"), 2},
        {"mobile number", rt::len("13912345678"), 11},
    });
}

TEST(Text, CuttingByBytePosition) {
    check({
        {"left within", rt::left("京A12345", 3), "京A"},
        {"left cuts a character", rt::left("中国", 1), "\xD6"},
        {"left n = len", rt::left("中国", 4), "中国"},
        {"left huge n", rt::left("abc", 1L << 40), "abc"},
        {"left 0", rt::left("abc", 0), ""},
        {"left negative", rt::left("abc", -1), ""},
        {"right within", rt::right("京A12345", 5), "12345"},
        {"right cuts a character", rt::right("中国", 3), "\xD0\xB9\xFA"},
        {"right huge n", rt::right("abc", 99), "abc"},
        {"right negative", rt::right("abc", -2), ""},
        {"mid within", rt::mid("abcdef", 2, 3), "bcd"},
        {"mid from the trail byte", rt::mid("中国", 2, 2), "\xD0\xB9"},
        {"mid to the end", rt::mid("中国", 3), "国"},
        {"mid length past the end", rt::mid("abc", 2, 100), "bc"},
        {"mid at the last byte, length 2", rt::mid("a中", 3, 2), "\xD0"},
        {"mid start = len + 1", rt::mid("abc", 4, 1), ""},
        {"mid start beyond", rt::mid("abc", 10), ""},
        {"mid start 0", rt::mid("abc", 0, 2), ""},
        {"mid start negative", rt::mid("abc", -1), ""},
        {"mid length 0", rt::mid("abc", 1, 0), ""},
        {"mid length negative", rt::mid("abc", 1, -5), ""},
        {"mid huge start", rt::mid("abc", 1L << 40, 1), ""},
    });
}

// The caption rule of the analysis windows: "@" as the second byte of the trimmed Tag, the
// caption from the third byte on. A Chinese first character puts its trail byte there; the trail
// byte 0x40 of 丂 (81 40) reads as "@" too.
TEST(Text, SecondByteTagTest) {
    const std::string tag = rt::trim("  A@ 销售额 ");
    EXPECT_EQ(rt::mid(tag, 2, 1), "@");
    EXPECT_EQ(rt::trim(rt::mid(tag, 3)), "销售额");
    EXPECT_NE(rt::mid(rt::trim("销@售额"), 2, 1), "@");
    EXPECT_EQ(rt::mid(gbk_of(u8"丂", "\x81\x40"), 2, 1), "@");
}

TEST(Text, UpperAndLowerSkipDoubleByteCharacters) {
    // Characters whose trail byte is an ASCII letter.
    const std::string ch_A = gbk_of(u8"癆", "\xB0\x41");
    const std::string ch_Z = gbk_of(u8"乑", "\x81\x5A");
    const std::string ch_a = gbk_of(u8"乤", "\x81\x61");
    const std::string ch_z = gbk_of(u8"亃", "\x81\x7A");
    check({
        {"ascii upper", rt::upper("Abc-1z"), "ABC-1Z"},
        {"ascii lower", rt::lower("AbC-1Z"), "abc-1z"},
        {"trail a stays in upper", rt::upper(ch_a + "a"), ch_a + "A"},
        {"trail z stays in upper", rt::upper("x" + ch_z), "X" + ch_z},
        {"trail A stays in lower", rt::lower(ch_A + "A"), ch_A + "a"},
        {"trail Z stays in lower", rt::lower(ch_Z + ch_A), ch_Z + ch_A},
        // D0 is the trail byte of 中 and could also be a lead byte: only a walk from the start
        // knows that the "A" after it is a character of its own.
        {"letter after a character", rt::lower("中A国B"), "中a国b"},
        {"Chinese and letters", rt::upper("京a12345 提示"), "京A12345 提示"},
        {"full-width letters untouched", rt::lower("ＡＢ"), "ＡＢ"},
        {"lead byte at the end", rt::upper("a\xB0"), "A\xB0"},
        {"lead byte before a non-trail byte", rt::upper("\xB0" "1a"), "\xB0" "1A"},
        {"cut character: trail byte first", rt::lower(rt::mid(ch_A + "A", 2)), "aa"},
        {"empty", rt::upper(""), ""},
    });
}

TEST(Text, TrimRemovesOnlyTheSpace) {
    check({
        {"both ends", rt::trim("  a b  "), "a b"},
        {"only spaces", rt::trim("   "), ""},
        {"empty", rt::trim(""), ""},
        {"tab stays", rt::trim("\ta\t"), "\ta\t"},
        {"CR LF stay", rt::trim(" \r\na\r\n "), "\r\na\r\n"},
        {"full-width space stays", rt::trim(" 　车　 "), "　车　"},
        {"left trim", rt::left_trim("  a  "), "a  "},
        {"right trim", rt::right_trim("  a  "), "  a"},
        {"right trim after Chinese", rt::right_trim("中国 "), "中国"},
        {"left trim of spaces only", rt::left_trim("  "), ""},
    });
}

TEST(Text, PosAndLastPos) {
    check({
        {"found", rt::pos("NUMB,DECI,LONG", "DECI"), 6},
        {"not found", rt::pos("NUMB,DECI", "CHAR"), 0},
        {"case counts", rt::pos("abc", "B"), 0},
        {"from start", rt::pos("a~b~c", "~", 3), 4},
        {"start at the match", rt::pos("a~b", "~", 2), 2},
        {"start past the last match", rt::pos("a~b", "~", 3), 0},
        {"start = len", rt::pos("abc", "c", 3), 3},
        {"start beyond", rt::pos("abc", "c", 4), 0},
        {"start 0", rt::pos("abc", "a", 0), 0},
        {"start negative", rt::pos("abc", "a", -3), 0},
        {"empty pattern", rt::pos("abc", ""), 0},
        {"empty text", rt::pos("", "a"), 0},
        {"pattern longer than text", rt::pos("ab", "abc"), 0},
        {"Chinese", rt::pos("车辆管理", "管理"), 5},
        // A byte match can start inside a character: 中 is D6 D0, 国 B9 FA; D0 B9 spans both.
        {"match across a character boundary", rt::pos("中国", "\xD0\xB9"), 2},
        {"last", rt::last_pos("a\\b\\c", "\\"), 4},
        {"last not found", rt::last_pos("abc", "x"), 0},
        {"last empty pattern", rt::last_pos("abc", ""), 0},
        {"last within the first bytes", rt::last_pos("a~b~c~", "~", 5), 4},
        {"last must end inside the searched bytes", rt::last_pos("ab~~", "~~", 3), 0},
        {"last search length huge", rt::last_pos("a~b~", "~", 1000), 4},
        {"last search length 0", rt::last_pos("a~b~", "~", 0), 0},
        {"last search length negative", rt::last_pos("a~b~", "~", -1), 0},
        {"last overlapping", rt::last_pos("aaaa", "aa"), 3},
    });
}

TEST(Text, Replace) {
    check({
        {"within", rt::replace("abcdef", 2, 3, "XY"), "aXYef"},
        {"insert with n 0", rt::replace("abc", 2, 0, "-"), "a-bc"},
        {"n past the end", rt::replace("abcdef", 5, 100, "Z"), "abcdZ"},
        {"start = len + 1 appends", rt::replace("abc", 4, 2, "d"), "abcd"},
        {"start beyond appends", rt::replace("abc", 99, 1, "d"), "abcd"},
        {"delete", rt::replace("abcdef", 1, 2, ""), "cdef"},
        {"empty text", rt::replace("", 1, 1, "x"), "x"},
        {"band name in a line", rt::replace("band=header x=1", 6, 6, "detail"), "band=detail x=1"},
        {"cuts a character", rt::replace("中国", 2, 2, "-"), "\xD6-\xFA"},
        {"start 0 fails", rt::replace("abc", 0, 1, "x"), ""},
        {"negative n fails", rt::replace("abc", 1, -1, "x"), ""},
    });
}

TEST(Text, FillSpaceAscChar) {
    check({
        {"fill repeats", rt::fill("-+", 5), "-+-+-"},
        {"fill shorter than chars", rt::fill("abc", 2), "ab"},
        {"fill cuts a character", rt::fill("中", 3), "中\xD6"},
        {"fill 0", rt::fill("x", 0), ""},
        {"fill negative", rt::fill("x", -1), ""},
        {"fill empty chars", rt::fill("", 3), ""},
        {"space", rt::space(3), "   "},
        {"space 0", rt::space(0), ""},
        {"char", rt::char_of(65), "A"},
        {"char of a lead and a trail byte", rt::char_of(0xD6) + rt::char_of(0xD0), "中"},
        {"char low byte", rt::char_of(256 + 66), "B"},
        {"char 0", rt::char_of(0), ""},
    });
    check({
        {"asc ascii", rt::asc("A"), 65},
        {"asc lead byte unsigned", rt::asc("中"), 0xD6},
        {"asc trail byte unsigned", rt::asc(rt::mid("中", 2)), 0xD0},
        {"asc highest byte", rt::asc("\xFE"), 254},
        {"asc empty", rt::asc(""), 0},
    });
}

// The walk that code over GBK text uses: 1 for a single byte or a lone lead byte, 2 for a lead
// byte with its trail byte.
TEST(Text, GbkCharacterWalk) {
    const std::string text = "a中\x81" "1" "\x81\x40" "\x80" "\xFF" "\xB0";
    std::vector<std::size_t> widths;
    for (std::size_t i = 0; i < text.size(); i += rt::gbk::char_length_at(text, i))
        widths.push_back(rt::gbk::char_length_at(text, i));
    EXPECT_EQ(widths, (std::vector<std::size_t>{1, 2, 1, 1, 2, 1, 1, 1}));
    EXPECT_FALSE(rt::gbk::is_lead_byte(0x80));
    EXPECT_FALSE(rt::gbk::is_lead_byte(0xFF));
    EXPECT_FALSE(rt::gbk::is_trail_byte(0x7F));
    EXPECT_TRUE(rt::gbk::is_trail_byte(0x5C)); // a trail byte can look like a backslash
}

} // namespace
