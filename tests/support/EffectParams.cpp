/*
 * Fills a test host's parameters by asking the effect for descriptors index by index until
 * GetParamInfo answers false, so the count always comes from the effect itself. Each helper zeroes
 * the ParamInfo before every query, so a field the effect leaves unwritten reads as zero rather
 * than as the previous parameter's value.
 */
#include "support/EffectParams.h"

#include <cstring>

namespace veltrane::test {

int SetDefaults(TestHost& host, IVideoEffect* effect) {
    int count = 0;
    ParamInfo info;
    std::memset(&info, 0, sizeof(info));
    while (effect->GetParamInfo(count, &info)) {
        ParamValue value = info.defaultValue;
        // A Bool default keeps only its low byte and loses its second word, e.g. a first word of
        // 0x00000101 becomes 0x01.
        if (info.type == static_cast<int32_t>(ParamType::Bool)) {
            value.words[0] &= 0xFF; // only byte 0 carries a Bool
            value.words[1] = 0;
        }
        host.SetParam(count, static_cast<ParamType>(info.type), value);
        std::memset(&info, 0, sizeof(info));
        ++count;
    }
    return count;
}

bool ApplyPreset(TestHost& host, IVideoEffect* effect, int preset) {
    if (effect->GetPresetName(preset) == nullptr) {
        return false;
    }
    ParamInfo info;
    std::memset(&info, 0, sizeof(info));
    for (int index = 0; effect->GetParamInfo(index, &info); ++index) {
        ParamValue value{};
        // A preset missing any index answers false at once, but the parameters set before it stay
        // set in the host.
        if (!effect->GetPresetValue(preset, index, &value)) {
            return false;
        }
        host.SetParam(index, static_cast<ParamType>(info.type), value);
        std::memset(&info, 0, sizeof(info));
    }
    return true;
}

int PresetIndex(IVideoEffect* effect, const std::string& name) {
    for (int p = 0; effect->GetPresetName(p) != nullptr; ++p) {
        // The first of several presets with the same name wins; a name of none gives -1.
        if (name == effect->GetPresetName(p)) {
            return p;
        }
    }
    return -1;
}

} // namespace veltrane::test
