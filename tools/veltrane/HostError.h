// The one error type of the command-line host: bad input or a failure the user has to hear
// about. Its text is a single line without a trailing newline; main prints it and exits.
#pragma once

#include <stdexcept>

namespace veltrane::host {

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace veltrane::host
