// rescomp: builds the Linux form of our resource module from its resource script.
//   rescomp SCRIPT.rc OUTPUT
// The output is written beside its final name and renamed into place when complete.
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include "ResourceScript.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rescomp SCRIPT.rc OUTPUT\n");
        return 2;
    }
    try {
        const auto bytes =
            veltrane::platform::WriteResourceFile(veltrane::rescomp::CompileScript(argv[1]));
        const std::string temporary = std::string(argv[2]) + ".part";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) {
                std::remove(temporary.c_str());
                throw std::runtime_error("cannot write " + temporary);
            }
        }
        if (std::rename(temporary.c_str(), argv[2]) != 0) {
            std::remove(temporary.c_str());
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rescomp: %s: %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}
