// One suite over every effect the library creates, loaded the way a host loads it: the
// edges of the transition, reverse, descriptor and preset bounds, every preset, random
// parameters, odd frame sizes and row layouts, refused memory. Every render must answer,
// stay inside the destination and give back every block of host memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "effects/EffectRegistry.h"
#include "support/EffectParams.h"
#include "support/ModuleFile.h"
#include "support/TestFrame.h"
#include "support/TestHost.h"
#include "veltrane/Veltrane.h"

namespace veltrane {
namespace {

// Loads the built module by path and asks its GetEffectsLibrary export for the library. A failed
// load or a missing export leaves library() null, which SetUp turns into a fatal failure for every
// test.
class Module {
public:
    Module() {
        std::string error;
        handle_ = test::OpenModule(VELTRANE_MODULE_PATH, &error);
        if (handle_ != nullptr) {
            auto get = reinterpret_cast<GetEffectsLibraryFn>(
                test::ModuleSymbol(handle_, "GetEffectsLibrary"));
            library_ = get != nullptr ? get() : nullptr;
        }
    }
    ~Module() {
        if (library_ != nullptr) {
            library_->Release();
        }
        // The module stays loaded: effects of earlier tests may still be alive in gtest's
        // parameter printing, and unloading buys nothing in a test process.
    }
    IEffectLibrary* library() const { return library_; }

private:
    void* handle_ = nullptr;
    IEffectLibrary* library_ = nullptr;
};

Module& TheModule() {
    // This is a function-local static: it is built on first use, shared by every test of the suite
    // and destroyed at exit.
    static Module module;
    return module;
}

// Each instance runs against one effect index, with its own TestHost that supplies parameters and
// memory and counts blocks and references.
class ConformanceTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_NE(TheModule().library(), nullptr);
        effect = TheModule().library()->CreateEffect(GetParam());
        ASSERT_NE(effect, nullptr);
        name = effect->GetName();
        // The module's answers are checked against the class's own description, which
        // also says where the class keeps its reverse option and how it ends.
        description = EffectRegistry()[static_cast<std::size_t>(GetParam())].description;
        ASSERT_STREQ(name.c_str(), description->displayName);
        // The result is treated as the parameter count: indexes 0 to paramCount - 1 are read, and
        // paramCount itself must be refused.
        paramCount = test::SetDefaults(host, effect);
        reverseIndex = description->reverseParam;
    }
    void TearDown() override {
        if (effect != nullptr) {
            // Release must drop the last reference and return 0. The host must then hold no live
            // blocks, bad frees or references, so every test also checks that host memory comes
            // back.
            EXPECT_EQ(effect->Release(), 0u);
        }
        EXPECT_EQ(host.memory().LiveBlocks(), 0) << name;
        EXPECT_EQ(host.memory().BadFrees(), 0) << name;
        EXPECT_EQ(host.memory().References(), 0) << name;
    }

    bool Render(test::TestFrame& from, test::TestFrame& to, test::TestFrame& destination,
                double progress) {
        // The first two fields stay zero; only the progress varies.
        RenderInfo info{0, 0, progress};
        return effect->Render(&host, from.desc(), to.desc(), destination.desc(), &info);
    }

    IVideoEffect* effect = nullptr;
    const EffectDescription* description = nullptr;
    std::string name;
    int paramCount = 0;
    int reverseIndex = -1;
    test::TestHost host;
};

TEST_P(ConformanceTest, DescriptorsAreWellFormedAndBounded) {
    EXPECT_GT(paramCount, 0);
    ParamInfo info;
    // The indexes just past each end of the table must both be refused.
    EXPECT_FALSE(effect->GetParamInfo(paramCount, &info));
    EXPECT_FALSE(effect->GetParamInfo(-1, &info));
    for (int i = 0; i < paramCount; ++i) {
        // Cleared before each call, so fields the effect leaves unwritten read as zero instead of
        // the previous descriptor's values.
        std::memset(&info, 0, sizeof(info));
        ASSERT_TRUE(effect->GetParamInfo(i, &info));
        EXPECT_EQ(info.flags, 1) << name << " " << i;
        EXPECT_NE(std::memchr(info.name, 0, sizeof(info.name)), nullptr) << name << " " << i;
        EXPECT_NE(info.type, static_cast<int32_t>(::ParamType::Int));
        if (info.type == static_cast<int32_t>(::ParamType::Choice)) {
            EXPECT_GE(info.choice.choiceCount, 1);
            EXPECT_LE(info.choice.choiceCount, 10);
            EXPECT_GE(info.defaultValue.index, 0);
            EXPECT_LT(info.defaultValue.index, info.choice.choiceCount);
        } else if (info.type == static_cast<int32_t>(::ParamType::Float)) {
            EXPECT_GE(info.defaultValue.number, 0.0f);
            EXPECT_LE(info.defaultValue.number, 1.0f);
            EXPECT_LT(info.range.displayMin, info.range.displayMax);
        }
    }
    const int32_t flags = effect->GetFlags();
    EXPECT_TRUE(flags == 2 || flags == 6) << name;
}

