// The demo renders into out/, where the README's examples also put the user's own frames,
// sheets and presets: it replaces only the folders it writes, one per effect.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ChildProcess.h"

namespace veltrane::host {
namespace {

namespace fs = std::filesystem;

TEST(DemoScriptTest, ReplacesItsOwnFoldersAndLeavesTheUsersFilesInOut) {
    const fs::path out = fs::temp_directory_path() / ("veltrane-demo-" + std::to_string(getpid()));
    fs::remove_all(out);
    fs::create_directories(out / "mine");
    fs::create_directories(out / "3d_twist" / "preset_99");
    std::ofstream(out / "twist.fxpvltm") << "a preset of the user's";
    std::ofstream(out / "mine" / "frame_0000.png") << "a frame of the user's";
    std::ofstream(out / "3d_twist" / "preset_99" / "frame_0000.png") << "a stale demo frame";

    // The smallest pictures and two frames: the test is of what the script touches.
    const std::string command = "DEMO_SIZE=4x3 DEMO_FRAMES=2 bash '" VELTRANE_SOURCE_DIR
                                "/scripts/render-demo.sh' '" VELTRANE_TOOL_PATH "' '" +
                                out.string() + "' 2>'" + (out.string() + ".log") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << test::FileText(out.string() + ".log");

    EXPECT_EQ(test::FileText(out / "twist.fxpvltm"), "a preset of the user's");
    EXPECT_EQ(test::FileText(out / "mine" / "frame_0000.png"), "a frame of the user's");
    EXPECT_FALSE(fs::exists(out / "3d_twist" / "preset_99")) << "the demo's own folder is renewed";
    int effects = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        if (fs::exists(entry.path() / "sheet.png")) {
            ++effects;
            EXPECT_TRUE(fs::exists(entry.path() / "default" / "frame_0001.png")) << entry.path();
            EXPECT_TRUE(fs::exists(entry.path() / "preset_00_sheet.png")) << entry.path();
        }
    }
    EXPECT_EQ(effects, 13);
    fs::remove_all(out);
    fs::remove(out.string() + ".log");
}

} // namespace
} // namespace veltrane::host
