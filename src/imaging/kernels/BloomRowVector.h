// The bloom's vector arithmetic, shared by the SSE2 and AVX2 rows: the same steps on
// 128-bit or 256-bit registers, written once over a small set of operations.
//
// The vector paths work in 16-bit lanes. Two clamps make that exact:
// - U is only ever compared with S (at most 255) and alpha (at most 255), and enters the
//   colours as delta; once delta reaches 257, (delta * cap) >> 8 >= cap and every channel
//   saturates at its cap. So U can be held at 512 (delta >= 257 still) and delta at 257
//   (257 * 255 = 65535 still fits 16 bits).
// - U = (Lq * gain) >> 8 splits exactly into Lq * (gain >> 8) + ((Lq * (gain & 255)) >> 8).
//   The second product is below 2^16; the first is below 512 whenever Lq < ceil(512 /
//   (gain >> 8)), and U is 512 or more (held at 512) otherwise.
#pragma once

#include "imaging/kernels/BloomRow.h"

// Everything here has internal linkage: the SSE2 and AVX2 files compile it with different
// instruction sets, and the linker must never pick the AVX2 copy for the SSE2 code.
namespace veltrane::ipp::bloom {
namespace {

constexpr int32_t kHeldLift = 512;
constexpr int32_t kHeldDelta = 257;

// The scalar values the vector constants are made of.
struct Factors {
    int32_t gainHigh;        // gain >> 8, at most 513
    int32_t gainLow;         // gain & 255
    int32_t firstSaturating; // smallest Lq whose U reaches 512, minus 1
};

inline Factors FactorsOf(const BloomRowParams& params) {
    // Plain comparisons rather than std::clamp / std::min: a library template instantiated
    // here would be compiled for the wider processor and could be the copy the linker keeps.
    const int32_t gain =
        params.gain < 0 ? 0 : (params.gain > kBloomMaxGain ? kBloomMaxGain : params.gain);
    const int32_t gainHigh = (gain >> 8) < kHeldLift + 1 ? gain >> 8 : kHeldLift + 1;
    // Lq * gainHigh reaches 512 from Lq = ceil(512 / gainHigh); luma never exceeds 255.
    const int32_t firstSaturating = gainHigh > 0 ? (kHeldLift + gainHigh - 1) / gainHigh : 256;
    return Factors{gainHigh, gain & 0xFF, firstSaturating - 1};
}

// Ops provides V (the register type) and the 16-bit lane operations on it.
template <typename Ops> struct Constants {
    using V = typename Ops::V;
    V lumaWeights; // 30, 149, 76, 0 per pixel (blue, green, red, alpha)
    V gainHigh;
    V gainLow;
    V firstSaturating;
    V caps;        // blue, green, red caps and 0 for alpha
    V colourLanes; // all ones in the colour lanes, zero in alpha
    V heldLift, heldDelta, byteMax;

    explicit Constants(const BloomRowParams& params) {
        const Factors f = FactorsOf(params);
        lumaWeights = Ops::Pixel4(30, 149, 76, 0);
        gainHigh = Ops::Splat(f.gainHigh);
        gainLow = Ops::Splat(f.gainLow);
        firstSaturating = Ops::Splat(f.firstSaturating);
        caps = Ops::Pixel4(params.capBlue, params.capGreen, params.capRed, 0);
        colourLanes = Ops::Pixel4(-1, -1, -1, 0);
        heldLift = Ops::Splat(kHeldLift);
        heldDelta = Ops::Splat(kHeldDelta);
        byteMax = Ops::Splat(255);
    }
};

// Luma of the pixels in 16-bit lanes [b g r a ...], spread over each pixel's lanes.
template <typename Ops>
inline typename Ops::V SpreadLuma(typename Ops::V pixels, typename Ops::V w) {
    auto sums = Ops::MaddWords(pixels, w);                // [30b+149g, 76r] per pixel
    sums = Ops::Add32(sums, Ops::ShiftRight64(sums, 32)); // pixel sums in even dwords
    sums = Ops::ShiftRight32(sums, 8);
    return Ops::SpreadLowWord(sums);
}

// Pixels p and their blur q in 16-bit lanes; returns the new pixels in 16-bit lanes.
template <typename Ops>
inline typename Ops::V Brighten(typename Ops::V p, typename Ops::V q, const Constants<Ops>& k) {
    using V = typename Ops::V;
    const V own = SpreadLuma<Ops>(p, k.lumaWeights);
    const V blurred = SpreadLuma<Ops>(q, k.lumaWeights);
    const V low = Ops::ShiftRight16(Ops::MulLow16(blurred, k.gainLow), 8);
    const V high = Ops::MulLow16(blurred, k.gainHigh); // exact below saturation
    const V saturated = Ops::Greater16(blurred, k.firstSaturating);
    V lift = Ops::Min16(Ops::Add16(high, low), k.heldLift);
    lift = Ops::Select(saturated, k.heldLift, lift);
    const V delta = Ops::Min16(Ops::SubSaturateU16(lift, own), k.heldDelta);
    const V rise = Ops::ShiftRight16(Ops::MulLow16(delta, k.caps), 8);
    const V colours = Ops::Min16(Ops::Add16(p, rise), k.caps);
    const V alpha = Ops::Min16(Ops::Max16(p, lift), k.byteMax);
    return Ops::Select(k.colourLanes, colours, alpha);
}

} // namespace
} // namespace veltrane::ipp::bloom
