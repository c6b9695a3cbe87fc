// The host object handed to every render: it serves the effect's parameter values by index
// and offers the host's memory through QueryInterface. One per render thread; it lives on
// that thread's stack, so its reference count never deletes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "veltrane/HostInterfaces.h"

namespace veltrane::host {

class RenderHost final : public IRenderHost {
public:
    // `memory` may be null: the module then allocates on its own.
    RenderHost(std::vector<ParamValue> values, IHostMemory* memory)
        : values_(std::move(values)), memory_(memory) {}
    RenderHost(const RenderHost&) = delete;
    RenderHost& operator=(const RenderHost&) = delete;

    HRESULT QueryInterface(const IID& iid, void** out) noexcept override;
    ULONG AddRef() noexcept override;
    ULONG Release() noexcept override;
    // Writes the value of parameter `index`, stored in its descriptor's layout. An index the
    // effect does not have answers zeros and E_FAIL.
    HRESULT GetParam(int index, ParamValue* out, ParamType type) noexcept override;

private:
    std::vector<ParamValue> values_;
    IHostMemory* memory_;
    std::atomic<int32_t> refCount_{0};
};

} // namespace veltrane::host
