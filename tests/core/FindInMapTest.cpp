/*
 * Tests map search. FoldCp1251 lowers Cp1251 text and treats ё as е. FoldedPattern finds an
 * already folded pattern in raw text. SearchQuery::Parse turns typed UTF-8 into coordinates,
 * folded text or nothing. FindInMap walks zones and locations into SearchHit records, which
 * SearchHitLine words and SearchResultsSummary counts. Fixed tables pin exact positions and
 * wording, while two seeded random tests compare every result with a plain lower-case find over
 * the same texts.
 */
#include "core/search/FindInMap.h"

#include "core/model/Cp1251.h"
#include "core/model/MapClasses.h"
#include "core/search/FoldedPattern.h"
#include "core/search/TextFold.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace orvelle;

namespace {

// Test literals are UTF-8 but the model stores Cp1251, so every text passes through here before it
// reaches a setter or a pattern.
std::string Cp(const char* utf8) {
    return Utf8ToCp1251(utf8);
}

// The building kind is derived from typeCode, so the kind-name hit for "шахт" at [0/0] comes from
// one of the codes given here, not from the name.
void AddBuilding(Location& location, int32_t typeCode, const char* utf8Name) {
    auto building = std::make_unique<Building>(KindFromTypeCode(typeCode), typeCode);
    building->SetName(Cp(utf8Name));
    location.MutableBuildings().Add(std::move(building));
}

// Two zones, the second without a name, with texts of both alphabets in both cases.
struct FindFixture {
    Map map;
    Zone* north;
    // second never gets a name, so its hits are labelled by its one-based number, "Зона 2" for
    // index 1.
    Zone* second;

    FindFixture() {
        // Add returns the new zone's index, and that index fetches a reference to the zone the map
        // now holds.
        north = &map.Zones()[map.Zones().Add(std::make_unique<Zone>(&map))];
        second = &map.Zones()[map.Zones().Add(std::make_unique<Zone>(&map))];
        north->SetName(Cp("Северные земли"));
        Location& camp = *north->LocationAt(-5, 3);
        camp.SetName(Cp("Лагерь Ёжиков"));
        camp.SetClan(Cp("Волки"));
        // The match lies after the line break, so the expected excerpt for "ЁЛК" starts there with
        // an ellipsis and not at the first line.
        camp.SetNotes(Cp("Старый\r\nброд у мельницы, где ёлки"));
        Location& mine = *north->LocationAt(0, 0);
        AddBuilding(mine, 17, "Рудник");
        AddBuilding(mine, 9, "Ёлкин двор");
        // Both buildings match "ЁЛК", yet the location yields one BuildingName hit, worded with
        // the first matching name.
        AddBuilding(mine, 9, "Ёлкин склад");
        north->LocationAt(10, -40)->SetName(Cp("Пост"));
        north->LocationAt(10, -40)->SetClan(Cp("Волки"));
        // A location that held texts and lost them again.
        north->LocationAt(20, 20)->SetName(Cp("Волки"));
        // Set and then emptied: "ВОЛК" must not report (20, 20), so a cleared name holds no
        // searchable text.
        north->LocationAt(20, 20)->SetName("");

        // Plain ASCII needs no conversion; its upper case must still match the folded "mine".
        second->LocationAt(1, 1)->SetName("Old MINE");
        Location& works = *second->LocationAt(3, 3);
        works.SetName(Cp("Завод"));
        works.SetClan(Cp("Заводские"));
        works.SetNotes(Cp("у завода"));
        AddBuilding(works, 30, "Рынок");
        AddBuilding(works, 12, "Завод №1");
    }
};

// Words each hit through SearchHitLine, so cases can compare whole lines in their order.
std::vector<std::string> Lines(const SearchResults& results) {
    std::vector<std::string> lines;
    for (const SearchHit& hit : results.hits) {
        lines.push_back(SearchHitLine(hit));
    }
    return lines;
}

} // namespace

