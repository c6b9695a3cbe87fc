// The preset saver: shows the file dialog with the extension of the library and effect,
// writes or reads the preset file, and on loading checks that the file belongs to this
// library and effect and that its parameter types match the effect's. Problems are shown
// in a warning box owned by the foreground window and answered as a small code.
#pragma once

#include "core/CountedObject.h"
#include "veltrane/PresetSaver.h"

namespace veltrane {

class CPresetSaver : public CountedObject<IPresetSaver, IID_IPresetSaver> {
public:
    CPresetSaver() = default;

    int Load(HWND owner, IEffectLibrary* library, int effectIndex,
             PresetRecord* record) noexcept override;
    int Save(HWND owner, IEffectLibrary* library, int effectIndex,
             PresetRecord* record) noexcept override;

    // The file extension without the dot: the library's stem and one letter for the
    // effect ("fxpvlta" for index 0 of "Quorvel 3D Veltrane"); "prs" without a library
    // name. Nothing is written to a null out.
    static void BuildExtension(const char* libraryName, int effectIndex, char* out) noexcept;

    // The dialog's filter in the common dialogs' form, "Preset Files (*.ext)", NUL,
    // "*.ext", NUL, NUL, in out's first 100 bytes (zeroed first). False, with out
    // untouched, when libraryName or out is null.
    static bool BuildFilter(const char* libraryName, int effectIndex, char* out) noexcept;

    // Whether the record's library and effect names are those of the library and its
    // effect, and its first entries hold the types of the effect's parameters, in order.
    static bool IsCompatible(IEffectLibrary* library, int effectIndex,
                             const PresetRecord* record) noexcept;
};

} // namespace veltrane
