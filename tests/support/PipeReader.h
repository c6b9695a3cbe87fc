// Reading what a writer sends through a named pipe, for tests of outputs that must stay pipes.
#pragma once

#include <atomic>
#include <string>

namespace veltrane::test {

// Reads the pipe at `path` until the writer has finished (`done`), without waiting for a
// writer that never comes: a pipe replaced by a file must fail the test, not hang it.
std::string ReadPipe(const std::string& path, const std::atomic<bool>& done);

} // namespace veltrane::test
