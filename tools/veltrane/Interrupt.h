// Ctrl-C, SIGTERM, SIGHUP (the terminal went away) and SIGPIPE (the reader of stdout or
// stderr went away) during a render: the render threads finish the frame they are on and
// stop, so the wait is at most one frame; the frames written so far stay, no temporary file
// is left, and the host exits with one line and the status a shell gives a process ended by
// that signal (130, 143, 129, 141). The first signal is answered at once with a line saying
// how many frames are still being finished. A second Ctrl-C, SIGTERM or SIGHUP ends the
// process at once, after removing the temporary files of the frames in progress (and a preset
// save's scratch folder, whatever the module has put in it); SIGPIPE, which every later write
// to the lost reader raises again, never does. The lines that answer a signal never wait for
// stderr: one a full pipe or a stopped terminal cannot take at once is dropped, so the second
// signal ends the process whatever stderr does.
// Before the work begins (loading the module, which reads its registry and resource files)
// nothing is under way that could be finished or kept: there the first Ctrl-C, SIGTERM or
// SIGHUP ends the process at once, whatever call it is stuck in.
#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace veltrane::host {

// Installs the handler and starts the thread that answers it. Call once, before any render
// thread starts. Throws HostError when the thread cannot start.
void InstallInterruptHandler();
// What a run ended at once by a second signal leaves, for the line it ends with.
enum class WorkKept {
    Frames,       // the finished frames
    PresetFile,   // the preset file, as it was or saved whole
    PresetStream, // what of the preset a pipe or device took
};

// From now on the first signal asks the work to stop (the render threads finish their frame,
// a wait on a stream ends) instead of ending the process at once. Call once start-up is over,
// before a command that finishes what it has begun.
void FinishWorkOnInterrupt(WorkKept kept);
// Set once an interrupt arrived; read by the render threads between frames.
const std::atomic<bool>& InterruptRequested();
// The first signal that arrived, 0 before any.
int InterruptSignal();
// The exit status for an interrupted run: 128 plus the first signal's number.
int InterruptExitStatus();

// While one lives, the thread that made it is woken from a blocking call (a FIFO's open
// waiting for a reader, a write into a full pipe) once an interrupt has arrived: the call
// fails with EINTR, so the first signal stops the run as promised instead of the second.
// Woken again every few milliseconds while it lives, so a call entered just after the
// interrupt is not missed. Only streams need it: a disk file's writes do not wait on anyone.
class InterruptibleWait {
public:
    InterruptibleWait();
    ~InterruptibleWait();
    InterruptibleWait(const InterruptibleWait&) = delete;
    InterruptibleWait& operator=(const InterruptibleWait&) = delete;
};

// While one lives, the first interrupt calls `notice` at once, from a thread of its own (the
// notice may wait for a lock that a thread writing to a full stderr holds); it writes the line
// the user sees, without waiting for stderr. Should the work stop before that thread ran, the
// destructor calls it, so the line always comes before the work's own last line. Nothing is
// said when none lives.
class InterruptNotice {
public:
    explicit InterruptNotice(std::function<void()> notice);
    ~InterruptNotice();
    InterruptNotice(const InterruptNotice&) = delete;
    InterruptNotice& operator=(const InterruptNotice&) = delete;
};

} // namespace veltrane::host
