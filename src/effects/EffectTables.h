// The constant tables of one effect class: its parameter descriptors, its preset names
// and its preset values, with the three lookups every effect class answers from them.
// The tables are read-only and shared by every object of the class.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>

#include "veltrane/ParamRecords.h"

namespace veltrane {

// A Bool keeps its value in byte 0 of word 0; building that byte from a word needs a
// little-endian machine, which is the only kind the boundary records are laid out for.
static_assert(std::endian::native == std::endian::little);

// --- values ------------------------------------------------------------------------
// Every value is built with both words explicit: the words a type does not use are 0,
// so a class that copies a whole value hands the host zeros there, never stale bytes.

constexpr ParamValue FloatValue(float raw) {
    return ParamValue{.words = {std::bit_cast<uint32_t>(raw), 0u}};
}

constexpr ParamValue PointValue(float x, float y) {
    return ParamValue{.words = {std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y)}};
}

constexpr ParamValue ChoiceValue(int32_t index) {
    return ParamValue{.words = {static_cast<uint32_t>(index), 0u}};
}

constexpr ParamValue BoolValue(bool on) {
    return ParamValue{.words = {on ? 1u : 0u, 0u}};
}

// --- descriptors -------------------------------------------------------------------

// Place and size of a control on the host's panel, in the panel's own units.
struct PanelRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// How a Float slider moves over its displayed range.
enum class Slider : int32_t {
    Count = 0,      // whole-number steps: the slider is a count such as 1..30
    Continuous = 1, // percentages, signed percentages, angles
};

// One parameter as the class describes it. Names and labels are GB2312 byte strings.
struct ParamDescriptor {
    ParamType type;
    ParamValue defaultValue;             // in the type's layout, unused words 0
    float displayMin;                    // Float only: the displayed value for raw 0
    float displayMax;                    // Float only: the displayed value for raw 1
    Slider slider;                       // Float only
    std::span<const char* const> labels; // Choice only; at most kMaxChoiceLabels
    const char* name;
    PanelRect layout;
};

constexpr ParamDescriptor FloatParam(const char* name, float raw, float displayMin,
                                     float displayMax, Slider slider, PanelRect layout) {
    return {ParamType::Float, FloatValue(raw), displayMin, displayMax, slider, {}, name, layout};
}

constexpr ParamDescriptor PointParam(const char* name, float x, float y, PanelRect layout) {
    return {ParamType::Point, PointValue(x, y), 0.0f, 0.0f, Slider::Count, {}, name, layout};
}

constexpr ParamDescriptor BoolParam(const char* name, bool on, PanelRect layout) {
    return {ParamType::Bool, BoolValue(on), 0.0f, 0.0f, Slider::Count, {}, name, layout};
}

constexpr ParamDescriptor ChoiceParam(const char* name, int32_t index,
                                      std::span<const char* const> labels, PanelRect layout) {
    return {ParamType::Choice, ChoiceValue(index), 0.0f, 0.0f, Slider::Count, labels, name, layout};
}

// Label sets that several classes share.
// The background choice: the host's outgoing frame, its incoming frame, transparent.
inline constexpr std::array<const char*, 3> kBackgroundLabels = {
    "\xB5\xDA\xD2\xBB\xD5\xC5\xCD\xBC\xCF\xF1", // 第一张图像
    "\xB5\xDA\xB6\xFE\xD5\xC5\xCD\xBC\xCF\xF1", // 第二张图像
    "\xCD\xB8\xC3\xF7\xB5\xC4",                 // 透明的
};
inline constexpr std::array<const char*, 2> kHorizontalVerticalLabels = {
    "\xCB\xAE\xC6\xBD", // 水平
    "\xB4\xB9\xD6\xB1", // 垂直
};
inline constexpr std::array<const char*, 2> kVerticalHorizontalLabels = {
    "\xB4\xB9\xD6\xB1", // 垂直
    "\xCB\xAE\xC6\xBD", // 水平
};

// --- presets -----------------------------------------------------------------------

// One preset: a value per parameter, in parameter order. Built only through MakePreset,
// which refuses a row with a value missing or one too many.
template <std::size_t K> using PresetRow = std::array<ParamValue, K>;

template <std::size_t K, typename... Values>
requires(sizeof...(Values) == K && (std::same_as<Values, ParamValue> &&
                                    ...)) constexpr PresetRow<K> MakePreset(Values... values) {
    return {values...};
}

// The descriptor defaults as a preset row, for rows that have not been tuned yet.
template <std::size_t K>
constexpr PresetRow<K> DefaultPreset(const std::array<ParamDescriptor, K>& params) {
    PresetRow<K> row{};
    for (std::size_t k = 0; k < K; ++k) {
        row[k] = params[k].defaultValue;
    }
    return row;
}

// Word-for-word equality of two rows, for classes whose defaults must be a preset.
template <std::size_t K> constexpr bool SameWords(const PresetRow<K>& a, const PresetRow<K>& b) {
    for (std::size_t k = 0; k < K; ++k) {
        if (a[k].words[0] != b[k].words[0] || a[k].words[1] != b[k].words[1]) {
            return false;
        }
    }
    return true;
}

// Lays the rows out preset after preset: the value of parameter k of preset p is entry
// p * K + k, the order in which the host's lookups address them.
template <std::size_t K, std::size_t N>
constexpr std::array<ParamValue, N * K> FlattenPresets(const std::array<PresetRow<K>, N>& rows) {
    std::array<ParamValue, N * K> flat{};
    for (std::size_t p = 0; p < N; ++p) {
        for (std::size_t k = 0; k < K; ++k) {
            flat[p * K + k] = rows[p][k];
        }
    }
    return flat;
}

// --- the tables of one class ---------------------------------------------------------

// Which bytes of `defaultValue` a class's GetParamInfo writes.
enum class DefaultWrite {
    TypeBytes,  // only the bytes the type uses (byte 0 of a Bool, word 0 of a Float)
    WholeValue, // both words, copied from the class's own value table
};

struct EffectTables {
    std::span<const ParamDescriptor> params;
    std::span<const char* const> presetNames;
    std::span<const ParamValue> presetValues; // presetNames.size() x params.size()
    DefaultWrite defaultWrite;

    int ParamCount() const noexcept { return static_cast<int>(params.size()); }
    int PresetCount() const noexcept { return static_cast<int>(presetNames.size()); }

    // Fills the fields of parameter `index` that its type uses and leaves every other
    // byte of `out` as the caller left it. False, with nothing written, for an index
    // outside the table (negative ones included) or a null record.
    bool GetParamInfo(int index, ParamInfo* out) const noexcept;

    // The name of preset `preset`; null outside the table, negative indexes included.
    const char* GetPresetName(int preset) const noexcept;

    // Copies both words of the stored value; false, with nothing written, for a null
    // `out` or an index outside the table.
    bool GetPresetValue(int preset, int param, ParamValue* out) const noexcept;
};

} // namespace veltrane
