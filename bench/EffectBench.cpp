// One 1080p frame of each built transition at a few progress values, with its defaults
// and host memory, as a host renders it. Single-threaded; the frame memcpy to compare
// with is Memcpy/1920x1080x4.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "imaging/KernelSelector.h"
#include "plugin/D3DVeltrane.h"
#include "veltrane/Veltrane.h"

namespace {

// A minimal host: descriptor defaults, no memory of its own (the default allocator).
class BenchHost : public IRenderHost {
public:
    explicit BenchHost(IVideoEffect* effect) {
        ParamInfo info;
        std::memset(&info, 0, sizeof(info));
        while (effect->GetParamInfo(static_cast<int>(values_.size()), &info)) {
            values_.push_back(info.defaultValue);
            std::memset(&info, 0, sizeof(info));
        }
    }
    HRESULT QueryInterface(const IID&, void** out) noexcept override {
        if (out != nullptr) {
            *out = nullptr;
        }
        return E_NOINTERFACE;
    }
    ULONG AddRef() noexcept override { return 1; }
    ULONG Release() noexcept override { return 1; }
    HRESULT GetParam(int index, ParamValue* out, ParamType) noexcept override {
        *out = values_.at(static_cast<size_t>(index));
        return S_OK;
    }

private:
    std::vector<ParamValue> values_;
};

struct Frame {
    Frame(int width, int height, uint8_t seed)
        : pixels(static_cast<size_t>(width) * height * 4),
          desc{pixels.data(), width, height, width * 4, 4, 0, 0, 0} {
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint8_t>(i * 7 + seed);
        }
    }
    std::vector<uint8_t> pixels;
    FrameDesc desc;
};

void BM_EffectFrame1080p(benchmark::State& state) {
    static const veltrane::KernelSelector selectOnce; // as the module's load would
    veltrane::D3DVeltrane library;
    IVideoEffect* effect = library.CreateEffect(static_cast<int>(state.range(0)));
    if (effect == nullptr) {
        state.SkipWithError("effect not built");
        return;
    }
    BenchHost host(effect);
    Frame from(1920, 1080, 1);
    Frame to(1920, 1080, 2);
    Frame destination(1920, 1080, 3);
    const RenderInfo info{0, 0, static_cast<double>(state.range(1)) / 100.0};
    for (auto _ : state) {
        effect->Render(&host, &from.desc, &to.desc, &destination.desc, &info);
        benchmark::ClobberMemory();
    }
    state.SetLabel(effect->GetName());
    effect->Release();
}

// Magic carpet (index 7) at progress 0.25, 0.5 and 0.75.
BENCHMARK(BM_EffectFrame1080p)
    ->Args({7, 25})
    ->Args({7, 50})
    ->Args({7, 75})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
