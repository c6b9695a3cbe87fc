// The perspective warp with random quadrilaterals, regions and modes: every processor
// variant must answer the same status and the same bytes as the generic code, a refusal
// must leave the destination alone, and no variant may write outside the destination
// region (AddressSanitizer sees the ends of both images, the comparison everything else).
#include <cstring>
#include <vector>

#include "FuzzFrame.h"
#include "FuzzInput.h"
#include "imaging/kernels/KernelSlots.h"
#include "imaging/kernels/PerspectiveTransform.h"
#include "imaging/kernels/WarpPerspective.h"

namespace {

namespace ipp = veltrane::ipp;
using veltrane::fuzz::Check;
using veltrane::fuzz::FuzzInput;

using WarpFn = int (*)(const unsigned char*, ipp::IppiSize, int, ipp::IppiRect, unsigned char*, int,
                       ipp::IppiRect, const double[3][3], int);

// A coordinate in eighths of a pixel around an image of up to 40 pixels, or (rarely) any
// double at all.
double Coordinate(FuzzInput& in, int mode) {
    if (mode == 1 && in.Byte() % 4 == 0) {
        return in.RawDouble();
    }
    return (static_cast<int>(in.U16() % 1536) - 512) / 8.0;
}

// Corners of a rectangle nudged by a few millionths of a pixel: the snapping of corners to
// whole numbers and the pixel-centre rules at the edges.
void NearRectangle(FuzzInput& in, double quad[4][2]) {
    const double x0 = in.Range(-8, 40);
    const double y0 = in.Range(-8, 40);
    const double x1 = x0 + in.Range(1, 48);
    const double y1 = y0 + in.Range(1, 48);
    const double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int k = 0; k < 4; ++k) {
        for (int axis = 0; axis < 2; ++axis) {
            quad[k][axis] = corners[k][axis] + (static_cast<int>(in.Byte()) - 128) * 1e-7;
        }
    }
}

// Coefficients from a quadrilateral as the module computes them, or written directly.
bool Coefficients(FuzzInput& in, ipp::IppiRect srcRoi, double coeffs[3][3]) {
    const int mode = in.Byte() % 4;
    if (mode == 3) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                coeffs[row][col] = in.Flag() ? in.RawDouble() : Coordinate(in, 0) / 16.0;
            }
        }
        return true;
    }
    double quad[4][2];
    if (mode == 2) {
        NearRectangle(in, quad);
    } else {
        for (auto& corner : quad) {
            corner[0] = Coordinate(in, mode);
            corner[1] = Coordinate(in, mode);
        }
    }
    return ipp::ippiGetPerspectiveTransform(srcRoi, quad, coeffs) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);

    const ipp::IppiSize srcSize{in.Range(1, 40), in.Range(1, 40)};
    const int srcStep = 4 * srcSize.width + in.Byte() % 9;
    // The source region may stick out of the image or miss it.
    const ipp::IppiRect srcRoi{in.Range(-4, 44), in.Range(-4, 44), in.Range(0, 48),
                               in.Range(0, 48)};

    const int dstWidth = in.Range(1, 40);
    const int dstHeight = in.Range(1, 40);
    const int dstStep = 4 * dstWidth + in.Byte() % 9;
    // The destination region lies in the image: the warp cannot know the image's height.
    ipp::IppiRect dstRoi;
    dstRoi.x = in.Range(0, dstWidth - 1);
    dstRoi.y = in.Range(0, dstHeight - 1);
    dstRoi.width = in.Range(1, dstWidth - dstRoi.x);
    dstRoi.height = in.Range(1, dstHeight - dstRoi.y);

    double coeffs[3][3];
    if (!Coefficients(in, srcRoi, coeffs)) {
        return 0;
    }
    int interpolation = ipp::WarpLinear;
    switch (in.Byte() % 8) {
    case 0:
        interpolation = static_cast<int>(in.U32());
        break;
    case 1:
    case 2:
    case 3:
        interpolation |= ipp::WarpSmoothEdge;
        break;
    default:
        break;
    }

    // The source pixels come last: whatever the input has left, then a fixed pattern.
    std::vector<unsigned char> src(static_cast<size_t>(srcStep) * (srcSize.height - 1) +
                                   4 * srcSize.width);
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = in.Remaining() > 0 ? in.Byte() : static_cast<unsigned char>(i * 37 + 11);
    }
    std::vector<unsigned char> before(static_cast<size_t>(dstStep) * (dstHeight - 1) +
                                      4 * dstWidth);
    for (size_t i = 0; i < before.size(); ++i) {
        before[i] = static_cast<unsigned char>(i * 131 + 7);
    }
    std::vector<WarpFn> variants = {ipp::ippiWarpPerspective_8u_C4R_generic,
                                    ipp::ippiWarpPerspective_8u_C4R_sse2};
    if (veltrane::CanRunKernelVariant(ipp::KernelAvx2)) {
        variants.push_back(ipp::ippiWarpPerspective_8u_C4R_avx2);
    }
    std::vector<unsigned char> reference;
    int referenceStatus = 0;
    for (size_t v = 0; v < variants.size(); ++v) {
        std::vector<unsigned char> dst = before;
        const int status = variants[v](src.data(), srcSize, srcStep, srcRoi, dst.data(), dstStep,
                                       dstRoi, coeffs, interpolation);
        for (size_t i = 0; i < dst.size(); ++i) {
            const int x = static_cast<int>(i % dstStep) / 4;
            const int y = static_cast<int>(i / dstStep);
            const bool inRoi = static_cast<int>(i % dstStep) < 4 * dstWidth && x >= dstRoi.x &&
                               x < dstRoi.x + dstRoi.width && y >= dstRoi.y &&
                               y < dstRoi.y + dstRoi.height;
            if (!inRoi || status != 0) {
                Check(dst[i] == before[i], status != 0
                                               ? "a refused warp wrote to the destination"
                                               : "the warp wrote outside the destination region");
            }
        }
        if (v == 0) {
            reference = std::move(dst);
            referenceStatus = status;
        } else {
            Check(status == referenceStatus, "a variant answers another status than generic");
            Check(dst == reference, "a variant's pixels differ from the generic code's");
        }
    }
    return 0;
}
