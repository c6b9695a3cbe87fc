/*
 * Provides test doubles for the host interfaces. TestHostMemory gives out malloc blocks and
 * records each in live_ with its kind. A free of an unknown block, or of the wrong kind, is
 * counted and left alone. Refuse counts every allocation and fails the one the countdown reaches.
 * TestHost answers GetParam from params_, logs every read, and gives out its embedded memory_ only
 * when offerMemory_ is set. Allocation, free and LiveBlocks share mutex_.
 */
#include "support/TestHost.h"

#include <cstdlib>
#include <cstring>

namespace veltrane::test {

HRESULT TestHostMemory::QueryInterface(const IID& iid, void** out) noexcept {
    if (out == nullptr) {
        return E_FAIL;
    }
    *out = nullptr;
    // Success calls AddRef, so each successful query must be matched by a Release for References()
    // to return to zero.
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IHostMemory)) {
        return E_NOINTERFACE;
    }
    *out = this;
    AddRef();
    return S_OK;
}

// The memory object lives inside its TestHost; counting only checks that every reference
// the module takes is given back.
ULONG TestHostMemory::AddRef() noexcept {
    return static_cast<ULONG>(++refCount_);
}

ULONG TestHostMemory::Release() noexcept {
    return static_cast<ULONG>(--refCount_);
}

bool TestHostMemory::Refuse() {
    ++allocations_;
    // Example: after FailAllocation(2), the first call moves the countdown 2→1 and succeeds. The
    // second moves 1→0 and is refused. The countdown then stays 0, which never refuses.
    if (failCountdown_ > 0 && --failCountdown_ == 0) {
        ++refusals_;
        return true;
    }
    return false;
}

void* TestHostMemory::Track(size_t bytes, bool image) {
    // Asking for 1 byte when the size is 0 still gives a block that can be tracked.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block != nullptr) {
        // The callers already hold mutex_ here.
        live_[block] = image;
    }
    return block;
}

HRESULT TestHostMemory::Untrack(void* block, bool image) {
    std::lock_guard lock(mutex_);
    auto it = live_.find(block);
    // A block freed as the wrong kind stays live and is not freed.
    if (it == live_.end() || it->second != image) {
        ++badFrees_;
        return E_FAIL;
    }
    live_.erase(it);
    std::free(block);
    return S_OK;
}

HRESULT TestHostMemory::AllocateBytes(void** out, unsigned size) noexcept {
    std::lock_guard lock(mutex_);
    if (Refuse()) {
        return E_FAIL;
    }
    *out = Track(size, false);
    return *out != nullptr ? S_OK : E_FAIL;
}

HRESULT TestHostMemory::FreeBytes(void* block) noexcept {
    return Untrack(block, false);
}

// Rows are padded to a multiple of 16 bytes plus 16, so tests notice code that assumes
// the default allocator's 32-byte step.
HRESULT TestHostMemory::AllocateImage(void** outData, int width, int height, int bytesPerPixel,
                                      int* outRowBytes) noexcept {
    std::lock_guard lock(mutex_);
    if (Refuse()) {
        return E_FAIL;
    }
    // Example: width 3 at 4 bytes per pixel is 12 bytes, rounded up to 16, plus 16, so 32.
    const int rowBytes = ((width * bytesPerPixel + 15) & ~15) + 16;
    *outData = Track(static_cast<size_t>(rowBytes) * height, true);
    *outRowBytes = rowBytes;
    return *outData != nullptr ? S_OK : E_FAIL;
}

HRESULT TestHostMemory::FreeImage(void* data) noexcept {
    return Untrack(data, true);
}

int TestHostMemory::LiveBlocks() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(live_.size());
}

HRESULT TestHost::QueryInterface(const IID& iid, void** out) noexcept {
    if (out == nullptr) {
        return E_FAIL;
    }
    *out = nullptr;
    // Only IHostMemory is answered; even IUnknown gets E_NOINTERFACE.
    if (offerMemory_ && IsEqualIID(iid, IID_IHostMemory)) {
        return memory_.QueryInterface(iid, out);
    }
    return E_NOINTERFACE;
}

ULONG TestHost::AddRef() noexcept {
    // The host's lifetime is the test's, so counts are not kept.
    return 1;
}

ULONG TestHost::Release() noexcept {
    return 1;
}

HRESULT TestHost::GetParam(int index, ParamValue* out, ParamType type) noexcept {
    // Every call is logged, including missing and mismatched ones.
    reads_.emplace_back(index, type);
    // A missing index reads as zeros with S_OK. A wrong type reads as zeros with E_FAIL.
    std::memset(out, 0, sizeof(ParamValue));
    auto it = params_.find(index);
    if (it == params_.end()) {
        return S_OK;
    }
    if (it->second.first != type) {
        ++typeMismatches_;
        return E_FAIL;
    }
    *out = it->second.second;
    return S_OK;
}

void TestHost::SetParam(int index, ParamType type, ParamValue value) {
    // Replaces any earlier entry at the same index.
    params_[index] = {type, value};
}

void TestHost::SetFloat(int index, float value) {
    ParamValue v{};
    v.number = value;
    SetParam(index, ParamType::Float, v);
}

void TestHost::SetChoice(int index, int32_t choice) {
    ParamValue v{};
    v.index = choice;
    SetParam(index, ParamType::Choice, v);
}

void TestHost::SetBool(int index, bool value) {
    ParamValue v{};
    v.flag = value ? 1 : 0;
    SetParam(index, ParamType::Bool, v);
}

void TestHost::SetPoint(int index, float x, float y) {
    ParamValue v{};
    v.point = {x, y};
    SetParam(index, ParamType::Point, v);
}

} // namespace veltrane::test
