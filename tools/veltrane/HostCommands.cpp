#include "HostCommands.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ComRef.h"
#include "ContactSheet.h"
#include "EffectCatalog.h"
#include "EffectDescription.h"
#include "FileIdentity.h"
#include "FramePattern.h"
#include "FrameRenderer.h"
#include "FrameSize.h"
#include "HostError.h"
#include "HostMemory.h"
#include "HostParams.h"
#include "Interrupt.h"
#include "OrderedPlacement.h"
#include "OutputFiles.h"
#include "OutputTarget.h"
#include "ParamText.h"
#include "PngIo.h"
#include "PngTarget.h"
#include "PresetCommands.h"
#include "ProgressReporter.h"
#include "StandardStreamUse.h"
#include "TargetFolders.h"
#include "TestCards.h"
#include "TextMatch.h"

namespace veltrane::host {
namespace {

EffectDescription ReadDescription(IEffectLibrary& library, const EffectEntry& entry) {
    ComRef<IVideoEffect> effect(library.CreateEffect(entry.index));
    if (!effect) {
        throw HostError("the module cannot create effect \"" + entry.name + "\"");
    }
    return EffectDescription::Read(*effect);
}

std::string Padded(const std::string& text, int width) {
    return text + std::string(static_cast<size_t>(std::max(0, width - DisplayWidth(text))), ' ');
}

std::string RangeText(const ParamDesc& param) {
    switch (param.type) {
    case ParamType::Float: {
        std::string text =
            FormatShortest(param.displayMin) + ".." + FormatShortest(param.displayMax);
        return param.continuous ? text : text + ", whole numbers";
    }
    case ParamType::Point:
        return "x,y in 0..1";
    case ParamType::Bool:
        return "0/1";
    case ParamType::Choice: {
        std::string text;
        for (size_t k = 0; k < param.labels.size(); ++k) {
            text += k == 0 ? "" : " | ";
            text += std::to_string(k) + " " + param.labels[k];
        }
        return text;
    }
    case ParamType::Int:
        break;
    }
    return "";
}

std::string DefaultText(const ParamDesc& param) {
    std::string text = FormatParamValue(param, param.defaultValue);
    if (param.type == ParamType::Float) {
        text += " (raw " + FormatShortest(param.defaultValue.number) + ")";
    }
    return text;
}

struct Inputs {
    BgraImage outgoing;
    BgraImage incoming;
};

// Refuses, with a line of its own, an input that is a folder or a device rather than a file;
// a missing or unreadable file is left to ReadPng, which names the system's reason.
void CheckInputFile(const std::string& path, const std::string& what) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) {
        throw HostError(what + " " + Quoted(path) + " is a folder; give a PNG file");
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        throw HostError(what + " " + Quoted(path) + " is a device or pipe; give a PNG file");
    }
}

Inputs LoadInputs(const RenderOptions& options) {
    if (options.from.empty() != options.to.empty()) {
        throw HostError("--from and --to go together: give both pictures or neither");
    }
    if (options.from.empty()) {
        const FrameSize size =
            FrameSize::Parse(options.size.empty() ? RenderOptions::kDefaultSize : options.size);
        return {MakeOutgoingCard(size.width, size.height),
                MakeIncomingCard(size.width, size.height)};
    }
    CheckInputFile(options.from, "--from");
    CheckInputFile(options.to, "--to");
    // Both headers are judged before either picture is decoded, which takes the memory.
    const PngHeader from = ReadPngHeader(options.from);
    const PngHeader to = ReadPngHeader(options.to);
    if (from.width != to.width || from.height != to.height) {
        throw HostError("the pictures differ in size: " + options.from + " is " + from.SizeText() +
                        ", " + options.to + " is " + to.SizeText());
    }
    if (!options.size.empty()) {
        const FrameSize size = FrameSize::Parse(options.size);
        if (size.width != from.width || size.height != from.height) {
            throw HostError("--size " + options.size + " differs from the pictures' size " +
                            from.SizeText() + "; the pictures are not scaled");
        }
    }
    return {DecodePng(options.from, from), DecodePng(options.to, to)};
}

// Refuses a target that is a folder rather than a file name, or anything else that takes no
// file (OutputTarget.h); answers what stands there.
OutputTarget CheckFileTarget(const std::string& path, const std::string& what) {
    if (!std::filesystem::path(path).has_filename()) {
        throw HostError(what + " " + Quoted(path) + " is a folder; give a file name");
    }
    return OutputTarget::Find(path, what);
}

