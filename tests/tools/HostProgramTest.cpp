// The host program run as a user runs it, in a child process: its exit status, its lines on
// stderr, and what it leaves on disk when the test interrupts it with a signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PngIo.h"

namespace veltrane::host {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// One run of the host program with stdout and stderr captured in files.
class Child {
public:
    Child(const std::vector<std::string>& args, const fs::path& folder)
        : out_(folder / "stdout.txt"), err_(folder / "stderr.txt") {
        std::vector<char*> argv;
        std::string program = VELTRANE_TOOL_PATH;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& arg : copies) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            Wait();
        }
    }

    // The exit status, or 1000 plus the signal that ended the process.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }
    bool Running() {
        int status = 0;
        return waitpid(pid_, &status, WNOHANG) == 0;
    }
    void Signal(int signal) { kill(pid_, signal); }
    std::string Out() const { return FileText(out_); }
    std::string Err() const { return FileText(err_); }

private:
    fs::path out_;
    fs::path err_;
    pid_t pid_ = -1;
    bool waited_ = false;
};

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
        {{"render", "--help"}, 0, "1 to 256; 0 or none: one per processor", ""},
        {{"render", "--help"}, 0, "each side 1 to 16384", ""},
        {{"render", "--help"}, 0, "Number of frames, 1 to 100000", ""},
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

// A render interrupted by Ctrl-C or SIGTERM keeps every frame it finished, each complete,
// touches no file it did not reach, says how many frames it kept and where, and exits as a
// shell expects of a process ended by that signal.
TEST_F(HostProgramTest, AnInterruptedRenderKeepsFinishedFramesAndOldFiles) {
    Child list({"list"}, dir_);
    ASSERT_EQ(list.Wait(), 0);
    std::istringstream effects(list.Out());
    std::string effect;
    ASSERT_TRUE(effects >> effect) << "the module offers an effect";

    for (const int signal : {SIGINT, SIGTERM}) {
        const fs::path frames = dir_ / "frames";
        fs::remove_all(frames);
        fs::create_directories(frames);
        std::ofstream(frames / "f_00000.png") << "old frame 0";
        std::ofstream(frames / "f_99999.png") << "old frame 99999";
        std::ofstream(frames / "notes.txt") << "the user's notes";

        Child render({"render", effect, "--size", "96x64", "--frames", "100000", "--jobs", "2",
                      "-o", (frames / "f_%05d.png").string()},
                     dir_);
        // Wait until a few new frames are there: the render is under way.
        const auto newFrames = [&] {
            int count = 0;
            for (const auto& entry : fs::directory_iterator(frames)) {
                const std::string name = entry.path().filename().string();
                count += name.ends_with(".png") && name[0] != '.' &&
                                 FileText(entry.path()).rfind("old frame", 0) != 0
                             ? 1
                             : 0;
            }
            return count;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (newFrames() < 3 && render.Running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(render.Running()) << render.Err();
        render.Signal(signal);
        EXPECT_EQ(render.Wait(), 128 + signal);

        const int kept = newFrames();
        const std::string err = render.Err();
        EXPECT_NE(err.find("interrupted; kept " + std::to_string(kept) + " of 100000 frames in " +
                           frames.string() + "\n"),
                  std::string::npos)
            << err;
        EXPECT_GE(kept, 3);
        EXPECT_LT(kept, 100000);
        for (const auto& entry : fs::directory_iterator(frames)) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(name[0], '.') << "no temporary file is left: " << name;
            if (name.ends_with(".png") && FileText(entry.path()).rfind("old frame", 0) != 0) {
                EXPECT_EQ(ReadPng(entry.path().string()).width, 96) << name << " is complete";
            }
        }
        EXPECT_EQ(FileText(frames / "f_99999.png"), "old frame 99999");
        EXPECT_EQ(FileText(frames / "notes.txt"), "the user's notes");
        EXPECT_TRUE(fs::exists(frames / "f_00000.png")) << "replaced whole, never deleted";
    }
}

} // namespace
} // namespace veltrane::host
