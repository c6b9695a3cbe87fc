// The registry kept in files: keys, values, the two hives, atomic replacement and damage.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "support/RegistryFolders.h"

namespace {

using namespace veltrane::platform;
namespace fs = std::filesystem;
using veltrane::test::RegistryFolders;

// Creates (or opens) `path` in the current user's hive; null when the registry refuses.
HKEY CreateUserKey(const char* path) {
    HKEY key = nullptr;
    return RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr) == ERROR_SUCCESS
               ? key
               : nullptr;
}

DWORD SetString(HKEY key, const char* name, const std::string& text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
}

// The value's bytes, or "<missing>".
std::string Query(HKEY root, const char* path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return "<missing>";
    }
    char buffer[64] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LONG status =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::string(buffer, size) : "<missing>";
}

TEST(RegistryTest, CreateSetAndQueryRoundTrip) {
    RegistryFolders folders;
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Quorvel\\Common", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(SetString(key, "Knobs Drag Vertical", "yes"), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    EXPECT_EQ(Query(HKEY_CURRENT_USER, "Software\\Quorvel\\Common", "Knobs Drag Vertical"),
              std::string("yes\0", 4));
    // Names compare without case, as the registry's do.
    EXPECT_EQ(Query(HKEY_CURRENT_USER, "software\\QUORVEL\\common", "knobs drag vertical"),
              std::string("yes\0", 4));
    // The hives are apart.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "Software\\Quorvel\\Common", "Knobs Drag Vertical"),
              "<missing>");

    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Quorvel\\Common", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(SetString(key, "Knobs Drag Vertical", "no"), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(Query(HKEY_CURRENT_USER, "Software\\Quorvel\\Common", "Knobs Drag Vertical"),
              std::string("no\0", 3));
}

TEST(RegistryTest, SizesAndShortBuffers) {
    RegistryFolders folders;
    const HKEY key = CreateUserKey("A");
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(SetString(key, "v", "twelve chars"), ERROR_SUCCESS);

    DWORD type = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 13u);

    char small[4] = {'x', 'x', 'x', 'x'};
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 13u);
    EXPECT_EQ(std::string(small, 4), "xxxx"); // nothing written on a short buffer

    EXPECT_EQ(RegQueryValueExA(key, "absent", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST(RegistryTest, MalformedPathsAndMissingKeysAreRefused) {
    RegistryFolders folders;
    HKEY key = reinterpret_cast<HKEY>(1);
    for (const char* path : {"\\Software", "Software\\\\Quorvel", "Software\\"}) {
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_INVALID_PARAMETER)
            << path;
        EXPECT_EQ(key, nullptr);
    }
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nobody", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    // Levels such as ".." or "a/b" stay inside the hive.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "..\\a/b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "../escape", "x"), ERROR_SUCCESS);
    RegCloseKey(key);
    for (const auto& entry : fs::recursive_directory_iterator(folders.root())) {
        const std::string relative = fs::relative(entry.path(), folders.root()).string();
        EXPECT_EQ(relative.find(".."), std::string::npos) << relative;
    }
    EXPECT_EQ(Query(HKEY_CURRENT_USER, "..\\a/b", "../escape"), std::string("x\0", 2));
}

