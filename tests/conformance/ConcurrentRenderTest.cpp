// Several effects rendering at once, each object on its own thread, as a host renders a
// timeline's transitions in parallel: every picture must equal the one the same effect
// draws alone. Under ThreadSanitizer this is also the check that effect objects share no
// unguarded state (kernel table, lookup tables, the default allocator's cache).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/EffectParams.h"
#include "support/PluginLibrary.h"
#include "support/TestFrame.h"
#include "support/TestHost.h"
#include "veltrane/Veltrane.h"

namespace veltrane {
namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 32;
constexpr double kProgress[] = {0.15, 0.4, 0.65, 0.9};

struct Picture {
    std::vector<uint8_t> pixels;
    bool rendered = false;
};

// One effect of `library` at each progress of kProgress, with its defaults and host memory
// offered or not: what one thread of a host does.
std::vector<Picture> RenderAll(IEffectLibrary& library, int index, bool offerMemory) {
    std::vector<Picture> pictures;
    IVideoEffect* effect = library.CreateEffect(index);
    if (effect == nullptr) {
        return pictures;
    }
    test::TestHost host(offerMemory);
    test::SetDefaults(host, effect);
    test::TestFrame from(kWidth, kHeight);
    test::TestFrame to(kWidth, kHeight);
    from.FillPattern(11);
    to.FillPattern(12);
    for (const double progress : kProgress) {
        test::TestFrame destination(kWidth, kHeight);
        const RenderInfo info{0, 0, progress};
        Picture picture;
        picture.rendered = effect->Render(&host, from.desc(), to.desc(), destination.desc(), &info);
        for (int y = 0; y < kHeight; ++y) {
            const uint8_t* row = destination.At(0, y);
            picture.pixels.insert(picture.pixels.end(), row, row + 4 * kWidth);
        }
        pictures.push_back(std::move(picture));
    }
    effect->Release();
    return pictures;
}

TEST(ConcurrentRenderTest, EffectsRenderingAtOnceDrawWhatTheyDrawAlone) {
    const test::PluginLibrary plugin;
    IEffectLibrary* library = plugin.get();
    ASSERT_NE(library, nullptr) << plugin.error();

    // Alone first, one effect after another.
    std::vector<int> indexes;
    std::vector<std::vector<Picture>> alone;
    for (int index = 0; index < 64; ++index) {
        std::vector<Picture> pictures = RenderAll(*library, index, true);
        if (!pictures.empty()) {
            indexes.push_back(index);
            alone.push_back(std::move(pictures));
        }
    }
    ASSERT_FALSE(indexes.empty());

    // Then two objects of every effect at once, one with host memory and one without, all
    // starting together.
    const size_t threads = 2 * indexes.size();
    std::vector<std::vector<Picture>> together(threads);
    std::atomic<size_t> waiting{threads};
    std::vector<std::thread> workers;
    for (size_t t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            --waiting;
            while (waiting.load() != 0) {
                std::this_thread::yield();
            }
            together[t] = RenderAll(*library, indexes[t / 2], t % 2 == 0);
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (size_t t = 0; t < threads; ++t) {
        const std::vector<Picture>& expected = alone[t / 2];
        ASSERT_EQ(together[t].size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(together[t][k].rendered, expected[k].rendered);
            EXPECT_TRUE(together[t][k].pixels == expected[k].pixels)
                << "effect " << indexes[t / 2] << " at progress " << kProgress[k]
                << (t % 2 == 0 ? " with" : " without") << " host memory";
        }
    }
}

} // namespace
} // namespace veltrane
