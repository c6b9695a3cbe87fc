// Loading the built plug-in the way a host does: LoadLibraryA on Windows, dlopen
// elsewhere. Kept free of the boundary's headers: Windows' own headers, which the
// implementation needs there, declare some of the same names.
#pragma once

#include <string>

namespace veltrane::test {

// The loaded module's handle, or null with the loader's reason in `error`.
void* OpenModule(const std::string& path, std::string* error);
// The address of the exported `name`, or null.
void* ModuleSymbol(void* module, const char* name);
// Unloads; false when the loader refuses.
bool CloseModule(void* module);

} // namespace veltrane::test
