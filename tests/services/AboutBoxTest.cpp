// The About box and its link button, driven as a person would through the dialog and as
// the window system would through messages; frames checked on the painted pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/Pointer.h"
#include "platform/WindowModel.h"
#include "services/AboutBox.h"
#include "services/PluginServices.h"
#include "services/RegistryStrings.h"
#include "support/RegistryFolders.h"
#include "support/ScriptedUserInterface.h"

namespace {

using namespace veltrane;
using namespace veltrane::platform;
using veltrane::test::RegistryFolders;
using veltrane::test::ScriptedUserInterface;

std::string StoredPreference() {
    char out[kRegistryTextSize];
    return ReadRegistryString("Software\\Quorvel\\Common", "Knobs Drag Vertical", out) ? out
                                                                                       : "<none>";
}

LPARAM At(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(services_.Initialize(nullptr, "D3DVeltranePremiere.chm",
                                         "Quorvel 3D Veltrane for Premiere", 1.0f));
        ASSERT_NE(services_.linkBitmap, nullptr) << "the build puts resources.dll beside us";
    }

    // Shows the box and runs `answer` while it is up.
    void Show(std::function<void(HWND, IDialogView&)> answer) {
        ui_.answerDialog = std::move(answer);
        services_.ShowAbout(nullptr);
    }

    std::string ItemText(IDialogView& view, int id) {
        char text[256] = {};
        view.GetItemText(id, text, sizeof text);
        return text;
    }

    RegistryFolders registry_;
    ScriptedUserInterface ui_;
    PluginServices services_;
};

TEST_F(AboutBoxTest, ShowsTitleVersionAndPreference) {
    std::string title;
    std::string version;
    char caption[128] = {};
    bool checked = true;
    Show([&](HWND dialog, IDialogView& view) {
        title = ItemText(view, kTitleTextId);
        version = ItemText(view, kVersionTextId);
        GetWindowTextA(dialog, caption, sizeof caption);
        checked = view.IsItemChecked(kKnobsCheckBoxId);
    });
    EXPECT_EQ(ui_.modalDialogs, 1);
    EXPECT_EQ(title, "Quorvel 3D Veltrane for Premiere");
    EXPECT_STREQ(caption, "Quorvel 3D Veltrane for Premiere");
    EXPECT_EQ(version, "Version 1.0");
    EXPECT_FALSE(checked);
    EXPECT_FALSE(g_aboutBoxOpen);
}

TEST_F(AboutBoxTest, VersionTextTruncates) {
    struct Case {
        float version;
        const char* text;
    };
    const Case cases[] = {
        {1.0f, "Version 1.0"},  {2.5f, "Version 2.5"},
        {1.25f, "Version 1.2"}, // truncation, not rounding
        {3.99f, "Version 3.9"}, {0.0f, "Version 0.0"},
        {NAN, "Version 0.0"},   {1e20f, "Version 0.0"}, // no int value: shown as 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionText(c.version), c.text) << c.version;
    }
    services_.version = 2.5f;
    std::string shown;
    Show([&](HWND, IDialogView& view) { shown = ItemText(view, kVersionTextId); });
    EXPECT_EQ(shown, "Version 2.5");
}

TEST_F(AboutBoxTest, OkStoresThePreference) {
    Show([](HWND, IDialogView& view) {
        EXPECT_TRUE(view.ClickItem(kKnobsCheckBoxId));
        EXPECT_TRUE(view.IsItemChecked(kKnobsCheckBoxId));
        EXPECT_TRUE(view.ClickItem(IDOK));
        EXPECT_FALSE(view.IsOpen());
    });
    EXPECT_TRUE(services_.GetKnobsDragVertical());
    EXPECT_EQ(StoredPreference(), "yes");

    // The box comes up checked now; OK with it cleared stores "no".
    Show([](HWND, IDialogView& view) {
        EXPECT_TRUE(view.IsItemChecked(kKnobsCheckBoxId));
        view.ClickItem(kKnobsCheckBoxId);
        view.ClickItem(IDOK);
    });
    EXPECT_FALSE(services_.GetKnobsDragVertical());
    EXPECT_EQ(StoredPreference(), "no");
}

