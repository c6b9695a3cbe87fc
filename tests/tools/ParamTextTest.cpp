/*
 * Tests how a parameter's text and its raw value convert into each other. ParseParamValue turns
 * user text into a ParamValue: a float normalised to 0..1 over displayMin..displayMax, a choice
 * index, a flag or a point. FormatParamValue turns a value back into text. The cases check both
 * directions, their round trips, and the round trip through a preset file's "%f". Non-continuous
 * floats are counts that must come back as the whole number typed. Bad text must raise HostError
 * naming the parameter and quoting the text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "HostError.h"
#include "ParamText.h"

namespace veltrane::host {
namespace {

// The name ends in a blank so the error test can check that messages trim it. Passing continuous
// as false makes the parameter a count that accepts only whole numbers in range.
ParamDesc FloatParam(float lo, float hi, bool continuous) {
    ParamDesc param;
    param.name = "深度 ";
    param.type = ParamType::Float;
    param.displayMin = lo;
    param.displayMax = hi;
    param.continuous = continuous;
    return param;
}

// Four labels, the last one Latin, so a label can be matched regardless of case ("top" finds
// "Top") and digits 0..3 can be read as indexes.
ParamDesc ChoiceParam() {
    ParamDesc param;
    param.name = "削边缘";
    param.type = ParamType::Choice;
    param.labels = {"左", "右", "底部", "Top"};
    return param;
}

// Gives no range or labels, for types whose parsing needs neither.
ParamDesc OfType(ParamType type) {
    ParamDesc param;
    param.name = "p";
    param.type = type;
    return param;
}

// The count an effect derives from a raw value: the mapping in double precision, stored as a
// float, truncated.
int EffectCount(const ParamDesc& param, float raw) {
    const double lo = param.displayMin;
    const double hi = param.displayMax;
    // The product is rounded to float before truncating, so a raw value that lands a hair under n
    // gives n - 1. The count test below exists to catch that.
    return static_cast<int>(
        std::trunc(static_cast<float>(static_cast<double>(raw) * (hi - lo) + lo)));
}

// The raw value is (text - lo) / (hi - lo). For example, -100..100 with "50" gives 150 / 200 =
// 0.75. Surrounding blanks are ignored, so " 7 " over 0..100 gives 0.07f.
TEST(ParamTextTest, FloatsNormaliseAgainstTheDisplayedRange) {
    struct Case {
        float lo, hi;
        const char* text;
        float raw;
    };
    const Case cases[] = {
        {0, 100, "50", 0.5f},   {0, 100, "0", 0.0f},    {0, 100, "100", 1.0f},
        {-100, 100, "0", 0.5f}, {-100, 100, "-100", 0}, {-100, 100, "50", 0.75f},
        {0, 90, "22.5", 0.25f}, {0, 100, " 7 ", 0.07f},
    };
    for (const Case& c : cases) {
        const ParamDesc param = FloatParam(c.lo, c.hi, true);
        // This is an exact float comparison: the parse must produce the very float of the literal.
        EXPECT_EQ(ParseParamValue(param, c.text).number, c.raw) << c.text;
    }
}

// Also after a preset file's round trip: "%f" of the float widened to double, read back with
// atof into a float.
TEST(ParamTextTest, EveryCountComesBackAsItselfThroughTheEffectsMapping) {
    // These are count ranges; the inner loop parses every whole number in each one.
    const float ranges[][2] = {{1, 30}, {2, 10}, {1, 40}, {1, 20}, {1, 15}, {1, 10}};
    for (const auto& range : ranges) {
        const ParamDesc param = FloatParam(range[0], range[1], false);
        for (int n = static_cast<int>(range[0]); n <= static_cast<int>(range[1]); ++n) {
            const float raw = ParseParamValue(param, std::to_string(n)).number;
            EXPECT_EQ(EffectCount(param, raw), n) << range[0] << ".." << range[1];
            char saved[64];
            // "%f" keeps six decimals, so digits of raw beyond that are lost. The next check needs
            // the count to survive that loss.
            std::snprintf(saved, sizeof saved, "%f", static_cast<double>(raw));
            const auto loaded = static_cast<float>(std::atof(saved));
            EXPECT_EQ(EffectCount(param, loaded), n)
                << saved << " of " << range[0] << ".." << range[1];
            // Even at the range ends the raw value stays within 0..1.
            EXPECT_GE(raw, 0.0f);
            EXPECT_LE(raw, 1.0f);
            // Formatting a parsed count gives back the plain integer text, with no decimals.
            EXPECT_EQ(FormatParamValue(param, ParseParamValue(param, std::to_string(n))),
                      std::to_string(n));
        }
    }
}

// Each text must be refused: out of range, not a number, empty, nan, inf, trailing junk, a
// fraction for a count, or just past either end of the range.
TEST(ParamTextTest, BadFloatsAreRefusedNamingTheParameter) {
    const ParamDesc percent = FloatParam(0, 100, true);
    const ParamDesc count = FloatParam(1, 30, false);
    const struct {
        const ParamDesc& param;
        const char* text;
    } cases[] = {{percent, "150"},    {percent, "-1"},  {percent, "abc"}, {percent, ""},
                 {percent, "nan"},    {percent, "inf"}, {percent, "5x"},  {count, "2.5"},
                 {count, "0"},        {count, "31"},    {count, "2.001"}, {percent, "100.004"},
                 {percent, "-0.0001"}};
    for (const auto& c : cases) {
        try {
            ParseParamValue(c.param, c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const HostError& error) {
            // The name is shown without its trailing blank, the text as the user wrote it.
            const std::string message = error.what();
            // The message quotes the parameter's name, with the trailing blank from FloatParam
            // removed.
            EXPECT_NE(message.find("\"深度\""), std::string::npos) << message;
            EXPECT_NE(message.find("\"" + std::string(c.text) + "\""), std::string::npos)
                << message;
        }
    }
    // A range whose ends are equal is refused, even for text equal to both ends.
    EXPECT_THROW(ParseParamValue(FloatParam(5, 5, true), "5"), HostError);
}

// A label is looked up without regard to case. Digits are taken as an index. An index outside
// 0..3, an unknown label and empty text are refused.
TEST(ParamTextTest, ChoicesByLabelOrIndex) {
    const ParamDesc param = ChoiceParam();
    EXPECT_EQ(ParseParamValue(param, "右").index, 1);
    EXPECT_EQ(ParseParamValue(param, "top").index, 3);
    EXPECT_EQ(ParseParamValue(param, "2").index, 2);
    EXPECT_EQ(ParseParamValue(param, "0").index, 0);
    for (const char* bad : {"4", "-1", "middle", ""}) {
        EXPECT_THROW(ParseParamValue(param, bad), HostError) << bad;
    }
}

// Bools accept 1, 0 and true or false in any case, with leading blanks. Points are "x, y" with
// both coordinates within 0..1.
TEST(ParamTextTest, BoolsAndPoints) {
    const ParamDesc flag = OfType(ParamType::Bool);
    for (const char* on : {"1", "true", "TRUE", " True"}) {
        const ParamValue value = ParseParamValue(flag, on);
        EXPECT_EQ(value.flag, 1) << on;
        // Comparing the whole first word, not just flag, proves that nothing else in it is set.
        EXPECT_EQ(value.words[0], 1u) << "the other bytes are clear";
    }
    for (const char* off : {"0", "false", "False"}) {
        EXPECT_EQ(ParseParamValue(flag, off).flag, 0) << off;
    }
    for (const char* bad : {"2", "yes", ""}) {
        EXPECT_THROW(ParseParamValue(flag, bad), HostError) << bad;
    }

    const ParamDesc point = OfType(ParamType::Point);
    const ParamValue value = ParseParamValue(point, "0.2, 0.9");
    EXPECT_EQ(value.point.x, 0.2f);
    EXPECT_EQ(value.point.y, 0.9f);
    // These points are refused: a single coordinate, a coordinate outside 0..1, non-numbers, three
    // coordinates, and empty coordinates.
    for (const char* bad : {"0.5", "1.5,0", "0,-0.1", "a,b", "0.5,0.5,0.5", ","}) {
        EXPECT_THROW(ParseParamValue(point, bad), HostError) << bad;
    }
}

// Text → value → text must give back the same text. So labels keep their stored spelling, bools
// format as lower-case words, and points have no blank after the comma.
TEST(ParamTextTest, FormattedValuesReadBackAsTheSameValue) {
    const ParamDesc params[] = {FloatParam(0, 100, true), FloatParam(-100, 100, true),
                                ChoiceParam(), OfType(ParamType::Bool), OfType(ParamType::Point)};
    const char* texts[][3] = {{"65.5", "0", "100"},
                              {"-100", "0", "12.5"},
                              {"左", "底部", "Top"},
                              {"true", "false", "false"},
                              {"0.2,0.9", "0,1", "0.5,0.5"}};
    for (size_t i = 0; i < std::size(params); ++i) {
        for (const char* text : texts[i]) {
            EXPECT_EQ(FormatParamValue(params[i], ParseParamValue(params[i], text)), text);
        }
    }
}

// describe shows values this way: given back with --set they must make the same raw float.
TEST(ParamTextTest, ShownFloatsGiveBackTheSameRawValue) {
    const ParamDesc params[] = {FloatParam(0, 100, true), FloatParam(-100, 100, true),
                                FloatParam(0, 360, true), FloatParam(0.5f, 2, true)};
    // The hard raw values are a third, a float with more digits than it holds, the largest float
    // below 1, a tiny value, and the float right above 0.5.
    const float raws[] = {0.0f,        1.0f,         0.3f,
                          1.0f / 3.0f, 0.123456789f, 0.655f,
                          0.99999994f, 1e-7f,        std::nextafter(0.5f, 1.0f)};
    for (const ParamDesc& param : params) {
        for (const float raw : raws) {
            // Each shown text must parse back to the identical float over every range, including a
            // negative minimum and a fractional one.
            const std::string text = FormatParamValue(param, ParamValue{.number = raw});
            EXPECT_EQ(ParseParamValue(param, text).number, raw)
                << text << " of " << param.displayMin << ".." << param.displayMax;
        }
    }
    // Past nine decimals the double itself is shown. (Near a nonzero minimum a raw that tiny
    // has no displayed value of its own: doubles near -100 are too far apart.)
    const ParamDesc percent = FloatParam(0, 100, true);
    // Over 0..100, 1e-12f is shown as about 1e-10, which is past nine decimals.
    EXPECT_EQ(
        ParseParamValue(percent, FormatParamValue(percent, ParamValue{.number = 1e-12f})).number,
        1e-12f);
    // With no more decimals than that takes.
    EXPECT_EQ(FormatParamValue(FloatParam(0, 100, true), ParamValue{.number = 0.3f}), "30");
    EXPECT_EQ(FormatParamValue(FloatParam(0, 100, true), ParamValue{.number = 0.655f}), "65.5");
}

TEST(ParamTextTest, DisplayedValuesOfRawOnes) {
    // 0.07f times 100 is a hair over 7 in double; "7" already reads back as 0.07f.
    EXPECT_EQ(FormatParamValue(FloatParam(0, 100, true), ParamValue{.number = 0.07f}), "7");
    // A count shows the whole number the effect will use: 1 + 19 * 0.10000001 is 2.9.
    EXPECT_EQ(FormatParamValue(FloatParam(1, 20, false), ParamValue{.number = 0.10000001f}), "2");
    // An index outside the labels is shown as "#" and the number.
    EXPECT_EQ(FormatParamValue(ChoiceParam(), ParamValue{.index = 9}), "#9");
    // This gives the shortest decimal that reads back as the same float.
    EXPECT_EQ(FormatShortest(0.655f), "0.655");
}

} // namespace
} // namespace veltrane::host
