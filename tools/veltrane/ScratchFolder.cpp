/*
 * Makes the scratch folder on construction and removes it on destruction.
 */
#include "ScratchFolder.h"

#include "TemporaryFiles.h"

namespace veltrane::host {

ScratchFolder::ScratchFolder() : path_(CreateScratchFolder()) {
}

ScratchFolder::~ScratchFolder() {
    RemoveScratchFolder(path_);
}

} // namespace veltrane::host