TEST_F(AboutBoxTest, CancelChangesNothing) {
    Show([](HWND, IDialogView& view) {
        view.ClickItem(kKnobsCheckBoxId);
        view.ClickItem(IDCANCEL);
        EXPECT_FALSE(view.IsOpen());
    });
    EXPECT_FALSE(services_.GetKnobsDragVertical());
    EXPECT_EQ(StoredPreference(), "<none>");
}

// With nobody to answer, the box ends at once as cancelled.
TEST_F(AboutBoxTest, UnansweredBoxEndsCancelled) {
    Show([](HWND, IDialogView& view) { view.ClickItem(kKnobsCheckBoxId); });
    EXPECT_EQ(ui_.modalDialogs, 1);
    EXPECT_FALSE(services_.GetKnobsDragVertical());
    EXPECT_EQ(StoredPreference(), "<none>");

    // The desktop default of a host without a person answers nothing either.
    UserInterface* scripted = SetUserInterface(nullptr);
    services_.ShowAbout(nullptr);
    SetUserInterface(scripted);
    EXPECT_EQ(StoredPreference(), "<none>");
    EXPECT_FALSE(g_aboutBoxOpen);
}

TEST_F(AboutBoxTest, ASecondBoxIsRefusedWhileOneIsOpen) {
    PluginServices other;
    Show([&](HWND, IDialogView&) {
        EXPECT_TRUE(g_aboutBoxOpen);
        services_.ShowAbout(nullptr);
        other.ShowAbout(nullptr);
    });
    EXPECT_EQ(ui_.modalDialogs, 1);
    Show(nullptr);
    EXPECT_EQ(ui_.modalDialogs, 2); // open again once the first has ended
}

// A window id of the host's own (an X11 one here) is no owner the module knows: nothing is
// read through it, and the box and help go to the user interface in force, as for null.
TEST_F(AboutBoxTest, AWindowIdOfTheHostsOwnIsNoOwner) {
    const HWND x11 = reinterpret_cast<HWND>(0x3a00007);
    ui_.answerDialog = [](HWND, IDialogView& view) { view.ClickItem(IDHELP); };
    services_.ShowAbout(x11);
    EXPECT_EQ(ui_.modalDialogs, 1);
    EXPECT_EQ(ui_.helpPages.size(), 1u);
    EXPECT_NE(services_.OpenHelp(x11, 300), 0);
    ASSERT_EQ(ui_.helpPages.size(), 2u);
    EXPECT_EQ(ui_.helpPages[1].owner, x11);
    EXPECT_FALSE(g_aboutBoxOpen);
}

TEST_F(AboutBoxTest, HelpButtonOpensTheAboutTopic) {
    // The build writes the help pages beside us; topic 300 is the About page.
    Show([](HWND, IDialogView& view) { view.ClickItem(IDHELP); });
    ASSERT_EQ(ui_.helpPages.size(), 1u);
    const std::string& page = ui_.helpPages[0].page;
    EXPECT_EQ(page.substr(0, std::string(services_.moduleDirectory).size()),
              services_.moduleDirectory);
    EXPECT_NE(page.find("D3DVeltranePremiere.chm/"), std::string::npos) << page;
}

TEST_F(AboutBoxTest, LinkButtonTakesOneFrameOfTheStrip) {
    RECT client{};
    LONG_PTR bound = 0;
    Show([&](HWND dialog, IDialogView&) {
        HWND button = GetDlgItem(dialog, kLinkButtonId);
        GetClientRect(button, &client);
        bound = GetWindowLongPtrA(button, 0);
    });
    // The strip is 120 x 90: three frames of 120 x 30.
    EXPECT_EQ(client.right, 120);
    EXPECT_EQ(client.bottom, 30);
    EXPECT_EQ(bound, reinterpret_cast<LONG_PTR>(&services_.linkButton));
}

