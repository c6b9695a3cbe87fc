// The host program run as a user runs it, in a child process: its exit status, its lines on
// stderr, and what it leaves on disk when the test interrupts it with a signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "FakeLibrary.h"
#include "PngIo.h"
#include "PrivateTemporaryFolder.h"
#include "StreamFill.h"
#include "TemporaryFiles.h"
#include "platform/TemporaryBeside.h"
#include "support/Environment.h"
#include "support/ExitingChild.h"
#include "support/RegistryFolders.h"

namespace veltrane::host {
namespace {

namespace fs = std::filesystem;
using test::Child;
using test::EndsWithin;
using test::FileText;
using test::WaitFor;

class HostProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("veltrane-program-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "frames");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(HostProgramTest, CommandLineAnswers) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out; // expected in stdout
        std::string err; // expected in stderr
    };
    const Case cases[] = {
        {{}, 2, "", "Usage:"},
        {{"--version"}, 0, "veltrane 1.0\n", ""},
        {{"frobnicate"}, 2, "", "(see veltrane --help)"},
        {{"render"}, 2, "", "(see veltrane render --help)"},
        {{"render", "0", "--jobs", "257"}, 2, "", "(see veltrane render --help)"},
        {{"render", "0", "--jobs", "-1"}, 2, "", "--jobs"},
        {{"render", "0", "--frames", "0"}, 2, "", "--frames"},
        {{"render", "0", "-o", ""}, 2, "", "an empty path names no file"},
        {{"render", "0", "--sheet", ""}, 2, "", "an empty path names no file"},
        // An empty name names nothing: no command takes it for the default.
        {{"describe", ""}, 2, "", "an empty name names no effect"},
        {{"render", ""}, 2, "", "an empty name names no effect"},
        {{"render", "0", "--preset", ""}, 2, "", "an empty name names no preset"},
        {{"render", "0", "--preset-file", ""}, 2, "", "an empty path names no file"},
        {{"preset", "save", "", "p.fxpvlta"}, 2, "", "an empty name names no effect"},
        {{"preset", "save", "3D Flip", ""}, 2, "", "an empty path names no file"},
        {{"about", "--png", ""}, 2, "", "an empty path names no file"},
        {{"preset", "save", "0", "p.fxpvlta", "--preset", ""},
         2,
         "",
         "an empty name names no preset"},
        {{"render", "--help"}, 0, "1 to 256; 0 or none: one per processor", ""},
        {{"render", "--help"}, 0, "each side 1 to 16384", ""},
        {{"render", "--help"}, 0, "Number of frames, 1 to 100000", ""},
        {{"render", "--help"}, 0, "at most one frame's time later", ""},
        {{"bogus"},
         2,
         "",
         "unknown subcommand \"bogus\"; the subcommands are list, describe, render, preset, "
         "about"},
        {{"preset", "bogus"}, 2, "", "unknown subcommand \"bogus\" of preset"},
        {{"preset"}, 2, "", "a subcommand of preset is required: save"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) {
            line += " '" + arg + "'";
        }
        Child child(c.args, dir_);
        EXPECT_EQ(child.Wait(), c.status) << line;
        const std::string out = child.Out();
        const std::string err = child.Err();
        EXPECT_NE(out.find(c.out), std::string::npos) << line << ": " << out;
        EXPECT_NE(err.find(c.err), std::string::npos) << line << ": " << err;
        if (c.status != 0 && !c.args.empty()) {
            EXPECT_EQ(err.find('\n'), err.size() - 1) << line << ": one line: " << err;
        }
    }
}

// The first effect the module lists.
std::string FirstEffect(const fs::path& folder) {
    Child list({"list"}, folder);
    EXPECT_EQ(list.Wait(), 0);
    std::istringstream effects(list.Out());
    std::string effect;
    EXPECT_TRUE(effects >> effect) << "the module offers an effect";
    return effect;
}

std::vector<std::string> HiddenFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '.') {
            names.push_back(name);
        }
    }
    return names;
}

// Frames of this run: .png files that are neither hidden nor one of the old ones the test
// put there.
int NewFrames(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        count += name.ends_with(".png") && name[0] != '.' &&
                         FileText(entry.path()).rfind("old frame", 0) != 0
                     ? 1
                     : 0;
    }
    return count;
}

// Every new frame in the folder is a complete picture `width` wide.
void ExpectCompleteFrames(const fs::path& folder, int width) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".png") && FileText(entry.path()).rfind("old frame", 0) != 0) {
            EXPECT_EQ(ReadPng(entry.path().string()).width, width) << name << " is complete";
        }
    }
}

