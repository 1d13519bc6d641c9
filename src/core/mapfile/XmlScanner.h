#pragma once

#include "core/mapfile/TextBuffer.h"
#include "core/mapfile/XmlAttribute.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A tolerant pull scanner over XML-like text held in memory, as map files need it: it accepts
// values in mixed encodings, attributes without blanks between them and malformed markup, and
// never builds a tree. A NUL byte ends the text. The scanner borrows the text; views it hands out
// point into that text (decoded attribute values point into the scanner's scratch buffer).
//
// The text may also come in windows: a window that is not the last one yields More instead of a
// part that reaches its end; the caller then scans a new window that starts with Offset().
namespace orvelle {

enum class XmlPart {
    End,      // no more text
    More,     // the window ends inside the next part
    StartTag, // <name ...>
    EmptyTag, // <name .../>
    EndTag,   // </name>
    Other,    // declaration, comment, processing instruction, doctype, character data, CDATA
};

class XmlScanner {
public:
    // Bytes that must be readable after a window; the first of them must be NUL.
    static constexpr std::size_t kPadding = 16;

    // Scans a copy of the text.
    explicit XmlScanner(std::string_view text);
    // Scans nothing until Scan gives it a window.
    XmlScanner();

    // Scans the window, which is followed by Padding bytes (the first a NUL) and is the end of the
    // text when last is true; offset is where it starts in the whole text.
    void Scan(std::string_view window, bool last, std::size_t offset = 0);

    // Moves to the next part of the text and tells its kind.
    XmlPart Next();

    // The text from the current position on; Padding bytes (the first a NUL) follow it. A caller
    // that reads a complete part there itself moves past it with Skip.
    std::string_view Rest() const { return {pos_, static_cast<std::size_t>(end_ - pos_)}; }
    void Skip(std::size_t size) { pos_ += size; }

    // Offset in the window of what has not been delivered yet.
    std::size_t Offset() const { return static_cast<std::size_t>(pos_ - begin_); }
    // Where a byte of the window stands in the whole text.
    std::size_t TextOffset(const char* at) const {
        return offset_ + static_cast<std::size_t>(at - begin_);
    }

    // The element name of the current tag; empty for other parts.
    std::string_view Name() const { return name_; }
    // The whole current part as it stands in the text.
    std::string_view PartText() const { return part_; }
    std::span<const XmlAttribute> Attributes() const {
        return {attributes_.data(), attributeCount_};
    }

    // The decoded value of an attribute of the current tag. The view stays valid until the next
    // call of Value or Decoded, or until the scanner moves on.
    std::string_view Decoded(const XmlAttribute& attribute) {
        return attribute.needsDecoding ? DecodedSlow(attribute) : attribute.raw;
    }
    // The decoded value of the first attribute with this name (case-sensitive); "" when absent.
    std::string_view Value(std::string_view name);

private:
    XmlPart ScanPart();
    XmlPart ScanTag();
    XmlPart ScanMarkup();
    void SkipPast(std::string_view terminator);
    const char* ScanValue(const char* p, char quote, XmlAttribute& attribute);
    XmlAttribute& NewAttribute();
    std::string_view DecodedSlow(const XmlAttribute& attribute);

    const char* begin_ = nullptr;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    bool last_ = true;
    std::size_t offset_ = 0;
    std::string_view name_;
    std::string_view part_;
    // Grown on demand and never shrunk, so that scanning allocates nothing after the first tags.
    std::vector<XmlAttribute> attributes_;
    std::size_t attributeCount_ = 0;
    std::string scratch_;
    TextBuffer copy_;
};

// Replaces, in one pass from left to right, the references "&lt;", "&gt;", "&amp;", "&apos;",
// "&quot;", "&#" decimal ";" and "&#x" hexadecimal ";" (values 0..255) by their byte; what a
// reference produced is never looked at again, other text after "&" stays as it is. Every TAB,
// CR and LF of the result becomes a blank. The result is appended to out.
void DecodeAttributeValue(std::string_view raw, std::string& out);

} // namespace orvelle
