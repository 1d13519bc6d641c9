#include "core/search/FindInMap.h"

#include "core/model/Cp1251.h"
#include "core/model/Map.h"
#include "core/model/Vocabulary.h"
#include "core/search/FoldedPattern.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orvelle {
namespace {

// Bytes of text kept before a match in an excerpt, and the excerpt's usual length. A line shows at
// most kExcerptLength bytes of a match, a name or a zone's name too: a file may hold texts of
// megabytes, and a list of such lines takes seconds to draw.
constexpr std::size_t kExcerptBefore = 24;
constexpr std::size_t kExcerptLength = 72;
constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::size_t kNone = std::string_view::npos;

// The part of a Windows-1251 text in UTF-8, line breaks and tabs each made one blank.
std::string OneLineUtf8(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n' || c == '\t') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            line += ' ';
        } else {
            line += c;
        }
    }
    return Cp1251ToUtf8(line);
}

// The text in UTF-8 on one line, cut after kExcerptLength bytes.
std::string ShortLineUtf8(std::string_view text) {
    if (text.size() <= kExcerptLength) {
        return OneLineUtf8(text);
    }
    return OneLineUtf8(text.substr(0, kExcerptLength)) + "…";
}

std::string ZoneLabel(const Zone& zone, int index) {
    return zone.Name().empty() ? "Зона " + std::to_string(index + 1) : ShortLineUtf8(zone.Name());
}

// Collects the hits of one search; everything that allocates runs only for a hit kept.
class HitCollector {
public:
    HitCollector(SearchResults& results, std::size_t limit) : results_(results), limit_(limit) {}

    void StartZone(const Zone& zone, int index) {
        zone_ = &zone;
        zoneIndex_ = index;
        zoneLabel_.clear();
    }

    bool Full() const { return results_.hits.size() >= limit_; }

    // A hit whose match is text[pos, pos + length).
    void Add(const Location& location, SearchField field, std::string_view text, std::size_t pos,
             std::size_t length) {
        ++results_.found;
        if (Full()) {
            return;
        }
        if (zoneLabel_.empty()) {
            zoneLabel_ = ZoneLabel(*zone_, zoneIndex_);
        }
        SearchHit& hit = results_.hits.emplace_back();
        hit.zoneIndex = zoneIndex_;
        hit.zone = zone_;
        hit.x = static_cast<int16_t>(location.X());
        hit.y = static_cast<int16_t>(location.Y());
        hit.field = field;
        hit.zoneLabel = zoneLabel_;
        hit.locationName = ShortLineUtf8(location.Name());
        if (field == SearchField::Coordinates) {
            return;
        }
        // A match longer than the window shows its start only.
        const bool matchCut = length > kExcerptLength;
        std::size_t start = pos > kExcerptBefore ? pos - kExcerptBefore : 0;
        std::size_t end =
            matchCut ? pos + kExcerptLength
                     : std::min(text.size(), std::max(pos + length, start + kExcerptLength));
        // A cut falls between words where the window holds a blank to cut at.
        if (start > 0) {
            const std::string_view head = text.substr(start, pos - start);
            if (const std::size_t blank = head.find_first_of(kBlanks); blank != kNone) {
                const std::size_t word = head.find_first_not_of(kBlanks, blank);
                start += word == kNone ? head.size() : word;
            }
        }
        if (!matchCut && end < text.size()) {
            // The tail up to and with the byte after the window.
            const std::string_view tail = text.substr(pos + length, end - pos - length + 1);
            if (const std::size_t blank = tail.find_last_of(kBlanks); blank != kNone) {
                const std::size_t word = tail.find_last_not_of(kBlanks, blank);
                end = pos + length + (word == kNone ? 0 : word + 1);
            }
        }
        const std::string before = OneLineUtf8(text.substr(start, pos - start));
        const std::string match = OneLineUtf8(text.substr(pos, matchCut ? kExcerptLength : length));
        if (start > 0) {
            hit.excerpt = "…";
        }
        hit.excerpt += before;
        hit.matchOffset = hit.excerpt.size();
        hit.matchLength = match.size();
        hit.excerpt += match;
        if (!matchCut) {
            hit.excerpt += OneLineUtf8(text.substr(pos + length, end - pos - length));
        }
        if (end < text.size()) {
            hit.excerpt += "…";
        }
    }

private:
    SearchResults& results_;
    std::size_t limit_;
    const Zone* zone_ = nullptr;
    int zoneIndex_ = -1;
    std::string zoneLabel_;
};

// Whether each building kind's display name holds the pattern, by the kind's byte.
std::array<bool, 256> MatchingKinds(const FoldedPattern& pattern) {
    std::array<bool, 256> matching{};
    for (int kind = -128; kind < 128; ++kind) {
        matching[static_cast<uint8_t>(kind)] = pattern.Find(KindName(kind)) != kNone;
    }
    return matching;
}

void FindText(const Map& map, const FoldedPattern& pattern, HitCollector& hits) {
    const std::array<bool, 256> kindMatches = MatchingKinds(pattern);
    const std::size_t m = pattern.Size();
    int zoneIndex = 0;
    for (const Zone& zone : map.Zones()) {
        hits.StartZone(zone, zoneIndex++);
        for (const Location& location : zone.Locations()) {
            // Most locations hold no text and no building at all.
            if (!location.HasExtras()) {
                continue;
            }
            const auto findIn = [&](SearchField field, std::string_view text) {
                if (const std::size_t pos = pattern.Find(text); pos != kNone) {
                    hits.Add(location, field, text, pos, m);
                }
            };
            findIn(SearchField::Name, location.Name());
            findIn(SearchField::Clan, location.Clan());
            findIn(SearchField::Notes, location.Notes());
            const BuildingList& buildings = location.Buildings();
            if (buildings.Count() == 0) {
                continue;
            }
            for (const Building& building : buildings) {
                if (const std::size_t pos = pattern.Find(building.Name()); pos != kNone) {
                    hits.Add(location, SearchField::BuildingName, building.Name(), pos, m);
                    break;
                }
            }
            for (const Building& building : buildings) {
                if (kindMatches[static_cast<uint8_t>(building.Kind())]) {
                    const std::string_view kindName = KindName(building.Kind());
                    hits.Add(location, SearchField::BuildingKind, kindName, pattern.Find(kindName),
                             m);
                    break;
                }
            }
        }
    }
}

} // namespace

SearchResults FindInMap(const Map& map, const SearchQuery& query, const Zone* currentZone,
                        std::size_t limit) {
    SearchResults results;
    HitCollector hits(results, limit);
    // An empty text would occur in every text; Parse never makes one, a query built by hand may.
    if (query.kind == SearchQuery::Kind::Text && !query.folded.empty()) {
        FindText(map, FoldedPattern(query.folded), hits);
    } else if (query.kind == SearchQuery::Kind::Coordinates && currentZone != nullptr) {
        const int index = map.Zones().IndexOf(currentZone);
        if (index >= 0) {
            hits.StartZone(*currentZone, index);
            hits.Add(*currentZone->LocationAt(query.x, query.y), SearchField::Coordinates, {}, 0,
                     0);
        }
    }
    return results;
}

} // namespace orvelle
