// The library interface a host reaches through the module's one export.
#pragma once

#include "veltrane/Ids.h"
#include "veltrane/VideoEffect.h"

class IPluginServices;
class IFrameProcessor;
class IPresetSaver;

class IEffectLibrary : public IUnknown {
public:
    virtual const char* GetName() noexcept = 0;
    virtual IVideoEffect* CreateEffect(int index) noexcept = 0;
    virtual int ShowHelp(HWND owner, int topic) noexcept = 0;
    virtual IPluginServices* GetServices() noexcept = 0;
    virtual IFrameProcessor* CreateFrameProcessor() noexcept = 0;
    virtual IPresetSaver* CreatePresetSaver() noexcept = 0;
    virtual ~IEffectLibrary() = default;
};

// The module's only export. Each call answers a new library with a count of 1, or null.
extern "C" {
typedef IEffectLibrary* (*GetEffectsLibraryFn)();
}
