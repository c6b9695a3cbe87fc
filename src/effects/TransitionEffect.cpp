#include "effects/TransitionEffect.h"

#include "imaging/MemoryAllocator.h"

namespace veltrane {

bool TransitionEffect::GetParamInfo(int index, ParamInfo* out) noexcept {
    return tables_.GetParamInfo(index, out);
}

const char* TransitionEffect::GetPresetName(int preset) noexcept {
    return tables_.GetPresetName(preset);
}

bool TransitionEffect::GetPresetValue(int preset, int param, ParamValue* out) noexcept {
    return tables_.GetPresetValue(preset, param, out);
}

bool TransitionEffect::Render(IRenderHost* host, const FrameDesc* outgoing,
                              const FrameDesc* incoming, FrameDesc* destination,
                              const RenderInfo* info) noexcept {
    // A host that sends no frame record or no progress gets a refusal, not a crash.
    if (info == nullptr || outgoing == nullptr || incoming == nullptr || destination == nullptr) {
        return false;
    }
    MemoryAllocator allocator(host);
    renderer.allocator = &allocator;
    bool result = false;
    try {
        result = RenderFrame(host, outgoing, incoming, destination, info->progress, &allocator);
    } catch (...) {
        // Out of memory in a face list or mesh: the frame is not finished. The frame
        // render's own guard has already emptied the light and post-effect lists.
        result = false;
    }
    renderer.allocator = nullptr;
    return result;
}

} // namespace veltrane
