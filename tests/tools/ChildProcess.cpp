#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace veltrane::host::test {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

Child::Child(const std::vector<std::string>& args, const fs::path& folder, const Redirect& redirect)
    : out_(redirect.out.empty() ? folder / "stdout.txt" : fs::path(redirect.out)),
      err_(folder / "stderr.txt") {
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
        const int out = redirect.outFd >= 0
                            ? redirect.outFd
                            : open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = redirect.err >= 0 ? redirect.err
                                          : open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // As a shell starts it: the standard streams only, none of the test's descriptors
        // nor the two just opened, so the program's own descriptors get the numbers they get
        // for a user.
        close_range(STDERR_FILENO + 1, ~0U, 0);
        if (redirect.closeOut) {
            close(STDOUT_FILENO);
        }
        if (redirect.setUp) {
            redirect.setUp();
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
}

Child::~Child() {
    if (pid_ > 0 && !waited_) {
        kill(pid_, SIGKILL);
        Wait();
    }
}

int Child::Wait() {
    if (!waited_) {
        waitpid(pid_, &status_, 0);
        waited_ = true;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 1000 + WTERMSIG(status_);
}

bool Child::Running() {
    // A child that has ended is reaped here, its status kept for Wait.
    if (!waited_ && waitpid(pid_, &status_, WNOHANG) == pid_) {
        waited_ = true;
    }
    return !waited_;
}

void Child::Signal(int signal) {
    if (!waited_) { // a reaped child's number may already be another process's
        kill(pid_, signal);
    }
}

bool WaitFor(Child& child, const std::function<bool()>& ready, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // What was seen counts: a temporary file may be renamed away right after it is seen.
    while (!ready()) {
        if (!child.Running() || std::chrono::steady_clock::now() >= deadline) {
            return ready();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool EndsWithin(Child& child, int seconds) {
    const bool ended = WaitFor(
        child, [&] { return !child.Running(); }, seconds);
    child.Signal(SIGKILL);
    return ended;
}

} // namespace veltrane::host::test
