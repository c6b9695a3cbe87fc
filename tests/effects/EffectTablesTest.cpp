// The three lookups shared by every effect class: which bytes of the caller's record
// GetParamInfo may touch, and how the lookups refuse indexes outside the tables.
#include "effects/EffectTables.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "effects/AllEffectTables.h"
#include "effects/D3DBoxInversionParams.h"
#include "effects/D3DCombParams.h"
#include "effects/D3DMNJalousieParams.h"
#include "effects/D3DTwistParams.h"

namespace veltrane {
namespace {

using test::kAllEffectTables;

// The two fill bytes are bit complements of each other (10100101 and 01011010). A lookup that
// happens to write one sentinel's own value into a byte it should leave alone is still caught on
// the pass with the other.
constexpr unsigned char kSentinels[] = {0xA5, 0x5A};

// Every byte is set, padding included. Any later difference from the sentinel therefore comes from
// a write by the lookup under test.
ParamInfo FilledRecord(unsigned char sentinel) {
    ParamInfo info;
    std::memset(&info, sentinel, sizeof info);
    return info;
}

// A byte view of the record, so records can be compared offset by offset against the mask or
// against fixed byte values.
const unsigned char* Bytes(const ParamInfo& info) {
    return reinterpret_cast<const unsigned char*>(&info);
}

// Marks [first, first + count) as bytes the descriptor may write.
void Allow(std::vector<bool>& mask, std::size_t first, std::size_t count) {
    for (std::size_t i = first; i < first + count; ++i) {
        mask[i] = true;
    }
}

// The bytes a TypeBytes class stores for its default. A point is two floats, so 8 bytes; a bool is
// one byte; every other type, such as a float or a choice index, is 4 bytes.
std::size_t TypeValueBytes(ParamType type) {
    switch (type) {
    case ParamType::Point:
        return 8;
    case ParamType::Bool:
        return 1;
    default:
        return 4;
    }
}

// Every byte a correct GetParamInfo may write for `param`: the default's bytes, the
// type, the type's own fields (labels only up to their terminators), the name up to its
// terminator, the layout and the flags byte.
std::vector<bool> WritableBytes(const EffectTables& tables, const ParamDescriptor& param) {
    // The mask starts all false, so any byte not allowed below must still hold the sentinel after
    // the lookup.
    std::vector<bool> mask(sizeof(ParamInfo), false);
    // A WholeValue class copies the full 8-byte stored value even for a bool. A TypeBytes class
    // copies only its type's bytes, so a bool default touches byte 0 alone.
    Allow(mask, 0,
          tables.defaultWrite == DefaultWrite::WholeValue ? 8 : TypeValueBytes(param.type));
    // Bytes 8 to 11 hold the type, which is written for every parameter.
    Allow(mask, 8, 4);
    if (param.type == ParamType::Float) {
        // A float owns the twelve bytes at offsets 12 to 23, where its range fields live; a choice
        // or a bool never writes them.
        Allow(mask, 12, 12);
    } else if (param.type == ParamType::Choice) {
        // A choice writes its 4-byte count at offset 12, then labels in 20-byte slots from offset
        // 16. With three labels, the slots start at 16, 36 and 56, so nothing past byte 75 may
        // change. Ten slots fill offsets 16 to 215 exactly.
        Allow(mask, 12, 4);
        for (std::size_t k = 0; k < param.labels.size(); ++k) {
            Allow(mask, 16 + 20 * k, std::strlen(param.labels[k]) + 1);
        }
    }
    // The name starts at 216, right after the tenth label slot, and only its characters and
    // terminator may be written.
    Allow(mask, 216, std::strlen(param.name) + 1);
    // Seventeen bytes from offset 256 cover the layout and the flags byte checked below.
    Allow(mask, 256, 17);
    return mask;
}

TEST(EffectTablesParamInfo, WritesOnlyTheBytesItsTypeUses) {
    // The number of records checked across all classes. A class that gains or loses a parameter
    // changes the 100 expected at the end.
    int records = 0;
    for (const auto& [className, tables] : kAllEffectTables) {
        for (int index = 0; index < tables->ParamCount(); ++index) {
            const ParamDescriptor& param = tables->params[index];
            const std::vector<bool> writable = WritableBytes(*tables, param);
            for (unsigned char sentinel : kSentinels) {
                SCOPED_TRACE(std::string(className) + " parameter " + std::to_string(index) +
                             " sentinel " + std::to_string(sentinel));
                ParamInfo info = FilledRecord(sentinel);
                // ASSERT stops this test at the first failing record or stray byte. The trace
                // above names the class, index and sentinel.
                ASSERT_TRUE(tables->GetParamInfo(index, &info));
                for (std::size_t i = 0; i < sizeof info; ++i) {
                    if (!writable[i]) {
                        ASSERT_EQ(Bytes(info)[i], sentinel) << "byte " << i << " was written";
                    }
                }
                EXPECT_EQ(info.type, static_cast<int32_t>(param.type));
                // Every descriptor in every class reports flags 1.
                EXPECT_EQ(info.flags, 1);
                EXPECT_STREQ(info.name, param.name);
                EXPECT_EQ(info.layoutX, param.layout.x);
                EXPECT_EQ(info.layoutY, param.layout.y);
                EXPECT_EQ(info.layoutWidth, param.layout.width);
                EXPECT_EQ(info.layoutHeight, param.layout.height);
            }
            ++records;
        }
    }
    EXPECT_EQ(records, 100);
}

// Bytes 8 to 11 are skipped because the type is written there. The check stops at 216, where the
// name begins.
TEST(EffectTablesParamInfo, BoolDefaultFillsOnlyByteZero) {
    // "反相" of the box fold is off, "转动" of the twist is on; both classes write only
    // the type's byte.
    struct Case {
        const EffectTables* tables;
        int index;
        unsigned char expected;
    };
    // Index 3 of the box fold has a default of off; index 5 of the twist has a default of on. The
    // expected byte is 0 for the first and 1 for the second.
    const Case cases[] = {{&kD3DBoxInversionTables, 3, 0}, {&kD3DTwistTables, 5, 1}};
    for (const Case& c : cases) {
        ParamInfo info = FilledRecord(0xA5);
        ASSERT_TRUE(c.tables->GetParamInfo(c.index, &info));
        ASSERT_EQ(info.type, static_cast<int32_t>(ParamType::Bool));
        EXPECT_EQ(Bytes(info)[0], c.expected);
        for (int i = 1; i < 8; ++i) {
            EXPECT_EQ(Bytes(info)[i], 0xA5) << "byte " << i;
        }
        for (int i = 12; i < 216; ++i) {
            ASSERT_EQ(Bytes(info)[i], 0xA5) << "byte " << i;
        }
    }
}

// Index 4 has three labels, so its slots end by byte 75. Everything from 76 up to the name must
// keep the sentinel, and the default index 2 is the last label.
TEST(EffectTablesParamInfo, ThreeLabelChoiceStaysWithinItsLabels) {
    ParamInfo info = FilledRecord(0xA5);
    ASSERT_TRUE(kD3DBoxInversionTables.GetParamInfo(4, &info)); // 背景
    EXPECT_EQ(info.choice.choiceCount, 3);
    EXPECT_EQ(info.defaultValue.index, 2);
    for (int i = 76; i < 216; ++i) {
        ASSERT_EQ(Bytes(info)[i], 0xA5) << "byte " << i;
    }
}

// A point's 8-byte default fills the value words. Because the other sentinel is used here, the
// range and label bytes are checked under the second fill as well.
TEST(EffectTablesParamInfo, PointLeavesRangeAndLabelBytesAlone) {
    ParamInfo info = FilledRecord(0x5A);
    ASSERT_TRUE(kD3DBoxInversionTables.GetParamInfo(2, &info)); // 倾斜
    EXPECT_EQ(info.defaultValue.point.x, 0.255814f);
    EXPECT_EQ(info.defaultValue.point.y, 0.767442f);
    for (int i = 12; i < 216; ++i) {
        ASSERT_EQ(Bytes(info)[i], 0x5A) << "byte " << i;
    }
}

// Both sliders are floats, so only bytes 12 to 23 may carry range data. The count slider's bytes
// from 24 on are checked untouched.
TEST(EffectTablesParamInfo, CountSliderIsNotContinuous) {
    ParamInfo count = FilledRecord(0xA5);
    ParamInfo percent = FilledRecord(0xA5);
    ASSERT_TRUE(kD3DCombTables.GetParamInfo(0, &count));   // 切片, 1 .. 30
    ASSERT_TRUE(kD3DCombTables.GetParamInfo(1, &percent)); // 内聚力, 0 .. 100
    EXPECT_EQ(count.range.continuous, 0);
    EXPECT_EQ(count.range.displayMin, 1.0f);
    EXPECT_EQ(count.range.displayMax, 30.0f);
    EXPECT_EQ(percent.range.continuous, 1);
    EXPECT_EQ(percent.range.displayMin, 0.0f);
    EXPECT_EQ(percent.range.displayMax, 100.0f);
    for (int i = 24; i < 216; ++i) {
        ASSERT_EQ(Bytes(count)[i], 0xA5) << "byte " << i;
    }
}

// The comb and the louver grid are WholeValue classes. The bool's bytes 1 to 7 and the float's
// second word must be zero, not the sentinel.
TEST(EffectTablesParamInfo, WholeValueClassesWriteBothWordsOfTheDefault) {
    // The comb's "反相" is a Bool that is on, the louver grid's "列" a Float: both hand
    // the host the whole stored value, zeros in the unused bytes included.
    ParamInfo reverse = FilledRecord(0xA5);
    ASSERT_TRUE(kD3DCombTables.GetParamInfo(4, &reverse));
    const unsigned char on[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(Bytes(reverse), on, 8), 0);

    ParamInfo columns = FilledRecord(0xA5);
    ASSERT_TRUE(kD3DMNJalousieTables.GetParamInfo(1, &columns));
    EXPECT_EQ(columns.defaultValue.number, 0.10000001f);
    EXPECT_EQ(columns.defaultValue.words[1], 0u);
}

// A made-up class whose labels fill their slots to the last byte, to show that the
// labels never run into the name that follows them.
TEST(EffectTablesParamInfo, FullLabelSlotsLeaveTheNameIntact) {
    // Each label is 19 characters plus its terminator, exactly one 20-byte slot. The eleventh
    // label is one more than the ten slots hold.
    static const char* const kLongLabels[] = {
        "0123456789abcdefghi", "1123456789abcdefghi",        "2123456789abcdefghi",
        "3123456789abcdefghi", "4123456789abcdefghi",        "5123456789abcdefghi",
        "6123456789abcdefghi", "7123456789abcdefghi",        "8123456789abcdefghi",
        "9123456789abcdefghi", "this label is one too many",
    };
    // Twenty-five characters, longer than any slot.
    static const char* const kTooLong[] = {"a label of twenty-five by"};
    // "full" gets the first ten labels, "eleven" all eleven, and "cut" the single over-long label.
    static const ParamDescriptor kParams[] = {
        ChoiceParam("full", 0, std::span(kLongLabels, 10), {1, 2, 3, 4}),
        ChoiceParam("eleven", 0, kLongLabels, {1, 2, 3, 4}),
        ChoiceParam("cut", 0, kTooLong, {1, 2, 3, 4}),
    };
    // TypeBytes tables with no presets, built only to call GetParamInfo.
    const EffectTables tables{kParams, {}, {}, DefaultWrite::TypeBytes};

    // Both choices report ten labels, so the eleventh is dropped. The tenth slot runs from 196 to
    // 215, so its terminator lands on byte 215 and the name at 216 survives.
    for (int index = 0; index < 2; ++index) {
        ParamInfo info = FilledRecord(0xA5);
        ASSERT_TRUE(tables.GetParamInfo(index, &info));
        EXPECT_EQ(info.choice.choiceCount, 10);
        EXPECT_STREQ(info.choice.choiceLabels[9], "9123456789abcdefghi");
        EXPECT_EQ(Bytes(info)[215], 0);
        EXPECT_STREQ(info.name, index == 0 ? "full" : "eleven");
    }

    // A label longer than its slot is cut to 19 bytes and still ends inside the slot.
    ParamInfo info = FilledRecord(0xA5);
    // The cut label keeps 19 characters with its terminator at byte 35, the last of its slot, so
    // byte 36, where the second slot begins, keeps the sentinel.
    ASSERT_TRUE(tables.GetParamInfo(2, &info));
    EXPECT_STREQ(info.choice.choiceLabels[0], "a label of twenty-f");
    EXPECT_EQ(Bytes(info)[36], 0xA5);
}

// A refused lookup must return false and leave the record byte-identical. A null record is refused
// even with the valid index 0.
TEST(EffectTablesParamInfo, RefusesIndexesOutsideTheTableAndNullRecords) {
    for (const auto& [className, tables] : kAllEffectTables) {
        SCOPED_TRACE(className);
        const int count = tables->ParamCount();
        // The count itself and one past it catch an off-by-one bound. The two extremes of int
        // catch bounds checks that go wrong at the limits.
        for (int index : {count, count + 1, -1, INT_MIN, INT_MAX}) {
            ParamInfo info = FilledRecord(0xA5);
            const ParamInfo before = info;
            EXPECT_FALSE(tables->GetParamInfo(index, &info)) << index;
            EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0) << index;
        }
        EXPECT_FALSE(tables->GetParamInfo(0, nullptr));
    }
}

// Every class must have at least one preset, with names at both its first and last index and none
// at any index outside them.
TEST(EffectTablesPresets, NameLookupStopsAtBothEnds) {
    for (const auto& [className, tables] : kAllEffectTables) {
        SCOPED_TRACE(className);
        const int count = tables->PresetCount();
        ASSERT_GT(count, 0);
        EXPECT_NE(tables->GetPresetName(0), nullptr);
        EXPECT_NE(tables->GetPresetName(count - 1), nullptr);
        for (int preset : {count, -1, INT_MIN, INT_MAX}) {
            EXPECT_EQ(tables->GetPresetName(preset), nullptr) << preset;
        }
    }
    // Index 8 is out of range for the box fold, so its name lookup answers null.
    EXPECT_STREQ(kD3DBoxInversionTables.GetPresetName(0), "Cube Change");
    EXPECT_EQ(kD3DBoxInversionTables.GetPresetName(8), nullptr);
}

// The last preset's last parameter matches the last stored value, so values are laid out preset by
// preset. Each refused pair is out of range on one axis only.
TEST(EffectTablesPresets, ValueLookupStopsAtBothEndsAndWritesNothingWhenRefused) {
    for (const auto& [className, tables] : kAllEffectTables) {
        SCOPED_TRACE(className);
        const int presets = tables->PresetCount();
        const int params = tables->ParamCount();
        // The sentinel words show that a successful lookup overwrites both words with the stored
        // ones.
        ParamValue value{.words = {0xA5A5A5A5u, 0xA5A5A5A5u}};
        ASSERT_TRUE(tables->GetPresetValue(presets - 1, params - 1, &value));
        const ParamValue& stored = tables->presetValues.back();
        EXPECT_EQ(value.words[0], stored.words[0]);
        EXPECT_EQ(value.words[1], stored.words[1]);

        const int refused[][2] = {{presets, params - 1}, {presets - 1, params}, {-1, 0}, {0, -1},
                                  {INT_MIN, 0},          {0, INT_MAX}};
        for (const auto& [preset, param] : refused) {
            // Different patterns in the two words show a partial write of either word.
            ParamValue untouched{.words = {0xA5A5A5A5u, 0x5A5A5A5Au}};
            EXPECT_FALSE(tables->GetPresetValue(preset, param, &untouched))
                << preset << ", " << param;
            EXPECT_EQ(untouched.words[0], 0xA5A5A5A5u);
            EXPECT_EQ(untouched.words[1], 0x5A5A5A5Au);
        }
        EXPECT_FALSE(tables->GetPresetValue(0, 0, nullptr));
    }
}

} // namespace
} // namespace veltrane

