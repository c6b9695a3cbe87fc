// Host frames whose row step is not a whole number of pixels (rows padded by 2 or 6 bytes):
// every effect, with its defaults and every preset, must draw the same picture as into an
// unpadded frame and leave the bytes between the rows alone. Found by fuzzing: the vanish
// cross-fade stepped rows by whole pixels and drifted into the padding.
#include <gtest/gtest.h>

#include <string>

#include "support/EffectParams.h"
#include "support/PluginLibrary.h"
#include "support/TestFrame.h"
#include "support/TestHost.h"
#include "veltrane/Veltrane.h"

namespace veltrane {
namespace {

TEST(OddRowStepTest, PaddingThatIsNoWholePixelChangesNothing) {
    const test::PluginLibrary plugin;
    IEffectLibrary* library = plugin.get();
    ASSERT_NE(library, nullptr) << plugin.error();
    int effects = 0;
    for (int index = 0; index < 64; ++index) {
        IVideoEffect* effect = library->CreateEffect(index);
        if (effect == nullptr) {
            continue;
        }
        ++effects;
        const std::string name = effect->GetName();
        for (int preset = -1; preset == -1 || effect->GetPresetName(preset) != nullptr; ++preset) {
            test::TestHost host;
            if (preset < 0) {
                test::SetDefaults(host, effect);
            } else {
                test::ApplyPreset(host, effect, preset);
            }
            test::TestFrame from(23, 14);
            test::TestFrame to(23, 14);
            from.FillPattern(7);
            to.FillPattern(8);
            for (const double progress : {0.3, 0.7}) {
                const RenderInfo info{0, 0, progress};
                test::TestFrame plain(23, 14);
                ASSERT_TRUE(effect->Render(&host, from.desc(), to.desc(), plain.desc(), &info));
                for (const int padding : {2, 6}) {
                    test::TestFrame padded(23, 14, padding);
                    padded.FillPadding(0xEE);
                    ASSERT_TRUE(
                        effect->Render(&host, from.desc(), to.desc(), padded.desc(), &info));
                    EXPECT_TRUE(padded.PaddingIs(0xEE)) << name << " preset " << preset << " at "
                                                        << progress << ", padding " << padding;
                    EXPECT_TRUE(padded.SameAs(plain)) << name << " preset " << preset << " at "
                                                      << progress << ", padding " << padding;
                }
            }
        }
        effect->Release();
    }
    EXPECT_GT(effects, 0);
}

} // namespace
} // namespace veltrane
