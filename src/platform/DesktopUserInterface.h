// The user interface of a host that installs none of its own. It never blocks a host that
// nobody can answer:
//   file dialogs: the path in VELTRANE_DIALOG_ANSWER when a host sets it (how a host
//     without a person, such as the command-line tool, answers a dialog from its own
//     arguments); else a desktop file chooser (zenity or kdialog) when one is installed and
//     a display is there; else a prompt on standard error, answered on standard input, when
//     that is a terminal; else the dialog answers as cancelled at once.
//   message boxes: one line on standard error, "title: text", answered with OK.
//   foreground window: none on Linux; on Windows the system's.
//   modal dialogs: nobody answers them; they end at once as cancelled.
//   help and web pages: the desktop's opener (xdg-open) when a display is there, started
//     without waiting for it; else nothing opens.
#pragma once

#include <string>
#include <vector>

#include "platform/UserInterface.h"
#include "veltrane/PresetSaver.h"

namespace veltrane::platform {

// The variable through which a host answers file dialogs without a person; hosts find it
// in the preset saver's header.
using ::kDialogAnswerVariable;

class DesktopUserInterface : public UserInterface {
public:
    bool ChooseFile(const FileDialogRequest& request, char* path, size_t size) noexcept override;
    int ShowMessage(HWND owner, const char* text, const char* title, UINT style) noexcept override;
    HWND ForegroundWindow() noexcept override;
    void RunModalDialog(HWND, IDialogView&) noexcept override {}
    bool OpenHelpPage(HWND owner, const char* page) noexcept override;
    bool OpenWebPage(HWND owner, const char* address) noexcept override;

    // The chooser's command line for `program` ("zenity" or "kdialog"); exposed for tests.
    static std::vector<std::string> ChooserCommand(const std::string& program,
                                                   const FileDialogRequest& request);
    // The one line a message box becomes: "title: text", line breaks as blanks and other
    // control bytes as '?', so a file's text cannot steer the terminal.
    static std::string MessageLine(const char* text, const char* title);
    // `chosen` with ".ext" appended when its last component has no extension, as the
    // dialog does for a typed name.
    static std::string WithDefaultExtension(const std::string& chosen, const char* extension);
};

} // namespace veltrane::platform
