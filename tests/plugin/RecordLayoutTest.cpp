// The records' byte layouts are pinned at compile time in the boundary headers; this
// checks the one layout rule that is a matter of behaviour: the value words overlap.
#include <gtest/gtest.h>

#include <cstring>

#include "veltrane/ParamRecords.h"

TEST(RecordLayoutTest, ValueLayoutsShareTheFirstWord) {
    ParamValue value{};
    value.point = {0.25f, 0.75f};
    float y = 0;
    std::memcpy(&y, reinterpret_cast<const unsigned char*>(&value) + 4, 4);
    EXPECT_EQ(y, 0.75f);
    value.words[0] = 0;
    value.flag = 1;
    EXPECT_EQ(value.words[0], 1u); // byte 0 of word 0 on a little-endian machine
}
