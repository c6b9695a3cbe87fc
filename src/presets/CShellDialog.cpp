/*
 * Fills a common-dialog record over the caller's buffer and shows the save or open dialog,
 * reporting whether the user chose a file.
 */
#include "presets/CShellDialog.h"

#include "platform/CommonDialogs.h"

namespace veltrane {

bool CShellDialog::ChooseFile(bool save, HWND owner, char* buffer, int size, const char* title,
                              const char* filter, const char* defaultExt,
                              platform::DWORD flags) noexcept {
    using namespace platform;
    // A negative size is no buffer either; the dialog takes its size unsigned.
    if (buffer == nullptr || size <= 0) {
        return false;
    }
    // The dialog reads the buffer as its initial file name, so clearing it starts the dialog with
    // no name.
    buffer[0] = '\0';
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 0;
    dialog.lpstrFile = buffer;
    // The size was checked positive above, so this cast never wraps a negative value.
    dialog.nMaxFile = static_cast<DWORD>(size);
    dialog.lpstrInitialDir = nullptr;
    dialog.lpstrTitle = title;
    dialog.Flags = flags;
    dialog.lpstrDefExt = defaultExt;
    return (save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog)) != 0;
}

} // namespace veltrane
