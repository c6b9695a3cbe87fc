#include "Interrupt.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "HostError.h"
#include "TemporaryFiles.h"
#include "WriteWithoutWaiting.h"

namespace veltrane::host {
namespace {

// What the handler asks of the watching thread, one byte through a pipe: the handler itself
// may only store lock-free atomics and write(2).
constexpr char kNotice = 'n';
constexpr char kEndNow = 'e';

std::atomic<bool> g_interrupted{false};
std::atomic<int> g_signal{0};                   // the first signal
std::atomic<int> g_endSignal{0};                // the signal that ends the process at once
std::atomic<int> g_userSignals{0};              // SIGINT, SIGTERM and SIGHUP so far
std::atomic<int> g_wakeFd{-1};                  // the pipe's writing end
std::atomic<bool> g_finishWork{false};          // the first signal asks the work to stop
std::atomic<WorkKept> g_kept{WorkKept::Frames}; // named in the line of a run ended at once
std::atomic<bool> g_ending{false};              // the files are removed; only the last line is left
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<WorkKept>::is_always_lock_free);

// The signal that wakes a waiting thread: one nothing else sends us, ignored by default, and
// installed without SA_RESTART so that the call it lands in fails with EINTR.
constexpr int kWakeSignal = SIGURG;
// How often the waiting threads are woken once an interrupt arrived.
constexpr int kWakeIntervalMs = 20;

// The threads inside an InterruptibleWait.
struct Waiters {
    std::mutex mutex;
    std::vector<pthread_t> threads;
};

Waiters& CurrentWaiters() {
    // Never destroyed, as every object the detached watcher uses: it may act while the
    // process exits.
    static Waiters* const waiters = new Waiters;
    return *waiters;
}

// Wakes every waiting thread; answers whether there was any.
bool WakeWaiters() {
    Waiters& waiters = CurrentWaiters();
    std::lock_guard lock(waiters.mutex);
    for (const pthread_t thread : waiters.threads) {
        pthread_kill(thread, kWakeSignal);
    }
    return !waiters.threads.empty();
}

extern "C" void OnWake(int) {
    // Nothing to do: arriving is the point.
}

struct Notice {
    std::mutex mutex;
    std::function<void()> say;
    bool said = false; // once per process, by the watching thread or, should the work end
                       // before that thread ran, by the notice's owner on its way out
};

Notice& CurrentNotice() {
    // Never destroyed: the notice's thread may first run while the process exits.
    static Notice* const notice = new Notice;
    return *notice;
}

extern "C" void OnSignal(int signal) {
    if (signal != SIGPIPE && g_ending.load()) {
        // The last line is being written and may be stuck after all (see WriteWithoutWaiting):
        // nothing is left to do but end.
        _exit(128 + g_endSignal.load());
    }
    const int savedErrno = errno; // the interrupted code may be about to read it
    char request = 0;
    const bool again = g_userSignals.fetch_add(signal != SIGPIPE ? 1 : 0) > 0;
    if (signal != SIGPIPE && (again || !g_finishWork.load())) {
        g_endSignal.store(signal);
        request = kEndNow;
    } else if (!g_interrupted.exchange(true)) {
        g_signal.store(signal);
        request = kNotice;
    }
    if (request != 0 && write(g_wakeFd.load(), &request, 1) < 0) {
        // A full pipe already holds a request; nothing else can be done here.
    }
    errno = savedErrno;
}

[[noreturn]] void EndNow() {
    RemoveTemporariesForExit();
    g_ending.store(true);
    constexpr std::string_view kFramesKept =
        "veltrane: interrupted again: stopped at once; finished frames kept, temporary files "
        "removed\n";
    // The rename that puts the file in place happens whole or not at all, and none can
    // follow the removal above.
    constexpr std::string_view kPresetKept =
        "veltrane: interrupted again: stopped at once; the preset file is as it was or saved "
        "whole, temporary files removed\n";
    constexpr std::string_view kStreamKept =
        "veltrane: interrupted again: stopped at once; the preset may be cut short where it "
        "went, temporary files removed\n";
    constexpr std::string_view kFirst = "veltrane: interrupted\n";
    const WorkKept kept = g_kept.load();
    const std::string_view again = kept == WorkKept::PresetFile     ? kPresetKept
                                   : kept == WorkKept::PresetStream ? kStreamKept
                                                                    : kFramesKept;
    // Never into a picture or file the run writes to a standard stream, and never waited
    // for: a stream nobody reads must not keep the process from ending. The exit status
    // still tells.
    ComplainWithoutWaiting(g_userSignals.load() > 1 ? again : kFirst);
    _exit(128 + g_endSignal.load());
}

void Say() {
    Notice& notice = CurrentNotice();
    std::lock_guard lock(notice.mutex);
    if (notice.say && !notice.said) {
        notice.say();
        notice.said = true;
    }
}

// The notice may wait: for the progress line's lock, held by a render thread whose write
// waits on a full stderr. This thread must stay free to read the next request, the one that
// ends the process at once. The first signal comes once, so one thread at most.
void SayOnItsOwnThread() {
    try {
        std::thread(Say).detach();
    } catch (const std::system_error&) {
        // The notice's owner says it on its way out.
    }
}

void Watch(int fd) {
    for (;;) {
        // Once interrupted, the threads still waiting are woken until they have left.
        const bool waking = g_interrupted.load() && WakeWaiters();
        pollfd request{fd, POLLIN, 0};
        const int ready = poll(&request, 1, waking ? kWakeIntervalMs : -1);
        if (ready < 0 && errno != EINTR) {
            return;
        }
        if (ready <= 0) {
            continue;
        }
        char byte = 0;
        const ssize_t got = read(fd, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return;
        }
        if (byte == kEndNow) {
            EndNow();
        }
        SayOnItsOwnThread();
    }
}

} // namespace

