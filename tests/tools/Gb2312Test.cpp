#include <gtest/gtest.h>

#include "Gb2312.h"

namespace veltrane::host {
namespace {

TEST(Gb2312Test, ConvertsTextAndKeepsEveryByteOfIt) {
    struct Case {
        const char* gb2312;
        const char* utf8;
    };
    const Case cases[] = {
        {"", ""},
        {"3D Magic Carpet", "3D Magic Carpet"},
        {"\xC9\xEE\xB6\xC8 ", "深度 "},                         // the trailing blank stays
        {"\xCB\xA5\xCD\xCB&& \xC1\xF7\xB6\xAF", "衰退&& 流动"}, // ASCII between characters
        {"\xB7\xAD\xD7\xAA", "翻转"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Gb2312ToUtf8(c.gb2312), c.utf8) << c.utf8;
    }
}

TEST(Gb2312Test, BytesThatAreNotGb2312ShowAsEscapes) {
    // 0xFF never starts a GB2312 character; a lead byte cut off at the end is incomplete.
    EXPECT_EQ(Gb2312ToUtf8("a\xFF"
                           "b"),
              "a\\xFFb");
    EXPECT_EQ(Gb2312ToUtf8("\xC9\xEE\xB6"), "深\\xB6");
    // Conversion carries on after the bad byte.
    EXPECT_EQ(Gb2312ToUtf8("\xFF\xC9\xEE"), "\\xFF深");
}

TEST(Gb2312Test, LongTextIsConvertedWhole) {
    std::string gb;
    std::string utf8;
    for (int i = 0; i < 500; ++i) {
        gb += "\xC9\xEE";
        utf8 += "深";
    }
    EXPECT_EQ(Gb2312ToUtf8(gb), utf8);
}

} // namespace
} // namespace veltrane::host
