// Windows: the loader names its modules itself.
#include "platform/ModuleFile.h"

#include "platform/win32/WindowsApi.h"

namespace veltrane::platform {

DWORD GetModuleFileNameA(HMODULE module, char* name, DWORD size) {
    return win32::ModulePath(module, name, size);
}

} // namespace veltrane::platform
