// Every transition class of the module, in factory-index order (the alphabetical order of
// the display names): its description and the function that makes a new object of it.
// The factory, the tests, the benchmarks and the demo all read this one list.
#pragma once

#include <span>

#include "effects/EffectDescription.h"
#include "veltrane/VideoEffect.h"

namespace veltrane {

struct EffectEntry {
    const EffectDescription* description;
    // A new object with a count of 1, or null when it cannot be allocated.
    IVideoEffect* (*create)() noexcept;
};

std::span<const EffectEntry> EffectRegistry() noexcept;

// A new effect of factory index `index`, or null for an index outside the registry or a
// refused allocation.
IVideoEffect* CreateRegisteredEffect(int index) noexcept;

} // namespace veltrane
