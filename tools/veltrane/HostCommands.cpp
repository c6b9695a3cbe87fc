#include "HostCommands.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "ComRef.h"
#include "ContactSheet.h"
#include "EffectCatalog.h"
#include "EffectDescription.h"
#include "FramePattern.h"
#include "FrameRenderer.h"
#include "FrameSize.h"
#include "HostError.h"
#include "HostMemory.h"
#include "HostParams.h"
#include "Interrupt.h"
#include "ParamText.h"
#include "PngIo.h"
#include "ProgressReporter.h"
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
    Inputs inputs{ReadPng(options.from), ReadPng(options.to)};
    const auto sizeText = [](const BgraImage& image) {
        return std::to_string(image.width) + "x" + std::to_string(image.height);
    };
    if (inputs.outgoing.width != inputs.incoming.width ||
        inputs.outgoing.height != inputs.incoming.height) {
        throw HostError("the pictures differ in size: " + options.from + " is " +
                        sizeText(inputs.outgoing) + ", " + options.to + " is " +
                        sizeText(inputs.incoming));
    }
    if (!options.size.empty()) {
        const FrameSize size = FrameSize::Parse(options.size);
        if (size.width != inputs.outgoing.width || size.height != inputs.outgoing.height) {
            throw HostError("--size " + options.size + " differs from the pictures' size " +
                            sizeText(inputs.outgoing) + "; the pictures are not scaled");
        }
    }
    return inputs;
}

void MakeParentDirectory(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!parent.empty() && !std::filesystem::is_directory(parent, error)) {
        std::filesystem::create_directories(parent, error);
        if (error) {
            throw HostError("cannot create directory " + parent.string() + ": " + error.message());
        }
    }
}

int JobCount(const RenderOptions& options) {
    if (options.jobs > 0) {
        return options.jobs;
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Writes every frame through the pattern; on a failure removes what it wrote.
void RenderFrameFiles(FrameRenderer& renderer, RenderRequest request, const FramePattern& pattern,
                      int frames, std::ostream& out) {
    request.progress = TransitionProgress(frames);
    std::mutex writtenMutex;
    std::vector<std::string> written;
    ProgressReporter progress(std::cerr, request.effectName, frames, isatty(STDERR_FILENO) != 0);
    try {
        renderer.Run(
            request,
            [&](int frame, const BgraImage& picture) {
                const std::string path = pattern.Path(frame);
                WritePng(path, picture);
                std::lock_guard lock(writtenMutex);
                written.push_back(path);
            },
            &progress);
    } catch (...) {
        progress.Finish();
        for (const std::string& path : written) {
            std::remove(path.c_str());
        }
        throw;
    }
    progress.Finish();
    out << "wrote " << frames << (frames == 1 ? " frame: " : " frames: ") << pattern.Path(0);
    if (frames > 1) {
        out << " .. " << pattern.Path(frames - 1);
    }
    out << "\n";
}

void RenderSheetFile(FrameRenderer& renderer, RenderRequest request, const std::string& path,
                     std::ostream& out) {
    ContactSheet sheet(ContactSheet::kDefaultCells, ContactSheet::kDefaultColumns,
                       request.outgoing->width, request.outgoing->height);
    request.progress = sheet.Progress();
    std::mutex sheetMutex;
    renderer.Run(request, [&](int cell, const BgraImage& picture) {
        std::lock_guard lock(sheetMutex);
        sheet.Place(cell, picture);
    });
    WritePng(path, sheet.image());
    out << "wrote contact sheet: " << path << "\n";
}

} // namespace

void ListEffects(IEffectLibrary& library, std::ostream& out) {
    const EffectCatalog catalog(library);
    if (catalog.entries().empty()) {
        std::cerr << "veltrane: the module offers no effects\n";
        return;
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
    if (options.jobs < 0) {
        throw HostError("--jobs " + std::to_string(options.jobs) + ": give 1 or more threads");
    }
    const Inputs inputs = LoadInputs(options);

    const bool writeFrames = !options.output.empty() || options.sheet.empty();
    const FramePattern pattern(options.output.empty() ? RenderOptions::kDefaultOutput
                                                      : options.output);
    if (writeFrames && options.frames > 1 && !pattern.HasNumber()) {
        throw HostError("output \"" + pattern.text() + "\" needs a number field such as %04d for " +
                        std::to_string(options.frames) + " frames");
    }
    if (writeFrames) {
        MakeParentDirectory(pattern.Path(0));
    }
    if (!options.sheet.empty()) {
        MakeParentDirectory(options.sheet);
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
    if (writeFrames) {
        RenderFrameFiles(renderer, request, pattern, options.frames, out);
    }
    if (!options.sheet.empty()) {
        RenderSheetFile(renderer, request, options.sheet, out);
    }
    if (memory.LiveBlocks() != 0) {
        std::cerr << "veltrane: warning: the module left " << memory.LiveBlocks()
                  << " host memory blocks allocated\n";
    }
}

} // namespace veltrane::host
