/*
 * Scans XML-like text in place, one part per call of Next. ScanPart tells character data from
 * tags, ScanTag reads names and attributes into reused slots, ScanMarkup skips declarations,
 * comments, CDATA and doctypes, and ScanValue finds a quoted value's end eight bytes at a time.
 * The byte-class loops halt on NUL, and a NUL follows every window, so they read ahead without
 * length checks. Next rewinds when a part of a non-final window reaches its end. Values stay raw
 * until Decoded or Value runs DecodeAttributeValue into the scratch string.
 */
#include "core/mapfile/XmlScanner.h"

#include "core/model/Cp1251.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace orvelle {
namespace {

enum CharClass : uint8_t {
    KSpace = 1,       // blank, TAB, CR, LF
    KNameStop = 2,    // ends an element or attribute name
    KDecode = 4,      // a value holding it needs decoding
    KValueStop = 8,   // ends an unquoted value
    KDoubleStop = 16, // ends a value in double quotes
    KSingleStop = 32, // ends a value in single quotes
};

// NUL ends the text, so it stops every run.
constexpr std::array<uint8_t, 256> MakeClasses() {
    std::array<uint8_t, 256> classes{};
    // NUL carries every stop flag but not KSpace, so name and value loops halt at the end of the
    // text without a bounds check.
    classes[0] = KNameStop | KValueStop | KDoubleStop | KSingleStop;
    for (unsigned char c : {' ', '\t', '\r', '\n'}) {
        classes[c] |= KSpace | KNameStop | KValueStop;
    }
    // Quotes and "=" stop names, so name=value and name"value" split without blanks; "<" stops
    // them so an unclosed tag ends where the next part opens.
    for (unsigned char c : {'/', '>', '=', '"', '\'', '<'}) {
        classes[c] |= KNameStop;
    }
    // An unquoted value runs through "/", "=" and quotes; only blanks, ">", "<" and NUL end it,
    // and ScanTag checks "/>" itself.
    for (unsigned char c : {'>', '<'}) {
        classes[c] |= KValueStop;
    }
    for (unsigned char c : {'&', '\t', '\r', '\n'}) {
        classes[c] |= KDecode;
    }
    classes[static_cast<unsigned char>('"')] |= KDoubleStop;
    classes[static_cast<unsigned char>('\'')] |= KSingleStop;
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

// A numeric reference "&#...;" or "&#x...;" at p; its byte value, or -1 when there is none
// (no digits, no ";", or a value past 255). length receives the length of the reference.
int NumericReference(const char* p, const char* end, std::size_t& length) {
    const char* q = p + 2;
    // Only a lowercase "x" marks hex; in "&#X41;" the "X" fails as a decimal digit and the
    // reference is rejected.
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
        // Checked after each digit, so the value stays small: "&#300;" reaches 300 at its third
        // digit and gives -1.
        if (value > 255) {
            return -1;
        }
    }
    // "&#;" has no digits, and a reference with no ";" before the end runs to end; both are
    // rejected.
    if (q == digits || q == end) {
        return -1;
    }
    // Counts from "&" through ";": "&#65;" gives length 5 and "&#x41;" length 6, both with value
    // 65.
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
            // Each name must match with its ";", so "&ampx" is no reference and stays as it is.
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
                    // A rejected reference emits only its "&"; the bytes after it are scanned
                    // again as plain text, so "&#x;" comes out unchanged.
                    length = 1;
                }
            }
        }
        // The blank test runs on the decoded byte, so "&#9;" and "&#10;" also end up as blanks.
        out += Is(c, KSpace) ? ' ' : c;
        p += length;
    }
}

XmlScanner::XmlScanner() {
    attributes_.resize(32);
    // A static block of NULs gives the empty window its padding, so Next on a default scanner
    // reads a NUL and returns End.
    static const char kEmpty[kPadding] = {};
    Scan(std::string_view(kEmpty, 0), true);
}

XmlScanner::XmlScanner(std::string_view text) : XmlScanner() {
    // Cut at the first NUL, which would end the scan anyway; the copy is then followed by kPadding
    // NULs.
    text = text.substr(0, text.find('\0'));
    char* room = copy_.Room(text.size() + kPadding);
    std::memcpy(room, text.data(), text.size());
    std::memset(room + text.size(), 0, kPadding);
    copy_.Extend(text.size());
    Scan(copy_.View(), true);
}

