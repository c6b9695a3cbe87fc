#include "PresetCommands.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "ComRef.h"
#include "EffectCatalog.h"
#include "FileBytes.h"
#include "HostError.h"
#include "HostParams.h"
#include "OutputFiles.h"
#include "OutputTarget.h"
#include "ParamText.h"
#include "PresetFileText.h"
#include "ReplacementFile.h"
#include "StandardStreamUse.h"
#include "TargetFolders.h"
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

// A record's text field, read no further than its 260 bytes.
std::string FieldText(const char (&field)[kPresetTextBytes]) {
    return std::string(field, strnlen(field, sizeof field));
}

// Has the module's saver write the record into a scratch folder of the run's own and answers
// the bytes it wrote. The saver renames its file over the name it is given, which must not be
// the host's locked temporary file beside the preset file (a clean-up of another run would take
// the unlocked file that then stands there). The folder goes with everything the saver put in
// it, its own temporary file included, also when the process is ended while the saver writes.
// Throws HostError.
std::string SaveToScratch(IEffectLibrary& library, int effectIndex, PresetRecord& record,
                          const std::string& file) {
    const ScratchFolder scratch;
    const std::string path = scratch.path() + "/preset";
    if (path.size() >= kMaxPathBytes) {
        // The user never named this path: what they can change is the temporary folder.
        throw HostError("preset not saved: the scratch file \"" + path + "\" is longer than the " +
                        std::to_string(kMaxPathBytes - 1) +
                        " bytes the module's saver takes; set TMPDIR to a shorter folder");
    }
    const ComRef<IPresetSaver> saver = CreateSaver(library);
    int answer = 1;
    {
        const DialogAnswer dialog(path);
        answer = saver->Save(nullptr, &library, effectIndex, &record);
    }
    std::error_code error;
    if (answer != 0 || !std::filesystem::is_regular_file(path, error)) {
        throw HostError("preset not saved: \"" + file + "\" could not be written");
    }
    // These bytes replace the user's file: a scratch file that cannot be read whole (a umask
    // that leaves its owner no read access, an I/O error) must fail the save, never commit
    // an empty or short preset.
    std::string bytes;
    if (const int reason = ReadFileBytes(path, bytes); reason != 0) {
        throw HostError("preset not saved: cannot read back the module's scratch file \"" + path +
                        "\": " + std::strerror(reason));
    }
    return bytes;
}

// The saver's bytes reach `file` through the host's own writer, whose failures name their
// reason (a full device).
void WriteThroughSaver(IEffectLibrary& library, int effectIndex, PresetRecord& record,
                       const std::string& file, OutputFiles& folders) {
    ReplacementFile output(file, "preset file", &folders);
    const std::string bytes = SaveToScratch(library, effectIndex, record, file);
    output.Write(bytes.data(), bytes.size());
    output.Commit();
}

// The first way the record, read from `file`, differs from the effect: another library or
// effect named in it, a parameter missing or of another type, or one more than the effect
// has. Throws HostError saying which, numbering parameters from 0 as describe lists them and
// --set takes them.
void CheckPresetMatches(IEffectLibrary& library, const EffectDescription& effect,
                        const PresetRecord& record, const std::string& file) {
    const std::string quoted = "preset file \"" + file + "\"";
    const std::string effectName = FieldText(record.effectName);
    if (effectName != effect.name) {
        throw HostError(quoted + " belongs to another effect: \"" + effectName + "\", not \"" +
                        effect.name + "\"");
    }
    const char* libraryName = library.GetName();
    if (FieldText(record.libraryName) != (libraryName != nullptr ? libraryName : "")) {
        throw HostError(quoted + " belongs to another library: \"" + FieldText(record.libraryName) +
                        "\"");
    }
    const size_t count = static_cast<size_t>(std::clamp(record.count, 0, kMaxPresetEntries));
    for (const ParamDesc& param : effect.params) {
        const size_t i = static_cast<size_t>(param.index);
        if (i >= count) {
            throw HostError(quoted + " lacks parameter " + std::to_string(param.index) + " \"" +
                            param.name + "\": it holds " + std::to_string(count) + " of " +
                            effect.name + "'s " + std::to_string(effect.params.size()));
        }
        const auto type = static_cast<ParamType>(record.entries[i].type);
        if (type != param.type) {
            throw HostError(quoted + ": parameter " + std::to_string(param.index) + " \"" +
                            param.name + "\" is of type " + ParamTypeName(type) + " there but " +
                            ParamTypeName(param.type) + " in " + effect.name);
        }
    }
    if (count > effect.params.size()) {
        throw HostError(quoted + " holds " + std::to_string(count) + " parameters, " +
                        std::to_string(count - effect.params.size()) + " more than " + effect.name +
                        "'s " + std::to_string(effect.params.size()));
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
        PrepareOutput(options.file, "preset file", folders);
        TakeStandardStreams(StandardStreamUse::Of({options.file}));
        WriteThroughSaver(library, entry.index, record, options.file, folders);
    } catch (...) {
        folders.RemoveEmptyFolders();
        throw;
    }
    SummaryStream(out) << "saved " << effect.name << " preset \"" << record.name << "\" to "
                       << options.file << "\n";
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
    if (answer != 0 && answer != 2) {
        // The saver's message names no reason; a file too long for its reader is one the user
        // can act on.
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (!error && size > kMaxPresetFileBytes) {
            throw HostError("preset file \"" + file + "\": " + std::to_string(size) +
                            " bytes, more than the " + std::to_string(kMaxPresetFileBytes) +
                            " a preset file may hold");
        }
        throw HostError("preset file \"" + file + "\" could not be loaded");
    }
    // The saver answers 2 for another library or effect and for parameters that differ
    // alike; the user hears which. It takes entries past the effect's own; we do not.
    CheckPresetMatches(library, effect, record, file);
    // A value text that is not a number reaches the record as 0; only the file shows it.
    CheckPresetFileText(effect, file);
    // The file format reads numbers as atoi and atof do, so a value no setting could give
    // (nan, 5 for 0..1, choice 7 of four) arrives as read: refused here as --set refuses it.
    std::vector<ParamValue> values;
    for (const ParamDesc& param : effect.params) {
        values.push_back(record.entries[param.index].value);
        try {
            CheckParamValue(param, values.back());
        } catch (const HostError& error) {
            // CheckParamValue names the parameter as --set takes it, "parameter \"NAME\": ...";
            // the file's messages also give the index describe lists.
            std::string why = error.what();
            const std::string lead = "parameter ";
            if (why.compare(0, lead.size(), lead) == 0) {
                why.insert(lead.size(), std::to_string(param.index) + " ");
            }
            throw HostError("preset file \"" + file + "\": " + why);
        }
    }
    return values;
}

} // namespace veltrane::host
