#include "effects/TransitionEffect.h"

#include "core/BoundaryGuard.h"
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
    return description_.tables.GetParamInfo(index, out);
}

const char* TransitionEffect::GetPresetName(int preset) noexcept {
    return description_.tables.GetPresetName(preset);
}

bool TransitionEffect::GetPresetValue(int preset, int param, ParamValue* out) noexcept {
    return description_.tables.GetPresetValue(preset, param, out);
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
    // Out of memory in a face list or mesh: the frame is not finished. The frame
    // context has already emptied the renderer's lists and unbound the allocator.
    return GuardBoundary(false, [&] {
        return RenderFrame(host, outgoing, incoming, destination, info->progress, &allocator);
    });
}

bool TransitionEffect::RenderFrame(IRenderHost* host, const FrameDesc* outgoing,
                                   const FrameDesc* incoming, FrameDesc* destination,
                                   double progress, MemoryAllocator* allocator) {
    FrameContext frame(renderer, description_, host, outgoing, incoming, destination, progress,
                       allocator);
    return DrawFrame(frame);
}

} // namespace veltrane
