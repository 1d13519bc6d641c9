#pragma once

#include <string_view>

// An attribute of a tag as the scanner finds it, its value still undecoded.
namespace orvelle {

struct XmlAttribute {
    std::string_view name;
    std::string_view raw; // as it stands between the quotes
    bool needsDecoding;   // Raw holds "&", TAB, CR or LF
};

} // namespace orvelle
