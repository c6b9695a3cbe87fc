// Copying a region into a larger one and building a border around it by replicating
// the region's edge pixels. Our own implementation of the primitive.
#pragma once

#include "imaging/kernels/IppTypes.h"

namespace veltrane::ipp {

// Copies the srcRoi.width x srcRoi.height pixels at src (rows srcStep bytes apart) into
// dst with their top-left at row topBorderHeight, column leftBorderWidth, and fills every
// other pixel of dst's dstRoi.width x dstRoi.height by replicating the nearest edge pixel
// of the copied region: a pixel at (x, y) of dst takes the value of the region pixel at
// (clamp(x - left, 0, srcW - 1), clamp(y - top, 0, srcH - 1)). Pixels are 4 bytes
// (_C4R) or 1 byte (_C1R).
//
// In place: when src is exactly dst + topBorderHeight * dstStep + leftBorderWidth *
// pixelBytes and srcStep == dstStep, the region already lies where it belongs; it is left
// as it is and only the border around it is rewritten. Any other overlap of src and dst
// is not supported.
//
// Answers ippStsNullPtrErr for a null pointer; ippStsSizeErr when a size is below 1, a
// border is negative, or the region and its top/left border do not fit inside dstRoi;
// ippStsStepErr when a step is too small for its row. Nothing is written on an error.
int ippiCopyReplicateBorder_8u_C4R(const unsigned char* src, int srcStep, IppiSize srcRoi,
                                   unsigned char* dst, int dstStep, IppiSize dstRoi,
                                   int topBorderHeight, int leftBorderWidth);
int ippiCopyReplicateBorder_8u_C1R(const unsigned char* src, int srcStep, IppiSize srcRoi,
                                   unsigned char* dst, int dstStep, IppiSize dstRoi,
                                   int topBorderHeight, int leftBorderWidth);

int ippiCopyReplicateBorder_8u_C4R_generic(const unsigned char* src, int srcStep, IppiSize srcRoi,
                                           unsigned char* dst, int dstStep, IppiSize dstRoi,
                                           int topBorderHeight, int leftBorderWidth);
int ippiCopyReplicateBorder_8u_C1R_generic(const unsigned char* src, int srcStep, IppiSize srcRoi,
                                           unsigned char* dst, int dstStep, IppiSize dstRoi,
                                           int topBorderHeight, int leftBorderWidth);

} // namespace veltrane::ipp
