// Windows: the shell opens web pages and the system's help viewer the compiled help file.
#include "platform/Shell.h"

#include "platform/win32/WindowsApi.h"

namespace veltrane::platform {

HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                        const char* directory, int show) {
    return reinterpret_cast<HINSTANCE>(
        win32::RunShellVerb(owner, verb, file, parameters, directory, show));
}

HWND HtmlHelpA(HWND owner, const char* file, UINT command, UINT_PTR data) {
    return win32::ShowHelpTopic(owner, file, command, data);
}

} // namespace veltrane::platform
