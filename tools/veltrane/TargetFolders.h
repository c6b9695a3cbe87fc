// The folders a render's files finally go into: each output's own folder, or the folder of the
// file its link leads to (OutputTarget.h), each met once however it is spelt, with the names
// of the files it takes. The run makes only the folders of the names the user gave; a folder a
// link leads to must already stand, and is checked as the first frame's folder is, before any
// frame is drawn. The temporary files of these files lie in these folders too
// (TemporaryFiles.h), so that is where a run looks for those a killed run left.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "OutputFiles.h"
#include "OutputTarget.h"

namespace veltrane::host {

class TargetFolders {
public:
    // Notes the file `target` puts in place; a stream puts none. Throws HostError, as
    // CheckWritableFolder does, when the file's folder is missing (a link into a folder that
    // is not there) or takes no new file; a folder is probed only the first time it is met.
    void Add(const OutputTarget& target);
    // Removes, from each folder noted, the temporary files of its noted files that no writer
    // holds any more (platform/TemporaryBeside.h). One scan a folder, whatever the number of
    // files: the work grows with the files and the folders' entries, not their product.
    void RemoveStaleTemporaries() const;

private:
    struct Folder {
        std::filesystem::path path; // as first met
        std::vector<std::string> names;
    };

    std::map<std::pair<dev_t, ino_t>, size_t> index_; // a folder's node to its place
    std::vector<Folder> folders_;
};

// Readies the one file of a command that writes one (a preset file, the About box's picture)
// as render readies its outputs: makes the folders of the name given, noting them in
// `folders`, checks what stands at `path` (naming it as `what`) and the folder the file
// finally goes into, and removes what a killed run left there for it. Throws HostError.
void PrepareOutput(const std::string& path, const std::string& what, OutputFiles& folders);

} // namespace veltrane::host