// The link button's state machine, by the messages a window system sends it.
class LinkButtonTest : public AboutBoxTest {
protected:
    struct Step {
        UINT message;
        int x;
        int y;
        int state; // the button's state after the step
    };

    // Runs the steps on the button inside a box, then lets the posted command through.
    void Run(const std::vector<Step>& steps) {
        Show([&](HWND dialog, IDialogView& view) {
            HWND button = GetDlgItem(dialog, kLinkButtonId);
            for (size_t i = 0; i < steps.size(); ++i) {
                SendMessageA(button, steps[i].message, 0, At(steps[i].x, steps[i].y));
                EXPECT_EQ(services_.linkButton.state, steps[i].state) << "step " << i;
            }
            PumpMessages();
            EXPECT_TRUE(view.IsOpen()); // the link leaves the box up
            EXPECT_EQ(GetCapture(), nullptr);
        });
    }
};

TEST_F(LinkButtonTest, PressAndReleaseInsideSendsTheCommandOnce) {
    Run({{WM_MOUSEMOVE, 10, 10, ModeHover},
         {WM_LBUTTONDOWN, 10, 10, ModePressedInside},
         {WM_LBUTTONUP, 10, 10, ModeNormal}});
    ASSERT_EQ(ui_.webPages.size(), 1u);
    EXPECT_EQ(ui_.webPages[0].page, kWebPageAddress);
}

TEST_F(LinkButtonTest, ReleaseOutsideSendsNothing) {
    Run({{WM_MOUSEMOVE, 10, 10, ModeHover},
         {WM_LBUTTONDOWN, 10, 10, ModePressedInside},
         {WM_MOUSEMOVE, 130, 10, ModePressedOutside},
         {WM_LBUTTONUP, 130, 10, ModeNormal}});
    EXPECT_TRUE(ui_.webPages.empty());
}

TEST_F(LinkButtonTest, OutAndBackInSendsTheCommandOnce) {
    Run({{WM_LBUTTONDOWN, 5, 5, ModePressedInside},
         {WM_MOUSEMOVE, 5, 40, ModePressedOutside},
         {WM_MOUSEMOVE, -3, 5, ModePressedOutside}, // left of the button: 65533 unsigned
         {WM_MOUSEMOVE, 119, 29, ModePressedInside},
         {WM_LBUTTONUP, 119, 29, ModeNormal}});
    EXPECT_EQ(ui_.webPages.size(), 1u);
}

TEST_F(LinkButtonTest, HoverEndsWhenTheMouseLeaves) {
    Run({{WM_MOUSEMOVE, 60, 15, ModeHover},
         {WM_MOUSEMOVE, 61, 15, ModeHover},
         {WM_MOUSELEAVE, 0, 0, ModeNormal},
         {WM_MOUSEMOVE, 60, 15, ModeHover},
         {WM_MOUSEMOVE, 200, 15, ModeNormal},
         {WM_LBUTTONDOWN, 60, 15, ModePressedInside},
         {WM_MOUSELEAVE, 0, 0, ModePressedInside}, // only the hover state ends on a leave
         {WM_CAPTURECHANGED, 0, 0, ModeNormal},    // a lost capture ends the press
         {WM_LBUTTONUP, 60, 15, ModeNormal}});     // and the release sends nothing
    EXPECT_TRUE(ui_.webPages.empty());
}

