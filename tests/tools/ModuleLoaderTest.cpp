/*
 * Checks that ModuleLoader throws a HostError naming the path for anything it cannot load, throws
 * one naming the missing GetEffectsLibrary export for a shared library without it, loads the built
 * module, and defaults to a file beside the executable. RefusalFor constructs a loader only to
 * catch that error and return its text.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HostError.h"
#include "ModuleLoader.h"

namespace veltrane::host {
namespace {

namespace fs = std::filesystem;

std::string RefusalFor(const std::string& path) {
    try {
        ModuleLoader loader(path);
    } catch (const HostError& error) {
        return error.what();
    }
    // Reached only when the loader was built; find on this empty text gives npos, so the calling
    // EXPECT_NE fails.
    return "";
}

TEST(ModuleLoaderTest, FilesThatAreNoModuleAreRefusedByName) {
    const fs::path junk = fs::temp_directory_path() / "veltrane-not-a-module.so";
    {
        std::ofstream out(junk);
        out << "not an ELF file";
    }
    EXPECT_NE(RefusalFor(junk.string()).find("cannot load module " + junk.string()),
              std::string::npos);
    fs::remove(junk);
    EXPECT_NE(RefusalFor("/nonexistent/D3DVeltranePremiere.so").find("cannot load module"),
              std::string::npos);
    EXPECT_NE(RefusalFor("libpng16.so.16").find("cannot load module"), std::string::npos)
        << "a bare name is a file in the current directory, not a search of the library path";
}

TEST(ModuleLoaderTest, ASharedLibraryWithoutTheExportIsRefused) {
    // libpng, which this program has loaded already: found by one of its functions.
    Dl_info info{};
    // RTLD_DEFAULT searches the symbols already loaded into this process, so dladdr then gives the
    // path of the libpng file actually in memory.
    void* function = dlsym(RTLD_DEFAULT, "png_get_libpng_ver");
    ASSERT_NE(function, nullptr);
    ASSERT_NE(dladdr(function, &info), 0);
    const std::string libpng = info.dli_fname;
    ASSERT_NE(libpng.find("libpng"), std::string::npos) << libpng;
    EXPECT_NE(RefusalFor(libpng).find("does not export GetEffectsLibrary"), std::string::npos)
        << libpng;
}

TEST(ModuleLoaderTest, LoadsTheBuiltModuleAndReachesItsLibrary) {
    ModuleLoader loader(VELTRANE_MODULE_PATH);
    EXPECT_STREQ(loader.library().GetName(), "Quorvel 3D Veltrane");
}

TEST(ModuleLoaderTest, TheDefaultModuleLiesNextToTheExecutable) {
    const fs::path path = ModuleLoader::DefaultPath();
    EXPECT_EQ(path.filename(), ModuleLoader::kModuleFileName);
    // On Linux /proc/self/exe is a link to the running test binary, so its folder is the
    // executable's.
    EXPECT_EQ(path.parent_path(), fs::read_symlink("/proc/self/exe").parent_path());
}

} // namespace
} // namespace veltrane::host