TEST(TextFold, FoldsAsLowerCaseWithYoAsYe) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        // Every byte is checked on its own. 0xA8 and 0xB8 both fold to 0xE5, and any other byte
        // folds to its Cp1251Lower form.
        const std::string expected = b == 0xA8 || b == 0xB8 ? "\xE5" : Cp1251Lower(byte);
        EXPECT_EQ(FoldCp1251(byte), expected) << "byte " << b;
    }
    const struct {
        const char* text;
        const char* pattern; // folded already
        std::size_t pos;
    } cases[] = {
        {"Старый ЛАГЕРЬ", "лагерь", 7},
        {"ёлки", "елки", 0},
        {"Елки", "елки", 0},
        {"Old MINE", "mine", 4},
        {"мост", "мосты", std::string_view::npos},
        {"abc", "", 0},
        {"", "a", std::string_view::npos},
        {"лаг лагерь", "лагерь", 4},
        // A partial match that fails goes on from the longest part that can still match.
        {"aabaabaaab", "aabaaab", 3},
        {"ААААб", "ааб", 2},
        {"абабабв", "абабв", 2},
        {"абабаб", "абабв", std::string_view::npos},
    };
    // Find returns npos when the pattern is absent and 0 for an empty pattern, as
    // std::string::find does. Each pattern is given already folded but is still converted to
    // Cp1251 first.
    for (const auto& c : cases) {
        EXPECT_EQ(FoldedPattern(Cp(c.pattern)).Find(Cp(c.text)), c.pos)
            << c.text << " / " << c.pattern;
    }
}

// Texts and patterns of three letters written five ways, so that partial matches and repeats of
// every kind occur, against std::string::find over the folded text.
TEST(TextFold, FindsWhereAPlainSearchOfTheFoldedTextFinds) {
    // Five spellings of three letters: upper and lower а, б, and ё next to upper Е. After folding
    // only а, б and е remain, which makes repeats and partial matches frequent.
    const std::string letters[] = {Cp("а"), Cp("А"), Cp("б"), Cp("ё"), Cp("Е")};
    // A fixed seed makes every run see the same 5000 text and pattern pairs.
    std::mt19937 random(20240917);
    const auto word = [&](unsigned maxLength) {
        std::string text;
        // Lengths run from 0 to maxLength, so empty texts and empty patterns occur too.
        for (unsigned n = random() % (maxLength + 1); n > 0; --n) {
            text += letters[random() % std::size(letters)];
        }
        return text;
    };
    for (int round = 0; round < 5000; ++round) {
        const std::string text = word(40);
        // Only the pattern is folded here, as FoldedPattern expects. The text goes in raw, and the
        // reference folds it before std::string::find.
        const std::string pattern = FoldCp1251(word(8));
        EXPECT_EQ(FoldedPattern(pattern).Find(text), FoldCp1251(text).find(pattern))
            << Cp1251ToUtf8(text) << " / " << Cp1251ToUtf8(pattern);
    }
}

TEST(SearchQuery, ParsesCoordinatesTextsAndNothing) {
    using Kind = SearchQuery::Kind;
    const struct {
        const char* typed;
        Kind kind;
        const char* folded; // UTF-8
        int x, y;
    } cases[] = {
        {"", Kind::Nothing, "", 0, 0},
        {" \t ", Kind::Nothing, "", 0, 0},
        {"12,-40", Kind::Coordinates, "", 12, -40},
        {" +12 / -40 ", Kind::Coordinates, "", 12, -40},
        {"12 -40", Kind::Coordinates, "", 12, -40},
        {"-180;180", Kind::Coordinates, "", -180, 180},
        {"0 , 0", Kind::Coordinates, "", 0, 0},
        {"181,0", Kind::Text, "181,0", 0, 0},
        {"0,-00000000000181", Kind::Text, "0,-00000000000181", 0, 0},
        {"12", Kind::Text, "12", 0, 0},
        {"12,", Kind::Text, "12,", 0, 0},
        {"12-40", Kind::Text, "12-40", 0, 0},
        {"12,,40", Kind::Text, "12,,40", 0, 0},
        {"1 2 3", Kind::Text, "1 2 3", 0, 0},
        {"  Старый ЛАГЕРЬ ", Kind::Text, "старый лагерь", 0, 0},
        {"ЁЖ ёж", Kind::Text, "еж еж", 0, 0},
        {"Why?", Kind::Text, "why?", 0, 0},
        {"лес 🌲", Kind::Nothing, "", 0, 0},
        {"ab\xFF", Kind::Nothing, "", 0, 0},
    };
    // Coordinates are two signed integers in -180..180, separated by a comma, slash, semicolon or
    // blanks. Anything else typed becomes folded text with its outer blanks trimmed. Blank input,
    // and input with no Cp1251 form such as the emoji or the 0xFF byte, gives Nothing. For
    // example, "181,0" is out of range and falls back to text.
    for (const auto& c : cases) {
        // Every field is compared, so cases that are not coordinates must leave x and y at zero.
        SearchQuery expected;
        expected.kind = c.kind;
        expected.folded = Cp(c.folded);
        expected.x = c.x;
        expected.y = c.y;
        EXPECT_EQ(SearchQuery::Parse(c.typed), expected) << c.typed;
    }
}

