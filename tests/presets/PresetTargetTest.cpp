// The saver writing to whatever stands at the chosen path: a regular file is replaced whole
// or left as it was, a device or pipe is written into and stays what it is, a link stays a
// link while the file it leads to takes the preset, a folder is refused. Device nodes are
// made in the test's folder, never taken from /dev.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "presets/CPresetSaver.h"
#include "presets/CountingLibrary.h"
#include "presets/PresetTestFiles.h"
#include "support/ScriptedUserInterface.h"

#ifndef _WIN32
#include "support/PipeReader.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using test::CountingLibrary;
using test::ReadBytes;
using test::ScriptedUserInterface;
using test::TempFolder;
using test::WriteBytes;

constexpr int kCarpet = 7;
constexpr const char* kSaveError = "Sorry, can't save preset.\nPossible reason: access denied or "
                                   "disk is full.";
constexpr const char* kXmlStart = "<?xml";

class PresetTargetTest : public ::testing::Test {
protected:
    void TearDown() override { saver->Release(); }

    // Saves a record with one parameter to `path` through the dialog; the saver's answer.
    // `message` is the one message box shown, or empty.
    int Save(const std::string& path, std::string& message) {
        ui.messages.clear();
        ui.AnswerNextDialog(path);
        PresetRecord record = test::NamedRecord("Target", "", "");
        record.entries[0] = test::FloatEntry(0.5f);
        record.count = 1;
        const int answer = saver->Save(nullptr, &library, kCarpet, &record);
        message = ui.messages.empty() ? "" : ui.messages.back().text;
        return answer;
    }
    static bool IsPreset(const std::string& path) { return ReadBytes(path).starts_with(kXmlStart); }

    ScriptedUserInterface ui;
    CountingLibrary library;
    TempFolder folder;
    CPresetSaver* saver = new CPresetSaver();
};

// A file that was there is replaced by the whole preset or left as it was, and keeps its
// name alone in the folder.
TEST_F(PresetTargetTest, ReplacesARegularFileWholeAndRefusesAFolder) {
    const std::string file = folder.Path("old.fxpvlth");
    WriteBytes(file, "old");
    std::string message;
    EXPECT_EQ(Save(file, message), 0);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(IsPreset(file));

    const std::string sub = folder.Path("folder.fxpvlth");
    fs::create_directory(sub);
    EXPECT_EQ(Save(sub, message), 1);
    EXPECT_EQ(message, kSaveError);
    EXPECT_TRUE(fs::is_directory(sub));
    EXPECT_TRUE(fs::is_empty(sub));
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(file).parent_path()),
                            fs::directory_iterator()),
              2);
}

#ifdef _WIN32

// A reserved name opens the device in any folder, whatever its case and extension: the
// preset goes into it, no file of that name is made, and nothing is renamed over it.
TEST_F(PresetTargetTest, WritesIntoAReservedDeviceName) {
    for (const std::string name : {"NUL", "nul.txt", "Nul.fxpvlth"}) {
        std::string message;
        EXPECT_EQ(Save(folder.Path(name), message), 0) << name;
        EXPECT_EQ(message, "") << name;
    }
    EXPECT_TRUE(fs::is_empty(fs::path(folder.Path("x")).parent_path()));
}

#else

// The folder's entries other than the ones the case made: a temporary file left behind.
int EntryCount(const std::string& folder) {
    return static_cast<int>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST_F(PresetTargetTest, WritesIntoADeviceAndSaysWhenItIsFull) {
    const std::string null = folder.Path("null.fxpvlth");
    const std::string full = folder.Path("full.fxpvlth");
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "device nodes cannot be made here: " << std::strerror(errno);
    }
    std::string message;
    EXPECT_EQ(Save(null, message), 0);
    EXPECT_EQ(message, "");
    EXPECT_EQ(Save(full, message), 1);
    EXPECT_EQ(message, kSaveError);
    EXPECT_TRUE(fs::is_character_file(null));
    EXPECT_TRUE(fs::is_character_file(full));
    EXPECT_EQ(EntryCount(fs::path(null).parent_path()), 2);
}

