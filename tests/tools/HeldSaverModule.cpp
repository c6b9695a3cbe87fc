// A module for the host program's tests: the fake library, whose preset saver holds its write
// until the process is ended, or until the file that VELTRANE_HELD_SAVER_RELEASE names is
// there (FakePresetSaver's `hold` and `release`), so that a test can interrupt a preset save
// while the module's temporary file exists. Built into a module of its own, never into a test
// program.
#include <cstdlib>

#include "FakeLibrary.h"

namespace {

using veltrane::host::test::FakeLibrary;
using veltrane::host::test::FakePresetSaver;

FakeLibrary& HeldLibrary() {
    static FakePresetSaver saver;
    static FakeLibrary library;
    saver.hold = true;
    if (const char* release = std::getenv("VELTRANE_HELD_SAVER_RELEASE")) {
        saver.release = release;
    }
    library.presetSaver = &saver;
    return library;
}

} // namespace

extern "C" __attribute__((visibility("default"))) IEffectLibrary* GetEffectsLibrary() {
    return &HeldLibrary();
}