void InstallInterruptHandler() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw HostError(std::string("cannot set up the interrupt handler: ") +
                        std::system_category().message(errno));
    }
    // The handler must never block on a full pipe.
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    g_wakeFd.store(fds[1]);
    try {
        std::thread(Watch, fds[0]).detach();
    } catch (const std::system_error& error) {
        throw HostError(std::string("cannot start the interrupt handler's thread: ") +
                        error.what());
    }
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // A write or a wait that the signal interrupts goes on: a frame being written is finished.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        sigaction(signal, &action, nullptr);
    }
    struct sigaction wake = {};
    wake.sa_handler = OnWake;
    sigemptyset(&wake.sa_mask);
    sigaction(kWakeSignal, &wake, nullptr);
}

void FinishWorkOnInterrupt(WorkKept kept) {
    g_kept.store(kept);
    g_finishWork.store(true);
}

const std::atomic<bool>& InterruptRequested() {
    return g_interrupted;
}

int InterruptSignal() {
    return g_signal.load();
}

int InterruptExitStatus() {
    const int signal = InterruptSignal();
    return 128 + (signal != 0 ? signal : SIGINT);
}

InterruptibleWait::InterruptibleWait() {
    Waiters& waiters = CurrentWaiters();
    std::lock_guard lock(waiters.mutex);
    waiters.threads.push_back(pthread_self());
}

InterruptibleWait::~InterruptibleWait() {
    Waiters& waiters = CurrentWaiters();
    std::lock_guard lock(waiters.mutex);
    const auto found =
        std::find_if(waiters.threads.begin(), waiters.threads.end(),
                     [](pthread_t thread) { return pthread_equal(thread, pthread_self()); });
    if (found != waiters.threads.end()) {
        waiters.threads.erase(found);
    }
}

InterruptNotice::InterruptNotice(std::function<void()> notice) {
    Notice& current = CurrentNotice();
    std::lock_guard lock(current.mutex);
    current.say = std::move(notice);
}

InterruptNotice::~InterruptNotice() {
    Notice& current = CurrentNotice();
    std::lock_guard lock(current.mutex);
    if (g_interrupted.load() && !current.said && current.say) {
        current.say(); // the render stopped before the watching thread ran
        current.said = true;
    }
    current.say = nullptr;
}

} // namespace veltrane::host
