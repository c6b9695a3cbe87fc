// Copying a rectangle of 4-byte pixels. Our own implementation of the primitive.
#pragma once

#include <cstddef>

#include "imaging/kernels/IppTypes.h"

namespace veltrane::ipp {

// Copies roi.width x roi.height pixels of 4 bytes from src to dst. Row y of the source
// starts at src + y * srcStep, row y of the destination at dst + y * dstStep; only the
// roi.width * 4 bytes of each row are read or written.
// Answers ippStsNullPtrErr for a null src or dst, ippStsSizeErr for a width or height
// below 1, ippStsStepErr for a step below roi.width * 4. The two rectangles must not
// overlap (unless they coincide exactly, which copies nothing new).
int ippiCopy_8u_C4R(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                    IppiSize roi);

int ippiCopy_8u_C4R_generic(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                            IppiSize roi);
int ippiCopy_8u_C4R_sse2(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                         IppiSize roi);
int ippiCopy_8u_C4R_avx2(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                         IppiSize roi);

// The argument test shared by every variant: ippStsNoErr when the copy may proceed.
int CheckCopyArgs(const void* src, int srcStep, const void* dst, int dstStep, IppiSize roi,
                  int bytesPerPixel);

// Copies roi.height rows of roi.width 4-byte pixels with `copyRow`, after the shared
// argument checks; a copy of a rectangle onto itself does nothing. Every variant of the
// copy is this loop with its own row function.
using CopyRowFn = void (*)(const unsigned char* src, unsigned char* dst, size_t bytes);
int CopyRowsWith(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                 IppiSize roi, CopyRowFn copyRow);

} // namespace veltrane::ipp
