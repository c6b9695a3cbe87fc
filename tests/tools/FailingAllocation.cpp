/*
 * Replaces the global plain and nothrow operator new forms, and their deletes, with versions on
 * malloc and free that count down, per thread, to one allocation that throws std::bad_alloc, and
 * note that it was reached. FailNthAllocation arms the countdown and clears the note.
 * AllocationFailed reads the note once the code under test has run.
 */
#include "FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace veltrane::host::test {
namespace {

thread_local int t_countdown = 0;
thread_local bool t_failed = false;

void* Allocate(std::size_t size) {
    // A countdown of 0 never fails. Armed with n, the nth call brings it to 0 and throws, and it
    // stays 0 afterwards, so only that one allocation fails. Example: n = 2 lets the first call
    // through (2 to 1) and fails the second (1 to 0).
    if (t_countdown > 0 && --t_countdown == 0) {
        t_failed = true;
        throw std::bad_alloc();
    }
    // A zero-size request asks malloc for one byte, so each successful new returns a non-null
    // block.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

// Gives the nothrow forms the same countdown, turning its throw into a null result.
void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

void FailNthAllocation(int n) {
    t_countdown = n;
    t_failed = false;
}

bool AllocationFailed() {
    return t_failed;
}

} // namespace veltrane::host::test

// Every plain and nothrow form is replaced, and every matching delete frees with free(), so
// the pairs stay matched under AddressSanitizer, which keeps its own aligned forms.
void* operator new(std::size_t size) {
    return veltrane::host::test::Allocate(size);
}
void* operator new[](std::size_t size) {
    return veltrane::host::test::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return veltrane::host::test::AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return veltrane::host::test::AllocateOrNull(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
