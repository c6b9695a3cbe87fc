// The smoke host: loads the plug-in module as a host does, renders every effect the
// library creates (its defaults and each preset, at a few points of the transition) and
// writes the frames as raw files; or compares two such folders. The Windows DLL's frames,
// rendered under Wine, are compared with the Linux module's frames from the same inputs.
//
//   veltrane-smoke render MODULE DIR
//   veltrane-smoke compare EXPECTED_DIR ACTUAL_DIR [--exact]
//
// Frames are expected equal byte for byte. Two C maths libraries (glibc's and the
// Windows runtime's) differ in the last bit of some sines, cosines and powers; where
// such a bit decides which whole pixel a quadrilateral's edge snaps to, the edge moves
// by one pixel. So a frame also passes when every pixel that differs matches, within
// kEdgeByteTolerance in each byte, a pixel at most one step away (the 3x3 neighbourhood)
// in the other frame, both ways round. Where such a bit decides the side a face turned
// exactly edge-on shows (front, back or none), a thin band of pixels changes its picture:
// a file passes with at most kMaxEdgeOnShare of its pixels changed that way, and every
// such file is listed. A broken effect or kernel changes far more. --exact takes byte
// equality only. Exit status 0 when every effect rendered, or every file matched.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FrameFile.h"
#include "support/EffectParams.h"
#include "support/ModuleFile.h"
#include "support/TestFrame.h"
#include "support/TestHost.h"
#include "veltrane/Veltrane.h"

namespace veltrane::smoke {
namespace {

namespace fs = std::filesystem;

// Past the thirteen effects: a library that answered here would have more than it says.
constexpr int kIndexLimit = 64;
constexpr double kProgress[] = {0.02, 0.25, 0.5, 0.75, 0.98};
// A moved edge's pixel may also carry the edge smoothing's coverage of its neighbour,
// which a last bit can change by a few levels.
constexpr int kEdgeByteTolerance = 4;
constexpr double kMaxEdgeOnShare = 0.15;

struct Layout {
    const char* suffix;
    int width;
    int height;
    int padding;
    bool bottomUp;
};
// The golden tests' size with bottom-up rows, the way our hosts hand pictures (the row lowest
// in memory is the picture's bottom), and an odd size with padded top-down rows.
constexpr Layout kPlain{"", 64, 48, 0, true};
constexpr Layout kOdd{"_odd", 37, 29, 12, false};

std::string SettingName(int preset) {
    char name[16];
    std::snprintf(name, sizeof(name), preset < 0 ? "default" : "preset%02d", preset);
    return name;
}

// Renders one effect with the values already in `host` at every progress point. False
// when a render answers false or host memory is left behind.
bool RenderSetting(IVideoEffect* effect, test::TestHost& host, const Layout& layout,
                   FrameFile* file) {
    test::TestFrame outgoing(layout.width, layout.height, layout.padding, layout.bottomUp);
    test::TestFrame incoming(layout.width, layout.height, layout.padding, layout.bottomUp);
    outgoing.FillPattern(1);
    incoming.FillPattern(2);
    file->width = layout.width;
    file->height = layout.height;
    file->count = 0;
    file->bgra.clear();
    bool ok = true;
    for (double progress : kProgress) {
        test::TestFrame destination(layout.width, layout.height, layout.padding, layout.bottomUp);
        destination.Fill(0, 0, 0, 0);
        RenderInfo info{0, 0, progress};
        ok = effect->Render(&host, outgoing.desc(), incoming.desc(), destination.desc(), &info) &&
             ok;
        const test::Picture picture = destination.ToPicture();
        file->bgra.insert(file->bgra.end(), picture.bgra.begin(), picture.bgra.end());
        ++file->count;
    }
    return ok && host.memory().LiveBlocks() == 0;
}

int Render(const std::string& modulePath, const std::string& folder) {
    std::string error;
    void* module = test::OpenModule(modulePath, &error);
    auto entry = reinterpret_cast<GetEffectsLibraryFn>(
        module != nullptr ? test::ModuleSymbol(module, "GetEffectsLibrary") : nullptr);
    if (entry == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", modulePath.c_str(),
                     module != nullptr ? "no GetEffectsLibrary export" : error.c_str());
        return 1;
    }
    IEffectLibrary* library = entry();
    if (library == nullptr) {
        std::fprintf(stderr, "GetEffectsLibrary answered null\n");
        return 1;
    }
    fs::create_directories(folder);
    int effects = 0;
    int failures = 0;
    for (int index = 0; index < kIndexLimit; ++index) {
        IVideoEffect* effect = library->CreateEffect(index);
        if (effect == nullptr) {
            continue; // past the library's last effect: a host has no count to stop at
        }
        ++effects;
        int settings = 0;
        for (int preset = -1; preset < 0 || effect->GetPresetName(preset) != nullptr; ++preset) {
            test::TestHost host;
            if (preset < 0) {
                test::SetDefaults(host, effect);
            } else if (!test::ApplyPreset(host, effect, preset)) {
                std::fprintf(stderr, "%s: preset %d has no values\n", effect->GetName(), preset);
                ++failures;
                continue;
            }
            for (const Layout& layout : {kPlain, kOdd}) {
                if (preset >= 0 && layout.padding != 0) {
                    continue; // presets at the plain size only: the odd layout is a row test
                }
                FrameFile file;
                const bool rendered = RenderSetting(effect, host, layout, &file);
                char name[32];
                std::snprintf(name, sizeof(name), "%02d_", index);
                const std::string path =
                    (fs::path(folder) / (name + SettingName(preset) + layout.suffix + ".frames"))
                        .string();
                if (!rendered || !WriteFrameFile(path, file)) {
                    std::fprintf(stderr, "%s %s: %s\n", effect->GetName(),
                                 SettingName(preset).c_str(),
                                 rendered ? "cannot write frames" : "render failed");
                    ++failures;
                }
                ++settings;
            }
        }
        std::printf("%2d %-20s %d frame files\n", index, effect->GetName(), settings);
        effect->Release();
    }
    library->Release();
    std::printf("rendered %d effects, %d failures\n", effects, failures);
    return effects > 0 && failures == 0 ? 0 : 1;
}

std::set<std::string> FrameFiles(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".frames") {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

// True when pixel (x, y) of `a` matches, within kEdgeByteTolerance in every byte, a pixel
// of `b` at most one step away.
bool MatchesNearby(const uint8_t* a, const uint8_t* b, int width, int height, int x, int y) {
    const uint8_t* pixel = a + (static_cast<size_t>(y) * width + x) * 4;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                continue;
            }
            const uint8_t* other = b + (static_cast<size_t>(ny) * width + nx) * 4;
            bool close = true;
            for (int c = 0; c < 4; ++c) {
                close = close && std::abs(int(pixel[c]) - int(other[c])) <= kEdgeByteTolerance;
            }
            if (close) {
                return true;
            }
        }
    }
    return false;
}

