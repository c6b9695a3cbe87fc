#include "EffectDescription.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "Gb2312.h"
#include "HostError.h"

namespace veltrane::host {
namespace {

// Bounds on what a module may claim; a table that never ends is a broken module, and the
// preset record a host stores holds at most 100 values.
constexpr int kMaxParams = 100;
constexpr int kMaxPresets = 1000;
// Preset names travel in 260-byte fields of the preset record.
constexpr size_t kMaxPresetNameBytes = 259;

// Text in a fixed-size field: up to the first NUL, never past the field.
std::string FieldText(const char* field, size_t size) {
    return Gb2312ToUtf8(std::string_view(field, strnlen(field, size)));
}

ParamDesc ToParamDesc(int index, const ParamInfo& info) {
    ParamDesc desc;
    desc.index = index;
    desc.name = FieldText(info.name, sizeof info.name);
    desc.type = static_cast<ParamType>(info.type);
    desc.defaultValue = info.defaultValue;
    if (desc.type == ParamType::Float) {
        desc.displayMin = info.range.displayMin;
        desc.displayMax = info.range.displayMax;
        desc.continuous = info.range.continuous != 0;
    } else if (desc.type == ParamType::Choice) {
        const int count = std::clamp(info.choice.choiceCount, 0, kMaxChoiceLabels);
        for (int k = 0; k < count; ++k) {
            desc.labels.push_back(FieldText(info.choice.choiceLabels[k], kChoiceLabelBytes));
        }
    }
    return desc;
}

} // namespace

EffectDescription EffectDescription::Read(IVideoEffect& effect) {
    EffectDescription description;
    const char* name = effect.GetName();
    description.name = name != nullptr ? Gb2312ToUtf8(name) : std::string();
    description.flags = effect.GetFlags();

    for (int index = 0; index < kMaxParams; ++index) {
        // Zeroed first: the effect writes only the fields its type uses.
        ParamInfo info;
        std::memset(&info, 0, sizeof info);
        if (!effect.GetParamInfo(index, &info)) {
            break;
        }
        description.params.push_back(ToParamDesc(index, info));
    }

    for (int preset = 0; preset < kMaxPresets; ++preset) {
        const char* presetName = effect.GetPresetName(preset);
        if (presetName == nullptr) {
            break;
        }
        PresetDesc desc;
        desc.index = preset;
        desc.name =
            Gb2312ToUtf8(std::string_view(presetName, strnlen(presetName, kMaxPresetNameBytes)));
        for (const ParamDesc& param : description.params) {
            ParamValue value{};
            if (!effect.GetPresetValue(preset, param.index, &value)) {
                throw HostError("effect \"" + description.name + "\": preset \"" + desc.name +
                                "\" has no value for parameter " + std::to_string(param.index));
            }
            desc.values.push_back(value);
        }
        description.presets.push_back(std::move(desc));
    }
    return description;
}

const char* ParamTypeName(ParamType type) {
    switch (type) {
    case ParamType::Point:
        return "point";
    case ParamType::Choice:
        return "choice";
    case ParamType::Float:
        return "float";
    case ParamType::Int:
        return "int";
    case ParamType::Bool:
        return "bool";
    }
    return "unknown";
}

} // namespace veltrane::host