TEST(FindInMap, FindsEachFieldInMapOrderAndWordsItsLines) {
    FindFixture f;
    // Lines follow zone order, then location order. Within one location the fields come as name,
    // clan, notes, building name, then building kind, as the "завод" case shows. Each line repeats
    // the location's name when the location has one.
    const struct {
        const char* typed;
        int currentZone; // -1: none
        std::vector<std::string> lines;
    } cases[] = {
        {"ВОЛК",
         -1,
         {"Северные земли [-5/3] Лагерь Ёжиков — клан: Волки",
          "Северные земли [10/-40] Пост — клан: Волки"}},
        {"ежик", -1, {"Северные земли [-5/3] Лагерь Ёжиков"}},
        {"ЁЛК",
         -1,
         {"Северные земли [-5/3] Лагерь Ёжиков — примечания: …брод у мельницы, где ёлки",
          "Северные земли [0/0] — здание: Ёлкин двор"}},
        {"шахт", -1, {"Северные земли [0/0] — тип здания: Шахта"}},
        {"mine", -1, {"Зона 2 [1/1] Old MINE"}},
        {"завод",
         -1,
         {"Зона 2 [3/3] Завод", "Зона 2 [3/3] Завод — клан: Заводские",
          "Зона 2 [3/3] Завод — примечания: у завода", "Зона 2 [3/3] Завод — здание: Завод №1",
          "Зона 2 [3/3] Завод — тип здания: Завод"}},
        {"12,-40", 1, {"Зона 2 [12/-40]"}},
        {"-5 3", 0, {"Северные земли [-5/3] Лагерь Ёжиков"}},
        {"-5 3", -1, {}},
        {"", 0, {}},
        {"нигде", 0, {}},
    };
    // A currentZone of -1 passes nullptr. A coordinate query looks only in the current zone, so
    // "-5 3" finds nothing without one. Any location at the typed coordinates is a hit, even an
    // empty one like [12/-40].
    for (const auto& c : cases) {
        const Zone* current = c.currentZone < 0 ? nullptr : &f.map.Zones()[c.currentZone];
        const SearchResults results = FindInMap(f.map, SearchQuery::Parse(c.typed), current);
        EXPECT_EQ(Lines(results), c.lines) << c.typed;
        // found counts every hit; here it equals the number of lines, because no case reaches the
        // default limit.
        EXPECT_EQ(results.found, c.lines.size()) << c.typed;
        for (const SearchHit& hit : results.hits) {
            // zoneIndex and zone must name the same zone of this map.
            EXPECT_EQ(hit.zone, &f.map.Zones()[hit.zoneIndex]) << c.typed;
        }
    }
    // A zone of another map is no current zone of this one.
    FindFixture other;
    // other.second belongs to another fixture's map, so it must not count as current here, even
    // though [1/1] exists in both maps.
    EXPECT_EQ(FindInMap(f.map, SearchQuery::Parse("1,1"), other.second).found, 0u);
}

