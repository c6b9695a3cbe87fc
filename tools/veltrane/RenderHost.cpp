/*
 * Answers a render's interface queries: parameter values by index from the vector it was built
 * with, and the host memory object, when one was given, through QueryInterface.
 */
#include "RenderHost.h"

namespace veltrane::host {

HRESULT RenderHost::QueryInterface(const IID& iid, void** out) noexcept {
    if (out == nullptr) {
        return E_FAIL;
    }
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown)) {
        *out = static_cast<IRenderHost*>(this);
        AddRef();
        return S_OK;
    }
    if (IsEqualIID(iid, IID_IHostMemory) && memory_ != nullptr) {
        // The memory object adds the reference the module releases when the frame ends.
        return memory_->QueryInterface(IID_IHostMemory, out);
    }
    return E_NOINTERFACE;
}

ULONG RenderHost::AddRef() noexcept {
    return static_cast<ULONG>(++refCount_);
}

// Answers the count after the decrement; reaching zero frees nothing.
ULONG RenderHost::Release() noexcept {
    return static_cast<ULONG>(--refCount_);
}

HRESULT RenderHost::GetParam(int index, ParamValue* out, ParamType /*type*/) noexcept {
    if (out == nullptr) {
        return E_FAIL;
    }
    // An unknown index also zeroes the out value, so the caller never reads stale data.
    if (index < 0 || static_cast<size_t>(index) >= values_.size()) {
        *out = ParamValue{};
        return E_FAIL;
    }
    *out = values_[static_cast<size_t>(index)];
    return S_OK;
}

} // namespace veltrane::host
