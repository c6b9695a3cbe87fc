/*
 * Maps the two Windows shell calls onto the current user interface. ShellExecuteA passes a plain
 * open of an address to OpenWebPageFor. HtmlHelpA turns a context number into a page through the
 * help folder's project file, checks that the page is a plain, existing file inside that folder,
 * and hands it to OpenHelpPageFor.
 */
#include "platform/Shell.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/Dialog.h"

namespace veltrane::platform {

namespace fs = std::filesystem;

namespace {

// The page opens in another program, so there is no window of ours to hand back; hosts
// get this object's address as the viewer's handle.
const char kHelpViewer[] = "help";

std::string Trimmed(const std::string& line) {
    const size_t start = line.find_first_not_of(" \t\r");
    const size_t end = line.find_last_not_of(" \t\r");
    // An all-blank line gives "". Otherwise, for "  ab \r" start is 2 and end is 3, giving "ab".
    return start == std::string::npos ? "" : line.substr(start, end - start + 1);
}

// The page file that context `topic` names in the project file, or "".
std::string PageForTopic(const fs::path& project, UINT_PTR topic) {
    // A missing or unreadable project file reads no lines, so the result is "".
    std::ifstream in(project);
    std::string section;
    std::map<std::string, UINT_PTR> numbers;
    std::map<std::string, std::string> aliases;
    std::string line;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (line.empty() || line[0] == ';') {
            continue;
        }
        // Section names are compared exactly, so "[map]" is not the [MAP] section.
        if (line.front() == '[' && line.back() == ']') {
            section = line;
            continue;
        }
        if (section == "[MAP]") {
            std::istringstream words(line);
            std::string define;
            std::string name;
            unsigned long long number = 0;
            // Lines that are not "#define NAME number" are skipped, and a repeated name keeps its
            // last number.
            if (words >> define >> name >> number && define == "#define") {
                numbers[name] = static_cast<UINT_PTR>(number);
            }
        } else if (section == "[ALIAS]") {
            const size_t equals = line.find('=');
            if (equals != std::string::npos) {
                aliases[Trimmed(line.substr(0, equals))] = Trimmed(line.substr(equals + 1));
            }
        }
    }
    // The map iterates by name, so when several names share the topic number, the alphabetically
    // first one that has an alias decides. Names without an alias are passed over.
    for (const auto& [name, number] : numbers) {
        const auto alias = aliases.find(name);
        if (number == topic && alias != aliases.end()) {
            return alias->second;
        }
    }
    return "";
}

} // namespace

HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                        const char*, int) {
    const bool open = verb == nullptr || std::strcmp(verb, "open") == 0;
    // Any other verb, an empty address or extra parameters are refused with SE_ERR_NOASSOC, cast
    // to the handle type like the success value.
    if (!open || file == nullptr || *file == '\0' || (parameters != nullptr && *parameters)) {
        return reinterpret_cast<HINSTANCE>(SE_ERR_NOASSOC);
    }
    constexpr intptr_t kOpened = 42; // any value above 32 means success
    return reinterpret_cast<HINSTANCE>(OpenWebPageFor(owner, file) ? kOpened : SE_ERR_NOASSOC);
}

HWND HtmlHelpA(HWND owner, const char* file, UINT command, UINT_PTR data) {
    if (command != HH_HELP_CONTEXT || file == nullptr) {
        return nullptr;
    }
    try {
        const fs::path folder(file);
        // For "/x/help.chm" the project file is "/x/help.chm/help.hhp".
        const fs::path project = folder / (folder.stem().string() + ".hhp");
        const std::string page = PageForTopic(project, data);
        // Pages are plain names inside the folder; anything else is not ours to open.
        if (page.empty() || page.find('/') != std::string::npos ||
            page.find('\\') != std::string::npos || page[0] == '.') {
            return nullptr;
        }
        const fs::path path = folder / page;
        std::error_code error;
        if (!fs::is_regular_file(path, error)) {
            return nullptr;
        }
        if (!OpenHelpPageFor(owner, path.c_str())) {
            return nullptr;
        }
        return const_cast<char*>(kHelpViewer);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace veltrane::platform
