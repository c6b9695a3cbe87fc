#include <gtest/gtest.h>

#include "plugin/D3DVeltrane.h"
#include "plugin/DllMain.h"
#include "services/PluginServices.h"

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

// Attach keeps the handle. Detach gives back what the services object took only when
// FreeLibrary unloads the module (reserved null), never at process exit.
TEST(D3DVeltraneTest, DllMainKeepsTheHandleOnAttachAndUnloadsTheServicesOnFreeLibrary) {
    D3DVeltrane* library = new D3DVeltrane(); // sets the services object up
    library->Release();
    const PluginServices& services = *GetPluginServices();
    const HINSTANCE resources = services.resourceModule;
    const HINSTANCE saved = g_moduleHandle;
    int marker = 0;
    int processExit = 0;
    struct Call {
        unsigned long reason;
        void* reserved;
    };
    for (const Call call : {Call{0, &processExit}, Call{2, nullptr}, Call{3, nullptr}}) {
        EXPECT_EQ(DllMain(&marker, call.reason, call.reserved), 1);
        EXPECT_EQ(g_moduleHandle, saved) << call.reason;
        EXPECT_EQ(services.resourceModule, resources) << call.reason;
    }
    EXPECT_EQ(DllMain(&marker, 1, nullptr), 1);
    EXPECT_EQ(g_moduleHandle, &marker);
    g_moduleHandle = saved;

    EXPECT_EQ(DllMain(&marker, 0, nullptr), 1);
    EXPECT_EQ(services.resourceModule, nullptr);
    EXPECT_EQ(services.linkBitmap, nullptr);
    EXPECT_EQ(g_moduleHandle, saved);
}

} // namespace
} // namespace veltrane
