/*
 * Copies a rectangle of 4-byte pixels row by row. CheckCopyArgs validates pointers, size and
 * steps, and CopyRowsWith then runs the shared row loop with a row function supplied by each
 * variant. The generic variant supplies memcpy. ippiCopy_8u_C4R only forwards to whatever function
 * the copy_8u_C4R slot of g_kernelSlots holds.
 */
#include "imaging/kernels/Copy.h"

#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelSlots.h"

#include <cstdint>
#include <cstring>

namespace veltrane::ipp {

int CheckCopyArgs(const void* src, int srcStep, const void* dst, int dstStep, IppiSize roi,
                  int bytesPerPixel) {
    if (src == nullptr || dst == nullptr) {
        return ippStsNullPtrErr;
    }
    if (roi.width < 1 || roi.height < 1) {
        return ippStsSizeErr;
    }
    // Computed in 64 bits so that width times pixel size cannot overflow int; a width of
    // 600,000,000 at 4 bytes is 2.4e9, which is above INT_MAX.
    const int64_t rowBytes = int64_t(roi.width) * bytesPerPixel;
    if (srcStep < rowBytes || dstStep < rowBytes) {
        return ippStsStepErr;
    }
    return ippStsNoErr;
}

int CopyRowsWith(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                 IppiSize roi, CopyRowFn copyRow) {
    const int status = CheckCopyArgs(src, srcStep, dst, dstStep, roi, 4);
    if (status != ippStsNoErr) {
        return status;
    }
    // Equal pointers with equal steps address the very same bytes, so there is nothing to move,
    // and memcpy is never called on identical ranges.
    if (src == dst && srcStep == dstStep) {
        return ippStsNoErr; // the rectangle is already where it belongs
    }
    const size_t rowBytes = size_t(roi.width) * 4;
    for (int y = 0; y < roi.height; ++y) {
        // Steps are at least rowBytes after the check, so they are positive, and each row offset
        // is formed at pointer width.
        copyRow(src + intptr_t(y) * srcStep, dst + intptr_t(y) * dstStep, rowBytes);
    }
    return ippStsNoErr;
}

int ippiCopy_8u_C4R_generic(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                            IppiSize roi) {
    return CopyRowsWith(src, srcStep, dst, dstStep, roi,
                        [](const unsigned char* from, unsigned char* to, size_t bytes) {
                            std::memcpy(to, from, bytes);
                        });
}

int ippiCopy_8u_C4R(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                    IppiSize roi) {
    return g_kernelSlots.copy_8u_C4R(src, srcStep, dst, dstStep, roi);
}

} // namespace veltrane::ipp
