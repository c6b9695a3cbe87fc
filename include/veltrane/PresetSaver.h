// Saving a parameter set to a preset file and loading one back, through the file dialogs.
#pragma once

#include "veltrane/EffectLibrary.h"
#include "veltrane/Ids.h"
#include "veltrane/PresetRecords.h"

// A host with nobody to answer the saver's file dialog (a command-line tool, a test) sets
// this environment variable to a path: on Linux every file dialog of the module then
// answers that path as given, without asking. Unset, the dialog asks a person when one can
// answer and is otherwise cancelled at once.
inline constexpr const char kDialogAnswerVariable[] = "VELTRANE_DIALOG_ANSWER";

class IPresetSaver : public IUnknown {
public:
    // Answers 0 loaded or cancelled, 1 error, 2 the file is a preset of another effect;
    // 1 and 2 after a message box.
    virtual int Load(HWND owner, IEffectLibrary* library, int effectIndex,
                     PresetRecord* record) noexcept = 0;
    // Answers 0 saved or cancelled, 1 error (after a message box).
    virtual int Save(HWND owner, IEffectLibrary* library, int effectIndex,
                     PresetRecord* record) noexcept = 0;
    virtual ~IPresetSaver() = default;
};
