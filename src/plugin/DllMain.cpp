#include "plugin/DllMain.h"

#include "imaging/KernelSelector.h"
#include "platform/Platform.h"

namespace veltrane {

HINSTANCE g_moduleHandle = nullptr;

BOOL DllMain(HINSTANCE module, unsigned long reason, void*) {
    if (reason == platform::DLL_PROCESS_ATTACH) {
        // Binds the imaging kernels before any image operation can run.
        KernelSelector selector;
        g_moduleHandle = module;
    }
    return platform::TRUE_;
}

} // namespace veltrane
