#include "plugin/BaseEffectsLibrary.h"

#include <new>

#include "plugin/FrameProcessor.h"
#include "presets/CPresetSaver.h"
#include "services/PluginServices.h"

namespace veltrane {

int BaseEffectsLibrary::ShowHelp(HWND owner, int topic) noexcept {
    return GetPluginServices()->OpenHelp(owner, topic);
}

// The one services object of the process: never null, not counted.
IPluginServices* BaseEffectsLibrary::GetServices() noexcept {
    return GetPluginServices();
}

IFrameProcessor* BaseEffectsLibrary::CreateFrameProcessor() noexcept {
    return new (std::nothrow) FrameProcessor();
}

IPresetSaver* BaseEffectsLibrary::CreatePresetSaver() noexcept {
    return new (std::nothrow) CPresetSaver();
}

} // namespace veltrane
