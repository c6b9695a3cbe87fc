// The module as a host that unloads it meets it: after FreeLibrary nothing of it stays
// behind in the process, so a reload placed at another address still shows its About
// box; and without resources.dll beside it no About box is shown at all, not even the
// dialog of the same number that the host's own program holds (HostDialog.rc).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "DialogDriver.h"
#include "HostSide.h"
#include "support/ModuleFile.h"
#include "veltrane/Veltrane.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCaption = "Quorvel 3D Veltrane for Premiere";
constexpr const char* kHostDialogCaption = "The host's own dialog 115";
constexpr int kCancel = 2;
constexpr int kLinkButton = 232;
constexpr int kWaitMilliseconds = 20000;

// The built module copied into a folder of its own, resources.dll beside it or not: no
// other load of this process holds the copy, so FreeLibrary really unloads it.
class ModuleCopy {
public:
    ModuleCopy(const std::string& name, bool withResources) {
        const fs::path built = VELTRANE_MODULE_PATH;
        folder_ = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::copy_file(built, folder_ / built.filename());
        if (withResources) {
            fs::copy_file(built.parent_path() / "resources.dll", folder_ / "resources.dll");
        }
        module_ = (folder_ / built.filename()).string();
        resources_ = (folder_ / "resources.dll").string();
    }
    ~ModuleCopy() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    ModuleCopy(const ModuleCopy&) = delete;
    ModuleCopy& operator=(const ModuleCopy&) = delete;

    const std::string& Module() const { return module_; }
    const std::string& Resources() const { return resources_; }

private:
    fs::path folder_;
    std::string module_;
    std::string resources_;
};

IEffectLibrary* LibraryOf(void* module) {
    auto get =
        reinterpret_cast<GetEffectsLibraryFn>(test::ModuleSymbol(module, "GetEffectsLibrary"));
    return get != nullptr ? get() : nullptr;
}

struct AboutSeen {
    bool shown = false;
    bool hoverDrawn = false; // the link button's procedure answered the mouse
};

// Shows the About box of a library of `module` while a second thread moves the mouse
// onto its link button, which only the button class's procedure notices, and cancels.
AboutSeen ShowAboutAndHover(void* module) {
    AboutSeen seen;
    IEffectLibrary* library = LibraryOf(module);
    if (library == nullptr) {
        ADD_FAILURE() << "no library";
        return seen;
    }
    std::thread driver([&] {
        void* dialog = test::WaitForWindow(kCaption, kWaitMilliseconds);
        if (dialog == nullptr) {
            return;
        }
        seen.shown = true;
        if (void* button = test::DialogControl(dialog, kLinkButton)) {
            const test::Picture normal = test::WindowPicture(button);
            test::MouseMove(button, 5, 5);
            seen.hoverDrawn = test::WindowPicture(button).bgra != normal.bgra;
        }
        test::ClickControl(dialog, kCancel);
    });
    library->GetServices()->ShowAbout(nullptr);
    driver.join();
    library->Release();
    return seen;
}

TEST(ModuleUnloadTest, TheAboutBoxComesUpAfterAReloadAtAnotherAddress) {
    const ModuleCopy copy("veltrane-reload", true);
    std::string error;
    void* first = test::OpenModule(copy.Module(), &error);
    ASSERT_NE(first, nullptr) << error;
    const AboutSeen before = ShowAboutAndHover(first);
    EXPECT_TRUE(before.shown);
    EXPECT_TRUE(before.hoverDrawn);
    const size_t imageSize = test::ModuleImageSize(first);

    ASSERT_TRUE(test::CloseModule(first));
    ASSERT_FALSE(test::ModuleLoaded(copy.Module().c_str())) << "the module is still loaded";
    EXPECT_FALSE(test::ModuleLoaded(copy.Resources().c_str())) << "resources.dll stayed";

    // With its old range taken, the loader must place the module elsewhere.
    void* reservation = test::ReserveRange(first, imageSize);
    ASSERT_EQ(reservation, first);
    void* second = test::OpenModule(copy.Module(), &error);
    ASSERT_NE(second, nullptr) << error;
    EXPECT_NE(second, first);
    const AboutSeen after = ShowAboutAndHover(second);
    EXPECT_TRUE(after.shown);
    EXPECT_TRUE(after.hoverDrawn);
    EXPECT_TRUE(test::CloseModule(second));
    test::ReleaseRange(reservation);
}

TEST(MissingResourcesTest, NoAboutBoxIsShownNotEvenTheHostsDialog) {
    ASSERT_TRUE(test::ProgramHasDialog(115)) << "the test program lacks its own dialog 115";
    const ModuleCopy copy("veltrane-bare", false);
    std::string error;
    void* module = test::OpenModule(copy.Module(), &error);
    ASSERT_NE(module, nullptr) << error;
    IEffectLibrary* library = LibraryOf(module);
    ASSERT_NE(library, nullptr);

    // Any box that comes up is noted and cancelled, so that ShowAbout returns.
    std::atomic<bool> returned{false};
    std::atomic<bool> shown{false};
    std::thread driver([&] {
        while (!returned) {
            for (const char* caption : {kCaption, kHostDialogCaption}) {
                if (void* dialog = test::WaitForWindow(caption, 0)) {
                    shown = true;
                    test::ClickControl(dialog, kCancel);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    library->GetServices()->ShowAbout(nullptr);
    returned = true;
    driver.join();
    EXPECT_FALSE(shown);
    library->Release();
    EXPECT_TRUE(test::CloseModule(module));
}

} // namespace
} // namespace veltrane
