// A whole file's bytes, read so that a failure can never pass for a short or empty file: the
// bytes read back are about to replace a user's file or be trusted as what a file holds.
#pragma once

#include <string>

namespace veltrane::host {

// Reads every byte of the file at `path` into `bytes`; answers 0, or the system's error number
// when the file could not be opened or read to its end (`bytes` is then empty).
int ReadFileBytes(const std::string& path, std::string& bytes);

} // namespace veltrane::host
