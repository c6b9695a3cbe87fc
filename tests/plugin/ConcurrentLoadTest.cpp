// Threads that load the module at the same moment, each then rendering with it: the load-time
// kernel selection runs once, inside the loader, before any of them can render. Under
// ThreadSanitizer this checks that no render reads the kernel table while it is bound.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/EffectParams.h"
#include "support/ModuleFile.h"
#include "support/TestFrame.h"
#include "support/TestHost.h"
#include "veltrane/Veltrane.h"

namespace veltrane {
namespace {

// Loads the module, renders the first effect it offers at progress 0.5 and unloads;
// answers the picture's bytes, empty when anything failed.
std::vector<uint8_t> LoadAndRender() {
    std::string error;
    void* module = test::OpenModule(VELTRANE_MODULE_PATH, &error);
    if (module == nullptr) {
        return {};
    }
    std::vector<uint8_t> pixels;
    auto getLibrary =
        reinterpret_cast<GetEffectsLibraryFn>(test::ModuleSymbol(module, "GetEffectsLibrary"));
    if (IEffectLibrary* library = getLibrary != nullptr ? getLibrary() : nullptr) {
        IVideoEffect* effect = nullptr;
        for (int index = 0; effect == nullptr && index < 64; ++index) {
            effect = library->CreateEffect(index);
        }
        if (effect != nullptr) {
            test::TestHost host;
            test::SetDefaults(host, effect);
            test::TestFrame from(40, 24);
            test::TestFrame to(40, 24);
            test::TestFrame destination(40, 24);
            from.FillPattern(5);
            to.FillPattern(6);
            const RenderInfo info{0, 0, 0.5};
            if (effect->Render(&host, from.desc(), to.desc(), destination.desc(), &info)) {
                for (int y = 0; y < 24; ++y) {
                    pixels.insert(pixels.end(), destination.At(0, y), destination.At(0, y) + 160);
                }
            }
            effect->Release();
        }
        library->Release();
    }
    test::CloseModule(module);
    return pixels;
}

TEST(ConcurrentLoadTest, ThreadsLoadingTheModuleAtOnceRenderAlike) {
    const std::vector<uint8_t> alone = LoadAndRender();
    ASSERT_FALSE(alone.empty());
    constexpr int kThreads = 6;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::vector<uint8_t>> pictures(kThreads);
        std::atomic<int> waiting{kThreads};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                --waiting;
                while (waiting.load() != 0) {
                    std::this_thread::yield();
                }
                pictures[t] = LoadAndRender();
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (int t = 0; t < kThreads; ++t) {
            EXPECT_TRUE(pictures[t] == alone) << "round " << round << ", thread " << t;
        }
    }
}

} // namespace
} // namespace veltrane
