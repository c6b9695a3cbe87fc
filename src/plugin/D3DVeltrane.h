// The module's effect library: "Quorvel 3D Veltrane" and its thirteen transitions.
#pragma once

#include "plugin/BaseEffectsLibrary.h"

namespace veltrane {

class D3DVeltrane : public BaseEffectsLibrary {
public:
    // The first library of the process sets up the services object; later ones find it
    // set up and leave it as it is.
    D3DVeltrane();

    const char* GetName() noexcept override;
    // Indexes 0..12 in the alphabetical order of the display names; null otherwise.
    IVideoEffect* CreateEffect(int index) noexcept override;
};

} // namespace veltrane
