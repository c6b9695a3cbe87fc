// A host for tests: serves parameter values from a table, records the order of the reads,
// and optionally offers host memory that counts live blocks and can refuse an allocation.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "veltrane/HostInterfaces.h"

namespace veltrane::test {

// Host memory that tracks every live block. `FailAllocation(n)` makes the n-th allocation
// from now on (1 = the next one) answer null; image and byte allocations count alike.
class TestHostMemory : public IHostMemory {
public:
    HRESULT QueryInterface(const IID& iid, void** out) noexcept override;
    ULONG AddRef() noexcept override;
    ULONG Release() noexcept override;

    HRESULT AllocateBytes(void** out, unsigned size) noexcept override;
    HRESULT FreeBytes(void* block) noexcept override;
    HRESULT AllocateImage(void** outData, int width, int height, int bytesPerPixel,
                          int* outRowBytes) noexcept override;
    HRESULT FreeImage(void* data) noexcept override;

    void FailAllocation(int nth) { failCountdown_ = nth; }
    int LiveBlocks() const;
    int Allocations() const { return allocations_; }
    int Refusals() const { return refusals_; }
    int References() const { return refCount_; }
    // Frees that named no live block of the matching kind (a double or foreign free).
    int BadFrees() const { return badFrees_; }

private:
    bool Refuse();
    void* Track(size_t bytes, bool image);
    HRESULT Untrack(void* block, bool image);

    mutable std::mutex mutex_;
    std::map<void*, bool> live_; // block -> is an image
    std::atomic<int32_t> refCount_{0};
    int allocations_ = 0;
    int refusals_ = 0;
    int badFrees_ = 0;
    int failCountdown_ = 0;
};

// The render host. Parameters are served by index; a read with a type other than the one
// the table holds is recorded as a mismatch and answered with zeros.
class TestHost : public IRenderHost {
public:
    // `offerMemory` false: QueryInterface refuses IHostMemory, so the default path is used.
    explicit TestHost(bool offerMemory = true) : offerMemory_(offerMemory) {}

    HRESULT QueryInterface(const IID& iid, void** out) noexcept override;
    ULONG AddRef() noexcept override;
    ULONG Release() noexcept override;
    HRESULT GetParam(int index, ParamValue* out, ParamType type) noexcept override;

    void SetParam(int index, ParamType type, ParamValue value);
    void SetFloat(int index, float value);
    void SetChoice(int index, int32_t choice);
    void SetBool(int index, bool value);
    void SetPoint(int index, float x, float y);

    TestHostMemory& memory() { return memory_; }
    // Every GetParam call in order: (index, type asked for).
    const std::vector<std::pair<int, ParamType>>& reads() const { return reads_; }
    int typeMismatches() const { return typeMismatches_; }
    void ClearReads() { reads_.clear(); }

private:
    bool offerMemory_;
    TestHostMemory memory_;
    std::map<int, std::pair<ParamType, ParamValue>> params_;
    std::vector<std::pair<int, ParamType>> reads_;
    int typeMismatches_ = 0;
};

} // namespace veltrane::test