// A render interrupted by Ctrl-C, SIGTERM, SIGHUP (a closed terminal) or SIGPIPE says at
// once that it is finishing the frames in progress, keeps every frame it finished, each
// complete, leaves no temporary file, touches no file it did not reach, says how many frames
// it kept and where, and exits as a shell expects of a process ended by that signal.
TEST_F(HostProgramTest, AnInterruptedRenderKeepsFinishedFramesAndOldFiles) {
    const std::string effect = FirstEffect(dir_);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        const fs::path frames = dir_ / "frames";
        fs::remove_all(frames);
        fs::create_directories(frames);
        std::ofstream(frames / "f_00000.png") << "old frame 0";
        std::ofstream(frames / "f_99999.png") << "old frame 99999";
        std::ofstream(frames / "notes.txt") << "the user's notes";

        Child render({"render", effect, "--size", "96x64", "--frames", "100000", "--jobs", "2",
                      "-o", (frames / "f_%05d.png").string()},
                     dir_);
        // Once a few new frames are there, the render is under way.
        ASSERT_TRUE(WaitFor(render, [&] { return NewFrames(frames) >= 3; })) << render.Err();
        ASSERT_TRUE(render.Running()) << render.Err();
        render.Signal(signal);
        EXPECT_EQ(render.Wait(), 128 + signal) << strsignal(signal);

        const int kept = NewFrames(frames);
        const std::string err = render.Err();
        EXPECT_EQ(err.rfind("veltrane: stopping", 0), 0) << "said at once: " << err;
        EXPECT_NE(err.find("interrupted; kept " + std::to_string(kept) + " of 100000 frames in " +
                           frames.string() + "\n"),
                  std::string::npos)
            << err;
        EXPECT_GE(kept, 3);
        EXPECT_LT(kept, 100000);
        EXPECT_EQ(HiddenFiles(frames), std::vector<std::string>{}) << "no temporary file is left";
        ExpectCompleteFrames(frames, 96);
        EXPECT_EQ(FileText(frames / "f_99999.png"), "old frame 99999");
        EXPECT_EQ(FileText(frames / "notes.txt"), "the user's notes");
        EXPECT_TRUE(fs::exists(frames / "f_00000.png")) << "replaced whole, never deleted";
    }
}

// The reader of stderr goes away (a pager quit, a closed pipe): the next progress line raises
// SIGPIPE, which stops the render as an interrupt does.
TEST_F(HostProgramTest, AReaderThatGoesAwayStopsTheRenderAndLeavesNoTemporaryFile) {
    const std::string effect = FirstEffect(dir_);
    const fs::path frames = dir_ / "frames";
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    Child render({"render", effect, "--size", "96x64", "--frames", "20000", "--jobs", "2", "-o",
                  (frames / "f_%05d.png").string()},
                 dir_, {"", fds[1]});
    close(fds[0]);
    close(fds[1]);
    // The first progress line, a second into the render, meets the closed pipe.
    EXPECT_EQ(render.Wait(), 128 + SIGPIPE);
    const int kept = NewFrames(frames);
    EXPECT_GE(kept, 1);
    EXPECT_LT(kept, 20000);
    EXPECT_EQ(HiddenFiles(frames), std::vector<std::string>{}) << "no temporary file is left";
    ExpectCompleteFrames(frames, 96);
}

// A second Ctrl-C ends the process at once, in the middle of a frame, and still removes the
// temporary file of that frame.
TEST_F(HostProgramTest, ASecondInterruptStopsAtOnceAndRemovesTemporaryFiles) {
    const std::string effect = FirstEffect(dir_);
    const fs::path frames = dir_ / "frames";
    // Large frames compressed hard take a second or so each, most of it writing the file: a
    // temporary file is there when the signals come. Should the frame be done between the two
    // signals after all, the run ends the ordinary way and is tried again.
    bool stoppedAtOnce = false;
    for (int attempt = 0; attempt < 3 && !stoppedAtOnce; ++attempt) {
        fs::remove_all(frames);
        fs::create_directories(frames);
        Child render({"render", effect, "--size", "4000x3000", "--small-files", "--frames", "50",
                      "--jobs", "1", "-o", (frames / "f_%02d.png").string()},
                     dir_);
        // Past the first frame, a plain copy of the picture that is written in a moment.
        ASSERT_TRUE(WaitFor(render, [&] {
            return NewFrames(frames) >= 1 && !HiddenFiles(frames).empty();
        })) << render.Err();
        render.Signal(SIGINT);
        ASSERT_TRUE(WaitFor(render, [&] {
            return render.Err().find("stopping") != std::string::npos;
        })) << render.Err();
        render.Signal(SIGINT);
        EXPECT_EQ(render.Wait(), 128 + SIGINT);
        const std::string err = render.Err();
        stoppedAtOnce = err.find("interrupted again: stopped at once") != std::string::npos;
        EXPECT_TRUE(stoppedAtOnce || err.find("interrupted; kept") != std::string::npos) << err;
        EXPECT_EQ(HiddenFiles(frames), std::vector<std::string>{}) << "no temporary file is left";
        ExpectCompleteFrames(frames, 4000);
    }
    EXPECT_TRUE(stoppedAtOnce);
}

