#include "ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "HostError.h"
#include "Interrupt.h"
#include "TemporaryFiles.h"

namespace veltrane::host {
namespace {

// The replaced file's owner, group and permission bits go to the new file, as writing into
// it with ">" would have kept them. Only root may hand on the owner (and a member the
// group); where the system refuses, the new file stays the writer's, as any new file is.
// Owner first: changing it clears the set-id bits.
bool TakeOver(const std::string& path, const ReplacedFile& old) {
    if (chown(path.c_str(), old.owner, old.group) != 0) {
        // Not ours to give.
    }
    return chmod(path.c_str(), old.mode) == 0;
}

} // namespace

const char* WriteFailureReason(int error) {
    return error == EINTR && InterruptRequested() ? "interrupted" : std::strerror(error);
}

ReplacementFile::ReplacementFile(const std::string& path, const std::string& what,
                                 OutputFiles* folders)
    : path_(path), target_(OutputTarget::Find(path, what)) {
    int fd = -1;
    if (IsStream()) {
        writing_ = path;
        wait_.emplace();
        fd = OpenStream();
    } else {
        // Only the folder of the name given is made again: one that a link leads to is the
        // link's owner's to make, and a link into a missing folder fails as it would have
        // failed up front.
        std::function<bool()> remake;
        if (folders != nullptr && target_.path == path) {
            remake = [&] { return folders->RemakeFolderOf(path_); };
        }
        TemporaryFile temporary = CreateTemporaryBeside(target_.path, remake);
        writing_ = std::move(temporary.path);
        temporary_ = true;
        fd = temporary.fd;
    }
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        const int error = errno;
        close(fd);
        Fail(error);
    }
}

int ReplacementFile::OpenStream() {
    // A descriptor of the process's is written through a copy of it, so that the bytes go
    // where the shell's ">" or ">>" put its offset, and closing the copy leaves it open.
    // Numbers 0 to 2 are never taken for the copy.
    if (target_.descriptor >= 0) {
        const int fd = fcntl(target_.descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (fd < 0) {
            Fail(errno);
        }
        return fd;
    }
    // A pipe's open waits for its reader; an interrupt ends the wait (wait_).
    for (;;) {
        if (InterruptRequested()) {
            Fail(EINTR);
        }
        const int fd = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EINTR) {
            Fail(errno);
        }
    }
}

ReplacementFile::~ReplacementFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
    if (temporary_) {
        DiscardTemporary(writing_);
    }
}

void ReplacementFile::Fail(int error) {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (temporary_) {
        DiscardTemporary(writing_);
        temporary_ = false;
    }
    throw HostError("cannot write " + path_ + ": " + WriteFailureReason(error));
}

void ReplacementFile::Write(const void* data, size_t size) {
    if (std::fwrite(data, 1, size, file_) != size) {
        Fail(errno);
    }
}

void ReplacementFile::Finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    bool done = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    int error = errno;
    // Replacing a user's file: the data reaches the disk before the name moves to it.
    if (done && temporary_ && target_.replaced && fsync(fileno(file_)) != 0) {
        done = false;
        error = errno;
    }
    const bool closed = std::fclose(file_) == 0;
    if (done && !closed) {
        error = errno;
    }
    file_ = nullptr;
    // The stream's waits are over; the wait belongs to this thread, and Commit may come on
    // another.
    wait_.reset();
    if (!done || !closed) {
        Fail(error);
    }
    if (temporary_ && target_.replaced && !TakeOver(writing_, *target_.replaced)) {
        Fail(errno);
    }
}

void ReplacementFile::Commit() {
    Finish();
    if (!temporary_) {
        return;
    }
    temporary_ = false;
    if (const int error = CommitTemporary(writing_, target_.path); error != 0) {
        throw HostError("cannot write " + path_ + ": " + WriteFailureReason(error));
    }
}

} // namespace veltrane::host
