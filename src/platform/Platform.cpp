#include "platform/Platform.h"

#include <dlfcn.h>

namespace veltrane::platform {

// On Linux the module handle is the file's load base: stable for the life of the
// mapping and enough for dladdr to name the file again.
HINSTANCE ModuleHandleFromAddress(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0) {
        return nullptr;
    }
    return info.dli_fbase;
}

const char* ModuleFileName(HINSTANCE module) {
    Dl_info info{};
    if (module == nullptr || dladdr(module, &info) == 0 || info.dli_fname == nullptr) {
        return "";
    }
    return info.dli_fname;
}

} // namespace veltrane::platform
