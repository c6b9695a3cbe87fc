#include "effects/TransitionEffect.h"

#include "imaging/ImageBuffer.h"
#include "imaging/MemoryAllocator.h"

namespace veltrane {
namespace {

// Effect frames hold 4-byte pixels. A frame without pixels is drawable: the renderer
// simply draws nothing into it.
bool Drawable(const FrameDesc* frame) {
    return frame != nullptr && FrameRowsFit(*frame, 4);
}

} // namespace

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
    // A host that sends no host object, frame record or progress, or frames whose rows
    // are shorter than their width, gets a refusal, not a crash.
    if (host == nullptr || info == nullptr || !Drawable(outgoing) || !Drawable(incoming) ||
        !Drawable(destination)) {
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
