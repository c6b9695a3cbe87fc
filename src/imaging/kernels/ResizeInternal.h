// Shared by the resize of every processor variant: the argument test and the plan of
// source positions and fixed-point weights, which depends only on the arguments.
#pragma once

#include "imaging/kernels/IppTypes.h"

#include <cstdint>

namespace veltrane::ipp {

// Weights are in 1/128ths; a row-then-column sum carries 2 x 7 fraction bits.
constexpr int kResizeWeightBits = 7;
constexpr int kResizeWeightOne = 1 << kResizeWeightBits;
constexpr int kResizeShift = 2 * kResizeWeightBits;
constexpr int kResizeRound = 1 << (kResizeShift - 1);

// Where every destination column and row samples, and with what weights. `taps` is 1
// (nearest), 2 (linear) or 4 (cubic); positions are pixel indices relative to the
// clipped region, already clamped to it. The plan owns one block that also holds a work
// row of `roi.width * 4` int32 values (the row pass of linear and cubic).
class ResizePlan {
public:
    ResizePlan() = default;
    ~ResizePlan();
    ResizePlan(const ResizePlan&) = delete;
    ResizePlan& operator=(const ResizePlan&) = delete;

    // Checks the arguments and builds the plan; answers the status of Resize.h.
    int Build(const unsigned char* src, IppiSize srcSize, int srcStep, IppiRect srcRoi,
              const unsigned char* dst, int dstStep, IppiSize dstRoiSize, double xFactor,
              double yFactor, int interpolation);

    IppiRect roi{};                           // the source region, clipped to the image
    const unsigned char* regionTop = nullptr; // the region's top-left pixel in the source
    IppiSize dstSize{};                       // the destination's size
    int taps = 0;
    const int32_t* xIndex = nullptr;  // dstSize.width * taps
    const int16_t* xWeight = nullptr; // dstSize.width * taps (unused for nearest)
    const int32_t* yIndex = nullptr;  // dstSize.height * taps
    const int16_t* yWeight = nullptr; // dstSize.height * taps
    int32_t* workRow = nullptr;       // roi.width * 4 values

private:
    void* block_ = nullptr;
};

// The generic passes, shared with variants for the cases they do not specialise.
void ResizeNearest_generic(const ResizePlan& plan, int srcStep, unsigned char* dst, int dstStep);
void ResizeWeighted_generic(const ResizePlan& plan, int srcStep, unsigned char* dst, int dstStep);

} // namespace veltrane::ipp
