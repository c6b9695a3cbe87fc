// The plug-in module's own translation unit: its one export and the load-time call of
// DllMain. It is compiled only into the module, never into the core library, so that
// programs linking the core do not run the module's start-up.
#include <new>

#include "platform/Platform.h"
#include "plugin/D3DVeltrane.h"
#include "plugin/DllMain.h"

namespace {

// Runs when the loader maps the module, before dlopen returns: the place where the
// Windows loader would call DllMain with DLL_PROCESS_ATTACH.
__attribute__((constructor)) void OnModuleLoad() {
    static const char anchor = 0;
    veltrane::DllMain(veltrane::platform::ModuleHandleFromAddress(&anchor),
                      veltrane::platform::DLL_PROCESS_ATTACH, nullptr);
}

} // namespace

extern "C" __attribute__((visibility("default"))) IEffectLibrary* GetEffectsLibrary() {
    return new (std::nothrow) veltrane::D3DVeltrane();
}
