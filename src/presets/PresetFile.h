// The preset file: an XML text with a "Preset" root that carries the preset's, library's
// and effect's names, and one "parameter" element per value. For example:
//
//   <?xml version="1.0" standalone="no" ?>
//   <!-- Effect's Preset File -->
//   <Preset Name="Slow" LibraryName="Quorvel 3D Veltrane" EffectName="3D Twist">
//       <parameter type="2" value="0.600000" />
//   </Preset>
//
// Lines end in CR LF; every byte outside 32..126 of a name is written "&#xHH;" so that
// GB2312 and other 8-bit text survives any reader byte for byte.
#pragma once

#include <cstddef>

#include "veltrane/PresetRecords.h"

namespace veltrane {

class PresetFile {
public:
    // Writes the record: its three names and min(count, 100) entries. False for a null
    // record, a file that cannot be created, or one that cannot be written in full. A
    // regular file is replaced whole or not at all; a device or pipe is written into
    // (platform/OutputFile.h).
    bool Write(const char* path, const PresetRecord* record) const noexcept;

    // Fills the record from the file; true when at least one entry was read. A file that
    // cannot be read or parsed, or has no "Preset" root, leaves the record untouched.
    bool Read(const char* path, PresetRecord* record) const noexcept;

    // Read of a document already in memory (size bytes; stops at a NUL byte as a file read
    // does): the entry for tests and fuzzing.
    bool ReadText(const char* text, size_t size, PresetRecord* record) const noexcept;
};

} // namespace veltrane
