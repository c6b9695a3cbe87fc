// A module for the host program's tests: the fake library, whose preset saver holds its write
// until the process is ended (FakePresetSaver's `hold`), so that a test can interrupt a
// preset save while the module's temporary file exists. Built into a module of its own,
// never into a test program.
#include "FakeLibrary.h"

namespace {

using veltrane::host::test::FakeLibrary;
using veltrane::host::test::FakePresetSaver;

FakeLibrary& HeldLibrary() {
    static FakePresetSaver saver;
    static FakeLibrary library;
    saver.hold = true;
    library.presetSaver = &saver;
    return library;
}

} // namespace

extern "C" __attribute__((visibility("default"))) IEffectLibrary* GetEffectsLibrary() {
    return &HeldLibrary();
}
