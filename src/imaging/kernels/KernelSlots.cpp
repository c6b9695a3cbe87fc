/*
 * Holds the processor variants of the kernel table and picks one at load. Four constant tables
 * (generic, SSE2, AVX2, AVX-512) are filled at compile time, each later one borrowing entries from
 * the one below, and kVariantSlots maps all six variant numbers onto them. SelectKernels copies
 * one whole table into g_kernelSlots, which every public entry, such as the two warps here, calls
 * through. GetCpuType, CanRunKernelVariant and ForcedKernelVariant supply the starting point, the
 * processor check and the environment cap that the selection combines.
 */
#include "imaging/kernels/KernelSlots.h"

#include "imaging/kernels/Copy.h"
#include "imaging/kernels/CopyReplicateBorder.h"
#include "imaging/kernels/Filter.h"
#include "imaging/kernels/Resize.h"
#include "imaging/kernels/SetChannel.h"
#include "imaging/kernels/WarpPerspective.h"
#include "imaging/kernels/YCbCr422.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace veltrane::ipp {

namespace {

// The entries are positional and must follow the field order of KernelSlots. Several neighbouring
// fields share one pointer type (the two border copies, the two filters, the two conversions), so
// swapping two of them still compiles and silently binds the wrong primitive.
constexpr KernelSlots kGenericSlots{
    &ippiCopy_8u_C4R_generic,
    &ippiCopyReplicateBorder_8u_C4R_generic,
    &ippiCopyReplicateBorder_8u_C1R_generic,
    &ippiSet_8u_C4CR_generic,
    &ippiResize_8u_C4R_generic,
    &ippiFilterRow_8u_AC4R_generic,
    &ippiFilterColumn_8u_AC4R_generic,
    &ippiYCbCr422ToRGB_8u_C2C3R_generic,
    &ippiRGBToYCbCr422_8u_C3C2R_generic,
    &ippiWarpPerspective_8u_C4R_generic,
    &BloomRow_generic,
    &ToneRow_generic,
    &MapColour_8u_C4R_generic,
    &ippiWarpPerspectiveMapped_8u_C4R_generic,
    &FilterColumnReplicate_8u_AC4R_generic,
};

// Entries without SSE2 code of their own keep the generic code.
constexpr KernelSlots kSse2Slots{
    &ippiCopy_8u_C4R_sse2,
    &ippiCopyReplicateBorder_8u_C4R_generic,
    &ippiCopyReplicateBorder_8u_C1R_generic,
    &ippiSet_8u_C4CR_generic,
    &ippiResize_8u_C4R_sse2,
    &ippiFilterRow_8u_AC4R_sse2,
    &ippiFilterColumn_8u_AC4R_sse2,
    &ippiYCbCr422ToRGB_8u_C2C3R_generic,
    &ippiRGBToYCbCr422_8u_C3C2R_generic,
    &ippiWarpPerspective_8u_C4R_sse2,
    &BloomRow_sse2,
    &ToneRow_sse2,
    &MapColour_8u_C4R_generic,
    &ippiWarpPerspectiveMapped_8u_C4R_generic,
    &FilterColumnReplicate_8u_AC4R_sse2,
};

// Entries without AVX2 code of their own keep the SSE2 code.
constexpr KernelSlots kAvx2Slots{
    &ippiCopy_8u_C4R_avx2,
    kSse2Slots.copyReplicateBorder_8u_C4R,
    kSse2Slots.copyReplicateBorder_8u_C1R,
    kSse2Slots.set_8u_C4CR,
    kSse2Slots.resize_8u_C4R,
    &ippiFilterRow_8u_AC4R_avx2,
    &ippiFilterColumn_8u_AC4R_avx2,
    &ippiYCbCr422ToRGB_8u_C2C3R_avx2,
    &ippiRGBToYCbCr422_8u_C3C2R_avx2,
    &ippiWarpPerspective_8u_C4R_avx2,
    &BloomRow_avx2,
    &ToneRow_avx2,
    &MapColour_8u_C4R_avx2,
    &ippiWarpPerspectiveMapped_8u_C4R_generic,
    &FilterColumnReplicate_8u_AC4R_avx2,
};

// The warp, the colour map and the glow's filters and rows have AVX-512 code of their
// own; everything else keeps the AVX2 code.
constexpr KernelSlots kAvx512Slots = [] {
    // Evaluated at compile time. It starts as a copy of the AVX2 table, so every entry not
    // overwritten below stays bound to the AVX2 code, or through it to the SSE2 or generic code.
    KernelSlots slots = kAvx2Slots;
    slots.warpPerspective_8u_C4R = &ippiWarpPerspective_8u_C4R_avx512;
    slots.filterRow_8u_AC4R = &ippiFilterRow_8u_AC4R_avx512;
    slots.filterColumn_8u_AC4R = &ippiFilterColumn_8u_AC4R_avx512;
    slots.filterColumnReplicate_8u_AC4R = &FilterColumnReplicate_8u_AC4R_avx512;
    slots.bloomRow = &BloomRow_avx512;
    slots.toneRow = &ToneRow_avx512;
    slots.warpPerspectiveMapped_8u_C4R = &ippiWarpPerspectiveMapped_8u_C4R_avx512;
    slots.mapColour_8u_C4R = &MapColour_8u_C4R_avx512;
    return slots;
}();

// Indexed by variant: SSE has no code of its own (generic), SSE3 none beyond SSE2.
constexpr KernelSlots kVariantSlots[KernelVariantCount] = {
    kGenericSlots, kGenericSlots, kSse2Slots, kSse2Slots, kAvx2Slots, kAvx512Slots,
};

// A variant with any null entry is passed over by SelectKernels, which then tries the next lower
// variant.
bool IsComplete(const KernelSlots& slots) {
    return slots.copy_8u_C4R && slots.copyReplicateBorder_8u_C4R &&
           slots.copyReplicateBorder_8u_C1R && slots.set_8u_C4CR && slots.resize_8u_C4R &&
           slots.filterRow_8u_AC4R && slots.filterColumn_8u_AC4R && slots.yCbCr422ToRGB_8u_C2C3R &&
           slots.rgbToYCbCr422_8u_C3C2R && slots.warpPerspective_8u_C4R && slots.bloomRow &&
           slots.toneRow && slots.mapColour_8u_C4R && slots.warpPerspectiveMapped_8u_C4R &&
           slots.filterColumnReplicate_8u_AC4R;
}

} // namespace

