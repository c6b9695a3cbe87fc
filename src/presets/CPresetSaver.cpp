#include "presets/CPresetSaver.h"

#include <cstdio>
#include <cstring>

#include "platform/CommonDialogs.h"
#include "platform/MessageBox.h"
#include "presets/CShellDialog.h"
#include "presets/PresetFile.h"

namespace veltrane {

namespace {

using platform::DWORD;

constexpr int kPathChars = 1024;
constexpr int kFilterBytes = 260;
constexpr int kFilterBytesUsed = 100;
constexpr int kExtensionBytes = 20;
constexpr int kWarningChars = 1024;

constexpr DWORD kSaveFlags = platform::OFN_OVERWRITEPROMPT | platform::OFN_SHOWHELP; // 0x12
constexpr DWORD kLoadFlags =
    platform::OFN_EXPLORER | platform::OFN_FILEMUSTEXIST | platform::OFN_PATHMUSTEXIST; // 0x81800
static_assert(kSaveFlags == 0x12 && kLoadFlags == 0x81800);

// The stems of the maker's libraries, by library name; the first whole, case-sensitive
// match counts.
struct ExtensionStem {
    const char* libraryName;
    const char* stem;
};
constexpr ExtensionStem kStems[] = {
    {"Quorvel Fembry", "fxpfmb"},      {"Quorvel Oskin", "fxposk"},   {"Quorvel Garrow", "fxpgrw"},
    {"Quorvel 3D Veltrane", "fxpvlt"}, {"Quorvel Pellane", "fxppln"}, {"Quorvel Norvik", "fxpnrv"},
    {"Quorvel Tamsel", "fxptms"},
};
constexpr const char* kUnknownStem = "fxpunk";

// One effect created for the length of a call, released on every way out.
class EffectForCall {
public:
    explicit EffectForCall(IVideoEffect* effect = nullptr) : effect_(effect) {}
    ~EffectForCall() {
        if (effect_ != nullptr) {
            effect_->Release();
        }
    }
    EffectForCall(const EffectForCall&) = delete;
    EffectForCall& operator=(const EffectForCall&) = delete;