// The same, through the pointer model: the leave notice comes from the tracking request.
TEST_F(LinkButtonTest, PointerOverAndOffTheButton) {
    Show([&](HWND dialog, IDialogView& view) {
        // Client coordinates of the dialog: the button sits where the template puts it.
        const POINT inside{DialogUnitsToPixels(12) + 60, DialogUnitsToPixels(74) + 15};
        PointerMove(dialog, inside);
        EXPECT_EQ(services_.linkButton.state, ModeHover);
        PointerMove(dialog, POINT{inside.x, inside.y + 100});
        EXPECT_EQ(services_.linkButton.state, ModeNormal); // the leave notice arrived
        EXPECT_TRUE(view.ClickItem(kLinkButtonId));
        EXPECT_EQ(services_.linkButton.state, ModeNormal);
    });
    EXPECT_EQ(ui_.webPages.size(), 1u);
}

// The frame drawn in each state, read back from the painted dialog.
TEST_F(LinkButtonTest, EachStateDrawsItsFrame) {
    const Bitmap& strip = *services_.linkBitmap;
    const COLORREF face = g_buttonFaceColour;
    // What frame f looks like over the face: premultiplied colour plus the face behind it.
    auto expected = [&](int frame, int x, int y, int channel) {
        const uint8_t* s = strip.pixels.data() + ((frame * 30 + y) * strip.width + x) * 4;
        const int behind = channel == 0   ? GetBValue(face)
                           : channel == 1 ? GetGValue(face)
                                          : GetRValue(face);
        return s[channel] + behind * (255 - s[3]) / 255.0;
    };
    // Which frames the button's pixels match, within one level of rounding.
    auto framesShown = [&](IDialogView& view, HWND dialog) {
        int width = 0;
        int height = 0;
        view.GetSize(&width, &height);
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        EXPECT_TRUE(view.Paint(pixels.data(), width, height, width * 4));
        Window* button = WindowFromHandle(GetDlgItem(dialog, kLinkButtonId));
        const POINT origin = button->SurfaceOrigin();
        std::vector<int> matches;
        for (int frame = 0; frame < 3; ++frame) {
            bool same = true;
            for (int y = 0; y < 30 && same; ++y) {
                for (int x = 0; x < 120 && same; ++x) {
                    const uint8_t* p = pixels.data() + ((origin.y + y) * width + origin.x + x) * 4;
                    for (int c = 0; c < 3; ++c) {
                        same = same && std::abs(p[c] - expected(frame, x, y, c)) <= 1.0;
                    }
                }
            }
            if (same) {
                matches.push_back(frame);
            }
        }
        return matches;
    };
    Show([&](HWND dialog, IDialogView& view) {
        HWND button = GetDlgItem(dialog, kLinkButtonId);
        services_.linkButton.state = ModeNormal;
        EXPECT_EQ(framesShown(view, dialog), std::vector<int>{FrameNormal});
        SendMessageA(button, WM_MOUSEMOVE, 0, At(10, 10));
        EXPECT_EQ(framesShown(view, dialog), std::vector<int>{FrameHover});
        SendMessageA(button, WM_LBUTTONDOWN, 0, At(10, 10));
        EXPECT_EQ(framesShown(view, dialog), std::vector<int>{FramePressed});
        SendMessageA(button, WM_MOUSEMOVE, 0, At(10, 50));
        EXPECT_EQ(framesShown(view, dialog), std::vector<int>{FrameHover});
        SendMessageA(button, WM_LBUTTONUP, 0, At(10, 50));
        EXPECT_EQ(framesShown(view, dialog), std::vector<int>{FrameNormal});
    });
}

// Without a bitmap the button is not bound: a plain window that sends nothing.
TEST_F(LinkButtonTest, WithoutTheStripTheButtonStaysPlain) {
    services_.linkBitmap = nullptr;
    Show([&](HWND dialog, IDialogView& view) {
        HWND button = GetDlgItem(dialog, kLinkButtonId);
        EXPECT_EQ(GetWindowLongPtrA(button, 0), 0);
        SendMessageA(button, WM_LBUTTONDOWN, 0, At(5, 5));
        SendMessageA(button, WM_LBUTTONUP, 0, At(5, 5));
        view.ClickItem(kLinkButtonId);
    });
    EXPECT_TRUE(ui_.webPages.empty());
}

} // namespace
