// The processor's own answers (CPUID), read once and kept in g_cpuInfo.
#pragma once

#include <cstdint>

namespace veltrane {

struct CpuInfo {
    char brand[48];            // extended leaves 0x80000002..0x80000004, EAX EBX ECX EDX each
    char vendor[13];           // leaf 0: EBX, EDX, ECX, then a terminating zero
    uint32_t features;         // leaf 1 EDX
    uint32_t extendedFeatures; // extended leaf 0x80000001 EDX
    uint32_t signature;        // leaf 1 EAX: family, model and stepping
    uint32_t l1CacheTlb[4];    // extended leaf 0x80000005 EAX, EBX, ECX, EDX
    uint32_t l2CacheTlb[4];    // extended leaf 0x80000006 EAX, EBX, ECX, EDX
};

// Zero until read.
extern CpuInfo g_cpuInfo;
// 0 not yet read, 1 read, -1 the processor has no CPUID instruction.
extern int32_t g_cpuidState;

// One CPUID query: regs := EAX, EBX, ECX, EDX of `leaf` (sub-leaf 0).
using CpuidFunction = void (*)(uint32_t leaf, uint32_t regs[4]);

// The instruction itself on x86; elsewhere every register answers 0.
void ExecuteCpuid(uint32_t leaf, uint32_t regs[4]);

// Whether the processor has the CPUID instruction (the ID bit 21 of the flags register
// can be toggled).
bool HasCpuid();

// Fills `info` from `cpuid`, leaf by leaf, stopping where the processor's highest leaves
// say there is no more. Always answers 1.
int32_t ReadCpuidFrom(CpuidFunction cpuid, CpuInfo& info);

// -1 when the processor has no CPUID instruction, else fills g_cpuInfo and answers 1.
int32_t ReadCpuid();

// The query kinds the module asks about.
constexpr int CpuQuerySse = 28;  // leaf 1 EDX bit 25
constexpr int CpuQuerySse2 = 29; // leaf 1 EDX bit 26

// The answer to query `kind` from an already read record: 1 or 0 for the two feature
// kinds; 0 for any kind not listed above.
uint32_t DecodeCpuQuery(const CpuInfo& info, int kind);

// One fact about the processor. The first call runs ReadCpuid and keeps its result in
// g_cpuidState; while that state is -1 every kind answers 0.
uint32_t QueryCpu(int kind);

} // namespace veltrane
