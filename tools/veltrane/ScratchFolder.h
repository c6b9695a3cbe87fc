// A folder of the run's own in the system's temporary folder, for files that a library writes
// on the host's behalf under names of its choosing (the module's preset saver writes a
// temporary file beside the file it is given, then renames it). It goes whole, with whatever
// the library left in it, on every way out: when the object goes (a return, an exception, a
// stop after the first interrupt) and when the process ends at once (a second interrupt, see
// TemporaryFiles.h). A run killed outright leaves it behind.
#pragma once

#include <string>

namespace veltrane::host {

class ScratchFolder {
public:
    // Makes the folder (mode 0700, a fresh name). Throws HostError.
    ScratchFolder();
    // Removes the folder with everything in it.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace veltrane::host
