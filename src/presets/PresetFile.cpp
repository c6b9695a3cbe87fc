#include "presets/PresetFile.h"

#include <string>
#include <string_view>

#include "presets/XmlDocument.h"
#include "presets/XmlText.h"

namespace veltrane {

namespace {

// The document every written file starts from.
constexpr const char* kTemplate = "<?xml version=\"1.0\"  standalone='no' >\n"
                                  "<!-- Effect's Preset File -->\n"
                                  "<Preset>\n"
                                  "</Preset>";

// A host may hand in a field without a terminator; never read past its 260 bytes.
std::string FieldText(const char (&field)[kPresetTextBytes]) {
    size_t length = 0;
    while (length < sizeof field && field[length] != '\0') {
        ++length;
    }
    return std::string(field, length);
}

void WriteEntry(XmlElement parameter, const PresetEntry& entry) {
    parameter.SetAttribute("type", static_cast<int>(entry.type));
    switch (static_cast<ParamType>(entry.type)) {
    case ParamType::Point:
        parameter.SetAttribute("x", static_cast<double>(entry.value.point.x));
        parameter.SetAttribute("y", static_cast<double>(entry.value.point.y));
        break;
    case ParamType::Choice:
    case ParamType::Int:
        parameter.SetAttribute("value", static_cast<int>(entry.value.index));
        break;
    case ParamType::Float:
        parameter.SetAttribute("value", static_cast<double>(entry.value.number));
        break;
    case ParamType::Bool:
        parameter.SetAttribute("value", entry.value.flag != 0 ? "1" : "0");
        break;
    default:
        break; // an unknown type carries no value
    }
}

// Every element starts from zero, so an attribute its type needs but the file lacks
// reads as 0, like a number that is not one.
PresetEntry ReadEntry(const XmlElement& parameter) {
    PresetEntry entry{};
    entry.type = parameter.IntAttribute("type");
    switch (static_cast<ParamType>(entry.type)) {
    case ParamType::Point:
        entry.value.point.x = static_cast<float>(parameter.DoubleAttribute("x"));
        entry.value.point.y = static_cast<float>(parameter.DoubleAttribute("y"));
        break;
    case ParamType::Choice:
    case ParamType::Int:
        entry.value.index = parameter.IntAttribute("value");
        break;
    case ParamType::Float:
        entry.value.number = static_cast<float>(parameter.DoubleAttribute("value"));
        break;
    case ParamType::Bool:
        entry.value.flag = parameter.IntAttribute("value") != 0 ? 1 : 0;
        break;
    default:
        break;
    }
    return entry;
}

// Copies one name attribute into its field; an absent attribute leaves the field as it
// was (the loader has already put the library's and the effect's names there).
void ReadName(const XmlElement& root, const char* attribute, PresetRecord& record,
              void (PresetRecord::*set)(const char*) noexcept) {
    if (const char* text = root.Attribute(attribute)) {
        (record.*set)(text);
    }
}

bool ReadDocument(const XmlDocument& document, PresetRecord* record) {
    const XmlElement root = document.FirstChildElement("Preset");
    if (!root || record == nullptr) {
        return false;
    }
    record->count = 0;
    ReadName(root, "Name", *record, &PresetRecord::SetName);
    ReadName(root, "LibraryName", *record, &PresetRecord::SetLibraryName);
    ReadName(root, "EffectName", *record, &PresetRecord::SetEffectName);
    // After the first "parameter" every sibling element counts, whatever its name;
    // elements past the hundredth are walked but not kept.
    for (XmlElement parameter = root.FirstChildElement("parameter"); parameter;
         parameter = parameter.NextSiblingElement()) {
        if (record->count < kMaxPresetEntries) {
            record->entries[record->count++] = ReadEntry(parameter);
        }
    }
    return record->count != 0;
}

} // namespace

bool PresetFile::Write(const char* path, const PresetRecord* record) const noexcept {
    try {
        XmlDocument document;
        document.Parse(kTemplate);
        XmlElement root = document.FirstChildElement("Preset");
        if (!root || record == nullptr) {
            return false;
        }
        root.SetAttribute("Name", FieldText(record->name).c_str());
        root.SetAttribute("LibraryName", FieldText(record->libraryName).c_str());
        root.SetAttribute("EffectName", FieldText(record->effectName).c_str());
        const int count = record->count < kMaxPresetEntries ? record->count : kMaxPresetEntries;
        for (int i = 0; i < count; ++i) {
            WriteEntry(root.AppendElement("parameter"), record->entries[i]);
        }
        return document.SaveFile(path);
    } catch (...) {
        return false;
    }
}

bool PresetFile::Read(const char* path, PresetRecord* record) const noexcept {
    try {
        XmlDocument document;
        document.LoadFile(path);
        return ReadDocument(document, record);
    } catch (...) {
        return false;
    }
}

bool PresetFile::ReadText(const char* text, size_t size, PresetRecord* record) const noexcept {
    try {
        if (text == nullptr) {
            return false;
        }
        XmlDocument parsed;
        parsed.Parse(NormaliseLineEnds(std::string_view(text, size)).c_str());
        return ReadDocument(parsed, record);
    } catch (...) {
        return false;
    }
}

} // namespace veltrane
