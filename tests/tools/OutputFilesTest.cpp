#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "HostError.h"
#include "OutputFiles.h"
#include "ReplacementFile.h"
#include "TargetFolders.h"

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

// Another run that ends removes the empty folders it made, perhaps just after this run checked
// or made the same ones: the write made afterwards makes them again, notes them, and a failure
// after that removes them as it removes every folder the run made.
TEST(OutputFilesTest, AFolderAnotherRunRemovedIsMadeAgainWhenWritten) {
    struct Case {
        const char* name;
        bool madeByThisRun; // else it stood when this run checked it
    };
    for (const Case& c : {Case{"made", true}, Case{"checked", false}}) {
        SCOPED_TRACE(c.name);
        const fs::path dir = TestFolder(std::string("remade-") + c.name);
        const fs::path frame = dir / "a" / "b" / "f.png";
        if (!c.madeByThisRun) {
            fs::create_directories(frame.parent_path());
        }
        OutputFiles outputs;
        outputs.MakeParentDirectory(frame.string());
        fs::remove_all(dir / "a"); // the other run's clean-up
        EXPECT_THROW(ReplacementFile(frame.string(), "output"), HostError)
            << "without the run's record the folder stays gone";

        {
            ReplacementFile file(frame.string(), "output", &outputs);
            file.Write("png", 3);
            file.Commit();
        }
        EXPECT_TRUE(fs::is_regular_file(frame));

        fs::remove_all(dir / "a");
        { ReplacementFile abandoned(frame.string(), "output", &outputs); }
        EXPECT_TRUE(fs::is_directory(frame.parent_path()));
        outputs.RemoveEmptyFolders();
        EXPECT_FALSE(fs::exists(dir / "a")) << "folders made again are the run's to remove";
        fs::remove_all(dir);
    }
}

// A folder that a link leads to is not the run's to make, neither up front nor when a write finds
// it gone (another run removed it after this run checked it): the write fails instead, and the
// link stays as it was.
TEST(OutputFilesTest, AFolderALinkLeadsToIsNeverMade) {
    struct Case {
        const char* name;
        bool stoodAtTheCheck;
    };
    for (const Case& c : {Case{"missing", false}, Case{"removed after the check", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path dir = TestFolder("link-target");
        const fs::path frame = dir / "o" / "f.png";
        fs::create_directories(frame.parent_path());
        fs::create_symlink("../nowhere/x.png", frame);
        OutputFiles outputs;
        if (c.stoodAtTheCheck) {
            fs::create_directories(dir / "nowhere");
            PrepareOutput(frame.string(), "output", outputs);
            fs::remove_all(dir / "nowhere");
        } else {
            EXPECT_THROW(PrepareOutput(frame.string(), "output", outputs), HostError);
        }
        EXPECT_THROW(ReplacementFile(frame.string(), "output", &outputs), HostError);
        EXPECT_FALSE(fs::exists(dir / "nowhere"));
        EXPECT_TRUE(fs::is_symlink(frame));
        outputs.RemoveEmptyFolders();
        fs::remove_all(dir);
    }
}

// A folder of the name given that is a link leading nowhere ("dl -> nowhere") is not made
// either, at any depth of the name, and the refusal says so, not "File exists"; a link that
// leads round in a loop is refused with its own reason.
TEST(OutputFilesTest, AFolderThatIsALinkLeadingNowhereIsRefusedNamingTheLink) {
    const fs::path dir = TestFolder("dangling");
    fs::create_symlink("nowhere", dir / "dl");
    fs::create_symlink("loop", dir / "loop");
    const std::string folder = (dir / "dl").string();
    struct Case {
        std::string file;
        std::string refusal;
    };
    const Case cases[] = {
        {folder + "/f%d.png",
         "cannot create directory " + folder + ": it is a link to a missing folder (nowhere)"},
        {folder + "/sub/f%d.png", "cannot create directory " + folder + "/sub: " + folder +
                                      " is a link to a missing folder (nowhere)"},
        {(dir / "loop" / "f%d.png").string(),
         "cannot create directory " + (dir / "loop").string() + ": " + std::strerror(ELOOP)},
    };
    for (const Case& c : cases) {
        OutputFiles outputs;
        try {
            outputs.MakeParentDirectory(c.file);
            ADD_FAILURE() << "made " << c.file;
        } catch (const HostError& error) {
            EXPECT_EQ(std::string(error.what()), c.refusal);
        }
        EXPECT_FALSE(outputs.RemakeFolderOf(c.file)) << c.file;
        outputs.RemoveEmptyFolders();
        EXPECT_FALSE(fs::exists(dir / "nowhere")) << c.file;
        EXPECT_TRUE(fs::is_symlink(dir / "dl")) << c.file;
    }
    fs::remove_all(dir);
}

TEST(OutputFilesTest, AFolderNoFileCanBeCreatedInIsRefusedUpFront) {
    const fs::path dir = TestFolder("readonly");
    OutputFiles outputs;
    EXPECT_NO_THROW(PrepareOutput((dir / "f.png").string(), "output", outputs));
    EXPECT_NO_THROW(CheckWritableFolder((dir / "f.png").string()));
    EXPECT_TRUE(fs::is_empty(dir)) << "the probe leaves nothing behind";

    // A read-only folder stops only ordinary users; a read-only file system stops root too.
    fs::path locked = dir / "locked";
    fs::create_directory(locked);
    chmod(locked.c_str(), 0555);
    if (geteuid() == 0) {
        locked = "/sys";
    }
    try {
        PrepareOutput((locked / "f_%04d.png").string(), "output", outputs);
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
