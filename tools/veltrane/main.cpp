// veltrane: a command-line host for the transitions module. It loads the module by path,
// lists and describes its effects and renders transitions to PNG frames.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "AboutCommand.h"
#include "HostCommands.h"
#include "HostError.h"
#include "InheritedDescriptors.h"
#include "Interrupt.h"
#include "ModuleLoader.h"
#include "OutputTarget.h"
#include "PngIo.h"
#include "PresetCommands.h"
#include "StandardDescriptors.h"
#include "StandardStreamUse.h"
#include "WriteWithoutWaiting.h"

namespace {

using veltrane::host::HostError;
using veltrane::host::ModuleLoader;
using veltrane::host::RenderOptions;

constexpr const char* kVersion = "veltrane 1.0";

// Every complaint is one line, on stderr unless an output of the run writes there; then on
// stdout, unless that takes an output too or can no longer be written (a reader gone): then
// on neither, and the status tells.
int Complain(const std::string& message, int status) {
    const std::string line = "veltrane: " + message + "\n";
    switch (veltrane::host::ComplaintDescriptor()) {
    case STDERR_FILENO:
        std::cerr << line;
        break;
    case STDOUT_FILENO:
        if (std::cout && std::ferror(stdout) == 0) {
            std::cout << line << std::flush;
        }
        break;
    default:
        break;
    }
    return status;
}

// Refuses an empty value with `why`.
CLI::Validator NotEmpty(const std::string& why) {
    return CLI::Validator(
        [why](const std::string& value) { return value.empty() ? why : std::string(); }, "");
}

// An empty file name, effect or preset name is refused while the command line is read: it
// names nothing, and for -o or --preset it would otherwise quietly mean the default.
const CLI::Validator kNotEmpty = NotEmpty("an empty path names no file");
const CLI::Validator kNamesAnEffect = NotEmpty("an empty name names no effect");
const CLI::Validator kNamesAPreset = NotEmpty("an empty name names no preset");

void AddRenderOptions(CLI::App& render, RenderOptions& options) {
    render.add_option("EFFECT", options.effect, "Effect by display name or index")
        ->required()
        ->check(kNamesAnEffect);
    CLI::Option* preset =
        render.add_option("--preset", options.preset, "Start from this preset (name or index)")
            ->check(kNamesAPreset);
    render
        .add_option("--preset-file", options.presetFile,
                    "Start from a saved preset file of this effect (veltrane preset save)")
        ->excludes(preset)
        ->check(kNotEmpty);
    render
        .add_option("--set", options.sets,
                    "NAME=VALUE: set a parameter (name or index) in its displayed units; "
                    "repeat for more")
        ->allow_extra_args(false);
    render.add_flag("--reverse", options.reverse, "Turn the effect's reverse option on");
    render.add_option("--from", options.from, "Outgoing picture (PNG)")->check(kNotEmpty);
    render.add_option("--to", options.to, "Incoming picture (PNG), the same size")
        ->check(kNotEmpty);
    const std::string side = std::to_string(veltrane::host::kMaxImageSide);
    render.add_option("--size", options.size,
                      "Frame size WxH for the built-in test cards, each side 1 to " + side +
                          " (default " + RenderOptions::kDefaultSize + "); pictures up to " + side +
                          " a side are read");
    render
        .add_option("--frames", options.frames,
                    "Number of frames, 1 to " + std::to_string(RenderOptions::kMaxFrames) +
                        "; progress i/(N-1), 1 frame: 0.5")
        ->check(CLI::Range(1, RenderOptions::kMaxFrames))
        ->capture_default_str();
    render
        .add_option("-o,--output", options.output,
                    std::string("Frame files (.png), with %d for the frame number from 0 "
                                "(default ") +
                        RenderOptions::kDefaultOutput + "; none with --sheet alone)")
        ->check(kNotEmpty);
    render
        .add_option("--sheet", options.sheet,
                    "Also write a contact sheet (.png): 12 frames from progress 0 to 1, 4 columns")
        ->check(kNotEmpty);
    render
        .add_option("--jobs", options.jobs,
                    "Render threads, 1 to " + std::to_string(RenderOptions::kMaxJobs) +
                        "; 0 or none: one per processor")
        ->check(CLI::Range(0, RenderOptions::kMaxJobs));
    render.add_flag("--small-files", options.smallFiles,
                    "Compress the PNGs as hard as possible (smaller files, several times slower)");
}

void AddPresetSaveOptions(CLI::App& save, veltrane::host::PresetSaveOptions& options) {
    save.add_option("EFFECT", options.effect, "Effect by display name or index")
        ->required()
        ->check(kNamesAnEffect);
    save.add_option("FILE", options.file, "The preset file to write (replaced when complete)")
        ->required()
        ->check(kNotEmpty);
    save.add_option("--preset", options.preset, "Start from this preset (name or index)")
        ->check(kNamesAPreset);
    save.add_option("--set", options.sets,
                    "NAME=VALUE: set a parameter (name or index) in its displayed units; "
                    "repeat for more")
        ->allow_extra_args(false);
}

// CLI11 answers a word that names no subcommand with "A subcommand is required": say which
// word it was and what the subcommands are. Empty where a subcommand is not what is missing.
std::string SubcommandMistake(const CLI::App& app) {
    const CLI::App* level = &app;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const CLI::App* sub : level->get_subcommands({})) {
            if (sub->parsed()) {
                level = sub;
                deeper = true;
                break;
            }
        }
    }
    std::string names;
    for (const CLI::App* sub : level->get_subcommands({})) {
        names += (names.empty() ? "" : ", ") + sub->get_name();
    }
    if (names.empty()) {
        return "";
    }
    const bool top = level == &app;
    const std::string help = top ? "veltrane --help" : "veltrane " + level->get_name() + " --help";
    const std::string owner = top ? "" : " of " + level->get_name();
    // Words the parser could not place end up with the main command, which takes the rest.
    for (const std::string& word : app.remaining(true)) {
        if (!word.empty() && word[0] != '-') {
            return "unknown subcommand \"" + word + "\"" + owner + "; the subcommands are " +
                   names + " (see " + help + ")";
        }
    }
    return "a subcommand" + owner + " is required: " + names + " (see " + help + ")";
}

