// The preset record a host keeps and the saver fills: a name, the library and effect it
// belongs to, and up to 100 typed parameter values. Its byte layout is fixed; hosts store
// it as raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "veltrane/ParamRecords.h"

constexpr int kPresetTextBytes = 260;
constexpr int kMaxPresetEntries = 100;

// One parameter value with its type; `value` is read in the layout of `type`.
struct PresetEntry {
    ParamValue value;
    int32_t type; // ParamType; other codes are kept but carry no value
};

static_assert(offsetof(PresetEntry, value) == 0);
static_assert(offsetof(PresetEntry, type) == 8);
static_assert(sizeof(PresetEntry) == 12);

struct PresetRecord {
    char name[kPresetTextBytes];        // the preset's own name
    char libraryName[kPresetTextBytes]; // IEffectLibrary::GetName of its library
    char effectName[kPresetTextBytes];  // IVideoEffect::GetName of its effect
    PresetEntry entries[kMaxPresetEntries];
    int32_t count; // valid entries, 0..100

    // Each setter clears the whole field, then copies at most 259 bytes of text, so the
    // field always ends in a terminator; null leaves it empty.
    void SetName(const char* text) noexcept { SetText(name, text); }
    void SetLibraryName(const char* text) noexcept { SetText(libraryName, text); }
    void SetEffectName(const char* text) noexcept { SetText(effectName, text); }

private:
    static void SetText(char (&field)[kPresetTextBytes], const char* text) noexcept {
        std::memset(field, 0, sizeof field);
        for (size_t i = 0; text != nullptr && i + 1 < sizeof field && text[i] != '\0'; ++i) {
            field[i] = text[i];
        }
    }
};

static_assert(offsetof(PresetRecord, name) == 0);
static_assert(offsetof(PresetRecord, libraryName) == 260);
static_assert(offsetof(PresetRecord, effectName) == 520);
static_assert(offsetof(PresetRecord, entries) == 780);
static_assert(offsetof(PresetRecord, count) == 1980);
static_assert(sizeof(PresetRecord) == 1984);
