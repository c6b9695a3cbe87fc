// A user interface for tests: file dialogs answer from a script, message boxes are
// recorded, and the foreground window is a fixed handle of our own. Installed for the
// life of the object; the previous interface comes back when it goes.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/UserInterface.h"

namespace veltrane::test {

class ScriptedUserInterface : public platform::UserInterface {
public:
    struct DialogCall {
        bool save;
        HWND owner;
        std::string title;
        std::vector<std::string> filter; // descriptions and patterns in order
        std::string defaultExtension;
        platform::DWORD flags;
    };
    struct MessageCall {
        HWND owner;
        std::string text;
        std::string title;
        platform::UINT style;
    };

    ScriptedUserInterface();
    ~ScriptedUserInterface() override;
    ScriptedUserInterface(const ScriptedUserInterface&) = delete;
    ScriptedUserInterface& operator=(const ScriptedUserInterface&) = delete;

    // The next dialog answers `path` (which may be empty); without a script it cancels.
    void AnswerNextDialog(std::string path) { answers_.push_back(std::move(path)); }

    bool ChooseFile(const platform::FileDialogRequest& request, char* path,
                    size_t size) noexcept override;
    int ShowMessage(HWND owner, const char* text, const char* title,
                    platform::UINT style) noexcept override;
    HWND ForegroundWindow() noexcept override { return Foreground(); }
    // Runs `answerDialog` when set; without it the dialog ends as cancelled.
    void RunModalDialog(HWND dialog, IDialogView& view) noexcept override;
    bool OpenHelpPage(HWND owner, const char* page) noexcept override;
    bool OpenWebPage(HWND owner, const char* address) noexcept override;

    // A handle that no test passes as an owner, so a box owned by it is owned by the
    // foreground window and by nothing else.
    static HWND Foreground();

    struct PageCall {
        HWND owner;
        std::string page;
    };

    std::vector<DialogCall> dialogs;
    std::vector<MessageCall> messages;
    std::function<void(HWND dialog, IDialogView& view)> answerDialog;
    int modalDialogs = 0;            // how many modal dialogs were shown
    std::vector<PageCall> helpPages; // in the order they were opened
    std::vector<PageCall> webPages;

private:
    std::deque<std::string> answers_;
    platform::UserInterface* previous_ = nullptr;
};

} // namespace veltrane::test
