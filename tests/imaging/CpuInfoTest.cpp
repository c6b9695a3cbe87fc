/*
 * Tests how the processor record is read and queried. ReadCpuidFrom is driven through a scripted
 * CPUID function, checking which leaves it reads and where each register lands in CpuInfo.
 * DecodeCpuQuery is checked on the two feature bits of leaf 1. QueryCpu keeps process-wide state:
 * g_cpuidState is 0 before the first read, 1 once the record is read, and -1 without CPUID. Its
 * tests save and restore g_cpuInfo and g_cpuidState. The last tests read the real processor, and
 * only on x86-64.
 */
#include <gtest/gtest.h>

#include "imaging/CpuInfo.h"

#include <cstring>
#include <map>

namespace veltrane {
namespace {

// A scripted processor: the registers each leaf answers, and which leaves were asked.
struct FakeProcessor {
    // Each leaf's four registers in the order EAX, EBX, ECX, EDX; asked records every leaf
    // requested, in order.
    std::map<uint32_t, std::array<uint32_t, 4>> leaves;
    std::vector<uint32_t> asked;
};

// A plain function pointer carries no state, so Read points this at one processor for a single
// call and clears it afterwards.
FakeProcessor* g_fake = nullptr;

void FakeCpuid(uint32_t leaf, uint32_t regs[4]) {
    g_fake->asked.push_back(leaf);
    const auto it = g_fake->leaves.find(leaf);
    for (int i = 0; i < 4; ++i) {
        // Any leaf the script does not hold answers zero in every register.
        regs[i] = it == g_fake->leaves.end() ? 0 : it->second[size_t(i)];
    }
}

// Copies the four bytes in memory order, so that storing the register back to memory yields the
// same characters.
uint32_t Chars(const char* four) {
    uint32_t v;
    std::memcpy(&v, four, 4);
    return v;
}

FakeProcessor FullProcessor(uint32_t highestExtended) {
    FakeProcessor p;
    // EAX of leaf 0 is the highest basic leaf, here 1; the vendor is read from EBX, EDX, ECX in
    // that order.
    p.leaves[0] = {1, Chars("Genu"), Chars("ntel"), Chars("ineI")};
    p.leaves[1] = {0x000306C3, 0, 0, 0x06000000};
    // EAX of leaf 0x80000000 is the highest extended leaf; each test picks it to cut the read
    // short.
    p.leaves[0x80000000] = {highestExtended, 0, 0, 0};
    p.leaves[0x80000001] = {0, 0, 0, 0x20100800};
    p.leaves[0x80000002] = {Chars("Test"), Chars(" CPU"), Chars(" mod"), Chars("el 1")};
    p.leaves[0x80000003] = {Chars("23 @"), Chars(" 3.0"), Chars("0GHz"), 0};
    // The zero EDX here ends the brand string; leaf 0x80000004 adds only zeros.
    p.leaves[0x80000004] = {0, 0, 0, 0};
    // Distinct values let the tests tell which register of which cache leaf landed in which slot.
    p.leaves[0x80000005] = {1, 2, 3, 4};
    p.leaves[0x80000006] = {5, 6, 7, 8};
    return p;
}

CpuInfo Read(FakeProcessor& p) {
    g_fake = &p;
    CpuInfo info{};
    EXPECT_EQ(ReadCpuidFrom(&FakeCpuid, info), 1);
    g_fake = nullptr;
    return info;
}

TEST(CpuInfoTest, ReadsEveryLeafOfAFullProcessor) {
    FakeProcessor p = FullProcessor(0x80000008);
    const CpuInfo info = Read(p);
    EXPECT_STREQ(info.vendor, "GenuineIntel"); // EBX, EDX, ECX
    EXPECT_EQ(info.signature, 0x000306C3u);
    EXPECT_EQ(info.features, 0x06000000u);
    EXPECT_EQ(info.extendedFeatures, 0x20100800u);
    EXPECT_STREQ(info.brand, "Test CPU model 123 @ 3.00GHz");
    EXPECT_EQ(info.l1CacheTlb[3], 4u);
    EXPECT_EQ(info.l2CacheTlb[0], 5u);
}

TEST(CpuInfoTest, StopsWhereTheHighestLeavesSaySo) {
    // Highest basic leaf 0: the vendor only.
    FakeProcessor basicOnly = FullProcessor(0x80000008);
    basicOnly.leaves[0][0] = 0;
    CpuInfo info = Read(basicOnly);
    EXPECT_STREQ(info.vendor, "GenuineIntel");
    EXPECT_EQ(info.features, 0u);
    // With no basic leaf above 0, not even leaf 0x80000000 is asked.
    EXPECT_EQ(basicOnly.asked, std::vector<uint32_t>{0});

    // No extended leaves beyond 0x80000000: no extended features, no brand.
    FakeProcessor noExtended = FullProcessor(0x80000000);
    info = Read(noExtended);
    EXPECT_EQ(info.features, 0x06000000u);
    EXPECT_EQ(info.extendedFeatures, 0u);
    EXPECT_EQ(info.brand[0], '\0');

    // Extended leaves up to 0x80000004: brand and extended features, no cache leaves.
    FakeProcessor upToBrand = FullProcessor(0x80000004);
    info = Read(upToBrand);
    EXPECT_STREQ(info.brand, "Test CPU model 123 @ 3.00GHz");
    EXPECT_EQ(info.extendedFeatures, 0x20100800u);
    EXPECT_EQ(info.l1CacheTlb[0], 0u);
    EXPECT_EQ(info.l2CacheTlb[0], 0u);

    // Up to 0x80000005: the first cache leaf but not the second, and no brand below 4.
    FakeProcessor upToL1 = FullProcessor(0x80000005);
    info = Read(upToL1);
    EXPECT_EQ(info.l1CacheTlb[1], 2u);
    EXPECT_EQ(info.l2CacheTlb[1], 0u);
    FakeProcessor upTo1 = FullProcessor(0x80000001);
    info = Read(upTo1);
    EXPECT_EQ(info.brand[0], '\0');
    // Leaf 0x80000001 alone still gives the extended features.
    EXPECT_EQ(info.extendedFeatures, 0x20100800u);
}

TEST(CpuInfoTest, SseAndSse2AreBits25And26OfLeafOneEdx) {
    struct Case {
        uint32_t edx;
        uint32_t sse;
        uint32_t sse2;
    };
    const Case cases[] = {
        {(1u << 25) | (1u << 26), 1, 1},
        {1u << 25, 1, 0},
        {1u << 26, 0, 1},
        {0, 0, 0},
        {~((1u << 25) | (1u << 26)), 0, 0}, // every other bit set: still neither
        {0xFFFFFFFFu, 1, 1},
    };
    for (const Case& c : cases) {
        CpuInfo info{};
        info.features = c.edx;
        EXPECT_EQ(DecodeCpuQuery(info, CpuQuerySse), c.sse) << std::hex << c.edx;
        EXPECT_EQ(DecodeCpuQuery(info, CpuQuerySse2), c.sse2) << std::hex << c.edx;
    }
}

// QueryCpu keeps process-wide state; every test puts it back.
class QueryCpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedInfo_ = g_cpuInfo;
        savedState_ = g_cpuidState;
    }
    void TearDown() override {
        g_cpuInfo = savedInfo_;
        g_cpuidState = savedState_;
    }

private:
    CpuInfo savedInfo_{};
    int32_t savedState_ = 0;
};