void XmlScanner::Scan(std::string_view window, bool last, std::size_t offset) {
    begin_ = pos_ = window.data();
    end_ = window.data() + window.size();
    last_ = last;
    offset_ = offset;
}

XmlAttribute& XmlScanner::NewAttribute() {
    // Doubling keeps growth rare: a tag with 33 attributes grows 32 slots to 64 once, and later
    // tags reuse them.
    if (attributeCount_ == attributes_.size()) {
        attributes_.resize(attributes_.size() * 2);
    }
    return attributes_[attributeCount_++];
}

std::string_view XmlScanner::DecodedSlow(const XmlAttribute& attribute) {
    scratch_.clear();
    DecodeAttributeValue(attribute.raw, scratch_);
    return scratch_;
}

std::string_view XmlScanner::Value(std::string_view name) {
    for (const XmlAttribute& attribute : Attributes()) {
        if (attribute.name == name) {
            return Decoded(attribute);
        }
    }
    return {};
}

XmlPart XmlScanner::Next() {
    name_ = {};
    attributeCount_ = 0;
    const char* start = pos_;
    // A NUL before end_ is in the text and ends it; at end_ it is padding, meaning End only for
    // the last window and More otherwise.
    if (*pos_ == '\0') {
        part_ = {};
        return last_ || pos_ < end_ ? XmlPart::End : XmlPart::More;
    }
    const XmlPart kind = ScanPart();
    // A part that runs into the end of a window may go on in the next one.
    if (!last_ && pos_ >= end_) {
        // Rewinding makes Offset() point at the unfinished part, so the caller's next window
        // starts with it.
        pos_ = start;
        name_ = {};
        attributeCount_ = 0;
        part_ = {};
        return XmlPart::More;
    }
    part_ = std::string_view(start, static_cast<std::size_t>(pos_ - start));
    return kind;
}

XmlPart XmlScanner::ScanPart() {
    const char second = pos_[1];
    // "<" before a name byte, "/", "?" or "!" opens a tag; before a blank, "=", a quote, "<" or
    // NUL it is text. Reading pos_[1] stays within the padding.
    if (*pos_ == '<' && (second == '/' || !Is(second, KNameStop))) {
        return ScanTag();
    }
    // Character data, including a "<" that opens no tag.
    const void* next = std::memchr(pos_ + 1, '<', static_cast<std::size_t>(end_ - pos_ - 1));
    pos_ = next != nullptr ? static_cast<const char*>(next) : end_;
    return XmlPart::Other;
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
                // A "]" without a matching "[" is ignored, so depth never drops below zero and a
                // later ">" still ends the declaration.
                depth -= depth > 0 ? 1 : 0;
            } else if (c == '>' && depth == 0) {
                break;
            }
        }
    }
    return XmlPart::Other;
}

