// The query and counting bodies every reference-counted object of the module shares.
#pragma once

#include <atomic>
#include <cstdint>

#include "veltrane/Unknown.h"

namespace veltrane {

// The base of a counted object that answers one interface besides IUnknown. A new object
// carries one reference, which belongs to whoever created it; the last Release deletes
// it through the interface's virtual (deleting) destructor.
template <class Interface, const IID& OwnIid> class CountedObject : public Interface {
public:
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;

    // A null out-pointer is E_FAIL with nothing written; otherwise the out-pointer is
    // cleared first, so a refused query always leaves it null.
    HRESULT QueryInterface(const IID& iid, void** out) noexcept override {
        if (out == nullptr) {
            return E_FAIL;
        }
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, OwnIid)) {
            return E_NOINTERFACE;
        }
        *out = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }

    ULONG AddRef() noexcept override { return static_cast<ULONG>(refCount.fetch_add(1) + 1); }

    ULONG Release() noexcept override {
        const int32_t remaining = refCount.fetch_sub(1) - 1;
        if (remaining > 0) {
            return static_cast<ULONG>(remaining);
        }
        delete this;
        return 0;
    }

protected:
    CountedObject() = default;

    std::atomic<int32_t> refCount{1};
};

} // namespace veltrane
