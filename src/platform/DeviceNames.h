// Windows' reserved device names. A file of such a name cannot exist in any folder: "NUL",
// "con.txt" or "C:\\out\\Com1.fxpvlta" all open the device itself.
#pragma once

namespace veltrane::platform {

// Whether the last component of `path` ('/' and '\\' both separate) names a device: its part
// before the first '.' or ':', with trailing blanks dropped, is CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COM1..COM9 or LPT1..LPT9 in any case. A plain rule without system calls, so that
// it holds the same wherever it is asked.
bool IsReservedDeviceName(const char* path) noexcept;

} // namespace veltrane::platform
