// A lock that needs neither construction at run time nor destruction, for objects that
// are constant-initialised and must outlive every other static object. The standard
// mutex is such a lock with glibc; with winpthreads (the Windows build) it has both a
// run-time constructor and a destructor, so there this one takes its place.
#pragma once

#include <atomic>

namespace veltrane::platform {

class StaticMutex {
public:
    constexpr StaticMutex() noexcept = default;
    StaticMutex(const StaticMutex&) = delete;
    StaticMutex& operator=(const StaticMutex&) = delete;

    void lock() noexcept {
        while (locked_.test_and_set(std::memory_order_acquire)) {
            locked_.wait(true, std::memory_order_relaxed); // sleeps until an unlock
        }
    }

    void unlock() noexcept {
        locked_.clear(std::memory_order_release);
        locked_.notify_one();
    }

private:
    std::atomic_flag locked_; // clear when constructed
};

} // namespace veltrane::platform
