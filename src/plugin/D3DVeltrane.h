// The module's effect library: "Quorvel 3D Veltrane" and its thirteen transitions.
#pragma once

#include "plugin/BaseEffectsLibrary.h"

namespace veltrane {

class D3DVeltrane : public BaseEffectsLibrary {
public:
    D3DVeltrane() = default;

    const char* GetName() noexcept override;
    // Indexes 0..12 in the alphabetical order of the display names; null otherwise.
    IVideoEffect* CreateEffect(int index) noexcept override;
};

} // namespace veltrane
