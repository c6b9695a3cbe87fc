// Windows: the loader knows every module by its handle, so both answers come from it.
#include "platform/Platform.h"

#include "platform/win32/WindowsApi.h"

namespace veltrane::platform {

HINSTANCE ModuleHandleFromAddress(const void* address) {
    return win32::ModuleContaining(address);
}

const char* ModuleFileName(HINSTANCE module) {
    // One buffer per thread keeps the answer valid until that thread asks again. Windows
    // paths of the classic API end at 260 characters.
    thread_local char path[260];
    const uint32_t length = win32::ModulePath(module, path, sizeof(path));
    // A path that filled the buffer was cut short: not a path at all.
    return length != 0 && length < sizeof(path) ? path : "";
}

} // namespace veltrane::platform
