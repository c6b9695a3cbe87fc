// The factory table of the thirteen effect classes, by index.
#pragma once

#include "veltrane/VideoEffect.h"

namespace veltrane {

constexpr int kEffectCount = 13;

// A new effect with a count of 1, or null for an index outside 0..12, for a class that is
// not part of this build yet, or when the object cannot be allocated.
IVideoEffect* CreateEffectByIndex(int index) noexcept;

} // namespace veltrane
