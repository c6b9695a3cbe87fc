#include "imaging/kernels/ColourMap.h"

#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelSlots.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace veltrane::ipp {

namespace {

constexpr int kAffineShift = 24;
constexpr int64_t kAffineOne = int64_t{1} << kAffineShift;
constexpr int64_t kLaneLimit = int64_t{1} << 32; // every v * multiplier + offset stays below

// The offsets that make (v * m + offset) >> 24 give every entry, as [low, high]; empty
// (low > high) when there are none.
void OffsetRange(const unsigned char table[256], int64_t m, int64_t& low, int64_t& high) {
    low = 0;
    high = kLaneLimit - 1 - 255 * m;
    for (int64_t v = 0; v < 256; ++v) {
        const int64_t entryLow = int64_t{table[v]} * kAffineOne - v * m;
        const int64_t entryHigh = entryLow + kAffineOne - 1;
        low = entryLow > low ? entryLow : low;
        high = entryHigh < high ? entryHigh : high;
    }
}

} // namespace

void FitColourMap(ColourMap& map, double slope) {
    map.affine = false;
    if (!(slope >= 0.0 && slope < 1.0)) {
        return; // beyond a byte per step the form cannot hold in 32-bit lanes
    }
    // The nearest multiplier fits unless some entry sits within 2^-24 per step of a
    // rounding edge; its neighbours cover most of the rest.
    const auto nearest = static_cast<int64_t>(std::nearbyint(slope * double(kAffineOne)));
    for (const int64_t m : {nearest, nearest + 1, nearest - 1}) {
        if (m < 0 || m >= kAffineOne) {
            continue;
        }
        int64_t low, high;
        OffsetRange(map.table, m, low, high);
        if (low <= high) {
            map.multiplier = static_cast<uint32_t>(m);
            map.offset = static_cast<uint32_t>(low);
            map.affine = true;
            return;
        }
    }
}

int CheckColourMapArgs(const unsigned char* src, int srcStep, const unsigned char* dst, int dstStep,
                       IppiSize roi) {
    if (src == nullptr || dst == nullptr) {
        return ippStsNullPtrErr;
    }
    if (roi.width < 1 || roi.height < 1) {
        return ippStsSizeErr;
    }
    if (srcStep < int64_t{roi.width} * 4 || dstStep < int64_t{roi.width} * 4) {
        return ippStsStepErr;
    }
    return ippStsNoErr;
}

int MapColour_8u_C4R_generic(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                             IppiSize roi, const ColourMap& map) {
    const int status = CheckColourMapArgs(src, srcStep, dst, dstStep, roi);
    if (status != ippStsNoErr) {
        return status;
    }
    for (int y = 0; y < roi.height; ++y) {
        const unsigned char* s = src + static_cast<ptrdiff_t>(y) * srcStep;
        unsigned char* d = dst + static_cast<ptrdiff_t>(y) * dstStep;
        for (int x = 0; x < roi.width; ++x, s += 4, d += 4) {
            // The whole pixel is read before any byte is written: src may be dst.
            const unsigned char blue = s[0], green = s[1], red = s[2], alpha = s[3];
            d[0] = map.table[blue];
            d[1] = map.table[green];
            d[2] = map.table[red];
            d[3] = alpha;
        }
    }
    return ippStsNoErr;
}

int MapColour_8u_C4R(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                     IppiSize roi, const ColourMap& map) {
    return g_kernelSlots.mapColour_8u_C4R(src, srcStep, dst, dstStep, roi, map);
}

} // namespace veltrane::ipp
