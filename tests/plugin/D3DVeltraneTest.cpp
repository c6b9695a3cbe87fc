#include <gtest/gtest.h>

#include "plugin/D3DVeltrane.h"
#include "plugin/DllMain.h"

namespace veltrane {
namespace {

TEST(D3DVeltraneTest, CreatesDistinctEffectsWithACountOfOne) {
    D3DVeltrane* library = new D3DVeltrane();
    for (int index = 0; index < 13; ++index) {
        IVideoEffect* first = library->CreateEffect(index);
        if (first == nullptr) {
            continue; // that class is not part of this build yet
        }
        IVideoEffect* second = library->CreateEffect(index);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        EXPECT_EQ(first->AddRef(), 2u);
        EXPECT_EQ(first->Release(), 1u);
        EXPECT_EQ(first->Release(), 0u);
        EXPECT_EQ(second->Release(), 0u);
    }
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
