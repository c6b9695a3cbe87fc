// Every writer of the host program against what may stand at its output path: a device or a
// pipe is written into and stays what it is, a link stays a link and its target takes the
// bytes, a replaced file keeps its permission bits, and a folder or socket is refused with
// one line. HostRun as a user runs it, in a child process; device nodes are made in a scratch
// folder, never taken from /dev.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "support/PipeReader.h"

namespace veltrane::host {
namespace {

namespace fs = std::filesystem;
using test::FileText;

struct HostRun {
    int status = -1;
    std::string err;
};

// The host program with `args`, its stdout and stderr in files of `folder`.
HostRun RunHost(const std::vector<std::string>& args, const fs::path& folder) {
    test::Child child(args, folder);
    HostRun run;
    run.status = child.Wait();
    run.err = child.Err();
    return run;
}

// The names in `folder`, sorted.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One way of writing an output, with the first bytes of what it writes.
struct Writer {
    const char* name;
    std::vector<std::string> (*args)(const std::string& path);
    std::string magic;
};

// Names the case in test output instead of its bytes.
void PrintTo(const Writer& writer, std::ostream* out) {
    *out << writer.name;
}

const std::string kPngMagic = "\x89PNG\r\n";
const Writer kWriters[] = {
    {"render -o",
     [](const std::string& p) {
         return std::vector<std::string>{"render", "0", "--size", "8x6", "--frames", "1", "-o", p};
     },
     kPngMagic},
    {"render --sheet",
     [](const std::string& p) {
         return std::vector<std::string>{"render", "0", "--size", "8x6", "--sheet", p};
     },
     kPngMagic},
    {"about --png",
     [](const std::string& p) {
         return std::vector<std::string>{"about", "--png", p};
     },
     kPngMagic},
    {"preset save",
     [](const std::string& p) {
         return std::vector<std::string>{"preset", "save", "0", p};
     },
     "<?xml"},
};

class OutputTargetsTest : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("veltrane-targets-" + std::to_string(getpid()) + "-" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    HostRun Write(const std::string& name) { return RunHost(GetParam().args(Path(name)), dir_); }
    // A character device node of this folder, or a skip where nodes cannot be made.
    bool MakeDevice(const std::string& name, unsigned major, unsigned minor) {
        return mknod(Path(name).c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
    }
    // Only the files the test made are left: no temporary file beside them.
    void ExpectOnly(const std::vector<std::string>& names) {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name != "stdout.txt" && name != "stderr.txt") {
                left.push_back(name);
            }
        }
        std::sort(left.begin(), left.end());
        std::vector<std::string> expected = names;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected);
    }
    // What the writer puts in a regular file of the same name as `path` (with .png where the
    // name has none, which render asks of a file), in a folder of its own.
    std::string BytesWrittenToAFile(const std::string& path) {
        fs::create_directories(dir_ / "reference");
        const fs::path name = fs::path(path).filename();
        const std::string reference =
            (dir_ / "reference" / (name.has_extension() ? name : fs::path(name) += ".png"))
                .string();
        EXPECT_EQ(RunHost(GetParam().args(reference), dir_).status, 0) << path;
        const std::string bytes = FileText(reference);
        fs::remove_all(dir_ / "reference");
        return bytes;
    }

    fs::path dir_;
};

// The bytes are one PNG file: its signature first, its last chunk last.
void ExpectOnePng(const std::string& bytes) {
    const std::string end = "IEND\xAE\x42\x60\x82";
    EXPECT_EQ(bytes.substr(0, kPngMagic.size()), kPngMagic);
    ASSERT_GE(bytes.size(), end.size());
    EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);
}

TEST_P(OutputTargetsTest, ADeviceIsWrittenIntoAndStaysADevice) {
    if (!MakeDevice("null.png", 1, 3)) {
        GTEST_SKIP() << "device nodes cannot be made here: " << std::strerror(errno);
    }
    const HostRun run = Write("null.png");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_character_file(Path("null.png")));
    ExpectOnly({"null.png"});
}

