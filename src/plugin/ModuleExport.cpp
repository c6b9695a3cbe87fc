// The plug-in module's own translation unit: its one export and the load-time call of
// DllMain. It is compiled only into the module, never into the core library, so that
// programs linking the core do not run the module's start-up.
#include <new>

#include "platform/Platform.h"
#include "plugin/D3DVeltrane.h"
#include "plugin/DllMain.h"

#ifdef _WIN32

// Windows' loader calls this through the C runtime's start-up, after the static objects
// are constructed, with the handle it gave the module. Declared without the system
// headers, whose types clash with the boundary's; HINSTANCE is a pointer and the reason
// a 32-bit DWORD on both sides, so the call matches the loader's.
extern "C" BOOL __stdcall DllMain(HINSTANCE module, unsigned long reason, void* reserved) {
    return veltrane::DllMain(module, reason, reserved);
}

// exports.def alone decides what leaves the DLL (name and ordinal); a dllexport here
// would only repeat it.
#define VELTRANE_EXPORT

#else

namespace {

// Runs when the loader maps the module, before dlopen returns: the place where the
// Windows loader would call DllMain with DLL_PROCESS_ATTACH. Unloading needs no
// counterpart here: the window classes and resource modules of the platform layer live
// in the module's own memory and go with it.
__attribute__((constructor)) void OnModuleLoad() {
    static const char anchor = 0;
    veltrane::DllMain(veltrane::platform::ModuleHandleFromAddress(&anchor),
                      veltrane::platform::DLL_PROCESS_ATTACH, nullptr);
}

} // namespace

#define VELTRANE_EXPORT __attribute__((visibility("default")))

#endif

extern "C" VELTRANE_EXPORT IEffectLibrary* GetEffectsLibrary() {
    return new (std::nothrow) veltrane::D3DVeltrane();
}
