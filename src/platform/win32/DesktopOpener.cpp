// Windows: help and web pages go to the shell, which opens each with the program the
// person has chosen for it.
#include "platform/DesktopUserInterface.h"
#include "platform/win32/WindowsApi.h"

namespace veltrane::platform {

bool DesktopUserInterface::OpenHelpPage(HWND owner, const char* page) noexcept {
    return win32::OpenDocument(owner, page);
}

bool DesktopUserInterface::OpenWebPage(HWND owner, const char* address) noexcept {
    return win32::OpenDocument(owner, address);
}

} // namespace veltrane::platform
