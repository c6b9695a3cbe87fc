// The files the build puts beside the module: the resource module from our script and the
// help pages from the effect tables.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "effects/EffectRegistry.h"
#include "platform/Platform.h"
#include "platform/ResourceFormat.h"

namespace {

using namespace veltrane;
using namespace veltrane::platform;
namespace fs = std::filesystem;

// The build writes them beside the test programs, as beside the module.
fs::path BuildFolder() {
    // Found through /proc/self/exe, so the files are located whatever the current directory is.
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, so the later
// find checks fail instead of the test stopping.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Text as the pages write it.
std::string Html(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Each character is escaped on its own, so nothing is escaped twice: "a<&b" becomes
        // "a&lt;&amp;b".
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return out;
}

TEST(ResourceFilesTest, AboutDialogHoldsTheControlsTheBoxReliesOn) {
    HMODULE module = LoadLibraryA((BuildFolder() / "resources.dll").c_str());
    ASSERT_NE(module, nullptr);
    const auto dialog = ParseDialog(FindResourceData(module, kResourceDialog, 115));
    ASSERT_TRUE(dialog);
    std::map<int, const DialogItemTemplate*> byId;
    // Items are keyed by id, so when two items share an id only the last one is kept.
    for (const DialogItemTemplate& item : dialog->items) {
        byId[item.id] = &item;
    }
    struct Expected {
        int id;
        const char* className;
        uint32_t type; // the low style bits of a button
    };
    const Expected expected[] = {
        {1, "Button", BS_DEFPUSHBUTTON},
        {2, "Button", BS_PUSHBUTTON},
        {9, "Button", BS_PUSHBUTTON},
        {230, "Button", BS_AUTOCHECKBOX},
        {232, "Quorvel BitButton", 0},
        {234, "Static", 0},
        {1002, "Static", 0},
    };
    for (const Expected& e : expected) {
        // The count check comes first because byId[e.id] on a missing id would insert a null
        // pointer and the next line would dereference it.
        ASSERT_EQ(byId.count(e.id), 1u) << e.id;
        EXPECT_EQ(byId[e.id]->className, e.className) << e.id;
        if (std::string(e.className) == "Button") {
            // BS_TYPEMASK keeps only the button type bits, and these are compared only for the
            // Button class, whose low style bits mean the button kind.
            EXPECT_EQ(byId[e.id]->style & BS_TYPEMASK, e.type) << e.id;
        }
        EXPECT_NE(byId[e.id]->style & WS_VISIBLE, 0u) << e.id;
    }
}

TEST(ResourceFilesTest, LinkStripIsThreeFramesWithPremultipliedAlpha) {
    HMODULE module = LoadLibraryA((BuildFolder() / "resources.dll").c_str());
    ASSERT_NE(module, nullptr);
    const auto strip = DecodeDib(FindResourceData(module, kResourceBitmap, 237));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->width, 120);
    EXPECT_EQ(strip->height, 90);
    int clear = 0;
    int partial = 0;
    int opaque = 0;
    // The pixels are four bytes each, with alpha at offset 3.
    for (size_t i = 0; i < strip->bgra.size(); i += 4) {
        const uint8_t alpha = strip->bgra[i + 3];
        clear += alpha == 0;
        partial += alpha > 0 && alpha < 255;
        opaque += alpha == 255;
        for (int c = 0; c < 3; ++c) {
            // Premultiplied means no colour channel exceeds alpha: a pixel with alpha 128 may have
            // channels up to 128, and a fully clear one must be all zero.
            ASSERT_LE(strip->bgra[i + c], alpha) << "pixel " << i / 4 << " is not premultiplied";
        }
    }
    // Soft edges need every kind of coverage.
    EXPECT_GT(clear, 0);
    EXPECT_GT(partial, 0);
    EXPECT_GT(opaque, 0);
    // The three frames differ.
    const size_t frame = strip->bgra.size() / 3;
    EXPECT_NE(std::memcmp(strip->bgra.data(), strip->bgra.data() + frame, frame), 0);
    // Only neighbouring frames are compared, so the first and third frames may still be equal.
    EXPECT_NE(std::memcmp(strip->bgra.data() + frame, strip->bgra.data() + 2 * frame, frame), 0);
}

TEST(ResourceFilesTest, HelpPagesCoverEveryEffectAndTheAboutTopic) {
    const fs::path folder = BuildFolder() / "D3DVeltranePremiere.chm";
    const std::string project = ReadText(folder / "D3DVeltranePremiere.hhp");
    EXPECT_NE(project.find("#define IDH_ABOUT 300\n"), std::string::npos);
    EXPECT_NE(project.find("IDH_ABOUT=about.html\n"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(folder / "about.html"));
    const std::string contents = ReadText(folder / "index.html");
    for (const EffectEntry& entry : EffectRegistry()) {
        const EffectDescription& effect = *entry.description;
        SCOPED_TRACE(effect.displayName);
        const std::string name = effect.displayName;
        // The name must stand as a whole element's text, between '>' and '<'.
        EXPECT_NE(contents.find(">" + name + "<"), std::string::npos);
        std::string slug;
        for (char c : name) {
            // The page name is the display name in lower case with spaces as hyphens, e.g. "Film
            // Grain" becomes "film-grain"; the unsigned cast keeps std::tolower defined for bytes
            // above 127.
            slug += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const std::string page = ReadText(folder / (slug + ".html"));
        EXPECT_NE(page.find("<h1>" + name + "</h1>"), std::string::npos);
        for (const ParamDescriptor& param : effect.tables.params) {
            EXPECT_NE(page.find(Html(param.name)), std::string::npos) << param.name;
        }
        for (const char* preset : effect.tables.presetNames) {
            EXPECT_NE(page.find("<td>" + Html(preset) + "</td>"), std::string::npos) << preset;
        }
    }
}

} // namespace