// Checks the outputs among themselves and against the inputs as files, before any folder is
// made: every output file is a .png file, the sheet is not one of the frames, and no output would
// replace a picture the render reads, whatever link or other spelling names it.
void CheckOutputNames(const RenderOptions& options, const FramePattern* frames) {
    if (frames != nullptr) {
        CheckPngTarget(frames->Path(0), "output " + Quoted(frames->text()),
                       "frames are written as PNG files");
    }
    if (!options.sheet.empty()) {
        CheckPngTarget(options.sheet, "--sheet " + Quoted(options.sheet),
                       "the contact sheet is written as a PNG file");
    }
    struct Taken {
        FileIdentity file;
        std::string what; // the option that names it
    };
    std::vector<Taken> taken;
    if (!options.from.empty()) {
        taken.push_back({FileIdentity(options.from), "--from"});
        taken.push_back({FileIdentity(options.to), "--to"});
    }
    if (!options.sheet.empty()) {
        const FileIdentity sheet(options.sheet);
        for (const Taken& input : taken) {
            if (sheet.SameFile(input.file)) {
                throw HostError("--sheet " + Quoted(options.sheet) + " is the " + input.what +
                                " picture; give another name");
            }
        }
        taken.push_back({sheet, "--sheet"});
    }
    // Every frame lies in one folder (the number is in the file name), resolved once. Two
    // frames are one file only through a link (o/f0.png -> f1.png), which would keep the
    // later frame alone; other frames are distinct names in one folder.
    if (frames != nullptr) {
        const std::filesystem::path folder = FileIdentity::ResolvedFolder(frames->Path(0));
        struct Frame {
            int number;
            bool link;
        };
        std::unordered_map<std::string, Frame> seen;
        for (int frame = 0; frame < options.frames; ++frame) {
            const std::string path = frames->Path(frame);
            const FileIdentity target(folder, path);
            std::error_code error;
            const Frame here{frame, std::filesystem::is_symlink(path, error)};
            const auto [found, added] = seen.try_emplace(target.Key(), here);
            if (!added && (here.link || found->second.link)) {
                throw HostError("outputs " + Quoted(frames->Path(found->second.number)) + " and " +
                                Quoted(path) + " are one file through a link; give other names");
            }
            for (const Taken& other : taken) {
                if (target.SameFile(other.file)) {
                    throw HostError("output " + Quoted(path) + " is also the " + other.what +
                                    (other.what == "--sheet" ? " file" : " picture") +
                                    "; give another name");
                }
            }
        }
    }
}

// Makes the folders of the names given and checks every target, so that a bad name is heard
// of before anything is drawn (a sheet named like the frames' folder shows only now). The
// folder of every file a link leads to is checked as the first frame's is, and never made;
// then each folder the files go into is cleared of what a run killed outright left there for
// them (a run ended any other way removes its own). Answers the outputs that are streams,
// the only ones that can write into stdout or stderr.
std::vector<std::string> PrepareTargets(const RenderOptions& options, const FramePattern* frames,
                                        OutputFiles& outputs) {
    CheckOutputNames(options, frames);
    if (frames != nullptr) {
        outputs.MakeParentDirectory(frames->Path(0));
    }
    if (!options.sheet.empty()) {
        outputs.MakeParentDirectory(options.sheet);
    }
    TargetFolders folders;
    std::vector<std::string> streams;
    const auto check = [&](const std::string& path, const std::string& what) {
        const OutputTarget target = CheckFileTarget(path, what);
        if (target.kind == OutputTarget::Kind::Stream) {
            streams.push_back(path);
        }
        folders.Add(target);
    };
    for (int frame = 0; frames != nullptr && frame < options.frames; ++frame) {
        check(frames->Path(frame), "output");
    }
    if (!options.sheet.empty()) {
        check(options.sheet, "--sheet");
    }
    folders.RemoveStaleTemporaries();
    return streams;
}

// --jobs 0, like no --jobs at all, is one thread per processor.
int JobCount(const RenderOptions& options) {
    if (options.jobs > 0) {
        return options.jobs;
    }
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                      RenderOptions::kMaxJobs);
}

