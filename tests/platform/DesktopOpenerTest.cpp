// The desktop default opens pages only where a person could see them, and never waits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/DesktopUserInterface.h"

namespace {

using veltrane::platform::DesktopUserInterface;
namespace fs = std::filesystem;

// Records an environment variable when built, and when destroyed puts it back or unsets it if it
// was absent, so a test's changes to DISPLAY or PATH do not reach later tests.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) {
            saved_ = value;
        }
    }
    ~SavedVariable() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Kept as given, not copied: the string must live as long as this object, as the literals used
    // here do.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DesktopOpenerTest, WithoutADisplayNothingOpens) {
    SavedVariable display("DISPLAY");
    SavedVariable wayland("WAYLAND_DISPLAY");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    DesktopUserInterface ui;
    EXPECT_FALSE(ui.OpenHelpPage(nullptr, "/tmp/page.html"));
    EXPECT_FALSE(ui.OpenWebPage(nullptr, "https://www.quorvel.example/"));
}

// With a display, the opener on PATH gets the page as one argument, whatever bytes it holds.
TEST(DesktopOpenerTest, TheOpenerGetsThePageAsOneArgument) {
    SavedVariable display("DISPLAY");
    SavedVariable path("PATH");
    const fs::path folder =
        fs::temp_directory_path() / ("veltrane-opener-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path record = folder / "opened.txt";
    fs::remove(record);
    {
        std::ofstream opener(folder / "xdg-open");
        // printf '%s' writes the first argument with no newline added, so the record can be
        // compared with the page byte for byte.
        opener << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << "'\n";
    }
    // owner_all includes execute, so the script can run as a program found on PATH.
    fs::permissions(folder / "xdg-open", fs::perms::owner_all);
    ::setenv("DISPLAY", ":99", 1);
    ::setenv("PATH", (folder.string() + ":/usr/bin:/bin").c_str(), 1);

    // Spaces, a semicolon, a command substitution and quotes would split or run if the page went
    // through a shell; the record matches only if it arrived as one unchanged argument.
    const std::string page = "/tmp/a page; $(touch x) \"quoted\".html#top";
    DesktopUserInterface ui;
    ASSERT_TRUE(ui.OpenHelpPage(nullptr, page.c_str()));
    // The opener runs in the background: wait a little for its record.
    std::string opened;
    // Up to 200 tries 10 ms apart, about two seconds in all.
    for (int tries = 0; tries < 200 && opened != page; ++tries) {
        std::ifstream in(record);
        opened.assign(std::istreambuf_iterator<char>(in), {});
        if (opened != page) {
            ::usleep(10000);
        }
    }
    EXPECT_EQ(opened, page);

    ::setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(ui.OpenWebPage(nullptr, "https://www.quorvel.example/"));
    fs::remove_all(folder);
}

} // namespace
