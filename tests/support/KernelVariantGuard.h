// Kernel selection is process-wide state: the bound table and the VELTRANE_KERNELS cap.
// A test that rebinds the table holds one of these; it clears the cap for the test and
// puts the cap and the bound variant back when it goes.
#pragma once

#include <optional>
#include <string>

// Tests that hold a guard also set and clear the cap themselves.
#include "support/Environment.h"

namespace veltrane::test {

class KernelVariantGuard {
public:
    KernelVariantGuard();
    ~KernelVariantGuard();
    KernelVariantGuard(const KernelVariantGuard&) = delete;
    KernelVariantGuard& operator=(const KernelVariantGuard&) = delete;

private:
    int savedVariant_;
    std::optional<std::string> savedCap_;
};

} // namespace veltrane::test