// The name of a temporary file of `target` as a run killed outright leaves it.
std::string LeaveTemporary(const fs::path& target) {
    return fs::path(veltrane::test::LeaveStaleTemporary(target.string())).filename().string();
}

// A small file system that fills up while several threads write frames over names that held
// the user's files: each name then holds its new frame, for a run from the first frame that the
// line counts, or exactly its old file; no temporary file is left. The file system is a tmpfs
// mounted in a mount namespace of the run's own (root only; skipped where it cannot mount), and
// what the run left is copied out before the namespace goes. Several runs, as the threads'
// timing decides which frames finish first.
TEST_F(HostProgramTest, AFullDiskUnderSeveralJobsKeepsEveryNameNewOrOld) {
    constexpr int kFrames = 30;
    const char* script = R"sh(set -u
mount -t tmpfs -o size=600k veltrane-test "$1/fs" || exit 0
: > "$1/mounted"
i=0
while [ $i -lt 30 ]; do
    printf 'old frame %02d' $i > "$(printf '%s/fs/f_%02d.png' "$1" $i)"
    i=$((i + 1))
done
"$2" render "3D Twist" --frames 30 --jobs "$3" -o "$1/fs/f_%02d.png" 2> "$1/stderr.txt"
echo $? > "$1/status.txt"
cp -a "$1/fs/." "$1/after/")sh";
    std::ofstream(dir_ / "fill.sh") << script;
    // More threads than frames that fit make a later frame finishing first likelier.
    const int jobs[] = {4, 8, 16, 16, 16, 16};
    for (int run = 0; run < static_cast<int>(std::size(jobs)); ++run) {
        const fs::path folder = dir_ / ("run" + std::to_string(run));
        fs::create_directories(folder / "fs");
        fs::create_directories(folder / "after");
        // Root mounts in a mount namespace of its own; anyone else in a user namespace too.
        const std::string command =
            "if unshare -m true 2>/dev/null; then u=-m; else u=-rm; fi; unshare $u sh '" +
            (dir_ / "fill.sh").string() + "' '" + folder.string() + "' '" + VELTRANE_TOOL_PATH +
            "' " + std::to_string(jobs[run]) + " 2> '" + (folder / "unshare.txt").string() + "'";
        const int status = std::system(command.c_str());
        if (!fs::exists(folder / "mounted")) {
            GTEST_SKIP() << "cannot mount a small file system here (status " << status
                         << "): " << FileText(folder / "unshare.txt");
        }
        const std::string err = FileText(folder / "stderr.txt");
        EXPECT_EQ(FileText(folder / "status.txt"), "1\n") << err;
        // "cannot write DIR/f_07.png: No space left on device; kept 7 of 30 frames in DIR";
        // with many jobs the frames written at once may not fit at all, and frame 0 fails.
        const std::string fsPath = (folder / "fs").string();
        const std::string head = "veltrane: cannot write " + fsPath + "/f_";
        ASSERT_EQ(err.rfind(head, 0), 0) << err;
        const int failed = std::stoi(err.substr(head.size(), 2));
        char line[512];
        if (failed == 0) {
            std::snprintf(line, sizeof line,
                          "%s00.png: No space left on device; no file was written\n", head.c_str());
        } else {
            std::snprintf(line, sizeof line,
                          "%s%02d.png: No space left on device; kept %d of %d frames in %s\n",
                          head.c_str(), failed, failed, kFrames, fsPath.c_str());
        }
        EXPECT_EQ(err, line) << "the frame that failed is the first one missing";
        EXPECT_LT(failed, kFrames);

        for (int frame = 0; frame < kFrames; ++frame) {
            char name[16];
            std::snprintf(name, sizeof name, "f_%02d.png", frame);
            const fs::path file = folder / "after" / name;
            if (frame < failed) {
                EXPECT_EQ(ReadPng(file.string()).width, 640) << "run " << run << ": " << name;
            } else {
                char old[32];
                std::snprintf(old, sizeof old, "old frame %02d", frame);
                EXPECT_EQ(FileText(file), old) << "run " << run << ": " << name;
            }
        }
        EXPECT_EQ(HiddenFiles(folder / "after"), std::vector<std::string>{})
            << "run " << run << ": no temporary file is left";
    }
}

