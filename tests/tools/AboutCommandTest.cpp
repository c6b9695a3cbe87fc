// veltrane about, over the real module: what it prints, the preference it stores, the
// picture it draws and the pages it would open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "AboutCommand.h"
#include "HostError.h"
#include "ModuleLoader.h"
#include "PngIo.h"
#include "support/RegistryFolders.h"

namespace veltrane::host {
namespace {

namespace fs = std::filesystem;

// Nobody is at a display in these tests: pages are printed, not opened.
class NoDisplay {
public:
    NoDisplay() {
        for (int i = 0; i < 2; ++i) {
            if (const char* value = std::getenv(kNames[i])) {
                saved_[i] = value;
            }
            ::unsetenv(kNames[i]);
        }
    }
    ~NoDisplay() {
        for (int i = 0; i < 2; ++i) {
            if (saved_[i]) {
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
            }
        }
    }

private:
    static constexpr const char* kNames[2] = {"DISPLAY", "WAYLAND_DISPLAY"};
    std::optional<std::string> saved_[2];
};

AboutOptions WithKnobs(const std::string& knobs) {
    AboutOptions options;
    options.knobs = knobs;
    return options;
}

AboutOptions WithPng(const std::string& png) {
    AboutOptions options;
    options.png = png;
    return options;
}

// Each run loads the module afresh, as each run of the program does.
std::string RunAbout(const AboutOptions& options) {
    const ModuleLoader module(VELTRANE_MODULE_PATH);
    std::ostringstream out;
    ShowAboutBox(module.library(), options, out);
    return out.str();
}

TEST(AboutCommandTest, PrintsTitleVersionAndPreference) {
    test::RegistryFolders registry;
    EXPECT_EQ(RunAbout({}), "Quorvel 3D Veltrane for Premiere\nVersion 1.0\n"
                            "Drag knobs vertically: no\n");
}

TEST(AboutCommandTest, KnobsOptionStoresThePreference) {
    test::RegistryFolders registry;
    EXPECT_NE(RunAbout(WithKnobs("yes")).find("Drag knobs vertically: yes (stored)"),
              std::string::npos);
    EXPECT_NE(RunAbout({}).find("Drag knobs vertically: yes\n"), std::string::npos);
    EXPECT_NE(RunAbout(WithKnobs("no")).find("Drag knobs vertically: no (stored)"),
              std::string::npos);
    EXPECT_NE(RunAbout({}).find("Drag knobs vertically: no\n"), std::string::npos);
    EXPECT_THROW(RunAbout(WithKnobs("maybe")), HostError);
}

TEST(AboutCommandTest, DrawsTheBoxWhereTheUserAsked) {
    test::RegistryFolders registry;
    const fs::path folder = fs::path(registry.root()) / "pictures";
    fs::create_directories(folder);
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const std::string printed = RunAbout(WithPng("about.png"));
    fs::current_path(before);
    EXPECT_NE(printed.find("About box drawn to " + (folder / "about.png").string()),
              std::string::npos)
        << printed;
    const BgraImage picture = ReadPng((folder / "about.png").string());
    EXPECT_GT(picture.width, 200);
    EXPECT_GT(picture.height, 150);
}

// One rule for every PNG output: the folders are made, as render makes them; a name not
// ending in .png is refused before anything is drawn, as render refuses it.
TEST(AboutCommandTest, ThePictureFollowsTheRuleOfEveryPngOutput) {
    test::RegistryFolders registry;
    const fs::path folder = fs::path(registry.root()) / "pictures";
    const fs::path nested = folder / "new" / "dir" / "about.png";
    RunAbout(WithPng(nested.string()));
    EXPECT_GT(ReadPng(nested.string()).width, 200);

    const fs::path jpeg = folder / "fresh" / "about.jpg";
    try {
        RunAbout(WithPng(jpeg.string()));
        ADD_FAILURE() << "a .jpg name was drawn into";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("must end in .png"), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(fs::exists(jpeg.parent_path())) << "nothing is made for a refused name";

    // A file in the way of the folders is an error.
    std::ofstream(folder / "plain") << "x";
    EXPECT_THROW(RunAbout(WithPng((folder / "plain" / "a.png").string())), HostError);
}

// The box goes on when the registry refuses the value, as the system's does; the host reads
// the value back and fails naming the value's file and the system's reason.
TEST(AboutCommandTest, AKnobSettingThatCannotBeStoredIsAnError) {
    struct Case {
        const char* what;
        std::function<std::string(const fs::path&)> hive; // makes the obstacle, names the hive
        std::string reason;
    };
    const Case cases[] = {
        {"a hive under a regular file",
         [](const fs::path& root) {
             std::ofstream(root / "plain") << "x";
             return (root / "plain" / "registry").string();
         },
         "Not a directory"},
        {"a folder at the value's name",
         [](const fs::path& root) {
             fs::create_directories(root / "hive" / "software" / "quorvel" / "common" /
                                    "knobs drag vertical.value");
             return (root / "hive").string();
         },
         "Is a directory"},
    };
    for (const Case& c : cases) {
        test::RegistryFolders registry;
        const std::string hive = c.hive(registry.root());
        ::setenv("VELTRANE_REGISTRY_USER", hive.c_str(), 1);
        try {
            RunAbout(WithKnobs("yes"));
            ADD_FAILURE() << c.what << ": reported as stored";
        } catch (const HostError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(hive + "/software/quorvel/common/knobs drag vertical.value\": " +
                                   c.reason),
                      std::string::npos)
                << c.what << ": " << message;
        }
        EXPECT_NE(RunAbout({}).find("Drag knobs vertically: no\n"), std::string::npos) << c.what;
    }
}

TEST(AboutCommandTest, HelpAndLinkSayWhatTheyWouldOpen) {
    test::RegistryFolders registry;
    NoDisplay noDisplay;
    AboutOptions options;
    options.openHelp = true;
    options.openWebPage = true;
    const std::string printed = RunAbout(options);
    const std::string moduleFolder = fs::path(VELTRANE_MODULE_PATH).parent_path().string();
    EXPECT_NE(printed.find("Would open the help page: " + moduleFolder +
                           "/D3DVeltranePremiere.chm/about.html\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Would open the web page: https://www.quorvel.example/\n"),
              std::string::npos)
        << printed;
}

} // namespace
} // namespace veltrane::host
