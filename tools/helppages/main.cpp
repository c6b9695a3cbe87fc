// helppages: writes the module's help pages from its effect tables.
//   helppages FOLDER
#include <cstdio>
#include <exception>
#include <filesystem>

#include "HelpPages.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: helppages FOLDER\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        veltrane::help::WriteHelpPages(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "helppages: %s\n", error.what());
        return 1;
    }
    return 0;
}
