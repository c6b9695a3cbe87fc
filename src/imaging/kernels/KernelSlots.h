// The kernel table: one function pointer per imaging primitive that has processor
// variants. Every public primitive (ippiCopy_8u_C4R, ...) calls through its entry here.
//
// The table is constant-initialised to the generic code, so a program that links the
// core without running the load-time selection still works. The selection binds every
// entry once, at load, to one variant; afterwards the table is only read.
//
// Variants: 0 generic, 1 SSE, 2 SSE2, 3 SSE3, 4 AVX2, 5 AVX-512. Every entry is complete
// for every variant: a variant without code of its own binds the best lower code we have
// (SSE -> generic, SSE3 -> SSE2, AVX-512 -> AVX2). AVX2 and AVX-512 are only bound when the
// processor reports them and the operating system saves their registers; AVX-512 means
// the foundation with the byte/word, doubleword/quadword and vector-length extensions.
#pragma once

#include "imaging/kernels/IppTypes.h"

#include "imaging/kernels/BloomRow.h"
#include "imaging/kernels/ColourMap.h"
#include "imaging/kernels/ToneRow.h"

namespace veltrane::ipp {

using CopyFn = int (*)(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                       IppiSize roi);
using CopyReplicateBorderFn = int (*)(const unsigned char* src, int srcStep, IppiSize srcRoi,
                                      unsigned char* dst, int dstStep, IppiSize dstRoi,
                                      int topBorderHeight, int leftBorderWidth);
using SetChannelFn = int (*)(unsigned char value, unsigned char* dst, int dstStep, IppiSize roi);
using ConvertFn = int (*)(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                          IppiSize roi);
using FilterFn = int (*)(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                         IppiSize dstRoi, const int* kernel, int kernelSize, int anchor,
                         int divisor);
using ResizeFn = int (*)(const unsigned char* src, IppiSize srcSize, int srcStep, IppiRect srcRoi,
                         unsigned char* dst, int dstStep, IppiSize dstRoiSize, double xFactor,
                         double yFactor, int interpolation);
using WarpPerspectiveFn = int (*)(const unsigned char* src, IppiSize srcSize, int srcStep,
                                  IppiRect srcRoi, unsigned char* dst, int dstStep, IppiRect dstRoi,
                                  const double coeffs[3][3], int interpolation);
using WarpMappedFn = int (*)(const unsigned char* src, IppiSize srcSize, int srcStep,
                             IppiRect srcRoi, unsigned char* dst, int dstStep, IppiRect dstRoi,
                             const double coeffs[3][3], int interpolation, const ColourMap& map);
// The glow's two per-pixel steps (BloomRow.h, ToneRow.h): our own, not imaging primitives.
using BloomRowFn = void (*)(unsigned char* p, const unsigned char* q, int width,
                            const BloomRowParams& params);
using ToneRowFn = void (*)(unsigned char* p, int width, const ToneRowTable& table);
// The glow's column filter over replicated rows (Filter.h): our own as well.
using FilterReplicateFn = int (*)(const unsigned char* src, int srcStep, int srcRows,
                                  unsigned char* dst, int dstStep, IppiSize dstRoi, int roiTop,
                                  const int* kernel, int kernelSize, int anchor, int divisor);
// The renderer's brightness map (ColourMap.h): our own as well.
using MapColourFn = int (*)(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                            IppiSize roi, const ColourMap& map);

struct KernelSlots {
    CopyFn copy_8u_C4R;
    CopyReplicateBorderFn copyReplicateBorder_8u_C4R;
    CopyReplicateBorderFn copyReplicateBorder_8u_C1R;
    SetChannelFn set_8u_C4CR;
    ResizeFn resize_8u_C4R;
    FilterFn filterRow_8u_AC4R;
    FilterFn filterColumn_8u_AC4R;
    ConvertFn yCbCr422ToRGB_8u_C2C3R;
    ConvertFn rgbToYCbCr422_8u_C3C2R;
    WarpPerspectiveFn warpPerspective_8u_C4R;
    BloomRowFn bloomRow;
    ToneRowFn toneRow;
    MapColourFn mapColour_8u_C4R;
    WarpMappedFn warpPerspectiveMapped_8u_C4R;
    FilterReplicateFn filterColumnReplicate_8u_AC4R;
};

// Kernel variant numbers.
constexpr int KernelGeneric = 0;
constexpr int KernelSse = 1;
constexpr int KernelSse2 = 2;
constexpr int KernelSse3 = 3;
constexpr int KernelAvx2 = 4;
constexpr int KernelAvx512 = 5;
constexpr int KernelVariantCount = 6;

extern KernelSlots g_kernelSlots;

// The warp's public entry; its variants live in WarpPerspective.h. Warps the source
// region of interest through the 3x3 perspective `coeffs` onto the destination region.
int ippiWarpPerspective_8u_C4R(const unsigned char* src, IppiSize srcSize, int srcStep,
                               IppiRect srcRoi, unsigned char* dst, int dstStep, IppiRect dstRoi,
                               const double coeffs[3][3], int interpolation);

// The mapped warp's public entry (WarpPerspective.h): the warp of the source as `map`
// would have mapped it.
int WarpPerspectiveMapped_8u_C4R(const unsigned char* src, IppiSize srcSize, int srcStep,
                                 IppiRect srcRoi, unsigned char* dst, int dstStep, IppiRect dstRoi,
                                 const double coeffs[3][3], int interpolation,
                                 const ColourMap& map);

} // namespace veltrane::ipp

namespace veltrane {

// --- the dispatch: binding the table to a variant ---------------------------------------

// Our own classification of the processor, as a starting variant: AVX-512 (with operating
// system support) 5, AVX2 4, SSE3 3, SSE2 2, SSE 1, anything else 0.
int GetCpuType();

// Maps a processor type to the variant to try first (here the identity, limited to 0..5).
int VariantForCpuType(int cpuType);

// Binds the table for this processor: starts at VariantForCpuType(GetCpuType()) and
// binds the first variant, going downwards, whose entries are all present. Answers
// whether a variant was bound.
bool SelectKernelsForCpu();

// The same trial from `variant` downwards (values above 5 start at 5, below 0 at 0).
// Variants this processor cannot run (AVX2 without AVX2) are passed over, and when the
// environment variable VELTRANE_KERNELS is "generic", "sse2", "avx2" or "avx512", no
// variant above that one is bound.
bool SelectKernels(int variant);

// The variant bound by the last successful selection (0 until one is chosen).
int GetKernelVariant();

// Whether this processor (and its operating system) can run `variant`'s code.
bool CanRunKernelVariant(int variant);

// The cap set by VELTRANE_KERNELS: 0, 2, 4 or 5, or -1 when unset or unrecognised.
int ForcedKernelVariant();

// Test seam: makes GetCpuType() answer `cpuType` instead of asking the processor;
// a negative value restores the real answer.
void SetCpuTypeForTesting(int cpuType);

} // namespace veltrane
