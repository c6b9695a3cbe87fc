#include "imaging/KernelSelector.h"

#include "imaging/CpuInfo.h"
#include "imaging/kernels/KernelSlots.h"

namespace veltrane {

KernelSelector::KernelSelector() {
    SelectKernelsForCpu();
    if (GetKernelVariant() != ipp::KernelGeneric) {
        return; // the dispatch recognised the processor; its choice stands
    }
    // The dispatch fell back to generic code: the processor may still have SSE2 or SSE.
    if (QueryCpu(CpuQuerySse2) == 1) {
        SelectKernels(ipp::KernelSse2);
    } else if (QueryCpu(CpuQuerySse) == 1) {
        SelectKernels(ipp::KernelSse);
    } else {
        SelectKernels(ipp::KernelGeneric);
    }
}

} // namespace veltrane
