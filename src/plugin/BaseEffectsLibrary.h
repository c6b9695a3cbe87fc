// The counted library object behind IEffectLibrary; the concrete library names itself
// and creates its effects.
#pragma once

#include <atomic>
#include <cstdint>

#include "veltrane/EffectLibrary.h"

namespace veltrane {

class BaseEffectsLibrary : public IEffectLibrary {
public:
    BaseEffectsLibrary() = default;
    BaseEffectsLibrary(const BaseEffectsLibrary&) = delete;
    BaseEffectsLibrary& operator=(const BaseEffectsLibrary&) = delete;

    HRESULT QueryInterface(const IID& iid, void** out) noexcept override;
    ULONG AddRef() noexcept override;
    ULONG Release() noexcept override;

    int ShowHelp(HWND owner, int topic) noexcept override;
    IPluginServices* GetServices() noexcept override;
    IFrameProcessor* CreateFrameProcessor() noexcept override;
    IPresetSaver* CreatePresetSaver() noexcept override;

protected:
    std::atomic<int32_t> refCount{1};
};

} // namespace veltrane
