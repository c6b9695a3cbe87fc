// The test program's operator new can be told to fail one allocation of the calling thread,
// to walk a piece of code through every allocation failure it can meet. Other threads and
// every other test allocate as usual.
#pragma once

namespace veltrane::host::test {

// Fails the `n`th allocation this thread makes through operator new from now on (1: the
// next one), once; 0 fails none.
void FailNthAllocation(int n);
// Whether the allocation set to fail has been reached.
bool AllocationFailed();

} // namespace veltrane::host::test
