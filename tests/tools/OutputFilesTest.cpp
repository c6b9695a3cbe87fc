#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "HostError.h"
#include "OutputFiles.h"

namespace veltrane::host {
namespace {

namespace fs = std::filesystem;

fs::path TestFolder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() /
                         ("veltrane-outputs-" + name + "-" +
                          std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// After a failure only folders the run created and left empty go; every file stays, the
// run's finished ones and everything that was there before.
TEST(OutputFilesTest, CleanUpRemovesOnlyEmptyFoldersTheRunMade) {
    const fs::path dir = TestFolder("cleanup");
    fs::create_directories(dir / "old");
    std::ofstream(dir / "old" / "kept.png") << "not ours";

    OutputFiles outputs;
    const fs::path frame = dir / "a" / "b" / "c" / "f.png";
    outputs.MakeParentDirectory(frame.string());
    outputs.MakeParentDirectory((dir / "old" / "x.png").string());
    outputs.MakeParentDirectory((dir / "e" / "f" / "sheet.png").string());
    ASSERT_TRUE(fs::is_directory(frame.parent_path()));
    std::ofstream(frame) << "ours";
    outputs.AddFile(frame.string());
    EXPECT_EQ(outputs.FileCount(), 1);
    EXPECT_THROW(outputs.MakeParentDirectory((dir / "old" / "kept.png" / "y.png").string()),
                 HostError);

    outputs.RemoveEmptyFolders();
    EXPECT_TRUE(fs::exists(frame)) << "a finished file stays";
    EXPECT_FALSE(fs::exists(dir / "e")) << "created and still empty";
    EXPECT_TRUE(fs::exists(dir / "old" / "kept.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    fs::remove_all(dir);
}

// A failed write with several render threads (a full disk) may strike frames in the middle
// while later ones finish: what is kept is a run from the first frame, as one thread would
// have left, and the count says how many. Files that are no frames stay.
TEST(OutputFilesTest, AfterAFailureTheFramesKeptAreARunFromTheFirst) {
    struct Case {
        std::vector<int> finished; // in the order the threads finished them
        std::vector<int> kept;
    };
    const Case cases[] = {
        {{0, 3}, {0}}, {{3, 0, 1, 5}, {0, 1}}, {{2, 1}, {}}, {{0, 1, 2}, {0, 1, 2}}, {{}, {}},
    };
    for (const Case& c : cases) {
        const fs::path dir = TestFolder("run");
        OutputFiles outputs;
        std::ofstream(dir / "sheet.png") << "sheet";
        outputs.AddFile((dir / "sheet.png").string());
        for (const int frame : c.finished) {
            const fs::path path = dir / ("f_" + std::to_string(frame) + ".png");
            std::ofstream(path) << "frame";
            outputs.AddFile(path.string(), frame);
        }
        outputs.KeepLeadingFrames();
        std::vector<int> left;
        for (int frame = 0; frame < 8; ++frame) {
            if (fs::exists(dir / ("f_" + std::to_string(frame) + ".png"))) {
                left.push_back(frame);
            }
        }
        EXPECT_EQ(left, c.kept) << "finished " << testing::PrintToString(c.finished);
        EXPECT_EQ(outputs.FileCount(), static_cast<int>(c.kept.size()) + 1);
        EXPECT_TRUE(fs::exists(dir / "sheet.png"));
        fs::remove_all(dir);
    }
}

TEST(OutputFilesTest, AFolderNoFileCanBeCreatedInIsRefusedUpFront) {
    const fs::path dir = TestFolder("readonly");
    OutputFiles outputs;
    EXPECT_NO_THROW(outputs.MakeParentDirectory((dir / "f.png").string()));
    EXPECT_NO_THROW(CheckWritableFolder(dir));
    EXPECT_TRUE(fs::is_empty(dir)) << "the probe leaves nothing behind";

    // A read-only folder stops only ordinary users; a read-only file system stops root too.
    fs::path locked = dir / "locked";
    fs::create_directory(locked);
    chmod(locked.c_str(), 0555);
    if (geteuid() == 0) {
        locked = "/sys";
    }
    try {
        outputs.MakeParentDirectory((locked / "f_%04d.png").string());
        ADD_FAILURE() << "no refusal for " << locked;
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot write files in " + locked.string()),
                  std::string::npos)
            << error.what();
    }
    chmod((dir / "locked").c_str(), 0755);
    fs::remove_all(dir);
}

} // namespace
} // namespace veltrane::host
