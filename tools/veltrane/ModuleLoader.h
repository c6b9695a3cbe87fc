// Loads the plug-in module the way a host adapter does: by path, through its one export
// GetEffectsLibrary, keeping the library it answers until the loader goes away.
#pragma once

#include <string>

#include "ComRef.h"
#include "veltrane/EffectLibrary.h"

namespace veltrane::host {

class ModuleLoader {
public:
    // The module's file name; the build puts it next to the host's executable.
    static constexpr const char* kModuleFileName = "D3DVeltranePremiere.so";

    // Throws HostError when the file cannot be loaded, lacks the export or answers no
    // library.
    explicit ModuleLoader(const std::string& path);
    // Releases the library, then unloads the module. Every effect created through the
    // library must have been released before.
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    IEffectLibrary& library() const { return *library_; }

    // kModuleFileName in the directory of the running executable.
    static std::string DefaultPath();

private:
    void* handle_ = nullptr;
    ComRef<IEffectLibrary> library_;
};

} // namespace veltrane::host
