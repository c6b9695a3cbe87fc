/*
 * Table-driven tests of FramePattern, which fills one printf-style decimal field with a frame
 * number, and of FrameSize's WIDTHxHEIGHT parsing. Each test checks inputs that are accepted and a
 * list that must throw HostError.
 */
#include <gtest/gtest.h>

#include "FramePattern.h"
#include "FrameSize.h"
#include "HostError.h"

namespace veltrane::host {
namespace {

TEST(FramePatternTest, NamesFramesByNumber) {
    struct Case {
        const char* pattern;
        int frame;
        const char* path;
    };
    // A width pads but never cuts, so 12345 passes through %04d whole. %% is one literal percent
    // sign. A pattern with no field gives the same path for every frame.
    const Case cases[] = {
        {"out/frame_%04d.png", 7, "out/frame_0007.png"},
        {"out/frame_%04d.png", 12345, "out/frame_12345.png"},
        {"f%d.png", 0, "f0.png"},
        {"f%3d.png", 5, "f  5.png"},
        {"%d", 42, "42"},
        {"100%%_%02d.png", 3, "100%_03.png"},
        {"single.png", 9, "single.png"},
        {"a%%d.png", 1, "a%d.png"}, // an escaped percent is no number field
    };
    for (const Case& c : cases) {
        const FramePattern pattern(c.pattern);
        EXPECT_EQ(pattern.Path(c.frame), c.path) << c.pattern;
    }
    EXPECT_TRUE(FramePattern("f%04d.png").HasNumber());
    EXPECT_FALSE(FramePattern("f.png").HasNumber());
    EXPECT_FALSE(FramePattern("f%%d.png").HasNumber());
}

TEST(FramePatternTest, RefusesAnythingButOneNumberField) {
    // Refused here: a second field, conversions other than d, a minus flag, a two-digit width, a
    // length modifier, a lone or trailing percent sign, and a field inside a folder part of the
    // path.
    for (const char* bad : {"f%d_%d.png", "f%s.png", "f%n.png", "f%.png", "f%", "f%x.png",
                            "f%-4d.png", "f%10d.png", "f%ld.png", "D/x%d/f.png", "x%03d/"}) {
        EXPECT_THROW(FramePattern{bad}, HostError) << bad;
    }
}

TEST(FrameSizeTest, ParsesWidthByHeight) {
    const FrameSize size = FrameSize::Parse("640x360");
    EXPECT_EQ(size.width, 640);
    EXPECT_EQ(size.height, 360);
    EXPECT_EQ(FrameSize::Parse("1X1").width, 1);
    EXPECT_EQ(FrameSize::Parse("16384x2").width, 16384);
    // Each side must be 1 to 16384 and made of digits only, with nothing before, after or between
    // beyond one x. A width too large for an int is refused too.
    for (const char* bad : {"", "640", "640x", "x360", "0x10", "10x0", "-5x5", "5x-5", "16385x1",
                            "6.5x4", "640x360x2", "axb", " 640x360", "99999999999x1"}) {
        EXPECT_THROW(FrameSize::Parse(bad), HostError) << bad;
    }
}

} // namespace
} // namespace veltrane::host
