/*
 * Compiles a resource script into resource entries, one line at a time. Each line is tokenized
 * whole by Line, which then hands out typed tokens from a cursor and throws with the line number
 * on anything unexpected. CompileScript keeps a small state machine. A top-level line names an id
 * and a type: a BITMAP keeps the device-independent bitmap of a .bmp file beside the script, while
 * a DIALOG or DIALOGEX opens a dialog whose option lines follow up to BEGIN. Control lines are
 * then read by ReadControl until END serializes the dialog into the entry pushed when it opened.
 */
#include "ResourceScript.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>

namespace veltrane::rescomp {

using platform::DialogItemTemplate;
using platform::DialogTemplate;
using platform::ResourceEntry;

namespace {

// The style names the script may use, with their values in the Windows API.
const std::map<std::string, uint32_t>& StyleNames() {
    // Built once on first use and shared by every call; lookups are exact and case-sensitive, so a
    // lower-case name is an unknown style.
    static const std::map<std::string, uint32_t> names = {
        {"WS_POPUP", 0x80000000u},   {"WS_CHILD", 0x40000000u},   {"WS_VISIBLE", 0x10000000u},
        {"WS_CAPTION", 0x00C00000u}, {"WS_SYSMENU", 0x00080000u}, {"WS_TABSTOP", 0x00010000u},
        {"WS_GROUP", 0x00020000u},   {"DS_MODALFRAME", 0x80u},    {"DS_CENTER", 0x800u},
        {"DS_SETFONT", 0x40u},       {"BS_PUSHBUTTON", 0x0u},     {"BS_DEFPUSHBUTTON", 0x1u},
        {"BS_AUTOCHECKBOX", 0x3u},   {"SS_LEFT", 0x0u},
    };
    return names;
}

// WS_CHILD | WS_VISIBLE from the table above, ORed into every control's style so a script never
// has to name them.
constexpr uint32_t kChildVisible = 0x40000000u | 0x10000000u;

// One token of a line; `number` is meaningful only for Number tokens, whose `text` keeps the
// characters as written, for error messages.
struct Token {
    enum Kind { Word, Number, Text, Comma, Bar } kind;
    std::string text;
    long number = 0;
};

// Holds one script line's tokens and a cursor over them; each reader checks the kind of the token
// at the cursor and fails with the line's number otherwise.
class Line {
public:
    // Tokenizing in the constructor means a bad character throws, naming the line, before any
    // token is read.
    Line(std::string text, int number) : number_(number) { Tokenize(text); }

    bool Done() const { return at_ == tokens_.size(); }
    bool PeekIs(Token::Kind kind) const { return !Done() && tokens_[at_].kind == kind; }
    bool PeekWord(const char* word) const {
        return PeekIs(Token::Word) && tokens_[at_].text == word;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("line " + std::to_string(number_) + ": " + what);
    }

    // Returns the token at the cursor and advances past it; on a mismatch it throws "expected
    // <what>" without moving.
    const Token& Next(Token::Kind kind, const char* what) {
        if (!PeekIs(kind)) {
            Fail(std::string("expected ") + what);
        }
        return tokens_[at_++];
    }
    std::string Word() { return Next(Token::Word, "a name").text; }
    std::string Text() { return Next(Token::Text, "a quoted text").text; }
    void Comma() { Next(Token::Comma, "','"); }
    int Number() {
        const Token& token = Next(Token::Number, "a number");
        return static_cast<int>(token.number);
    }

    // NAME or number, joined by '|'.
    uint32_t Style() {
        // Example: "WS_CHILD | 4" takes the word to 0x40000000, skips the bar, ORs in 4 and, with
        // no further bar, returns 0x40000004.
        uint32_t style = 0;
        for (;;) {
            if (PeekIs(Token::Number)) {
                style |= static_cast<uint32_t>(Number());
            } else {
                const std::string name = Word();
                const auto found = StyleNames().find(name);
                if (found == StyleNames().end()) {
                    Fail("unknown style " + name);
                }
                style |= found->second;
            }
            if (!PeekIs(Token::Bar)) {
                return style;
            }
            // Only the '|' is skipped; a trailing '|' with nothing after it makes the next Word()
            // fail with "expected a name".
            ++at_;
        }
    }