// The second half of a failure's line: what stayed on disk.
std::string KeptText(const OutputFiles& outputs, int frames, const FramePattern* pattern) {
    const int kept = outputs.FileCount();
    if (pattern == nullptr || kept == 0) {
        return kept == 0 ? "; no file was written" : "";
    }
    std::string folder = std::filesystem::path(pattern->Path(0)).parent_path().string();
    folder = folder.empty() ? "the current folder" : folder;
    return "; kept " + std::to_string(kept) + " of " + std::to_string(frames) +
           (frames == 1 ? " frame" : " frames") + " in " + folder;
}

// Writes every frame through the pattern, putting the frames in place in order, and notes in
// `outputs` each frame in place, also when the render fails: a run from the first frame.
void RenderFrameFiles(FrameRenderer& renderer, RenderRequest request, const FramePattern& pattern,
                      int frames, PngCompression compression, OutputFiles& outputs) {
    request.progress = TransitionProgress(frames);
    OrderedPlacement placement(request.jobs);
    request.gate = &placement;
    const auto notePlaced = [&] {
        for (int frame = 0; frame < placement.Placed(); ++frame) {
            outputs.AddFile(pattern.Path(frame));
        }
    };
    ProgressReporter progress(std::cerr, request.effectName, frames, isatty(STDERR_FILENO) != 0);
    try {
        renderer.Run(
            request,
            [&](int frame, const BgraImage& picture) {
                // A frame whose writing fails closes the placement from there on (CloseFrom).
                placement.Place(
                    frame, WritePngPending(pattern.Path(frame), picture, compression, &outputs));
            },
            &progress);
    } catch (...) {
        notePlaced();
        throw;
    }
    notePlaced();
}

void RenderSheetFile(FrameRenderer& renderer, RenderRequest request, const std::string& path,
                     PngCompression compression, OutputFiles& outputs) {
    ContactSheet sheet(ContactSheet::kDefaultCells, ContactSheet::kDefaultColumns,
                       request.outgoing->width, request.outgoing->height);
    request.progress = sheet.Progress();
    std::mutex sheetMutex;
    renderer.Run(request, [&](int cell, const BgraImage& picture) {
        std::lock_guard lock(sheetMutex);
        sheet.Place(cell, picture);
    });
    WritePng(path, sheet.image(), compression, &outputs);
    outputs.AddFile(path);
}

} // namespace

void ListEffects(IEffectLibrary& library, std::ostream& out) {
    const EffectCatalog catalog(library);
    if (catalog.entries().empty()) {
        throw HostError("the module offers no effects");
    }
    for (const EffectEntry& entry : catalog.entries()) {
        out << (entry.index < 10 ? " " : "") << entry.index << "  " << entry.name << "\n";
    }
}

void DescribeEffect(IEffectLibrary& library, const std::string& key, std::ostream& out) {
    const EffectCatalog catalog(library);
    const EffectEntry& entry = catalog.Find(key);
    const EffectDescription effect = ReadDescription(library, entry);

    out << effect.name << " (effect " << entry.index << ", flags " << effect.flags << ")\n";
    out << "Preset files: *." << PresetExtension(library.GetName(), entry.index) << "\n";
    out << "\nParameters (--set NAME=VALUE or INDEX=VALUE, in the displayed units):\n";
    int nameWidth = 4;
    int rangeWidth = 0;
    for (const ParamDesc& param : effect.params) {
        nameWidth = std::max(nameWidth, DisplayWidth(param.name));
        rangeWidth = std::max(rangeWidth, DisplayWidth(RangeText(param)));
    }
    for (const ParamDesc& param : effect.params) {
        out << (param.index < 10 ? "   " : "  ") << param.index << "  "
            << Padded(param.name, nameWidth) << "  " << Padded(ParamTypeName(param.type), 6) << "  "
            << Padded(RangeText(param), rangeWidth) << "  [default " << DefaultText(param) << "]\n";
    }
    if (effect.params.empty()) {
        out << "  none\n";
    }
    out << "\nPresets (--preset NAME or INDEX):\n";
    for (const PresetDesc& preset : effect.presets) {
        out << (preset.index < 10 ? "   " : "  ") << preset.index << "  " << preset.name << ":";
        for (const ParamDesc& param : effect.params) {
            out << " " << TrimBlanks(param.name) << "="
                << FormatParamValue(param, preset.values[static_cast<size_t>(param.index)]);
        }
        out << "\n";
    }
    if (effect.presets.empty()) {
        out << "  none\n";
    }
}

