// The services object: its module directory, resource module, registry preference, help
// and its answers to the counting calls.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ResourceFormat.h"
#include "services/AboutBox.h"
#include "services/PluginServices.h"
#include "services/RegistryStrings.h"
#include "support/RegistryFolders.h"
#include "support/ScriptedUserInterface.h"
#include "support/ServicesCases.h"

namespace {

using namespace veltrane;
using namespace veltrane::platform;
using veltrane::test::RegistryFolders;
using veltrane::test::ScriptedUserInterface;
namespace fs = std::filesystem;

constexpr const char* kKeyPath = "Software\\Quorvel\\Common";

void StoreValue(HKEY hive, const std::string& bytes, DWORD type = REG_SZ) {
    ASSERT_TRUE(veltrane::test::StoreKnobsValue(hive, bytes, type));
}

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

TEST(PluginServicesTest, DirectoryIsCutAfterTheLastSeparatorOfEitherKind) {
    struct Case {
        const char* file;
        const char* directory;
    };
    const Case cases[] = {
        {"C:\\Plug-ins\\x.dll", "C:\\Plug-ins\\"},
        {"/usr/lib/veltrane/x.so", "/usr/lib/veltrane/"},
        {"C:/Plug-ins/x.dll", "C:/Plug-ins/"},
        {"C:\\mixed/dir\\x.dll", "C:\\mixed/dir\\"},
        {"C:\\a/x.dll", "C:\\a/"},
        {"x.dll", "x.dll"}, // no separator: the whole name stays
        {"/x.so", "/x.so"}, // the scan stops at the second character
        {"\\x.dll", "\\x.dll"},
        {"ab/", "ab/"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char name[kPathSize];
        std::snprintf(name, sizeof name, "%s", c.file);
        CutToDirectory(name);
        EXPECT_STREQ(name, c.directory) << c.file;
    }
}

TEST(PluginServicesTest, InitializeFindsTheModuleAndItsResources) {
    RegistryFolders registry;
    const std::string before = CurrentDirectory();
    PluginServices services;
    // A null module names the program itself: the test program lies in the build folder
    // beside the resource module the build makes.
    ASSERT_TRUE(services.Initialize(nullptr, "help.chm", "Title", 1.0f));
    const fs::path program = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(std::string(services.moduleDirectory), program.parent_path().string() + "/");
    ASSERT_NE(services.resourceModule, nullptr);
    ASSERT_NE(services.linkBitmap, nullptr);
    BITMAP strip{};
    ASSERT_EQ(GetObjectA(services.linkBitmap, sizeof strip, &strip), int(sizeof strip));
    EXPECT_EQ(strip.bmWidth, 120);
    EXPECT_EQ(strip.bmHeight, 90);
    EXPECT_STREQ(services.helpFile, "help.chm");
    EXPECT_STREQ(services.productTitle, "Title");
    EXPECT_EQ(services.version, 1.0f);
    // The host's current directory is the host's.
    EXPECT_EQ(CurrentDirectory(), before);
}

TEST(PluginServicesTest, ASecondInitializeChangesNothing) {
    RegistryFolders registry;
    veltrane::test::CheckASecondInitializeChangesNothing();
}

TEST(PluginServicesTest, WithoutTheResourceModuleInitializeStillSucceeds) {
    RegistryFolders registry;
    ScriptedUserInterface ui;
    // The C library's folder holds no resources.dll.
    const HINSTANCE libc = ModuleHandleFromAddress(reinterpret_cast<const void*>(&std::fflush));
    ASSERT_NE(libc, nullptr);
    PluginServices services;
    ASSERT_TRUE(services.Initialize(libc, "h.chm", "T", 1.0f));
    EXPECT_NE(std::string(services.moduleDirectory), "");
    EXPECT_EQ(services.resourceModule, nullptr);
    EXPECT_EQ(services.linkBitmap, nullptr);
    services.ShowAbout(nullptr);
    EXPECT_EQ(ui.modalDialogs, 0); // no box can be made
}

// A module unloaded while the process goes on gives back the resource module, the strip
// and the button class it registered; a class registered by another object stays.
TEST(PluginServicesTest, UnloadGivesBackWhatInitializeTook) {
    RegistryFolders registry;
    ScriptedUserInterface ui;
    PluginServices services;
    ASSERT_TRUE(services.Initialize(nullptr, "h.chm", "T", 1.0f));
    const HINSTANCE resources = services.resourceModule;
    ASSERT_NE(resources, nullptr);
    ASSERT_FALSE(FindResourceData(resources, kResourceDialog, kAboutDialogId).empty());
    const HBITMAP strip = services.linkBitmap;
    ASSERT_NE(strip, nullptr);
    const bool ownedTheClass = services.OwnsButtonClass();

    services.Unload();
    EXPECT_EQ(services.resourceModule, nullptr);
    EXPECT_EQ(services.linkBitmap, nullptr);
    EXPECT_FALSE(services.OwnsButtonClass());
    EXPECT_TRUE(FindResourceData(resources, kResourceDialog, kAboutDialogId).empty());
    BITMAP size{};
    EXPECT_EQ(GetObjectA(strip, sizeof size, &size), 0); // deleted
    // The name is free again exactly when it was this object's.
    WNDCLASSA probe{};
    probe.lpfnWndProc = DefWindowProcA;
    probe.lpszClassName = kBitButtonClass;
    const ATOM registered = RegisterClassA(&probe);
    EXPECT_EQ(registered != 0, ownedTheClass);
    if (registered != 0) {
        UnregisterClassA(kBitButtonClass, nullptr);
    }
    services.ShowAbout(nullptr);
    EXPECT_EQ(ui.modalDialogs, 0);
    services.Unload(); // nothing is left to give back twice
}

TEST(PluginServicesTest, KnobPreferenceFromTheRegistry) {
    for (const auto& c : veltrane::test::KnobPreferenceCases()) {
        RegistryFolders registry;
        if (c.user) {
            StoreValue(HKEY_CURRENT_USER, *c.user);
        }
        if (c.machine) {
            StoreValue(HKEY_LOCAL_MACHINE, *c.machine);
        }
        PluginServices services;
        ASSERT_TRUE(services.Initialize(nullptr, "h.chm", "T", 1.0f));
        EXPECT_EQ(services.GetKnobsDragVertical(), c.expected) << c.what;
    }
}

// A damaged store under the user reads as missing, so the machine's value is used.
TEST(PluginServicesTest, DamagedUserValueFallsBackToTheMachine) {
    RegistryFolders registry;
    StoreValue(HKEY_CURRENT_USER, std::string("no", 3));
    StoreValue(HKEY_LOCAL_MACHINE, std::string("yes", 4));
    for (const auto& entry : fs::recursive_directory_iterator(registry.user())) {
        if (entry.is_regular_file()) {
            std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << "VLTREG1\ngarbage";
        }
    }
    PluginServices services;
    ASSERT_TRUE(services.Initialize(nullptr, "h.chm", "T", 1.0f));
    EXPECT_TRUE(services.GetKnobsDragVertical());
}

TEST(PluginServicesTest, RegistryStringsReadAsText) {
    RegistryFolders registry;
    char out[kRegistryTextSize];

    EXPECT_FALSE(ReadRegistryString(kKeyPath, "Knobs Drag Vertical", out));

    ASSERT_TRUE(WriteRegistryString("yes", "Knobs Drag Vertical", "Common"));
    ASSERT_TRUE(ReadRegistryString(kKeyPath, "Knobs Drag Vertical", out));
    EXPECT_STREQ(out, "yes");

    // Text ends at the first NUL, whatever the value's type.
    StoreValue(HKEY_CURRENT_USER, std::string("ab\0cd", 5), 3 /* binary */);
    ASSERT_TRUE(ReadRegistryString(kKeyPath, "Knobs Drag Vertical", out));
    EXPECT_STREQ(out, "ab");

    // 1,024 bytes without a NUL give 1,023 characters.
    StoreValue(HKEY_CURRENT_USER, std::string(1024, 'q'));
    ASSERT_TRUE(ReadRegistryString(kKeyPath, "Knobs Drag Vertical", out));
    EXPECT_EQ(std::string(out), std::string(1023, 'q'));
}

TEST(PluginServicesTest, NotCountedAndNotQueryable) {
    PluginServices services;
    IPluginServices& boundary = services;
    void* out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(boundary.QueryInterface(IID_IUnknown, &out), E_FAIL);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1234)); // not written
    EXPECT_EQ(boundary.QueryInterface(IID_IUnknown, nullptr), E_FAIL);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(boundary.AddRef(), 2u);
        EXPECT_EQ(boundary.Release(), 1u);
        EXPECT_EQ(boundary.Release(), 1u);
    }
}

