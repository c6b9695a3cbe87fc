#include "Interrupt.h"

#include <csignal>

namespace veltrane::host {
namespace {

// Written from the signal handler, which only a lock-free atomic store is safe in.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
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

} // namespace veltrane::host
