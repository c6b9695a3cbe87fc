#include "plugin/BaseEffectsLibrary.h"

#include <new>

#include "plugin/FrameProcessor.h"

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

// Not built yet: the preset saver arrives with the preset files.
IPresetSaver* BaseEffectsLibrary::CreatePresetSaver() noexcept {
    return nullptr;
}

} // namespace veltrane
