// The small part of the Windows API that the module relies on, written for Linux.
#pragma once

#include "platform/WinTypes.h"

// The services the module calls, one header each.
#include "platform/CommonDialogs.h"
#include "platform/Dialog.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/ModuleFile.h"
#include "platform/Registry.h"
#include "platform/ResourceModule.h"
#include "platform/Shell.h"
#include "platform/Window.h"

namespace veltrane::platform {

constexpr int DLL_PROCESS_DETACH = 0;
constexpr int DLL_PROCESS_ATTACH = 1;

// The handle of the loaded file that contains `address` (the module's own handle when
// given an address inside the module), or null when the loader does not know it.
HINSTANCE ModuleHandleFromAddress(const void* address);

// The path of the loaded file behind `module` (the program's own for null), or an empty
// string.
const char* ModuleFileName(HINSTANCE module);

} // namespace veltrane::platform
