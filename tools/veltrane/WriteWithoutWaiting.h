// The program's last words on a stream that nobody may be reading. A line that the stream
// cannot take at once is dropped, never waited for: a full pipe or a stopped terminal on
// stderr must not hold the process past the signal that ends it, and the exit status still
// tells what happened.
#pragma once

#include <string_view>

namespace veltrane::host {

// Writes as much of `bytes` to `fd` as it takes without waiting; answers whether all of it
// went. A disk file takes everything; a pipe, FIFO, terminal or socket takes what fits now.
// How `fd` itself blocks is never changed: its open file is shared with the shell and with
// every other process started on it. A pipe whose reader is gone raises SIGPIPE, as every
// write into it does. Safe from any thread; allocates nothing.
bool WriteWithoutWaiting(int fd, std::string_view bytes) noexcept;

// Writes `text` (whole lines) to stderr the same way, unless an output takes stderr; answers
// whether all of it went. For notices, which no other stream should carry.
bool SayWithoutWaiting(std::string_view text) noexcept;

// Writes `text` (whole lines) the same way to where a line saying why the program stops goes
// (ComplaintDescriptor); answers whether all of it went.
bool ComplainWithoutWaiting(std::string_view text) noexcept;

} // namespace veltrane::host