// Output that could not be written (a full disk, a closed pipe) is a failure to report, not
// a success: the streams would otherwise drop it silently at exit.
void FlushStandardOutput() {
    errno = 0;
    std::cout.flush(); // the buffered text is written now, and the system's reason kept
    int error = errno;
    if (std::fflush(stdout) != 0) {
        error = errno;
    }
    if (std::ferror(stdout) != 0 || !std::cout) {
        if (veltrane::host::StandardDescriptorWasClosed(STDOUT_FILENO)) {
            throw HostError("standard output is closed");
        }
        throw HostError(std::string("cannot write to standard output") +
                        (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
    }
}

// What a preset save ended at once by a second signal leaves: a file whole or as it was, a
// pipe or device what it took.
veltrane::host::WorkKept PresetKept(const veltrane::host::PresetSaveOptions& options) {
    return veltrane::host::OutputTarget::IsStream(options.file)
               ? veltrane::host::WorkKept::PresetStream
               : veltrane::host::WorkKept::PresetFile;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything opens a file: what the process was given is told apart from what it
    // opens for itself, and a descriptor the shell closed must not be reused for one.
    veltrane::host::NoteInheritedDescriptors();
    veltrane::host::HoldMissingStandardDescriptors();
    CLI::App app{"veltrane: lists, describes and renders the module's 3D transitions"};
    app.require_subcommand(1);
    // Options of the main command may follow the subcommand's name.
    app.fallthrough();
    app.name("veltrane");
    app.set_version_flag("--version", kVersion);
    std::string modulePath = ModuleLoader::DefaultPath();
    app.add_option("--module", modulePath, "The plug-in module (default: next to veltrane)");

    CLI::App* list = app.add_subcommand("list", "List the effects by index and name");
    CLI::App* describe =
        app.add_subcommand("describe", "Show an effect's parameters, defaults and presets");
    std::string describeKey;
    describe->add_option("EFFECT", describeKey, "Effect by display name or index")
        ->required()
        ->check(kNamesAnEffect);
    CLI::App* render = app.add_subcommand("render", "Render a transition to PNG frames");
    render->footer(
        "Ctrl-C (or SIGTERM, SIGHUP, a closed pipe) stops once the frames being drawn are "
        "written, at most one frame's time later; the finished frames stay. A second Ctrl-C "
        "stops at once. A later run writing the same files removes the temporary files a "
        "killed run left.");
    RenderOptions options;
    AddRenderOptions(*render, options);
    CLI::App* preset = app.add_subcommand("preset", "Save an effect's parameter set to a file");
    preset->require_subcommand(1);
    CLI::App* presetSave = preset->add_subcommand(
        "save", "Write a preset file the module (and render --preset-file) can load");
    veltrane::host::PresetSaveOptions presetOptions;
    AddPresetSaveOptions(*presetSave, presetOptions);
    CLI::App* about = app.add_subcommand(
        "about", "Show the About box: title, version and the knob-drag preference");
    veltrane::host::AboutOptions aboutOptions;
    about->add_option("--knobs", aboutOptions.knobs, "Drag knobs vertically: yes or no (stored)")
        ->check(CLI::IsMember({"yes", "no"}));
    about->add_option("--png", aboutOptions.png, "Draw the About box to this PNG file")
        ->check(kNotEmpty);
    about->add_flag("--open-help", aboutOptions.openHelp, "Press the box's Help button");
    about->add_flag("--open-web-page", aboutOptions.openWebPage, "Click the box's link");

    if (argc < 2) {
        std::cerr << app.help();
        return 2;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::RequiredError& error) {
        const std::string mistake = SubcommandMistake(app);
        if (!mistake.empty() && std::string(error.what()).find("subcommand") != std::string::npos) {
            return Complain(mistake, 2);
        }
        const char* help = render->parsed() ? "veltrane render --help" : "veltrane --help";
        return Complain(std::string(error.what()) + " (see " + help + ")", 2);
    } catch (const CLI::ParseError& error) {
        // A mistake in a render command is best answered by the render command's help.
        const char* help = render->parsed() ? "veltrane render --help" : "veltrane --help";
        return Complain(std::string(error.what()) + " (see " + help + ")", 2);
    }

    try {
        // From here a signal ends the process; loading the module can wait on its files.
        veltrane::host::InstallInterruptHandler();
        const ModuleLoader module(modulePath);
        // These keep what they finished and remove what they began: they are asked to stop.
        const bool finishesWork = render->parsed() || presetSave->parsed();
        if (finishesWork) {
            veltrane::host::FinishWorkOnInterrupt(
                render->parsed() ? veltrane::host::WorkKept::Frames : PresetKept(presetOptions));
        }
        if (list->parsed()) {
            veltrane::host::ListEffects(module.library(), std::cout);
        } else if (describe->parsed()) {
            veltrane::host::DescribeEffect(module.library(), describeKey, std::cout);
        } else if (render->parsed()) {
            veltrane::host::RenderEffect(module.library(), options, std::cout);
        } else if (presetSave->parsed()) {
            veltrane::host::SavePreset(module.library(), presetOptions, std::cout);
        } else if (about->parsed()) {
            veltrane::host::ShowAboutBox(module.library(), aboutOptions, std::cout);
        }
        FlushStandardOutput();
        if (finishesWork && veltrane::host::InterruptRequested()) {
            // The signal came too late to cut the work short (a preset save into a file is
            // never cut short): what was written stays, and the status still tells the shell that
            // the run was asked to stop, so that a loop of runs stops too.
            throw HostError(render->parsed() ? "interrupted after every file was written"
                                             : "interrupted; the preset file was saved first");
        }
    } catch (const HostError& error) {
        if (veltrane::host::InterruptRequested()) {
            // A run asked to stop does not wait for a stderr nobody reads; the status tells,
            // as a shell reports a process ended by the signal: 130 Ctrl-C, 143 SIGTERM.
            veltrane::host::ComplainWithoutWaiting("veltrane: " + std::string(error.what()) + "\n");
            return veltrane::host::InterruptExitStatus();
        }
        return Complain(error.what(), 1);
    } catch (const std::bad_alloc&) {
        return Complain(veltrane::host::kOutOfMemory, 1);
    } catch (const std::exception& error) {
        return Complain(std::string("unexpected failure: ") + error.what(), 1);
    }
    return 0;
}
