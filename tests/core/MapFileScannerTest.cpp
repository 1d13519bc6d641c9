/*
 * Tests a tolerant XML scanner whose Next yields one part at a time until End, while Name,
 * PartText and Value read the current part. Two helpers flatten a whole scan into (kind, text)
 * pairs and run DecodeAttributeValue into a fresh string. The cases check the document order of
 * parts, attribute lookup on the tag just read, single-pass reference decoding, and that broken or
 * truncated input still ends without swallowing later tags.
 */
#include "core/mapfile/XmlScanner.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace orvelle;

namespace {

// Other parts keep their raw slice but tags keep only the name, so a single comparison checks both
// the kind and the text.
std::vector<std::pair<XmlPart, std::string>> Parts(std::string_view text) {
    XmlScanner scanner(text);
    std::vector<std::pair<XmlPart, std::string>> parts;
    for (XmlPart part = scanner.Next(); part != XmlPart::End; part = scanner.Next()) {
        parts.emplace_back(part, part == XmlPart::Other ? std::string(scanner.PartText())
                                                        : std::string(scanner.Name()));
    }
    return parts;
}

std::string Decode(std::string_view raw) {
    std::string out;
    DecodeAttributeValue(raw, out);
    return out;
}

} // namespace

TEST(MapFileScanner, DeliversEveryKindOfPartInDocumentOrder) {
    // The quoted "x>y" inside the DOCTYPE and the <L/> inside the comment must each stay within
    // one Other part, so a '>' there does not end the part.
    const auto parts = Parts("<?xml version=\"1.0\" ?><!DOCTYPE m [<!ENTITY a \"x>y\">]>"
                             "<MAP a='1'><!-- <L/> --><ZONE>text<![CDATA[<P/>]]><L X=\"1\"/>"
                             "</ZONE><?pi ?></MAP>tail");
    const std::vector<std::pair<XmlPart, std::string>> expected = {
        {XmlPart::Other, "<?xml version=\"1.0\" ?>"},
        {XmlPart::Other, "<!DOCTYPE m [<!ENTITY a \"x>y\">]>"},
        {XmlPart::StartTag, "MAP"},
        {XmlPart::Other, "<!-- <L/> -->"},
        {XmlPart::StartTag, "ZONE"},
        {XmlPart::Other, "text"},
        {XmlPart::Other, "<![CDATA[<P/>]]>"},
        {XmlPart::EmptyTag, "L"},
        {XmlPart::EndTag, "ZONE"},
        {XmlPart::Other, "<?pi ?>"},
        {XmlPart::EndTag, "MAP"},
        {XmlPart::Other, "tail"},
    };
    EXPECT_EQ(parts, expected);
}

TEST(MapFileScanner, ReadsAttributesTolerantly) {
    // Attributes here lack spaces, mix quote styles, repeat a name, use an unquoted value and put
    // spaces around '='. Names are case-sensitive, since Y and y read different values.
    XmlScanner scanner("<P X=\"3\"Y='-2' y=\"lower\" q=\"a>b\" X=\"9\" t=E n = \"\xC0\xFF\"/>");
    ASSERT_EQ(scanner.Next(), XmlPart::EmptyTag);
    EXPECT_EQ(scanner.Value("X"), "3"); // the first of two wins
    EXPECT_EQ(scanner.Value("Y"), "-2");
    EXPECT_EQ(scanner.Value("y"), "lower");
    EXPECT_EQ(scanner.Value("q"), "a>b");
    EXPECT_EQ(scanner.Value("t"), "E");
    EXPECT_EQ(scanner.Value("n"), "\xC0\xFF"); // bytes pass unchanged
    EXPECT_EQ(scanner.Value("absent"), "");
    EXPECT_EQ(scanner.Next(), XmlPart::End);
}

TEST(MapFileScanner, DecodesAttributeValuesInOnePass) {
    const std::pair<std::string, std::string> cases[] = {
        {"x &lt; y &amp; z &gt; &apos;&quot;", "x < y & z > '\""},
        {"&amp;lt;", "&lt;"},   // what a reference produced is not decoded again
        {"&#38;amp;", "&amp;"}, // the same for numeric references
        {"&#65;&#x41;&#x4a;", "AAJ"},
        {"&#X41; &#; &#x; &#1a; &#256;", "&#X41; &#; &#x; &#1a; &#256;"},
        {"&nbsp; &amp &", "&nbsp; &amp &"},
        {"&foo&amp;", "&foo&"},
        {"a\tb\r\nc", "a b  c"},
        {"&#9;&#10;&#x0D;", "   "},
        {"&#0;", std::string(1, '\0')},
        {"&#200;", "\xC8"},
    };
    // Unknown or malformed references such as "&nbsp;", "&#X41;" or "&#256;" stay as written. Tab,
    // CR and LF, literal or numeric, each become one space, so "a\tb\r\nc" gives "a b  c".
    for (const auto& [raw, decoded] : cases) {
        EXPECT_EQ(Decode(raw), decoded) << raw;
    }
    // Value returns decoded text, so n="a&amp;b" reads as "a&b".
    XmlScanner scanner("<B n=\"a&amp;b\" m='&lt;'/>");
    ASSERT_EQ(scanner.Next(), XmlPart::EmptyTag);
    EXPECT_EQ(scanner.Value("n"), "a&b");
    EXPECT_EQ(scanner.Value("m"), "<");
}

TEST(MapFileScanner, SurvivesMalformedText) {
    const std::pair<std::string, std::vector<std::pair<XmlPart, std::string>>> cases[] = {
        {"<L X=\"1", {{XmlPart::StartTag, "L"}}},
        {"<L X=\"1\" <B/>", {{XmlPart::StartTag, "L"}, {XmlPart::EmptyTag, "B"}}},
        {"a < b <> <",
         {{XmlPart::Other, "a "},
          {XmlPart::Other, "< b "},
          {XmlPart::Other, "<> "},
          {XmlPart::Other, "<"}}},
        {"<!-- open", {{XmlPart::Other, "<!-- open"}}},
        {"</ZONE", {{XmlPart::EndTag, "ZONE"}}},
        {"<L = \"x\" / a/>", {{XmlPart::EmptyTag, "L"}}},
    };
    // An unclosed tag still reports its name. A '<' that starts no name becomes Other text up to
    // the next '<', and an unclosed comment runs to the end.
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Parts(text), expected) << text;
    }
}
