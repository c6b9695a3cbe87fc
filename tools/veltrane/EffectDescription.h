// What an effect tells its host about itself, read once through IVideoEffect and held in
// host terms: UTF-8 text, checked counts, one record per parameter and per preset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "veltrane/VideoEffect.h"

namespace veltrane::host {

struct ParamDesc {
    int index = 0;
    std::string name; // UTF-8, every byte of the effect's name kept (some end in a blank)
    ParamType type = ParamType::Float;
    ParamValue defaultValue{};
    // Float only: the displayed values for the raw 0 and 1, and whether the slider moves
    // continuously (false: whole-number steps, a count).
    float displayMin = 0.0f;
    float displayMax = 1.0f;
    bool continuous = true;
    std::vector<std::string> labels; // Choice only, UTF-8
};

struct PresetDesc {
    int index = 0;
    std::string name;               // UTF-8
    std::vector<ParamValue> values; // one per parameter, in parameter order
};

struct EffectDescription {
    std::string name; // display name, as GetName answers it
    int32_t flags = 0;
    std::vector<ParamDesc> params;
    std::vector<PresetDesc> presets;

    // Asks the effect for every descriptor until GetParamInfo answers false and for every
    // preset until GetPresetName answers null. Throws HostError when a listed preset cannot
    // give a value for one of the parameters.
    static EffectDescription Read(IVideoEffect& effect);
};

// The type's name as describe prints it.
const char* ParamTypeName(ParamType type);

} // namespace veltrane::host
