// The query and counting bodies every counted object of the module shares.
#pragma once

#include <atomic>
#include <cstdint>

#include "veltrane/Unknown.h"

namespace veltrane {

// A null out-pointer is E_FAIL with nothing written; otherwise the out-pointer is cleared
// first, so a refused query always leaves it null.
template <class Interface>
HRESULT QueryCounted(Interface* self, const IID& ownIid, const IID& iid, void** out) noexcept {
    if (out == nullptr) {
        return E_FAIL;
    }
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, ownIid)) {
        return E_NOINTERFACE;
    }
    *out = self;
    self->AddRef();
    return S_OK;
}

inline ULONG AddRefCounted(std::atomic<int32_t>& refCount) noexcept {
    return static_cast<ULONG>(refCount.fetch_add(1) + 1);
}

// Deletes through the object's virtual (deleting) destructor when the count reaches 0.
template <class Object>
ULONG ReleaseCounted(Object* self, std::atomic<int32_t>& refCount) noexcept {
    const int32_t remaining = refCount.fetch_sub(1) - 1;
    if (remaining > 0) {
        return static_cast<ULONG>(remaining);
    }
    delete self;
    return 0;
}

} // namespace veltrane
