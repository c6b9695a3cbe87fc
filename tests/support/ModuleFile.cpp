/*
 * Thin wrappers over the platform loader that pass module handles as void*, so the Windows and
 * POSIX builds share one signature. A caller opens the module, looks symbols up on the open
 * handle, then closes it.
 */
#include "support/ModuleFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace veltrane::test {

#ifdef _WIN32

void* OpenModule(const std::string& path, std::string* error) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) {
        *error = "LoadLibraryA failed with error " + std::to_string(GetLastError());
    }
    return reinterpret_cast<void*>(module);
}

void* ModuleSymbol(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

bool CloseModule(void* module) {
    return FreeLibrary(static_cast<HMODULE>(module)) != 0;
}

#else

void* OpenModule(const std::string& path, std::string* error) {
    // RTLD_NOW resolves every undefined symbol at load, so a missing one fails here and not at the
    // first call; RTLD_LOCAL keeps the module's symbols from serving modules loaded later.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        *error = dlerror();
    }
    return module;
}

void* ModuleSymbol(void* module, const char* name) {
    return dlsym(module, name);
}

bool CloseModule(void* module) {
    return dlclose(module) == 0;
}

#endif

} // namespace veltrane::test