// A full device (what /dev/full is) says why nothing was written.
TEST_P(OutputTargetsTest, AFullDeviceNamesTheReason) {
    if (!MakeDevice("full.png", 1, 7)) {
        GTEST_SKIP() << "device nodes cannot be made here: " << std::strerror(errno);
    }
    const HostRun run = Write("full.png");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(fs::is_character_file(Path("full.png")));
}

TEST_P(OutputTargetsTest, APipeGivesItsReaderTheWholeFile) {
    ASSERT_EQ(mkfifo(Path("pipe.png").c_str(), 0644), 0);
    std::atomic<bool> done{false};
    auto read = std::async(std::launch::async,
                           [&] { return veltrane::test::ReadPipe(Path("pipe.png"), done); });
    const HostRun run = Write("pipe.png");
    done = true;
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string bytes = read.get();
    EXPECT_EQ(bytes.substr(0, GetParam().magic.size()), GetParam().magic);
    EXPECT_TRUE(fs::is_fifo(Path("pipe.png")));
    ExpectOnly({"pipe.png"});
}

// A name as long as a folder takes (255 bytes) is written, new or over an old file, and its
// temporary file is gone afterwards.
TEST_P(OutputTargetsTest, TheLongestLegalNameIsWritten) {
    std::string accented = "a"; // "é" is two bytes: a character lies across any short cut
    for (int i = 0; i < 125; ++i) {
        accented += "\xC3\xA9";
    }
    accented += ".png";
    const std::string plain = std::string(251, 'n') + ".png";
    ASSERT_EQ(accented.size(), 255u);
    ASSERT_EQ(plain.size(), 255u);
    std::ofstream(Path(plain)) << "old";
    for (const std::string& name : {accented, plain}) {
        const HostRun run = Write(name);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(FileText(Path(name)).substr(0, GetParam().magic.size()), GetParam().magic);
    }
    ExpectOnly({accented, plain});
}

// Through a link, also one leading nowhere yet: the link stays, its target takes the file.
TEST_P(OutputTargetsTest, ALinkStaysALinkAndItsTargetTakesTheFile) {
    fs::create_directories(dir_ / "real");
    std::ofstream(Path("real/old.png")) << "old";
    fs::create_symlink("real/old.png", Path("link.png"));
    fs::create_symlink("link.png", Path("chain.png"));
    fs::create_symlink("real/new.png", Path("dangling.png"));
    for (const std::string name : {"chain.png", "dangling.png"}) {
        const HostRun run = Write(name);
        EXPECT_EQ(run.status, 0) << name << run.err;
        EXPECT_TRUE(fs::is_symlink(Path(name))) << name;
    }
    EXPECT_TRUE(fs::is_symlink(Path("link.png")));
    for (const std::string target : {"real/old.png", "real/new.png"}) {
        EXPECT_EQ(FileText(Path(target)).substr(0, GetParam().magic.size()), GetParam().magic)
            << target;
    }
    ExpectOnly({"chain.png", "dangling.png", "link.png", "real"});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), fs::directory_iterator()), 2);
}

