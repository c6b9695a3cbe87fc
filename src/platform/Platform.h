// The small part of the Windows API that the module relies on, written for Linux.
#pragma once

#include "veltrane/Unknown.h"

namespace veltrane::platform {

constexpr BOOL TRUE_ = 1;
constexpr int DLL_PROCESS_ATTACH = 1;

// The handle of the loaded file that contains `address` (the module's own handle when
// given an address inside the module), or null when the loader does not know it.
HINSTANCE ModuleHandleFromAddress(const void* address);

// The path of the loaded file behind `module`, or an empty string.
const char* ModuleFileName(HINSTANCE module);

} // namespace veltrane::platform
