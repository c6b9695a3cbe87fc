/*
 * Tests how SelectKernels binds a kernel variant and fills g_kernelSlots with matching function
 * pointers. A request above what the processor runs falls back to the best lower variant it can
 * run. A VELTRANE_KERNELS environment value can cap any request, and the public entry points
 * dispatch through the bound table. Each test runs inside the fixture, so a KernelVariantGuard
 * lives for the whole test.
 */
#include <gtest/gtest.h>

#include "imaging/kernels/Copy.h"
#include "imaging/kernels/Filter.h"
#include "imaging/kernels/IppStatus.h"
#include "imaging/kernels/KernelSlots.h"
#include "imaging/kernels/KernelTestImage.h"
#include "support/KernelVariantGuard.h"

#include <cstdlib>
#include <string>

namespace veltrane::ipp {
namespace {

class KernelSlotsTest : public ::testing::Test {
private:
    // Constructed before and destroyed after each test body, so its lifetime spans every
    // SelectKernels call the test makes.
    veltrane::test::KernelVariantGuard guard_;
};

TEST_F(KernelSlotsTest, EachVariantBindsItsOwnCodeOrTheBestLowerCode) {
    struct Case {
        int request;
        int bound;
        CopyFn copy;
        FilterFn row;
    };
    // `best` is the highest variant this processor can run, e.g. KernelAvx2 on a machine with AVX2
    // but no AVX-512; requests above it are expected to bind it.
    const bool avx2 = test::HasAvx2();
    const bool avx512 = CanRunKernelVariant(KernelAvx512);
    const int best = avx512 ? KernelAvx512 : (avx2 ? KernelAvx2 : KernelSse3);
    // Not every variant has its own code: KernelSse binds the generic functions and KernelSse3 the
    // SSE2 ones. An unknown high request (99) binds `best`, and a negative one binds generic.
    const Case cases[] = {
        {KernelGeneric, KernelGeneric, &ippiCopy_8u_C4R_generic, &ippiFilterRow_8u_AC4R_generic},
        {KernelSse, KernelSse, &ippiCopy_8u_C4R_generic, &ippiFilterRow_8u_AC4R_generic},
        {KernelSse2, KernelSse2, &ippiCopy_8u_C4R_sse2, &ippiFilterRow_8u_AC4R_sse2},
        {KernelSse3, KernelSse3, &ippiCopy_8u_C4R_sse2, &ippiFilterRow_8u_AC4R_sse2},
        {KernelAvx2, avx2 ? KernelAvx2 : KernelSse3,
         avx2 ? &ippiCopy_8u_C4R_avx2 : &ippiCopy_8u_C4R_sse2,
         avx2 ? &ippiFilterRow_8u_AC4R_avx2 : &ippiFilterRow_8u_AC4R_sse2},
        // AVX-512 has code of its own for the warp and the filters; copies are AVX2 code.
        {KernelAvx512, best, avx2 ? &ippiCopy_8u_C4R_avx2 : &ippiCopy_8u_C4R_sse2,
         avx512 ? &ippiFilterRow_8u_AC4R_avx512
                : (avx2 ? &ippiFilterRow_8u_AC4R_avx2 : &ippiFilterRow_8u_AC4R_sse2)},
        {99, best, nullptr, nullptr},
        {-5, KernelGeneric, &ippiCopy_8u_C4R_generic, &ippiFilterRow_8u_AC4R_generic},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SelectKernels(c.request));
        EXPECT_EQ(GetKernelVariant(), c.bound) << "request " << c.request;
        // The 99 case gives no pointers, so only the bound variant is checked for it.
        if (c.copy != nullptr) {
            EXPECT_EQ(g_kernelSlots.copy_8u_C4R, c.copy) << "request " << c.request;
            EXPECT_EQ(g_kernelSlots.filterRow_8u_AC4R, c.row) << "request " << c.request;
        }
    }
}

TEST_F(KernelSlotsTest, TheEnvironmentCapsEveryRequest) {
    struct Case {
        const char* value;
        int request;
        int bound;
    };
    const Case cases[] = {
        {"generic", KernelAvx2, KernelGeneric},
        {"sse2", KernelAvx2, KernelSse2},
        {"sse2", KernelSse, KernelSse},
        {"avx2", KernelSse2, KernelSse2},
        {"fastest", KernelSse2, KernelSse2}, // not a variant name: ignored
        {"avx2", KernelAvx512, test::HasAvx2() ? KernelAvx2 : KernelSse3},
        {"avx512", KernelSse2, KernelSse2},
    };
    for (const Case& c : cases) {
        // The last argument 1 overwrites the value from the previous case. The bound variant is
        // the lower of the request and the named cap, e.g. "sse2" with KernelAvx2 gives
        // KernelSse2. An unrecognised name such as "fastest" leaves the request as it is.
        setenv("VELTRANE_KERNELS", c.value, 1);
        ASSERT_TRUE(SelectKernels(c.request));
        EXPECT_EQ(GetKernelVariant(), c.bound) << c.value << " with request " << c.request;
    }
}

TEST_F(KernelSlotsTest, PublicEntriesCallThroughTheTable) {
    // Whatever variant is bound, the public entry gives the same bytes.
    const test::KernelTestImage src(37, 5, 4, 12, 500);
    // On a processor without AVX2, KernelAvx2 binds KernelSse3 (see the first test), so the loop
    // still runs three bindings.
    for (const int variant : {KernelGeneric, KernelSse2, KernelAvx2}) {
        ASSERT_TRUE(SelectKernels(variant));
        // Four pad bytes here against twelve in `src` give different steps (152 and 160), so the
        // copy must honour each step on its own.
        test::KernelTestImage dst(37, 5, 4, 4, 501);
        ASSERT_EQ(ippiCopy_8u_C4R(src.Data(), src.Step(), dst.Data(), dst.Step(), src.Size()),
                  ippStsNoErr);
        EXPECT_TRUE(dst.SameArea(src, 37, 5)) << "variant " << variant;
        // The null check is expected to hold whichever variant the table points at.
        EXPECT_EQ(ippiCopy_8u_C4R(nullptr, src.Step(), dst.Data(), dst.Step(), src.Size()),
                  ippStsNullPtrErr);
    }
}

} // namespace
} // namespace veltrane::ipp
