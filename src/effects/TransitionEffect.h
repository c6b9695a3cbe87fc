// What the thirteen transitions have in common: the effect object with its renderer,
// the name, flags, descriptor and preset answers from the class's description, and the
// render entry through which every frame arrives.
#pragma once

#include <cstdint>

#include "effects/BaseEffect.h"
#include "effects/EffectDescription.h"
#include "effects/FrameContext.h"
#include "render3d/QuadRenderer.h"

namespace veltrane {

class TransitionEffect : public BaseEffect {
public:
    const char* GetName() noexcept override { return description_.displayName; }
    int32_t GetFlags() noexcept override { return description_.flags; }
    bool GetParamInfo(int index, ParamInfo* out) noexcept override;
    const char* GetPresetName(int preset) noexcept override;
    bool GetPresetValue(int preset, int param, ParamValue* out) noexcept override;

    // The render entry: refuses unusable frames, makes the frame's allocator and runs the
    // frame render behind the module's exception wall.
    bool Render(IRenderHost* host, const FrameDesc* outgoing, const FrameDesc* incoming,
                FrameDesc* destination, const RenderInfo* info) noexcept final;

    // Sets the frame up (FrameContext) and hands it to the class's DrawFrame.
    bool RenderFrame(IRenderHost* host, const FrameDesc* outgoing, const FrameDesc* incoming,
                     FrameDesc* destination, double progress, MemoryAllocator* allocator) final;

    const EffectDescription& Description() const { return description_; }

    QuadRenderer renderer;

protected:
    explicit TransitionEffect(const EffectDescription& description) : description_(description) {}

    // The class's own frame: everything after the common set-up. May throw (a container
    // out of memory); the render entry answers false for it.
    virtual bool DrawFrame(FrameContext& frame) = 0;

private:
    const EffectDescription& description_;
};

} // namespace veltrane
