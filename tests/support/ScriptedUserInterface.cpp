#include "support/ScriptedUserInterface.h"

#include <cstring>

namespace veltrane::test {

// The interface that SetUserInterface returns is kept and reinstalled by the destructor.
ScriptedUserInterface::ScriptedUserInterface() : previous_(platform::SetUserInterface(this)) {
}

ScriptedUserInterface::~ScriptedUserInterface() {
    platform::SetUserInterface(previous_);
}

HWND ScriptedUserInterface::Foreground() {
    // The address of a function-local static is the same on every call and belongs to no real
    // window.
    static char window;
    return &window;
}

bool ScriptedUserInterface::ChooseFile(const platform::FileDialogRequest& request, char* path,
                                       size_t size) noexcept {
    // Every call is recorded, including calls that end cancelled; null strings are stored as empty
    // ones.
    dialogs.push_back({request.save, request.owner, request.title ? request.title : "",
                       platform::FilterStrings(request.filter),
                       request.defaultExtension ? request.defaultExtension : "", request.flags});
    // An answer must fit together with its terminating NUL. With size 8, a 7-character path is
    // copied, while an 8-character one is consumed and reported as cancelled. An empty answer fits
    // and comes back as a chosen empty path.
    if (answers_.empty() || answers_.front().size() >= size) {
        path[0] = '\0';
        if (!answers_.empty()) {
            answers_.pop_front();
        }
        return false;
    }
    std::memcpy(path, answers_.front().c_str(), answers_.front().size() + 1);
    answers_.pop_front();
    return true;
}

int ScriptedUserInterface::ShowMessage(HWND owner, const char* text, const char* title,
                                       platform::UINT style) noexcept {
    messages.push_back({owner, text ? text : "", title ? title : "", style});
    return 1; // OK
}

void ScriptedUserInterface::RunModalDialog(HWND dialog, IDialogView& view) noexcept {
    // Counted whether or not a script answers the dialog.
    ++modalDialogs;
    if (answerDialog) {
        answerDialog(dialog, view);
    }
}

bool ScriptedUserInterface::OpenHelpPage(HWND owner, const char* page) noexcept {
    helpPages.push_back({owner, page ? page : ""});
    return true;
}

bool ScriptedUserInterface::OpenWebPage(HWND owner, const char* address) noexcept {
    webPages.push_back({owner, address ? address : ""});
    return true;
}

} // namespace veltrane::test
