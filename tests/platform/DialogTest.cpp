// Modal dialogs from resource modules, and resource modules that cannot be trusted.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/ResourceFormat.h"
#include "platform/WindowModel.h"
#include "support/ScriptedUserInterface.h"

namespace {

using namespace veltrane::platform;
using veltrane::test::ScriptedUserInterface;
namespace fs = std::filesystem;

// Named after this process, so that test runs side by side do not share files.
fs::path Scratch(const std::string& name) {
    return fs::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
}

fs::path WriteModule(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path path = Scratch(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

DialogTemplate OneButtonDialog(const std::string& className) {
    DialogTemplate dialog;
    dialog.caption = "Test";
    dialog.width = 100;
    dialog.height = 60;
    dialog.items.push_back({1, className, "OK", 0x10000000u, 10, 10, 40, 14});
    return dialog;
}

// A resource module written for one test and loaded from its file (null where the loader
// refuses it). Freed and its file removed when the test is done: Windows keeps a loaded
// module's file open, so it is freed first.
class ScratchModule {
public:
    ScratchModule(const std::string& name, const std::vector<uint8_t>& bytes)
        : path_(WriteModule(name, bytes)), handle_(LoadLibraryA(path_.c_str())) {}
    // A module holding `dialog` as dialog 7.
    ScratchModule(const std::string& name, const DialogTemplate& dialog)
        : ScratchModule(name, WriteResourceFile({{kResourceDialog, 7, SerializeDialog(dialog)}})) {}
    ~ScratchModule() {
        if (handle_ != nullptr) {
            FreeLibrary(handle_);
        }
        std::error_code error;
        fs::remove(path_, error);
    }
    ScratchModule(const ScratchModule&) = delete;
    ScratchModule& operator=(const ScratchModule&) = delete;

    HMODULE handle() const { return handle_; }

private:
    fs::path path_;
    HMODULE handle_;
};

int g_initCalls = 0;

INT_PTR IgnoreEverything(HWND, UINT message, WPARAM, LPARAM) {
    g_initCalls += message == WM_INITDIALOG;
    return 0;
}

INT_PTR EndAtOnce(HWND dialog, UINT message, WPARAM, LPARAM param) {
    if (message == WM_INITDIALOG) {
        EndDialog(dialog, param);
    }
    return 0;
}

TEST(DialogTest, MissingOrBrokenTemplatesAnswerMinusOne) {
    ScriptedUserInterface ui;
    const ScratchModule goodModule("veltrane-dialog-good.dll", OneButtonDialog("Button"));
    HMODULE good = goodModule.handle();
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(DialogBoxParamA(good, MAKEINTRESOURCEA(8), nullptr, IgnoreEverything, 0), -1);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(7), nullptr, IgnoreEverything, 0), -1);
    const ScratchModule unknownClassModule("veltrane-dialog-class.dll",
                                           OneButtonDialog("Nobody's class"));
    HMODULE unknownClass = unknownClassModule.handle();
    g_initCalls = 0;
    EXPECT_EQ(DialogBoxParamA(unknownClass, MAKEINTRESOURCEA(7), nullptr, IgnoreEverything, 0), -1);
    EXPECT_EQ(g_initCalls, 0);
    EXPECT_EQ(ui.modalDialogs, 0);
}

// A dialog that nobody answers and whose procedure ignores Cancel still ends.
TEST(DialogTest, AHeadlessDialogNeverBlocks) {
    ScriptedUserInterface ui;
    const ScratchModule scratch("veltrane-dialog-ignore.dll", OneButtonDialog("Button"));
    HMODULE module = scratch.handle();
    g_initCalls = 0;
    EXPECT_EQ(DialogBoxParamA(module, MAKEINTRESOURCEA(7), nullptr, IgnoreEverything, 0), 0);
    EXPECT_EQ(g_initCalls, 1);
    EXPECT_EQ(ui.modalDialogs, 1);

    // Ended while it was being set up: nobody is asked.
    EXPECT_EQ(DialogBoxParamA(module, MAKEINTRESOURCEA(7), nullptr, EndAtOnce, 42), 42);
    EXPECT_EQ(ui.modalDialogs, 1);
}

TEST(DialogTest, DamagedResourceModulesAreRefusedWhole) {
    const auto bytes = WriteResourceFile(
        {{kResourceDialog, 7, SerializeDialog(OneButtonDialog("Button"))}, {2, 9, {1, 2, 3}}});
    ASSERT_TRUE(ReadResourceFile(bytes));
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(ReadResourceFile(std::span(bytes.data(), cut))) << cut;
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(ReadResourceFile(longer));
    std::vector<uint8_t> huge = bytes;
    huge[8] = 0xFF; // a count of resources no file of ours has
    huge[11] = 0x7F;
    EXPECT_FALSE(ReadResourceFile(huge));

    const auto dialog = SerializeDialog(OneButtonDialog("Button"));
    for (size_t cut = 0; cut < dialog.size(); ++cut) {
        EXPECT_FALSE(ParseDialog(std::span(dialog.data(), cut))) << cut;
    }
    EXPECT_EQ(ScratchModule("veltrane-junk.dll", {'M', 'Z', 0, 0}).handle(), nullptr);
    EXPECT_EQ(LoadLibraryA("/nonexistent/resources.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
}

std::vector<uint8_t> Dib(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                         size_t pixelBytes) {
    std::vector<uint8_t> dib(40 + pixelBytes, 0);
    auto put = [&](size_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            dib[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
    put(0, 40, 4);
    put(4, static_cast<uint32_t>(width), 4);
    put(8, static_cast<uint32_t>(height), 4);
    put(12, 1, 2);
    put(14, bits, 2);
    put(16, compression, 4);
    return dib;
}

TEST(DialogTest, BitmapsAreRead32BitAndUncompressedOnly) {
    // Bottom-up rows come out top-down.
    std::vector<uint8_t> twoRows = Dib(1, 2, 32, 0, 8);
    twoRows[40] = 1; // the bottom row comes first in the file
    twoRows[44] = 2;
    const auto pixels = DecodeDib(twoRows);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->bgra[0], 2);
    EXPECT_EQ(pixels->bgra[4], 1);
    std::vector<uint8_t> topDown = Dib(1, -2, 32, 0, 8);
    topDown[40] = 1;
    ASSERT_TRUE(DecodeDib(topDown));
    EXPECT_EQ(DecodeDib(topDown)->bgra[0], 1);

    EXPECT_FALSE(DecodeDib(Dib(1, 1, 24, 0, 4)));        // 24-bit
    EXPECT_FALSE(DecodeDib(Dib(1, 1, 32, 1, 4)));        // run-length coded
    EXPECT_FALSE(DecodeDib(Dib(0, 1, 32, 0, 4)));        // no width
    EXPECT_FALSE(DecodeDib(Dib(1, 0, 32, 0, 4)));        // no height
    EXPECT_FALSE(DecodeDib(Dib(5000, 1, 32, 0, 20000))); // wider than we take
    EXPECT_FALSE(DecodeDib(Dib(2, 2, 32, 0, 15)));       // short of pixels
    EXPECT_FALSE(DecodeDib(Dib(2, 2, 32, 3, 16)));       // bit fields without their masks
}

TEST(DialogTest, HelpPagesStayInsideTheHelpFolder) {
    ScriptedUserInterface ui;
    const fs::path folder = Scratch("veltrane-help-test.chm");
    const fs::path outside = Scratch("outside.html");
    fs::create_directories(folder);
    std::ofstream(outside) << "x";
    std::ofstream(folder / (folder.stem().string() + ".hhp"))
        << "[MAP]\n#define A 1\n#define B 2\n#define C 3\n[ALIAS]\n"
        << "A=../" << outside.filename().string() << "\nB=/etc/passwd\nC=page.html\n";
    std::ofstream(folder / "page.html") << "x";
    EXPECT_EQ(HtmlHelpA(nullptr, folder.c_str(), HH_HELP_CONTEXT, 1), nullptr);
    EXPECT_EQ(HtmlHelpA(nullptr, folder.c_str(), HH_HELP_CONTEXT, 2), nullptr);
    EXPECT_EQ(HtmlHelpA(nullptr, folder.c_str(), HH_HELP_CONTEXT + 1, 3), nullptr);
    EXPECT_TRUE(ui.helpPages.empty());
    EXPECT_NE(HtmlHelpA(nullptr, folder.c_str(), HH_HELP_CONTEXT, 3), nullptr);
    EXPECT_EQ(ui.helpPages.size(), 1u);
    if (!ui.helpPages.empty()) { // no early return: the scratch below goes either way
        EXPECT_EQ(ui.helpPages[0].page, (folder / "page.html").string());
    }
    fs::remove_all(folder);
    fs::remove(outside);
}

// What a HostWindow owns goes to the host, also through the dialogs it owns.
TEST(DialogTest, AHostWindowAnswersForTheDialogsItOwns) {
    ScriptedUserInterface ui;
    struct Host : IHostWindow {
        void RunModalDialog(IDialogView& view) noexcept override {
            ++dialogs;
            view.ClickItem(1);
        }
        bool OpenHelpPage(const char*) noexcept override { return true; }
        bool OpenWebPage(const char* address) noexcept override {
            pages.push_back(address);
            return true;
        }
        int dialogs = 0;
        std::vector<std::string> pages;
    } host;
    HostWindow window;
    window.ui = &host;
    static HWND s_dialog = nullptr;
    const ScratchModule scratch("veltrane-dialog-host.dll", OneButtonDialog("Button"));
    HMODULE module = scratch.handle();
    auto proc = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(wParam) == 1) {
            s_dialog = dialog;
            ShellExecuteA(dialog, "open", "https://example.invalid/", nullptr, nullptr, 1);
            EndDialog(dialog, 5);
            return 1;
        }
        return 0;
    };
    EXPECT_EQ(DialogBoxParamA(module, MAKEINTRESOURCEA(7), &window, proc, 0), 5);
    EXPECT_EQ(host.dialogs, 1);
    EXPECT_EQ(host.pages, std::vector<std::string>{"https://example.invalid/"});
    EXPECT_EQ(ui.modalDialogs, 0);
    EXPECT_TRUE(ui.webPages.empty());
    EXPECT_FALSE(IsWindow(s_dialog)); // gone with the end of the box
}

} // namespace

namespace {

// A host's window that counts what reaches it; safe to call from several threads.
class CountingHost : public IHostWindow {
public:
    void RunModalDialog(IDialogView&) noexcept override { ++dialogs; }
    bool OpenHelpPage(const char*) noexcept override { return ++pages, true; }
    bool OpenWebPage(const char*) noexcept override { return ++pages, true; }

