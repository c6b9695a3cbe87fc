// Our own small XML reader and writer, built for the preset file and used where TinyXML is
// not to be had (the Windows build), and on every platform as the judge of which texts are
// one well-formed document.
//
// What it reads: a UTF-8 byte-order mark at the very start, if there is one (XmlText.h);
// an optional declaration first (version, then encoding and standalone if given; closed by
// "?>", or by ">" as the preset file's built-in template is; white space before it is
// allowed, as TinyXML allowed it), comments, one root element with elements,
// comments and text inside it, attribute values in double or single quotes, the five
// predefined entities and character references ("&#xB7;", "&#183;") standing for one byte
// each (1..255). Bytes are bytes: anything from 0x80 up passes through as it stands, and is
// allowed in names. It refuses, with the tree left empty: anything that is not one
// well-formed document of that kind (unclosed or mismatched tags, a second root, text
// outside the root, attributes given twice or not quoted, "<" in an attribute value, a "&"
// that starts no reference, a reference to 0 or past 255, "--" inside a comment, "]]>" in
// text, C0 control bytes other than tab and line ends, NUL among them), elements nested
// deeper or with more attributes than the limits given, and what a preset file never
// holds: document types, processing instructions and CDATA sections.
//
// Where a document is accepted, its tree is the one the Linux build's TinyXML makes of
// it: text is trimmed and every run of blanks inside it becomes one space (blanks spelled
// as references are kept); text that is nothing but blanks is dropped; tab and line ends
// in attribute values are kept as they stand. Parsing walks an explicit stack, and the
// tree is freed and printed without recursion, so no input can exhaust the call stack.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

class XmlTree;

// How far a document may go: elements nested `depth` deep (the root is at depth 1), and
// `attributes` on one element.
struct XmlLimits {
    size_t depth;
    size_t attributes;
};

struct XmlAttribute {
    std::string name;
    std::string value;
};

enum class XmlNodeKind { Document, Declaration, Comment, Text, Element };

// A node owned by its tree; the links point into the same tree.
class XmlNode {
public:
    XmlNode(XmlTree* tree, XmlNodeKind kind, std::string_view text)
        : tree_(tree), kind_(kind), text_(text) {}
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    XmlNodeKind kind() const { return kind_; }
    // An element's name, a comment's or a text's content.
    const std::string& text() const { return text_; }
    // An element's attributes, or the declaration's version, encoding and standalone, in
    // document order.
    const std::vector<XmlAttribute>& attributes() const { return attributes_; }
    XmlNode* parent() const { return parent_; }
    XmlNode* firstChild() const { return firstChild_; }
    XmlNode* next() const { return next_; }

    // Null when absent.
    const char* Attribute(std::string_view name) const;
    // Replaces the value in place when the name is there, else appends. May throw
    // std::bad_alloc.
    void SetAttribute(std::string_view name, std::string_view value);

    XmlNode* FirstChildElement(std::string_view name) const;
    // The next sibling that is an element, whatever its name.
    XmlNode* NextSiblingElement() const;
    // A new empty element as the last child. May throw std::bad_alloc.
    XmlNode& AppendElement(std::string_view name);

private:
    friend class XmlTree;
    friend class XmlParser;

    XmlTree* tree_;
    XmlNodeKind kind_;
    std::string text_;
    std::vector<XmlAttribute> attributes_;
    XmlNode* parent_ = nullptr;
    XmlNode* firstChild_ = nullptr;
    XmlNode* lastChild_ = nullptr;
    XmlNode* next_ = nullptr;
};

class XmlTree {
public:
    XmlTree();
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;

    // Replaces the content with the parsed text. False, with only the empty document left
    // and error() telling why, when the text is not one document of the kind above or goes
    // past the limits.
    bool Parse(std::string_view text, XmlLimits limits);
    // Back to the empty document; every node handed out before is gone.
    void Clear();

    XmlNode& document() { return nodes_.front(); }
    const XmlNode& document() const { return nodes_.front(); }
    // A new node as the last child of parent. May throw std::bad_alloc.
    XmlNode& Append(XmlNode& parent, XmlNodeKind kind, std::string_view text);

    // The preset file's form (XmlText.h): CR LF line ends, four blanks per level, an
    // element without children as "<name ... />", values escaped by EscapeXmlValue.
    std::string Print() const;

    // Why the last Parse failed and at which byte; empty after a success.
    const std::string& error() const { return error_; }
    size_t errorOffset() const { return errorOffset_; }

private:
    friend class XmlParser;

    // A deque keeps every node where it was made while more are added; nodes_[0] is the
    // document.
    std::deque<XmlNode> nodes_;
    std::string error_;
    size_t errorOffset_ = 0;
};

} // namespace veltrane