// In state 1, QueryCpu answers from the stored record and leaves the state at 1.
TEST_F(QueryCpuTest, AnswersFromTheRecordOnceRead) {
    g_cpuidState = 1;
    g_cpuInfo = CpuInfo{};
    g_cpuInfo.features = 1u << 25;
    EXPECT_EQ(QueryCpu(CpuQuerySse), 1u);
    EXPECT_EQ(QueryCpu(CpuQuerySse2), 0u);
    EXPECT_EQ(g_cpuidState, 1);
}

// In state -1, every query answers 0, even with every feature bit set.
TEST_F(QueryCpuTest, WithoutCpuidEveryKindAnswersZero) {
    g_cpuidState = -1;
    g_cpuInfo.features = 0xFFFFFFFFu;
    EXPECT_EQ(QueryCpu(CpuQuerySse), 0u);
    EXPECT_EQ(QueryCpu(CpuQuerySse2), 0u);
    EXPECT_EQ(g_cpuidState, -1);
}

// From state 0, the first query reads the processor and moves the state to 1.
TEST_F(QueryCpuTest, TheFirstQueryReadsTheProcessor) {
    g_cpuidState = 0;
    g_cpuInfo = CpuInfo{};
    const uint32_t sse2 = QueryCpu(CpuQuerySse2);
#if defined(__x86_64__)
    // Every x86-64 processor has CPUID, SSE and SSE2.
    EXPECT_EQ(g_cpuidState, 1);
    EXPECT_EQ(sse2, 1u);
    EXPECT_EQ(QueryCpu(CpuQuerySse), 1u);
    EXPECT_NE(g_cpuInfo.vendor[0], '\0');
#else
    (void)sse2;
#endif
}

TEST(CpuInfoTest, ThisProcessorHasCpuid) {
#if defined(__x86_64__)
    EXPECT_TRUE(HasCpuid());
    EXPECT_EQ(ReadCpuid(), 1);
#endif
}

} // namespace
} // namespace veltrane
