/*
 * Passes message boxes and the foreground-window question to the user interface currently in
 * force.
 */
#include "platform/MessageBox.h"

#include "platform/UserInterface.h"

namespace veltrane::platform {

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) noexcept {
    return CurrentUserInterface().ShowMessage(owner, text, caption, type);
}

HWND GetForegroundWindow() noexcept {
    return CurrentUserInterface().ForegroundWindow();
}

} // namespace veltrane::platform
