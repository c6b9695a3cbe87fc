// The module's help pages, written from the effect tables: a contents page, the About
// topic (context 300) and one page per transition with its parameters, their ranges and
// defaults, and its presets. The pages and the HTML Help project beside them are what
// chmcmd compiles into D3DVeltranePremiere.chm for Windows; on Linux the module opens the
// pages from the folder itself.
#pragma once

#include <string>

namespace veltrane::help {

constexpr const char* kProjectName = "D3DVeltranePremiere";
constexpr int kAboutTopic = 300;
// Each transition's context number: this plus its factory index.
constexpr int kFirstEffectTopic = 100;

// Writes every page, the project (.hhp) and the contents (.hhc) into `folder`, which must
// exist. Throws std::runtime_error naming a file that cannot be written.
void WriteHelpPages(const std::string& folder);

} // namespace veltrane::help