// A run killed outright leaves its temporary files; the next run writing the same outputs
// removes those no writer holds any more, and nothing else: not a live writer's, not another
// target's, not a link, not a user's file named as older runs named theirs.
TEST_F(HostProgramTest, TemporaryFilesOfAKilledRunAreRemovedByTheNextRun) {
    const fs::path frames = dir_ / "frames";
    const std::vector<std::string> stale = {LeaveTemporary(frames / "f_1.png"),
                                            LeaveTemporary(frames / "f_2.png")};
    // A run still writing f_1.png: its lock outlives the descriptor it handed out.
    const TemporaryFile live = CreateTemporaryBeside((frames / "f_1.png").string());
    close(live.fd);
    const std::string link = platform::TemporaryKeyOf("f_0.png") + "-0123456789ab.tmp";
    const std::vector<std::string> others = {
        fs::path(live.path).filename().string(),
        LeaveTemporary(frames / "f_7.png"),   // not an output of this run
        LeaveTemporary(frames / "notes.txt"), // not an output of this run
        ".f_1.png.tmp99999-1",                // a user's file
        link,                                 // a link is never taken for ours
    };
    std::ofstream(frames / ".f_1.png.tmp99999-1") << "the user's";
    fs::create_symlink(dir_ / "stdout.txt", frames / link);
    const std::string sheetStale = LeaveTemporary(dir_ / "sheet.png");

    Child render({"render", FirstEffect(dir_), "--size", "24x16", "--frames", "3", "-o",
                  (frames / "f_%d.png").string(), "--sheet", (dir_ / "sheet.png").string()},
                 dir_);
    ASSERT_EQ(render.Wait(), 0) << render.Err();
    std::vector<std::string> expected = others;
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> left = HiddenFiles(frames);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, expected);
    EXPECT_FALSE(fs::exists(dir_ / sheetStale));
    EXPECT_TRUE(fs::exists(dir_ / "sheet.png"));
    DiscardTemporary(live.path);
    EXPECT_FALSE(fs::exists(live.path));
}

// Through a link the temporary files are made beside the file it leads to, so that is where the
// next run looks for what a killed run left, for a frame and for the sheet alike. There it
// takes only those of the files this run writes there: not a live writer's, not those of
// another file, nor those of a name this run writes into another folder.
TEST_F(HostProgramTest, TemporaryFilesBesideALinksTargetAreRemovedByTheNextRun) {
    const fs::path frames = dir_ / "frames";
    const fs::path real = dir_ / "real";
    fs::create_directories(real);
    fs::create_symlink("../real/g_1.png", frames / "f_1.png");
    fs::create_symlink("../real/g_2.png", frames / "f_2.png");
    fs::create_symlink("real/sheet.png", dir_ / "sheet.png");
    const std::vector<std::string> stale = {LeaveTemporary(real / "g_1.png"),
                                            LeaveTemporary(real / "g_2.png"),
                                            LeaveTemporary(real / "sheet.png")};
    const TemporaryFile live = CreateTemporaryBeside((real / "g_1.png").string());
    close(live.fd);
    std::vector<std::string> others = {
        fs::path(live.path).filename().string(),
        LeaveTemporary(real / "g_7.png"), // not an output of this run
        LeaveTemporary(real / "f_1.png"), // the link's own name: it leads elsewhere
        LeaveTemporary(real / "f_0.png"), // a frame of this run, written into frames/
    };

    Child render({"render", FirstEffect(dir_), "--size", "24x16", "--frames", "3", "-o",
                  (frames / "f_%d.png").string(), "--sheet", (dir_ / "sheet.png").string()},
                 dir_);
    ASSERT_EQ(render.Wait(), 0) << render.Err();
    std::sort(others.begin(), others.end());
    std::vector<std::string> left = HiddenFiles(real);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, others);
    for (const std::string& name : stale) {
        EXPECT_FALSE(fs::exists(real / name)) << name;
    }
    for (const char* name : {"g_1.png", "g_2.png"}) {
        EXPECT_EQ(ReadPng((real / name).string()).width, 24) << name;
    }
    EXPECT_GT(ReadPng((real / "sheet.png").string()).width, 24) << "the sheet's cells in a row";
    EXPECT_TRUE(fs::is_symlink(frames / "f_1.png"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "sheet.png"));
    DiscardTemporary(live.path);
}

