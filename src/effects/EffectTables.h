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
// A value remembers the type it was written for, so that a preset row can be checked
// against the descriptors while the tables compile.

struct TypedValue {
    ParamType type;
    ParamValue value;

    constexpr operator ParamValue() const { return value; }
};

constexpr TypedValue FloatValue(float raw) {
    return {ParamType::Float, ParamValue{.words = {std::bit_cast<uint32_t>(raw), 0u}}};
}

constexpr TypedValue PointValue(float x, float y) {
    return {ParamType::Point,
            ParamValue{.words = {std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y)}}};
}

constexpr TypedValue ChoiceValue(int32_t index) {
    return {ParamType::Choice, ParamValue{.words = {static_cast<uint32_t>(index), 0u}}};
}

constexpr TypedValue BoolValue(bool on) {
    return {ParamType::Bool, ParamValue{.words = {on ? 1u : 0u, 0u}}};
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

// One preset's values, one per parameter in parameter order. Built only through
// MakePreset, which refuses a row with a value missing or one too many.
template <std::size_t K> using PresetRow = std::array<TypedValue, K>;

template <std::size_t K, typename... Values>
requires(sizeof...(Values) == K && (std::same_as<Values, TypedValue> &&
                                    ...)) constexpr PresetRow<K> MakePreset(Values... values) {
    return {values...};
}

// A preset as the host sees it: its name beside its row.
template <std::size_t K> struct NamedPreset {
    const char* name;
    PresetRow<K> row;
};

// The descriptor defaults as a preset row.
template <std::size_t K>
constexpr PresetRow<K> DefaultPreset(const std::array<ParamDescriptor, K>& params) {
    PresetRow<K> row{};
    for (std::size_t k = 0; k < K; ++k) {
        row[k] = TypedValue{params[k].type, params[k].defaultValue};
    }
    return row;
}

// Word-for-word equality of two rows, for classes whose defaults must be a preset.
template <std::size_t K> constexpr bool SameWords(const PresetRow<K>& a, const PresetRow<K>& b) {
    for (std::size_t k = 0; k < K; ++k) {
        if (a[k].value.words[0] != b[k].value.words[0] ||
            a[k].value.words[1] != b[k].value.words[1]) {
            return false;
        }
    }
    return true;
}

// The names and the values of a class's presets in the layout the host's lookups read:
// the value of parameter k of preset p is entry p * K + k.
template <std::size_t K, std::size_t N> struct PresetTable {
    std::array<const char*, N> names;
    std::array<ParamValue, N * K> values;
};

namespace detail {
// Not constexpr on purpose: reaching it while the tables compile stops the build, with
// this function's name in the compiler's message.
inline void preset_value_does_not_fit_its_parameter() {
}

constexpr bool Fits(const ParamDescriptor& param, const TypedValue& value) {
    if (value.type != param.type) {
        return false;
    }
    if (param.type == ParamType::Float) {
        const float raw = std::bit_cast<float>(value.value.words[0]);
        return raw >= 0.0f && raw <= 1.0f; // raw values are normalised; NaN fails too
    }
    if (param.type == ParamType::Point) {
        const float x = std::bit_cast<float>(value.value.words[0]);
        const float y = std::bit_cast<float>(value.value.words[1]);
        return x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f;
    }
    if (param.type == ParamType::Choice) {
        const auto index = static_cast<int32_t>(value.value.words[0]);
        return index >= 0 && static_cast<std::size_t>(index) < param.labels.size();
    }
    return true;
}
} // namespace detail

// Checks every value of every preset against its parameter's descriptor (same type, a
// Float or Point inside 0..1, a Choice index among the labels) and lays the table out.
// Evaluated at compile time: a row that does not fit fails to compile.
template <std::size_t K, std::size_t N>
consteval PresetTable<K, N> MakePresetTable(const std::array<ParamDescriptor, K>& params,
                                            const std::array<NamedPreset<K>, N>& presets) {
    PresetTable<K, N> table{};
    for (std::size_t p = 0; p < N; ++p) {
        table.names[p] = presets[p].name;
        for (std::size_t k = 0; k < K; ++k) {
            if (!detail::Fits(params[k], presets[p].row[k])) {
                detail::preset_value_does_not_fit_its_parameter();
            }
            table.values[p * K + k] = presets[p].row[k].value;
        }
    }
    return table;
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
