// Loading a resource module and taking resources from it. On Linux a resource module is a
// file of ours in the form ResourceFormat.h gives; it holds data only, no code, so loading
// one runs nothing.
#pragma once

#include <cstdint>
#include <span>

#include "platform/WinTypes.h"

namespace veltrane::platform {

// The module's handle, or null when the file is missing, unreadable or not a resource
// module of ours. Each load is a module of its own, loaded until FreeLibrary.
HMODULE LoadLibraryA(const char* path);
// Unloads a module LoadLibraryA answered; its resources are gone, the bitmaps made from
// them stay. FALSE for a handle that is not a loaded module.
BOOL FreeLibrary(HMODULE module);
// A new bitmap from bitmap resource `name` (a number, MAKEINTRESOURCEA), or null.
HBITMAP LoadBitmapA(HINSTANCE module, const char* name);

// The bytes of resource (type, id) of a loaded resource module; empty when there is none.
std::span<const uint8_t> FindResourceData(HINSTANCE module, uint32_t type, uint32_t id);

} // namespace veltrane::platform
