// Modal dialogs from a resource module's templates, and where what a person would see or
// answer goes for a given owner window.
#pragma once

#include "platform/WinTypes.h"
#include "veltrane/HostWindow.h"

namespace veltrane::platform {

// Creates the dialog from template `name` of `module`, sends it WM_INITDIALOG with
// `param`, and has it answered by the user interface that serves `owner` (a HostWindow's,
// else the one in force). A dialog still open when that returns is sent the Cancel
// command, as the Escape key would; one that stays open even then ends with 0. Answers the
// value given to EndDialog, or -1 when the template is missing or damaged or names a
// window class nobody registered. Never waits for a person who is not there.
INT_PTR DialogBoxParamA(HINSTANCE module, const char* name, HWND owner, DLGPROC procedure,
                        LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);

// Dialog units to pixels: our font's cell is 6 x 12 base units, so both are 1.5 pixels.
int DialogUnitsToPixels(int units);

// The three things a person does that an owner window decides: answer a modal dialog and
// open help and web pages. The owner's chain (a dialog's owner, its owner, ...) ending in
// a HostWindow sends them to the host; anything else to the user interface in force. Any
// thread may ask, and no handle a host passes is read through.
void RunModalDialogFor(HWND owner, HWND dialog, IDialogView& view);
bool OpenHelpPageFor(HWND owner, const char* page);
bool OpenWebPageFor(HWND owner, const char* address);

} // namespace veltrane::platform
