/*
 * Parses XML text in one pass into an XmlTree and prints such a tree back in the preset file's
 * form. XmlParser moves a single cursor over the text and adds each node through XmlTree::Append,
 * which links the node to its parent, to the parent's last child and to its previous sibling. Open
 * elements are followed through parent_ links, not recursion, so nesting costs no stack. Parse
 * empties the tree first and, on failure, keeps only the error text and offset. Print walks the
 * same links iteratively, writing a start line on the way down and an end tag on the way back up.
 */
#include "presets/XmlTree.h"

#include <unordered_set>

#include "presets/XmlText.h"

namespace veltrane {

namespace {

// White space as XML has it.
bool IsSpace(char c) {
    // Only XML's four white-space bytes; vertical tab and form feed are not among them, so
    // Document refuses them as control bytes.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What TinyXML takes for white space when it drops a blank text (the C library's isspace):
// XML's four and the vertical tab and form feed, which only a reference can bring in.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Names are ASCII letters, digits and "_-.:"; a byte from 0x80 up is a letter of some
// 8-bit code page and allowed too.
bool IsNameStart(unsigned char c) {
    return IsLetter(c) || c == '_' || c >= 0x80;
}

bool IsNameByte(unsigned char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

// Returns -1 for any byte that is not a digit, which ends Reference's digit loop; with hex false,
// 'B' gives -1.
int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (hex && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (hex && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "1." and then at least one digit: "1.0" and "1.10" pass, while "1." and "2.0" fail.
bool IsVersion(std::string_view value) {
    return value.size() > 2 && value.substr(0, 2) == "1." &&
           value.find_first_not_of("0123456789", 2) == std::string_view::npos;
}

// A letter first, then letters, digits and "._-": "GB2312" and "UTF-8" pass, but "8859-1" fails.
bool IsEncodingName(std::string_view value) {
    return !value.empty() && IsLetter(static_cast<unsigned char>(value[0])) &&
           value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                   "0123456789._-") == std::string_view::npos;
}

bool IsStandalone(std::string_view value) {
    return value == "yes" || value == "no";
}

// Four blanks per level, the same form that XmlDocument's printer writes.
void Indent(size_t depth, std::string& out) {
    out.append(depth * 4, ' ');
}

// The line a node starts with; an element with children gets its end tag later.
void PrintStart(const XmlNode& node, size_t depth, std::string& out) {
    Indent(depth, out);
    switch (node.kind()) {
    case XmlNodeKind::Declaration:
        out += "<?xml";
        for (const XmlAttribute& a : node.attributes()) {
            AppendXmlAttribute(out, a.name, a.value);
        }
        out += " ?>";
        break;
    case XmlNodeKind::Comment:
        out += "<!--" + node.text() + "-->";
        break;
    case XmlNodeKind::Text:
        out += EscapeXmlValue(node.text());
        break;
    case XmlNodeKind::Element:
        out += "<" + node.text();
        for (const XmlAttribute& a : node.attributes()) {
            AppendXmlAttribute(out, a.name, a.value);
        }
        // An element with children leaves its tag open here, and Print writes its end tag later
        // through PrintEnd; a childless element closes itself on this line.
        out += node.firstChild() != nullptr ? ">" : " />";
        break;
    // Print starts from the document's children, so this case is never reached from there.
    case XmlNodeKind::Document:
        break;
    }
    out += kXmlLineEnd;
}

void PrintEnd(const XmlNode& element, size_t depth, std::string& out) {
    Indent(depth, out);
    out += "</" + element.text() + ">";
    out += kXmlLineEnd;
}

} // namespace

// One pass over the text with a cursor; open elements are the chain of parents from the
// element being filled, never the call stack.
class XmlParser {
public:
    XmlParser(XmlTree& tree, std::string_view text, XmlLimits limits)
        : tree_(tree), text_(text), limits_(limits) {}

    bool Document() {
        // Every byte below 0x20 other than the four white-space bytes is refused before any node
        // is built, and the error offset points at it; bytes from 0x7F up pass here.
        for (size_t i = 0; i < text_.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text_[i]);
            if (c < 0x20 && !IsSpace(static_cast<char>(c))) {
                pos_ = i;
                return Fail("a control byte, which XML does not allow");
            }
        }
        XmlNode& document = tree_.document();
        // A byte-order mark comes before the document's first byte, so error offsets
        // still count from the start of the file.
        pos_ = ByteOrderMarkSize(text_);
        // XML wants the declaration at the very first byte; a file whose editor left a
        // blank line or spaces before it loaded through TinyXML, so it still does.
        SkipSpace();
        if (StartsWith("<?xml") && !Declaration(document)) {
            return false;
        }
        if (!Misc(document)) {
            return false;
        }
        // The root needs "<" followed by a name-start byte, so a "<" as the last byte, or "< a>",
        // fails here and not later in Name.
        if (!StartsWith("<") || pos_ + 1 == text_.size() ||
            !IsNameStart(static_cast<unsigned char>(text_[pos_ + 1]))) {
            return Fail("no root element");
        }
        // The second Misc allows comments and white space after the root; AtEnd then refuses
        // anything else that remains.
        if (!Elements(document) || !Misc(document)) {
            return false;
        }
        return AtEnd() || Fail("more after the root element");
    }

private:
    bool Fail(const char* why) {
        tree_.error_ = why;
        tree_.errorOffset_ = pos_;
        return false;
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    // Each advance of pos_ in this class follows a check of the bytes it passes, which keeps pos_
    // at most text_.size(); the subtraction depends on that.
    bool StartsWith(std::string_view prefix) const {
        return text_.size() - pos_ >= prefix.size() && text_.substr(pos_, prefix.size()) == prefix;
    }
    // Skips white space; true when there was some.
    bool SkipSpace() {
        const size_t start = pos_;
        while (!AtEnd() && IsSpace(text_[pos_])) {
            ++pos_;
        }
        return pos_ != start;
    }

    // On success pos_ stands just past the last name byte, and name is a view into text_, valid
    // only while the text is.
    bool Name(std::string_view& name) {
        const size_t start = pos_;
        if (AtEnd() || !IsNameStart(static_cast<unsigned char>(text_[pos_]))) {
            return Fail("a name expected");
        }
        while (!AtEnd() && IsNameByte(static_cast<unsigned char>(text_[pos_]))) {
            ++pos_;
        }
        name = text_.substr(start, pos_ - start);
        return true;
    }

    // White space is allowed on both sides of "=", so ` Name = "Slow"` is read as ` Name="Slow"`.
    bool Equals() {
        SkipSpace();
        if (!StartsWith("=")) {
            return Fail("\"=\" expected after an attribute's name");
        }
        ++pos_;
        SkipSpace();
        return true;
    }

    // At "&": an entity or a character reference, appended to out as its one byte.
    bool Reference(std::string& out) {
        // These are exactly the five entities that EscapeXmlValue writes, so every escaped value
        // reads back byte for byte.
        static constexpr struct {
            std::string_view text;
            char byte;
        } kEntities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''},
        };
        for (const auto& entity : kEntities) {
            if (StartsWith(entity.text)) {
                out += entity.byte;
                pos_ += entity.text.size();
                return true;
            }
        }
        if (!StartsWith("&#")) {
            return Fail("\"&\" that starts no entity or character reference");
        }
        pos_ += 2;
        const bool hex = StartsWith("x");
        pos_ += hex ? 1 : 0;
        // Held at 256 once past it, so that any number of digits cannot overflow.
        unsigned value = 0;
        size_t digits = 0;
        for (int digit = 0; !AtEnd() && (digit = DigitValue(text_[pos_], hex)) >= 0; ++pos_) {
            value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
            // For example, "&#x1FF;" goes 1, 31, then 511, which is held at 256 and refused below;
            // a clamped 256 times 16 plus 15 still fits in unsigned.
            value = value > 256 ? 256 : value;
            ++digits;
        }
        if (digits == 0 || !StartsWith(";")) {
            return Fail("a character reference without digits or its \";\"");
        }
        ++pos_;
        // A byte is all a reference stands for here; 0 would end the text early.
        if (value == 0 || value > 255) {
            return Fail("a character reference outside 1..255");
        }
        out += static_cast<char>(value);
        return true;
    }

    bool QuotedValue(std::string& value) {
        // The value ends only at its own kind of quote, so a double quote may stand inside single
        // quotes, as AppendXmlAttribute writes it.
        if (AtEnd() || (text_[pos_] != '"' && text_[pos_] != '\'')) {
            return Fail("an attribute value without quotes");
        }
        const char quote = text_[pos_++];
        while (!AtEnd() && text_[pos_] != quote) {
            const char c = text_[pos_];
            if (c == '<') {
                return Fail("\"<\" in an attribute value");
            }
            // Unlike Text, a value keeps its white space byte for byte; only references are turned
            // into bytes.
            if (c == '&') {
                if (!Reference(value)) {
                    return false;
                }
                continue;
            }
            value += c;
            ++pos_;
        }
        if (AtEnd()) {
            return Fail("an attribute value without its closing quote");
        }
        ++pos_;
        return true;
    }

    // At "<?xml": version, then encoding and standalone when given, each checked for the
    // form XML gives it (so none holds a reference or needs escaping).
    bool Declaration(XmlNode& document) {
        static constexpr struct {
            std::string_view name;
            bool (*valid)(std::string_view);
        } kFields[] = {
            {"version", IsVersion}, {"encoding", IsEncodingName}, {"standalone", IsStandalone}};
        // A name that runs on after "<?xml", as in "<?xmlfoo", has no white space before it and
        // fails as a malformed declaration.
        pos_ += 5;
        XmlNode& declaration = tree_.Append(document, XmlNodeKind::Declaration, {});
        size_t field = 0;
        while (true) {
            const bool spaced = SkipSpace();
            // Either "?>" or a bare ">" closes the declaration.
            if (StartsWith("?>") || StartsWith(">")) {
                pos_ += StartsWith("?>") ? 2 : 1;
                break;
            }
            std::string_view name;
            if (!spaced || !Name(name) || !Equals()) {
                return Fail("a malformed declaration");
            }
            // field only moves forward, so the fields must come in the order version, encoding,
            // standalone, each at most once; "standalone" followed by "encoding" finds no match
            // and fails.
            while (field < std::size(kFields) && kFields[field].name != name) {
                ++field;
            }
            if (field == std::size(kFields) || AtEnd() ||
                (text_[pos_] != '"' && text_[pos_] != '\'')) {
                return Fail("an unknown, repeated or misplaced field in the declaration");
            }
            // The value ends at the next byte equal to its opening quote; no reference is decoded,
            // because no validator accepts "&".
            const size_t close = text_.find(text_[pos_], pos_ + 1);
            if (close == std::string_view::npos ||
                !kFields[field].valid(text_.substr(pos_ + 1, close - pos_ - 1))) {
                return Fail("a declaration field that is not of its form");
            }
            declaration.attributes_.push_back(
                {std::string(name), std::string(text_.substr(pos_ + 1, close - pos_ - 1))});
            pos_ = close + 1;
            ++field;
        }
        // "<?xml ?>" and a declaration that begins with encoding both fail here.
        if (declaration.attributes_.empty() || declaration.attributes_[0].name != "version") {
            return Fail("a declaration without its version");
        }
        return true;
    }

    // At "<!--".
    bool Comment(XmlNode& parent) {
        pos_ += 4;
        // The comment ends at the first "-->"; its content may neither hold "--" nor end in "-",
        // so "<!-- a--->" fails.
        const size_t end = text_.find("-->", pos_);
        if (end == std::string_view::npos) {
            return Fail("a comment without its end");
        }
        const std::string_view content = text_.substr(pos_, end - pos_);
        if (content.find("--") != std::string_view::npos ||
            (!content.empty() && content.back() == '-')) {
            return Fail("\"--\" inside a comment");
        }
        tree_.Append(parent, XmlNodeKind::Comment, content);
        pos_ = end + 3;
        return true;
    }

    // White space and comments outside the root element.
    bool Misc(XmlNode& document) {
        while (true) {
            SkipSpace();
            if (!StartsWith("<!--")) {
                break;
            }
            if (!Comment(document)) {
                return false;
            }
        }
        // Once comments run out, a second declaration, a processing instruction or a document type
        // fails here.
        return !(StartsWith("<?") || StartsWith("<!")) ||
               Fail("a processing instruction or document type, which a preset file never holds");
    }

    // Text up to the next "<": trimmed, each run of white space one blank, references
    // turned into their bytes; kept when it is not blank.
    bool Text(XmlNode& parent) {
        std::string value;
        bool started = false;
        // space is set only after a non-space byte has been seen, and it is written only before
        // the next one, so "  1  2 \n" becomes "1 2".
        bool space = false;
        while (!AtEnd() && text_[pos_] != '<') {
            const char c = text_[pos_];
            if (IsSpace(c)) {
                space = started;
                ++pos_;
                continue;
            }
            if (space) {
                value += ' ';
                space = false;
            }
            started = true;
            // started is set before a reference is read, so its byte counts as content; a space
            // that comes from "&#32;" is kept as it is and not merged.
            if (c == '&') {
                if (!Reference(value)) {
                    return false;
                }
                continue;
            }
            if (c == ']' && StartsWith("]]>")) {
                return Fail("\"]]>\" in text");
            }
            value += c;
            ++pos_;
        }
        // Text is read only inside an element, so reaching the end before "<" means an element is
        // never closed.
        if (AtEnd()) {
            return Fail("an element without its end tag");
        }
        // A text that is blank, even one made blank through references such as "&#x0B;", adds no
        // node.
        if (!IsBlank(value)) {
            tree_.Append(parent, XmlNodeKind::Text, value);
        }
        return true;
    }

    // At "<" and a name: the element and its attributes, appended to parent.
    bool StartTag(XmlNode& parent, XmlNode*& element, bool& empty) {
        ++pos_;
        std::string_view name;
        if (!Name(name)) {
            return false;
        }
        element = &tree_.Append(parent, XmlNodeKind::Element, name);
        // A set, not a scan of the attributes so far: a tag with many attributes must not
        // cost their square.
        std::unordered_set<std::string_view> names;
        while (true) {
            const bool spaced = SkipSpace();
            if (StartsWith("/>") || StartsWith(">")) {
                empty = StartsWith("/>");
                pos_ += empty ? 2 : 1;
                return true;
            }
            if (AtEnd()) {
                return Fail("a start tag without its end");
            }
            if (!spaced) {
                return Fail("an attribute without white space before it");
            }
            std::string_view attribute;
            std::string value;
            if (!Name(attribute) || !Equals() || !QuotedValue(value)) {
                return false;
            }
            if (!names.insert(attribute).second) {
                return Fail("an attribute given twice");
            }
            // The count is checked before each push, so an element never holds more than
            // limits_.attributes; with 64, the 65th attribute fails.
            if (element->attributes_.size() == limits_.attributes) {
                return Fail("more attributes on an element than allowed");
            }
            element->attributes_.push_back({std::string(attribute), std::move(value)});
        }
    }

    // The end tag must name the element that is open; "</a >" passes, while "</ a>" fails in Name.
    bool EndTag(const XmlNode& element) {
        pos_ += 2;
        std::string_view name;
        if (!Name(name)) {
            return false;
        }
        if (name != element.text()) {
            return Fail("an end tag that does not match its start tag");
        }
        SkipSpace();
        if (!StartsWith(">")) {
            return Fail("an end tag without its \">\"");
        }
        ++pos_;
        return true;
    }

    // At the root's start tag: the root and everything inside it.
    bool Elements(XmlNode& document) {
        // The first pass always meets the root's start tag, which Document has already checked;
        // the loop ends when the root's end tag brings open back to the document, or at once for
        // an empty root such as "<r/>".
        XmlNode* open = &document; // the element whose content is being read
        size_t depth = 0;
        do {
            if (AtEnd()) {
                return Fail("an element without its end tag");
            }
            if (text_[pos_] != '<') {
                if (!Text(*open)) {
                    return false;
                }
            } else if (StartsWith("</")) {
                if (!EndTag(*open)) {
                    return false;
                }
                // After a matching end tag, reading continues in that element's parent.
                open = open->parent_;
                --depth;
            } else if (StartsWith("<!--")) {
                if (!Comment(*open)) {
                    return false;
                }
            } else if (StartsWith("<!") || StartsWith("<?")) {
                return Fail("CDATA, a processing instruction or a document type, which a "
                            "preset file never holds");
            } else {
                XmlNode* element = nullptr;
                bool empty = false;
                if (!StartTag(*open, element, empty)) {
                    return false;
                }
                if (!empty) {
                    // depth counts only open, non-empty elements; with a limit of 128, the 129th
                    // nested open element fails, while empty elements at any level cost nothing.
                    if (++depth > limits_.depth) {
                        return Fail("elements nested too deeply");
                    }
                    open = element;
                }
            }
        } while (open != &document);
        return true;
    }

    XmlTree& tree_;
    std::string_view text_;
    XmlLimits limits_;
    size_t pos_ = 0;
};

// A linear search that returns the first attribute with the name; the pointer refers to that
// attribute's stored value.
const char* XmlNode::Attribute(std::string_view name) const {
    for (const XmlAttribute& a : attributes_) {
        if (a.name == name) {
            return a.value.c_str();
        }
    }
    return nullptr;
}

// An existing attribute keeps its place and takes the new value; a new name goes last, and the
// printed order follows this.
void XmlNode::SetAttribute(std::string_view name, std::string_view value) {
    for (XmlAttribute& a : attributes_) {
        if (a.name == name) {
            a.value = value;
            return;
        }
    }
    attributes_.push_back({std::string(name), std::string(value)});
}

XmlNode* XmlNode::FirstChildElement(std::string_view name) const {
    for (XmlNode* child = firstChild_; child != nullptr; child = child->next_) {
        if (child->kind_ == XmlNodeKind::Element && child->text_ == name) {
            return child;
        }
    }
    return nullptr;
}

XmlNode* XmlNode::NextSiblingElement() const {
    for (XmlNode* sibling = next_; sibling != nullptr; sibling = sibling->next_) {
        if (sibling->kind_ == XmlNodeKind::Element) {
            return sibling;
        }
    }
    return nullptr;
}

XmlNode& XmlNode::AppendElement(std::string_view name) {
    return tree_->Append(*this, XmlNodeKind::Element, name);
}

XmlTree::XmlTree() {
    // The document node is created before any other, and every node made through Append hangs
    // below it.
    nodes_.emplace_back(this, XmlNodeKind::Document, std::string_view());
}

void XmlTree::Clear() {
    nodes_.clear();
    nodes_.emplace_back(this, XmlNodeKind::Document, std::string_view());
}

// Linking through lastChild_ adds at the end without walking the siblings, so a node's children
// keep their order in the text.
XmlNode& XmlTree::Append(XmlNode& parent, XmlNodeKind kind, std::string_view text) {
    XmlNode& node = nodes_.emplace_back(this, kind, text);
    node.parent_ = &parent;
    if (parent.lastChild_ != nullptr) {
        parent.lastChild_->next_ = &node;
    } else {
        parent.firstChild_ = &node;
    }
    parent.lastChild_ = &node;
    return node;
}

// The error and its offset are reset, so a success reports none from an earlier failure.
bool XmlTree::Parse(std::string_view text, XmlLimits limits) {
    Clear();
    error_.clear();
    errorOffset_ = 0;
    if (XmlParser(*this, text, limits).Document()) {
        return true;
    }
    // Keep the reason; drop what was built before it.
    std::string error = std::move(error_);
    const size_t offset = errorOffset_;
    Clear();
    error_ = std::move(error);
    errorOffset_ = offset;
    return false;
}

std::string XmlTree::Print() const {
    std::string out;
    const XmlNode& root = document();
    size_t depth = 0;
    for (const XmlNode* node = root.firstChild(); node != nullptr;) {
        PrintStart(*node, depth, out);
        if (node->firstChild() != nullptr) {
            node = node->firstChild();
            ++depth;
            continue;
        }
        // For example, a root r whose only child p is empty prints "<r>", then "<p />" at depth 1;
        // p has no next sibling, so the walk climbs to r and prints "</r>" at depth 0, and r's
        // missing next sibling ends the loop.
        while (node->next() == nullptr && node->parent() != &root) {
            node = node->parent();
            --depth;
            PrintEnd(*node, depth, out);
        }
        node = node->next();
    }
    return out;
}

} // namespace veltrane
