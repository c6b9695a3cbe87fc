// The About box on the real window system (under Wine in CI): the module loaded as a
// host loads it, the dialog built by the system from resources.dll, driven from a second
// thread with messages, its knobs choice kept in the real registry. The read-back test
// runs in a second process after this one (CTest fixture), so the choice must come back
// through a fresh Initialize.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "DialogDriver.h"
#include "support/ModuleFile.h"
#include "veltrane/PluginServices.h"
#include "veltrane/Veltrane.h"

namespace veltrane {
namespace {

constexpr const char* kCaption = "Quorvel 3D Veltrane for Premiere";
constexpr const char* kPreferenceKey = "Software\\Quorvel\\Common";
constexpr const char* kKnobsValue = "Knobs Drag Vertical";
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kKnobsCheckBox = 230;
constexpr int kLinkButton = 232;
constexpr int kWaitMilliseconds = 20000;

IEffectLibrary* OpenLibrary() {
    std::string error;
    void* module = test::OpenModule(VELTRANE_MODULE_PATH, &error);
    if (module == nullptr) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    auto get =
        reinterpret_cast<GetEffectsLibraryFn>(test::ModuleSymbol(module, "GetEffectsLibrary"));
    return get != nullptr ? get() : nullptr;
}

// Shows the About box on this thread while `script` drives it from another one.
void ShowAboutDriven(IPluginServices* services, const std::function<void(void*)>& script) {
    std::thread driver([&] {
        void* dialog = test::WaitForWindow(kCaption, kWaitMilliseconds);
        ASSERT_NE(dialog, nullptr) << "no About box came up";
        script(dialog);
    });
    services->ShowAbout(nullptr);
    driver.join();
}

bool StoredChoice() {
    return test::ReadUserRegistryText(kPreferenceKey, kKnobsValue) == "yes";
}

TEST(AboutBoxTest, OkStoresTheKnobsChoiceAndTheLinkButtonFollowsTheMouse) {
    IEffectLibrary* library = OpenLibrary();
    ASSERT_NE(library, nullptr);
    IPluginServices* services = library->GetServices();
    const bool before = services->GetKnobsDragVertical();

    ShowAboutDriven(services, [&](void* dialog) {
        const test::Picture shown = test::WindowPicture(dialog);
        EXPECT_GT(shown.width, 200);
        if (const char* path = std::getenv("VELTRANE_ABOUT_PICTURE")) {
            EXPECT_TRUE(test::WritePng(path, shown)) << path;
        }
        EXPECT_EQ(test::ControlChecked(dialog, kKnobsCheckBox), before);
        test::ClickControl(dialog, kKnobsCheckBox);
        EXPECT_EQ(test::ControlChecked(dialog, kKnobsCheckBox), !before);

        // Normal, hover and pressed show three different frames of the strip; a press
        // dragged off the button and let go there sends no command.
        void* button = test::DialogControl(dialog, kLinkButton);
        ASSERT_NE(button, nullptr);
        const test::Picture normal = test::WindowPicture(button);
        test::MouseMove(button, 5, 5);
        const test::Picture hover = test::WindowPicture(button);
        test::MousePress(button, 5, 5);
        const test::Picture pressed = test::WindowPicture(button);
        test::MouseMove(button, 5000, 5);
        const test::Picture draggedOff = test::WindowPicture(button);
        test::MouseRelease(button, 5000, 5);
        EXPECT_NE(normal.bgra, hover.bgra);
        EXPECT_NE(hover.bgra, pressed.bgra);
        EXPECT_EQ(draggedOff.bgra, hover.bgra);
        EXPECT_TRUE(test::WindowExists(dialog)) << "the link's command ended the box";

        test::ClickControl(dialog, kOk);
    });
    EXPECT_EQ(services->GetKnobsDragVertical(), !before);
    EXPECT_EQ(test::ReadUserRegistryText(kPreferenceKey, kKnobsValue), !before ? "yes" : "no");
    library->Release();
}

TEST(AboutBoxTest, CancelKeepsTheStoredChoice) {
    IEffectLibrary* library = OpenLibrary();
    ASSERT_NE(library, nullptr);
    IPluginServices* services = library->GetServices();
    const bool before = services->GetKnobsDragVertical();
    const std::string stored = test::ReadUserRegistryText(kPreferenceKey, kKnobsValue);

    ShowAboutDriven(services, [](void* dialog) {
        test::ClickControl(dialog, kKnobsCheckBox);
        test::ClickControl(dialog, kCancel);
    });
    EXPECT_EQ(services->GetKnobsDragVertical(), before);
    EXPECT_EQ(test::ReadUserRegistryText(kPreferenceKey, kKnobsValue), stored);
    library->Release();
}

// The compiled help file beside the module opens in the system's viewer at the About
// topic's context number; a number the file does not map opens nothing.
TEST(HelpTest, TheAboutTopicOpensInTheHelpViewer) {
    IEffectLibrary* library = OpenLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_NE(library->ShowHelp(nullptr, 300), 0);
    EXPECT_EQ(library->ShowHelp(nullptr, 299), 0);
    library->Release();
}

// Runs in a process of its own after the tests above have stored a choice.
TEST(AboutBoxReadBack, ANewProcessReadsTheStoredChoice) {
    const std::string stored = test::ReadUserRegistryText(kPreferenceKey, kKnobsValue);
    ASSERT_FALSE(stored.empty()) << "no choice stored by an earlier run";
    IEffectLibrary* library = OpenLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetServices()->GetKnobsDragVertical(), StoredChoice());
    library->Release();
}

} // namespace
} // namespace veltrane
