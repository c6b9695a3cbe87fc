// The services object as a host reaches it: only through the library's interfaces, with
// the module's own windows and registry behind them and nothing else exported.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/RegistryFolders.h"
#include "veltrane/Veltrane.h"

namespace {

class RecordingWindow : public IHostWindow {
public:
    void RunModalDialog(IDialogView& dialog) noexcept override {
        ++dialogs;
        char text[64] = {};
        dialog.GetItemText(1002, text, sizeof text);
        version = text;
        dialog.ClickItem(9); // Help
    }
    bool OpenHelpPage(const char* page) noexcept override {
        pages.push_back(page);
        return true;
    }
    bool OpenWebPage(const char*) noexcept override { return true; }

    int dialogs = 0;
    std::string version;
    std::vector<std::string> pages;
};

class ServicesBoundaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = dlopen(VELTRANE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module_, nullptr) << dlerror();
        getLibrary_ = reinterpret_cast<GetEffectsLibraryFn>(dlsym(module_, "GetEffectsLibrary"));
        ASSERT_NE(getLibrary_, nullptr);
    }
    void TearDown() override { dlclose(module_); }

    veltrane::test::RegistryFolders registry_;
    void* module_ = nullptr;
    GetEffectsLibraryFn getLibrary_ = nullptr;
};

TEST_F(ServicesBoundaryTest, OneServicesObjectForEveryLibrary) {
    IEffectLibrary* first = getLibrary_();
    IEffectLibrary* second = getLibrary_();
    IPluginServices* services = first->GetServices();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(second->GetServices(), services);
    first->Release();
    second->Release();
    IEffectLibrary* third = getLibrary_();
    EXPECT_EQ(third->GetServices(), services); // also after every library was released
    // Already set up by the first library: a host's own call is refused.
    EXPECT_FALSE(services->Initialize(nullptr, "other.chm", "Other", 9.0f));
    third->Release();
}

TEST_F(ServicesBoundaryTest, AboutBoxAndHelpReachTheHostWindow) {
    IEffectLibrary* library = getLibrary_();
    RecordingWindow ui;
    HostWindow window;
    window.ui = &ui;
    library->GetServices()->ShowAbout(&window);
    EXPECT_EQ(ui.dialogs, 1);
    EXPECT_EQ(ui.version, "Version 1.0");
    ASSERT_EQ(ui.pages.size(), 1u);
    EXPECT_NE(ui.pages[0].find("D3DVeltranePremiere.chm/about.html"), std::string::npos);

    // ShowHelp passes the host's topic on: 300 is the About page, 1 no topic at all.
    EXPECT_NE(library->ShowHelp(&window, 300), 0);
    EXPECT_EQ(library->ShowHelp(&window, 1), 0);
    EXPECT_EQ(ui.pages.size(), 2u);
    library->Release();
}

// A host's own window id as the owner: nothing is read through it, and the module answers
// as for no owner. Its desktop default ends the box at once, and opens no page where there
// is no display.
TEST_F(ServicesBoundaryTest, AWindowIdOfTheHostsOwnIsNoOwner) {
    const HWND x11 = reinterpret_cast<HWND>(0x3a00007);
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(name)) {
            saved.emplace_back(name, value);
        }
        unsetenv(name);
    }
    IEffectLibrary* library = getLibrary_();
    library->GetServices()->ShowAbout(x11);
    EXPECT_EQ(library->GetServices()->OpenHelp(x11, 300), 0);
    EXPECT_EQ(library->ShowHelp(x11, 300), 0);
    library->Release();
    for (const auto& [name, value] : saved) {
        setenv(name.c_str(), value.c_str(), 1);
    }
}

TEST_F(ServicesBoundaryTest, NothingOfThePlatformLayerIsExported) {
    const char* internals[] = {
        "RegOpenKeyExA",
        "DialogBoxParamA",
        "_ZN8veltrane8platform15DialogBoxParamAEPvPKcS1_PFlS1_jmlEl",
        "_ZN8veltrane8platform13RegOpenKeyExAEPNS0_11RegistryKeyEPKcjjPS2_",
        "_ZN8veltrane8platform16SetUserInterfaceEPNS0_13UserInterfaceE",
        "_ZN8veltrane17GetPluginServicesEv",
    };
    for (const char* name : internals) {
        EXPECT_EQ(dlsym(module_, name), nullptr) << name;
    }
}

} // namespace
