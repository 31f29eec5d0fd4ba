#include "runtime/core/encoding.h"

#include <gtest/gtest.h>

namespace {

// Source literals are GBK at run time; u8 literals stay UTF-8.
TEST(Encoding, RoundTripsChineseText) {
    const std::string gbk = "京A12345 提示";
    const std::string utf8 = reinterpret_cast<const char*>(u8"京A12345 提示");
    EXPECT_EQ(gbk.size(), 13u);
    EXPECT_EQ(rt::gbk_to_utf8(gbk), utf8);
    EXPECT_EQ(rt::utf8_to_gbk(utf8), gbk);
}

TEST(Encoding, BadBytesStayVisible) {
    EXPECT_EQ(rt::gbk_to_utf8(std::string("a\xFF" "b", 3)), "a\\xFFb");
    // A lead byte cut off at the end of the text.
    EXPECT_EQ(rt::gbk_to_utf8(std::string("a\xD6", 2)), "a\\xD6");
    EXPECT_EQ(rt::utf8_to_gbk("a\xF0\x9F\x98\x80" "b"), "a?b"); // an emoji has no GBK form
    EXPECT_FALSE(rt::utf8_fits_gbk("\xF0\x9F\x98\x80"));
    EXPECT_TRUE(rt::utf8_fits_gbk(reinterpret_cast<const char*>(u8"车牌")));
}

} // namespace
