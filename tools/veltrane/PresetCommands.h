// Preset files from the command line, through the module's own preset saver: the host
// answers the saver's file dialog with the path the user gave, and the saver's message
// boxes come out on stderr as one line each.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "EffectDescription.h"
#include "veltrane/EffectLibrary.h"

namespace veltrane::host {

struct PresetSaveOptions {
    std::string effect;            // display name or index
    std::string file;              // the preset file to write
    std::string preset;            // empty: the descriptor defaults
    std::vector<std::string> sets; // NAME=VALUE, applied after the preset, in order
};

// Writes the effect's parameter set (defaults, then the preset, then the settings) to the
// file. The saver writes a temporary file beside it that replaces the file only once it is
// complete, so a failed save never loses what was there. Throws HostError.
void SavePreset(IEffectLibrary& library, const PresetSaveOptions& options, std::ostream& out);

// The most bytes the module's preset file reader takes (16 MiB, counted before line ends are
// turned into LF); it refuses a longer file without saying why, so the host says it.
inline constexpr std::uintmax_t kMaxPresetFileBytes = 16u << 20;

// Loads a preset file for the effect through the saver and answers one value per parameter.
// Throws HostError when the saver refuses the file (after its own message, for a preset of
// another effect its warning; for a file over kMaxPresetFileBytes, saying so).
std::vector<ParamValue> LoadPresetFile(IEffectLibrary& library, int effectIndex,
                                       const EffectDescription& effect, const std::string& file);

// The extension (without the dot) of the effect's preset files, by the file format's rule:
// the library's stem and one letter per effect.
std::string PresetExtension(const char* libraryName, int effectIndex);

// Answers every file dialog of the module with `path` while it lives, through the
// module's VELTRANE_DIALOG_ANSWER, and puts the variable back as it was afterwards.
class DialogAnswer {
public:
    explicit DialogAnswer(const std::string& path);
    ~DialogAnswer();
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;

private:
    std::optional<std::string> previous_;
};

} // namespace veltrane::host
