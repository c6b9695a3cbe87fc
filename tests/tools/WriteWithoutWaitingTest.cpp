// Writing a line to a stream that may not be read: what fits now goes, the rest is dropped,
// and the descriptor's own open file is left as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "StreamFill.h"
#include "WriteWithoutWaiting.h"

namespace veltrane::host {
namespace {

// What is waiting in the stream read from `fd`, up to 64 KiB, without waiting.
std::string Pending(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::string text(65536, '\0');
    const ssize_t got = read(fd, text.data(), text.size());
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

TEST(WriteWithoutWaitingTest, TakesWhatFitsNowAndNeverWaits) {
    struct Case {
        const char* name;
        bool socket;
        bool full;
        bool readerGone;
        bool written;
    };
    const Case cases[] = {
        {"pipe with room", false, false, false, true},
        {"full pipe", false, true, false, false},
        {"pipe whose reader is gone", false, false, true, false},
        {"socket with room", true, false, false, true},
        {"full socket", true, true, false, false},
    };
    const std::string line = "veltrane: interrupted\n";
    for (const Case& c : cases) {
        int fds[2];
        ASSERT_EQ(c.socket ? socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds)
                           : pipe2(fds, O_CLOEXEC),
                  0);
        const int reader = fds[0];
        const int writer = fds[1];
        if (c.full) {
            test::FillStream(writer);
            ASSERT_FALSE(Pending(reader).empty());
            test::FillStream(writer); // the read above made room again
        }
        if (c.readerGone) {
            close(reader);
        }
        const int flags = fcntl(writer, F_GETFL);
        // A pipe whose reader is gone raises SIGPIPE, as every write into it does; the
        // program handles it, the test takes no notice of it.
        const auto previous = signal(SIGPIPE, SIG_IGN);
        EXPECT_EQ(WriteWithoutWaiting(writer, line), c.written) << c.name;
        signal(SIGPIPE, previous);
        EXPECT_EQ(fcntl(writer, F_GETFL), flags) << c.name << ": the shared open file is as it was";
        if (!c.readerGone) {
            const std::string pending = Pending(reader);
            EXPECT_EQ(pending.ends_with(line), c.written) << c.name;
            close(reader);
        }
        close(writer);
    }
}

TEST(WriteWithoutWaitingTest, AFileTakesEverything) {
    std::string path = (std::filesystem::temp_directory_path() / "veltrane-write-XXXXXX").string();
    const int fd = mkstemp(path.data());
    ASSERT_GE(fd, 0);
    unlink(path.c_str());
    const std::string text(100000, 'x'); // more than any pipe holds
    EXPECT_TRUE(WriteWithoutWaiting(fd, text));
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), static_cast<off_t>(text.size()));
    close(fd);
}

TEST(WriteWithoutWaitingTest, AClosedDescriptorTakesNothing) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    close(fds[0]);
    close(fds[1]);
    EXPECT_FALSE(WriteWithoutWaiting(fds[1], "x\n"));
}

} // namespace
} // namespace veltrane::host
