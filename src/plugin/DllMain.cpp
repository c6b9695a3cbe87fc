#include "plugin/DllMain.h"

#include "imaging/KernelSelector.h"
#include "platform/Platform.h"
#include "services/PluginServices.h"

namespace veltrane {

HINSTANCE g_moduleHandle = nullptr;

BOOL DllMain(HINSTANCE module, unsigned long reason, void* reserved) {
    if (reason == platform::DLL_PROCESS_ATTACH) {
        // Binds the imaging kernels before any image operation can run.
        KernelSelector selector;
        g_moduleHandle = module;
    } else if (reason == platform::DLL_PROCESS_DETACH && reserved == nullptr) {
        // FreeLibrary while the process goes on: the process keeps what the module gave
        // the system, and a class whose procedure is gone would send a later load's
        // About box to freed code. At process exit (reserved set) nothing is touched:
        // the system takes it all back, and other modules may be gone already.
        GetPluginServices()->Unload();
    }
    return platform::TRUE_;
}

} // namespace veltrane
