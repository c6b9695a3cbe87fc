// The services object on the real Windows API (under Wine in CI): the module's folder and
// the resource module beside it, a second Initialize, names too long for the ANSI field,
// folders the ANSI code page cannot name, help topics through the system's viewer, and the
// knob preference in the real registry (kept apart by a scratch registry of the test's
// own). The same rules are tested on Linux against the stand-in (tests/services/).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "DialogDriver.h"
#include "HostSide.h"
#include "services/PluginServices.h"
#include "services/RegistryStrings.h"
#include "support/ModuleFile.h"
#include "support/ServicesCases.h"
#include "veltrane/Veltrane.h"

namespace veltrane {
namespace {

using namespace platform;
namespace fs = std::filesystem;

constexpr const char* kKeyPath = "Software\\Quorvel\\Common";
constexpr const char* kHelpFile = "D3DVeltranePremiere.chm";

void StoreValue(HKEY hive, const std::string& bytes) {
    ASSERT_TRUE(test::StoreKnobsValue(hive, bytes));
}

void* LoadTheModule() {
    std::string error;
    void* module = test::OpenModule(VELTRANE_MODULE_PATH, &error);
    EXPECT_NE(module, nullptr) << error;
    return module;
}

fs::path Utf8Path(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// A null module is the program itself, which lies beside resources.dll in the build
// folder, as the module does. (A null module once left the name unwritten and was taken
// for a success: the folder was whatever the buffer held.)
TEST(ServicesOnWindows, InitializeFindsTheModuleFolderAndItsResources) {
    test::ScratchRegistry registry;
    ASSERT_TRUE(registry.Ready());
    void* module = LoadTheModule();
    ASSERT_NE(module, nullptr);
    for (void* tried : {static_cast<void*>(nullptr), module}) {
        PluginServices services;
        ASSERT_TRUE(services.Initialize(tried, kHelpFile, "Title", 1.0f));
        EXPECT_EQ(std::string(services.moduleDirectory), test::ModuleFolder(tried));
        EXPECT_NE(services.resourceModule, nullptr);
        EXPECT_NE(services.linkBitmap, nullptr);
    }
    test::CloseModule(module);
}

TEST(ServicesOnWindows, ASecondInitializeChangesNothing) {
    test::ScratchRegistry registry;
    ASSERT_TRUE(registry.Ready());
    test::CheckASecondInitializeChangesNothing();
}

TEST(ServicesOnWindows, KnobPreferenceFromTheRegistry) {
    for (const auto& c : test::KnobPreferenceCases()) {
        test::ScratchRegistry registry;
        ASSERT_TRUE(registry.Ready());
        if (c.user) {
            StoreValue(HKEY_CURRENT_USER, *c.user);
        }
        if (c.machine) {
            StoreValue(HKEY_LOCAL_MACHINE, *c.machine);
        }
        PluginServices services;
        ASSERT_TRUE(services.Initialize(nullptr, kHelpFile, "T", 1.0f));
        EXPECT_EQ(services.GetKnobsDragVertical(), c.expected) << c.what;
    }
    // What the About box's OK writes is what the next Initialize reads.
    test::ScratchRegistry registry;
    ASSERT_TRUE(WriteRegistryString("yes", kKnobsDragVerticalValue, kPreferenceSubkey));
    char text[kRegistryTextSize];
    ASSERT_TRUE(ReadRegistryString(kKeyPath, kKnobsDragVerticalValue, text));
    EXPECT_STREQ(text, "yes");
}

// Help opens the help file beside the module at a context topic through the system's
// viewer; a topic the file does not map, a missing file and a joined path too long for
// the 260-byte buffer open nothing.
TEST(ServicesOnWindows, HelpOpensMappedTopicsOnly) {
    test::ScratchRegistry registry;
    ASSERT_TRUE(registry.Ready());
    void* module = LoadTheModule();
    ASSERT_NE(module, nullptr);
    PluginServices services;
    ASSERT_TRUE(services.Initialize(module, kHelpFile, "T", 1.0f));
    EXPECT_NE(services.OpenHelp(nullptr, 300), 0);
    for (int topic : {301, 99, 113, -1}) {
        EXPECT_EQ(services.OpenHelp(nullptr, topic), 0) << topic;
    }
    PluginServices missing;
    ASSERT_TRUE(missing.Initialize(module, "Missing.chm", "T", 1.0f));
    EXPECT_EQ(missing.OpenHelp(nullptr, 300), 0);
    std::snprintf(services.moduleDirectory, kPathSize, "C:\\%s\\", std::string(250, 'd').c_str());
    EXPECT_EQ(services.OpenHelp(nullptr, 300), 0);
    test::CloseModule(module);
}

// A module whose full name does not fit the 260-byte field: cutting the name would point
// at another folder, so its folder stays unknown and nothing is loaded from anywhere.
TEST(ServicesOnWindows, AModuleNameTooLongLeavesTheFolderUnknown) {
    test::ScratchRegistry registry;
    ASSERT_TRUE(registry.Ready());
    const test::ScratchFolder scratch;
    ASSERT_FALSE(scratch.Path().empty());
    fs::path folder = Utf8Path(scratch.Path());
    while (folder.u8string().size() < 300) {
        folder /= std::string(40, 'd');
    }
    // Past MAX_PATH the wide calls need the \\?\ form.
    const fs::path longFolder = fs::path(L"\\\\?\\" + folder.wstring());
    fs::create_directories(longFolder);
    const fs::path built = Utf8Path(test::ModuleFolder(nullptr));
    for (const char* name : {"D3DVeltranePremiere.dll", "resources.dll", kHelpFile}) {
        fs::copy_file(built / name, longFolder / name);
    }
    const fs::path dll = longFolder / "D3DVeltranePremiere.dll";
    const std::u8string dllName = dll.u8string();
    void* module = test::OpenModuleWide(std::string(dllName.begin(), dllName.end()));
    ASSERT_NE(module, nullptr);
    PluginServices services;
    EXPECT_TRUE(services.Initialize(module, kHelpFile, "T", 1.0f));
    EXPECT_STREQ(services.moduleDirectory, "");
    EXPECT_EQ(services.resourceModule, nullptr);
    EXPECT_EQ(services.OpenHelp(nullptr, 300), 0);
    test::CloseModule(module);
}

// Installed in a folder whose name the ANSI code page cannot hold, the module still
// finds resources.dll and its help file beside it: its own services object shows the
// About box and opens help topic 300.
TEST(ServicesOnWindows, AFolderOutsideTheAnsiCodePageStillHoldsTheSiblings) {
    const test::ScratchFolder scratch;
    ASSERT_FALSE(scratch.Path().empty());
    const std::string folder = scratch.Path() + "Veltrane \xE6\xB5\x8B\xE8\xAF\x95\\"; // 测试
    ASSERT_FALSE(test::AnsiCodePageHolds(folder)) << "the ANSI code page holds " << folder;
    fs::create_directories(Utf8Path(folder));
    const fs::path built = Utf8Path(test::ModuleFolder(nullptr));
    for (const char* name : {"D3DVeltranePremiere.dll", "resources.dll", kHelpFile}) {
        fs::copy_file(built / name, Utf8Path(folder) / name);
    }
    void* module = test::OpenModuleWide(folder + "D3DVeltranePremiere.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(test::ModuleFolder(module), folder);
    auto get =
        reinterpret_cast<GetEffectsLibraryFn>(test::ModuleSymbol(module, "GetEffectsLibrary"));
    ASSERT_NE(get, nullptr);
    IEffectLibrary* library = get();
    ASSERT_NE(library, nullptr);

    std::thread cancel([] {
        void* dialog = test::WaitForDialog("Quorvel 3D Veltrane for Premiere", 20000);
        ASSERT_NE(dialog, nullptr) << "no About box came up";
        test::ClickControl(dialog, 2);
    });
    library->GetServices()->ShowAbout(nullptr);
    cancel.join();
    EXPECT_NE(library->ShowHelp(nullptr, 300), 0);
    library->Release();
    // The viewer holds the help file and the loader the module's files: both let go before
    // the scratch folder goes.
    test::CloseHelpViewers();
    test::CloseModule(module);
}

} // namespace
} // namespace veltrane
