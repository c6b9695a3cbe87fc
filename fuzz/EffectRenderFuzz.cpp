// Renders one frame of one effect from whatever the input says: every class the library
// creates, parameter values of any bit pattern, any progress (NaN and infinities
// included), frames from 1x1 with padded or bottom-up rows, host memory offered or not and
// refused at any allocation. A render may answer false; it must not touch memory outside
// the destination's pixels, and it must give back every block and reference of host memory.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "FuzzFrame.h"
#include "FuzzInput.h"
#include "effects/EffectRegistry.h"
#include "imaging/KernelSelector.h"
#include "plugin/D3DVeltrane.h"
#include "support/TestHost.h"

namespace {

using veltrane::fuzz::Check;
using veltrane::fuzz::FuzzFrame;
using veltrane::fuzz::FuzzInput;

// The factory indexes the library answers with an effect (a class not in this build
// answers null and is skipped), so a class added to the registry is fuzzed at once.
std::vector<int> g_effects;

double Progress(FuzzInput& in) {
    static const double kSpecial[] = {0.0,
                                      1.0,
                                      -0.0,
                                      0.5,
                                      std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::denorm_min(),
                                      1.0 - std::numeric_limits<double>::epsilon(),
                                      -1e300,
                                      1e300};
    switch (in.Byte() % 3) {
    case 0:
        return kSpecial[in.Byte() % (sizeof kSpecial / sizeof kSpecial[0])];
    case 1:
        return in.RawDouble();
    default:
        return in.U16() / 65535.0; // the ordinary range, most of the interesting drawing
    }
}

// A value of the descriptor's type: its default, an in-range value, or raw bits.
ParamValue Value(FuzzInput& in, const ParamInfo& info) {
    ParamValue value = info.defaultValue;
    switch (in.Byte() % 3) {
    case 0:
        break;
    case 1:
        if (info.type == static_cast<int32_t>(ParamType::Float)) {
            value.number = static_cast<float>(in.U16() / 65535.0);
        } else if (info.type == static_cast<int32_t>(ParamType::Point)) {
            value.point.x = static_cast<float>(in.U16() / 65535.0);
            value.point.y = static_cast<float>(in.U16() / 65535.0);
        } else if (info.type == static_cast<int32_t>(ParamType::Choice)) {
            value.words[0] = in.Byte() % 12;
        } else {
            value.words[0] = in.Byte() & 1;
        }
        break;
    default:
        value.words[0] = in.U32();
        value.words[1] = in.U32();
        break;
    }
    return value;
}

struct FrameShape {
    int width, height, padding;
    bool bottomUp;
};

FrameShape Shape(FuzzInput& in) {
    return {in.Range(1, 40), in.Range(1, 30), in.Byte() % 13, in.Flag()};
}

FuzzFrame MakeFrame(const FrameShape& shape, uint32_t seed) {
    return FuzzFrame(shape.width, shape.height, 4, shape.padding, shape.bottomUp, seed);
}

// VELTRANE_FUZZ_VERBOSE=1 prints every case, to read a finding replayed from its file.
bool g_verbose = false;

void Describe(IVideoEffect* effect, veltrane::test::TestHost& host, const FuzzFrame& frame,
              double progress, int refuse) {
    const FrameDesc& d = *frame.desc();
    std::fprintf(stderr, "%s: %dx%d, row step %d, progress %.17g, refuse allocation %d\n",
                 effect->GetName(), d.width, d.height, d.rowBytes, progress, refuse);
    ParamInfo info;
    for (int index = 0; std::memset(&info, 0, sizeof info), effect->GetParamInfo(index, &info);
         ++index) {
        ParamValue value;
        host.GetParam(index, &value, static_cast<ParamType>(info.type));
        std::fprintf(stderr, "  param %d type %d: %08x %08x (%g)\n", index, info.type,
                     value.words[0], value.words[1], static_cast<double>(value.number));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_verbose = std::getenv("VELTRANE_FUZZ_VERBOSE") != nullptr;
    // What the module does at load: bind the imaging kernels to this processor.
    veltrane::KernelSelector selector;
    veltrane::D3DVeltrane library;
    const int count = static_cast<int>(veltrane::EffectRegistry().size());
    for (int index = 0; index < count; ++index) {
        if (IVideoEffect* effect = library.CreateEffect(index)) {
            g_effects.push_back(index);
            effect->Release();
        }
    }
    std::fprintf(stderr, "effect_render_fuzz: %zu of %d effect classes built\n", g_effects.size(),
                 count);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (g_effects.empty()) {
        return 0;
    }
    FuzzInput in(data, size);
    veltrane::D3DVeltrane library;
    IVideoEffect* effect = library.CreateEffect(g_effects[in.Byte() % g_effects.size()]);
    Check(effect != nullptr, "the library answers an effect it answered before");

    veltrane::test::TestHost host(/*offerMemory=*/in.Byte() % 4 != 0);

    // One shape for all three frames mostly, as hosts send them; sometimes three.
    const FrameShape shape = Shape(in);
    const bool mixed = in.Byte() % 8 == 0;
    FuzzFrame outgoing = MakeFrame(mixed ? Shape(in) : shape, 1);
    FuzzFrame incoming = MakeFrame(mixed ? Shape(in) : shape, 2);
    FuzzFrame destination = MakeFrame(mixed ? Shape(in) : shape, 3);
    const uint64_t outgoingDigest = outgoing.Digest();
    const uint64_t incomingDigest = incoming.Digest();

    // Two frames on one object: state left by the first must not spoil the second.
    struct Frame {
        int refuseAllocation; // 0: none refused
        double progress;
    };
    Frame frames[2];
    const int renders = 1 + in.Byte() % 2;
    for (int render = 0; render < renders; ++render) {
        frames[render].refuseAllocation = in.Byte() % 24;
        frames[render].progress = Progress(in);
    }
    // The parameters come last, so the frame set-up above keeps its place in the input
    // whatever the effect's parameter count.
    ParamInfo info;
    for (int index = 0; std::memset(&info, 0, sizeof info), effect->GetParamInfo(index, &info);
         ++index) {
        host.SetParam(index, static_cast<ParamType>(info.type), Value(in, info));
    }

    for (int render = 0; render < renders; ++render) {
        host.memory().FailAllocation(frames[render].refuseAllocation);
        const RenderInfo renderInfo{0, 0, frames[render].progress};
        if (g_verbose) {
            Describe(effect, host, destination, frames[render].progress,
                     frames[render].refuseAllocation);
        }
        effect->Render(&host, outgoing.desc(), incoming.desc(), destination.desc(), &renderInfo);
        Check(destination.PaddingIntact(), "a render wrote between the destination's rows");
        Check(outgoing.Digest() == outgoingDigest && incoming.Digest() == incomingDigest,
              "a render wrote to a source frame");
        Check(host.memory().LiveBlocks() == 0, "a render kept host memory blocks");
        Check(host.memory().BadFrees() == 0, "a render freed a block it did not own");
        Check(host.memory().References() == 0, "a render kept a reference to host memory");
    }
    Check(effect->Release() == 0, "the effect outlived its last reference");
    return 0;
}
