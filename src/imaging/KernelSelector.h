// Binds the kernel table to this processor, once, at load.
#pragma once

namespace veltrane {

// Constructing one performs the selection: the dispatch's own choice from its
// classification of the processor stands unless it is the generic variant; then the
// processor's SSE2 and SSE bits (CPUID) raise the choice to variant 2 or 1.
class KernelSelector {
public:
    KernelSelector();
};

} // namespace veltrane
