// One output opened for writing as OutputTarget says: a file through a temporary file that
// replaces it only on Commit (with the old file's owner and permission bits), a device or
// pipe directly, a descriptor of the process's through a copy of it. The one way every writer of
// the host puts an output on disk.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "Interrupt.h"
#include "OutputFiles.h"
#include "OutputTarget.h"

namespace veltrane::host {

// Why a write failed, as the user reads it: "interrupted" for a stream's wait that an
// interrupt ended, the system's words otherwise.
const char* WriteFailureReason(int error);

class ReplacementFile {
public:
    // Opens `path` (named `what` in messages). A pipe's open waits for its reader, as a
    // shell's does, and a write into a full pipe for the reader to take some; the first
    // interrupt ends either wait (InterruptibleWait). With `folders`, the run's record of the
    // folders it made, a file's folder that is gone when the file is created is made again
    // there: a run writes into the folders it checked even when another run's clean-up removed
    // them meanwhile. Never a folder that a link at `path` leads to: the write then fails.
    // Throws HostError.
    ReplacementFile(const std::string& path, const std::string& what,
                    OutputFiles* folders = nullptr);
    // Discards the temporary file when Commit was not reached; nothing is replaced.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool IsStream() const { return target_.kind == OutputTarget::Kind::Stream; }
    // Where the bytes go until Commit: the temporary file, or the device itself.
    const std::string& WritingPath() const { return writing_; }
    std::FILE* file() const { return file_; }

    // Appends bytes; throws HostError with the system's reason.
    void Write(const void* data, size_t size);
    // Flushes and closes, renaming nothing: a file's bytes are then whole under the temporary
    // name, which waits for Commit (or goes with the object). A temporary file that is to
    // replace an existing file is synced first, so that a crash after the rename leaves the
    // new file whole rather than empty; a new name needs no sync, as nothing is lost with it.
    // Throws HostError with the system's reason ("No space left on device"), after discarding
    // the temporary file.
    void Finish();
    // Finishes, if Finish was not called; a file is then renamed over its target. Throws
    // HostError as Finish does.
    void Commit();

private:
    int OpenStream();
    [[noreturn]] void Fail(int error);

    std::string path_; // as the user gave it, for messages
    OutputTarget target_;
    std::string writing_;
    std::FILE* file_ = nullptr;
    bool temporary_ = false; // a temporary file exists and is ours to remove
    bool finished_ = false;
    std::optional<InterruptibleWait> wait_; // a stream: its waits end on an interrupt
};

} // namespace veltrane::host