TEST(PluginServicesTest, GlobalObjectIsAlwaysThere) {
    ASSERT_NE(GetPluginServices(), nullptr);
    EXPECT_EQ(GetPluginServices(), &g_pluginServices);
}

// Help opens the page that the help project maps to the topic, through the user interface.
class OpenHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/veltrane-help-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        fs::create_directory(folder_ / "Help.chm");
        std::ofstream(folder_ / "Help.chm" / "Help.hhp")
            << "[OPTIONS]\nCompiled file=Help.chm\n\n[MAP]\n#define IDH_ABOUT 300\n"
               "#define IDH_OTHER 7\n\n[ALIAS]\nIDH_ABOUT=about.html\nIDH_OTHER = other.html\n";
        std::ofstream(folder_ / "Help.chm" / "about.html") << "<html></html>";
        ASSERT_TRUE(services_.Initialize(nullptr, "Help.chm", "T", 1.0f));
        std::snprintf(services_.moduleDirectory, kPathSize, "%s/", folder_.c_str());
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    PluginServices services_;
    RegistryFolders registry_;
    ScriptedUserInterface ui_;
};

TEST_F(OpenHelpTest, TopicOpensItsPage) {
    const std::string before = CurrentDirectory();
    EXPECT_NE(services_.OpenHelp(nullptr, 300), 0);
    ASSERT_EQ(ui_.helpPages.size(), 1u);
    EXPECT_EQ(ui_.helpPages[0].page, (folder_ / "Help.chm" / "about.html").string());
    EXPECT_EQ(CurrentDirectory(), before);
}

