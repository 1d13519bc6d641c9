#include "mapfile/XmlScanner.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace orvelle {
namespace {

enum CharClass : uint8_t {
    kSpace = 1,     // blank, TAB, CR, LF
    kNameStop = 2,  // ends an element or attribute name
    kDecode = 4,    // a value holding it needs decoding
    kValueStop = 8, // ends an unquoted value
};

constexpr std::array<uint8_t, 256> MakeClasses() {
    std::array<uint8_t, 256> classes{};
    for (unsigned char c : {' ', '\t', '\r', '\n'}) {
        classes[c] |= kSpace | kNameStop | kValueStop;
    }
    for (unsigned char c : {'/', '>', '=', '"', '\'', '<'}) {
        classes[c] |= kNameStop;
    }
    for (unsigned char c : {'>', '<'}) {
        classes[c] |= kValueStop;
    }
    for (unsigned char c : {'&', '\t', '\r', '\n'}) {
        classes[c] |= kDecode;
    }
    return classes;
}

constexpr std::array<uint8_t, 256> kClasses = MakeClasses();

inline bool Is(char c, uint8_t mask) {
    return (kClasses[static_cast<unsigned char>(c)] & mask) != 0;
}

bool StartsWith(const char* p, const char* end, std::string_view prefix) {
    return static_cast<std::size_t>(end - p) >= prefix.size() &&
           std::memcmp(p, prefix.data(), prefix.size()) == 0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A numeric reference "&#...;" or "&#x...;" at p; its byte value, or -1 when there is none
// (no digits, no ";", or a value past 255). length receives the length of the reference.
int NumericReference(const char* p, const char* end, std::size_t& length) {
    const char* q = p + 2;
    const bool hex = q < end && *q == 'x';
    if (hex) {
        ++q;
    }
    const char* digits = q;
    int value = 0;
    for (; q < end && *q != ';'; ++q) {
        const int digit = hex ? HexDigit(*q) : (*q >= '0' && *q <= '9' ? *q - '0' : -1);
        if (digit < 0) {
            return -1;
        }
        value = value * (hex ? 16 : 10) + digit;
        if (value > 255) {
            return -1;
        }
    }
    if (q == digits || q == end) {
        return -1;
    }
    length = static_cast<std::size_t>(q + 1 - p);
    return value;
}

} // namespace

void DecodeAttributeValue(std::string_view raw, std::string& out) {
    const char* p = raw.data();
    const char* end = p + raw.size();
    while (p < end) {
        char c = *p;
        std::size_t length = 1;
        if (c == '&') {
            struct Named {
                std::string_view text;
                char byte;
            };
            static constexpr Named kNamed[] = {
                {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
            bool found = false;
            for (const Named& named : kNamed) {
                if (StartsWith(p, end, named.text)) {
                    c = named.byte;
                    length = named.text.size();
                    found = true;
                    break;
                }
            }
            if (!found && p + 1 < end && p[1] == '#') {
                const int value = NumericReference(p, end, length);
                if (value >= 0) {
                    c = static_cast<char>(value);
                } else {
                    length = 1;
                }
            }
        }
        out += Is(c, kSpace) ? ' ' : c;
        p += length;
    }
}

XmlScanner::XmlScanner(std::string_view text) : pos_(text.data()), end_(text.data() + text.size()) {
    attributes_.reserve(32);
}

std::string_view XmlScanner::Decoded(const XmlAttribute& attribute) {
    if (!attribute.NeedsDecoding) {
        return attribute.Raw;
    }
    scratch_.clear();
    DecodeAttributeValue(attribute.Raw, scratch_);
    return scratch_;
}

std::string_view XmlScanner::Value(std::string_view name) {
    for (const XmlAttribute& attribute : attributes_) {
        if (attribute.Name == name) {
            return Decoded(attribute);
        }
    }
    return {};
}

XmlPart XmlScanner::Next() {
    name_ = {};
    attributes_.clear();
    if (pos_ >= end_) {
        part_ = {};
        return XmlPart::End;
    }
    const char* start = pos_;
    XmlPart kind;
    if (*pos_ == '<' && pos_ + 1 < end_ && !Is(pos_[1], kSpace) && pos_[1] != '>' &&
        pos_[1] != '=' && pos_[1] != '"' && pos_[1] != '\'' && pos_[1] != '<') {
        kind = ScanTag();
    } else {
        // Character data, including a "<" that opens no tag.
        const void* next = std::memchr(pos_ + 1, '<', static_cast<std::size_t>(end_ - pos_ - 1));
        pos_ = next != nullptr ? static_cast<const char*>(next) : end_;
        kind = XmlPart::Other;
    }
    part_ = std::string_view(start, static_cast<std::size_t>(pos_ - start));
    return kind;
}

void XmlScanner::SkipPast(std::string_view terminator) {
    const std::string_view rest(pos_, static_cast<std::size_t>(end_ - pos_));
    const std::size_t found = rest.find(terminator);
    pos_ = found == std::string_view::npos ? end_ : pos_ + found + terminator.size();
}

XmlPart XmlScanner::ScanMarkup() {
    if (StartsWith(pos_, end_, "<?")) {
        pos_ += 2;
        SkipPast("?>");
    } else if (StartsWith(pos_, end_, "<!--")) {
        pos_ += 4;
        SkipPast("-->");
    } else if (StartsWith(pos_, end_, "<![CDATA[")) {
        pos_ += 9;
        SkipPast("]]>");
    } else {
        // A document type declaration: ">" inside quotes or its internal subset does not end it.
        pos_ += 2;
        int depth = 0;
        while (pos_ < end_) {
            const char c = *pos_++;
            if (c == '"' || c == '\'') {
                const void* close = std::memchr(pos_, c, static_cast<std::size_t>(end_ - pos_));
                pos_ = close != nullptr ? static_cast<const char*>(close) + 1 : end_;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']') {
                depth -= depth > 0 ? 1 : 0;
            } else if (c == '>' && depth == 0) {
                break;
            }
        }
    }
    return XmlPart::Other;
}

XmlPart XmlScanner::ScanTag() {
    const char second = pos_[1];
    if (second == '?' || second == '!') {
        return ScanMarkup();
    }
    if (second == '/') {
        pos_ += 2;
        const char* name = pos_;
        while (pos_ < end_ && !Is(*pos_, kNameStop)) {
            ++pos_;
        }
        name_ = std::string_view(name, static_cast<std::size_t>(pos_ - name));
        const void* close = std::memchr(pos_, '>', static_cast<std::size_t>(end_ - pos_));
        pos_ = close != nullptr ? static_cast<const char*>(close) + 1 : end_;
        return XmlPart::EndTag;
    }

    const char* p = pos_ + 1;
    const char* name = p;
    while (p < end_ && !Is(*p, kNameStop)) {
        ++p;
    }
    name_ = std::string_view(name, static_cast<std::size_t>(p - name));
    XmlPart kind = XmlPart::StartTag;
    while (p < end_) {
        char c = *p;
        if (Is(c, kSpace)) {
            ++p;
            continue;
        }
        if (c == '>') {
            ++p;
            break;
        }
        if (c == '/') {
            if (p + 1 < end_ && p[1] == '>') {
                p += 2;
                kind = XmlPart::EmptyTag;
                break;
            }
            ++p;
            continue;
        }
        if (c == '<') {
            break; // an unclosed tag; the "<" opens the next part
        }
        if (c == '=' || c == '"' || c == '\'') {
            ++p; // stray character without an attribute name
            continue;
        }
        const char* attributeName = p;
        while (p < end_ && !Is(*p, kNameStop)) {
            ++p;
        }
        XmlAttribute attribute{
            std::string_view(attributeName, static_cast<std::size_t>(p - attributeName)),
            {},
            false};
        while (p < end_ && Is(*p, kSpace)) {
            ++p;
        }
        if (p < end_ && *p == '=') {
            ++p;
            while (p < end_ && Is(*p, kSpace)) {
                ++p;
            }
            uint8_t seen = 0;
            const char* value = p;
            if (p < end_ && (*p == '"' || *p == '\'')) {
                const char quote = *p++;
                value = p;
                while (p < end_ && *p != quote) {
                    seen |= kClasses[static_cast<unsigned char>(*p)];
                    ++p;
                }
                attribute.Raw = std::string_view(value, static_cast<std::size_t>(p - value));
                if (p < end_) {
                    ++p;
                }
            } else {
                while (p < end_ && !Is(*p, kValueStop) &&
                       !(*p == '/' && p + 1 < end_ && p[1] == '>')) {
                    seen |= kClasses[static_cast<unsigned char>(*p)];
                    ++p;
                }
                attribute.Raw = std::string_view(value, static_cast<std::size_t>(p - value));
            }
            attribute.NeedsDecoding = (seen & kDecode) != 0;
        }
        attributes_.push_back(attribute);
    }
    pos_ = p;
    return kind;
}

} // namespace orvelle
