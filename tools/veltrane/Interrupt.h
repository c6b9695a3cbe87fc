// Ctrl-C and SIGTERM during a render: the render threads finish the frame they are on, the
// frames written so far are removed, and the host exits with one line instead of leaving a
// half-finished sequence. A second signal ends the process at once, as usual.
#pragma once

#include <atomic>

namespace veltrane::host {

void InstallInterruptHandler();
// Set once an interrupt arrived; read by the render threads between frames.
const std::atomic<bool>& InterruptRequested();

} // namespace veltrane::host
