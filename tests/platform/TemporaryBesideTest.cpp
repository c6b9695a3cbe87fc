// The temporary file beside an output: its name fits where the target's does and carries the
// target's key; a clean-up removes only regular files of that key whose writer is gone, in
// this process or another; the module's writer cleans its own target's leftovers.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/OutputFile.h"
#include "platform/TemporaryBeside.h"
#include "support/ExitingChild.h"

namespace veltrane::platform {
namespace {

namespace fs = std::filesystem;

// "é" is two bytes in UTF-8: a run of them puts a character across any even cut.
std::string Repeat(const std::string& text, size_t times) {
    std::string result;
    for (size_t i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// Appended in turn: GCC 12 warns wrongly (-Wrestrict) where a literal is put before a
// temporary string.
std::string Cat(std::initializer_list<std::string> parts) {
    std::string result;
    for (const std::string& part : parts) {
        result += part;
    }
    return result;
}

bool IsUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if ((lead & 0xC0) == 0x80 || i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

class TemporaryBesideTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("veltrane-temporary-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

// Every target name up to the longest legal one gets a temporary file in the same folder,
// short, hidden, cut on a character boundary and carrying the target's key.
TEST_F(TemporaryBesideTest, TheNameFitsAndCarriesTheTargetsKey) {
    const std::string names[] = {
        "a.png",
        std::string(255, 'x'),
        Cat({"a", Repeat("\xC3\xA9", 125), ".png"}), // 255 bytes, "é" across the stem's cut
        Repeat("\xE2\x82\xAC", 83) + ".png",         // three-byte characters, "€"
        Repeat("\xF0\x9F\x8E\x9E", 62) + ".png",     // four-byte characters
        ".hidden",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string temporary;
        const int fd = CreateLockedTemporary(Path(name), temporary);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        close(fd);
        const fs::path path(temporary);
        EXPECT_EQ(path.parent_path(), dir_);
        const std::string file = path.filename().string();
        EXPECT_LE(file.size(), 60u);
        EXPECT_EQ(file.front(), '.');
        EXPECT_TRUE(IsUtf8(file)) << file;
        ASSERT_TRUE(TemporaryKeyOfFile(file).has_value()) << file;
        EXPECT_EQ(*TemporaryKeyOfFile(file), TemporaryKeyOf(name));
        // The stem is the start of the name, as long as it can be.
        // "." stem "." hash "-" unique ".tmp": 34 bytes follow the stem.
        const std::string stem = file.substr(1, file.size() - 1 - 34);
        EXPECT_TRUE(name.starts_with(stem));
        EXPECT_GE(stem.size(), std::min(name.size(), kStemBytes) - 3);
    }
}

// Names sharing their first bytes still have keys of their own.
TEST(TemporaryKeyTest, LongNamesAlikeAtTheStartHaveDifferentKeys) {
    const std::string start(200, 'f');
    EXPECT_NE(TemporaryKeyOf(start + "_0001.png"), TemporaryKeyOf(start + "_0002.png"));
    EXPECT_EQ(TemporaryKeyOf(start + "_0001.png"), TemporaryKeyOf(start + "_0001.png"));
}

// Only our own shape is taken for a temporary file: a user's file that merely looks like
// one keeps being the user's.
TEST(TemporaryKeyTest, OtherShapesAreNoTemporaryFiles) {
    const std::string ours = TemporaryKeyOf("f.png") + "-0123456789ab.tmp";
    ASSERT_TRUE(TemporaryKeyOfFile(ours).has_value());
    const std::string others[] = {
        ".f.png.tmp99999-1",                           // the shape of an older writer
        ".f.png.part99999-1",                          // likewise
        ours.substr(1),                                // not hidden
        ours.substr(0, ours.size() - 4),               // no ".tmp"
        ours.substr(0, ours.size() - 5) + "g.tmp",     // not a hex unique part
        TemporaryKeyOf("f.png") + "-0123456789AB.tmp", // capitals are never written
        TemporaryKeyOf("f.png") + "_0123456789ab.tmp", // no dash
        Cat({".", std::string(30, 'a'), ".0123456789abcdef-0123456789ab.tmp"}), // a stem too long
        ".f.png0123456789abcdef-0123456789ab.tmp", // no dot before the hash
        "f",
    };
    for (const std::string& name : others) {
        EXPECT_FALSE(TemporaryKeyOfFile(name).has_value()) << name;
    }
}

// A clean-up removes the files of the target whose writer is gone and nothing else: not a
// live writer's (in this process or another), not another target's, not a link or folder
// of our shape, not a user's file of an older shape.
TEST_F(TemporaryBesideTest, ACleanUpRemovesOnlyFilesNoWriterHolds) {
    const std::string target = Path("f.png");
    const std::string stale = test::LeaveStaleTemporary(target);
    const std::string otherTarget = test::LeaveStaleTemporary(Path("g.png"));

    std::string live;
    const int liveFd = CreateLockedTemporary(target, live);
    ASSERT_GE(liveFd, 0);

    // A writer in another process, still writing.
    int ready[2];
    int finish[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(finish), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        std::string temporary;
        const int fd = CreateLockedTemporary(target, temporary);
        if (fd < 0 || write(ready[1], temporary.data(), temporary.size()) <= 0) {
            _exit(1);
        }
        char byte = 0;
        _exit(read(finish[0], &byte, 1) >= 0 ? 0 : 1); // holds the lock until told
    }
    close(ready[1]);
    close(finish[0]);
    std::string liveElsewhere(4096, '\0');
    const ssize_t length = read(ready[0], liveElsewhere.data(), liveElsewhere.size());
    ASSERT_GT(length, 0);
    liveElsewhere.resize(static_cast<size_t>(length));

    const std::string key = TemporaryKeyOf("f.png");
    const std::string link = key + "-aaaaaaaaaaaa.tmp";
    const std::string folder = key + "-bbbbbbbbbbbb.tmp";
    std::ofstream(Path("elsewhere.png")) << "the user's";
    fs::create_symlink(Path("elsewhere.png"), Path(link));
    fs::create_directory(Path(folder));
    std::ofstream(Path(".f.png.tmp99999-1")) << "the user's";

    EXPECT_EQ(RemoveStaleTemporariesOf(target), 1);
    EXPECT_FALSE(fs::exists(stale));
    for (const std::string& kept : {live, liveElsewhere, otherTarget, Path(link), Path(folder),
                                    Path(".f.png.tmp99999-1"), Path("elsewhere.png")}) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
    }

    // Once their writers are gone, the live ones are stale too.
    close(liveFd);
    ASSERT_EQ(write(finish[1], "x", 1), 1);
    int status = -1;
    waitpid(writer, &status, 0);
    EXPECT_EQ(status, 0);
    close(ready[0]);
    close(finish[1]);
    EXPECT_EQ(RemoveStaleTemporariesOf(target), 2);
    EXPECT_FALSE(fs::exists(live));
    EXPECT_FALSE(fs::exists(liveElsewhere));
    EXPECT_TRUE(fs::exists(otherTarget));
}

// A clean-up running all the while a writer creates files never takes one from it: each
// file the writer holds is still there, under its name, until the writer lets it go.
TEST_F(TemporaryBesideTest, ACleanUpNeverTakesAFileBeingCreated) {
    const std::string target = Path("f.png");
    std::atomic<bool> done{false};
    std::thread cleaner([&] {
        while (!done) {
            RemoveStaleTemporariesOf(target);
        }
    });
    int lost = 0;
    for (int i = 0; i < 2000; ++i) {
        std::string temporary;
        const int fd = CreateLockedTemporary(target, temporary);
        EXPECT_GE(fd, 0);
        if (fd < 0) {
            break; // the cleaner is joined below: a test never ends with it running
        }
        struct stat opened {};
        struct stat named {};
        if (fstat(fd, &opened) != 0 || stat(temporary.c_str(), &named) != 0 ||
            opened.st_ino != named.st_ino) {
            ++lost;
        }
        unlink(temporary.c_str());
        close(fd);
    }
    done = true;
    cleaner.join();
    EXPECT_EQ(lost, 0);
}

// The module's writer removes what a killed writer of the same target left, leaves what a
// live writer holds, and leaves no temporary file of its own.
TEST_F(TemporaryBesideTest, TheModulesWriterRemovesItsTargetsStaleFiles) {
    const std::string target = Path("preset.xml");
    const std::string stale = test::LeaveStaleTemporary(target);
    std::string live;
    const int liveFd = CreateLockedTemporary(target, live);
    ASSERT_GE(liveFd, 0);
    const std::string other = test::LeaveStaleTemporary(Path("other.xml"));

    ASSERT_TRUE(WriteOutputFile(target.c_str(), "<?xml", 5));
    close(liveFd);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(other));
    std::vector<std::string> expected = {fs::path(live).filename().string(),
                                         fs::path(other).filename().string(), "preset.xml"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}

// The longest legal name is written in place by the module's writer.
TEST_F(TemporaryBesideTest, TheModulesWriterTakesTheLongestLegalName) {
    const std::string name = Cat({"a", Repeat("\xC3\xA9", 125), ".xml"});
    ASSERT_EQ(name.size(), 255u);
    ASSERT_TRUE(WriteOutputFile(Path(name).c_str(), "<?xml", 5));
    EXPECT_EQ(Names(), std::vector<std::string>{name});
}

} // namespace
} // namespace veltrane::platform