TEST_P(ConformanceTest, PresetAccessorsRefuseWhatIsNotThere) {
    int presets = 0;
    // Presets are counted by asking for names from 0 up to the first null.
    while (effect->GetPresetName(presets) != nullptr) {
        ++presets;
    }
    EXPECT_GT(presets, 0) << name;
    EXPECT_EQ(effect->GetPresetName(-1), nullptr);
    ParamValue out;
    // Filled with 0xA5 so that the word checks below show whether any refused call wrote into out.
    std::memset(&out, 0xA5, sizeof(out));
    EXPECT_FALSE(effect->GetPresetValue(0, paramCount, &out));
    EXPECT_FALSE(effect->GetPresetValue(presets, 0, &out));
    EXPECT_FALSE(effect->GetPresetValue(-1, 0, &out));
    EXPECT_EQ(out.words[0], 0xA5A5A5A5u);
    EXPECT_EQ(out.words[1], 0xA5A5A5A5u);
    // A null out must be refused even for preset 0 and parameter 0.
    EXPECT_FALSE(effect->GetPresetValue(0, 0, nullptr));
}

TEST_P(ConformanceTest, TheEdgesOfTheTransitionShowTheHostFrames) {
    test::TestFrame from(24, 16);
    test::TestFrame to(24, 16);
    from.FillPattern(1);
    to.FillPattern(2);
    std::vector<bool> reverses = {false};
    // Only a class with a reverse option is checked in both directions.
    if (reverseIndex >= 0) {
        reverses.push_back(true);
    }
    for (bool reverse : reverses) {
        if (reverseIndex >= 0) {
            host.SetBool(reverseIndex, reverse);
        }
        struct Case {
            double progress;
            bool outgoing;
        };
        // Progress below 0 must show the outgoing frame, and progress of 1 or more the incoming
        // one. Progress 0 itself is checked only for classes whose description says they copy
        // there.
        std::vector<Case> cases = {{-0.25, true}, {1.0, false}, {1.75, false}};
        if (description->edge == ProgressEdge::CopiesAtZero) {
            cases.push_back({0.0, true});
        }
        for (const Case& c : cases) {
            test::TestFrame destination(24, 16);
            // The render must succeed and the destination must equal the expected host frame
            // exactly, byte for byte.
            ASSERT_TRUE(Render(from, to, destination, c.progress));
            EXPECT_TRUE(destination.SameAs(c.outgoing ? from : to))
                << name << " at " << c.progress << (reverse ? " reversed" : "");
        }
    }
}

TEST_P(ConformanceTest, EveryPresetRendersInsideTheFrame) {
    test::TestFrame from(40, 30);
    test::TestFrame to(40, 30);
    from.FillPattern(3);
    to.FillPattern(4);
    for (int preset = 0; effect->GetPresetName(preset) != nullptr; ++preset) {
        // Applying each preset must succeed before it is rendered at four progresses.
        ASSERT_TRUE(test::ApplyPreset(host, effect, preset));
        for (double t : {0.0, 0.3, 0.6, 0.95}) {
            // The third argument adds 8 bytes of row padding, filled with 0xEE, so a write past
            // any row's pixels shows up as changed padding.
            test::TestFrame destination(40, 30, 8);
            destination.FillPadding(0xEE);
            EXPECT_TRUE(Render(from, to, destination, t)) << name << " preset " << preset;
            EXPECT_TRUE(destination.PaddingIs(0xEE)) << name << " preset " << preset;
        }
    }
}

// Random raw values of every parameter's type, including the far ends of each range.
ParamValue RandomValue(std::mt19937& random, const ParamInfo& info) {
    ParamValue value{};
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    switch (static_cast<::ParamType>(info.type)) {
    case ::ParamType::Choice:
        // Any valid choice, from 0 to choiceCount - 1 inclusive.
        value.index = std::uniform_int_distribution<int>(0, info.choice.choiceCount - 1)(random);
        break;
    case ::ParamType::Bool:
        value.flag = static_cast<uint8_t>(random() & 1);
        break;
    case ::ParamType::Point:
        value.point = {unit(random), unit(random)};
        break;
    default: {
        // Every type not handled above gets a float. Pick 0 gives exactly 0, pick 1 exactly 1, and
        // the other six picks a uniform draw, so an end of the range comes up about one time in
        // four.
        const int pick = random() % 8;
        value.number = pick == 0 ? 0.0f : pick == 1 ? 1.0f : unit(random);
        break;
    }
    }
    return value;
}

