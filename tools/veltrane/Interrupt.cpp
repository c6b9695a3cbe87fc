#include "Interrupt.h"

#include <csignal>

namespace veltrane::host {
namespace {

// Written from the signal handler, where only lock-free atomic stores are safe.
std::atomic<bool> g_interrupted{false};
std::atomic<int> g_signal{0};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnInterrupt(int signal) {
    g_signal.store(signal);
    g_interrupted.store(true);
}

} // namespace

void InstallInterruptHandler() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // The handler is one-shot: the next signal takes the default action.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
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

} // namespace veltrane::host
