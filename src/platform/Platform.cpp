#include "platform/Platform.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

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
    if (module == nullptr) {
        // As on Windows, no module means the program itself.
        static const std::string program = [] {
            std::error_code error;
            return std::filesystem::read_symlink("/proc/self/exe", error).string();
        }();
        return program.c_str();
    }
    Dl_info info{};
    if (dladdr(module, &info) == 0 || info.dli_fname == nullptr) {
        return "";
    }
    return info.dli_fname;
}

} // namespace veltrane::platform
