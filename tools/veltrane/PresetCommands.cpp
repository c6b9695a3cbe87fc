#include "PresetCommands.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "ComRef.h"
#include "EffectCatalog.h"
#include "HostError.h"
#include "HostParams.h"
#include "OutputFiles.h"
#include "ParamText.h"
#include "TemporaryFiles.h"
#include "veltrane/PresetSaver.h"

namespace veltrane::host {

namespace {

// The saver's path buffer holds this many bytes with the terminator.
constexpr size_t kMaxPathBytes = 1024;

void CheckPathFits(const std::string& path) {
    if (path.empty() || path.size() >= kMaxPathBytes) {
        throw HostError("preset file \"" + path + "\": give a path of 1 to " +
                        std::to_string(kMaxPathBytes - 1) + " bytes");
    }
}

ComRef<IPresetSaver> CreateSaver(IEffectLibrary& library) {
    ComRef<IPresetSaver> saver(library.CreatePresetSaver());
    if (!saver) {
        throw HostError("the module offers no preset saver");
    }
    return saver;
}

EffectDescription ReadEffect(IEffectLibrary& library, int index) {
    const ComRef<IVideoEffect> effect(library.CreateEffect(index));
    if (!effect) {
        throw HostError("effect " + std::to_string(index) + " could not be created");
    }
    return EffectDescription::Read(*effect);
}

// Has the module's saver write the record to a temporary file beside `file`, which replaces
// `file` only once the saver is done.
void WriteThroughSaver(IEffectLibrary& library, int effectIndex, PresetRecord& record,
                       const std::string& file) {
    const TemporaryFile temporary = CreateTemporaryBeside(file);
    close(temporary.fd); // the saver opens it by name
    int answer = 1;
    try {
        CheckPathFits(temporary.path);
        const ComRef<IPresetSaver> saver = CreateSaver(library);
        const DialogAnswer dialog(temporary.path);
        answer = saver->Save(nullptr, &library, effectIndex, &record);
    } catch (...) {
        DiscardTemporary(temporary.path);
        throw;
    }
    std::error_code error;
    if (answer != 0 || !std::filesystem::is_regular_file(temporary.path, error)) {
        DiscardTemporary(temporary.path);
        throw HostError("preset not saved: \"" + file + "\" could not be written");
    }
    if (const int renameError = CommitTemporary(temporary.path, file); renameError != 0) {
        throw HostError("preset not saved: \"" + file + "\": " + std::strerror(renameError));
    }
}

} // namespace

DialogAnswer::DialogAnswer(const std::string& path) {
    if (const char* old = std::getenv(kDialogAnswerVariable)) {
        previous_ = old;
    }
    setenv(kDialogAnswerVariable, path.c_str(), 1);
}

DialogAnswer::~DialogAnswer() {
    if (previous_) {
        setenv(kDialogAnswerVariable, previous_->c_str(), 1);
    } else {
        unsetenv(kDialogAnswerVariable);
    }
}

std::string PresetExtension(const char* libraryName, int effectIndex) {
    if (libraryName == nullptr) {
        return "prs";
    }
    static const std::pair<const char*, const char*> kStems[] = {
        {"Quorvel Fembry", "fxpfmb"},  {"Quorvel Oskin", "fxposk"},
        {"Quorvel Garrow", "fxpgrw"},  {"Quorvel 3D Veltrane", "fxpvlt"},
        {"Quorvel Pellane", "fxppln"}, {"Quorvel Norvik", "fxpnrv"},
        {"Quorvel Tamsel", "fxptms"},
    };
    std::string extension = "fxpunk";
    for (const auto& [name, stem] : kStems) {
        if (std::strcmp(libraryName, name) == 0) {
            extension = stem;
            break;
        }
    }
    return extension + static_cast<char>('a' + effectIndex);
}

void SavePreset(IEffectLibrary& library, const PresetSaveOptions& options, std::ostream& out) {
    const EffectCatalog catalog(library);
    const EffectEntry& entry = catalog.Find(options.effect);
    const EffectDescription effect = ReadEffect(library, entry.index);
    HostParams params(effect);
    // The preset's name goes into the file; without one, the file's own name does.
    std::string name = std::filesystem::path(options.file).stem().string();
    if (!options.preset.empty()) {
        name = params.ApplyPreset(options.preset).name;
    }
    for (const std::string& assignment : options.sets) {
        params.Set(assignment);
    }
    if (effect.params.size() > static_cast<size_t>(kMaxPresetEntries)) {
        throw HostError("effect \"" + effect.name + "\" has more parameters than a preset holds");
    }

    PresetRecord record;
    std::memset(&record, 0, sizeof record);
    record.SetName(name.c_str());
    for (const ParamDesc& param : effect.params) {
        PresetEntry& slot = record.entries[param.index];
        slot.type = static_cast<int32_t>(param.type);
        slot.value = params.values()[static_cast<size_t>(param.index)];
    }
    record.count = static_cast<int32_t>(effect.params.size());

    // The folder is made as render makes its output folders; a failure removes what it made.
    OutputFiles folders;
    try {
        folders.MakeParentDirectory(options.file);
        RemoveStaleTemporariesOf(options.file);
        WriteThroughSaver(library, entry.index, record, options.file);
    } catch (...) {
        folders.RemoveEmptyFolders();
        throw;
    }
    out << "saved " << effect.name << " preset \"" << record.name << "\" to " << options.file
        << "\n";
}

std::vector<ParamValue> LoadPresetFile(IEffectLibrary& library, int effectIndex,
                                       const EffectDescription& effect, const std::string& file) {
    CheckPathFits(file);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw HostError("preset file \"" + file + "\" is not a file that can be read");
    }
    PresetRecord record;
    std::memset(&record, 0, sizeof record);
    const ComRef<IPresetSaver> saver = CreateSaver(library);
    int answer = 1;
    {
        const DialogAnswer dialog(file);
        answer = saver->Load(nullptr, &library, effectIndex, &record);
    }
    if (answer == 2) {
        throw HostError("preset file \"" + file + "\" belongs to another effect");
    }
    // The saver checked every parameter's type; a count short of them is a refusal too.
    if (answer != 0 || record.count < static_cast<int32_t>(effect.params.size())) {
        throw HostError("preset file \"" + file + "\" could not be loaded");
    }
    // The file format reads numbers as atoi and atof do, so a value no setting could give
    // (nan, 5 for 0..1, choice 7 of four) arrives as read: refused here as --set refuses it.
    std::vector<ParamValue> values;
    for (const ParamDesc& param : effect.params) {
        values.push_back(record.entries[param.index].value);
        try {
            CheckParamValue(param, values.back());
        } catch (const HostError& error) {
            throw HostError("preset file \"" + file + "\": " + error.what());
        }
    }
    return values;
}

} // namespace veltrane::host