    void Reset(IVideoEffect* effect) {
        EffectForCall old(effect_);
        effect_ = effect;
    }
    IVideoEffect* operator->() const { return effect_; }
    IVideoEffect& operator*() const { return *effect_; }
    explicit operator bool() const { return effect_ != nullptr; }

private:
    IVideoEffect* effect_;
};

// Byte-for-byte equality of a record field (read no further than its 260 bytes) with text.
bool FieldEquals(const char (&field)[kPresetTextBytes], const char* text) {
    if (text == nullptr) {
        return false;
    }
    size_t i = 0;
    for (; i < sizeof field && field[i] != '\0'; ++i) {
        if (field[i] != text[i]) {
            return false;
        }
    }
    return i < sizeof field && text[i] == '\0';
}

void ShowWarning(const char* text, const char* title) {
    platform::MessageBoxA(platform::GetForegroundWindow(), text, title,
                          platform::MB_OK | platform::MB_ICONWARNING);
}

void ShowSaveError() {
    ShowWarning("Sorry, can't save preset.\nPossible reason: access denied or disk is full.",
                "Preset save error");
}

void ShowLoadError() {
    ShowWarning("Sorry, can't open the preset specified.\nPossible reason: access denied or "
                "file is corrupted.",
                "Preset load error");
}

void ShowOtherEffectWarning(const PresetRecord& record, IVideoEffect& effect) {
    char text[kWarningChars] = {};
    const char* effectName = effect.GetName();
    // The record's name came from the file: at most its field's 259 bytes are read.
    std::snprintf(text, sizeof text,
                  "Error trying to open a %.*s preset. This can only open %s presets. Please "
                  "try again.",
                  kPresetTextBytes - 1, record.effectName, effectName != nullptr ? effectName : "");
    ShowWarning(text, "Preset open warning");
}

} // namespace

void CPresetSaver::BuildExtension(const char* libraryName, int effectIndex, char* out) noexcept {
    if (out == nullptr) {
        return;
    }
    out[0] = '\0';
    if (libraryName == nullptr) {
        std::strcpy(out, "prs");
        return;
    }
    const char* stem = kUnknownStem;
    for (const ExtensionStem& entry : kStems) {
        if (std::strcmp(libraryName, entry.libraryName) == 0) {
            stem = entry.stem;
            break;
        }
    }
    // One letter per effect: 'a' for index 0. Every stem is six letters.
    std::strcpy(out, stem);
    out[6] = static_cast<char>('a' + effectIndex);
    out[7] = '\0';
}

bool CPresetSaver::BuildFilter(const char* libraryName, int effectIndex, char* out) noexcept {
    if (libraryName == nullptr || out == nullptr) {
        return false;
    }
    char extension[kExtensionBytes] = {};
    BuildExtension(libraryName, effectIndex, extension);
    std::memset(out, 0, kFilterBytesUsed);
    // Description, NUL, pattern, NUL; the zero fill ends the list with an empty string.
    const int description = std::snprintf(out, kFilterBytesUsed, "Preset Files (*.%s)", extension);
    std::snprintf(out + description + 1, static_cast<size_t>(kFilterBytesUsed - description - 1),
                  "*.%s", extension);
    return true;
}

bool CPresetSaver::IsCompatible(IEffectLibrary* library, int effectIndex,
                                const PresetRecord* record) noexcept {
    if (record == nullptr) {
        return false;
    }
    if (library == nullptr) {
        return record->count > 0;
    }
    EffectForCall effect(library->CreateEffect(effectIndex));
    if (!effect) {
        return false;
    }
    if (!FieldEquals(record->libraryName, library->GetName()) ||
        !FieldEquals(record->effectName, effect->GetName())) {
        return false;
    }
    ParamInfo descriptor;
    std::memset(&descriptor, 0, sizeof descriptor);
    for (int i = 0; effect->GetParamInfo(i, &descriptor); ++i) {
        // A host's record may claim more than its 100 entries; none past them is read.
        if (i >= record->count || i >= kMaxPresetEntries ||
            record->entries[i].type != descriptor.type) {
            return false;
        }
    }
    return true;
}

namespace {

// How the file dialog of a Save or a Load ended.
enum class Choice { File, Cancelled, Failed };

// Shows the save dialog (`saving`) or the open dialog with the filter and default extension
// of the library and effect, and leaves the chosen file's name in `path`. Without a record
// there is nothing to write or read, so no dialog is shown and the call has failed; a
// dialog that answers an empty name has failed too.
Choice ChoosePresetFile(bool saving, HWND owner, IEffectLibrary* library, int effectIndex,
                        const PresetRecord* record, char (&path)[kPathChars]) {
    if (record == nullptr) {
        return Choice::Failed;
    }
    const char* libraryName = library != nullptr ? library->GetName() : nullptr;
    char filter[kFilterBytes] = {};
    char extension[kExtensionBytes] = {};
    CPresetSaver::BuildFilter(libraryName, effectIndex, filter);
    CPresetSaver::BuildExtension(libraryName, effectIndex, extension);
    CShellDialog dialog;
    const bool chosen = saving ? dialog.ChooseSaveFile(owner, path, kPathChars, "Save Preset",
                                                       filter, extension, kSaveFlags)
                               : dialog.ChooseOpenFile(owner, path, kPathChars, "Load Preset",
                                                       filter, extension, kLoadFlags);
    if (!chosen) {
        return Choice::Cancelled;
    }
    return path[0] == '\0' ? Choice::Failed : Choice::File;
}

} // namespace

int CPresetSaver::Save(HWND owner, IEffectLibrary* library, int effectIndex,
                       PresetRecord* record) noexcept {
    char path[kPathChars] = {};
    switch (ChoosePresetFile(true, owner, library, effectIndex, record, path)) {
    case Choice::File:
        break;
    case Choice::Cancelled:
        return 0;
    case Choice::Failed:
        ShowSaveError();
        return 1;
    }
    if (library != nullptr) {
        EffectForCall effect(library->CreateEffect(effectIndex));
        if (effect) {
            record->SetLibraryName(library->GetName());
            record->SetEffectName(effect->GetName());
        }
    }
    if (PresetFile().Write(path, record)) {
        return 0;
    }
    ShowSaveError();
    return 1;
}

int CPresetSaver::Load(HWND owner, IEffectLibrary* library, int effectIndex,
                       PresetRecord* record) noexcept {
    char path[kPathChars] = {};
    switch (ChoosePresetFile(false, owner, library, effectIndex, record, path)) {
    case Choice::File:
        break;
    case Choice::Cancelled:
        return 0;
    case Choice::Failed:
        ShowLoadError();
        return 1;
    }
    // The names stand in the record even when the file does not carry them.
    EffectForCall effect;
    if (library != nullptr) {
        effect.Reset(library->CreateEffect(effectIndex));
        if (effect) {
            record->SetLibraryName(library->GetName());
            record->SetEffectName(effect->GetName());
        }
    }
    if (!PresetFile().Read(path, record)) {
        ShowLoadError();
        return 1;
    }
    if (IsCompatible(library, effectIndex, record)) {
        return 0;
    }
    if (!effect) {
        ShowLoadError();
        return 1;
    }
    ShowOtherEffectWarning(*record, *effect);
    return 2;
}

} // namespace veltrane
