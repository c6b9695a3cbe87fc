/*
 * Opens the plug-in module at the build's VELTRANE_MODULE_PATH, finds its GetEffectsLibrary export
 * and keeps the library it returns, recording in error_ the first step that fails.
 */
#include "support/PluginLibrary.h"

#include "support/ModuleFile.h"

namespace veltrane::test {

PluginLibrary::PluginLibrary() {
    module_ = OpenModule(VELTRANE_MODULE_PATH, &error_);
    if (module_ == nullptr) {
        return;
    }
    auto getLibrary =
        reinterpret_cast<GetEffectsLibraryFn>(ModuleSymbol(module_, "GetEffectsLibrary"));
    if (getLibrary == nullptr) {
        error_ = "the module exports no GetEffectsLibrary";
        // The module stays loaded here and is unloaded by the destructor.
        return;
    }
    library_ = getLibrary();
    if (library_ == nullptr) {
        error_ = "GetEffectsLibrary answered no library";
    }
}

PluginLibrary::~PluginLibrary() {
    // The library is released before its module is unloaded, while the library's code is still
    // mapped.
    if (library_ != nullptr) {
        library_->Release();
    }
    if (module_ != nullptr) {
        CloseModule(module_);
    }
}

} // namespace veltrane::test
