/*
 * Reads the processor's CPUID leaves into a global record and answers feature questions from it.
 * QueryCpu runs ReadCpuid on its first call and keeps the result in g_cpuidState. ReadCpuid first
 * tests the flags-register ID bit, then walks leaf 0, leaf 1 and the extended leaves through a
 * query function passed as a pointer, so ReadCpuidFrom can be fed other answers. Where the ID test
 * fails, every query answers 0.
 */
#include "imaging/CpuInfo.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define VELTRANE_X86 1
#endif

namespace veltrane {

CpuInfo g_cpuInfo{};
int32_t g_cpuidState = 0;

namespace {

constexpr uint32_t kIdFlag = 1u << 21; // EFLAGS.ID: writable exactly when CPUID exists

constexpr uint32_t kExtendedBase = 0x80000000u;

void CopyRegister(char* to, uint32_t value) {
    std::memcpy(to, &value, 4);
}

} // namespace

void ExecuteCpuid(uint32_t leaf, uint32_t regs[4]) {
#ifdef VELTRANE_X86
    __cpuid_count(leaf, 0, regs[0], regs[1], regs[2], regs[3]);
#else
    (void)leaf;
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
#endif
}

bool HasCpuid() {
#ifdef VELTRANE_X86
    // The flags-register builtins keep the stack (and x86-64's red zone) consistent,
    // which hand-written pushf/popf in inline assembly would not.
    const auto original = __readeflags();
    __writeeflags(original ^ kIdFlag);
    const auto toggled = __readeflags();
    __writeeflags(original);
    return ((original ^ toggled) & kIdFlag) != 0;
#else
    return false;
#endif
}

int32_t ReadCpuidFrom(CpuidFunction cpuid, CpuInfo& info) {
    uint32_t regs[4];
    cpuid(0, regs);
    CopyRegister(info.vendor, regs[1]);
    CopyRegister(info.vendor + 4, regs[3]);
    CopyRegister(info.vendor + 8, regs[2]);
    info.vendor[12] = '\0';
    if (regs[0] == 0) {
        return 1; // no basic leaf beyond 0
    }
    cpuid(1, regs);
    info.signature = regs[0];
    info.features = regs[3];

    cpuid(kExtendedBase, regs);
    const uint32_t highest = regs[0];
    // A highest extended leaf below 0x80000001 means no extended leaf can be asked; the vendor and
    // leaf 1 fields are already filled.
    if (highest < kExtendedBase + 1) {
        return 1;
    }
    // Each extended leaf is read only if the highest extended leaf reaches it; the record's fields
    // for the others are left untouched.
    if (highest >= kExtendedBase + 6) {
        cpuid(kExtendedBase + 6, info.l2CacheTlb);
    }
    if (highest >= kExtendedBase + 5) {
        cpuid(kExtendedBase + 5, info.l1CacheTlb);
    }
    if (highest >= kExtendedBase + 4) {
        // Leaves 0x80000002, 0x80000003 and 0x80000004 each give 16 bytes, EAX to EDX, filling
        // brand at offsets 0, 16 and 32.
        for (uint32_t part = 0; part < 3; ++part) {
            cpuid(kExtendedBase + 2 + part, regs);
            std::memcpy(info.brand + part * 16, regs, 16);
        }
    }
    cpuid(kExtendedBase + 1, regs);
    info.extendedFeatures = regs[3];
    return 1;
}

int32_t ReadCpuid() {
    if (!HasCpuid()) {
        return -1;
    }
    return ReadCpuidFrom(&ExecuteCpuid, g_cpuInfo);
}

uint32_t DecodeCpuQuery(const CpuInfo& info, int kind) {
    switch (kind) {
    case CpuQuerySse:
        // For example, features 0x06000000 has bits 25 and 26 set and answers 1 for both kinds.
        return (info.features >> 25) & 1u;
    case CpuQuerySse2:
        return (info.features >> 26) & 1u;
    default:
        return 0;
    }
}

uint32_t QueryCpu(int kind) {
    // Only the first call reads; a -1 state is kept, so a processor without CPUID is probed once.
    if (g_cpuidState == 0) {
        g_cpuidState = ReadCpuid();
    }
    if (g_cpuidState == -1) {
        return 0;
    }
    return DecodeCpuQuery(g_cpuInfo, kind);
}

} // namespace veltrane
