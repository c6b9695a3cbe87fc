// Filling a pipe or a socket that nobody reads, for tests of writers that must not wait.
#pragma once

namespace veltrane::host::test {

// Writes into the stream `fd` writes into until it takes no more, through a second open file
// (for a socket, sends that do not wait), so that `fd` itself still waits.
void FillStream(int fd);

} // namespace veltrane::host::test