void RenderEffect(IEffectLibrary& library, const RenderOptions& options, std::ostream& out) {
    // Everything the user gave is checked before the first frame is drawn.
    const EffectCatalog catalog(library);
    const EffectEntry& entry = catalog.Find(options.effect);
    const EffectDescription effect = ReadDescription(library, entry);
    HostParams params(effect);
    if (!options.preset.empty()) {
        params.ApplyPreset(options.preset);
    }
    if (!options.presetFile.empty()) {
        params.ApplyValues(LoadPresetFile(library, entry.index, effect, options.presetFile));
    }
    if (options.reverse) {
        params.SetReverse();
    }
    for (const std::string& assignment : options.sets) {
        params.Set(assignment);
    }
    if (options.frames < 1 || options.frames > RenderOptions::kMaxFrames) {
        throw HostError("--frames " + std::to_string(options.frames) + ": give 1 to " +
                        std::to_string(RenderOptions::kMaxFrames) + " frames");
    }
    if (options.jobs < 0 || options.jobs > RenderOptions::kMaxJobs) {
        throw HostError("--jobs " + std::to_string(options.jobs) + ": give 1 to " +
                        std::to_string(RenderOptions::kMaxJobs) +
                        " threads, or 0 for one per processor");
    }
    const Inputs inputs = LoadInputs(options);

    const bool writeFrames = !options.output.empty() || options.sheet.empty();
    const FramePattern pattern(options.output.empty() ? RenderOptions::kDefaultOutput
                                                      : options.output);
    if (writeFrames && options.frames > 1 && !pattern.HasNumber()) {
        const std::string many = "%04d for " + std::to_string(options.frames) + " frames";
        throw HostError(OutputTarget::IsStream(pattern.text())
                            ? "output " + Quoted(pattern.text()) + " is a stream, which takes " +
                                  "one picture: give --frames 1, or a file name with a number " +
                                  "field such as " + many
                            : "output \"" + pattern.text() + "\" needs a number field such as " +
                                  many);
    }

    HostMemory memory;
    FrameRenderer renderer(memory);
    RenderRequest request;
    request.library = &library;
    request.effectIndex = entry.index;
    request.effectName = entry.name;
    request.params = params.values();
    request.outgoing = &inputs.outgoing;
    request.incoming = &inputs.incoming;
    request.jobs = JobCount(options);
    request.cancel = &InterruptRequested();
    const PngCompression compression =
        options.smallFiles ? PngCompression::Smallest : PngCompression::Fast;
    OutputFiles outputs;
    const FramePattern* framePattern = writeFrames ? &pattern : nullptr;
    std::vector<std::string> streamOutputs;
    try {
        streamOutputs = PrepareTargets(options, framePattern, outputs);
    } catch (...) {
        outputs.RemoveEmptyFolders();
        throw;
    }
    TakeStandardStreams(StandardStreamUse::Of(streamOutputs));
    try {
        if (writeFrames) {
            RenderFrameFiles(renderer, request, pattern, options.frames, compression, outputs);
        }
        if (!options.sheet.empty()) {
            RenderSheetFile(renderer, request, options.sheet, compression, outputs);
        }
    } catch (const HostError& error) {
        // The frames in place, a run from the first, stay; say how many.
        outputs.RemoveEmptyFolders();
        throw HostError(error.what() + KeptText(outputs, options.frames, framePattern));
    } catch (const std::bad_alloc&) {
        outputs.RemoveEmptyFolders();
        throw HostError(std::string(kOutOfMemory) +
                        KeptText(outputs, options.frames, framePattern));
    } catch (...) {
        outputs.RemoveEmptyFolders();
        throw;
    }

    std::ostream& summary = SummaryStream(out);
    if (writeFrames) {
        summary << "wrote " << options.frames << (options.frames == 1 ? " frame: " : " frames: ")
                << pattern.Path(0)
                << (options.frames > 1 ? " .. " + pattern.Path(options.frames - 1) : "") << "\n";
    }
    if (!options.sheet.empty()) {
        summary << "wrote contact sheet: " << options.sheet << "\n";
    }
    // The module owes every block and every memory reference back once its frames are done.
    if (memory.LiveBlocks() != 0) {
        std::cerr << "veltrane: warning: the module left " << memory.LiveBlocks()
                  << " host memory blocks allocated\n";
    }
    if (memory.References() != 0) {
        std::cerr << "veltrane: warning: the module kept " << memory.References()
                  << " references to host memory\n";
    }
}

} // namespace veltrane::host