    // Called after the last expected token, so stray tokens at the end of a line are rejected
    // rather than ignored.
    void End() {
        if (!Done()) {
            Fail("unexpected '" + tokens_[at_].text + "'");
        }
    }

private:
    // Text after "//" is a comment; lines starting with '#' never get here, as CompileScript skips
    // them first.
    void Tokenize(const std::string& text) {
        size_t i = 0;
        while (i < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (std::isspace(c)) {
                ++i;
            } else if (text.compare(i, 2, "//") == 0) {
                break;
            } else if (c == ',') {
                tokens_.push_back({Token::Comma, ",", 0});
                ++i;
            } else if (c == '|') {
                tokens_.push_back({Token::Bar, "|", 0});
                ++i;
            } else if (c == '"') {
                std::string quoted;
                for (++i;; ++i) {
                    if (i >= text.size()) {
                        Fail("unterminated text");
                    }
                    if (text[i] == '"') {
                        // Inside quotes a doubled quote stands for one, so "a""b" reads as a"b.
                        if (i + 1 < text.size() && text[i + 1] == '"') { // "" is one quote
                            quoted += '"';
                            ++i;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    quoted += text[i];
                }
                tokens_.push_back({Token::Text, quoted, 0});
            } else if (std::isdigit(c) || c == '-') {
                size_t used = 0;
                // Base 0 lets std::stol take decimal, 0x hexadecimal and leading-zero octal;
                // `used` is how many characters it consumed, for example 4 for "0x80", giving 128.
                const long value = std::stol(text.substr(i), &used, 0);
                tokens_.push_back({Token::Number, text.substr(i, used), value});
                i += used;
            } else if (std::isalpha(c) || c == '_') {
                size_t end = i;
                while (end < text.size() &&
                       (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
                    ++end;
                }
                tokens_.push_back({Token::Word, text.substr(i, end - i), 0});
                i = end;
            } else {
                Fail(std::string("unexpected character '") + text[i] + "'");
            }
        }
    }

    std::vector<Token> tokens_;
    size_t at_ = 0;
    int number_;
};

// Reads the whole file in binary; istreambuf_iterator keeps every byte, whitespace included, and
// the extra parentheses stop the declaration parsing as a function.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// Position and size: x, y, width, height.
void ReadRect(Line& line, DialogItemTemplate& item) {
    item.x = line.Number();
    line.Comma();
    item.y = line.Number();
    line.Comma();
    item.width = line.Number();
    line.Comma();
    item.height = line.Number();
}

// One control line inside BEGIN ... END.
DialogItemTemplate ReadControl(Line& line) {
    const std::string kind = line.Word();
    DialogItemTemplate item;
    item.text = line.Text();
    line.Comma();
    item.id = line.Number();
    line.Comma();
    // A CONTROL's style is taken as written; only WS_CHILD | WS_VISIBLE is added.
    if (kind == "CONTROL") {
        item.className = line.Text();
        line.Comma();
        item.style = line.Style() | kChildVisible;
        line.Comma();
        ReadRect(line, item);
        line.End();
        return item;
    }
    // Each kind's class and default style; by the table above, LTEXT adds WS_GROUP and the buttons
    // WS_TABSTOP, with BS_DEFPUSHBUTTON or BS_AUTOCHECKBOX where named.
    static const std::map<std::string, std::pair<const char*, uint32_t>> kinds = {
        {"LTEXT", {"Static", 0x0u | 0x00020000u}},
        {"PUSHBUTTON", {"Button", 0x0u | 0x00010000u}},
        {"DEFPUSHBUTTON", {"Button", 0x1u | 0x00010000u}},
        {"AUTOCHECKBOX", {"Button", 0x3u | 0x00010000u}},
    };
    const auto found = kinds.find(kind);
    if (found == kinds.end()) {
        line.Fail("unknown control " + kind);
    }
    item.className = found->second.first;
    item.style = found->second.second | kChildVisible;
    ReadRect(line, item);
    // The optional trailing style is ORed in, so it can only add bits to the kind's defaults.
    if (line.PeekIs(Token::Comma)) {
        line.Comma();
        item.style |= line.Style();
    }
    line.End();
    return item;
}

} // namespace

std::vector<uint8_t> DibFromBmpFile(const std::vector<uint8_t>& file) {
    constexpr size_t kFileHeader = 14;
    // A .bmp starts with a 14-byte file header beginning "BM"; what follows it is the bitmap a
    // resource stores.
    if (file.size() < kFileHeader || file[0] != 'B' || file[1] != 'M') {
        throw std::runtime_error("not a .bmp file");
    }
    std::vector<uint8_t> dib(file.begin() + kFileHeader, file.end());
    // Any further check of the remaining bytes is left to platform::DecodeDib; a false answer is
    // reported as an unsupported bitmap.
    if (!platform::DecodeDib(dib)) {
        throw std::runtime_error("not a 32-bit uncompressed bitmap");
    }
    return dib;
}

std::vector<ResourceEntry> CompileScript(const std::string& scriptPath) {
    std::ifstream in(scriptPath);
    if (!in) {
        throw std::runtime_error("cannot read " + scriptPath);
    }
    const std::filesystem::path folder = std::filesystem::path(scriptPath).parent_path();
    std::vector<ResourceEntry> entries;
    // With `inControls`, three states: no dialog (top-level resource lines), a dialog before BEGIN
    // (option lines), and inside BEGIN ... END (control lines).
    std::optional<DialogTemplate> dialog; // the dialog whose lines are being read
    bool inControls = false;
    std::string text;
    // Numbering counts every line, skipped ones included, so errors name the script's own line.
    for (int number = 1; std::getline(in, text); ++number) {
        const size_t first = text.find_first_not_of(" \t");
        // Checked before tokenizing, so preprocessor lines with characters the tokenizer rejects
        // never reach it; '#' counts only as the first non-blank character.
        if (first != std::string::npos && text[first] == '#') {
            continue;
        }
        Line line(text, number);
        if (line.Done()) {
            continue;
        }
        if (inControls) {
            if (line.PeekWord("END")) {
                line.Word();
                line.End();
                // No other entry can be pushed while a dialog is open, so back() is still the
                // entry pushed by its DIALOG line, whose data stayed empty until now.
                entries.back().data = platform::SerializeDialog(*dialog);
                dialog.reset();
                inControls = false;
                continue;
            }
            // Anything but END is a control line here; a stray resource line fails as an unknown
            // control.
            dialog->items.push_back(ReadControl(line));
            continue;
        }
        if (dialog) {
            const std::string option = line.Word();
            if (option == "STYLE") {
                dialog->style = line.Style();
            } else if (option == "CAPTION") {
                dialog->caption = line.Text();
            } else if (option == "FONT") {
                // The whole FONT line is skipped, its arguments unchecked; `continue` also
                // bypasses End().
                continue; // our window model has one font
            } else if (option == "BEGIN") {
                // The control lines start on the next line; anything after BEGIN on this one fails
                // in End().
                inControls = true;
            } else {
                line.Fail("unknown dialog option " + option);
            }
            line.End();
            continue;
        }
        ResourceEntry entry;
        // Ids must be numeric: a symbolic name fails with "expected a number".
        entry.id = static_cast<uint32_t>(line.Number());
        const std::string type = line.Word();
        if (type == "BITMAP") {
            entry.type = platform::kResourceBitmap;
            // The bitmap's path is taken relative to the script's folder; when the script path has
            // no folder, parent_path is empty and the name is used as written.
            entry.data = DibFromBmpFile(ReadFile(folder / line.Text()));
            line.End();
        } else if (type == "DIALOGEX" || type == "DIALOG") {
            entry.type = platform::kResourceDialog;
            // The size is read into a scratch item and copied over; the entry's data stays empty
            // until END.
            dialog.emplace();
            DialogItemTemplate size;
            ReadRect(line, size);
            line.End();
            dialog->x = size.x;
            dialog->y = size.y;
            dialog->width = size.width;
            dialog->height = size.height;
        } else {
            line.Fail("unknown resource type " + type);
        }
        entries.push_back(std::move(entry));
    }
    // End of file inside an open dialog, before BEGIN or before END, is an error; it names no
    // line.
    if (dialog) {
        throw std::runtime_error("a dialog without END");
    }
    return entries;
}

} // namespace veltrane::rescomp
