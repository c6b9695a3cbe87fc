#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HostError.h"
#include "OutputFiles.h"

namespace veltrane::host {
namespace {

namespace fs = std::filesystem;

TEST(OutputFilesTest, DiscardTakesBackOnlyWhatTheRunMade) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("veltrane-outputs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir / "old");
    std::ofstream(dir / "old" / "kept.png") << "not ours";

    OutputFiles outputs;
    const fs::path frame = dir / "a" / "b" / "c" / "f.png";
    outputs.MakeParentDirectory(frame.string());
    outputs.MakeParentDirectory((dir / "old" / "x.png").string());
    ASSERT_TRUE(fs::is_directory(frame.parent_path()));
    std::ofstream(frame) << "ours";
    outputs.AddFile(frame.string());
    std::ofstream(dir / "a" / "other.txt") << "written by someone else meanwhile";
    EXPECT_THROW(outputs.MakeParentDirectory((dir / "old" / "kept.png" / "y.png").string()),
                 HostError);

    outputs.Discard();
    EXPECT_FALSE(fs::exists(dir / "a" / "b")) << "created and empty again";
    EXPECT_TRUE(fs::exists(dir / "a" / "other.txt")) << "a folder holding another file stays";
    EXPECT_TRUE(fs::exists(dir / "old" / "kept.png"));
    fs::remove_all(dir);
}

} // namespace
} // namespace veltrane::host
