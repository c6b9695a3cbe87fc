/*
 * Gives effects the shared query and counting bodies: a query for IUnknown or IVideoEffect adds a
 * reference, and the last Release deletes the object.
 */
#include "plugin/BaseEffect.h"

#include "plugin/RefCounting.h"

namespace veltrane {

HRESULT BaseEffect::QueryInterface(const IID& iid, void** out) noexcept {
    return QueryCounted<IVideoEffect>(this, IID_IVideoEffect, iid, out);
}

ULONG BaseEffect::AddRef() noexcept {
    return AddRefCounted(refCount);
}

ULONG BaseEffect::Release() noexcept {
    return ReleaseCounted(this, refCount);
}

// Draws nothing and always reports failure.
bool BaseEffect::RenderFrame(IRenderHost*, const FrameDesc*, const FrameDesc*, FrameDesc*, double,
                             MemoryAllocator*) {
    return false;
}

} // namespace veltrane
