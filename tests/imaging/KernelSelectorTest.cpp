/*
 * Tests how constructing a KernelSelector sets the kernel variant that GetKernelVariant reports. A
 * processor type forced through SetCpuTypeForTesting is kept when recognised, a generic one is
 * raised by the SSE and SSE2 bits of an already-read processor record, and the VELTRANE_KERNELS
 * environment variable lowers the result. The fixture saves and restores g_cpuInfo and
 * g_cpuidState around each test.
 */
#include <gtest/gtest.h>

#include "imaging/CpuInfo.h"
#include "imaging/KernelSelector.h"
#include "imaging/kernels/Copy.h"
#include "imaging/kernels/KernelSlots.h"
#include "support/KernelVariantGuard.h"

#include <cstdlib>
#include <string>

namespace veltrane {
namespace {

// The selection touches process-wide state: the table, the processor record and the
// environment. Each test starts from a known processor and puts everything back.
class KernelSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedInfo_ = g_cpuInfo;
        savedState_ = g_cpuidState;
    }
    void TearDown() override {
        // -1 stops forcing a type, the state that ThisProcessorGetsItsBestVariant runs in.
        SetCpuTypeForTesting(-1);
        g_cpuInfo = savedInfo_;
        g_cpuidState = savedState_;
    }

    // A processor whose leaf 1 EDX is `features`, read already.
    static void ProcessorWithFeatures(uint32_t features) {
        g_cpuInfo = CpuInfo{};
        g_cpuInfo.features = features;
        // State 1 marks the record as read, so the selection uses these bits.
        g_cpuidState = 1;
    }

private:
    test::KernelVariantGuard guard_;
    CpuInfo savedInfo_{};
    int32_t savedState_ = 0;
};

// Bits 25 and 26 of CPUID leaf 1 EDX report SSE and SSE2.
constexpr uint32_t kSse = 1u << 25;
constexpr uint32_t kSse2 = 1u << 26;

TEST_F(KernelSelectorTest, ARecognisedProcessorKeepsTheDispatchChoiceWithoutQuerying) {
    SetCpuTypeForTesting(ipp::KernelSse2);
    // State 0 means the processor record is unread; it stays 0, so no query ran.
    g_cpuidState = 0;
    KernelSelector selector;
    EXPECT_EQ(GetKernelVariant(), ipp::KernelSse2);
    EXPECT_EQ(g_cpuidState, 0) << "QueryCpu must not have run";
}

TEST_F(KernelSelectorTest, AGenericChoiceIsRaisedByTheProcessorsOwnBits) {
    struct Case {
        uint32_t features;
        int expected;
    };
    // SSE2 alone is enough for the SSE2 variant, and every bit except these two leaves the choice
    // generic.
    const Case cases[] = {
        {kSse | kSse2, ipp::KernelSse2},
        {kSse2, ipp::KernelSse2},
        {kSse, ipp::KernelSse},
        {0, ipp::KernelGeneric},
        {~(kSse | kSse2), ipp::KernelGeneric},
    };
    for (const Case& c : cases) {
        SetCpuTypeForTesting(0); // a processor the dispatch does not know
        ProcessorWithFeatures(c.features);
        KernelSelector selector;
        EXPECT_EQ(GetKernelVariant(), c.expected) << std::hex << c.features;
    }
}

TEST_F(KernelSelectorTest, AProcessorWithoutCpuidEndsGeneric) {
    SetCpuTypeForTesting(0);
    g_cpuInfo.features = kSse | kSse2; // not to be believed: the state says no CPUID
    // State -1 outranks the feature bits, and the copy slot falls back to the generic kernel too.
    g_cpuidState = -1;
    KernelSelector selector;
    EXPECT_EQ(GetKernelVariant(), ipp::KernelGeneric);
    EXPECT_EQ(ipp::g_kernelSlots.copy_8u_C4R, &ipp::ippiCopy_8u_C4R_generic);
}

TEST_F(KernelSelectorTest, ThisProcessorGetsItsBestVariant) {
    SetCpuTypeForTesting(-1);
    KernelSelector selector;
    // The highest variant the running processor supports, from AVX-512 down to SSE2.
    const int expected = CanRunKernelVariant(ipp::KernelAvx512) ? ipp::KernelAvx512
                         : __builtin_cpu_supports("avx2")       ? ipp::KernelAvx2
                         : __builtin_cpu_supports("sse3")       ? ipp::KernelSse3
                                                                : ipp::KernelSse2;
    EXPECT_EQ(GetKernelVariant(), expected);
}

TEST_F(KernelSelectorTest, TheEnvironmentCapsTheSelection) {
    SetCpuTypeForTesting(ipp::KernelAvx2);
    // A forced AVX2 is capped first to generic, then to SSE2.
    setenv("VELTRANE_KERNELS", "generic", 1);
    ProcessorWithFeatures(kSse | kSse2);
    {
        KernelSelector selector;
        EXPECT_EQ(GetKernelVariant(), ipp::KernelGeneric);
    }
    setenv("VELTRANE_KERNELS", "sse2", 1);
    {
        KernelSelector selector;
        EXPECT_EQ(GetKernelVariant(), ipp::KernelSse2);
    }
}

} // namespace
} // namespace veltrane