// Counts the pixels that differ between the two files' frames, and in `unexplained`
// those that are not a moved edge in the sense above.
int DifferingPixels(const FrameFile& a, const FrameFile& b, int* unexplained) {
    int differing = 0;
    *unexplained = 0;
    for (int frame = 0; frame < a.count; ++frame) {
        const uint8_t* pa = a.bgra.data() + frame * a.FrameBytes();
        const uint8_t* pb = b.bgra.data() + frame * b.FrameBytes();
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                const size_t at = (static_cast<size_t>(y) * a.width + x) * 4;
                if (std::memcmp(pa + at, pb + at, 4) == 0) {
                    continue;
                }
                ++differing;
                *unexplained += !MatchesNearby(pa, pb, a.width, a.height, x, y) ||
                                !MatchesNearby(pb, pa, a.width, a.height, x, y);
            }
        }
    }
    return differing;
}

// Compares two folders of frame files; both must hold the same files.
int Compare(const std::string& expectedFolder, const std::string& actualFolder, bool exact) {
    const std::set<std::string> expected = FrameFiles(expectedFolder);
    const std::set<std::string> actual = FrameFiles(actualFolder);
    int passed = 0;
    int failed = 0;
    int equal = 0;
    int movedEdges = 0;
    int edgeOn = 0;
    for (const std::string& name : expected) {
        if (actual.count(name) == 0) {
            std::printf("FAIL %s: missing\n", name.c_str());
            ++failed;
            continue;
        }
        FrameFile a;
        FrameFile b;
        if (!ReadFrameFile((fs::path(expectedFolder) / name).string(), &a) ||
            !ReadFrameFile((fs::path(actualFolder) / name).string(), &b) || a.width != b.width ||
            a.height != b.height || a.count != b.count) {
            std::printf("FAIL %s: unreadable or of another shape\n", name.c_str());
            ++failed;
            continue;
        }
        int unexplained = 0;
        const int differing = DifferingPixels(a, b, &unexplained);
        const int pixels = a.width * a.height * a.count;
        const char* verdict = "FAIL";
        if (differing == 0) {
            verdict = nullptr;
            ++equal;
        } else if (!exact && unexplained == 0) {
            verdict = "edge";
            ++movedEdges;
        } else if (!exact && unexplained <= kMaxEdgeOnShare * pixels) {
            verdict = "edge-on";
            ++edgeOn;
        }
        if (verdict != nullptr) {
            std::printf("%s %s: %d of %d pixels differ, %d of them not at a moved edge\n", verdict,
                        name.c_str(), differing, pixels, unexplained);
        }
        ++(verdict != nullptr && std::strcmp(verdict, "FAIL") == 0 ? failed : passed);
    }
    for (const std::string& name : actual) {
        if (expected.count(name) == 0) {
            std::printf("FAIL %s: not in %s\n", name.c_str(), expectedFolder.c_str());
            ++failed;
        }
    }
    std::printf("%d frame files equal byte for byte, %d with edges moved by one pixel, %d with "
                "edge-on faces changed\n",
                equal, movedEdges, edgeOn);
    std::printf("smoke: %d passed, %d failed\n", passed, failed);
    return failed == 0 && passed > 0 ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr, "usage: veltrane-smoke render MODULE DIR\n"
                         "       veltrane-smoke compare EXPECTED_DIR ACTUAL_DIR [--exact]\n");
    return 2;
}

} // namespace
} // namespace veltrane::smoke

int main(int argc, char** argv) {
    using namespace veltrane::smoke;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "render") {
        return Render(args[1], args[2]);
    }
    if (args.size() == 3 && args[0] == "compare") {
        return Compare(args[1], args[2], /*exact=*/false);
    }
    if (args.size() == 4 && args[0] == "compare" && args[3] == "--exact") {
        return Compare(args[1], args[2], /*exact=*/true);
    }
    return Usage();
}