// A replaced file keeps its permission bits. A read-only one is replaced only by whoever may
// write it anyway (root), as a shell's ">" would; anyone else is refused and it stays.
TEST_P(OutputTargetsTest, AReplacedFileKeepsItsPermissionBits) {
    for (const mode_t mode : {mode_t{0640}, mode_t{0444}}) {
        const std::string name = "file" + std::to_string(mode) + ".png";
        std::ofstream(Path(name)) << "old";
        chmod(Path(name).c_str(), mode);
        const bool writable = access(Path(name).c_str(), W_OK) == 0;
        const HostRun run = Write(name);
        EXPECT_EQ(run.status, writable ? 0 : 1) << run.err;
        const std::string text = FileText(Path(name));
        EXPECT_EQ(writable ? text.substr(0, GetParam().magic.size()) : text,
                  writable ? GetParam().magic : "old");
        struct stat status {};
        ASSERT_EQ(stat(Path(name).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << name;
    }
    ExpectOnly({"file416.png", "file292.png"});
}

// What takes no file is refused with one line and left as it is.
TEST_P(OutputTargetsTest, AFolderOrSocketIsRefused) {
    fs::create_directories(dir_ / "folder.png");
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Path("socket.png").c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    for (const std::string name : {"folder.png", "socket.png"}) {
        const HostRun run = Write(name);
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
    }
    close(sock);
    EXPECT_TRUE(fs::is_directory(Path("folder.png")));
    EXPECT_TRUE(fs::is_empty(Path("folder.png")));
    EXPECT_TRUE(fs::is_socket(Path("socket.png")));
}

// A replaced file keeps its owner and group too, where the writer may hand them on (root):
// a file of another user stays theirs, as writing into it with ">" or cp would leave it.
TEST_P(OutputTargetsTest, AReplacedFileKeepsItsOwnerWhenRunAsRoot) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another owner";
    }
    constexpr uid_t kNobody = 65534;
    std::ofstream(Path("owned.png")) << "old";
    ASSERT_EQ(chown(Path("owned.png").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(Path("owned.png").c_str(), 0600), 0);
    const HostRun run = Write("owned.png");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FileText(Path("owned.png")).substr(0, GetParam().magic.size()), GetParam().magic);
    struct stat status {};
    ASSERT_EQ(stat(Path("owned.png").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_gid, kNobody);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    ExpectOnly({"owned.png"});
}

// A path that names the program's own standard output is written through it, as
// "cat file > /dev/stdout" would: after what the shell's ">" put there before the program
// ran, at the end after ">>"; never truncated, never renamed over. The bytes are those the
// writer puts in a file of the same name.
TEST_P(OutputTargetsTest, AnOwnDescriptorIsWrittenThroughNotReplaced) {
    struct Case {
        const char* name;
        bool append; // ">>" onto a file holding a line, else ">" after an earlier command's line
        std::string path;
    };
    fs::create_symlink("/dev/stdout", Path("stdout-link.png"));
    const Case cases[] = {
        {"/dev/stdout >>", true, "/dev/stdout"},
        {"/dev/stdout >", false, "/dev/stdout"},
        {"/dev/fd/1 >>", true, "/dev/fd/1"},
        {"/proc/self/fd/1 >", false, "/proc/self/fd/1"},
        {"link to /dev/stdout >>", true, Path("stdout-link.png")},
    };
    for (const Case& c : cases) {
        const std::string expected = BytesWrittenToAFile(c.path);

        const std::string log = Path("log.txt");
        std::ofstream(log) << (c.append ? "LINE1\n" : "stale, truncated by the shell\n");
        const int fd = open(log.c_str(), O_WRONLY | O_CLOEXEC | (c.append ? O_APPEND : O_TRUNC));
        ASSERT_GE(fd, 0);
        if (!c.append) {
            ASSERT_EQ(write(fd, "LINE1\n", 6), 6);
        }
        test::Child child(GetParam().args(c.path), dir_, {.out = "", .err = -1, .outFd = fd});
        const int status = child.Wait();
        ASSERT_EQ(write(fd, "footer\n", 7), 7);
        close(fd);
        EXPECT_EQ(status, 0) << c.name << ": " << child.Err();
        EXPECT_EQ(FileText(log), "LINE1\n" + expected + "footer\n") << c.name;
    }
    ExpectOnly({"log.txt", "stdout-link.png"});
    EXPECT_TRUE(fs::is_symlink(Path("stdout-link.png")));
}

// Started with stdout closed, the program says so in one line and writes nothing anywhere:
// no descriptor of its own may stand in for the closed one.
TEST_P(OutputTargetsTest, AClosedStandardOutputIsAnErrorNotAnInterrupt) {
    test::Child child(GetParam().args("/dev/stdout"), dir_,
                      {.out = "", .err = -1, .outFd = -1, .closeOut = true});
    EXPECT_EQ(child.Wait(), 1);
    const std::string err = child.Err();
    EXPECT_EQ(err, "veltrane: cannot write /dev/stdout: standard output is closed\n");
    ExpectOnly({});
}

// A writer's bytes on a standard stream are all that stream carries: the line naming what
// was written goes to the other stream, and nowhere when both are the output (">f 2>&1").
// The bytes are those the writer puts in a file of the same name.
TEST_P(OutputTargetsTest, AStandardStreamOutputCarriesOnlyItsBytes) {
    struct Case {
        const char* path;
        bool shared; // stdout and stderr one file
    };
    for (const Case c :
         {Case{"/dev/stderr", false}, Case{"/dev/stdout", false}, Case{"/dev/fd/2", false},
          Case{"/dev/stdout", true}, Case{"/dev/stderr", true}}) {
        const std::string label = std::string(c.path) + (c.shared ? " 2>&1" : "");
        const std::string expected = BytesWrittenToAFile(c.path);

        const std::string both = Path("both.txt");
        const int fd = c.shared ? open(both.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
        test::Child child(GetParam().args(c.path), dir_, {.out = "", .err = fd, .outFd = fd});
        const int status = child.Wait();
        if (fd >= 0) {
            close(fd);
        }
        EXPECT_EQ(status, 0) << label << ": " << child.Err();
        const bool onStderr = std::string(c.path) != "/dev/stdout";
        const std::string picture = c.shared   ? FileText(both)
                                    : onStderr ? child.Err()
                                               : child.Out();
        EXPECT_EQ(picture, expected) << label;
        if (!c.shared) {
            const std::string other = onStderr ? child.Out() : child.Err();
            EXPECT_NE(other.find(c.path), std::string::npos) << label << ": " << other;
        }
        fs::remove(both);
    }
    ExpectOnly({});
}

// With stderr the output and stdout a pipe whose reader is gone ("2> s.png | true"), the
// complaint about stdout has no stream it may use: it is dropped, the status tells, and the
// output holds the writer's bytes and nothing after them.
TEST_P(OutputTargetsTest, AStderrOutputTakesNoComplaintAboutABrokenStdout) {
    const std::string expected = BytesWrittenToAFile("/dev/stderr");
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    close(fds[0]); // the reader went away
    test::Child child(GetParam().args("/dev/stderr"), dir_,
                      {.out = "", .err = -1, .outFd = fds[1]});
    close(fds[1]);
    EXPECT_NE(child.Wait(), 0);
    EXPECT_EQ(child.Err(), expected); // stderr's file
    ExpectOnly({});
}

// A path naming a descriptor the program opened for itself (the interrupt's pipe, and
// whatever it opens later) is refused as a closed one is: the program starts with the
// standard streams only, so every number above them is its own.
TEST_P(OutputTargetsTest, ADescriptorOfTheProgramsOwnIsRefused) {
    for (int fd = 3; fd <= 9; ++fd) {
        const std::string path = "/dev/fd/" + std::to_string(fd);
        const HostRun run = RunHost(GetParam().args(path), dir_);
        EXPECT_EQ(run.status, 1) << path;
        EXPECT_EQ(run.err, "veltrane: cannot write " + path + ": descriptor " + std::to_string(fd) +
                               " is closed\n");
    }
    ExpectOnly({});
}

// Frames on stdout and the sheet on stderr: each stream holds one picture, no line.
TEST(OutputToStdoutTest, FramesOnStdoutAndTheSheetOnStderrLeaveNoLine) {
    const fs::path folder =
        fs::temp_directory_path() / ("veltrane-both-" + std::to_string(getpid()));
    fs::create_directories(folder);
    test::Child child({"render", "0", "--size", "8x6", "--frames", "1", "-o", "/dev/stdout",
                       "--sheet", "/dev/stderr"},
                      folder);
    EXPECT_EQ(child.Wait(), 0) << child.Err();
    for (const std::string& bytes : {child.Out(), child.Err()}) {
        ExpectOnePng(bytes);
    }
    fs::remove_all(folder);
}

// While a run's sheet is to go to stderr, its progress lines, the interrupt's notices and
// the failure's own line stay out of it, to the end of the process: the failure's line goes to
// stdout instead; after a second signal, which ends the run at once, that or the line of the
// run ended at once (or none, should stdout not take it at once).
TEST(OutputToStdoutTest, AnInterruptedRunKeepsItsTextOutOfAStderrOutput) {
    const fs::path folder =
        fs::temp_directory_path() / ("veltrane-quiet-" + std::to_string(getpid()));
    for (const int signals : {1, 2}) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Long enough that progress is reported (after a second) before the signals.
        test::Child child({"render", "0", "--size", "640x360", "--frames", "5000", "--jobs", "1",
                           "-o", (folder / "f%04d.png").string(), "--sheet", "/dev/stderr"},
                          folder);
        usleep(1'500'000);
        ASSERT_TRUE(child.Running()) << child.Err();
        for (int k = 0; k < signals; ++k) {
            child.Signal(SIGTERM);
        }
        EXPECT_EQ(child.Wait(), 128 + SIGTERM) << signals;
        EXPECT_EQ(child.Err(), "") << signals;
        const std::string out = child.Out();
        const std::string failure = signals == 1 ? "veltrane: interrupted; kept " : "veltrane: ";
        if (signals == 1 || !out.empty()) {
            EXPECT_EQ(out.substr(0, failure.size()), failure) << signals << ": " << out;
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << signals << ": " << out;
        }
    }
    fs::remove_all(folder);
}

// Two outputs of one run that a link makes one file are refused alike whether the link's
// target exists yet or not, either way round: nothing is written, the target not made.
TEST(OutputLinksTest, OutputsMeetingThroughALinkAreRefused) {
    const fs::path folder =
        fs::temp_directory_path() / ("veltrane-links-" + std::to_string(getpid()));
    struct Case {
        const char* name;
        const char* link;   // made in the run's folder
        const char* target; // the link's text
        bool targetExists;
        const char* refusal;
        std::vector<std::string> inO; // what o/ holds afterwards: only what the case made
    };
    const char* kSheet = "is also the --sheet file";
    const char* kFrames = "are one file through a link";
    const Case cases[] = {
        {"sheet to a frame", "s.png", "o/f1.png", false, kSheet, {}},
        {"sheet to a frame there", "s.png", "o/f1.png", true, kSheet, {"f1.png"}},
        {"frame to the sheet", "o/f1.png", "../s.png", false, kSheet, {"f1.png"}},
        {"frame to the sheet there", "o/f1.png", "../s.png", true, kSheet, {"f1.png"}},
        {"frame to a later frame", "o/f0.png", "f2.png", false, kFrames, {"f0.png"}},
        {"frame to an earlier frame there",
         "o/f2.png",
         "f1.png",
         true,
         kFrames,
         {"f1.png", "f2.png"}},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder / "o");
        fs::create_symlink(c.target, folder / c.link);
        const fs::path target = (folder / c.link).parent_path() / c.target;
        if (c.targetExists) {
            std::ofstream(target) << "old";
        }
        test::Child child({"render", "0", "--size", "64x36", "--frames", "3", "-o",
                           (folder / "o" / "f%d.png").string(), "--sheet",
                           (folder / "s.png").string()},
                          folder);
        EXPECT_EQ(child.Wait(), 1) << c.name;
        EXPECT_NE(child.Err().find(c.refusal), std::string::npos) << c.name << ": " << child.Err();
        EXPECT_TRUE(fs::is_symlink(folder / c.link)) << c.name;
        EXPECT_EQ(fs::exists(target), c.targetExists) << c.name;
        if (c.targetExists) {
            EXPECT_EQ(FileText(target), "old") << c.name;
        }
        // No frame was written.
        EXPECT_EQ(Names(folder / "o"), c.inO) << c.name;
    }
    fs::remove_all(folder);
}

