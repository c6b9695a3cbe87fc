/*
 * Tests read an effect's description from a fake library and then build HostParams on it: values
 * start at the parameter defaults, a preset replaces them, and Set changes single values by name
 * or index. EffectCatalog lists a library's effects and finds one by name or index. Lookups that
 * match nothing throw HostError.
 */
#include <gtest/gtest.h>

#include "ComRef.h"
#include "EffectCatalog.h"
#include "EffectDescription.h"
#include "FakeLibrary.h"
#include "HostError.h"
#include "HostParams.h"

namespace veltrane::host {
namespace {

using test::FakeLibrary;

// Each test gets a fresh FakeLibrary and the description of its effect 0; SetUp asserts that the
// effect exists so that no test runs on an empty description.
class HostParamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComRef<IVideoEffect> effect(library_.CreateEffect(0));
        ASSERT_TRUE(effect);
        description_ = EffectDescription::Read(*effect);
    }

    FakeLibrary library_;
    EffectDescription description_;
};

TEST_F(HostParamsTest, DescriptionIsInUtf8WithRangesLabelsAndPresets) {
    const EffectDescription& d = description_;
    EXPECT_EQ(d.name, "Fake Wipe");
    EXPECT_EQ(d.flags, 2);
    ASSERT_EQ(d.params.size(), 5u);
    // The first parameter's name keeps its trailing space, which the name lookups below rely on.
    EXPECT_EQ(d.params[0].name, "深度 ");
    EXPECT_EQ(d.params[0].type, ParamType::Float);
    EXPECT_EQ(d.params[0].displayMax, 100.0f);
    EXPECT_TRUE(d.params[0].continuous);
    EXPECT_FALSE(d.params[1].continuous);
    EXPECT_EQ(d.params[2].labels, (std::vector<std::string>{"第一张图像", "第二张图像", "透明的"}));
    EXPECT_EQ(d.params[3].type, ParamType::Point);
    EXPECT_EQ(d.params[4].name, "反相");
    ASSERT_EQ(d.presets.size(), 3u);
    EXPECT_EQ(d.presets[1].name, "翻转");
    EXPECT_EQ(d.presets[1].values[0].number, 1.0f);
}

TEST_F(HostParamsTest, APresetThatCannotGiveItsValuesIsAnError) {
    library_.presetValuesMissing = true;
    ComRef<IVideoEffect> effect(library_.CreateEffect(0));
    // A preset whose values cannot be read makes the whole read throw rather than yield a partial
    // description.
    EXPECT_THROW(EffectDescription::Read(*effect), HostError);
}

TEST_F(HostParamsTest, DefaultsThenPresetThenSettings) {
    HostParams params(description_);
    EXPECT_EQ(params.values()[0].number, 0.25f);
    EXPECT_EQ(params.values()[2].index, 2);

    params.ApplyPreset("half way");
    EXPECT_EQ(params.values()[0].number, 0.5f);
    EXPECT_EQ(params.values()[2].index, 0);

    // With a display maximum of 100, a setting of 80 is stored as 0.8; a label selects the option
    // by its position, so 透明的 gives index 2.
    params.Set("深度=80");
    params.Set("2=透明的");
    params.Set("倾斜=0.25,0.75");
    EXPECT_EQ(params.values()[0].number, 0.8f);
    EXPECT_EQ(params.values()[2].index, 2);
    EXPECT_EQ(params.values()[3].point.x, 0.25f);
    EXPECT_EQ(params.values()[1].number, 1.0f) << "untouched values keep the preset's";
}

TEST_F(HostParamsTest, PresetsByNameOrIndex) {
    HostParams params(description_);
    params.ApplyPreset("翻转");
    EXPECT_EQ(params.values()[4].flag, 1);
    params.ApplyPreset("0");
    EXPECT_EQ(params.values()[4].flag, 0);
    params.ApplyPreset("1");
    EXPECT_EQ(params.values()[4].flag, 1);
    EXPECT_THROW(params.ApplyPreset("Quarter Way"), HostError);
    // There are three presets, so "3" is out of range; a name no preset has is refused as well.
    EXPECT_THROW(params.ApplyPreset("3"), HostError);
}

