#include "StandardStreamUse.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <optional>
#include <streambuf>

#include "StandardDescriptors.h"
#include "platform/OutputPath.h"

namespace veltrane::host {
namespace {

struct Node {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Node&) const = default;
};

// What a standard descriptor is open on; nothing for one the process was started without,
// which stands on /dev/null only to keep its number taken.
std::optional<Node> StandardNode(int fd) {
    struct stat status {};
    if (StandardDescriptorWasClosed(fd) || fstat(fd, &status) != 0) {
        return std::nullopt;
    }
    return Node{status.st_dev, status.st_ino};
}

// Where an output's bytes land when that could be a standard stream's too: the node its
// descriptor is open on, or the device or pipe it names. Nothing for a regular file (replaced
// by a rename, its old node keeps what a stream wrote there) or a path that is not there.
std::optional<Node> StreamNode(const std::string& path) {
    const platform::OutputPath resolved = platform::OutputPath::Resolve(path);
    struct stat status {};
    if (resolved.descriptor >= 0) {
        if (fstat(resolved.descriptor, &status) != 0) {
            return std::nullopt;
        }
    } else if (stat(path.c_str(), &status) != 0 ||
               !(S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode))) {
        return std::nullopt;
    }
    return Node{status.st_dev, status.st_ino};
}

class DiscardingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

DiscardingBuffer& Discarding() {
    // Never destroyed: std::cerr may point at it until the streams are flushed at exit.
    static DiscardingBuffer* const buffer = new DiscardingBuffer;
    return *buffer;
}

ssize_t DiscardWrite(void*, const char*, size_t size) {
    return static_cast<ssize_t>(size);
}

// Points C's stderr, which the module's message boxes write through, at a stream that keeps
// nothing. The GNU C library lets a program set stderr, and the module shares the variable.
void DiscardCStandardError() {
    cookie_io_functions_t discarding{};
    discarding.write = DiscardWrite;
    std::fflush(stderr);
    if (FILE* nowhere = fopencookie(nullptr, "w", discarding)) {
        stderr = nowhere;
    }
}

// Set once, never cleared: what an output wrote into a stream stays there until the end.
std::atomic<bool> g_outTaken{false};
std::atomic<bool> g_errTaken{false};
static_assert(std::atomic<bool>::is_always_lock_free);

} // namespace

StandardStreamUse StandardStreamUse::Of(const std::vector<std::string>& outputs) {
    const std::optional<Node> out = StandardNode(STDOUT_FILENO);
    const std::optional<Node> err = StandardNode(STDERR_FILENO);
    StandardStreamUse use;
    for (const std::string& path : outputs) {
        if ((use.out || !out) && (use.err || !err)) {
            break; // nothing left to learn
        }
        const std::optional<Node> node = StreamNode(path);
        use.out = use.out || (node && node == out);
        use.err = use.err || (node && node == err);
    }
    return use;
}

std::ostream& SummaryStream(std::ostream& out) {
    return g_outTaken.load() ? std::cerr : out;
}

void TakeStandardStreams(const StandardStreamUse& use) {
    if (use.err && !g_errTaken.exchange(true)) {
        std::cerr.flush();
        std::cerr.rdbuf(&Discarding());
        DiscardCStandardError();
    }
    if (use.out) {
        g_outTaken.store(true);
    }
}

bool StandardErrorIsTaken() noexcept {
    return g_errTaken.load();
}

int ComplaintDescriptor() noexcept {
    if (!g_errTaken.load()) {
        return STDERR_FILENO;
    }
    return g_outTaken.load() ? -1 : STDOUT_FILENO;
}

} // namespace veltrane::host
