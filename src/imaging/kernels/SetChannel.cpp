/*
 * Fills one byte of every 4-byte pixel in a region with a constant. The generic routine checks the
 * pointer, the size and the step before writing anything, then sets every fourth byte row by row.
 * The public entry forwards to the routine held in g_kernelSlots.
 */
#include "imaging/kernels/SetChannel.h"

#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelSlots.h"

#include <cstddef>
#include <cstdint>

namespace veltrane::ipp {

int ippiSet_8u_C4CR_generic(unsigned char value, unsigned char* dst, int dstStep, IppiSize roi) {
    if (dst == nullptr) {
        return ippStsNullPtrErr;
    }
    if (roi.width < 1 || roi.height < 1) {
        return ippStsSizeErr;
    }
    // dst points at the channel's byte, so the last byte written is 4 * (width - 1) on.
    if (dstStep < (int64_t(roi.width) - 1) * 4 + 1) {
        // A width of 3 writes bytes 0, 4 and 8, so it needs a step of at least 9.
        return ippStsStepErr;
    }
    for (int y = 0; y < roi.height; ++y) {
        unsigned char* row = dst + intptr_t(y) * dstStep;
        for (int x = 0; x < roi.width; ++x) {
            row[size_t(x) * 4] = value;
        }
    }
    return ippStsNoErr;
}

int ippiSet_8u_C4CR(unsigned char value, unsigned char* dst, int dstStep, IppiSize roi) {
    return g_kernelSlots.set_8u_C4CR(value, dst, dstStep, roi);
}

} // namespace veltrane::ipp
