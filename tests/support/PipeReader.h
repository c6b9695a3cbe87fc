// Reading what a writer sends through a pipe, for tests of outputs that must stay pipes and of
// what a child process sends back.
#pragma once

#include <atomic>
#include <string>

namespace veltrane::test {

// Reads the pipe at `path` until the writer has finished (`done`), without waiting for a
// writer that never comes: a pipe replaced by a file must fail the test, not hang it.
std::string ReadPipe(const std::string& path, const std::atomic<bool>& done);

// Reads the descriptor `fd` (an anonymous pipe's end) until every writer has closed it.
std::string ReadToEnd(int fd);

} // namespace veltrane::test