// A link into a folder that is missing is refused before anything is drawn, with the line the
// first frame's gets, at any frame and for the sheet: the run makes the folders of the names
// given, never one that a link leads to, and writes no frame.
TEST(OutputLinksTest, ALinkIntoAMissingFolderIsRefusedAtAnyFrame) {
    const fs::path folder =
        fs::temp_directory_path() / ("veltrane-missing-" + std::to_string(getpid()));
    const std::string refusal = "veltrane: cannot write files in " +
                                (folder / "o" / "../nowhere1").string() +
                                ": No such file or directory\n";
    for (const char* link : {"f0.png", "f1.png", "f2.png", "s.png"}) {
        fs::remove_all(folder);
        fs::create_directories(folder / "o");
        fs::create_symlink("../nowhere1/x.png", folder / "o" / link);
        test::Child child({"render", "0", "--size", "64x36", "--frames", "3", "-o",
                           (folder / "o" / "f%d.png").string(), "--sheet",
                           (folder / "o" / "s.png").string()},
                          folder);
        EXPECT_EQ(child.Wait(), 1) << link;
        EXPECT_EQ(child.Err(), refusal) << link;
        EXPECT_FALSE(fs::exists(folder / "nowhere1")) << link;
        EXPECT_EQ(Names(folder / "o"), std::vector<std::string>{link}) << "only the link is there";
    }
    fs::remove_all(folder);
}

