// A compiled help file read as the help viewer reads it: through the system's own storage
// reader (the InfoTech storage of itss.dll), its internal files by name, and its context
// map (#IVB, whose entries point into #STRINGS) from topic number to page. Kept free of
// the boundary's headers, like DialogDriver.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace veltrane::test {

class CompiledHelp {
public:
    // `file` is the .chm's full name in UTF-8.
    explicit CompiledHelp(const std::string& file);
    ~CompiledHelp();
    CompiledHelp(const CompiledHelp&) = delete;
    CompiledHelp& operator=(const CompiledHelp&) = delete;

    bool IsOpen() const { return storage_ != nullptr; }
    // The bytes of the internal file `name` ("/about.html", "/#IVB"); nothing when the
    // file holds no such name.
    std::optional<std::string> Read(const std::string& name) const;
    // The page the context map gives `topic`, as it is stored; empty when unmapped.
    std::string TopicPage(uint32_t topic) const;

private:
    void* storage_ = nullptr; // IStorage*
    bool comStarted_ = false;
};

} // namespace veltrane::test
