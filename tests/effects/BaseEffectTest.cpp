/*
 * Checks the behaviour BaseEffect gives every effect, using a minimal subclass whose own overrides
 * answer fixed values. The default own-frame render refuses and leaves the target pixel as it was.
 * QueryInterface and reference counting follow the counted-object rules, and the object is deleted
 * exactly when the count reaches zero.
 */
#include <gtest/gtest.h>

#include "effects/BaseEffect.h"
#include "veltrane/Ids.h"

namespace veltrane {
namespace {

// The smallest concrete effect: every abstract operation answers a fixed value, and the
// destructor reports that the deleting destructor ran.
class ProbeEffect : public BaseEffect {
public:
    explicit ProbeEffect(bool* destroyed) : destroyed_(destroyed) {}
    ~ProbeEffect() override { *destroyed_ = true; }

    const char* GetName() noexcept override { return "probe"; }
    int32_t GetFlags() noexcept override { return 0; }
    bool GetParamInfo(int, ParamInfo*) noexcept override { return false; }
    bool Render(IRenderHost*, const FrameDesc*, const FrameDesc*, FrameDesc*,
                const RenderInfo*) noexcept override {
        return false;
    }
    const char* GetPresetName(int) noexcept override { return nullptr; }
    bool GetPresetValue(int, int, ParamValue*) noexcept override { return false; }

private:
    bool* destroyed_;
};

TEST(BaseEffectTest, OwnFrameRenderDrawsNothingAndAnswersFalse) {
    bool destroyed = false;
    auto* effect = new ProbeEffect(&destroyed);
    unsigned char pixel[4] = {1, 2, 3, 4};
    FrameDesc frame{pixel, 1, 1, 4, 4, 0, 0, 0};
    // Called qualified so BaseEffect's own RenderFrame runs rather than any override, with one
    // frame serving as both sources and target.
    EXPECT_FALSE(effect->BaseEffect::RenderFrame(nullptr, &frame, &frame, &frame, 0.5, nullptr));
    EXPECT_EQ(pixel[0], 1);
    effect->Release();
}

TEST(BaseEffectTest, CountsAndQueriesAsEveryCountedObject) {
    bool destroyed = false;
    auto* effect = new ProbeEffect(&destroyed);

    EXPECT_EQ(effect->QueryInterface(IID_IVideoEffect, nullptr), E_FAIL);
    void* out = effect;
    EXPECT_EQ(effect->QueryInterface(IID_IEffectLibrary, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(effect->QueryInterface(IID_IVideoEffect, &out), S_OK);
    EXPECT_EQ(out, static_cast<IVideoEffect*>(effect));

    // The successful query above added a reference, so the count was 2 and this Release brings it
    // back to 1 without destroying the object.
    EXPECT_EQ(effect->Release(), 1u);
    EXPECT_EQ(effect->AddRef(), 2u);
    EXPECT_EQ(effect->Release(), 1u);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(effect->Release(), 0u);
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace veltrane
