// The counted library object behind IEffectLibrary; the concrete library names itself
// and creates its effects.
#pragma once

#include "core/CountedObject.h"
#include "veltrane/EffectLibrary.h"
#include "veltrane/Ids.h"

namespace veltrane {

class BaseEffectsLibrary : public CountedObject<IEffectLibrary, IID_IEffectLibrary> {
public:
    int ShowHelp(HWND owner, int topic) noexcept override;
    IPluginServices* GetServices() noexcept override;
    IFrameProcessor* CreateFrameProcessor() noexcept override;
    IPresetSaver* CreatePresetSaver() noexcept override;
};

} // namespace veltrane