TEST_F(PresetTargetTest, GivesAPipesReaderTheWholePreset) {
    const std::string pipe = folder.Path("pipe.fxpvlth");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    std::atomic<bool> done{false};
    auto read = std::async(std::launch::async, [&] { return test::ReadPipe(pipe, done); });
    std::string message;
    EXPECT_EQ(Save(pipe, message), 0);
    done = true;
    EXPECT_TRUE(read.get().starts_with(kXmlStart));
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// A chain of links, and a link that leads nowhere yet: the links stay, the file at the end
// takes the preset (made where it was missing).
TEST_F(PresetTargetTest, KeepsLinksAndWritesTheFileTheyLeadTo) {
    fs::create_directory(folder.Path("real"));
    WriteBytes(folder.Path("real/old.fxpvlth"), "old");
    fs::create_symlink("real/old.fxpvlth", folder.Path("link.fxpvlth"));
    fs::create_symlink(folder.Path("link.fxpvlth"), folder.Path("chain.fxpvlth"));
    fs::create_symlink("real/new.fxpvlth", folder.Path("dangling.fxpvlth"));
    for (const std::string name : {"chain.fxpvlth", "dangling.fxpvlth"}) {
        std::string message;
        EXPECT_EQ(Save(folder.Path(name), message), 0) << name;
        EXPECT_TRUE(fs::is_symlink(folder.Path(name))) << name;
    }
    EXPECT_TRUE(fs::is_symlink(folder.Path("link.fxpvlth")));
    EXPECT_TRUE(IsPreset(folder.Path("real/old.fxpvlth")));
    EXPECT_TRUE(IsPreset(folder.Path("real/new.fxpvlth")));
    EXPECT_EQ(EntryCount(folder.Path("real")), 2);
}

// A replaced file keeps its permission bits; a read-only one is replaced only by whoever
// may write it anyway (root), as with a shell's ">".
TEST_F(PresetTargetTest, KeepsThePermissionBitsOfTheFileItReplaces) {
    for (const mode_t mode : {mode_t{0640}, mode_t{0444}}) {
        const std::string file = folder.Path("mode" + std::to_string(mode) + ".fxpvlth");
        WriteBytes(file, "old");
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        const bool writable = access(file.c_str(), W_OK) == 0;
        std::string message;
        EXPECT_EQ(Save(file, message), writable ? 0 : 1) << mode;
        EXPECT_EQ(writable ? IsPreset(file) : ReadBytes(file) == "old", true) << mode;
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
    }
}

// A replaced file also keeps its owner and group where the writer may hand them on (root),
// as writing into it would have kept them.
TEST_F(PresetTargetTest, KeepsTheOwnerOfTheFileItReplacesWhenRunAsRoot) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another owner";
    }
    constexpr uid_t kNobody = 65534;
    const std::string file = folder.Path("owned.fxpvlth");
    WriteBytes(file, "old");
    ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    std::string message;
    EXPECT_EQ(Save(file, message), 0);
    EXPECT_TRUE(IsPreset(file));
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_gid, kNobody);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// A path that names one of the process's own descriptors is written through it, as
// "cat file > /dev/stdout" would: where the descriptor's offset stands after a shell's ">",
// at the end after ">>"; the file is never truncated or renamed over, and a closed
// descriptor is a failed save that creates nothing.
TEST_F(PresetTargetTest, WritesThroughADescriptorOfTheProcess) {
    std::string message;
    ASSERT_EQ(Save(folder.Path("reference.fxpvlth"), message), 0);
    const std::string preset = ReadBytes(folder.Path("reference.fxpvlth"));
    struct Case {
        const char* name;
        bool append;          // opened as ">>" would, else as ">" followed by a first line
        const char* spelling; // printf form of the path, or "link" for a link to /dev/fd/N
    };
    const Case cases[] = {
        {"appended", true, "/dev/fd/%d"},
        {"after a first line", false, "/proc/self/fd/%d"},
        {"own pid", false, "/proc/%2$d/fd/%1$d"},
        {"through a link", true, "link"},
    };
    for (const Case& c : cases) {
        const std::string log = folder.Path(std::string(c.name) + ".log");
        WriteBytes(log, c.append ? "LINE1\n" : "stale text, truncated by the shell\n");
        const int fd = open(log.c_str(), O_WRONLY | O_CLOEXEC | (c.append ? O_APPEND : O_TRUNC));
        ASSERT_GE(fd, 0);
        if (!c.append) {
            ASSERT_EQ(write(fd, "LINE1\n", 6), 6);
        }
        struct stat before {};
        ASSERT_EQ(fstat(fd, &before), 0);
        char path[128];
        std::snprintf(path, sizeof path, c.spelling, fd, static_cast<int>(getpid()));
        std::string target = path;
        if (target == "link") {
            target = folder.Path(std::string(c.name) + ".fxpvlth");
            fs::create_symlink("/dev/fd/" + std::to_string(fd), target);
        }
        EXPECT_EQ(Save(target, message), 0) << c.name;
        ASSERT_EQ(write(fd, "footer\n", 7), 7);
        close(fd);
        struct stat after {};
        ASSERT_EQ(stat(log.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name << ": renamed over";
        EXPECT_EQ(ReadBytes(log), "LINE1\n" + preset + "footer\n") << c.name;
    }
    const int closed = open(folder.Path("reference.fxpvlth").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(closed, 0);
    close(closed);
    const int entries = EntryCount(folder.Path("."));
    EXPECT_EQ(Save("/dev/fd/" + std::to_string(closed), message), 1);
    EXPECT_EQ(message, kSaveError);
    EXPECT_EQ(EntryCount(folder.Path(".")), entries);
}

// A write cut short (here by a file-size limit, as a full disk would) leaves the old file
// whole and no part of the new one beside it.
TEST_F(PresetTargetTest, AWriteCutShortLeavesTheOldFileWhole) {
    const std::string file = folder.Path("kept.fxpvlth");
    const std::string old(40, 'o');
    WriteBytes(file, old);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{64, limit.rlim_max};
    const auto previous = signal(SIGXFSZ, SIG_IGN); // a short write instead of the signal
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    const int answer = Save(file, message);
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(message, kSaveError);
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_EQ(EntryCount(fs::path(file).parent_path()), 1);
}

#endif

} // namespace
} // namespace veltrane
