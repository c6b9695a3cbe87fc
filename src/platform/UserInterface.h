// Everything a person would see or answer goes through one replaceable object: file
// dialogs, message boxes, the foreground window, modal dialogs, help and web pages. Tests install a
// scripted one; every other host gets the desktop default (DesktopUserInterface). The module's code
// never calls this directly: it calls the Windows names (CommonDialogs.h, MessageBox.h), which ask
// the current user interface.
//
// Adding a service: give it a pure virtual here and implement it in DesktopUserInterface
// and in the tests' ScriptedUserInterface; those two are the only implementations.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/WinTypes.h"
#include "veltrane/HostWindow.h"

namespace veltrane::platform {

// What a file dialog asks of the person.
struct FileDialogRequest {
    bool save = false;                      // a save dialog, else an open dialog
    HWND owner = nullptr;                   // the window the dialog belongs to
    const char* title = nullptr;            // null: the platform's own title
    const char* filter = nullptr;           // description/pattern pairs, each NUL-ended,
                                            // closed by an empty string; null or "": none
    const char* defaultExtension = nullptr; // without the dot; null: none
    DWORD flags = 0;                        // OFN_* bits as the caller gave them
};

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // Puts the chosen path, NUL-ended, into path[0 .. size); false when the person
    // cancelled, nobody can answer, or the path does not fit (the buffer then holds "").
    virtual bool ChooseFile(const FileDialogRequest& request, char* path, size_t size) noexcept = 0;

    // Shows text under title; `style` holds the MB_* bits. Answers the button pressed
    // (IDOK for a box with only OK).
    virtual int ShowMessage(HWND owner, const char* text, const char* title,
                            UINT style) noexcept = 0;

    // The window the person is working in, or null.
    virtual HWND ForegroundWindow() noexcept = 0;

    // Answers the modal dialog `dialog`, seen through `view`. Returning with the dialog
    // still open ends it as cancelled.
    virtual void RunModalDialog(HWND dialog, IDialogView& view) noexcept = 0;

    // Opens a help page (a file's path, possibly with "#anchor") or a web page by its
    // address; true when one was opened.
    virtual bool OpenHelpPage(HWND owner, const char* page) noexcept = 0;
    virtual bool OpenWebPage(HWND owner, const char* address) noexcept = 0;
};

// The interface in force: the installed one, else the desktop default.
UserInterface& CurrentUserInterface() noexcept;

// Installs `ui` (not owned; it must outlive its installation) and answers the one it
// replaces, null when that was the default. Null puts the default back.
UserInterface* SetUserInterface(UserInterface* ui) noexcept;

// The strings of a dialog filter in order (descriptions and patterns alternate), up to the
// empty string that closes the list; none for a null filter.
std::vector<std::string> FilterStrings(const char* filter);

} // namespace veltrane::platform
