#include "AboutCommand.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "BgraImage.h"
#include "DesktopOpener.h"
#include "HostError.h"
#include "KnobPreference.h"
#include "OutputFiles.h"
#include "OutputTarget.h"
#include "PngIo.h"
#include "PngTarget.h"
#include "StandardStreamUse.h"
#include "TargetFolders.h"
#include "TextMatch.h"
#include "veltrane/HostWindow.h"
#include "veltrane/PluginServices.h"

namespace veltrane::host {

namespace {

// The About box's controls, as the module's boundary names them.
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kHelp = 9;
constexpr int kKnobsCheckBox = 230;
constexpr int kLinkButton = 232;
constexpr int kTitleText = 234;
constexpr int kVersionText = 1002;

// Answers the box from the command line. Nothing may be thrown through the module, so a
// failure is kept and reported once the box has ended.
class AboutAnswer : public IHostWindow {
public:
    AboutAnswer(const AboutOptions& options, std::string png, OutputFiles& folders,
                std::ostream& out)
        : options_(options), png_(std::move(png)), folders_(folders), out_(out) {}

    void RunModalDialog(IDialogView& dialog) noexcept override {
        shown_ = true;
        try {
            title_ = Text(dialog, kTitleText);
            version_ = Text(dialog, kVersionText);
            const bool checked = dialog.IsItemChecked(kKnobsCheckBox);
            if (!options_.knobs.empty() && checked != (options_.knobs == "yes")) {
                dialog.ClickItem(kKnobsCheckBox);
            }
            if (!png_.empty()) {
                Draw(dialog);
            }
            if (options_.openHelp) {
                dialog.ClickItem(kHelp);
            }
            if (options_.openWebPage) {
                dialog.ClickItem(kLinkButton);
            }
            dialog.ClickItem(options_.knobs.empty() || failure_ ? kCancel : kOk);
        } catch (const std::exception& error) {
            failure_ = error.what();
            dialog.ClickItem(kCancel);
        }
    }

    bool OpenHelpPage(const char* page) noexcept override { return Open("help page", page); }
    bool OpenWebPage(const char* address) noexcept override { return Open("web page", address); }

    bool shown() const { return shown_; }
    const std::string& title() const { return title_; }
    const std::string& version() const { return version_; }
    const std::optional<std::string>& failure() const { return failure_; }

private:
    static std::string Text(IDialogView& dialog, int id) {
        char text[512] = {};
        dialog.GetItemText(id, text, sizeof text);
        return text;
    }

    void Draw(IDialogView& dialog) {
        int width = 0;
        int height = 0;
        dialog.GetSize(&width, &height);
        if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
            throw HostError("the About box has no size to draw");
        }
        // The dialog paints top row first; the picture keeps its bottom row first.
        std::vector<uint8_t> painted(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        BgraImage picture(width, height);
        if (!dialog.Paint(painted.data(), width, height, picture.rowBytes())) {
            throw HostError("the About box could not be drawn");
        }
        for (int y = 0; y < height; ++y) {
            std::memcpy(picture.Row(y),
                        painted.data() + static_cast<size_t>(y) * picture.rowBytes(),
                        static_cast<size_t>(picture.rowBytes()));
        }
        WritePng(png_, picture, PngCompression::Fast, &folders_);
    }

    // Opens on the desktop where there is one; otherwise says what it would open.
    bool Open(const char* what, const char* target) noexcept {
        try {
            const std::string text = target != nullptr ? target : "";
            if (OpenOnDesktop(text)) {
                out_ << "Opened the " << what << ": " << text << "\n";
            } else {
                out_ << "Would open the " << what << ": " << text << "\n";
            }
            return true;
        } catch (...) {
            return false;
        }
    }

    const AboutOptions& options_;
    std::string png_;
    OutputFiles& folders_; // the picture's, made before the box comes up
    std::ostream& out_;
    bool shown_ = false;
    std::string title_;
    std::string version_;
    std::optional<std::string> failure_;
};

} // namespace

void ShowAboutBox(IEffectLibrary& library, const AboutOptions& options, std::ostream& out) {
    if (!options.knobs.empty() && options.knobs != "yes" && options.knobs != "no") {
        throw HostError("--knobs takes yes or no, not '" + options.knobs + "'");
    }
    // The picture goes where the user asked, whatever the module does with the process's
    // current directory.
    const std::string png =
        options.png.empty() ? "" : std::filesystem::absolute(options.png).string();
    if (!png.empty()) {
        CheckPngTarget(png, "--png " + Quoted(options.png), "the About box is drawn as a PNG file");
    }
    IPluginServices* services = library.GetServices();
    if (services == nullptr) {
        throw HostError("the module offers no services object");
    }
    // The picture's folders are made as render makes its outputs'; a failure removes them.
    OutputFiles folders;
    // Every line, the help page it would open included, goes where the picture does not.
    TakeStandardStreams(StandardStreamUse::Of({png})); // "" takes no stream
    std::ostream& text = SummaryStream(out);
    AboutAnswer answer(options, png, folders, text);
    try {
        if (!png.empty()) {
            PrepareOutput(png, "output", folders);
        }
        HostWindow window;
        window.ui = &answer;
        services->ShowAbout(&window);
        if (!answer.shown()) {
            throw HostError("the module shows no About box (is resources.dll beside it?)");
        }
        if (answer.failure()) {
            throw HostError(*answer.failure());
        }
    } catch (...) {
        folders.RemoveEmptyFolders();
        throw;
    }
    if (!options.knobs.empty()) {
        CheckKnobPreferenceStored(options.knobs);
    }
    text << answer.title() << "\n" << answer.version() << "\n";
    text << "Drag knobs vertically: " << (services->GetKnobsDragVertical() ? "yes" : "no");
    text << (options.knobs.empty() ? "" : " (stored)") << "\n";
    if (!png.empty()) {
        text << "About box drawn to " << png << "\n";
    }
}

} // namespace veltrane::host