TEST(FindInMap, CutsLongTextsAroundTheMatch) {
    FindFixture f;
    const std::string notes = "Первая строка заметок, довольно длинная.\r\nДальше брод через "
                              "Ёлкину реку, а потом ещё много слов до самого конца текста.";
    f.second->LocationAt(-7, 8)->SetNotes(Cp(notes.c_str()));
    const SearchResults results = FindInMap(f.map, SearchQuery::Parse("елкину"), nullptr);
    ASSERT_EQ(results.hits.size(), 1u);
    const SearchHit& hit = results.hits[0];
    EXPECT_EQ(hit.field, SearchField::Notes);
    // The excerpt drops the first line and is cut at both ends with an ellipsis, keeping words
    // around the match.
    EXPECT_EQ(hit.excerpt, "…Дальше брод через Ёлкину реку, а потом ещё много слов до самого…");
    // The excerpt is UTF-8, and matchOffset with matchLength select the matched text inside it,
    // not inside the Cp1251 notes.
    EXPECT_EQ(hit.excerpt.substr(hit.matchOffset, hit.matchLength), "Ёлкину");

    // A match, a name and a zone's name of thousands of bytes show their starts.
    f.north->SetName(std::string(5000, 'Z'));
    Location& far = *f.north->LocationAt(100, 100);
    far.SetName(std::string(5000, 'N'));
    // The notes are "x ", 5000 'a' and 'b'. The 3001-byte query matches only the tail, starting at
    // byte 2 + 2000 = 2002.
    far.SetNotes("x " + std::string(5000, 'a') + "b");
    const SearchResults cut =
        FindInMap(f.map, SearchQuery::Parse(std::string(3000, 'a') + "b"), nullptr);
    ASSERT_EQ(cut.hits.size(), 1u);
    // A zone label or location name longer than the cut keeps its first 72 bytes plus an ellipsis.
    EXPECT_EQ(cut.hits[0].zoneLabel, std::string(72, 'Z') + "…");
    EXPECT_EQ(cut.hits[0].locationName, std::string(72, 'N') + "…");
    // 24 bytes of context before the match plus the match's first 72 bytes, with ellipses at both
    // ends because the text is cut on each side.
    EXPECT_EQ(cut.hits[0].excerpt, "…" + std::string(24 + 72, 'a') + "…");
    EXPECT_EQ(cut.hits[0].excerpt.substr(cut.hits[0].matchOffset, cut.hits[0].matchLength),
              std::string(72, 'a'));
}

TEST(FindInMap, KeepsTheFirstHitsUpToTheLimitAndCountsThemAll) {
    FindFixture f;
    const SearchQuery query = SearchQuery::Parse("о");
    const SearchResults all = FindInMap(f.map, query, nullptr);
    ASSERT_GT(all.found, 3u);
    EXPECT_FALSE(all.Truncated());
    // The fourth argument caps the kept hits at 3 while found still counts them all. Truncated is
    // true here and false for the uncapped search.
    const SearchResults first = FindInMap(f.map, query, nullptr, 3);
    EXPECT_EQ(first.found, all.found);
    EXPECT_TRUE(first.Truncated());
    const std::vector<std::string> allLines = Lines(all);
    // The capped search keeps exactly the first three hits of the full search, in the same order.
    EXPECT_EQ(Lines(first), std::vector(allLines.begin(), allLines.begin() + 3));
    EXPECT_EQ(SearchResultsSummary(first),
              "Найдено: " + std::to_string(all.found) + ", показаны первые 3");
    EXPECT_EQ(SearchResultsSummary(all), "Найдено: " + std::to_string(all.found));
    EXPECT_EQ(SearchResultsSummary(FindInMap(f.map, SearchQuery::Parse("xyz"), nullptr)),
              "Ничего не найдено");
}

