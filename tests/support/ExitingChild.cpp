/*
 * Runs work in a forked child that leaves with _exit, so the child runs no destructor or exit
 * handler, and brings its text back to the parent through a pipe. The parent reads the pipe to its
 * end, then waits for the child and fails the test unless the child exited with status 0.
 * LeaveStaleTemporary uses this to make a locked temporary whose owner is gone.
 */
#include "support/ExitingChild.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/TemporaryBeside.h"
#include "support/PipeReader.h"

namespace veltrane::test {

std::string RunInExitingChild(const std::function<std::string()>& work) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe for the child";
        return "";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        bool sent = false;
        try {
            const std::string text = work();
            sent = write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        } catch (...) {
        }
        // Status 1 tells the parent that work threw or that the pipe took fewer bytes than the
        // text.
        _exit(sent ? 0 : 1);
    }
    // The parent must close its write end first, or ReadToEnd would never see end of file.
    close(fds[1]);
    const std::string text = ReadToEnd(fds[0]);
    close(fds[0]);
    int status = -1;
    // When fork fails, child is -1: nothing is waited for and status stays -1, so the check below
    // fails.
    if (child > 0) {
        waitpid(child, &status, 0);
    }
    EXPECT_EQ(status, 0) << "the child's work failed";
    return text;
}

std::string LeaveStaleTemporary(const std::string& target) {
    const std::string path = RunInExitingChild([&] {
        std::string temporary;
        if (platform::CreateLockedTemporary(target, temporary) < 0) {
            throw std::runtime_error("no temporary file");
        }
        return temporary;
    });
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    return path;
}

} // namespace veltrane::test