TEST_P(ConformanceTest, RandomParametersOnOddSizesAndLayouts) {
    struct Layout {
        int width;
        int height;
        int padding;
        bool bottomUp;
    };
    // Layouts run from a single pixel to 64 by 36, with and without row padding, top-down and
    // bottom-up. The 24 rounds go through the six layouts four times.
    const Layout layouts[] = {{1, 1, 0, false}, {2, 2, 4, true},   {3, 7, 0, false},
                              {3, 7, 12, true}, {33, 17, 0, true}, {64, 36, 20, false}};
    // The seed depends on the effect index, so each effect gets its own sequence, repeated on
    // every run.
    std::mt19937 random(1234 + GetParam());
    for (int round = 0; round < 24; ++round) {
        const Layout& l = layouts[round % std::size(layouts)];
        ParamInfo info;
        for (int i = 0; i < paramCount; ++i) {
            std::memset(&info, 0, sizeof(info));
            effect->GetParamInfo(i, &info);
            host.SetParam(i, static_cast<::ParamType>(info.type), RandomValue(random, info));
        }
        // Progress is drawn from -0.1 to 1.1, so about one round in six lands outside [0, 1].
        const double t = std::uniform_real_distribution<double>(-0.1, 1.1)(random);
        test::TestFrame from(l.width, l.height, l.padding, l.bottomUp);
        test::TestFrame to(l.width, l.height, l.padding, l.bottomUp);
        test::TestFrame destination(l.width, l.height, l.padding, l.bottomUp);
        from.FillPattern(5);
        to.FillPattern(6);
        destination.FillPadding(0xEE);
        EXPECT_TRUE(Render(from, to, destination, t)) << name << " round " << round << " at " << t;
        EXPECT_TRUE(destination.PaddingIs(0xEE)) << name << " round " << round;
        EXPECT_EQ(host.typeMismatches(), 0) << name;
    }
}

TEST_P(ConformanceTest, RefusedMemoryAndHostsWithoutMemoryStillRender) {
    test::TestFrame from(32, 24);
    test::TestFrame to(32, 24);
    from.FillPattern(7);
    to.FillPattern(8);
    // Refuse the n-th allocation of a frame for each n the frame makes.
    test::TestFrame probe(32, 24);
    // The host's allocation count after one render at 0.5 is taken as the count per frame. If that
    // is 3, the rounds refuse the first, second and third allocation in turn, and never more than
    // the eighth.
    ASSERT_TRUE(Render(from, to, probe, 0.5));
    const int perFrame = host.memory().Allocations();
    for (int refuse = 1; refuse <= std::min(perFrame, 8); ++refuse) {
        host.memory().FailAllocation(refuse);
        test::TestFrame destination(32, 24);
        if (!Render(from, to, destination, 0.5)) {
            // The one false answer a render may give, and only for a class whose description
            // says so: it has drawn its background (by default the outgoing frame) and
            // nothing else.
            EXPECT_TRUE(description->refusedMemory == RefusedMemory::EndsAfterBackground &&
                        destination.SameAs(from))
                << name << " answered false refusing #" << refuse;
        }
        // Each round refuses one allocation, and refusals are counted over the whole test, so
        // round n expects n in all.
        EXPECT_EQ(host.memory().Refusals(), refuse) << name;
    }
    // A host that offers no memory must still get a successful render and see no allocation at
    // all.
    test::TestHost noMemory(/*offerMemory=*/false);
    test::SetDefaults(noMemory, effect);
    test::TestFrame destination(32, 24);
    RenderInfo info{0, 0, 0.5};
    EXPECT_TRUE(effect->Render(&noMemory, from.desc(), to.desc(), destination.desc(), &info));
    EXPECT_EQ(noMemory.memory().Allocations(), 0);
}

// Each call breaks one thing: no host, short source or destination rows, no render info, or no
// source or destination frame. Every one must be refused.
TEST_P(ConformanceTest, MissingRecordsAndShortRowsAreRefused) {
    test::TestFrame frame(8, 8);
    RenderInfo info{0, 0, 0.5};
    EXPECT_FALSE(effect->Render(nullptr, frame.desc(), frame.desc(), frame.desc(), &info));
    FrameDesc shortRows = *frame.desc();
    // One byte short of eight 4-byte pixels.
    shortRows.rowBytes = 8 * 4 - 1;
    EXPECT_FALSE(effect->Render(&host, &shortRows, frame.desc(), frame.desc(), &info));
    EXPECT_FALSE(effect->Render(&host, frame.desc(), frame.desc(), &shortRows, &info));
    EXPECT_FALSE(effect->Render(&host, frame.desc(), frame.desc(), frame.desc(), nullptr));
    EXPECT_FALSE(effect->Render(&host, nullptr, frame.desc(), frame.desc(), &info));
    EXPECT_FALSE(effect->Render(&host, frame.desc(), frame.desc(), nullptr, &info));
}

// Instances are named by index, as in AllEffects/ConformanceTest.SomeTest/index3.
std::string EffectLabel(const ::testing::TestParamInfo<int>& info) {
    return "index" + std::to_string(info.param);
}

// There is one instance per registry entry, so SetUp requires the module to create an effect for
// every registry index.
INSTANTIATE_TEST_SUITE_P(AllEffects, ConformanceTest,
                         ::testing::Range(0, static_cast<int>(EffectRegistry().size())),
                         EffectLabel);

} // namespace
} // namespace veltrane
