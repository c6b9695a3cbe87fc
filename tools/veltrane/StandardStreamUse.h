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

// Marks the standard streams that `use` finds outputs writing into as taken, until the process
// ends: a line after the output's bytes, even the failure's line of a run ended by a signal,
// would make the picture or preset another file. While stderr is taken, std::cerr and C's
// stderr write nowhere (progress lines, warnings, the module's message boxes) and so do the
// interrupt's notices. Call once the outputs are checked and before any thread starts writing.
void TakeStandardStreams(const StandardStreamUse& use);

// Where the lines that name a run's written outputs go: the standard stream that no output of
// the run takes, so that nothing follows the bytes into the pipe, terminal or file they went
// to ("--sheet /dev/stdout | viewer", "--sheet /dev/stderr 2> s.png"). `out` stands for
// stdout and is preferred; then std::cerr, which writes nowhere while stderr is taken too.
std::ostream& SummaryStream(std::ostream& out);

// Whether an output takes stderr now; for text written past std::cerr.
bool StandardErrorIsTaken() noexcept;

// Where a line saying why the program stops goes: stderr, or stdout while an output takes
// stderr, or nowhere (-1) while outputs take both; the exit status still tells.
int ComplaintDescriptor() noexcept;

} // namespace veltrane::host