// list and describe into a full disk fail with the system's reason instead of answering 0.
TEST_F(HostProgramTest, OutputThatCannotBeWrittenIsAnError) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, std::vector<std::string>{"describe", "0"}}) {
        Child child(args, dir_, {"/dev/full"});
        EXPECT_EQ(child.Wait(), 1) << args[0];
        EXPECT_EQ(child.Err(),
                  "veltrane: cannot write to standard output: No space left on device\n")
            << args[0];
    }
}

TEST_F(HostProgramTest, VerticalPresetsMoveAsNamedInTheWrittenPictures) {
    // The module takes a frame's row 0 as the picture's bottom; the given "Bottom To Top"
    // louvers sweep up from it. Early on, the bottom third shows the white incoming picture
    // and the top third still the black outgoing one.
    BgraImage black(48, 30);
    BgraImage white(48, 30);
    for (size_t i = 0; i < black.pixels.size(); i += 4) {
        black.pixels[i + 3] = 255;
        std::fill_n(white.pixels.begin() + static_cast<std::ptrdiff_t>(i), 4, uint8_t{255});
    }
    WritePng((dir_ / "black.png").string(), black);
    WritePng((dir_ / "white.png").string(), white);
    Child child({"render", "3D Louvers", "--preset", "Bottom To Top", "--from",
                 (dir_ / "black.png").string(), "--to", (dir_ / "white.png").string(), "--frames",
                 "5", "-o", (dir_ / "frames" / "f%d.png").string()},
                dir_);
    ASSERT_EQ(child.Wait(), 0) << child.Err();
    const BgraImage frame = ReadPng((dir_ / "frames" / "f1.png").string());
    auto third = [&frame](int first) {
        double sum = 0.0;
        for (int y = first; y < first + frame.height / 3; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                sum += frame.Pixel(x, y)[1];
            }
        }
        return sum / (frame.width * (frame.height / 3));
    };
    EXPECT_GT(third(frame.height - frame.height / 3), 150.0);
    EXPECT_LT(third(0), 40.0);
}

// A FIFO at the knob preference's value file (a read would wait for a writer that never
// comes) is taken as no value by every command, and a store there is refused, at once.
TEST_F(HostProgramTest, ARegistryValueThatIsAFifoBlocksNothing) {
    veltrane::test::RegistryFolders registry;
    const fs::path key = fs::path(registry.user()) / "software" / "quorvel" / "common";
    fs::create_directories(key);
    const fs::path value = key / "knobs drag vertical.value";
    ASSERT_EQ(mkfifo(value.c_str(), 0644), 0);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err; // expected in stderr
    };
    const Case cases[] = {
        {{"list"}, 0, ""},
        {{"about"}, 0, ""},
        {{"about", "--knobs", "yes"}, 1, value.string() + "\": not a regular file"},
    };
    for (const Case& c : cases) {
        Child child(c.args, dir_);
        ASSERT_TRUE(EndsWithin(child, 20)) << c.args[0] << ": still blocked after 20 s";
        EXPECT_EQ(child.Wait(), c.status) << child.Err();
        EXPECT_NE(child.Err().find(c.err), std::string::npos) << child.Err();
    }
    EXPECT_TRUE(fs::is_fifo(value));
}

