// The preset file reader on any text. A read may fail; it must stay inside the record, leave
// it untouched when it fails, fill at most 100 entries and end every name inside its field.
// A record read is written back and read again: the names and entry types must survive
// byte for byte (the values are written as decimal text and need not).
//
// Our own XML reader, which the Windows build reads preset files with, is held to TinyXML
// on the same input: where ours accepts, TinyXML makes the same tree and both print the
// same bytes, and what ours prints it reads back. The input also chooses a well-formed
// document (XmlDocumentMaker.h), which ours must accept and agree on in the same way.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzFrame.h"
#include "FuzzInput.h"
#include "XmlDocumentMaker.h"
#include "presets/PresetFile.h"
#include "presets/TinyXmlAgreement.h"
#include "presets/XmlDocument.h"
#include "presets/XmlTree.h"

namespace {

using veltrane::fuzz::Check;

constexpr veltrane::XmlLimits kLimits{veltrane::XmlDocument::kMaxDepth,
                                      veltrane::XmlDocument::kMaxAttributes};

bool Terminated(const char (&field)[kPresetTextBytes]) {
    return std::memchr(field, '\0', sizeof field) != nullptr;
}

// One scratch file per fuzzing process, on a memory file system when there is one.
const std::string& ScratchPath() {
    static const std::string path =
        std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
        "/veltrane-preset-fuzz-" + std::to_string(getpid()) + ".xml";
    return path;
}

// Whether a text of the tree has a blank at an end or two in a row. Text is printed as it
// stands, so such a text (only references bring those blanks in) is trimmed and joined when
// read again.
bool HasLooseBlanks(const veltrane::XmlTree& tree) {
    for (const veltrane::XmlNode* node = tree.document().firstChild(); node != nullptr;) {
        const std::string& text = node->text();
        if (node->kind() == veltrane::XmlNodeKind::Text &&
            (text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string::npos)) {
            return true;
        }
        if (node->firstChild() != nullptr) {
            node = node->firstChild();
            continue;
        }
        while (node != nullptr && node->next() == nullptr) {
            node = node->parent();
        }
        node = node != nullptr ? node->next() : nullptr;
    }
    return false;
}

// Prints which check failed and the two readings, then stops.
void CheckAgreement(const std::string& text, bool mustAccept) {
    const veltrane::test::XmlReadings readings = veltrane::test::ReadBoth(text);
    const std::string disagreement = veltrane::test::Disagreement(readings);
    if (!disagreement.empty() || (mustAccept && !readings.ours)) {
        std::fprintf(stderr, "text:\n%s\n%s%s\n", text.c_str(), disagreement.c_str(),
                     readings.error.c_str());
        Check(false, mustAccept && !readings.ours ? "our reader refuses a well-formed document"
                                                  : "our reader and TinyXML disagree");
    }
    if (readings.ours) {
        veltrane::XmlTree first;
        first.Parse(text.c_str(), kLimits);
        veltrane::XmlTree again;
        Check(again.Parse(readings.oursPrint, kLimits),
              "what our reader prints does not read back");
        Check(again.Print() == readings.oursPrint || HasLooseBlanks(first),
              "what our reader prints does not read back as itself");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckAgreement(std::string(reinterpret_cast<const char*>(data), size), false);
    veltrane::fuzz::FuzzInput input(data, size);
    CheckAgreement(veltrane::fuzz::MakeXmlDocument(input), true);

    const veltrane::PresetFile file;
    // A host's record: names of its own (a name absent from the file stays), the rest of
    // the bytes a pattern that shows what the read touched.
    PresetRecord record;
    std::memset(&record, 0x5A, sizeof record);
    record.name[kPresetTextBytes - 1] = '\0';
    record.libraryName[kPresetTextBytes - 1] = '\0';
    record.effectName[kPresetTextBytes - 1] = '\0';
    PresetRecord before;
    std::memcpy(&before, &record, sizeof record);

    if (!file.ReadText(reinterpret_cast<const char*>(data), size, &record)) {
        // A document with a "Preset" root but no entry may take its names and count 0.
        Check(std::memcmp(&record, &before, sizeof record) == 0 || record.count == 0,
              "a failed read changed the record");
        Check(std::memcmp(record.entries, before.entries, sizeof record.entries) == 0,
              "a failed read changed the entries");
        Check(Terminated(record.name) && Terminated(record.libraryName) &&
                  Terminated(record.effectName),
              "a name runs past its field");
        return 0;
    }
    Check(record.count >= 1 && record.count <= kMaxPresetEntries, "entry count out of range");
    Check(Terminated(record.name) && Terminated(record.libraryName) &&
              Terminated(record.effectName),
          "a name runs past its field");

    Check(file.Write(ScratchPath().c_str(), &record), "a record read cannot be written");
    PresetRecord again;
    std::memset(&again, 0, sizeof again);
    Check(file.Read(ScratchPath().c_str(), &again), "a written record cannot be read back");
    std::remove(ScratchPath().c_str());
    Check(std::strcmp(again.name, record.name) == 0 &&
              std::strcmp(again.libraryName, record.libraryName) == 0 &&
              std::strcmp(again.effectName, record.effectName) == 0,
          "a name changed on the way through a file");
    Check(again.count == record.count, "the entry count changed on the way through a file");
    for (int i = 0; i < record.count; ++i) {
        Check(again.entries[i].type == record.entries[i].type,
              "an entry's type changed on the way through a file");
    }
    return 0;
}