// constinit puts the generic table in place before any dynamic initialisation, so primitives
// called from other static initialisers run the generic code rather than through null pointers.
constinit KernelSlots g_kernelSlots = kGenericSlots;

int ippiWarpPerspective_8u_C4R(const unsigned char* src, IppiSize srcSize, int srcStep,
                               IppiRect srcRoi, unsigned char* dst, int dstStep, IppiRect dstRoi,
                               const double coeffs[3][3], int interpolation) {
    // Calls whichever variant the last successful selection bound; it makes no checks of its own.
    return g_kernelSlots.warpPerspective_8u_C4R(src, srcSize, srcStep, srcRoi, dst, dstStep, dstRoi,
                                                coeffs, interpolation);
}

int WarpPerspectiveMapped_8u_C4R(const unsigned char* src, IppiSize srcSize, int srcStep,
                                 IppiRect srcRoi, unsigned char* dst, int dstStep, IppiRect dstRoi,
                                 const double coeffs[3][3], int interpolation,
                                 const ColourMap& map) {
    return g_kernelSlots.warpPerspectiveMapped_8u_C4R(src, srcSize, srcStep, srcRoi, dst, dstStep,
                                                      dstRoi, coeffs, interpolation, map);
}

} // namespace veltrane::ipp

namespace veltrane {

namespace {

// Changed only by a successful SelectKernels; a failed selection leaves both this and the table as
// they were.
int g_kernelVariant = ipp::KernelGeneric;
// A negative value makes GetCpuType ask the processor. An override is answered as it stands, even
// above 5, and only VariantForCpuType clamps it.
int g_cpuTypeOverride = -1;

} // namespace

int GetCpuType() {
    if (g_cpuTypeOverride >= 0) {
        return g_cpuTypeOverride;
    }
#if defined(__x86_64__) || defined(__i386__)
    // libgcc's answers for AVX2 and AVX-512 include the operating system's consent
    // (XGETBV).
    if (CanRunKernelVariant(ipp::KernelAvx512)) {
        // The checks run from the best variant down, so the first hit is the highest. AVX-512 goes
        // through CanRunKernelVariant because it needs five feature bits, not one.
        return ipp::KernelAvx512;
    }
    if (__builtin_cpu_supports("avx2")) {
        return ipp::KernelAvx2;
    }
    if (__builtin_cpu_supports("sse3")) {
        return ipp::KernelSse3;
    }
    if (__builtin_cpu_supports("sse2")) {
        return ipp::KernelSse2;
    }
    if (__builtin_cpu_supports("sse")) {
        return ipp::KernelSse;
    }
#endif
    // This is also the answer on non-x86 builds, where none of the checks above exist.
    return ipp::KernelGeneric;
}

void SetCpuTypeForTesting(int cpuType) {
    g_cpuTypeOverride = cpuType;
}

int VariantForCpuType(int cpuType) {
    // For example, 9 becomes 5 and -3 becomes 0.
    return std::clamp(cpuType, int(ipp::KernelGeneric), int(ipp::KernelAvx512));
}

bool CanRunKernelVariant(int variant) {
    switch (variant) {
    case ipp::KernelGeneric:
    case ipp::KernelSse: // bound to the generic code
        return true;
#if defined(__x86_64__) || defined(__i386__)
    case ipp::KernelSse2:
    case ipp::KernelSse3: // bound to the SSE2 code
        // SSE3 shares this test because its table is the SSE2 one.
        return __builtin_cpu_supports("sse2");
    case ipp::KernelAvx2:
        return __builtin_cpu_supports("avx2");
    case ipp::KernelAvx512:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512vl");
#endif
    default:
        // Off x86, every variant above SSE lands here, so only the generic table can be bound.
        return false;
    }
}

int ForcedKernelVariant() {
    const char* name = std::getenv("VELTRANE_KERNELS");
    if (name == nullptr) {
        return -1;
    }
    if (std::strcmp(name, "generic") == 0) {
        return ipp::KernelGeneric;
    }
    if (std::strcmp(name, "sse2") == 0) {
        return ipp::KernelSse2;
    }
    if (std::strcmp(name, "avx2") == 0) {
        return ipp::KernelAvx2;
    }
    if (std::strcmp(name, "avx512") == 0) {
        return ipp::KernelAvx512;
    }
    // Any other value, including "sse", "sse3" or a different letter case, leaves the selection
    // uncapped.
    return -1;
}

bool SelectKernels(int variant) {
    int start = std::clamp(variant, int(ipp::KernelGeneric), int(ipp::KernelAvx512));
    const int forced = ForcedKernelVariant();
    if (forced >= 0) {
        // The cap can only lower the start, never raise it. A request of 4 with avx512 set stays
        // at 4, while a request of 5 with avx2 set starts at 4.
        start = std::min(start, forced);
    }
    // The loop walks down to 0, and generic always passes CanRunKernelVariant, so false comes only
    // from an incomplete generic table.
    for (int v = start; v >= ipp::KernelGeneric; --v) {
        if (CanRunKernelVariant(v) && ipp::IsComplete(ipp::kVariantSlots[v])) {
            // The whole table is copied by value, so the bound entries never mix two variants.
            ipp::g_kernelSlots = ipp::kVariantSlots[v];
            g_kernelVariant = v;
            return true;
        }
    }
    return false;
}

bool SelectKernelsForCpu() {
    return SelectKernels(VariantForCpuType(GetCpuType()));
}

int GetKernelVariant() {
    return g_kernelVariant;
}

} // namespace veltrane