TEST_F(OpenHelpTest, UnknownTopicsAndMissingPagesOpenNothing) {
    EXPECT_EQ(services_.OpenHelp(nullptr, 301), 0); // not in the map
    EXPECT_EQ(services_.OpenHelp(nullptr, 7), 0);   // mapped to a page that is not there
    EXPECT_EQ(services_.OpenHelp(nullptr, -1), 0);
    EXPECT_TRUE(ui_.helpPages.empty());
}

TEST_F(OpenHelpTest, AJoinedPathTooLongOpensNothing) {
    std::string directory = "/" + std::string(250, 'd') + "/";
    std::snprintf(services_.moduleDirectory, kPathSize, "%s", directory.c_str());
    EXPECT_EQ(services_.OpenHelp(nullptr, 300), 0);
    EXPECT_TRUE(ui_.helpPages.empty());
}

// A module whose full name does not fit the 260-byte field: cutting the name would point
// at another folder, so its folder stays unknown and nothing is loaded from there.
TEST(PluginServicesTest, AModuleNameTooLongLeavesTheFolderUnknown) {
    RegistryFolders registry;
    ScriptedUserInterface ui;
    fs::path folder = fs::path(registry.root()) / "a";
    while (folder.string().size() < 300) {
        folder /= std::string(40, 'd');
    }
    fs::create_directories(folder);
    const fs::path module = folder / "D3DVeltranePremiere.so";
    fs::copy_file(VELTRANE_MODULE_PATH, module);
    // Where the cut name would point: a folder above, with a resource module in it.
    std::string cut = module.string().substr(0, kPathSize - 1);
    CutToDirectory(cut.data());
    const fs::path decoy = fs::path(cut.c_str()) / "resources.dll";
    fs::copy_file(fs::read_symlink("/proc/self/exe").parent_path() / "resources.dll", decoy);

    void* loaded = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(loaded, nullptr) << dlerror();
    const HINSTANCE handle = ModuleHandleFromAddress(dlsym(loaded, "GetEffectsLibrary"));
    ASSERT_NE(handle, nullptr);
    PluginServices services;
    EXPECT_TRUE(services.Initialize(handle, "D3DVeltranePremiere.chm", "T", 1.0f));
    EXPECT_STREQ(services.moduleDirectory, "");
    EXPECT_EQ(services.resourceModule, nullptr);
    EXPECT_EQ(services.OpenHelp(nullptr, 300), 0);
    EXPECT_TRUE(ui.helpPages.empty());
    dlclose(loaded);
}

} // namespace