TEST_F(HostParamsTest, ParametersByNameOrIndex) {
    const HostParams params(description_);
    EXPECT_EQ(params.FindParam("深度 ").index, 0);
    // Surrounding spaces are ignored when only one parameter matches, so "深度" finds "深度 "; a bare
    // prefix such as "深" does not match.
    EXPECT_EQ(params.FindParam("深度").index, 0);
    EXPECT_EQ(params.FindParam("切片").index, 1);
    EXPECT_EQ(params.FindParam("4").index, 4);
    for (const char* bad : {"5", "-1", "深", "depth", ""}) {
        EXPECT_THROW(params.FindParam(bad), HostError) << bad;
    }
}

TEST_F(HostParamsTest, BadSettingsAreRefused) {
    HostParams params(description_);
    // A name with no value, a value past the display maximum, an unknown name, an unreadable flag
    // and an empty name are each refused.
    for (const char* bad : {"深度", "深度=150", "nothing=1", "反相=maybe", "=1"}) {
        EXPECT_THROW(params.Set(bad), HostError) << bad;
    }
    EXPECT_EQ(params.values()[0].number, 0.25f) << "a refused setting changes nothing";
}

TEST_F(HostParamsTest, ReverseTurnsTheReverseOptionOn) {
    HostParams params(description_);
    params.SetReverse();
    EXPECT_EQ(params.values()[4].flag, 1);

    // Dropping the last parameter also drops its value from every preset, so each preset's value
    // count still equals the parameter count.
    EffectDescription without = description_;
    without.params.pop_back();
    for (PresetDesc& preset : without.presets) {
        preset.values.pop_back();
    }
    HostParams none(without);
    EXPECT_THROW(none.SetReverse(), HostError);
}

TEST_F(HostParamsTest, NamesThatMatchTwoParametersMustBeGivenByIndex) {
    EffectDescription twins = description_;
    twins.params[1].name = "深度"; // now "深度 " and "深度"
    twins.params[2].name = " 深度 ";
    // Three names now differ from "深度" only in spaces: an exact name wins, and a name that matches
    // none exactly but all of them after trimming is ambiguous.
    const HostParams params(twins);
    EXPECT_EQ(params.FindParam("深度").index, 1) << "an exact name wins";
    EXPECT_EQ(params.FindParam("深度 ").index, 0);
    EXPECT_THROW(params.FindParam("  深度"), HostError);
}

TEST(EffectCatalogTest, ListsEveryEffectAndFindsByNameOrIndex) {
    // An empty library lists nothing, so even index 0 is out of range.
    FakeLibrary empty(0);
    EXPECT_TRUE(EffectCatalog(empty).entries().empty());
    EXPECT_THROW(EffectCatalog(empty).Find("0"), HostError);

    FakeLibrary three(3);
    const EffectCatalog catalog(three);
    ASSERT_EQ(catalog.entries().size(), 3u);
    EXPECT_EQ(three.live, 0) << "the effects asked for their names are released";
    EXPECT_EQ(catalog.entries()[2].index, 2);
    // Names match regardless of case but must match whole, so "Fake" is refused.
    EXPECT_EQ(catalog.Find("fake wipe").index, 0);
    EXPECT_EQ(catalog.Find("2").index, 2);
    for (const char* bad : {"3", "Fake", "-1", ""}) {
        EXPECT_THROW(catalog.Find(bad), HostError) << bad;
    }
}

TEST(EffectCatalogTest, TheTableEndsAtTheFirstNull) {
    // As a host walks it: effects after a gap are not offered.
    FakeLibrary gap(9);
    // With effect 3 missing, the walk keeps 0, 1 and 2; index 4 is then unreachable even though
    // the library holds it.
    gap.missing = {3};
    const EffectCatalog catalog(gap);
    ASSERT_EQ(catalog.entries().size(), 3u);
    EXPECT_EQ(catalog.entries()[2].index, 2);
    EXPECT_THROW(catalog.Find("4"), HostError);

    FakeLibrary none(9);
    // A gap at index 0 leaves the catalog empty.
    none.missing = {0};
    EXPECT_TRUE(EffectCatalog(none).entries().empty());
}

} // namespace
} // namespace veltrane::host
