// Handing a file or an address to the desktop's opener (xdg-open).
#pragma once

#include <string>

namespace veltrane::host {

// Starts the opener in the background without waiting for it; false when there is no
// display or no opener, so the caller can say what it would have opened instead.
bool OpenOnDesktop(const std::string& target);

} // namespace veltrane::host
