// Message boxes and the foreground window, declared as the module calls them. On Linux
// they go to the current user interface (UserInterface.h).
#pragma once

#include "platform/WinTypes.h"

namespace veltrane::platform {

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_ICONWARNING = 0x30;

// Shows text under caption and answers the button pressed.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) noexcept;

// The window the person is working in, or null.
HWND GetForegroundWindow() noexcept;

} // namespace veltrane::platform
