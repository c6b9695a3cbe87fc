// One rule for every PNG the host writes (render's frames and contact sheet, the About box's
// picture): the name ends in .png, in any case, unless the path names a device or a pipe,
// which takes the picture under any name ("--sheet /dev/stdout"). The folders a file goes
// into are made for it by OutputFiles::MakeParentDirectory, which notes them for removal
// should the command fail.
#pragma once

#include <string>

namespace veltrane::host {

bool IsPngTarget(const std::string& path);

// Throws HostError "<named> must end in .png: <why>" unless `path` takes a PNG. `named`
// names the output as the user gave it ("--sheet \"s.jpg\""); `why` says what is written
// there ("the contact sheet is written as a PNG file").
void CheckPngTarget(const std::string& path, const std::string& named, const std::string& why);

} // namespace veltrane::host
