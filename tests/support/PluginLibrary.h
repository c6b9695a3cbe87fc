// The built plug-in loaded the way a host loads it, with the library its one export
// answers: for tests that drive every effect through the boundary, as a host would.
#pragma once

#include <string>

#include "veltrane/EffectLibrary.h"

namespace veltrane::test {

// Loads the module at construction; releases the library and unloads the module when it
// goes.
class PluginLibrary {
public:
    PluginLibrary();
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // Null when the module did not load, has no GetEffectsLibrary or that answered null;
    // error() then says which.
    IEffectLibrary* get() const { return library_; }
    const std::string& error() const { return error_; }

private:
    void* module_ = nullptr;
    IEffectLibrary* library_ = nullptr;
    std::string error_;
};

} // namespace veltrane::test
