#include "effects/EffectTables.h"

#include <algorithm>
#include <cstring>

namespace veltrane {

namespace {

// Bytes of a value that carry the type's meaning: both floats of a Point, the first
// word of a Float, Choice or Int, the first byte of a Bool.
std::size_t ValueBytes(ParamType type) {
    switch (type) {
    case ParamType::Point:
        return sizeof(ParamValue);
    case ParamType::Bool:
        return 1;
    case ParamType::Choice:
    case ParamType::Float:
    case ParamType::Int:
        break;
    }
    return sizeof(uint32_t);
}

// Copies `text` with its terminator into a field of `size` bytes. Only the text and
// its NUL are written; the rest of the field keeps the caller's bytes. A text that
// would not fit is cut so the field still ends in a NUL inside its own bytes.
void CopyText(char* field, std::size_t size, const char* text) {
    const std::size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

void WriteFloatFields(const ParamDescriptor& param, ParamInfo* out) {
    out->range.displayMin = param.displayMin;
    out->range.displayMax = param.displayMax;
    out->range.continuous = static_cast<int32_t>(param.slider);
}

void WriteChoiceFields(const ParamDescriptor& param, ParamInfo* out) {
    const std::size_t count =
        std::min(param.labels.size(), static_cast<std::size_t>(kMaxChoiceLabels));
    out->choice.choiceCount = static_cast<int32_t>(count);
    for (std::size_t k = 0; k < count; ++k) {
        CopyText(out->choice.choiceLabels[k], kChoiceLabelBytes, param.labels[k]);
    }
}

} // namespace

bool EffectTables::GetParamInfo(int index, ParamInfo* out) const noexcept {
    if (out == nullptr || static_cast<std::size_t>(static_cast<unsigned>(index)) >= params.size()) {
        return false;
    }
    const ParamDescriptor& param = params[static_cast<unsigned>(index)];

    out->type = static_cast<int32_t>(param.type);
    if (param.type == ParamType::Float) {
        WriteFloatFields(param, out);
    } else if (param.type == ParamType::Choice) {
        WriteChoiceFields(param, out);
    }
    CopyText(out->name, kParamNameBytes, param.name);
    out->layoutX = param.layout.x;
    out->layoutY = param.layout.y;
    out->layoutWidth = param.layout.width;
    out->layoutHeight = param.layout.height;
    out->flags = 1;

    // The descriptor's default holds zeros in the words its type leaves unused, so the
    // whole-value copy hands the host exactly the value stored for the first preset.
    const std::size_t bytes =
        defaultWrite == DefaultWrite::WholeValue ? sizeof(ParamValue) : ValueBytes(param.type);
    std::memcpy(&out->defaultValue, &param.defaultValue, bytes);
    return true;
}

const char* EffectTables::GetPresetName(int preset) const noexcept {
    if (static_cast<std::size_t>(static_cast<unsigned>(preset)) >= presetNames.size()) {
        return nullptr;
    }
    return presetNames[static_cast<unsigned>(preset)];
}

bool EffectTables::GetPresetValue(int preset, int param, ParamValue* out) const noexcept {
    const auto p = static_cast<std::size_t>(static_cast<unsigned>(preset));
    const auto k = static_cast<std::size_t>(static_cast<unsigned>(param));
    if (out == nullptr || p >= presetNames.size() || k >= params.size()) {
        return false;
    }
    *out = presetValues[p * params.size() + k];
    return true;
}

} // namespace veltrane
