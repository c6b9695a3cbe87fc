/*
 * Tests that the file dialog and message box calls reach whichever user interface is installed,
 * and how the desktop interface answers a file request. A `ScriptedUserInterface` installs itself
 * for its lifetime, records each request and hands back scripted answers. The desktop interface is
 * tried four ways: an answer taken from an environment variable, a prompt on a terminal, a chooser
 * program found on PATH, and a host with none of these. `NoTerminal` and `TypedTerminal` each swap
 * standard input for one test and put it back on destruction.
 */
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/CommonDialogs.h"
#include "platform/DesktopUserInterface.h"
#include "platform/MessageBox.h"
#include "support/Environment.h"
#include "support/ScriptedUserInterface.h"

namespace veltrane::platform {
namespace {

using test::ScopedVariable;
using test::ScriptedUserInterface;

// Standard input from /dev/null for one test, so no prompt can wait for a person.
class NoTerminal {
public:
    // The copy of standard input is taken before `dup2` replaces it; taken after, the original
    // descriptor would be lost and could not be restored.
    NoTerminal() : saved_(dup(STDIN_FILENO)) {
        // Closing `null` after `dup2` is harmless, because standard input keeps its own descriptor
        // to /dev/null.
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        close(null);
    }
    // Restores the saved descriptor into standard input, then closes the spare copy.
    ~NoTerminal() {
        dup2(saved_, STDIN_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

// Description and pattern pairs are separated by embedded NULs; the literal's own terminator
// supplies the final NUL of the list. The test at 616 expects exactly two strings back from it.
const char kFilter[] = "Preset Files (*.fxpvltm)\0*.fxpvltm\0";

// Builds a save-dialog record with a recognisable owner handle, so the tests can check that each
// field arrives unchanged at the interface.
OPENFILENAMEA Dialog(char* buffer, DWORD size) {
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = reinterpret_cast<HWND>(0x1234);
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = size;
    dialog.lpstrTitle = "Save Preset";
    dialog.lpstrDefExt = "fxpvltm";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_SHOWHELP;
    return dialog;
}

// The scripted answer must overwrite "junk" in the caller's buffer, and every field of the request
// must be recorded as passed.
TEST(CommonDialogs, PassTheRequestToTheInstalledInterfaceAndTheAnswerBack) {
    ScriptedUserInterface ui;
    ui.AnswerNextDialog("/tmp/a.fxpvltm");
    char path[64] = "junk";
    OPENFILENAMEA dialog = Dialog(path, sizeof path);
    EXPECT_NE(GetSaveFileNameA(&dialog), 0);
    EXPECT_STREQ(path, "/tmp/a.fxpvltm");
    ASSERT_EQ(ui.dialogs.size(), 1u);
    const auto& call = ui.dialogs[0];
    EXPECT_TRUE(call.save);
    EXPECT_EQ(call.owner, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(call.title, "Save Preset");
    EXPECT_EQ(call.filter, (std::vector<std::string>{"Preset Files (*.fxpvltm)", "*.fxpvltm"}));
    EXPECT_EQ(call.defaultExtension, "fxpvltm");
    EXPECT_EQ(call.flags, 0x12u);

    // Unscripted: cancelled, and an open dialog says so.
    EXPECT_EQ(GetOpenFileNameA(&dialog), 0);
    // The unscripted call is still recorded, so the dialog list now holds two entries.
    EXPECT_FALSE(ui.dialogs[1].save);
}

// The records are a wrong structure size (89), a null buffer and zero room, plus a null record. An
// answer is scripted before each call, yet none of them reaches the interface.
TEST(CommonDialogs, RefuseRecordsTheyCannotServeWithoutAsking) {
    ScriptedUserInterface ui;
    char path[16];
    OPENFILENAMEA wrongSize = Dialog(path, sizeof path);
    wrongSize.lStructSize = 88 + 1;
    OPENFILENAMEA noBuffer = Dialog(nullptr, 16);
    OPENFILENAMEA noRoom = Dialog(path, 0);
    for (OPENFILENAMEA* dialog : {&wrongSize, &noBuffer, &noRoom}) {
        ui.AnswerNextDialog("x");
        EXPECT_EQ(GetOpenFileNameA(dialog), 0);
    }
    EXPECT_EQ(GetSaveFileNameA(nullptr), 0);
    EXPECT_TRUE(ui.dialogs.empty());
}

TEST(MessageBox, GoesToTheInstalledInterfaceAndTheDefaultComesBackAfter) {
    // The default interface is captured first, so the test can check that it is restored once the
    // scripted one goes out of scope.
    UserInterface* before = &CurrentUserInterface();
    {
        ScriptedUserInterface ui;
        EXPECT_EQ(&CurrentUserInterface(), &ui);
        EXPECT_EQ(MessageBoxA(nullptr, "text", "title", MB_ICONWARNING), IDOK);
        EXPECT_EQ(GetForegroundWindow(), ScriptedUserInterface::Foreground());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "text");
        EXPECT_EQ(ui.messages[0].title, "title");
        EXPECT_EQ(ui.messages[0].style, MB_ICONWARNING);
    }
    EXPECT_EQ(&CurrentUserInterface(), before);
}

TEST(DesktopUserInterface, MessageIsOneSafeLine) {
    // A newline becomes a space, ESC and DEL become '?', CR and tab become spaces, and a high byte
    // such as 0xB7 is kept. Null text and title still give ": ".
    EXPECT_EQ(DesktopUserInterface::MessageLine("Sorry.\nPossible reason: x.", "Preset load error"),
              "Preset load error: Sorry. Possible reason: x.");
    // A name read from a file must not reach the terminal as an escape sequence.
    EXPECT_EQ(DesktopUserInterface::MessageLine("a\x1b[2Jb\x7f\r\t\xB7", "t"), "t: a?[2Jb?  \xB7");
    EXPECT_EQ(DesktopUserInterface::MessageLine(nullptr, nullptr), ": ");
}

// "out/box" comes back without the default extension. Sixteen 'a's need 17 bytes with the
// terminator, so they do not fit in 16; the call fails and the buffer is left empty.
TEST(DesktopUserInterface, HostAnswerIsTakenAsGivenAndMustFit) {
    DesktopUserInterface desktop;
    FileDialogRequest request;
    request.save = true;
    request.defaultExtension = "fxpvlta";
    char path[16];
    {
        ScopedVariable answer(kDialogAnswerVariable, "out/box");
        EXPECT_TRUE(desktop.ChooseFile(request, path, sizeof path));
        EXPECT_STREQ(path, "out/box");
    }
    {
        ScopedVariable answer(kDialogAnswerVariable, std::string(16, 'a'));
        EXPECT_FALSE(desktop.ChooseFile(request, path, sizeof path));
        EXPECT_STREQ(path, "");
    }
}

// With no answer variable, no display and standard input at /dev/null, the call must return false
// at once and clear "junk".
TEST(DesktopUserInterface, HeadlessHostIsAnsweredCancelledAtOnce) {
    ScopedVariable answer(kDialogAnswerVariable, std::nullopt);
    ScopedVariable x("DISPLAY", std::nullopt);
    ScopedVariable wayland("WAYLAND_DISPLAY", std::nullopt);
    NoTerminal noTerminal;
    DesktopUserInterface desktop;
    char path[16] = "junk";
    EXPECT_FALSE(desktop.ChooseFile(FileDialogRequest{}, path, sizeof path));
    EXPECT_STREQ(path, "");
}

// Standard input from a terminal whose keyboard the test types on, for one test.
class TypedTerminal {
public:
    // The typed bytes are written into the pty master before any read, so they wait in its buffer
    // for the prompt. `opened_` stays false if `openpty` fails or the write is short.
    explicit TypedTerminal(const std::string& typed) : saved_(dup(STDIN_FILENO)) {
        int terminal = -1;
        if (openpty(&keyboard_, &terminal, nullptr, nullptr, nullptr) != 0) {
            return;
        }
        dup2(terminal, STDIN_FILENO);
        close(terminal);
        opened_ =
            write(keyboard_, typed.data(), typed.size()) == static_cast<ssize_t>(typed.size());
    }
    ~TypedTerminal() {
        dup2(saved_, STDIN_FILENO);
        close(saved_);
        // `keyboard_` is still -1 when `openpty` failed, so nothing is closed then.
        if (keyboard_ >= 0) {
            close(keyboard_);
        }
    }
    bool opened() const { return opened_; }

private:
    int saved_;
    int keyboard_ = -1;
    bool opened_ = false;
};

TEST(DesktopUserInterface, TerminalPromptAnswersWithoutADisplay) {
    ScopedVariable answer(kDialogAnswerVariable, std::nullopt);
    ScopedVariable x("DISPLAY", std::nullopt);
    ScopedVariable wayland("WAYLAND_DISPLAY", std::nullopt);
    FileDialogRequest request;
    request.title = "Load Preset";
    request.filter = kFilter;
    request.defaultExtension = "fxpvltm";
    char path[64];
    {
        TypedTerminal terminal("presets/slow\n");
        ASSERT_TRUE(terminal.opened());
        EXPECT_TRUE(DesktopUserInterface().ChooseFile(request, path, sizeof path));
        // The default extension is appended to the typed name.
        EXPECT_STREQ(path, "presets/slow.fxpvltm");
    }
    {
        TypedTerminal terminal("\n"); // an empty answer cancels
        ASSERT_TRUE(terminal.opened());
        EXPECT_FALSE(DesktopUserInterface().ChooseFile(request, path, sizeof path));
    }
}

// A stand-in chooser on PATH: prints what its arguments were asked to answer.
class FakeChooser : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps this folder apart from runs of other test processes.
        dir_ = std::filesystem::temp_directory_path() /
               ("veltrane-chooser-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A `#!/bin/sh` line and owner-only rwx permissions let a PATH lookup run the script.
    void Install(const std::string& name, const std::string& script) {
        const auto file = dir_ / name;
        std::ofstream(file) << "#!/bin/sh\n" << script;
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }

    std::filesystem::path dir_;
};

TEST_F(FakeChooser, DesktopChooserAnswersWhenADisplayIsThere) {
    // `$0` is the script's own path, so each argument is appended on its own line to zenity.args
    // beside it; the script then prints a path with no extension.
    Install("zenity", "for a in \"$@\"; do echo \"$a\" >> \"$0.args\"; done\n"
                      "echo /home/u/picked\n");
    // PATH holds only the temporary folder, so the fake zenity is the only chooser that can be
    // found.
    ScopedVariable path("PATH", dir_.string());
    ScopedVariable answer(kDialogAnswerVariable, std::nullopt);
    ScopedVariable display("DISPLAY", ":0");
    DesktopUserInterface desktop;
    FileDialogRequest request;
    request.save = true;
    request.title = "Save Preset";
    request.filter = kFilter;
    request.defaultExtension = "fxpvltm";
    char chosen[64];
    ASSERT_TRUE(desktop.ChooseFile(request, chosen, sizeof chosen));
    // A typed name without an extension gets the default one, as the dialog does.
    EXPECT_STREQ(chosen, "/home/u/picked.fxpvltm");
    std::ifstream args(dir_ / "zenity.args");
    std::string all((std::istreambuf_iterator<char>(args)), {});
    EXPECT_EQ(all, "--file-selection\n--title=Save Preset\n--save\n"
                   "--file-filter=Preset Files (*.fxpvltm) | *.fxpvltm\n");
}

TEST_F(FakeChooser, CancelledChooserCancelsTheDialog) {
    // Exit status 1 is taken as a cancel. `NoTerminal` keeps a terminal fallback from waiting for
    // input.
    Install("zenity", "exit 1\n");
    ScopedVariable path("PATH", dir_.string());
    ScopedVariable answer(kDialogAnswerVariable, std::nullopt);
    ScopedVariable display("DISPLAY", ":0");
    NoTerminal noTerminal;
    char chosen[64];
    EXPECT_FALSE(DesktopUserInterface().ChooseFile(FileDialogRequest{}, chosen, sizeof chosen));
}

// For kdialog, a pair's patterns are joined by spaces, then "|description" follows, and pairs are
// joined by newlines; "." is passed as the starting folder.
TEST(DesktopUserInterface, KdialogTakesItsOwnFilterForm) {
    FileDialogRequest request;
    request.title = "Load Preset";
    request.filter = "Presets\0*.a;*.b\0All\0*\0";
    EXPECT_EQ(DesktopUserInterface::ChooserCommand("kdialog", request),
              (std::vector<std::string>{"kdialog", "--title", "Load Preset", "--getopenfilename",
                                        ".", "*.a *.b|Presets\n*|All"}));
}

// The extension is added only when the last path part has no dot. A trailing slash means there is
// no name, and a null extension or one containing a slash is ignored.
TEST(DesktopUserInterface, DefaultExtensionOnlyForAPlainNameWithoutOne) {
    struct Case {
        const char* chosen;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"a/b", "fxpvlta", "a/b.fxpvlta"},
        {"a/b.xml", "fxpvlta", "a/b.xml"},
        {"a.d/b", "fxpvlta", "a.d/b.fxpvlta"},
        {"a/", "fxpvlta", "a/"},
        {"b", nullptr, "b"},
        {"b", "x/../y", "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopUserInterface::WithDefaultExtension(c.chosen, c.extension), c.expected)
            << c.chosen;
    }
}

} // namespace
} // namespace veltrane::platform
