// Loads the built plug-in the way a host adapter does and checks its front door.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/ModuleFile.h"
#include "veltrane/Veltrane.h"

namespace {

class ModuleLoadTest : public ::testing::Test {
protected:
    // Each test loads its own copy of the module. A failed ASSERT here skips the body, and
    // TearDown closes only a module that actually opened.
    void SetUp() override {
        std::string error;
        module_ = veltrane::test::OpenModule(VELTRANE_MODULE_PATH, &error);
        ASSERT_NE(module_, nullptr) << error;
        getLibrary_ = reinterpret_cast<GetEffectsLibraryFn>(
            veltrane::test::ModuleSymbol(module_, "GetEffectsLibrary"));
        ASSERT_NE(getLibrary_, nullptr);
    }
    void TearDown() override {
        if (module_ != nullptr) {
            veltrane::test::CloseModule(module_);
        }
    }

    void* module_ = nullptr;
    GetEffectsLibraryFn getLibrary_ = nullptr;
};

TEST_F(ModuleLoadTest, LibraryNamesItself) {
    IEffectLibrary* library = getLibrary_();
    ASSERT_NE(library, nullptr);
    EXPECT_STREQ(library->GetName(), "Quorvel 3D Veltrane");
    EXPECT_EQ(library->Release(), 0u);
}

TEST_F(ModuleLoadTest, QueryFollowsTheCountingRules) {
    IEffectLibrary* library = getLibrary_();
    ASSERT_NE(library, nullptr);

    EXPECT_EQ(library->QueryInterface(IID_IEffectLibrary, nullptr), E_FAIL);

    // out starts non-null so the test can see that a failed query clears it.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(library->QueryInterface(IID_IVideoEffect, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    // Counting from 1 after getLibrary_: this query makes 2 and the release 1, the next query 2
    // and AddRef 3, then the releases go back down to 0.
    ASSERT_EQ(library->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(library));
    // The query added the second reference: each release answers what is left.
    EXPECT_EQ(library->Release(), 1u);
    ASSERT_EQ(library->QueryInterface(IID_IEffectLibrary, &out), S_OK);
    EXPECT_EQ(library->AddRef(), 3u);
    EXPECT_EQ(library->Release(), 2u);
    EXPECT_EQ(library->Release(), 1u);
    EXPECT_EQ(library->Release(), 0u);
}

TEST_F(ModuleLoadTest, EveryCallCreatesANewLibrary) {
    IEffectLibrary* first = getLibrary_();
    IEffectLibrary* second = getLibrary_();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Releasing the first library to zero leaves the second one usable, so the two are separate
    // objects.
    EXPECT_EQ(first->Release(), 0u);
    EXPECT_STREQ(second->GetName(), "Quorvel 3D Veltrane");
    EXPECT_EQ(second->Release(), 0u);
}

TEST_F(ModuleLoadTest, EffectIndexesOutsideTheTableAnswerNull) {
    IEffectLibrary* library = getLibrary_();
    ASSERT_NE(library, nullptr);
    // The valid indexes run from 0 to 12. INT_MIN is written as -2147483647 - 1 because 2147483648
    // does not fit in an int, so negating that literal would give a wider type.
    for (int index : {-1, 13, 1000, -2147483647 - 1}) {
        EXPECT_EQ(library->CreateEffect(index), nullptr) << index;
    }
    library->Release();
}

} // namespace
