// Setting one byte of every 4-byte pixel. Our own implementation of the primitive.
#pragma once

#include "imaging/kernels/IppTypes.h"

namespace veltrane::ipp {

// Writes `value` to dst[y * dstStep + x * 4] for every x < roi.width, y < roi.height:
// dst points at the channel's byte of the first pixel (pixel start + channel), so only
// that byte of each pixel changes. Answers ippStsNullPtrErr for a null dst, ippStsSizeErr
// for a width or height below 1, ippStsStepErr for a step below (roi.width - 1) * 4 + 1.
int ippiSet_8u_C4CR(unsigned char value, unsigned char* dst, int dstStep, IppiSize roi);

int ippiSet_8u_C4CR_generic(unsigned char value, unsigned char* dst, int dstStep, IppiSize roi);

} // namespace veltrane::ipp