// "--sheet /dev/stdout | viewer": the picture is all the viewer reads; the line that names
// what was written goes to stderr instead.
TEST(OutputToStdoutTest, APictureOnAPipedStdoutIsFollowedByNothing) {
    const fs::path folder =
        fs::temp_directory_path() / ("veltrane-stdout-" + std::to_string(getpid()));
    fs::create_directories(folder);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    test::Child child({"render", "0", "--size", "8x6", "--sheet", "/dev/stdout"}, folder,
                      {.out = "", .err = -1, .outFd = fds[1]});
    close(fds[1]);
    const std::string bytes = veltrane::test::ReadToEnd(fds[0]);
    close(fds[0]);
    EXPECT_EQ(child.Wait(), 0) << child.Err();
    const std::string err = child.Err();
    fs::remove_all(folder);
    ExpectOnePng(bytes);
    EXPECT_NE(err.find("wrote contact sheet: /dev/stdout"), std::string::npos) << err;
}

// The first SIGTERM stops a run that waits on a stream nobody serves: a FIFO that no reader
// opens, a pipe that nobody reads. The run ends as any interrupted one does (128 + the
// signal, no temporary file), not only at a second signal.
TEST(OutputToStreamsTest, AWaitOnAStreamEndsAtTheFirstSignal) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer holds a signal back until the call it lands in returns, "
                    "and these calls never return by themselves";