namespace veltrane {
namespace {

// The rule every preset row is held to while the tables compile; a row that breaks it
// stops the build, so here the rule itself is checked value by value.
TEST(PresetRowCheck, AValueMustHaveItsParametersTypeAndRange) {
    // The placement plays no part in whether a value fits.
    constexpr PanelRect kAnywhere{0, 0, 10, 10};
    // The slider shows 0 to 100, but the cases accept 0 and 1 and refuse 1.0001 and -0.0001, so
    // stored values are held to the unit range, not the display range.
    const ParamDescriptor slider =
        FloatParam("f", 0.5f, 0.0f, 100.0f, Slider::Continuous, kAnywhere);
    const ParamDescriptor choice = ChoiceParam("c", 0, kBackgroundLabels, kAnywhere);
    const ParamDescriptor toggle = BoolParam("b", false, kAnywhere);
    const ParamDescriptor point = PointParam("p", 0.5f, 0.5f, kAnywhere);
    struct Case {
        const ParamDescriptor* param;
        TypedValue value;
        bool fits;
    };
    // Points are held to the unit range too, so 1.5 fails. The background choice accepts index 2
    // and refuses 3 and -1. A value of another type never fits, whatever its number.
    const Case cases[] = {
        {&slider, FloatValue(0.0f), true},      {&slider, FloatValue(1.0f), true},
        {&slider, FloatValue(1.0001f), false},  {&slider, FloatValue(-0.0001f), false},
        {&slider, BoolValue(true), false},      {&slider, ChoiceValue(0), false},
        {&choice, ChoiceValue(2), true},        {&choice, ChoiceValue(3), false},
        {&choice, ChoiceValue(-1), false},      {&choice, FloatValue(0.0f), false},
        {&toggle, BoolValue(true), true},       {&toggle, FloatValue(1.0f), false},
        {&point, PointValue(0.0f, 1.0f), true}, {&point, PointValue(0.5f, 1.5f), false},
        {&point, FloatValue(0.5f), false},
    };
    for (const Case& c : cases) {
        // On failure, the message shows the value's type and first word to identify the case.
        EXPECT_EQ(detail::Fits(*c.param, c.value), c.fits)
            << "type " << static_cast<int>(c.value.type) << " words " << c.value.value.words[0];
    }
}

} // namespace
} // namespace veltrane
