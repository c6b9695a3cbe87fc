/*
 * Tests ListEffects, DescribeEffect and RenderEffect against the fake library, each test in a
 * fresh folder under the system temporary directory. Render tests write PNG frames and contact
 * sheets there and read them back with ReadPng. Refusal tests check that the HostError message is
 * one line and that nothing was written. Failure tests inject render errors or allocation
 * failures, then check that finished frames and old files survive and no temporary file is left.
 * TearDown removes the folder and checks that every effect was released.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "CraftedPng.h"
#include "FailingAllocation.h"
#include "FakeLibrary.h"
#include "HostCommands.h"
#include "HostError.h"
#include "PngIo.h"
#include "TestCards.h"

namespace veltrane::host {
namespace {

namespace fs = std::filesystem;
using test::FakeLibrary;

class HostCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name joins the run's random seed and the test's name, so concurrent runs and
        // different tests never share a folder. Anything left from an earlier run is removed
        // first.
        dir_ =
            fs::temp_directory_path() /
            ("veltrane-cmd-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        EXPECT_EQ(library_.live, 0);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Reads the whole file in binary; a missing file gives an empty string.
    std::string FileText(const std::string& name) const {
        std::ifstream file(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // Every file and folder under the test's folder, by relative path.
    std::set<std::string> Entries() const {
        std::set<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            // Paths are made relative by name alone, so a symbolic link shows under its own name.
            entries.insert(entry.path().lexically_relative(dir_).string()); // links as named
        }
        return entries;
    }
    int FilesIn(const fs::path& dir) const {
        int count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            // Only regular files are counted, so folders a render creates do not change the
            // result.
            count += entry.is_regular_file() ? 1 : 0;
        }
        return count;
    }
    // Options for a valid render: 24x10 test cards, frames f_000.png and on in a frames folder
    // that does not exist yet, and three threads.
    RenderOptions Options(int frames) const {
        RenderOptions options;
        options.effect = "fake wipe";
        options.size = "24x10";
        options.frames = frames;
        options.output = Path("frames/f_%03d.png");
        options.jobs = 3;
        return options;
    }
    // The message of the HostError that rendering with `options` throws.
    std::string Refusal(const RenderOptions& options) {
        std::ostringstream out;
        try {
            RenderEffect(library_, options, out);
        } catch (const HostError& error) {
            return error.what();
        }
        return "";
    }

    FakeLibrary library_;
    std::ostringstream out_;
    fs::path dir_;
};

TEST_F(HostCommandsTest, ListShowsIndexAndNameAndRefusesAnEmptyTable) {
    ListEffects(library_, out_);
    // The index is right-aligned in two columns, then two blanks and the name.
    EXPECT_EQ(out_.str(), " 0  Fake Wipe\n");
    FakeLibrary empty(0);
    EXPECT_THROW(ListEffects(empty, out_), HostError);
    // An unknown name counts the effects in proper English.
    FakeLibrary two(2);
    try {
        DescribeEffect(two, "3D Nothing", out_);
        ADD_FAILURE() << "an unknown effect was described";
    } catch (const HostError& error) {
        // Two effects give the plural form.
        EXPECT_NE(std::string(error.what()).find("shows the 2 effects)"), std::string::npos);
    }
}

TEST_F(HostCommandsTest, DescribeShowsUtf8NamesDisplayedDefaultsAndPresets) {
    // The effect is named here by its index.
    DescribeEffect(library_, "0", out_);
    const std::string text = out_.str();
    // Parameter 0's raw default 0.25 on 0..100 shows as 25, and preset 1's raw 1.0 shows as 100. A
    // Choice parameter's default shows as its label.
    for (const char* expected :
         {"Fake Wipe (effect 0, flags 2)", "深度 ", "0..100", "[default 25 (raw 0.25)]",
          "1..30, whole numbers", "0 第一张图像 | 1 第二张图像 | 2 透明的", "[default 透明的]",
          "[default 0.2,0.9]", "1  翻转: 深度=100 切片=1 背景=第二张图像"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

TEST_F(HostCommandsTest, RenderWritesNumberedFramesFromTheTestCards) {
    RenderOptions options = Options(5);
    options.preset = "Half Way";
    // The --set value 20 is raw 0.2 and replaces the preset's 0.5, giving byte 1 = lround(0.2 *
    // 255) = 51.
    options.sets = {"深度=20"};
    RenderEffect(library_, options, out_);
    // Exactly five files: the render creates the frames folder itself and writes nothing else.
    EXPECT_EQ(FilesIn(dir_), 5);
    for (int frame = 0; frame < 5; ++frame) {
        const BgraImage picture = ReadPng(Path("frames/f_00" + std::to_string(frame) + ".png"));
        ASSERT_EQ(picture.width, 24);
        ASSERT_EQ(picture.height, 10);
        EXPECT_EQ(picture.Pixel(0, 0)[0], std::lround(frame * 0.25 * 255.0));
        EXPECT_EQ(picture.Pixel(0, 0)[1], 51) << "--set wins over the preset";
        // Byte 2 is copied from the outgoing picture, here the generated outgoing card of the
        // requested size.
        EXPECT_EQ(picture.Pixel(7, 2)[2], MakeOutgoingCard(24, 10).Pixel(7, 2)[2]);
    }
    EXPECT_NE(out_.str().find("wrote 5 frames"), std::string::npos);
}

TEST_F(HostCommandsTest, RenderReadsGivenPictures) {
    BgraImage a = MakeIncomingCard(6, 4);
    WritePng(Path("a.png"), a);
    WritePng(Path("b.png"), MakeOutgoingCard(6, 4));
    RenderOptions options = Options(1);
    // With no --size, the size comes from the given pictures.
    options.size.clear();
    options.from = Path("a.png");
    options.to = Path("b.png");
    options.output = Path("one.png");
    RenderEffect(library_, options, out_);
    const BgraImage picture = ReadPng(Path("one.png"));
    // Byte 2 matches `a`, the --from picture, so --from is the outgoing frame the effect copies
    // from.
    EXPECT_EQ(picture.Pixel(5, 3)[2], a.Pixel(5, 3)[2]);
    // A single frame has progress 0.5, so byte 0 is 128.
    EXPECT_EQ(picture.Pixel(0, 0)[0], 128) << "a single frame is the middle of the transition";
}

TEST_F(HostCommandsTest, BadInputIsRefusedBeforeAnyFileIsWritten) {
    WritePng(Path("small.png"), MakeOutgoingCard(4, 4));
    WritePng(Path("large.png"), MakeOutgoingCard(8, 4));
    fs::create_directory(dir_ / "taken.png");
    std::ofstream(Path("text.png")) << "a note, not a picture";
    // Other names of the pictures: a symbolic and a hard link; and a link to a frame.
    fs::create_symlink("large.png", dir_ / "link.png");
    fs::create_hard_link(dir_ / "small.png", dir_ / "hard.png");
    WritePng(Path("g_2.png"), MakeOutgoingCard(4, 4));
    fs::create_symlink(dir_ / "g_2.png", dir_ / "glink.png");
    {
        // A PNG signature and header chunk cut short.
        std::ofstream damaged(Path("damaged.png"), std::ios::binary);
        damaged << "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0";
    }
    struct Case {
        const char* what;
        std::function<void(RenderOptions&)> change;
        std::string message;
    };
    const Case cases[] = {
        {"unknown effect", [](RenderOptions& o) { o.effect = "3D Nothing"; },
         "(veltrane list shows the 1 effect)"},
        {"empty effect name", [](RenderOptions& o) { o.effect.clear(); }, "unknown effect \"\""},
        {"unknown preset", [](RenderOptions& o) { o.preset = "Nope"; }, "no preset \"Nope\""},
        {"unknown parameter", [](RenderOptions& o) { o.sets = {"speed=1"}; }, "no parameter"},
        {"bad value", [](RenderOptions& o) { o.sets = {"深度=101"}; }, "outside 0..100"},
        {"bad size", [](RenderOptions& o) { o.size = "24by10"; }, "bad size"},
        {"no number field", [&](RenderOptions& o) { o.output = Path("frames/f.png"); },
         "needs a number field"},
        {"half the inputs", [&](RenderOptions& o) { o.from = Path("small.png"); }, "go together"},
        {"unreadable input",
         [&](RenderOptions& o) {
             o.size.clear();
             o.from = Path("missing.png");
             o.to = Path("small.png");
         },
         "cannot read image"},
        {"mismatched inputs",
         [&](RenderOptions& o) {
             o.size.clear();
             o.from = Path("small.png");
             o.to = Path("large.png");
         },
         "differ in size"},
        {"size against inputs",
         [&](RenderOptions& o) {
             o.from = Path("small.png");
             o.to = Path("small.png");
         },
         "differs from the pictures' size"},
        {"folder as input",
         [&](RenderOptions& o) {
             o.size.clear();
             o.from = Path("taken.png");
             o.to = Path("small.png");
         },
         "--from \"" + Path("taken.png") + "\" is a folder"},
        {"device as input",
         [&](RenderOptions& o) {
             o.size.clear();
             o.from = Path("small.png");
             // /dev/null opens like a file, so it must be refused by its kind.
             o.to = "/dev/null";
         },
         "--to \"/dev/null\" is a device"},
        {"not a PNG",
         [&](RenderOptions& o) {
             o.size.clear();
             // Both inputs are the same text file.
             o.from = o.to = Path("text.png");
         },
         "not a PNG file: " + Path("text.png")},
        {"damaged PNG",
         [&](RenderOptions& o) {
             o.size.clear();
             o.from = o.to = Path("damaged.png");
         },
         "damaged PNG file: " + Path("damaged.png")},
        {"bad thread count", [](RenderOptions& o) { o.jobs = -1; }, "--jobs"},
        {"too many threads", [](RenderOptions& o) { o.jobs = RenderOptions::kMaxJobs + 1; },
         "give 1 to 256 threads, or 0"},
        {"zero frames", [](RenderOptions& o) { o.frames = 0; }, "--frames"},
        {"number in a folder name", [&](RenderOptions& o) { o.output = Path("d/x%d/f.png"); },
         "not in a folder name"},
        {"output ending in a slash",
         [&](RenderOptions& o) {
             // With one frame a name without a number field is allowed, so the refusal is about
             // the ending alone.
             o.frames = 1;
             o.output = Path("out/");
         },
         "must end in .png"},
        {"frames other than PNG", [&](RenderOptions& o) { o.output = Path("frames/f_%03d.jpg"); },
         "must end in .png"},
        {"sheet other than PNG", [&](RenderOptions& o) { o.sheet = Path("sheet.tiff"); },
         "must end in .png"},
        {"output naming a folder",
         [&](RenderOptions& o) {
             // One frame again, so the output's only fault is that it names an existing folder.
             o.frames = 1;
             o.output = Path("taken.png");
         },
         "is a folder"},
        {"sheet naming a folder", [&](RenderOptions& o) { o.sheet = Path("taken.png"); },
         "is a folder"},
        {"sheet naming the frames' folder",
         [&](RenderOptions& o) {
             // The sheet names the folder the frames would go in; its .png ending passes the
             // ending check.
             o.output = Path("frames.png/f_%03d.png");
             o.sheet = Path("frames.png");
         },
         "is a folder"},
        {"sheet naming a frame", [&](RenderOptions& o) { o.sheet = Path("frames/f_002.png"); },
         "is also the --sheet file"},
        {"sheet naming a frame another way",
         [&](RenderOptions& o) { o.sheet = Path("frames/../frames/./f_003.png"); },
         "is also the --sheet file"},
        {"frame over an input",
         [&](RenderOptions& o) {
             o.size.clear();
             // With one frame the output needs no number field, so it can name the input picture
             // itself.
             o.frames = 1;
             o.from = Path("large.png");
             o.to = Path("large.png");
             o.output = Path("large.png");
         },
         "is also the --from picture"},
        {"frame over an input through a link",
         [&](RenderOptions& o) {
             o.size.clear();
             o.frames = 1;
             // link.png reaches large.png, which the output names.
             o.from = Path("link.png");
             o.to = Path("large.png");
             o.output = Path("large.png");
         },
         "is also the --from picture"},
        {"frame over a hard-linked input",
         [&](RenderOptions& o) {
             o.size.clear();
             o.frames = 1;
             o.from = Path("small.png");
             o.to = Path("small.png");
             // hard.png is a second name of small.png.
             o.output = Path("hard.png");
         },
         "is also the --from picture"},
        {"sheet over an input through a link",
         [&](RenderOptions& o) {
             o.size.clear();
             o.from = Path("large.png");
             o.to = Path("link.png");
             o.sheet = Path("large.png");
         },
         "is the --from picture"},
        {"sheet through a link over a frame",
         [&](RenderOptions& o) {
             // With four frames, frame 2 is g_2.png, the file glink.png reaches.
             o.output = Path("g_%d.png");
             o.sheet = Path("glink.png");
         },
         "g_2.png\" is also the --sheet file"},
        {"sheet over an input",
         [&](RenderOptions& o) {
             o.size.clear();
             o.from = Path("small.png");
             o.to = Path("small.png");
             // The sheet names the picture used as both inputs.
             o.sheet = Path("small.png");
         },
         "is the --from picture"},
        {"folder no file can be written in",
         [&](RenderOptions& o) { o.output = "/sys/f_%03d.png"; }, "cannot write files in /sys"},
        {"sheet in a folder that cannot be made",
         [&](RenderOptions& o) { o.sheet = Path("small.png/sheet.png"); },
         "cannot create directory"},
    };
    // Each case starts from valid four-frame options and changes one thing.
    for (const Case& c : cases) {
        RenderOptions options = Options(4);
        c.change(options);
        const std::string message = Refusal(options);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    }
    // Every refusal comes before any output folder or file exists.
    EXPECT_EQ(Entries(),
              (std::set<std::string>{"damaged.png", "g_2.png", "glink.png", "hard.png", "large.png",
                                     "link.png", "small.png", "taken.png", "text.png"}))
        << "only what the test made, no folder of the output either";
    EXPECT_EQ(ReadPng(Path("large.png")).width, 8) << "an input is never overwritten";
    EXPECT_EQ(ReadPng(Path("link.png")).width, 8) << "nor the picture behind a link";
    // The hard link still holds small.png's 4-pixel-wide picture.
    EXPECT_EQ(ReadPng(Path("hard.png")).width, 4);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
}

// Both pictures' headers are compared before either is decoded: a file declaring 16384x16384
// in a few bytes is reported as a size mismatch beside a small picture whichever it is, which
// its decoding would have refused as damaged.
TEST_F(HostCommandsTest, InputHeadersAreComparedBeforeEitherPictureIsDecoded) {
    WritePng(Path("small.png"), MakeOutgoingCard(4, 4));
    // A header declaring 16384x16384, followed by only 64 zero bytes.
    const std::string big =
        test::CraftedPng(test::HeaderData(16384, 16384, 8, 6), std::string(64, '\0'));
    std::ofstream(Path("big.png"), std::ios::binary) << big;
    std::ofstream(Path("big2.png"), std::ios::binary) << big;
    struct Case {
        std::string from;
        std::string to;
        std::string size;
        std::string message;
    };
    // The first two cases report both sizes in --from then --to order, whichever file is the big
    // one. In the third both big pictures agree, so they are checked against --size. In the fourth
    // the sizes agree and no --size is given, so decoding of the --from file begins and finds it
    // too short.
    const Case cases[] = {
        {"big.png", "small.png", "",
         "the pictures differ in size: " + Path("big.png") + " is 16384x16384, " +
             Path("small.png") + " is 4x4"},
        {"small.png", "big.png", "",
         "the pictures differ in size: " + Path("small.png") + " is 4x4, " + Path("big.png") +
             " is 16384x16384"},
        {"big.png", "big2.png", "24x10",
         "--size 24x10 differs from the pictures' size 16384x16384; the pictures are not scaled"},
        {"big2.png", "big.png", "",
         "damaged PNG file: " + Path("big2.png") + " (" + std::to_string(big.size()) +
             " bytes cannot hold a 16384x16384 picture)"},
    };
    for (const Case& c : cases) {
        RenderOptions options = Options(4);
        options.from = Path(c.from);
        options.to = Path(c.to);
        options.size = c.size;
        EXPECT_EQ(Refusal(options), c.message) << c.from << " to " << c.to;
    }
    // No case got far enough to create the frames folder.
    EXPECT_FALSE(fs::exists(dir_ / "frames"));
}

// A failure anywhere, the contact sheet's included, keeps every frame already finished
// (each a complete file) and every file that was there before, and says how many frames
// stayed and where.
TEST_F(HostCommandsTest, AFailedRenderKeepsFinishedFramesAndOldFiles) {
    struct Case {
        const char* what;
        int frames;
        int jobs;
        double failAt;
        bool sheet;
        const char* message;
    };
    // A frame's progress is f/(n-1), so 7/11 of 12 frames is frame 7. In the last case 1/11
    // matches none of the five frames' quarter steps. It matches only the second of the sheet's
    // twelve pictures, which come at steps of 1/11, so the failure comes after every frame was
    // written.
    const Case cases[] = {
        {"first frame, one thread", 4, 1, 0.0, false, "failed to render frame 0"},
        {"last frame, one thread", 6, 1, 1.0, false, "failed to render frame 5"},
        {"a middle frame, three threads", 12, 3, 7.0 / 11.0, false, "failed to render frame 7"},
        {"the sheet after the frames", 5, 2, 1.0 / 11.0, true, "failed to render frame 1"},
    };
    for (const Case& c : cases) {
        // Each case starts fresh, with old files at frames 0 and 99 and an old sheet.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "frames");
        fs::create_directories(dir_ / "sheets");
        std::ofstream(Path("frames/f_000.png")) << "old frame 0";
        std::ofstream(Path("frames/f_099.png")) << "old frame 99";
        std::ofstream(Path("sheets/fake.png")) << "old sheet";
        library_.failAtProgress = c.failAt;
        RenderOptions options = Options(c.frames);
        options.jobs = c.jobs;
        if (c.sheet) {
            options.sheet = Path("sheets/fake.png");
        }
        const std::string message = Refusal(options);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;

        int finished = 0;
        for (int frame = 0; frame < c.frames; ++frame) {
            char name[32];
            std::snprintf(name, sizeof name, "frames/f_%03d.png", frame);
            if (frame == 0) {
                ASSERT_TRUE(fs::exists(Path(name))) << c.what << ": a file there before stays";
            }
            // A frame still holding its old text was not overwritten; it is not counted, and
            // neither is a missing frame.
            if (!fs::exists(Path(name)) || FileText(name) == "old frame 0") {
                continue;
            }
            EXPECT_EQ(ReadPng(Path(name)).width, 24) << c.what << ": a kept frame is complete";
            ++finished;
        }
        // The message's tail: how many of the frames were kept and in which folder, or that none
        // was written.
        const std::string kept = finished == 0 ? "; no file was written"
                                               : "; kept " + std::to_string(finished) + " of " +
                                                     std::to_string(c.frames) + " frames in " +
                                                     Path("frames");
        EXPECT_NE(message.find(kept), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
        if (c.failAt == 0.0) {
            // A failure at frame 0 leaves nothing written; the old frame 0 stays as it was.
            EXPECT_EQ(finished, 0) << c.what;
        }
        if (c.sheet) {
            EXPECT_EQ(finished, c.frames) << c.what << ": every frame was done before the sheet";
        }
        EXPECT_EQ(FileText("frames/f_099.png"), "old frame 99") << c.what;
        EXPECT_EQ(FileText("sheets/fake.png"), "old sheet") << c.what;
        for (const std::string& entry : Entries()) {
            // rfind with position 0 tests for a leading dot, the mark of a temporary file.
            EXPECT_EQ(fs::path(entry).filename().string().rfind(".", 0), std::string::npos)
                << c.what << ": no temporary file left: " << entry;
        }
    }
}

// Running out of memory anywhere in a render: one line (saying what to do when it is the
// memory), complete frames or none, no temporary file left.
TEST_F(HostCommandsTest, AnAllocationFailureAnywhereKeepsTheFilesWhole) {
    bool failed = true;
    bool advised = false;
    // The same walk as the renderer's allocation test. The bound is larger because a whole render
    // with files and a sheet allocates far more.
    for (int n = 1; failed && n < 20000; ++n) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        RenderOptions options = Options(3);
        options.jobs = 1; // every allocation on this thread
        options.sheet = Path("sheet.png");
        std::string message;
        test::FailNthAllocation(n);
        try {
            RenderEffect(library_, options, out_);
        } catch (const HostError& error) {
            message = error.what();
        } catch (const std::bad_alloc&) {
            message = "bad_alloc"; // before the render: main answers it with kOutOfMemory
        }
        failed = test::AllocationFailed();
        test::FailNthAllocation(0);
        if (!failed) {
            break;
        }
        if (message.empty()) {
            // Absorbed on the way (the stream of the closing line sets its bad bit): then
            // the render is complete.
            EXPECT_EQ(FilesIn(dir_), 4) << "allocation " << n;
        }
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        // True once any message starts with kOutOfMemory.
        advised = advised || message.rfind(kOutOfMemory, 0) == 0;
        for (const std::string& entry : Entries()) {
            const std::string name = fs::path(entry).filename().string();
            ASSERT_NE(name[0], '.') << "allocation " << n << ": temporary file " << entry;
            // Every PNG left behind must decode as a whole picture.
            if (name.ends_with(".png")) {
                EXPECT_GT(ReadPng(Path(entry)).width, 0) << "allocation " << n << ": " << entry;
            }
        }
    }
    EXPECT_FALSE(failed) << "a run without a failure ends the walk";
    EXPECT_TRUE(advised) << "a failure during the render says what to do";
}

TEST_F(HostCommandsTest, SheetAloneWritesOnlyTheSheet) {
    RenderOptions options = Options(30);
    options.output.clear();
    options.size = "400x100";
    options.sheet = Path("sheets/fake.png");
    RenderEffect(library_, options, out_);
    EXPECT_EQ(FilesIn(dir_), 1);
    const BgraImage sheet = ReadPng(options.sheet);
    // Four columns of 204 pixels and three rows of 54, plus 4 pixels each way, hold twelve cells
    // for the 400x100 pictures.
    EXPECT_EQ(sheet.width, 4 * 204 + 4);
    EXPECT_EQ(sheet.height, 3 * 54 + 4);
    // Only the sheet's twelve pictures are rendered out of 30 frames, and they include the first
    // (0) and the last (1).
    EXPECT_EQ(library_.renderedProgress.size(), 12u);
    EXPECT_EQ(library_.renderedProgress.count(0.0), 1u);
    EXPECT_EQ(library_.renderedProgress.count(1.0), 1u);
}

TEST_F(HostCommandsTest, ReverseSetsTheEffectsReverseOption) {
    for (const bool reverse : {false, true}) {
        RenderOptions options = Options(2);
        options.reverse = reverse;
        RenderEffect(library_, options, out_);
        // reverseSeen is the Bool parameter 4 as the last render read it: 1 with reverse, 0
        // without.
        EXPECT_EQ(library_.reverseSeen, reverse ? 1 : 0);
    }
}

TEST_F(HostCommandsTest, AMemoryReferenceTheModuleKeepsIsReported) {
    // Each of the three renders keeps one host-memory reference, so RenderEffect warns on stderr
    // that three were kept.
    library_.keepMemoryReference = true;
    ::testing::internal::CaptureStderr();
    RenderEffect(library_, Options(3), out_);
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("the module kept 3 references to host memory"), std::string::npos)
        << warning;
}

} // namespace
} // namespace veltrane::host
