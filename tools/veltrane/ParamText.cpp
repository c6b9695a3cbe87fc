#include "ParamText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "HostError.h"
#include "TextMatch.h"

namespace veltrane::host {
namespace {

[[noreturn]] void Refuse(const ParamDesc& param, const std::string& why) {
    throw HostError("parameter " + Quoted(TrimBlanks(param.name)) + ": " + why);
}

std::optional<double> ParseNumber(std::string_view text) {
    text = TrimBlanks(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The whole number the effect uses for a count slider: the mapping is done in double
// precision, stored as a float and truncated toward zero.
int CountOf(const ParamDesc& param, float raw) {
    const double lo = param.displayMin;
    const double hi = param.displayMax;
    const auto mapped = static_cast<float>(static_cast<double>(raw) * (hi - lo) + lo);
    return static_cast<int>(std::trunc(mapped));
}

// The raw value for a displayed value in range. A count n maps to the middle of its step (the
// raw values whose mapping truncates to n): (n - lo + 0.5) / (hi - lo). Half a step, 1/78 of
// the raw range on 1..40, is far more than a preset file's six decimals (at most 5e-7) move
// the value, so the effect reads n both from this float and from the file's text of it; the
// step's lower edge (n - lo) / (hi - lo) reads back as n - 1 wherever the decimals round
// down. The top count's step is the single raw value 1. Counts start at a whole number of at
// least 1, so truncation toward zero of n + 0.5 is n.
float RawOf(const ParamDesc& param, double displayed) {
    const double lo = param.displayMin;
    const double hi = param.displayMax;
    if (param.continuous) {
        return static_cast<float>((displayed - lo) / (hi - lo));
    }
    if (displayed >= hi) {
        return 1.0f;
    }
    return std::min(static_cast<float>((displayed - lo + 0.5) / (hi - lo)), 1.0f);
}

// The fewest decimals that read back as exactly `raw`, so a value shown can be given back
// with --set unchanged (0.3 of 0..100 shows as 30, not 30.000001192...). A count shows the
// whole number the effect uses.
std::string FormatFloat(const ParamDesc& param, float raw) {
    const double displayed = DisplayedFloat(param, raw);
    if (!param.continuous) {
        return std::to_string(static_cast<int>(displayed));
    }
    std::string text;
    for (int decimals = 0; decimals <= 9; ++decimals) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, displayed);
        text = buffer;
        if (RawOf(param, ParseNumber(text).value_or(NAN)) == raw) {
            return text == "-0" ? "0" : text;
        }
    }
    // Tiny values: the double itself, which reads back exactly.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, displayed);
    return error == std::errc() ? std::string(buffer, end) : text;
}

ParamValue ParseFloat(const ParamDesc& param, std::string_view text) {
    const std::optional<double> number = ParseNumber(text);
    if (!number) {
        Refuse(param, Quoted(text) + " is not a number");
    }
    const std::string range =
        FormatShortest(param.displayMin) + ".." + FormatShortest(param.displayMax);
    if (!(param.displayMax > param.displayMin)) {
        Refuse(param, "its displayed range " + range + " is empty");
    }
    if (*number < param.displayMin || *number > param.displayMax) {
        Refuse(param, Quoted(text) + " lies outside " + range);
    }
    if (!param.continuous && *number != std::trunc(*number)) {
        Refuse(param, Quoted(text) + " is not a whole number");
    }
    ParamValue value{};
    value.number = RawOf(param, *number);
    return value;
}

std::string ChoicesText(const ParamDesc& param) {
    std::string choices;
    for (size_t k = 0; k < param.labels.size(); ++k) {
        choices += k == 0 ? "" : ", ";
        choices += std::to_string(k) + " " + Quoted(param.labels[k]);
    }
    return choices;
}

bool InUnitRange(float raw) {
    return raw >= 0.0f && raw <= 1.0f; // false for NaN too
}

ParamValue ParseChoice(const ParamDesc& param, std::string_view text) {
    ParamValue value{};
    for (size_t k = 0; k < param.labels.size(); ++k) {
        if (LooselyEqual(param.labels[k], text)) {
            value.index = static_cast<int32_t>(k);
            return value;
        }
    }
    const std::optional<int> index = ParseIndex(text);
    if (index && *index < static_cast<int>(param.labels.size())) {
        value.index = *index;
        return value;
    }
    Refuse(param, Quoted(text) + " is not one of its choices (" + ChoicesText(param) + ")");
}

ParamValue ParseBool(const ParamDesc& param, std::string_view text) {
    ParamValue value{};
    const std::string_view word = TrimBlanks(text);
    if (word == "1" || EqualsIgnoringAsciiCase(word, "true")) {
        value.flag = 1;
    } else if (word != "0" && !EqualsIgnoringAsciiCase(word, "false")) {
        Refuse(param, Quoted(text) + " is not 0, 1, true or false");
    }
    return value;
}

ParamValue ParsePoint(const ParamDesc& param, std::string_view text) {
    const size_t comma = text.find(',');
    const std::optional<double> x =
        comma == std::string_view::npos ? std::nullopt : ParseNumber(text.substr(0, comma));
    const std::optional<double> y =
        comma == std::string_view::npos ? std::nullopt : ParseNumber(text.substr(comma + 1));
    if (!x || !y) {
        Refuse(param, Quoted(text) + " is not a point \"x,y\"");
    }
    if (*x < 0.0 || *x > 1.0 || *y < 0.0 || *y > 1.0) {
        Refuse(param, Quoted(text) + " lies outside 0..1");
    }
    ParamValue value{};
    value.point.x = static_cast<float>(*x);
    value.point.y = static_cast<float>(*y);
    return value;
}

} // namespace

double DisplayedFloat(const ParamDesc& param, float raw) {
    if (!param.continuous) {
        return CountOf(param, raw);
    }
    const double lo = param.displayMin;
    const double hi = param.displayMax;
    return static_cast<double>(raw) * (hi - lo) + lo;
}

ParamValue ParseParamValue(const ParamDesc& param, std::string_view text) {
    switch (param.type) {
    case ParamType::Float:
        return ParseFloat(param, text);
    case ParamType::Choice:
        return ParseChoice(param, text);
    case ParamType::Bool:
        return ParseBool(param, text);
    case ParamType::Point:
        return ParsePoint(param, text);
    case ParamType::Int:
        break;
    }
    Refuse(param, "its type cannot be set from the command line");
}

void CheckParamValue(const ParamDesc& param, const ParamValue& value) {
    switch (param.type) {
    case ParamType::Float:
        if (!InUnitRange(value.number)) {
            Refuse(param, FormatShortest(value.number) + " lies outside 0..1 (" +
                              FormatShortest(param.displayMin) + ".." +
                              FormatShortest(param.displayMax) + " as displayed)");
        }
        return;
    case ParamType::Choice:
        if (value.index < 0 || value.index >= static_cast<int>(param.labels.size())) {
            Refuse(param, std::to_string(value.index) + " is not one of its choices (" +
                              ChoicesText(param) + ")");
        }
        return;
    case ParamType::Bool:
        if (value.flag > 1) {
            Refuse(param, std::to_string(value.flag) + " is not 0 or 1");
        }
        return;
    case ParamType::Point:
        if (!InUnitRange(value.point.x) || !InUnitRange(value.point.y)) {
            Refuse(param, FormatShortest(value.point.x) + "," + FormatShortest(value.point.y) +
                              " lies outside 0..1");
        }
        return;
    case ParamType::Int:
        return; // no domain is described for it
    }
}

std::string FormatParamValue(const ParamDesc& param, const ParamValue& value) {
    switch (param.type) {
    case ParamType::Float:
        return FormatFloat(param, value.number);
    case ParamType::Choice:
        if (value.index >= 0 && value.index < static_cast<int>(param.labels.size())) {
            return param.labels[static_cast<size_t>(value.index)];
        }
        // An index the labels do not cover (GCC 12 misreads "#" + string as overlapping).
        return std::string("#").append(std::to_string(value.index));
    case ParamType::Bool:
        return value.flag != 0 ? "true" : "false";
    case ParamType::Point:
        return FormatShortest(value.point.x) + "," + FormatShortest(value.point.y);
    case ParamType::Int:
        return std::to_string(value.index);
    }
    return "?";
}

std::string FormatShortest(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

} // namespace veltrane::host
