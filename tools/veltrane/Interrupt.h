// Ctrl-C and SIGTERM during a render: the render threads finish the frame they are on and
// stop; the frames written so far stay, and the host exits with one line and the status a
// shell gives a process ended by that signal (130, 143). A second signal ends the process
// at once, as usual.
#pragma once

#include <atomic>

namespace veltrane::host {

void InstallInterruptHandler();
// Set once an interrupt arrived; read by the render threads between frames.
const std::atomic<bool>& InterruptRequested();
// The signal that arrived (SIGINT or SIGTERM), 0 before any.
int InterruptSignal();
// The exit status for an interrupted run: 128 plus the signal's number.
int InterruptExitStatus();

} // namespace veltrane::host
