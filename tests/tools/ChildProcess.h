// The host program run in a child process as a user runs it, its stdout and stderr in files
// (or where the test sends them), for tests of what it prints, leaves on disk and answers.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace veltrane::host::test {

std::string FileText(const std::filesystem::path& path);

// Where a child's output goes other than into the test's files.
struct Redirect {
    std::string out;       // a file for stdout instead of stdout.txt, such as /dev/full
    int err = -1;          // a descriptor for stderr instead of stderr.txt
    int outFd = -1;        // a descriptor for stdout (a pipe's end), taken before `out`
    bool closeOut = false; // start the program with stdout closed (a shell's ">&-")
    std::function<void()> setUp =
        nullptr; // run in the child just before the program starts (a umask)
};

// One run of the host program, stdout and stderr captured in files of `folder`.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::filesystem::path& folder,
          const Redirect& redirect = {});
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();

    // The exit status, or 1000 plus the signal that ended the process.
    int Wait();
    bool Running();
    void Signal(int signal);
    pid_t pid() const { return pid_; }
    std::string Out() const { return FileText(out_); }
    std::string Err() const { return FileText(err_); }

private:
    std::filesystem::path out_;
    std::filesystem::path err_;
    pid_t pid_ = -1;
    bool waited_ = false;
    int status_ = 0;
};

// Waits (up to `seconds`) until `ready` or the child has ended; answers `ready`.
bool WaitFor(Child& child, const std::function<bool()>& ready, int seconds = 120);

// Whether the child ends within `seconds`; killed otherwise, so that a test never hangs.
bool EndsWithin(Child& child, int seconds);

} // namespace veltrane::host::test
