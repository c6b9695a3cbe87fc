// Saving a parameter set to a preset file and loading one back, through the file dialogs.
#pragma once

#include "veltrane/EffectLibrary.h"
#include "veltrane/Ids.h"
#include "veltrane/PresetRecords.h"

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
