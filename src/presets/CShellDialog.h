// The common open and save dialogs, wrapped for the preset saver, which makes one on its
// stack for the duration of a dialog.
#pragma once

#include "platform/WinTypes.h"

namespace veltrane {

class CShellDialog {
public:
    virtual ~CShellDialog() = default;

    // Shows the dialog; true when a file was chosen, its path then NUL-ended in buffer.
    // The buffer starts empty (no initial name). False for a null buffer or size 0.
    bool ChooseFile(bool save, HWND owner, char* buffer, int size, const char* title,
                    const char* filter, const char* defaultExt, platform::DWORD flags) noexcept;
    bool ChooseOpenFile(HWND owner, char* buffer, int size, const char* title, const char* filter,
                        const char* defaultExt, platform::DWORD flags) noexcept {
        return ChooseFile(false, owner, buffer, size, title, filter, defaultExt, flags);
    }
    bool ChooseSaveFile(HWND owner, char* buffer, int size, const char* title, const char* filter,
                        const char* defaultExt, platform::DWORD flags) noexcept {
        return ChooseFile(true, owner, buffer, size, title, filter, defaultExt, flags);
    }
};

} // namespace veltrane
