// The parameter values the host serves to an effect: the descriptor defaults, overridden by a
// preset, then by the user's NAME=VALUE settings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "EffectDescription.h"

namespace veltrane::host {

class HostParams {
public:
    // Starts from every parameter's default.
    explicit HostParams(const EffectDescription& effect);

    // Takes every value of the preset named `key` (its name, loosely matched, or its index)
    // and answers that preset. Throws HostError for an unknown preset.
    const PresetDesc& ApplyPreset(std::string_view key);

    // Takes one value per parameter, in parameter order (a loaded preset file's).
    void ApplyValues(const std::vector<ParamValue>& values);

    // "NAME=VALUE": NAME is the parameter's name (loosely matched) or index, VALUE in the
    // displayed units (see ParseParamValue). Throws HostError.
    void Set(std::string_view assignment);

    // Turns the effect's reverse option ("反相") on. Throws HostError when it has none.
    void SetReverse();

    const ParamDesc& FindParam(std::string_view key) const;
    const std::vector<ParamValue>& values() const { return values_; }

private:
    const EffectDescription& effect_;
    std::vector<ParamValue> values_;
};

} // namespace veltrane::host
