#include "ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "HostError.h"
#include "TemporaryFiles.h"

namespace veltrane::host {

ReplacementFile::ReplacementFile(const std::string& path, const std::string& what)
    : path_(path), target_(OutputTarget::Find(path, what)) {
    int fd = -1;
    if (IsStream()) {
        writing_ = path;
        do {
            fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            throw HostError("cannot write " + path_ + ": " + std::strerror(errno));
        }
    } else {
        TemporaryFile temporary = CreateTemporaryBeside(target_.path);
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
    throw HostError("cannot write " + path_ + ": " + std::strerror(error));
}

void ReplacementFile::Write(const void* data, size_t size) {
    if (std::fwrite(data, 1, size, file_) != size) {
        Fail(errno);
    }
}

void ReplacementFile::Commit() {
    const bool flushed = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file_) == 0;
    const int closeError = errno;
    file_ = nullptr;
    if (!flushed || !closed) {
        Fail(!flushed ? flushError : closeError);
    }
    if (!temporary_) {
        return;
    }
    // By name: a writer given WritingPath() may have put a new file there.
    if (target_.mode && chmod(writing_.c_str(), *target_.mode) != 0) {
        Fail(errno);
    }
    temporary_ = false;
    if (const int error = CommitTemporary(writing_, target_.path); error != 0) {
        throw HostError("cannot write " + path_ + ": " + std::strerror(error));
    }
}

} // namespace veltrane::host
