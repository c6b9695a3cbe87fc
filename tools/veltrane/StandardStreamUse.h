// Which of the standard streams a run's outputs write into, and keeping the program's own
// text out of them. A picture or preset written to stdout or stderr ("--sheet /dev/stderr
// 2> s.png", "preset save X /dev/stdout | tool") is all that stream may carry: a line after
// it makes the file another file. The streams are told by where the bytes land, not by how
// they are spelled: /dev/stderr, /dev/fd/2 and a pipe or file that is also stderr after
// "2>&1" all take stderr.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace veltrane::host {

struct StandardStreamUse {
    bool out = false; // an output writes into what stdout is open on
    bool err = false; // ... what stderr is open on

    // Judges each output path: a path naming a descriptor by what that descriptor is open
    // on, a character device or pipe by itself; a regular file is replaced under its name
    // and never takes a stream's bytes. A standard stream the process was started without
    // is taken by nothing.
    static StandardStreamUse Of(const std::vector<std::string>& outputs);
};

// A stream that takes text and keeps none of it: where a line goes that no stream may carry.
std::ostream& Nowhere();

// While one lives with `quiet` true, the program's own text meant for stderr (progress lines,
// the interrupt's notices, warnings) is dropped: std::cerr writes nowhere, and the line of a
// second interrupt is not written. Make one after the outputs are checked and before any
// thread starts writing, and let it end after the writing threads are joined. The line of a
// failure comes after it, on stderr as always: a run that failed must say so.
class QuietStandardError {
public:
    explicit QuietStandardError(bool quiet);
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    std::streambuf* saved_ = nullptr; // std::cerr's own buffer while quiet
};

// Whether a QuietStandardError keeps stderr quiet now; for text written past std::cerr.
bool StandardErrorIsQuiet() noexcept;

} // namespace veltrane::host
