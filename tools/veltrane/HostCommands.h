// The three things the host does: list the effects, describe one, render one.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "veltrane/EffectLibrary.h"

namespace veltrane::host {

struct RenderOptions {
    static constexpr const char* kDefaultOutput = "out/frame_%04d.png";
    static constexpr const char* kDefaultSize = "640x360";
    static constexpr int kDefaultFrames = 30;
    static constexpr int kMaxFrames = 100000;
    static constexpr int kMaxJobs = 256;

    std::string effect;            // display name or index
    std::string preset;            // empty: the descriptor defaults
    std::string presetFile;        // a saved preset to start from instead; empty: none
    std::vector<std::string> sets; // NAME=VALUE, applied after the preset, in order
    bool reverse = false;          // turns the effect's reverse option on
    std::string from;              // outgoing picture; empty with `to`: the test cards
    std::string to;                // incoming picture
    std::string size;              // WxH; empty: the pictures' size, or kDefaultSize
    int frames = kDefaultFrames;
    std::string output;      // frame pattern; empty: kDefaultOutput, or none with a sheet
    std::string sheet;       // contact sheet file; empty: none
    int jobs = 0;            // render threads, 0..kMaxJobs; 0: one per processor
    bool smallFiles = false; // compress the PNGs as hard as zlib can, at several times the cost
};

// Throws HostError when the module offers no effects.
void ListEffects(IEffectLibrary& library, std::ostream& out);
void DescribeEffect(IEffectLibrary& library, const std::string& key, std::ostream& out);

// The one line for running out of memory, with what the user can do about it.
constexpr const char* kOutOfMemory =
    "out of memory: render with fewer threads (--jobs 1) or at a smaller --size";

// Checks everything the user gave, the output names and folders included, before the first
// frame is drawn; writes each file completely or not at all. A failure or an interrupt keeps
// the frames already finished, deletes no file, removes the folders it created that are
// still empty, and throws HostError saying how many frames were kept and where.
void RenderEffect(IEffectLibrary& library, const RenderOptions& options, std::ostream& out);

} // namespace veltrane::host