// Random texts of a few letters in both cases and both alphabets over two zones, against a
// search written the plain way: lower case, "ё" made "е", std::string::find.
TEST(FindInMap, AgreesWithAPlainSearchOverAGeneratedMap) {
    // Latin look-alikes, a space and letters outside the Russian alphabet sit beside Cyrillic, so
    // folding must keep distinct letters apart while merging cases and ё with е.
    const std::vector<std::string> letters = {"А", "а", "Ё", "ё", "Е", "е", "Ж", "ж", "A",
                                              "a", "B", "b", " ", "Ь", "ь", "I", "і", "І"};
    std::mt19937 random(20240611);
    const auto word = [&](int maxLength) {
        std::string text;
        // Lengths run from 0 to maxLength - 1 here, unlike the word generator above.
        for (int n = static_cast<int>(random() % static_cast<unsigned>(maxLength)); n > 0; --n) {
            text += letters[random() % letters.size()];
        }
        return Cp(text.c_str());
    };
    const int32_t typeCodes[] = {161, 9, 19, 51, 17, 10, 12, 11};
    Map map;
    for (int z = 0; z < 2; ++z) {
        Zone& zone = map.Zones()[map.Zones().Add(std::make_unique<Zone>(&map))];
        for (int i = 0; i < 400; ++i) {
            // Coordinates span -180..180. A repeated pair returns the same location, which is then
            // overwritten and given more buildings.
            Location& l = *zone.LocationAt(static_cast<int>(random() % 361) - 180,
                                           static_cast<int>(random() % 361) - 180);
            l.SetName(word(6));
            l.SetClan(word(4));
            l.SetNotes(word(12));
            for (int b = static_cast<int>(random() % 3); b > 0; --b) {
                const int32_t type = typeCodes[random() % std::size(typeCodes)];
                auto building = std::make_unique<Building>(KindFromTypeCode(type), type);
                building->SetName(word(5));
                l.MutableBuildings().Add(std::move(building));
            }
        }
    }
    // The reference fold: Cp1251Lower first, then byte 0xB8 is turned into 0xE5.
    const auto plainFold = [](std::string text) {
        text = Cp1251Lower(text);
        for (char& c : text) {
            c = c == '\xB8' ? '\xE5' : c;
        }
        return text;
    };
    using Found = std::tuple<int, int, int, SearchField>;
    for (int q = 0; q < 40; ++q) {
        const std::string typed = Cp1251ToUtf8(word(3));
        const SearchQuery query = SearchQuery::Parse(typed);
        // A generated word may be blank or parse as something other than text; only text queries
        // are compared.
        if (query.kind != SearchQuery::Kind::Text) {
            continue;
        }
        // The pattern is rebuilt from the same UTF-8 that Parse received, so both searches see
        // identical input.
        const std::string pattern = plainFold(Utf8ToCp1251(typed));
        std::vector<Found> expected;
        for (int z = 0; z < map.Zones().Count(); ++z) {
            for (const Location& l : map.Zones()[z].Locations()) {
                const auto add = [&](SearchField field) {
                    expected.emplace_back(z, l.X(), l.Y(), field);
                };
                const auto holds = [&](const std::string& text) {
                    return plainFold(text).find(pattern) != std::string::npos;
                };
                if (holds(l.Name())) {
                    add(SearchField::Name);
                }
                if (holds(l.Clan())) {
                    add(SearchField::Clan);
                }
                if (holds(l.Notes())) {
                    add(SearchField::Notes);
                }
                // A location gets at most one BuildingName hit and one BuildingKind hit, however
                // many of its buildings match.
                bool name = false;
                bool kind = false;
                for (const Building& building : l.Buildings()) {
                    name = name || holds(building.Name());
                    // KindName gives the text that the BuildingKind field is searched in.
                    kind = kind || holds(std::string(KindName(building)));
                }
                if (name) {
                    add(SearchField::BuildingName);
                }
                if (kind) {
                    add(SearchField::BuildingKind);
                }
            }
        }
        std::vector<Found> found;
        // Two zones of at most 400 locations with five fields give at most 4000 hits, so a limit
        // of 100000 never cuts the results.
        const SearchResults results = FindInMap(map, query, nullptr, 100000);
        for (const SearchHit& hit : results.hits) {
            found.emplace_back(hit.zoneIndex, hit.x, hit.y, hit.field);
        }
        // Comparing the tuple lists checks both which hits occur and their order by zone, location
        // iteration and field.
        EXPECT_EQ(found, expected) << typed;
    }
}
