#include "plugin/BaseEffectsLibrary.h"

#include <new>

#include "plugin/FrameProcessor.h"
#include "presets/CPresetSaver.h"

namespace veltrane {

// The services object (help, About box, knob preference) is not built yet: help opens
// nothing and answers 0.
int BaseEffectsLibrary::ShowHelp(HWND, int) noexcept {
    return 0;
}

// Not built yet: there is no services object to hand out.
IPluginServices* BaseEffectsLibrary::GetServices() noexcept {
    return nullptr;
}

IFrameProcessor* BaseEffectsLibrary::CreateFrameProcessor() noexcept {
    return new (std::nothrow) FrameProcessor();
}

IPresetSaver* BaseEffectsLibrary::CreatePresetSaver() noexcept {
    return new (std::nothrow) CPresetSaver();
}

} // namespace veltrane
