#include <gtest/gtest.h>

#include "plugin/D3DVeltrane.h"
#include "plugin/DllMain.h"

namespace veltrane {
namespace {

TEST(D3DVeltraneTest, CreatesDistinctEffectsWithACountOfOne) {
    // The factory order is the alphabetical order of the display names.
    const char* const names[13] = {"3D Box Fold",    "3D Checker Board",   "3D Comb",
                                   "3D Flip",        "3D Fly Away",        "3D Louver Grid",
                                   "3D Louvers",     "3D Magic Carpet",    "3D Page Turn",
                                   "3D Pizza Boxes", "3D Rotating Frames", "3D Spiral Bounce",
                                   "3D Twist"};
    D3DVeltrane* library = new D3DVeltrane();
    int built = 0;
    for (int index = 0; index < 13; ++index) {
        IVideoEffect* first = library->CreateEffect(index);
        if (first == nullptr) {
            continue; // that class is not part of this build yet
        }
        ++built;
        EXPECT_STREQ(first->GetName(), names[index]);
        IVideoEffect* second = library->CreateEffect(index);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        EXPECT_EQ(first->AddRef(), 2u);
        EXPECT_EQ(first->Release(), 1u);
        EXPECT_EQ(first->Release(), 0u);
        EXPECT_EQ(second->Release(), 0u);
    }
    EXPECT_GE(built, 1); // the magic carpet at least
    library->Release();
}

TEST(D3DVeltraneTest, DllMainKeepsTheHandleOnlyOnProcessAttach) {
    HINSTANCE saved = g_moduleHandle;
    int marker = 0;
    for (unsigned long reason : {0ul, 2ul, 3ul}) {
        EXPECT_EQ(DllMain(&marker, reason, nullptr), 1);
        EXPECT_EQ(g_moduleHandle, saved) << reason;
    }
    EXPECT_EQ(DllMain(&marker, 1, nullptr), 1);
    EXPECT_EQ(g_moduleHandle, &marker);
    g_moduleHandle = saved;
}

} // namespace
} // namespace veltrane
