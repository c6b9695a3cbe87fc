// A preset error shown by the module's code on the real window system: the box belongs to
// the window the person works in, which waits, disabled, until the box is answered.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "DialogDriver.h"
#include "HostSide.h"
#include "platform/DesktopUserInterface.h"
#include "presets/CPresetSaver.h"

namespace veltrane {
namespace {

constexpr int kOk = 1;
constexpr int kWaitMilliseconds = 20000;

// The system's own message boxes and foreground window; the file dialog answers a file
// that does not exist.
class MissingFileChosen : public platform::DesktopUserInterface {
public:
    MissingFileChosen() : previous_(platform::SetUserInterface(this)) {}
    ~MissingFileChosen() override { platform::SetUserInterface(previous_); }
    MissingFileChosen(const MissingFileChosen&) = delete;
    MissingFileChosen& operator=(const MissingFileChosen&) = delete;

    bool ChooseFile(const platform::FileDialogRequest&, char* path, size_t size) noexcept override {
        constexpr const char* kMissing = "C:\\no such folder\\missing.fxpvlta";
        if (size <= std::strlen(kMissing)) {
            return false;
        }
        std::strcpy(path, kMissing);
        return true;
    }

private:
    platform::UserInterface* previous_;
};

TEST(MessageBoxTest, APresetErrorBelongsToTheForegroundWindow) {
    const test::HostWindow host("Veltrane test host");
    ASSERT_NE(host.Handle(), nullptr);
    ASSERT_EQ(test::ForegroundWindow(), host.Handle());
    MissingFileChosen ui;

    void* owner = nullptr;
    bool hostEnabled = true;
    std::thread driver([&] {
        void* box = test::WaitForWindow("Preset load error", kWaitMilliseconds);
        if (box == nullptr) {
            return;
        }
        owner = test::WindowOwner(box);
        hostEnabled = test::WindowEnabled(host.Handle());
        test::ClickControl(box, kOk);
    });
    CPresetSaver* saver = new CPresetSaver();
    PresetRecord record{};
    // The owner passed in is not the box's: that is the foreground window.
    EXPECT_EQ(saver->Load(nullptr, nullptr, 0, &record), 1);
    driver.join();
    saver->Release();
    EXPECT_EQ(owner, host.Handle());
    EXPECT_FALSE(hostEnabled) << "the host's window stayed usable under the box";
}

} // namespace
} // namespace veltrane
