// Filling a test host's parameter table from an effect's own descriptors and presets.
#pragma once

#include <string>

#include "support/TestHost.h"
#include "veltrane/VideoEffect.h"

namespace veltrane::test {

// Every parameter at its descriptor default, by its descriptor type. Answers the count.
int SetDefaults(TestHost& host, IVideoEffect* effect);
// Every parameter at the value of `preset`. Answers false when the preset does not exist.
bool ApplyPreset(TestHost& host, IVideoEffect* effect, int preset);
// The index of the effect's preset called `name`, or -1 when it has none of that name.
int PresetIndex(IVideoEffect* effect, const std::string& name);

} // namespace veltrane::test
