// Windows: a person answers through the system's own dialogs. The module's calls still go
// through the user interface in force, so a test can install a scripted one here too.
#include "platform/DesktopUserInterface.h"

#include <algorithm>
#include <cstdint>

#include "platform/win32/WindowsApi.h"

namespace veltrane::platform {

bool DesktopUserInterface::ChooseFile(const FileDialogRequest& request, char* path,
                                      size_t size) noexcept {
    if (path == nullptr || size == 0) {
        return false;
    }
    path[0] = '\0';
    const auto bytes = static_cast<uint32_t>(std::min<size_t>(size, UINT32_MAX));
    if (!win32::ChooseFile(request.save, request.owner, request.title, request.filter,
                           request.defaultExtension, request.flags, path, bytes)) {
        path[0] = '\0';
        return false;
    }
    return true;
}

int DesktopUserInterface::ShowMessage(HWND owner, const char* text, const char* title,
                                      UINT style) noexcept {
    return win32::ShowMessage(owner, text, title, style);
}

// The window the person works in, whichever program shows it: message boxes belong to
// it, so it waits until they are answered.
HWND DesktopUserInterface::ForegroundWindow() noexcept {
    return static_cast<HWND>(win32::ForegroundWindow());
}

} // namespace veltrane::platform
