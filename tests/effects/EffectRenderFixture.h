// The render fixture the effect classes' tests share: one effect object, a test host that
// serves the effect's defaults and counts its blocks, the two host pictures, and the
// checks every class makes of a frame's parameter reads and of its clean-up.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/EffectParams.h"
#include "support/FrameCompare.h"
#include "support/TestFrame.h"
#include "support/TestHost.h"
#include "veltrane/FrameRecords.h"
#include "veltrane/ParamRecords.h"

namespace veltrane::test {

// How the fixture paints its two pictures before every test.
enum class Pictures {
    Pattern, // FillPattern, seeds 1 and 2: neighbouring pixels differ, for exact compares
    Ramps,   // FillRamps, seeds 1 and 9: smooth, for compares that allow a level or two
};

// The host's reads of one frame, in order: (parameter index, type asked for).
using ParamReads = std::vector<std::pair<int, ParamType>>;

template <class Effect, Pictures kPictures = Pictures::Pattern, int kWidth = 64, int kHeight = 48>
class EffectRenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FillPictures();
        SetDefaults(host, &effect);
    }

    // The pictures every test starts from. A class whose checks want other pictures
    // paints them here; the defaults are set after it.
    virtual void FillPictures() {
        if constexpr (kPictures == Pictures::Ramps) {
            FillRamps(outgoing, 1);
            FillRamps(incoming, 9);
        } else {
            outgoing.FillPattern(1);
            incoming.FillPattern(2);
        }
    }

    // Renders the transition from `from` to `to` at `progress` into `destination` and
    // answers what the effect answered.
    bool Render(double progress, const TestFrame& from, const TestFrame& to,
                TestFrame& destination) {
        RenderInfo info{0, 0, progress};
        return effect.Render(&host, from.desc(), to.desc(), destination.desc(), &info);
    }
    bool Render(double progress, TestFrame& destination) {
        return Render(progress, outgoing, incoming, destination);
    }
    // A new frame of the pictures' size; the render must succeed.
    TestFrame Render(double progress, const TestFrame& from, const TestFrame& to) {
        TestFrame destination(kWidth, kHeight);
        EXPECT_TRUE(Render(progress, from, to, destination));
        return destination;
    }
    TestFrame Render(double progress) { return Render(progress, outgoing, incoming); }

    // The index of the preset called `name`; a failure of the test when there is none.
    int Preset(const std::string& name) {
        const int preset = PresetIndex(&effect, name);
        if (preset < 0) {
            ADD_FAILURE() << "no preset " << name;
            return 0;
        }
        return preset;
    }

    // One frame at `progress` must ask the host for exactly `expected`, in that order and
    // each by its own type, and leave no block behind.
    void ExpectReads(double progress, const ParamReads& expected) {
        host.ClearReads();
        Render(progress);
        EXPECT_EQ(host.reads(), expected);
        EXPECT_EQ(host.typeMismatches(), 0);
        EXPECT_EQ(host.memory().LiveBlocks(), 0);
    }

    // The host allocations one frame at `progress` makes when none is refused.
    int CountAllocations(double progress) {
        const int before = host.memory().Allocations();
        Render(progress);
        return host.memory().Allocations() - before;
    }

    // Refuses each of a frame's `allocations` host allocations in turn: every such frame
    // still renders, frees every block it took, frees nothing twice and leaves the
    // renderer without post-effects or lights.
    void ExpectReleasedOnEveryRefusal(double progress, int allocations) {
        const int refusedBefore = host.memory().Refusals();
        for (int n = 1; n <= allocations; ++n) {
            host.memory().FailAllocation(n);
            Render(progress);
            EXPECT_EQ(host.memory().LiveBlocks(), 0) << n;
            EXPECT_EQ(host.memory().BadFrees(), 0) << n;
            EXPECT_TRUE(effect.renderer.postEffects.empty()) << n;
            EXPECT_TRUE(effect.renderer.lights.empty()) << n;
        }
        EXPECT_EQ(host.memory().Refusals() - refusedBefore, allocations);
    }

    Effect effect;
    TestHost host;
    TestFrame outgoing{kWidth, kHeight};
    TestFrame incoming{kWidth, kHeight};
};

} // namespace veltrane::test
