// The loaded module's file name, as the module asks for it.
#pragma once

#include "platform/WinTypes.h"

namespace veltrane::platform {

// Copies the full file name of `module` into `name`, cut to size - 1 characters and always
// terminated; answers the characters copied, 0 for an unknown module.
DWORD GetModuleFileNameA(HMODULE module, char* name, DWORD size);

} // namespace veltrane::platform