// Scans a quoted value from p (just past the opening quote) and returns the position past the
// closing quote (or the end of the text).
const char* XmlScanner::ScanValue(const char* p, char quote, XmlAttribute& attribute) {
    const char* value = p;
    // Eight bytes at a time while no byte needs a closer look; the padding after the text makes
    // the reads safe, and a NUL (the end) always takes the careful way.
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    const uint64_t quotes = kOnes * static_cast<unsigned char>(quote);
    for (;;) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        // The zero-byte test marks the high bit of each lane equal to the quote; borrows can also
        // mark lanes above a true hit, so only the lowest mark is used.
        const uint64_t atQuote = ((word ^ quotes) - kOnes) & ~(word ^ quotes) & kHighs;
        // Bytes below 14 (NUL, TAB, LF, CR and other controls) and "&".
        const uint64_t amp = word ^ (kOnes * '&');
        // The same test flags lanes below 14 or equal to "&"; bytes from 0x80 up are never
        // flagged. A false alarm, such as byte 1, only sends the value through the exact byte loop
        // below.
        const uint64_t special = (((word - kOnes * 14) & ~word) | ((amp - kOnes) & ~amp)) & kHighs;
        if (atQuote == 0) {
            if (special != 0) {
                break;
            }
            p += 8;
            continue;
        }
        // Isolating the lowest mark and subtracting one masks the lanes before the quote: a quote
        // in lane 3 marks bit 31, leaving lanes 0 to 2.
        const uint64_t before = (atQuote & (0 - atQuote)) - 1;
        if ((special & before) != 0) {
            break;
        }
        // The lowest mark sits at bit 8 * lane + 7, so 31 / 8 gives lane 3.
        p += std::countr_zero(atQuote) / 8;
        attribute.raw = std::string_view(value, static_cast<std::size_t>(p - value));
        attribute.needsDecoding = false;
        return p + 1;
    }
    const uint8_t stop = quote == '"' ? KDoubleStop : KSingleStop;
    uint8_t seen = 0;
    while (!Is(*p, stop)) {
        seen |= kClasses[static_cast<unsigned char>(*p)];
        ++p;
    }
    attribute.raw = std::string_view(value, static_cast<std::size_t>(p - value));
    attribute.needsDecoding = (seen & KDecode) != 0;
    // At a NUL the value is unclosed; p stays on it so the tag loop sees the end of the text.
    return *p != '\0' ? p + 1 : p;
}

XmlPart XmlScanner::ScanTag() {
    const char second = pos_[1];
    if (second == '?' || second == '!') {
        return ScanMarkup();
    }
    if (second == '/') {
        pos_ += 2;
        const char* name = pos_;
        while (!Is(*pos_, KNameStop)) {
            ++pos_;
        }
        name_ = std::string_view(name, static_cast<std::size_t>(pos_ - name));
        const void* close = std::memchr(pos_, '>', static_cast<std::size_t>(end_ - pos_));
        pos_ = close != nullptr ? static_cast<const char*>(close) + 1 : end_;
        return XmlPart::EndTag;
    }

    const char* p = pos_ + 1;
    const char* name = p;
    while (!Is(*p, KNameStop)) {
        ++p;
    }
    name_ = std::string_view(name, static_cast<std::size_t>(p - name));
    XmlPart kind = XmlPart::StartTag;
    for (;;) {
        char c = *p;
        if (Is(c, KSpace)) {
            c = *++p;
        }
        // Any byte that stops no name starts an attribute, even right after a closing quote, so
        // a="1"b="2" yields two attributes.
        if (!Is(c, KNameStop)) {
            const char* attributeName = p;
            do {
                ++p;
            } while (!Is(*p, KNameStop));
            XmlAttribute& attribute = NewAttribute();
            attribute.name =
                std::string_view(attributeName, static_cast<std::size_t>(p - attributeName));
            while (Is(*p, KSpace)) {
                ++p;
            }
            // A name without "=" gets an empty raw value; the byte at p is handled in the next
            // round.
            if (*p != '=') {
                attribute.raw = {};
                attribute.needsDecoding = false;
                continue;
            }
            ++p;
            while (Is(*p, KSpace)) {
                ++p;
            }
            if (*p == '"' || *p == '\'') {
                const char quote = *p;
                p = ScanValue(p + 1, quote, attribute);
                continue;
            }
            const char* value = p;
            uint8_t seen = 0;
            // An unquoted value may hold "/", as in a path, but "/>" ends it so the tag still
            // closes as empty.
            while (!Is(*p, KValueStop) && !(*p == '/' && p[1] == '>')) {
                seen |= kClasses[static_cast<unsigned char>(*p)];
                ++p;
            }
            attribute.raw = std::string_view(value, static_cast<std::size_t>(p - value));
            attribute.needsDecoding = (seen & KDecode) != 0;
            continue;
        }
        if (Is(c, KSpace)) {
            ++p;
        } else if (c == '>') {
            ++p;
            break;
        } else if (c == '/') {
            if (p[1] == '>') {
                p += 2;
                kind = XmlPart::EmptyTag;
                break;
            }
            ++p;
        } else if (c == '<' || c == '\0') {
            break; // an unclosed tag: a "<" opens the next part, NUL ends the text
        } else {
            ++p; // "=" or a quote without an attribute name
        }
    }
    pos_ = p;
    return kind;
}

} // namespace orvelle
