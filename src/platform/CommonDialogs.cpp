/*
 * Serves the open and save file dialogs: it checks the caller's record, then passes its owner,
 * title, filter, default extension, flags and path buffer to the current user interface's
 * ChooseFile. The answer is 1 for a chosen file and 0 otherwise.
 */
#include "platform/CommonDialogs.h"

#include "platform/UserInterface.h"

namespace veltrane::platform {

namespace {

// lStructSize must match exactly, and a null or zero-length path buffer is refused before anything
// is asked.
BOOL ChooseThroughInterface(OPENFILENAMEA* dialog, bool save) noexcept {
    if (dialog == nullptr || dialog->lStructSize != sizeof(OPENFILENAMEA) ||
        dialog->lpstrFile == nullptr || dialog->nMaxFile == 0) {
        return 0;
    }
    FileDialogRequest request;
    request.save = save;
    request.owner = dialog->hwndOwner;
    request.title = dialog->lpstrTitle;
    request.filter = dialog->lpstrFilter;
    request.defaultExtension = dialog->lpstrDefExt;
    request.flags = dialog->Flags;
    return CurrentUserInterface().ChooseFile(request, dialog->lpstrFile, dialog->nMaxFile) ? 1 : 0;
}

} // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* dialog) noexcept {
    return ChooseThroughInterface(dialog, false);
}

BOOL GetSaveFileNameA(OPENFILENAMEA* dialog) noexcept {
    return ChooseThroughInterface(dialog, true);
}

} // namespace veltrane::platform