// A store that cannot be trusted reads as missing; it is never half a value.
TEST(RegistryTest, DamagedValueFilesReadAsMissing) {
    RegistryFolders folders;
    const HKEY key = CreateUserKey("K");
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(SetString(key, "v", "yes"), ERROR_SUCCESS);
    RegCloseKey(key);
    fs::path file;
    for (const auto& entry : fs::directory_iterator(fs::path(folders.user()) / "k")) {
        file = entry.path();
    }
    ASSERT_FALSE(file.empty());
    std::string whole;
    {
        std::ifstream in(file, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }

    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::string flipped = whole;
    flipped.back() = 'Y';
    std::string otherMagic = whole;
    otherMagic[0] = 'X';
    const Damage cases[] = {
        {"truncated", whole.substr(0, whole.size() - 1)},
        {"header only", whole.substr(0, 12)},
        {"empty", ""},
        {"data changed", flipped},
        {"other magic", otherMagic},
        {"trailing junk", whole + "junk"},
    };
    for (const Damage& damage : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damage.bytes;
        EXPECT_EQ(Query(HKEY_CURRENT_USER, "K", "v"), "<missing>") << damage.what;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;
    EXPECT_EQ(Query(HKEY_CURRENT_USER, "K", "v"), std::string("yes\0", 4));

    // A value that is a folder, or a file nobody may read, is missing too.
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(Query(HKEY_CURRENT_USER, "K", "v"), "<missing>");
}

// A write that cannot be put in place fails and leaves no temporary file behind; a write
// that succeeds leaves only the value file.
TEST(RegistryTest, WritesLeaveNoTemporaryFiles) {
    RegistryFolders folders;
    const HKEY key = CreateUserKey("K");
    ASSERT_NE(key, nullptr);
    const fs::path folder = fs::path(folders.user()) / "k";
    for (const char* text : {"one", "two", "three"}) {
        ASSERT_EQ(SetString(key, "v", text), ERROR_SUCCESS);
    }
    // A folder where the value file would go cannot be replaced by a file.
    fs::create_directory(folder / "w.value");
    EXPECT_NE(SetString(key, "w", "x"), ERROR_SUCCESS);
    RegCloseKey(key);

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"v.value", "w.value"}));
    EXPECT_EQ(Query(HKEY_CURRENT_USER, "K", "v"), std::string("three\0", 6));
}

// Runs `check` in a child process that an alarm ends should it block; true when it returned
// true within `seconds`.
bool ReturnsTrueWithin(unsigned seconds, const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(seconds);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Only a regular file holds a value. A FIFO put at a value's name (whose open would wait for a
// writer or a reader that never comes) or a device reached through a link is read as missing
// and refused for writing, at once, and is left as it stands.
TEST(RegistryTest, AValueThatIsNoRegularFileIsMissingAndNotWrittenWithoutWaiting) {
    RegistryFolders folders;
    const HKEY key = CreateUserKey("K");
    ASSERT_NE(key, nullptr);
    const fs::path file = fs::path(folders.user()) / "k" / "v.value";
    struct Node {
        const char* what;
        std::function<void()> make;
        fs::file_type type; // what stands there afterwards, through links
    };
    const Node nodes[] = {
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, fs::file_type::fifo},
        {"a link to a device", [&] { fs::create_symlink("/dev/null", file); },
         fs::file_type::character},
    };
    for (const Node& node : nodes) {
        fs::remove(file);
        node.make();
        EXPECT_TRUE(
            ReturnsTrueWithin(5, [&] { return Query(HKEY_CURRENT_USER, "K", "v") == "<missing>"; }))
            << node.what << ": read as a value, or the read waited";
        EXPECT_TRUE(
            ReturnsTrueWithin(5, [&] { return SetString(key, "v", "yes") != ERROR_SUCCESS; }))
            << node.what << ": written into, or the write waited";
        EXPECT_EQ(fs::status(file).type(), node.type) << node.what;
    }
    // A regular file in its place is a value again.
    fs::remove(file);
    EXPECT_EQ(SetString(key, "v", "yes"), ERROR_SUCCESS);
    EXPECT_EQ(Query(HKEY_CURRENT_USER, "K", "v"), std::string("yes\0", 4));
    RegCloseKey(key);
}

TEST(RegistryTest, HiveFoldersFollowTheEnvironment) {
    RegistryFolders folders;
    ::unsetenv("VELTRANE_REGISTRY_USER");
    ::setenv("XDG_CONFIG_HOME", folders.root().c_str(), 1);
    const HKEY key = CreateUserKey("K");
    ASSERT_NE(key, nullptr);
    RegCloseKey(key);
    EXPECT_TRUE(fs::is_directory(fs::path(folders.root()) / "veltrane" / "registry" / "k"));
}

} // namespace
