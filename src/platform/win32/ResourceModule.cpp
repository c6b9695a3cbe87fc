// Windows: the loader maps the resource module and finds its resources.
#include "platform/ResourceModule.h"

#include "platform/win32/WindowSystemApi.h"

namespace veltrane::platform {

HMODULE LoadLibraryA(const char* path) {
    return win32::LoadModule(path);
}

BOOL FreeLibrary(HMODULE module) {
    return win32::UnloadModule(module);
}

HBITMAP LoadBitmapA(HINSTANCE module, const char* name) {
    return static_cast<HBITMAP>(win32::LoadBitmapResource(module, name));
}

} // namespace veltrane::platform
