/*
 * Keeps one value per parameter of an effect, starting from the descriptor defaults. ApplyPreset
 * or ApplyValues replaces the whole list, while Set and SetReverse change single entries, so a
 * preset applied after a setting overwrites that setting. Names are matched loosely, with a
 * numeric index as the fallback. Input that resolves to nothing throws HostError naming the
 * effect.
 */
#include "HostParams.h"

#include "HostError.h"
#include "ParamText.h"
#include "TextMatch.h"

namespace veltrane::host {
namespace {

// The effects' name for their reverse check box.
constexpr std::string_view kReverseName = "反相";

} // namespace

// effect_ is a reference, so the EffectDescription must outlive this object. The list gets one
// entry per parameter, the count ApplyValues checks against.
HostParams::HostParams(const EffectDescription& effect) : effect_(effect) {
    for (const ParamDesc& param : effect.params) {
        values_.push_back(param.defaultValue);
    }
}

const PresetDesc& HostParams::ApplyPreset(std::string_view key) {
    const PresetDesc* found = nullptr;
    // Two presets of one effect may share a name; the first one listed is taken.
    for (const PresetDesc& preset : effect_.presets) {
        // A name is tried before an index, so a preset whose name loosely matches "2" is chosen
        // ahead of the preset at index 2.
        if (LooselyEqual(preset.name, key)) {
            found = &preset;
            break;
        }
    }
    if (found == nullptr) {
        const std::optional<int> index = ParseIndex(key);
        // The index is taken only below the preset count; past it the lookup fails with the error
        // below.
        if (index && *index < static_cast<int>(effect_.presets.size())) {
            found = &effect_.presets[static_cast<size_t>(*index)];
        }
    }
    if (found == nullptr) {
        throw HostError("effect \"" + effect_.name + "\" has no preset " + Quoted(key) +
                        " (veltrane describe lists its presets)");
    }
    // Every value is replaced, discarding the effect of any earlier Set or SetReverse.
    values_ = found->values;
    return *found;
}

void HostParams::ApplyValues(const std::vector<ParamValue>& values) {
    if (values.size() != values_.size()) {
        throw HostError("effect \"" + effect_.name + "\" has " + std::to_string(values_.size()) +
                        " parameters, not " + std::to_string(values.size()));
    }
    values_ = values;
}

const ParamDesc& HostParams::FindParam(std::string_view key) const {
    for (const ParamDesc& param : effect_.params) {
        // An exact name wins outright, even when other parameters match it loosely. Only when no
        // exact match exists does a second loose match count as ambiguous.
        if (param.name == key) {
            return param;
        }
    }
    const ParamDesc* found = nullptr;
    for (const ParamDesc& param : effect_.params) {
        if (LooselyEqual(param.name, key)) {
            if (found != nullptr) {
                throw HostError("effect \"" + effect_.name + "\": " + Quoted(key) +
                                " names more than one parameter; give its index instead");
            }
            found = &param;
        }
    }
    if (found == nullptr) {
        const std::optional<int> index = ParseIndex(key);
        if (index && *index < static_cast<int>(effect_.params.size())) {
            found = &effect_.params[static_cast<size_t>(*index)];
        }
    }
    if (found == nullptr) {
        throw HostError("effect \"" + effect_.name + "\" has no parameter " + Quoted(key) +
                        " (veltrane describe lists its parameters)");
    }
    return *found;
}

void HostParams::Set(std::string_view assignment) {
    // Only the first '=' splits, so "Mix=a=b" names Mix and passes "a=b" as its value.
    const size_t equals = assignment.find('=');
    if (equals == std::string_view::npos) {
        throw HostError("--set " + Quoted(assignment) + " is not NAME=VALUE");
    }
    const ParamDesc& param = FindParam(assignment.substr(0, equals));
    // The value is stored at the parameter's own index, not its position in the descriptor list.
    values_[static_cast<size_t>(param.index)] =
        ParseParamValue(param, assignment.substr(equals + 1));
}

void HostParams::SetReverse() {
    for (const ParamDesc& param : effect_.params) {
        // Only a Bool parameter counts, and its name is compared after trimming blanks; the first
        // such parameter is switched on.
        if (param.type == ParamType::Bool && TrimBlanks(param.name) == kReverseName) {
            // Value-initialised, so every field other than flag is zero.
            ParamValue on{};
            on.flag = 1;
            values_[static_cast<size_t>(param.index)] = on;
            return;
        }
    }
    throw HostError("effect \"" + effect_.name + "\" has no reverse option");
}

} // namespace veltrane::host
