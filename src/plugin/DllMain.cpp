#include "plugin/DllMain.h"

#include "platform/Platform.h"

namespace veltrane {

HINSTANCE g_moduleHandle = nullptr;

BOOL DllMain(HINSTANCE module, unsigned long reason, void*) {
    if (reason == platform::DLL_PROCESS_ATTACH) {
        // The kernel selection joins here with the processor-specific kernels.
        g_moduleHandle = module;
    }
    return platform::TRUE_;
}

} // namespace veltrane