    std::atomic<int> dialogs = 0;
    std::atomic<int> pages = 0;
};

// Two pages: the first readable, the second not.
class TwoPages {
public:
    TwoPages() : size_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
        void* at =
            mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        bytes_ = at != MAP_FAILED ? static_cast<unsigned char*>(at) : nullptr;
        if (bytes_ != nullptr && mprotect(bytes_ + size_, size_, PROT_NONE) != 0) {
            munmap(bytes_, 2 * size_);
            bytes_ = nullptr;
        }
    }
    ~TwoPages() {
        if (bytes_ != nullptr) {
            munmap(bytes_, 2 * size_);
        }
    }
    TwoPages(const TwoPages&) = delete;
    TwoPages& operator=(const TwoPages&) = delete;

    unsigned char* readable() const { return bytes_; }
    unsigned char* unreadable() const { return bytes_ + size_; }

private:
    size_t size_;
    unsigned char* bytes_;
};

} // namespace

// A host passes what it has as an owner: its window system's ids, addresses of other
// things of its own. None of them faults the process, and each counts as no owner: the user
// interface in force answers, as it does for null.
TEST(DialogTest, HandlesThatAreNoHostWindowCountAsNoOwner) {
    ScriptedUserInterface ui;
    CountingHost host;
    HostWindow window;
    window.ui = &host;
    TwoPages pages;
    ASSERT_NE(pages.readable(), nullptr);
    // The record's bytes at another address; the record's first word where the readable
    // page ends, the rest beyond it.
    unsigned char* moved = pages.readable() + 64;
    std::memcpy(moved, &window, sizeof window);
    unsigned char* cut = pages.unreadable() - 8;
    std::memcpy(cut, &window, 8);

    const std::pair<const char*, HWND> cases[] = {
        {"an X11 window id", reinterpret_cast<HWND>(0x3a00007)},
        {"an aligned window id", reinterpret_cast<HWND>(0x3a00000)},
        {"the last aligned address", reinterpret_cast<HWND>(~uintptr_t{7})},
        {"memory that is not readable", pages.unreadable()},
        {"a record's bytes copied elsewhere", moved},
        {"a record cut short by memory that is not readable", cut},
    };
    const ScratchModule scratch("veltrane-dialog-foreign.dll", OneButtonDialog("Button"));
    HMODULE module = scratch.handle();
    for (const auto& [what, owner] : cases) {
        ui.helpPages.clear();
        ui.webPages.clear();
        ui.modalDialogs = 0;
        EXPECT_TRUE(OpenHelpPageFor(owner, "page.html")) << what;
        EXPECT_TRUE(OpenWebPageFor(owner, "https://example.invalid/")) << what;
        EXPECT_EQ(DialogBoxParamA(module, MAKEINTRESOURCEA(7), owner, IgnoreEverything, 0), 0)
            << what;
        ASSERT_EQ(ui.helpPages.size(), 1u) << what;
        EXPECT_EQ(ui.helpPages[0].owner, owner) << what;
        EXPECT_EQ(ui.webPages.size(), 1u) << what;
        EXPECT_EQ(ui.modalDialogs, 1) << what;
    }
    EXPECT_EQ(host.dialogs, 0);
    EXPECT_EQ(host.pages, 0);

    // The record itself, and a copy of it, are the host's.
    HostWindow copy = window;
    std::vector<HostWindow> grown(1, window);
    grown.resize(64); // moved as it grows
    for (HWND owner :
         {static_cast<HWND>(&window), static_cast<HWND>(&copy), static_cast<HWND>(grown.data())}) {
        EXPECT_TRUE(OpenHelpPageFor(owner, "page.html"));
    }
    EXPECT_EQ(host.pages, 3);
    EXPECT_EQ(ui.helpPages.size(), 1u);
}

// A host may open a page on one thread while the module's dialogs come and go on another,
// even with the handle of a dialog that is going: the owner chain is looked up without a
// race, and a dialog that is gone counts as no owner.
TEST(DialogTest, OwnersAreLookedUpSafelyFromAnotherThread) {
    ScriptedUserInterface ui; // only the opening thread reaches it
    CountingHost host;
    HostWindow window;
    window.ui = &host;
    std::atomic<HWND> current = nullptr;
    std::atomic<bool> done = false;
    std::thread opener([&] {
        while (!done) {
            OpenWebPageFor(current.load(), "https://example.invalid/");
        }
    });
    for (int i = 0; i < 20000; ++i) {
        Window* dialog = NewDialog(16, 16, &window);
        current = dialog->Handle();
        DestroyDialog(dialog);
    }
    done = true;
    opener.join();
    EXPECT_TRUE(OpenWebPageFor(&window, "https://example.invalid/"));
    EXPECT_GT(host.pages, 0);
}