// A run stuck in start-up (here loading a "module" that is a FIFO nobody writes) ends at the
// first SIGTERM, with the status a shell gives a process that signal ended.
TEST_F(HostProgramTest, ASignalDuringStartUpEndsTheProgram) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer holds a signal back until the call it lands in returns";
#endif
    const fs::path module = dir_ / "module.so";
    ASSERT_EQ(mkfifo(module.c_str(), 0644), 0);
    Child child({"--module", module.string(), "list"}, dir_);
    // The handler is in place once the thread that answers it runs: a second task.
    const fs::path tasks = "/proc/" + std::to_string(child.pid()) + "/task";
    ASSERT_TRUE(WaitFor(child, [&] {
        std::error_code error;
        return std::distance(fs::directory_iterator(tasks, error), fs::directory_iterator()) >= 2;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(child.Running()) << child.Err();
    child.Signal(SIGTERM);
    ASSERT_TRUE(EndsWithin(child, 10)) << "still running 10 s after SIGTERM";
    EXPECT_EQ(child.Wait(), 128 + SIGTERM) << child.Err();
    EXPECT_NE(child.Err().find("interrupted"), std::string::npos) << child.Err();
}

// A pipe whose buffer is full and that nobody reads: every write into it waits. The test
// keeps the reading end, so a write waits rather than failing.
class FullPipe {
public:
    FullPipe() {
        EXPECT_EQ(pipe2(fds_, O_CLOEXEC), 0);
        test::FillStream(fds_[1]);
    }
    ~FullPipe() {
        close(fds_[0]);
        close(fds_[1]);
    }
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;
    int writer() const { return fds_[1]; }

private:
    int fds_[2] = {-1, -1};
};

// Whether a thread of process `pid` waits in a kernel function whose name holds `where`.
bool WaitsIn(pid_t pid, const std::string& where) {
    std::error_code error;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        // A thread that ends meanwhile fails the read (ESRCH): std::getline answers nothing then.
        std::ifstream wchan(task.path() / "wchan");
        std::string text;
        std::getline(wchan, text);
        if (text.find(where) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Where a thread of the program waits, as WaitsIn names it: a FIFO's open with no reader, and
// a write into a full pipe.
constexpr const char* kFifoOpen = "wait_for_partner";
constexpr const char* kPipeWrite = "pipe_write";

// A preset save into `file` through the test module whose saver holds its write until the
// file VELTRANE_HELD_SAVER_RELEASE names is there (or for good).
std::vector<std::string> HeldSave(const std::string& file) {
    return {"--module", VELTRANE_HELD_SAVER_MODULE_PATH, "preset", "save", "Fake Wipe", file};
}

// What the held saver says on stderr once it holds, before the temporary file's path.
const std::string kHolding = "fake saver: holding ";

// Lets process `pid` open no more files: its limit becomes its lowest free descriptor.
void TakeSpareDescriptors(pid_t pid) {
    std::set<int> used;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        used.insert(std::stoi(entry.path().filename().string()));
    }
    rlim_t lowest = 0;
    while (used.contains(static_cast<int>(lowest))) {
        ++lowest;
    }
    const rlimit limit{lowest, lowest};
    EXPECT_EQ(prlimit(pid, RLIMIT_NOFILE, &limit, nullptr), 0) << std::strerror(errno);
}

// With stderr a full pipe nobody reads, no line the program writes there may hold it past a
// signal: the first SIGTERM ends what it ends (about at once, a wait on a FIFO nobody opens),
// and the second ends everything, a render whose own progress line waits included. Lines that
// cannot be written are dropped; the status tells. Also where the program can open nothing
// more (and so cannot write around stderr's own open file).
TEST_F(HostProgramTest, AStandardErrorNobodyReadsHoldsTheProgramPastNoSignal) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer holds a signal back until the call it lands in returns";
#endif
    const std::string effect = FirstEffect(dir_);
    const fs::path fifo = dir_ / "nobody.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const fs::path frames = dir_ / "frames";
    const std::vector<std::string> about = {"about", "--png", fifo.string()};
    const std::vector<std::string> sheet = {"render", effect,    "--frames",
                                            "2",      "--sheet", fifo.string()};
    // The first progress line (past a second, at a tenth of the frames) meets the pipe.
    const std::vector<std::string> progress = {
        "render", effect,   "--size", "64x64", "--frames",
        "20000",  "--jobs", "4",      "-o",    (frames / "f_%05d.png").string()};
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* waitsIn; // where the program is stuck when the signals come
        bool firstEnds;      // the first SIGTERM alone ends it
        bool noDescriptors;
    };
    const Case cases[] = {
        {"about", about, kFifoOpen, true, false},
        {"render --sheet", sheet, kFifoOpen, true, false},
        {"render held by its progress line", progress, kPipeWrite, false, false},
        {"about, no descriptor to spare", about, kFifoOpen, true, true},
        {"render --sheet, no descriptor to spare", sheet, kFifoOpen, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#if defined(__SANITIZE_ADDRESS__)
        if (c.noDescriptors) {
            continue; // the sanitizers' own checks (a vptr's, the leaks at exit) open files
        }
#endif
        fs::remove_all(frames);
        fs::create_directories(frames);
        const FullPipe err;
        Child child(c.args, dir_, {"", err.writer()});
        ASSERT_TRUE(WaitFor(child, [&] { return WaitsIn(child.pid(), c.waitsIn); }))
            << "never came to wait in " << c.waitsIn;
        if (c.noDescriptors) {
            TakeSpareDescriptors(child.pid());
        }
        child.Signal(SIGTERM);
        if (c.firstEnds) {
            EXPECT_TRUE(EndsWithin(child, 10)) << "the first SIGTERM ends it";
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            child.Signal(SIGTERM);
            EXPECT_TRUE(EndsWithin(child, 10)) << "the second SIGTERM ends it";
        }
        EXPECT_EQ(child.Wait(), 128 + SIGTERM);
        EXPECT_EQ(HiddenFiles(frames), std::vector<std::string>{}) << "no temporary file is left";
    }
}

// A second Ctrl-C or SIGTERM while the module's preset saver is still writing (its write held,
// as by a slow disk) ends the process at once, and nothing of the run stays in the temporary
// folder: not the module's own temporary file, whose name nobody else would ever look for.
TEST_F(HostProgramTest, APresetSaveStoppedAtOnceLeavesNothingInTheTemporaryFolder) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        // A folder per run: the last run's stderr must not be read for this one's.
        const fs::path run = dir_ / ("run" + std::to_string(signal));
        const fs::path file = run / "held.fxpunka";
        fs::create_directories(run);
        const test::PrivateTemporaryFolder temporary(run / "tmp");
        Child save(HeldSave(file.string()), run);
        ASSERT_TRUE(WaitFor(save, [&] { return save.Err().find(kHolding) != std::string::npos; }))
            << save.Err();
        const std::string err = save.Err();
        const size_t start = err.find(kHolding) + kHolding.size();
        const fs::path held = err.substr(start, err.find('\n', start) - start);
        EXPECT_TRUE(fs::exists(held)) << held;
        EXPECT_EQ(held.string().rfind(temporary.path().string() + "/", 0), 0) << held;
        // Two signals sent close together may arrive as one: sent until the process ends.
        for (int sent = 0; sent < 100 && save.Running(); ++sent) {
            save.Signal(signal);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(EndsWithin(save, 10)) << save.Err();
        EXPECT_EQ(save.Wait(), 128 + signal) << save.Err();
        EXPECT_NE(save.Err().find("interrupted again: stopped at once; the preset file is as it "
                                  "was or saved whole"),
                  std::string::npos)
            << save.Err();
        EXPECT_EQ(temporary.Contents(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(HiddenFiles(run), std::vector<std::string>{}) << "nor beside the preset file";
    }
}

// One signal while the module's saver writes lets the save finish, the file whole, and the
// program then exits as a shell expects of a process ended by that signal, so that a loop of
// saves stops at the user's Ctrl-C.
TEST_F(HostProgramTest, APresetSaveAskedToStopKeepsTheFileAndExitsWithTheSignalsStatus) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path run = dir_ / ("run" + std::to_string(signal));
        const fs::path file = run / "held.fxpunka";
        const fs::path release = run / "release";
        fs::create_directories(run);
        const test::PrivateTemporaryFolder temporary(run / "tmp");
        const veltrane::test::ScopedVariable held("VELTRANE_HELD_SAVER_RELEASE", release.string());
        Child save(HeldSave(file.string()), run);
        ASSERT_TRUE(WaitFor(save, [&] { return save.Err().find(kHolding) != std::string::npos; }))
            << save.Err();
        save.Signal(signal);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::ofstream(release).put('\n');
        ASSERT_TRUE(EndsWithin(save, 10)) << save.Err();
        EXPECT_EQ(save.Wait(), 128 + signal) << save.Err();
        EXPECT_EQ(FileText(file), test::FakePresetSaver::kText);
        EXPECT_NE(save.Out().find("saved Fake Wipe preset"), std::string::npos) << save.Out();
        EXPECT_NE(save.Err().find("veltrane: interrupted; the preset file was saved first\n"),
                  std::string::npos)
            << save.Err();
        EXPECT_EQ(temporary.Contents(), std::vector<std::string>{});
    }
}

// The bytes the module's saver wrote are read back whole or the save fails: a scratch file
// its owner may not read (a umask of 0466 leaves the saver's file write-only) is "preset not
// saved" with the reason, and the user's old preset stays byte for byte, not an empty file.
TEST_F(HostProgramTest, APresetSaveThatCannotReadBackTheSaversFileKeepsTheOldFile) {
    const fs::path file = dir_ / "p.fxpvlta";
    std::ofstream(file) << "precious\n";
    const test::PrivateTemporaryFolder temporary(dir_ / "tmp");
    // As root, without the powers that read and write past a file's permission bits.
    constexpr int kCannotDrop = 99;
    const auto asAnOwnerOnly = [] {
        umask(0466);
        if (geteuid() == 0 && (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
                               prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0)) {
            _exit(kCannotDrop);
        }
    };
    Child save({"preset", "save", "0", file.string()}, dir_, {.out = "", .setUp = asAnOwnerOnly});
    if (save.Wait() == kCannotDrop) {
        GTEST_SKIP() << "root here cannot give up reading past permission bits";
    }
    EXPECT_EQ(save.Wait(), 1) << save.Err();
    EXPECT_NE(save.Err().find("veltrane: preset not saved: cannot read back the module's "
                              "scratch file"),
              std::string::npos)
        << save.Err();
    EXPECT_NE(save.Err().find(std::strerror(EACCES)), std::string::npos) << save.Err();
    EXPECT_EQ(save.Out(), "");
    EXPECT_EQ(FileText(file), "precious\n");
    EXPECT_EQ(HiddenFiles(dir_), std::vector<std::string>{});
    EXPECT_EQ(temporary.Contents(), std::vector<std::string>{});
}

// "preset save X /dev/stderr 2> p.xml": a line the module writes to stderr while it saves (as
// its message boxes do) does not land in the preset either.
TEST_F(HostProgramTest, AModulesLineTakesNoPartOfAPresetOnStderr) {
    const fs::path release = dir_ / "release";
    std::ofstream(release).put('\n'); // the fake saver says its line and goes on at once
    const veltrane::test::ScopedVariable held("VELTRANE_HELD_SAVER_RELEASE", release.string());
    const test::PrivateTemporaryFolder temporary(dir_ / "tmp");
    Child save(HeldSave("/dev/stderr"), dir_); // stderr into a file of dir_
    EXPECT_EQ(save.Wait(), 0) << save.Out();
    EXPECT_EQ(save.Err(), test::FakePresetSaver::kText);
    EXPECT_NE(save.Out().find("saved Fake Wipe preset"), std::string::npos) << save.Out();
}

// "--sheet /dev/stderr 2> sheet.png" while the line naming the sheet waits on a full stdout:
// two Ctrl-C end the run, and the last line goes nowhere rather than after the picture.
TEST_F(HostProgramTest, AnOutputOnStderrTakesNoLineWhenTheRunEndsAtOnce) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer holds a signal back until the call it lands in returns";
#endif
    const fs::path reference = dir_ / "reference.png";
    Child drawn({"render", "0", "--size", "64x36", "--sheet", reference.string()}, dir_);
    ASSERT_EQ(drawn.Wait(), 0) << drawn.Err();
    const FullPipe out;
    Child child({"render", "0", "--size", "64x36", "--sheet", "/dev/stderr"}, dir_,
                {.out = "", .err = -1, .outFd = out.writer()});
    ASSERT_TRUE(WaitFor(child, [&] { return WaitsIn(child.pid(), kPipeWrite); }))
        << "the line naming the sheet never came to wait";
    child.Signal(SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    child.Signal(SIGINT);
    ASSERT_TRUE(EndsWithin(child, 10));
    EXPECT_EQ(child.Wait(), 128 + SIGINT);
    EXPECT_EQ(child.Err(), FileText(reference)) << "the picture and nothing after it";
}

// The folder checks make no file that a run killed at any moment could leave in the user's
// folders: every name a render creates in its frames' folder, or in the folder a link leads
// to, is one of its outputs or one of their temporary files, which the next run clears.
TEST_F(HostProgramTest, AFolderCheckCreatesNoNamedFile) {
    const fs::path frames = dir_ / "frames";
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_symlink("../elsewhere/target.png", frames / "s.png");
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0) << std::strerror(errno);
    for (const fs::path& folder : {frames, elsewhere}) {
        ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0) << std::strerror(errno);
    }
    Child render({"render", "0", "--size", "16x9", "--frames", "2", "-o",
                  (frames / "f%d.png").string(), "--sheet", (frames / "s.png").string()},
                 dir_);
    ASSERT_EQ(render.Wait(), 0) << render.Err();
    const std::set<std::string> outputs = {"f0.png", "f1.png", "target.png"};
    std::vector<std::string> strangers;
    alignas(inotify_event) char events[65536];
    ssize_t got = 0;
    while ((got = read(watch, events, sizeof events)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            const std::string name = event->len > 0 ? event->name : "";
            const auto key = platform::TemporaryKeyOfFile(name);
            const bool temporary = key && std::any_of(outputs.begin(), outputs.end(), [&](auto& o) {
                                       return platform::TemporaryKeyOf(o) == *key;
                                   });
            if (!outputs.contains(name) && !temporary) {
                strangers.push_back(name);
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(watch);
    EXPECT_EQ(strangers, std::vector<std::string>{});
}

} // namespace
} // namespace veltrane::host
