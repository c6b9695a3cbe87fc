// The contents of the thirteen classes' tables: the GB2312 texts as the panel shows
// them, parameter and preset counts, spot-checked descriptors, the fixed preset rows
// and the rules every preset value keeps.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "effects/AllEffectTables.h"
#include "effects/D3DBoxInversionParams.h"
#include "effects/D3DChessBoardParams.h"
#include "effects/D3DCombParams.h"
#include "effects/D3DFlyAwayParams.h"
#include "effects/D3DHalfRotateParams.h"
#include "effects/D3DJalousieParams.h"
#include "effects/D3DLayersParams.h"
#include "effects/D3DMNJalousieParams.h"
#include "effects/D3DPageCurlParams.h"
#include "effects/D3DRingsParams.h"
#include "effects/D3DSpiralJellyParams.h"
#include "effects/D3DTwistParams.h"
#include "effects/D3DWaveParams.h"

namespace veltrane {
namespace {

using test::kAllEffectTables;

// Converts NUL-ended GB2312 text to UTF-8; nothing for a byte sequence GB2312 lacks.
std::optional<std::string> Gb2312ToUtf8(const char* text) {
    // When the system's iconv has no GB2312 to UTF-8 conversion, iconv_open returns the all-ones
    // handle and the helper yields nothing, so each name check fails instead of the test crashing.
    iconv_t cd = iconv_open("UTF-8", "GB2312");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    // The text is copied because iconv advances a non-const char pointer through its input; the
    // copy stops at the first NUL, so an empty text converts to an empty string.
    std::string input(text);
    // Four output bytes per input byte plus slack is always enough: a one-byte GB2312 character
    // becomes one UTF-8 byte and a two-byte one at most three. A 6-byte name needs at most 9 bytes
    // and gets 28.
    std::string output(input.size() * 4 + 4, '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    // One call converts the whole buffer; iconv moves in and out forward and lowers inLeft and
    // outLeft by what it consumed and wrote.
    const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
    // The handle is closed before the result is examined, so neither the failure return nor the
    // success return leaves it open.
    iconv_close(cd);
    // An all-ones result means an invalid or incomplete sequence. Leftover input is treated the
    // same way, so text with a byte sequence GB2312 lacks never compares equal to an expected
    // string.
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    // The buffer size minus the room still free is the number of bytes written; the zero-filled
    // tail is cut off.
    output.resize(output.size() - outLeft);
    return output;
}

// These one-letter aliases keep each expected descriptor row on one line.
constexpr auto P = ParamType::Point;
constexpr auto C = ParamType::Choice;
constexpr auto F = ParamType::Float;
constexpr auto B = ParamType::Bool;

// One parameter as the panel presents it: the name, the type and, for Choice only, the labels in
// index order.
struct ExpectedParam {
    const char* name; // UTF-8, as the panel shows it
    ParamType type;
    std::vector<const char*> labels; // UTF-8
};

// Pairs a class's table object with its parameters in index order; the pointer lets the test
// detect tables listed out of order.
struct ExpectedClass {
    const EffectTables* tables;
    std::vector<ExpectedParam> params;
};

// Labels are compared by position, so order matters: kHorizontalFirst and kVerticalFirst hold the
// same two labels in opposite orders.
const std::vector<const char*> kBackground = {"第一张图像", "第二张图像", "透明的"};
const std::vector<const char*> kHorizontalFirst = {"水平", "垂直"};
const std::vector<const char*> kVerticalFirst = {"垂直", "水平"};

// Every descriptor of every class, in factory order: 100 names and their labels.
const std::vector<ExpectedClass>& ExpectedClasses() {
    // Built once on the first call and shared by every later call. The class order must match
    // kAllEffectTables, because the test pairs them by position. Names written with a trailing
    // space are compared exactly, space included.
    static const std::vector<ExpectedClass> classes = {
        {&kD3DBoxInversionTables,
         {{"速率", F, {}},
          {"深度 ", F, {}},
          {"倾斜", P, {}},
          {"反相", B, {}},
          {"背景", C, kBackground}}},
        {&kD3DChessBoardTables,
         {{"栅格", F, {}},
          {"深度 ", F, {}},
          {"倾斜", P, {}},
          {"起点", P, {}},
          {"终", P, {}},
          {"转动", B, {}},
          {"背景", C, kBackground}}},
        {&kD3DCombTables,
         {{"切片", F, {}},
          {"内聚力", F, {}},
          {"深度 ", F, {}},
          {"定位", C, kHorizontalFirst},
          {"反相", B, {}},
          {"伸展", B, {}},
          {"飞行速度", F, {}},
          {"飞行延迟", F, {}},
          {"角度", F, {}},
          {"雾", F, {}},
          {"发光", F, {}}}},
        {&kD3DHalfRotateTables,
         {{"距离", F, {}},
          {"位移", F, {}},
          {"底纹", F, {}},
          {"定位", C, kHorizontalFirst},
          {"顺时针", B, {}},
          {"雾", F, {}},
          {"发光", F, {}},
          {"背景", C, kBackground}}},
        {&kD3DFlyAwayTables,
         {{"距离", F, {}},
          {"飞行目标", P, {}},
          {"雾", F, {}},
          {"发光", F, {}},
          {"反相", B, {}},
          {"消失", B, {}}}},
        {&kD3DMNJalousieTables,
         {{"底纹", F, {}},
          {"列", F, {}},
          {"行", F, {}},
          {"内聚力", F, {}},
          {"深度 ", F, {}},
          {"旋转", C, kVerticalFirst},
          {"倾斜", P, {}},
          {"反相", B, {}},
          {"背景", C, kBackground}}},
        {&kD3DJalousieTables,
         {{"底纹", F, {}},
          {"切片", F, {}},
          {"内聚力", F, {}},
          {"定位", C, kHorizontalFirst},
          {"反相", B, {}},
          {"雾", F, {}},
          {"发光", F, {}},
          {"背景", C, kBackground}}},
        {&kD3DWaveTables, {{"倾斜", F, {}}, {"延迟", F, {}}, {"深度 ", F, {}}, {"反相", B, {}}}},
        {&kD3DPageCurlTables,
         {{"削边缘", C, {"左", "右", "底部", "Top"}},
          {"削背面", B, {}},
          {"反相", B, {}},
          {"雾", F, {}},
          {"发光", F, {}}}},
        {&kD3DLayersTables,
         {{"切片", F, {}},
          {"内聚力", F, {}},
          {"深度 ", F, {}},
          {"衰退&& 流动", F, {}},
          {"定位", C, kHorizontalFirst},
          {"转动右", B, {}},
          {"伸展", B, {}},
          {"交替", B, {}},
          {"雾", F, {}},
          {"发光", F, {}},
          {"背景", C, kBackground}}},
        {&kD3DRingsTables,
         {{"底纹", F, {}},
          {"画框", F, {}},
          {"内聚力", F, {}},
          {"深度 ", F, {}},
          {"倾斜", P, {}},
          {"旋转", C, kVerticalFirst},
          {"反相", B, {}},
          {"背景", C, kBackground}}},
        {&kD3DSpiralJellyTables,
         {{"列", F, {}},
          {"行", F, {}},
          {"内聚力", F, {}},
          {"深度 ", F, {}},
          {"旋转", C, {"无", "垂直", "水平"}},
          {"反相", B, {}},
          {"背景", C, kBackground}}},
        {&kD3DTwistTables,
         {{"底纹", F, {}},
          {"切片", F, {}},
          {"内聚力", F, {}},
          {"深度 ", F, {}},
          {"轴", C, kVerticalFirst},
          {"转动", B, {}},
          {"翻转", B, {}},
          {"反相", B, {}},
          {"雾", F, {}},
          {"发光", F, {}},
          {"背景", C, kBackground}}},
    };
    // A reference to the static is returned, so callers never copy the hundred rows.
    return classes;
}

// For each class and parameter it checks the count, the type and that the name's bytes convert to
// the expected UTF-8; for Choice it also checks the label count and each label.
TEST(EffectClassTables, NamesAndLabelsAreTheGb2312OfThePanelText) {
    // This is an ASSERT so that ExpectedClasses()[c] below cannot index past the expected list.
    ASSERT_EQ(ExpectedClasses().size(), kAllEffectTables.size());
    for (std::size_t c = 0; c < kAllEffectTables.size(); ++c) {
        const EffectTables& tables = *kAllEffectTables[c].tables;
        const ExpectedClass& expected = ExpectedClasses()[c];
        // Pointer identity catches two classes whose tables are swapped in the factory list even
        // when their parameter counts agree.
        ASSERT_EQ(&tables, expected.tables);
        // Once the counts agree, expected.params[k] is in range for each k the loop visits.
        ASSERT_EQ(tables.ParamCount(), static_cast<int>(expected.params.size()))
            << kAllEffectTables[c].className;
        for (int k = 0; k < tables.ParamCount(); ++k) {
            SCOPED_TRACE(std::string(kAllEffectTables[c].className) + " parameter " +
                         std::to_string(k));
            const ExpectedParam& want = expected.params[k];
            // Zero-initialised, so any field GetParamInfo leaves unset compares as zero instead of
            // as garbage.
            ParamInfo info{};
            ASSERT_TRUE(tables.GetParamInfo(k, &info));
            // ParamInfo carries the type as int32_t, so the enum is cast before comparing.
            EXPECT_EQ(info.type, static_cast<int32_t>(want.type));

            // The stored text must fit its field with its terminator, so that what the
            // host reads back is the whole text.
            EXPECT_LT(std::strlen(tables.params[k].name), std::size_t{kParamNameBytes});
            // An engaged optional compares its string with the expected text; nothing compares
            // unequal, so a conversion failure shows up as a failed expectation.
            EXPECT_EQ(Gb2312ToUtf8(info.name), want.name);
            // Only Choice parameters carry labels; for the other types the name check is the last
            // one.
            if (want.type != ParamType::Choice) {
                continue;
            }
            // This is an ASSERT so the label loop cannot read choiceLabels beyond the count the
            // host would see.
            ASSERT_EQ(info.choice.choiceCount, static_cast<int32_t>(want.labels.size()));
            for (std::size_t l = 0; l < want.labels.size(); ++l) {
                EXPECT_LT(std::strlen(tables.params[k].labels[l]), std::size_t{kChoiceLabelBytes});
                EXPECT_EQ(Gb2312ToUtf8(info.choice.choiceLabels[l]), want.labels[l]);
            }
        }
    }
}

// Every preset name of every class must be 7-bit ASCII, except Jalousie preset 1, which is checked
// here as GB2312 text instead.
TEST(EffectClassTables, PresetNamesAreAsciiButOneGb2312Name) {
    EXPECT_EQ(Gb2312ToUtf8(kD3DJalousieTables.GetPresetName(1)), "翻转");
    // Each entry unpacks into the class name, used in failure messages, and a pointer to its
    // tables.
    for (const auto& [className, tables] : kAllEffectTables) {
        for (int p = 0; p < tables->PresetCount(); ++p) {
            if (tables == &kD3DJalousieTables && p == 1) {
                continue;
            }
            const std::string name = tables->GetPresetName(p);
            // The cast to unsigned char matters: a GB2312 lead byte such as 0xB7 is -73 as a
            // signed char and would pass a plain ch < 0x80 test.
            EXPECT_TRUE(std::all_of(name.begin(), name.end(),
                                    [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
                << className << " preset " << p;
        }
    }
}

// Descriptor spot checks: one or two parameters of every class.
struct DescriptorCase {
    const EffectTables* tables;
    int index;
    ParamValue defaultValue; // compared in the bytes the type uses
    float displayMin;        // Float only
    float displayMax;        // Float only
    // For Float this is the range's continuous flag (1 continuous, 0 count slider); for Choice it
    // is the label count. Point and Bool ignore it.
    int32_t continuousOrCount;
    // The expected x, y, width and height, checked for every type against the layout fields of
    // ParamInfo.
    PanelRect layout;
};

TEST(EffectClassTables, DescriptorSpotChecks) {
    // For example, Chess Board parameter 0 defaults to 0.2 with display 2 to 10 and continuous 0,
    // which makes it a count slider; Comb parameter 6 spans -100 to 100 continuously.
    const DescriptorCase cases[] = {
        {&kD3DBoxInversionTables, 1, FloatValue(0.9f), 0, 100, 1, {66, 0, 48, 30}},
        {&kD3DBoxInversionTables, 2, PointValue(0.255814f, 0.767442f), 0, 0, 0, {132, 0, 180, 30}},
        {&kD3DChessBoardTables, 0, FloatValue(0.2f), 2, 10, 0, {0, 0, 48, 30}},
        {&kD3DChessBoardTables, 5, BoolValue(false), 0, 0, 0, {132, 47, 60, 10}},
        {&kD3DCombTables, 6, FloatValue(0.64f), -100, 100, 1, {0, 90, 48, 30}},
        {&kD3DCombTables, 8, FloatValue(0.225f), 0, 90, 1, {132, 90, 48, 30}},
        {&kD3DHalfRotateTables, 1, FloatValue(0.0f), -100, 100, 1, {66, 0, 48, 30}},
        {&kD3DHalfRotateTables, 7, ChoiceValue(2), 0, 0, 3, {198, 110, 114, 20}},
        {&kD3DFlyAwayTables, 1, PointValue(0.5f, 0.5f), 0, 0, 0, {66, 0, 180, 30}},
        {&kD3DFlyAwayTables, 5, BoolValue(true), 0, 0, 0, {165, 100, 114, 10}},
        {&kD3DMNJalousieTables, 1, FloatValue(0.10000001f), 1, 20, 0, {66, 0, 48, 30}},
        {&kD3DMNJalousieTables, 8, ChoiceValue(1), 0, 0, 3, {0, 180, 114, 20}},
        {&kD3DJalousieTables, 5, FloatValue(0.855f), 0, 100, 1, {0, 90, 48, 30}},
        {&kD3DJalousieTables, 7, ChoiceValue(0), 0, 0, 3, {198, 120, 114, 20}},
        {&kD3DWaveTables, 0, FloatValue(0.5f), -100, 100, 1, {0, 0, 48, 30}},
        {&kD3DWaveTables, 1, FloatValue(0.07f), 0, 100, 1, {66, 0, 48, 30}},
        {&kD3DPageCurlTables, 0, ChoiceValue(0), 0, 0, 4, {0, 0, 114, 20}},
        {&kD3DPageCurlTables, 2, BoolValue(false), 0, 0, 0, {132, 30, 80, 10}},
        {&kD3DLayersTables, 0, FloatValue(0.43f), 1, 10, 0, {0, 0, 48, 30}},
        {&kD3DLayersTables, 10, ChoiceValue(0), 0, 0, 3, {132, 181, 114, 20}},
        {&kD3DRingsTables, 1, FloatValue(0.2f), 1, 15, 0, {66, 0, 48, 30}},
        {&kD3DRingsTables, 6, BoolValue(true), 0, 0, 0, {198, 140, 80, 10}},
        {&kD3DSpiralJellyTables, 2, FloatValue(0.95f), 0, 100, 1, {132, 0, 48, 30}},
        {&kD3DSpiralJellyTables, 4, ChoiceValue(0), 0, 0, 3, {0, 90, 114, 20}},
        {&kD3DTwistTables, 1, FloatValue(0.6f), 1, 40, 0, {66, 0, 48, 30}},
        {&kD3DTwistTables, 10, ChoiceValue(0), 0, 0, 3, {132, 190, 114, 20}},
    };
    for (const DescriptorCase& c : cases) {
        ParamInfo info{};
        ASSERT_TRUE(c.tables->GetParamInfo(c.index, &info));
        // The trace adds the parameter's raw name bytes, so a failure names the descriptor as
        // stored.
        SCOPED_TRACE("parameter " + std::to_string(c.index) + " named " + info.name);
        // The switch goes by the type the table reports, and each branch reads only the union
        // member that type uses, so the other bytes of the expected value do not matter.
        switch (static_cast<ParamType>(info.type)) {
        case ParamType::Float:
            // Exact float equality: the default must be the very float FloatValue builds from the
            // literal, not just a close one.
            EXPECT_EQ(info.defaultValue.number, c.defaultValue.number);
            EXPECT_EQ(info.range.displayMin, c.displayMin);
            EXPECT_EQ(info.range.displayMax, c.displayMax);
            EXPECT_EQ(info.range.continuous, c.continuousOrCount);
            break;
        case ParamType::Point:
            EXPECT_EQ(info.defaultValue.point.x, c.defaultValue.point.x);
            EXPECT_EQ(info.defaultValue.point.y, c.defaultValue.point.y);
            break;
        case ParamType::Choice:
            EXPECT_EQ(info.defaultValue.index, c.defaultValue.index);
            EXPECT_EQ(info.choice.choiceCount, c.continuousOrCount);
            break;
        case ParamType::Bool:
            EXPECT_EQ(info.defaultValue.flag, c.defaultValue.flag);
            break;
        // Any type outside the four declared ones fails the case, but the layout is still checked.
        default:
            ADD_FAILURE() << "unexpected type " << info.type;
        }
        EXPECT_EQ(info.layoutX, c.layout.x);
        EXPECT_EQ(info.layoutY, c.layout.y);
        EXPECT_EQ(info.layoutWidth, c.layout.width);
        EXPECT_EQ(info.layoutHeight, c.layout.height);
    }
}

// For every Float parameter the continuous flag is 1 exactly when displayMin is 0 or less. The
// Chess Board grid (2 to 10) gives 0; the Wave tilt (-100 to 100) gives 1.
TEST(EffectClassTables, CountSlidersAreExactlyTheRangesThatStartAboveZero) {
    // Counts run from 1 or 2 upwards; percentages, signed percentages and angles start
    // at 0 or below and move continuously.
    for (const auto& [className, tables] : kAllEffectTables) {
        for (int k = 0; k < tables->ParamCount(); ++k) {
            ParamInfo info{};
            ASSERT_TRUE(tables->GetParamInfo(k, &info));
            if (info.type != static_cast<int32_t>(ParamType::Float)) {
                continue;
            }
            EXPECT_EQ(info.range.continuous, info.range.displayMin <= 0.0f ? 1 : 0)
                << className << " parameter " << k;
            // This rejects ranges that are empty or inverted.
            EXPECT_LT(info.range.displayMin, info.range.displayMax);
        }
    }
}

// One class's preset count and the names expected at its first and last index.
struct PresetCountCase {
    const EffectTables* tables;
    int count;
    const char* first;
    const char* last;
};

TEST(EffectClassTables, PresetCountsAndEnds) {
    const PresetCountCase cases[] = {
        {&kD3DBoxInversionTables, 8, "Cube Change", "Sudden"},
        {&kD3DChessBoardTables, 18, "Cart Wheel", "Vertical Hold"},
        {&kD3DCombTables, 20, "Aluminum Sticks", "Unravelling"},
        {&kD3DHalfRotateTables, 8, "Alien Abduction", "Revolve In Top"},
        {&kD3DFlyAwayTables, 13, "Bottom Left In", "Top Right Out"},
        {&kD3DMNJalousieTables, 12, "Double Doors", "Twisting Blinds"},
        {&kD3DJalousieTables, 11, "Bottom To Top", "Top To Bottom"},
        {&kD3DWaveTables, 6, "Fly Away", "Twister Coming In"},
        {&kD3DPageCurlTables, 14, "Foil Page From Above", "Wilt"},
        {&kD3DLayersTables, 18, "Box Stack Left", "Vertical Shuffle"},
        {&kD3DRingsTables, 11, "Cascading Frames", "Triple Doors"},
        {&kD3DSpiralJellyTables, 10, "Blow Left", "Wave From Left"},
        {&kD3DTwistTables, 16, "Bottom To Top", "Vertical Twist"},
    };
    for (const PresetCountCase& c : cases) {
        EXPECT_EQ(c.tables->PresetCount(), c.count) << c.first;
        EXPECT_STREQ(c.tables->GetPresetName(0), c.first);
        EXPECT_STREQ(c.tables->GetPresetName(c.count - 1), c.last);
        // The index equal to the count is one past the end, and it must give nullptr rather than a
        // name.
        EXPECT_EQ(c.tables->GetPresetName(c.count), nullptr) << c.first;
        // presetValues is one flat table with one row per preset and one value per parameter; for
        // Wave that is 6 presets times 4 parameters, or 24 values.
        EXPECT_EQ(c.tables->presetValues.size(),
                  static_cast<std::size_t>(c.count * c.tables->ParamCount()));
    }
}

// Lowercases byte by byte; the unsigned char cast keeps std::tolower away from negative values,
// which it does not accept.
std::string Lower(std::string text) {
    for (char& ch : text) {
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return text;
}

// Names are compared after lowercasing, byte by byte.
TEST(EffectClassTables, PresetNamesStandInCaseInsensitiveOrder) {
    // The one GB2312 name, entry 1 of the louvers, stands outside the order.
    for (const auto& [className, tables] : kAllEffectTables) {
        std::vector<std::string> names;
        for (int p = 0; p < tables->PresetCount(); ++p) {
            // Jalousie preset 1 is left out, so its neighbours must still be in order around the
            // gap.
            if (!(tables == &kD3DJalousieTables && p == 1)) {
                names.push_back(Lower(tables->GetPresetName(p)));
            }
        }
        // is_sorted uses std::string's byte order, so a space (0x20) sorts before any letter and
        // "fly away" comes before "fly in".
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << className;
    }
    // The case-insensitive order is what makes this pass: with the original case, 'D' (0x44) sorts
    // before 'b' (0x62), and "Four Doors" would come first.
    EXPECT_LT(Lower("Four by Four"), Lower("Four Doors"));
}

// Both 32-bit words are compared, so two values match only if their unused bytes match as well.
bool SameValue(const ParamValue& a, const ParamValue& b) {
    return a.words[0] == b.words[0] && a.words[1] == b.words[1];
}

// Every stored value is one the parameter's control can hold, with the words and bytes
// its type leaves unused at zero.
TEST(EffectClassTables, EveryPresetValueFitsItsParameter) {
    // Each preset, each parameter: the value is read through GetPresetValue and then checked
    // against its descriptor's type.
    for (const auto& [className, tables] : kAllEffectTables) {
        for (int p = 0; p < tables->PresetCount(); ++p) {
            for (int k = 0; k < tables->ParamCount(); ++k) {
                SCOPED_TRACE(std::string(className) + " preset " + std::to_string(p) +
                             " parameter " + std::to_string(k));
                ParamValue v{};
                ASSERT_TRUE(tables->GetPresetValue(p, k, &v));
                const ParamDescriptor& param = tables->params[k];
                switch (param.type) {
                // Float values are raw 0 to 1 whatever the slider displays, and they use only the
                // first word.
                case ParamType::Float:
                    EXPECT_GE(v.number, 0.0f);
                    EXPECT_LE(v.number, 1.0f);
                    EXPECT_EQ(v.words[1], 0u);
                    break;
                // A point fills both words, so the only rule is that both coordinates lie in 0 to
                // 1.
                case ParamType::Point:
                    EXPECT_GE(v.point.x, 0.0f);
                    EXPECT_LE(v.point.x, 1.0f);
                    EXPECT_GE(v.point.y, 0.0f);
                    EXPECT_LE(v.point.y, 1.0f);
                    break;
                // The index must name one of the descriptor's labels; a background choice with
                // three labels allows 0, 1 or 2.
                case ParamType::Choice:
                    EXPECT_GE(v.index, 0);
                    EXPECT_LT(v.index, static_cast<int32_t>(param.labels.size()));
                    EXPECT_EQ(v.words[1], 0u);
                    break;
                // A flag is stored as 0 or 1 in the first word alone.
                case ParamType::Bool:
                    EXPECT_LE(v.words[0], 1u);
                    EXPECT_EQ(v.words[1], 0u);
                    break;
                default:
                    ADD_FAILURE() << "no effect declares this type";
                }
            }
        }
    }
}

// For Comb and the grid louvers, every parameter's default must equal preset 0's value, word for
// word.
TEST(EffectClassTables, CombAndLouverGridDefaultsAreTheirFirstPreset) {
    for (const EffectTables* tables : {&kD3DCombTables, &kD3DMNJalousieTables}) {
        for (int k = 0; k < tables->ParamCount(); ++k) {
            ParamInfo info{};
            ParamValue preset{};
            ASSERT_TRUE(tables->GetParamInfo(k, &info));
            ASSERT_TRUE(tables->GetPresetValue(0, k, &preset));
            EXPECT_TRUE(SameValue(info.defaultValue, preset))
                << tables->GetPresetName(0) << " parameter " << k;
        }
    }
}

// Comb presets 14 and 15 share a name, and every one of their values must be identical.
TEST(EffectClassTables, PastelsRightIsOfferedTwiceWithOneSetting) {
    EXPECT_STREQ(kD3DCombTables.GetPresetName(14), "Pastels Right");
    EXPECT_STREQ(kD3DCombTables.GetPresetName(15), "Pastels Right");
    for (int k = 0; k < kD3DCombTables.ParamCount(); ++k) {
        ParamValue first{};
        ParamValue second{};
        ASSERT_TRUE(kD3DCombTables.GetPresetValue(14, k, &first));
        ASSERT_TRUE(kD3DCombTables.GetPresetValue(15, k, &second));
        EXPECT_TRUE(SameValue(first, second)) << "parameter " << k;
    }
}

// The preset rows that are fixed (the others are tuned with each effect's render).
struct FixedPreset {
    // The tables under test.
    const EffectTables* tables;
    // The preset row to check.
    int preset;
    // One value per parameter, in index order; the row is rejected if the count differs from
    // ParamCount.
    std::vector<ParamValue> values;
};

// These short builders keep each fixed row on one or two lines.
ParamValue Fl(float raw) {
    return FloatValue(raw);
}
ParamValue Pt(float x, float y) {
    return PointValue(x, y);
}
ParamValue Ch(int32_t index) {
    return ChoiceValue(index);
}
// Shared flag values for the rows below.
const ParamValue kOn = BoolValue(true);
const ParamValue kOff = BoolValue(false);

// Each listed row must match the table's stored row word for word, parameter by parameter.
TEST(EffectClassTables, FixedPresetRows) {
    // SameValue compares bits, so a literal like 0.46999997f must name exactly the stored float;
    // writing 0.47f could give a different one. Wave preset 0, for example, holds tilt 0.5, delay
    // 0.28, depth 1 and reverse off.
    const FixedPreset rows[] = {
        {&kD3DBoxInversionTables, 0, {Fl(0.83f), Fl(0.46999997f), Pt(1, 1), kOff, Ch(2)}},
        {&kD3DBoxInversionTables, 1, {Fl(0), Fl(0), Pt(0.5f, 0.5f), kOn, Ch(1)}},
        {&kD3DBoxInversionTables, 7, {Fl(1), Fl(0.325f), Pt(0.5f, 0.5f), kOff, Ch(2)}},
        {&kD3DChessBoardTables,
         0,
         {Fl(0), Fl(0), Pt(0.53488374f, 0.55813956f), Pt(0, 1), Pt(0, 1), kOn, Ch(1)}},
        {&kD3DChessBoardTables,
         15,
         {Fl(1), Fl(0.52f), Pt(0.5f, 0.55813956f), Pt(0.61627907f, 0.60465115f),
          Pt(0.41860464f, 0.39534885f), kOn, Ch(2)}},
        {&kD3DCombTables,
         0,
         {Fl(1), Fl(0.655f), Fl(0), Ch(1), kOn, kOff, Fl(0.64f), Fl(0.07f), Fl(0.225f), Fl(1),
          Fl(0.51f)}},
        {&kD3DCombTables,
         8,
         {Fl(0.675f), Fl(0), Fl(0), Ch(0), kOn, kOff, Fl(0), Fl(0), Fl(1), Fl(0.68f), Fl(0.945f)}},
        {&kD3DHalfRotateTables,
         0,
         {Fl(0), Fl(1), Fl(0.44f), Ch(1), kOff, Fl(0.765f), Fl(1), Ch(2)}},
        {&kD3DHalfRotateTables,
         3,
         {Fl(0), Fl(0.505f), Fl(0), Ch(0), kOff, Fl(1), Fl(0.22500001f), Ch(2)}},
        {&kD3DFlyAwayTables, 0, {Fl(0.75f), Pt(0, 1), Fl(0), Fl(0), kOn, kOn}},
        {&kD3DFlyAwayTables, 7, {Fl(0.145f), Pt(0.5f, 0.5f), Fl(0.445f), Fl(1), kOn, kOff}},
        {&kD3DMNJalousieTables,
         0,
         {Fl(0.5f), Fl(0.10000001f), Fl(0), Fl(1), Fl(0), Ch(1), Pt(0.5116279f, 0.41860464f), kOn,
          Ch(1)}},
        {&kD3DMNJalousieTables,
         2,
         {Fl(1), Fl(0), Fl(0), Fl(0.675f), Fl(0.945f), Ch(0), Pt(1, 0.11627907f), kOff, Ch(2)}},
        {&kD3DJalousieTables,
         0,
         {Fl(0.695f), Fl(0.30500004f), Fl(0), Ch(0), kOff, Fl(0), Fl(0), Ch(0)}},
        {&kD3DJalousieTables,
         3,
         {Fl(0.5f), Fl(0.655f), Fl(0.5f), Ch(0), kOff, Fl(0.44500002f), Fl(0.775f), Ch(0)}},
        {&kD3DWaveTables, 0, {Fl(0.5f), Fl(0.28f), Fl(1), kOff}},
        {&kD3DWaveTables, 5, {Fl(0), Fl(0), Fl(0.625f), kOn}},
        {&kD3DPageCurlTables, 0, {Ch(3), kOff, kOn, Fl(0.555f), Fl(0.58f)}},
        {&kD3DPageCurlTables, 7, {Ch(0), kOff, kOff, Fl(0), Fl(0)}},
        {&kD3DLayersTables,
         0,
         {Fl(0.425f), Fl(0.37f), Fl(0), Fl(0), Ch(0), kOff, kOff, kOff, Fl(0), Fl(0), Ch(0)}},
        {&kD3DLayersTables,
         7,
         {Fl(0.47000003f), Fl(0.78000003f), Fl(0.7f), Fl(0.61f), Ch(0), kOn, kOn, kOn, Fl(0.415f),
          Fl(1), Ch(2)}},
        {&kD3DRingsTables,
         0,
         {Fl(0.38f), Fl(0.39499998f), Fl(0.495f), Fl(0), Pt(0.39534885f, 0.44186047f), Ch(0), kOff,
          Ch(0)}},
        {&kD3DRingsTables,
         4,
         {Fl(0.465f), Fl(0.39499998f), Fl(0.495f), Fl(0.25f), Pt(0.872093f, 0.11627907f), Ch(0),
          kOff, Ch(2)}},
        {&kD3DSpiralJellyTables, 0, {Fl(0.795f), Fl(0), Fl(0.895f), Fl(0), Ch(0), kOn, Ch(1)}},
        {&kD3DSpiralJellyTables,
         3,
         {Fl(1), Fl(0.114999995f), Fl(0.98999995f), Fl(0), Ch(1), kOn, Ch(1)}},
        {&kD3DTwistTables,
         0,
         {Fl(0), Fl(0.40000004f), Fl(0), Fl(0), Ch(0), kOff, kOff, kOff, Fl(0), Fl(0), Ch(0)}},
        {&kD3DTwistTables,
         13,
         {Fl(0.625f), Fl(0), Fl(1), Fl(0.425f), Ch(0), kOn, kOn, kOff, Fl(0), Fl(0), Ch(2)}},
    };
    for (const FixedPreset& row : rows) {
        SCOPED_TRACE(row.tables->GetPresetName(row.preset));
        // This is an ASSERT so that the index k in the loop always names a real parameter.
        ASSERT_EQ(row.values.size(), static_cast<std::size_t>(row.tables->ParamCount()));
        for (std::size_t k = 0; k < row.values.size(); ++k) {
            ParamValue v{};
            ASSERT_TRUE(row.tables->GetPresetValue(row.preset, static_cast<int>(k), &v));
            // On a mismatch the raw words are printed, which shows differences too small to see as
            // decimals.
            EXPECT_TRUE(SameValue(v, row.values[k]))
                << "parameter " << k << ": words " << v.words[0] << ", " << v.words[1];
        }
    }
}

TEST(EffectClassTables, MagicCarpetPresetsPairUp) {
    // Fly In is Fly Away run backwards; Rotate Left and Right turn the same amount in
    // opposite senses (raw tilt mirrored about 0.5) over the same flight.
    const auto value = [](int preset, int param) {
        ParamValue v{};
        EXPECT_TRUE(kD3DWaveTables.GetPresetValue(preset, param, &v));
        return v;
    };
    // Preset and parameter indices into the Wave tables, named after their order there.
    constexpr int kFlyAway = 0, kFlyIn = 1, kRotateLeft = 2, kRotateRight = 3;
    constexpr int kTilt = 0, kDelay = 1, kDepth = 2, kReverse = 3;
    // Fly Away and Fly In agree in tilt, delay and depth, so the reverse flag is the only
    // difference.
    for (int k : {kTilt, kDelay, kDepth}) {
        EXPECT_TRUE(SameValue(value(kFlyAway, k), value(kFlyIn, k))) << k;
    }
    EXPECT_EQ(value(kFlyAway, kReverse).flag, 0);
    EXPECT_EQ(value(kFlyIn, kReverse).flag, 1);

    // Above raw 0.5 the carpet turns anticlockwise on a picture whose row 0 is its bottom.
    EXPECT_GT(value(kRotateLeft, kTilt).number, 0.5f);
    // Together with the line above, this keeps the two rotations on opposite sides of the untilted
    // 0.5.
    EXPECT_LT(value(kRotateRight, kTilt).number, 0.5f);
    // The sum must be exactly 1.0f, so each tilt is the other's mirror about 0.5; raws of 0.75 and
    // 0.25, for example, would pass.
    EXPECT_EQ(value(kRotateLeft, kTilt).number + value(kRotateRight, kTilt).number, 1.0f);
    // Apart from the tilt, the two rotations share delay, depth and direction.
    for (int k : {kDelay, kDepth, kReverse}) {
        EXPECT_TRUE(SameValue(value(kRotateLeft, k), value(kRotateRight, k))) << k;
    }
}

} // namespace
} // namespace veltrane
