/*
 * Saves the bound kernel variant and the VELTRANE_KERNELS cap on construction and clears the cap.
 * On destruction it puts the cap back, then rebinds the saved variant.
 */
#include "support/KernelVariantGuard.h"

#include <cstdlib>

#include "imaging/kernels/KernelSlots.h"

namespace veltrane::test {

namespace {
constexpr const char* kCapVariable = "VELTRANE_KERNELS";
}

KernelVariantGuard::KernelVariantGuard() : savedVariant_(GetKernelVariant()) {
    if (const char* cap = std::getenv(kCapVariable)) {
        savedCap_ = cap;
    }
    unsetenv(kCapVariable);
}

KernelVariantGuard::~KernelVariantGuard() {
    if (savedCap_) {
        setenv(kCapVariable, savedCap_->c_str(), 1);
    } else {
        unsetenv(kCapVariable);
    }
    SelectKernels(savedVariant_);
}

} // namespace veltrane::test