#endif
    const fs::path folder =
        fs::temp_directory_path() / ("veltrane-waits-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string fifo = (folder / "fifo.png").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        test::Redirect redirect;
    };
    const Case cases[] = {
        {"a FIFO without a reader",
         {"render", "0", "--size", "8x6", "--frames", "1", "-o", fifo},
         test::Redirect{}},
        {"a pipe nobody reads",
         {"render", "0", "--size", "640x360", "--sheet", "/dev/stdout"},
         {.out = "", .err = -1, .outFd = fds[1]}},
    };
    for (const Case& c : cases) {
        test::Child child(c.args, folder, c.redirect);
        // Blocked: the pipe holds all it can take; the FIFO's open had a second to be reached.
        int held = 0;
        for (int wait = 0; wait < 600 && child.Running(); ++wait) {
            ASSERT_EQ(ioctl(fds[0], FIONREAD, &held), 0);
            if (c.redirect.outFd < 0 ? wait >= 20 : held >= 65536) {
                break;
            }
            usleep(50'000);
        }
        ASSERT_TRUE(child.Running()) << c.name << ": " << child.Err();
        child.Signal(SIGTERM);
        EXPECT_TRUE(test::EndsWithin(child, 10)) << c.name << ": still waiting 10 s after SIGTERM";
        EXPECT_EQ(child.Wait(), 128 + SIGTERM) << c.name << ": " << child.Err();
        EXPECT_NE(child.Err().find("interrupted"), std::string::npos) << child.Err();
    }
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"fifo.png", "stderr.txt", "stdout.txt"}));
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, OutputTargetsTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

} // namespace
} // namespace veltrane::host
