/*
 * Loads the module with dlopen, takes its GetEffectsLibrary export and keeps the library it
 * answers; each failure after loading unloads the module before throwing. The destructor releases
 * the library before unloading, and DefaultPath finds the executable's folder through
 * /proc/self/exe.
 */
#include "ModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "HostError.h"

namespace veltrane::host {

ModuleLoader::ModuleLoader(const std::string& path) {
    // A name without a slash would send dlopen searching the library path; the user means
    // a file.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW resolves every symbol now, so a missing one fails here, not later.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        throw HostError("cannot load module " + path + ": " + (why != nullptr ? why : "unknown"));
    }
    auto getLibrary = reinterpret_cast<GetEffectsLibraryFn>(dlsym(handle_, "GetEffectsLibrary"));
    if (getLibrary == nullptr) {
        dlclose(handle_);
        throw HostError("module " + path + " does not export GetEffectsLibrary");
    }
    library_ = ComRef<IEffectLibrary>(getLibrary());
    if (!library_) {
        dlclose(handle_);
        throw HostError("module " + path + " answered no effect library");
    }
}

ModuleLoader::~ModuleLoader() {
    // The library's release code lies in the module, so it must run before dlclose unmaps it.
    library_.Reset();
    dlclose(handle_);
}

std::string ModuleLoader::DefaultPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // The bare name becomes "./D3DVeltranePremiere.so" in the constructor, which is relative to
    // the current folder.
    if (error) {
        return kModuleFileName;
    }
    return (self.parent_path() / kModuleFileName).string();
}

} // namespace veltrane::host
