/*
 * Decides whether a path may take a PNG: any path OutputTarget::IsStream accepts, or a name whose
 * last extension is ".png" in any letter case; CheckPngTarget throws HostError for the rest.
 */
#include "PngTarget.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "HostError.h"
#include "OutputTarget.h"

namespace veltrane::host {

bool IsPngTarget(const std::string& path) {
    if (OutputTarget::IsStream(path)) {
        return true;
    }
    std::string extension = std::filesystem::path(path).extension().string();
    // Passing each byte as unsigned char keeps tolower defined for bytes above 127; "Frame.PNG"
    // becomes ".png" and passes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

void CheckPngTarget(const std::string& path, const std::string& named, const std::string& why) {
    if (!IsPngTarget(path)) {
        throw HostError(named + " must end in .png: " + why);
    }
}

} // namespace veltrane::host
