// Our resource compiler on scripts it must refuse, and on one it reads: it says which line
// it could not read and writes nothing then.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Platform.h"
#include "platform/ResourceFormat.h"

namespace {

using namespace veltrane::platform;
namespace fs = std::filesystem;

class ResourceScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the process id, so two test programs running at once do not
        // share files.
        folder_ = fs::temp_directory_path() / ("veltrane-rc-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Compiles `script`; answers the exit status and leaves the compiler's message in
    // `message`.
    int Compile(const std::string& script, std::string& message) {
        // Each call overwrites the previous script in the same folder.
        std::ofstream(folder_ / "test.rc") << script;
        const fs::path compiler = fs::read_symlink("/proc/self/exe").parent_path() / "rescomp";
        // The compiler's standard error is redirected into a file, and only the first line of that
        // file is read back as the message.
        const std::string command = compiler.string() + " " + (folder_ / "test.rc").string() + " " +
                                    output().string() + " 2>" + (folder_ / "message").string();
        const int status = std::system(command.c_str());
        std::ifstream in(folder_ / "message");
        std::getline(in, message);
        // A compiler killed by a signal gives -1, which no exit status can equal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path output() const { return folder_ / "out.dll"; }

    fs::path folder_;
};

TEST_F(ResourceScriptTest, RefusesWhatItCannotRead) {
    struct Case {
        const char* script;
        const char* line;
    };
    const Case cases[] = {
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  BUTTON \"x\", 1, 0, 0, 1, 1\nEND\n", "line 3"},
        {"1 DIALOGEX 0, 0, 10, 10\nSTYLE WS_NOTHING\n", "line 2"},
        {"1 DIALOGEX 0, 0, 10\n", "line 1"},
        {"1 DIALOGEX 0, 0, 10, 10\nCAPTION \"open\n", "line 2"},
        {"1 ICON \"a.ico\"\n", "line 1"},
        {"1 BITMAP \"missing.bmp\"\n", "missing.bmp"},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n", "without END"},
    };
    // Every case must exit with 1 and name its line. No out.dll may exist after it, and because
    // all cases share one folder, an output left by one case would also fail the cases after it.
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(Compile(c.script, message), 1) << c.script;
        EXPECT_NE(message.find(c.line), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(output())) << c.script;
    }
}

TEST_F(ResourceScriptTest, ReadsControlsAndStyles) {
    std::string message;
    // The script mixes an include, comments, a hexadecimal style joined with '|', doubled quotes
    // inside the caption and a comment after a control.
    ASSERT_EQ(Compile("#include <windows.h>\n// a comment\n"
                      "5 DIALOGEX 1, 2, 30, 40\n"
                      "STYLE WS_POPUP | 0x10\nCAPTION \"Say \"\"hi\"\"\"\nFONT 8, \"x\"\nBEGIN\n"
                      "  LTEXT \"t\", -1, 1, 2, 3, 4\n"
                      "  CONTROL \"\", 7, \"My Class\", WS_TABSTOP, 5, 6, 7, 8 // end\n"
                      "END\n",
                      message),
              0)
        << message;
    HMODULE module = LoadLibraryA(output().c_str());
    ASSERT_NE(module, nullptr);
    const auto dialog = ParseDialog(FindResourceData(module, kResourceDialog, 5));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->caption, "Say \"hi\"");
    // WS_POPUP is 0x80000000, joined here with the 0x10 written in the script.
    EXPECT_EQ(dialog->style, 0x80000010u);
    EXPECT_EQ(dialog->width, 30);
    ASSERT_EQ(dialog->items.size(), 2u);
    EXPECT_EQ(dialog->items[0].className, "Static");
    // An id of -1 is kept as given.
    EXPECT_EQ(dialog->items[0].id, -1);
    EXPECT_EQ(dialog->items[1].className, "My Class");
    // A CONTROL receives WS_VISIBLE and WS_CHILD (0x40000000) on top of the style the script
    // names.
    EXPECT_EQ(dialog->items[1].style, WS_TABSTOP | WS_VISIBLE | 0x40000000u);
    EXPECT_EQ(dialog->items[1].height, 8);
}

} // namespace
