// The module's load-time entry and the handle it keeps.
#pragma once

#include "veltrane/Unknown.h"

namespace veltrane {

extern HINSTANCE g_moduleHandle;

// Process attach (reason 1) binds the imaging kernels to the processor and keeps the
// module handle; process detach by FreeLibrary (reason 0, reserved null) gives back what
// the services object took from the system; every other call does nothing. Always
// answers TRUE.
BOOL DllMain(HINSTANCE module, unsigned long reason, void* reserved);

} // namespace veltrane
