// The narrow view of an XML library that the preset file needs: parse, load and save a
// document; find a child element by name, walk to the next sibling element, append an
// element; set and read attributes as text, integers and doubles. On Linux the tree is
// TinyXML's and the document prints itself (XmlText.h gives the form); on Windows, which
// has no TinyXML for this build, win32/XmlDocument.cpp supplies these two classes over our
// own reader and writer (XmlTree.h). Both accept the same texts and print the same bytes.
#pragma once

#include <memory>
#include <string>

namespace veltrane {

// A handle to an element owned by its document; false when it names none.
class XmlElement {
public:
    XmlElement() = default;
    explicit operator bool() const { return node_ != nullptr; }

    XmlElement FirstChildElement(const char* name) const;
    // The next sibling that is an element, whatever its name.
    XmlElement NextSiblingElement() const;
    // Appends a new empty element as the last child. May throw std::bad_alloc.
    XmlElement AppendElement(const char* name);

    void SetAttribute(const char* name, const char* value);
    void SetAttribute(const char* name, int value);    // as by "%d"
    void SetAttribute(const char* name, double value); // as by "%f"

    // Null when the attribute is absent.
    const char* Attribute(const char* name) const;
    // The C library's atoi and atof of the text; 0 when the attribute is absent.
    int IntAttribute(const char* name) const;
    double DoubleAttribute(const char* name) const;

private:
    friend class XmlDocument;
    explicit XmlElement(void* node) : node_(node) {}
    void* node_ = nullptr;
};

class XmlDocument {
public:
    // Deeper nesting than this is refused (TinyXML's parser recurses per level).
    static constexpr size_t kMaxDepth = 128;
    // More attributes on one element than this are refused: TinyXML looks each new one up
    // among those before it, so thousands on a tag would cost it minutes. A preset file's
    // elements have three at most.
    static constexpr size_t kMaxAttributes = 64;

    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the content with the parsed text (LF line ends). A text that is not one
    // well-formed document (XmlTree.h says which are), or goes past kMaxDepth or
    // kMaxAttributes, leaves the document empty and answers false. Character references
    // give one byte each ("&#xB7;" is 0xB7).
    bool Parse(const char* text);
    // Parse of the file's text (XmlText.h's ReadXmlFile); false and empty when unreadable.
    bool LoadFile(const char* path);
    // Writes Print() to the file; false when it cannot be created or written.
    bool SaveFile(const char* path) const;
    // The document in the preset file's form: CR LF line ends, four blanks per level,
    // empty elements as "<name ... />".
    std::string Print() const;

    XmlElement FirstChildElement(const char* name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace veltrane
