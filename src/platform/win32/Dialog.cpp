// Windows: modal dialogs are the system's, built from the resource module's templates.
#include "platform/Dialog.h"

#include "platform/win32/WindowSystemApi.h"

namespace veltrane::platform {

INT_PTR DialogBoxParamA(HINSTANCE module, const char* name, HWND owner, DLGPROC procedure,
                        LPARAM param) {
    // Our dialog procedure's signature is the system's on this machine: pointer-sized
    // handle and words, a 32-bit message, one calling convention on x64.
    return win32::RunDialog(module, name, owner, reinterpret_cast<void*>(procedure), param);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    return win32::CloseDialog(dialog, result);
}

} // namespace veltrane::platform
