#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A tolerant pull scanner over XML-like text held in memory, as map files need it: it accepts
// values in mixed encodings, attributes without blanks between them and malformed markup, and
// never builds a tree. The scanner borrows the text; views it hands out point into that text
// (attribute values that need decoding point into the scanner's own scratch buffer).
namespace orvelle {

enum class XmlPart {
    End,      // no more text
    StartTag, // <name ...>
    EmptyTag, // <name .../>
    EndTag,   // </name>
    Other,    // declaration, comment, processing instruction, doctype, character data, CDATA
};

struct XmlAttribute {
    std::string_view Name;
    std::string_view Raw; // as it stands between the quotes
    bool NeedsDecoding;   // Raw holds "&", TAB, CR or LF
};

class XmlScanner {
public:
    explicit XmlScanner(std::string_view text);

    // Moves to the next part of the text and tells its kind.
    XmlPart Next();

    // The element name of the current tag; empty for other parts.
    std::string_view Name() const { return name_; }
    // The whole current part as it stands in the text.
    std::string_view PartText() const { return part_; }
    std::span<const XmlAttribute> Attributes() const { return attributes_; }

    // The decoded value of an attribute of the current tag. The view stays valid until the next
    // call of Value or Decoded, or until the scanner moves on.
    std::string_view Decoded(const XmlAttribute& attribute);
    // The decoded value of the first attribute with this name (case-sensitive); "" when absent.
    std::string_view Value(std::string_view name);

private:
    XmlPart ScanTag();
    XmlPart ScanMarkup();
    void SkipPast(std::string_view terminator);

    const char* pos_;
    const char* end_;
    std::string_view name_;
    std::string_view part_;
    std::vector<XmlAttribute> attributes_;
    std::string scratch_;
};

// Replaces, in one pass from left to right, the references "&lt;", "&gt;", "&amp;", "&apos;",
// "&quot;", "&#" decimal ";" and "&#x" hexadecimal ";" (values 0..255) by their byte; what a
// reference produced is never looked at again, other text after "&" stays as it is. Every TAB,
// CR and LF of the result becomes a blank. The result is appended to out.
void DecodeAttributeValue(std::string_view raw, std::string& out);

} // namespace orvelle
