/*
 * Tests reading map files into a Map: ParseMapText reads plain text, LoadMapFile reads a file
 * holding the stream Compressed or WriteMapText builds, and ReadMapText returns a file's text.
 * Each test builds documents from the helpers below, reads them and checks the resulting
 * locations, buildings, paths and portal ways, the messages passed to the callback, and the errors
 * thrown. A failed load must leave a map filled by FillExisting as it was, and loads through every
 * TextPipeShape must give the same map, messages and error as the default shape.
 */
#include "core/mapfile/MapFile.h"
#include "core/mapfile/MapFileError.h"
#include "core/model/MapClasses.h"
#include "support/MapFileSupport.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace orvelle;
using namespace orvelle::test;

namespace {

// The creation date is day, month, year, which ReadsTheMapHeader expects to read as 5 March 2010.
const std::string kHead = "<?xml version=\"1.0\" ?><MAP version=\"1.0\" creator=\"Haldenmoor\" "
                          "created=\"05.03.2010\">";
// The zone's name Alpha takes 5 of the text bytes counted against the limits in
// RefusesFilesBeyondTheLimits.
const std::string kZoneStart = "<ZONE txt=\"Alpha\" id=\"7\">";

// A document with one zone (id 7) holding the given elements.
std::string ZoneDocument(const std::string& elements, const std::string& tail = "") {
    // The tail comes after the zone closes and before MAP closes, so elements there stand outside
    // any zone.
    return kHead + kZoneStart + elements + "</ZONE>" + tail + "</MAP>";
}

struct Parsed {
    // The map a parse fills and the messages its callback collected, in the order they came.
    Map map;
    std::vector<std::string> messages;
};

std::unique_ptr<Parsed> Parse(const std::string& text) {
    auto parsed = std::make_unique<Parsed>();
    ParseMapText(text, parsed->map,
                 [&parsed](std::string_view message) { parsed->messages.emplace_back(message); });
    return parsed;
}

const Location& At(const Map& map, int x, int y, int zone = 0) {
    // zone is an index into the map's zone list, not a zone id.
    return *map.Zones()[zone].LocationAt(x, y);
}

// A map holding one zone and a date, to see that failed reads leave it alone.
void FillExisting(Map& map) {
    auto zone = std::make_unique<Zone>(&map);
    zone->SetId(99);
    zone->LocationAt(0, 0)->SetName("old");
    map.Zones().Add(std::move(zone));
    map.SetCreator("someone");
    map.SetCreated(Date::FromDays(1000));
}

// What a read error adds to its message: where the faulty part starts in the text, and inside a
// zone which one (from 1).
std::string Position(std::size_t offset, int zone = 0) {
    // Position(42, 1) gives " (text offset 42, zone 1)"; with zone 0 the zone is left out.
    return " (text offset " + std::to_string(offset) +
           (zone > 0 ? ", zone " + std::to_string(zone) : "") + ")";
}

// The position of the first part that starts with `at`.
std::string PositionOf(const std::string& text, const std::string& at, int zone = 0) {
    const std::size_t offset = text.find(at);
    // A part that is not found fails the test here instead of turning npos into an offset.
    EXPECT_NE(offset, std::string::npos) << at;
    return Position(offset, zone);
}

void ExpectUntouched(const Map& map) {
    // Checks every value FillExisting set: one zone with id 99, the name at 0/0, the creator and
    // the date.
    ASSERT_EQ(map.Zones().Count(), 1);
    EXPECT_EQ(map.Zones()[0].Id(), 99);
    EXPECT_EQ(At(map, 0, 0).Name(), "old");
    EXPECT_EQ(map.Creator(), "someone");
    EXPECT_EQ(map.Created(), Date::FromDays(1000));
}

} // namespace

TEST(MapFileRead, ReadsLocationAttributes) {
    // Each element string becomes the contents of zone 7 and check runs on location 5/5.
    struct Case {
        const char* elements;
        std::function<void(const Location&)> check;
    };
    const Case cases[] = {
        {"<L X=\"5\" Y=\"5\" t=\"a\"/>", [](auto& l) { EXPECT_EQ(l.Ground(), 7); }},
        {"<L X=\"5\" Y=\"5\" t=\"F\"/>", [](auto& l) { EXPECT_EQ(l.Ground(), 6); }},
        {"<L X=\"5\" Y=\"5\"/>",
         [](auto& l) {
             // Without t the ground is 7, the same as with the lowercase letter in the case
             // before; without i the update time is -1, and the road form is automatic.
             EXPECT_EQ(l.Ground(), 7);
             EXPECT_EQ(l.Updated(), -1);
             EXPECT_TRUE(l.AutoRoadForm());
         }},
        {"<L X=\"5\" Y=\"5\" t=\"E\" r=\"1\" rf=\"0\"/>",
         [](auto& l) {
             // r="1" gives a path, and rf="0" turns the automatic road form off.
             EXPECT_EQ(l.RoadType(), kRoadTypePath);
             EXPECT_FALSE(l.AutoRoadForm());
             EXPECT_EQ(l.RoadForm(), 0);
         }},
        {"<L X=\"5\" Y=\"5\" r=\"2\"/>",
         [](auto& l) {
             // r="2" alone leaves the road form automatic.
             EXPECT_EQ(l.RoadType(), kRoadTypeHighway);
             EXPECT_TRUE(l.AutoRoadForm());
         }},
        {"<L X=\"5\" Y=\"5\" r=\"3\" rf=\"300\"/>",
         [](auto& l) {
             // r="3" is no road type, so none is set, while rf keeps only its low byte: 300 & 0xFF
             // is 44.
             EXPECT_EQ(l.RoadType(), kRoadTypeNone);
             EXPECT_EQ(l.RoadForm(), 300 & 0xFF);
         }},
        {"<L X=\"5\" Y=\"5\" m=\"0\" mr=\"1\"/>", [](auto& l) { EXPECT_EQ(l.Monsters(), 0); }},
        {"<L X=\"5\" Y=\"5\" m=\"2\" mr=\"1\" mq=\"x\" ms=\"\"/>",
         [](auto& l) {
             // In the case before, level 0 keeps no monsters though mr is set; here level 2 keeps
             // them, mr sets bit 1, and mq and ms count by their presence, since their values are
             // not numbers.
             EXPECT_EQ(l.MonsterLevel(), 2);
             EXPECT_EQ(l.Monsters(), (1 << 1) | (1 << 10));
         }},
        {"<L X=\"5\" Y=\"5\" m=\"65538\" o=\"-65535\"/>",
         [](auto& l) {
             // Values wrap to 16 bits: 65538 - 65536 gives level 2, and -65535 + 65536 gives
             // radiation 1.
             EXPECT_EQ(l.MonsterLevel(), 2);
             EXPECT_EQ(l.Radiation(), 1);
         }},
        {"<L X=\"5\" Y=\"5\" s=\"8\"/>", [](auto& l) { EXPECT_EQ(l.Sign(), 8); }},
        {"<L X=\"5\" Y=\"5\" s=\"9\"/>", [](auto& l) { EXPECT_EQ(l.Sign(), 0); }},
        {"<L X=\"5\" Y=\"5\" k=\"1\" b=\"1\" u=\"1\" l=\"1\" q=\"1\" p=\"1\" x=\"1\" i=\"12\"/>",
         [](auto& l) {
             // In the two cases before, sign 8 is kept and 9 gives 0; here each of the seven flag
             // letters sets its flag with the value 1, and i sets the update time.
             EXPECT_TRUE(l.Has(LocationFlag::ClanTeleport) && l.Has(LocationFlag::Dome) &&
                         l.Has(LocationFlag::Unique) && l.Has(LocationFlag::Locked) &&
                         l.Has(LocationFlag::Quest) && l.Has(LocationFlag::Protected) &&
                         l.Has(LocationFlag::ExportMark));
             EXPECT_EQ(l.Updated(), 12);
         }},
        {"<L X=\"5\" Y=\"5\" k=\"2\" b=\"true\" u=\"yes\"/>",
         [](auto& l) {
             // The values 2, true and yes leave the flags unset.
             EXPECT_FALSE(l.Has(LocationFlag::ClanTeleport) || l.Has(LocationFlag::Dome) ||
                          l.Has(LocationFlag::Unique));
         }},
        {"<L X=\"5\" Y=\"5\" d=\"a\\nb\\\\n\"/>",
         [](auto& l) { EXPECT_EQ(l.Notes(), "a\r\nb\\\r\n"); }},
        {"<L X=\"5\" Y=\"5\" d=\"x &lt; y &amp; z\" n=\"say &quot;hi&quot;\"/>",
         [](auto& l) {
             // In the case before, each backslash n in d became CR LF, and a backslash in front of
             // the pair stayed a plain backslash; here references are decoded in d and n.
             EXPECT_EQ(l.Notes(), "x < y & z");
             EXPECT_EQ(l.Name(), "say \"hi\"");
         }},
        {"<L X=\"5\" Y=\"5\" n=\"Лагерь\" c=\"\xC0\"/>",
         [](auto& l) {
             // The UTF-8 name is stored in the single-byte form the tests use elsewhere, and a
             // clan that is not valid UTF-8 is read as empty.
             EXPECT_EQ(l.Name(), "\xCB\xE0\xE3\xE5\xF0\xFC");
             EXPECT_EQ(l.Clan(), ""); // not UTF-8
         }},
        // A second element for the same place adds flags, road and monsters, overwrites the rest.
        {"<L X=\"5\" Y=\"5\" t=\"A\" n=\"one\" b=\"1\" k=\"1\" r=\"2\" m=\"3\" mr=\"1\" s=\"4\"/>"
         "<L X=\"5\" Y=\"5\" t=\"B\" m=\"5\" mf=\"1\" s=\"0\"/>",
         [](auto& l) {
             // The second element's t and m overwrite ground and level, and the name and b flag
             // go; k, the road from r="2" and sign 4 stay although s="0", and the mr and mf bits
             // combine to 2 | 8.
             EXPECT_EQ(l.Ground(), 2);
             EXPECT_EQ(l.Name(), "");
             EXPECT_FALSE(l.Has(LocationFlag::Dome));
             EXPECT_TRUE(l.Has(LocationFlag::ClanTeleport));
             EXPECT_EQ(l.RoadType(), kRoadTypeHighway);
             EXPECT_EQ(l.MonsterLevel(), 5);
             EXPECT_EQ(l.Monsters(), (1 << 1) | (1 << 3));
             EXPECT_EQ(l.Sign(), 4);
         }},
        // An element with nothing but the terrain and update time still resets what one before set.
        {"<L X=\"5\" Y=\"5\" t=\"F\" i=\"7\"/>"
         "<L X=\"5\" Y=\"5\" t=\"A\" n=\"one\" b=\"1\" m=\"3\" mr=\"1\" o=\"4\" i=\"9\"/>"
         "<L X=\"5\" Y=\"5\" t=\"B\" i=\"2147483647\"/>",
         [](auto& l) {
             // The third element has only t and i, yet the name, dome, level and radiation of the
             // second are gone; an i of INT32_MAX still reads.
             EXPECT_EQ(l.Ground(), 2);
             EXPECT_EQ(l.Name(), "");
             EXPECT_FALSE(l.Has(LocationFlag::Dome));
             EXPECT_EQ(l.MonsterLevel(), 0);
             EXPECT_EQ(l.Radiation(), 0);
             EXPECT_EQ(l.Updated(), 2147483647);
         }},
        // Tolerated forms: single quotes, no blanks, references in numbers, repeated attributes.
        {"<L X='5'Y=\"&#53;\" t='H' i=\"1\" i=\"2\"/>",
         [](auto& l) {
             // X='5' with no blank before Y, and Y as the reference &#53;, still place the element
             // at 5/5; of the two i attributes the first counts.
             EXPECT_EQ(l.Ground(), 3);
             EXPECT_EQ(l.Updated(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        const auto parsed = Parse(ZoneDocument(c.elements));
        ASSERT_EQ(parsed->map.Zones().Count(), 1);
        c.check(At(parsed->map, 5, 5));
    }
}

namespace {

// Sets random values through every setter on some locations of the zone; texts are plain mostly,
// some need references or hold line breaks, some are Cyrillic.
void FillAtRandom(Zone& zone, std::mt19937& random, int locations) {
    // random() modulo n, a value from 0 to n - 1.
    const auto below = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    const char* const texts[] = {"",
                                 "Camp",
                                 "\xCB\xE0\xE3\xE5\xF0\xFC",
                                 "a \"quoted\" <b> & c",
                                 "line\r\nbreak",
                                 "back\\nslash",
                                 "tab\there",
                                 "x"};
    for (int i = 0; i < locations; ++i) {
        // Coordinates from -180 to 180 on both axes; a place can be drawn again, and a later pass
        // then overwrites it.
        Location& l = *zone.LocationAt(below(361) - 180, below(361) - 180);
        l.SetGround(static_cast<uint8_t>(below(kGroundCount)));
        // One in four keeps the unset update time -1, the rest take any 32-bit value.
        l.SetUpdated(below(4) == 0 ? -1 : static_cast<int32_t>(random()));
        if (below(3) == 0) {
            l.SetName(texts[below(8)]);
            l.SetClan(texts[below(8)]);
            l.SetNotes(texts[below(8)]);
        }
        if (below(3) == 0) {
            // Road types 0 to 2 and any road form byte.
            l.SetRoadType(static_cast<uint8_t>(below(3)));
            l.SetAutoRoadForm(below(2) == 0);
            l.SetRoadForm(static_cast<uint8_t>(below(256)));
        }
        if (below(3) == 0) {
            // Levels from -10 to 69, monsters below 2048 with bit 0 cleared, and any 16-bit
            // radiation.
            l.SetMonsterLevel(static_cast<int16_t>(below(80) - 10));
            l.SetMonsters(static_cast<uint16_t>(below(2048) & ~1));
            l.SetRadiation(static_cast<int16_t>(random()));
        }
        if (below(2) == 0) {
            // One random word gives each of the seven flags its own bit.
            const uint32_t flags = random();
            l.Set(LocationFlag::Unique, flags & 1);
            l.Set(LocationFlag::Locked, flags & 2);
            l.Set(LocationFlag::Dome, flags & 4);
            l.Set(LocationFlag::Quest, flags & 8);
            l.Set(LocationFlag::Protected, flags & 16);
            l.Set(LocationFlag::ClanTeleport, flags & 32);
            l.Set(LocationFlag::ExportMark, flags & 64);
            // Signs from 0 to 8, the values the reader keeps.
            l.SetSign(static_cast<uint8_t>(below(9)));
        }
    }
}

// Where two maps' locations differ, field by field, the first few.
std::vector<std::string> LocationDifferences(const Map& a, const Map& b) {
    // At most ten entries are collected; b is indexed with a's counts, so it needs at least as
    // many zones and locations, in the same order.
    std::vector<std::string> differences;
    for (int z = 0; z < a.Zones().Count() && differences.size() < 10; ++z) {
        const auto as = a.Zones()[z].Locations();
        const auto bs = b.Zones()[z].Locations();
        for (std::size_t i = 0; i < as.size() && differences.size() < 10; ++i) {
            const Location& l = as[i];
            const Location& m = bs[i];
            // The four-iterator std::equal also requires both lists to have the same length;
            // buildings match by kind, type code and name.
            const bool buildingsAlike =
                std::equal(l.Buildings().begin(), l.Buildings().end(), m.Buildings().begin(),
                           m.Buildings().end(), [](const Building& x, const Building& y) {
                               return x.Kind() == y.Kind() && x.TypeCode() == y.TypeCode() &&
                                      x.Name() == y.Name();
                           });
            // Besides Fields, names, clans, notes and buildings are compared one by one.
            if (!(l.Fields() == m.Fields()) || l.Name() != m.Name() || l.Clan() != m.Clan() ||
                l.Notes() != m.Notes() || !buildingsAlike) {
                differences.push_back("zone " + std::to_string(z) + " [" + std::to_string(l.X()) +
                                      "/" + std::to_string(l.Y()) + "]");
            }
        }
    }
    return differences;
}

} // namespace

// The reader takes elements written the way the program writes them the short way and leaves
// any other form to the scanner; both must give every location the same fields. A second blank
// after "<L" is a form only the scanner reads.
TEST(MapFileRead, ReadsLocationsAlikeTheShortWayAndThroughTheScanner) {
    // A fixed seed gives the same random map on every run.
    std::mt19937 random(77);
    Map source;
    // Add returns the new zone's index, which is used to reach it in the list.
    Zone& zone = source.Zones()[source.Zones().Add(std::make_unique<Zone>(&source))];
    zone.SetId(7);
    FillAtRandom(zone, random, 6000);
    // A building with type code 51 at 4/4 puts a B element in the text as well.
    Building& building =
        zone.LocationAt(4, 4)->MutableBuildings()[zone.LocationAt(4, 4)->MutableBuildings().Add(
            std::make_unique<Building>(KindFromTypeCode(51), 51))];
    building.SetName("Gate");
    std::string text = MapText(source);
    // More elements for places already read: a later element resets what an earlier one set,
    // texts included, which each way must do alike.
    Map overlay;
    Zone& later = overlay.Zones()[overlay.Zones().Add(std::make_unique<Zone>(&overlay))];
    // The overlay zone keeps its default id; only its L elements are used.
    FillAtRandom(later, random, 3000);
    const std::string laterText = MapText(overlay);
    std::string elements;
    for (std::size_t at = laterText.find("<L "); at != std::string::npos;
         at = laterText.find("<L ", at + 1)) {
        // An element runs from "<L " through the next "/>", hence the + 2.
        const std::size_t end = laterText.find("/>", at) + 2;
        // Every element that is more than the default one of its place, and some that are not.
        const std::string element = laterText.substr(at, end - at);
        // An element ending in t="E" i="-1" holds only its place's defaults; about one in 50 of
        // those is kept too.
        if (element.find(" t=\"E\" i=\"-1\"/>") == std::string::npos || random() % 50 == 0) {
            elements += element;
        }
    }
    // Inserted before the zone closes, so they come after all of the source's elements and reset
    // what those set.
    text.insert(text.find("</ZONE>"), elements);
    std::string scannerText;
    // Adds a blank after each "<L ", a form the short way does not take, so every location element
    // goes through the scanner.
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find("<L ", from);
        // With no "<L " left, the length is npos and the rest is copied; otherwise the copy runs
        // through "<L ".
        scannerText += text.substr(from, at == std::string::npos ? at : at + 3 - from);
        if (at == std::string::npos) {
            break;
        }
        scannerText += ' ';
        from = at + 3;
    }
    const auto quick = Parse(text);
    const auto scanned = Parse(scannerText);
    ASSERT_EQ(quick->map.Zones().Count(), 1);
    ASSERT_EQ(scanned->map.Zones().Count(), 1);
    // An empty list means both reads gave every location the same fields, texts and buildings.
    EXPECT_EQ(LocationDifferences(quick->map, scanned->map), std::vector<std::string>{});
}

TEST(MapFileRead, ReadsIntegersOfEveryLength) {
    // An update time whose text is not a 32-bit decimal, by range or by form, reads as -1, the
    // value with no i; case i goes to place i/0, so one document holds every case.
    const std::pair<std::string, int32_t> cases[] = {
        {"0", 0},
        {"7", 7},
        {"-1", -1},
        {"12345678", 12345678},
        {"-87654321", -87654321},
        {"123456789", 123456789},
        {"1262304000", 1262304000},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", -1},
        {"-2147483649", -1},
        {"99999999999", -1},
        {"+5", 5},
        {"007", 7},
        {"1e3", -1},
        {"", -1},
        {"12 ", -1},
        {"-", -1},
    };
    std::string elements;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        elements += "<L X=\"" + std::to_string(i) + "\" Y=\"0\" i=\"" + cases[i].first + "\"/>";
    }
    const auto parsed = Parse(ZoneDocument(elements));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(At(parsed->map, static_cast<int>(i), 0).Updated(), cases[i].second)
            << cases[i].first;
    }
}

TEST(MapFileRead, SkipsWhatHasNoPlace) {
    // Each element here must be skipped silently: an L or B before the first zone, places beyond
    // 180 either way, an L without X or with a word for Y, an L not closed with "/>" and what
    // follows it, a P outside a PATH, nested ZONE and PATH tags, an unknown tag, a commented-out
    // L, and a PATH and an L after the zone has closed.
    const auto parsed = Parse(
        kHead + "<L X=\"1\" Y=\"1\" t=\"A\"/><B X=\"1\" Y=\"1\" t=\"51\"/>" // no zone yet
                "<ZONE id=\"1\"><L X=\"181\" Y=\"0\" t=\"A\"/><L X=\"0\" Y=\"-181\" t=\"A\"/>"
                "<L Y=\"0\" t=\"A\"/><L X=\"0\" Y=\"zero\" t=\"A\"/><L X=\"2\" Y=\"2\" t=\"A\">"
                "<B X=\"200\" Y=\"0\" t=\"51\"/><P X=\"1\" Y=\"1\"/><ZONE/><PATH/>"
                "<UNKNOWN X=\"3\" Y=\"3\"/><!-- <L X=\"4\" Y=\"4\" t=\"A\"/> --></ZONE>"
                "<PATH txt=\"lost\"><P X=\"1\" Y=\"1\"/></PATH><L X=\"1\" Y=\"1\" t=\"A\"/></MAP>");
    // The nested ZONE/ adds no zone.
    ASSERT_EQ(parsed->map.Zones().Count(), 1);
    const Zone& zone = parsed->map.Zones()[0];
    EXPECT_EQ(zone.Paths().Count(), 0);
    // Every location keeps ground 0 and no buildings, so none of the skipped elements reached one.
    for (const Location& l : zone.Locations()) {
        ASSERT_EQ(l.Ground(), 0) << l.X() << "," << l.Y();
        ASSERT_TRUE(l.Buildings().Empty());
    }
}

TEST(MapFileRead, ReadsBuildingsAndPaths) {
    // A B belongs to its place whether it comes before or after the L, an unknown type code gives
    // kOther, a P with no blank between X and Y still counts, a point at X 400 is dropped, and an
    // empty PATH is kept.
    const auto parsed = Parse(ZoneDocument(
        "<B X=\"3\" Y=\"-2\" t=\"51\" n=\"Gate\"/><L X=\"3\" Y=\"-2\" t=\"A\"/>"
        "<B X=\"3\" Y=\"-2\" t=\"11\" n=\"Врата\"/><B X=\"4\" Y=\"4\" t=\"9999\"/>"
        "<PATH txt=\"Путь\"><P X=\"3\"Y=\"-2\"/><P X=\"4\" Y=\"-2\"/><P X=\"400\" Y=\"0\"/></PATH>"
        "<PATH txt=\"Empty\"></PATH>"));
    const Zone& zone = parsed->map.Zones()[0];
    const BuildingList& buildings = zone.LocationAt(3, -2)->Buildings();
    ASSERT_EQ(buildings.Count(), 2); // a B belongs to the place it names, wherever it stands
    EXPECT_EQ(buildings[0].TypeCode(), 51);
    EXPECT_EQ(buildings[0].Kind(), BuildingKind::kClanTeleport);
    EXPECT_EQ(buildings[0].Name(), "Gate");
    EXPECT_EQ(buildings[1].Kind(), BuildingKind::kPortal);
    EXPECT_EQ(buildings[1].Name(), "\xC2\xF0\xE0\xF2\xE0");
    // MaxKind is the greatest kind in the list, here kPortal over kClanTeleport.
    EXPECT_EQ(buildings.MaxKind(), BuildingKind::kPortal);
    EXPECT_EQ(zone.LocationAt(4, 4)->Buildings()[0].Kind(), BuildingKind::kOther);

    ASSERT_EQ(zone.Paths().Count(), 2);
    const AutopilotPath& path = zone.Paths()[0];
    EXPECT_EQ(path.Name(), "\xCF\xF3\xF2\xFC");
    ASSERT_EQ(path.Points().Count(), 2);
    // Points refer to the zone's own Location objects, compared by address.
    EXPECT_EQ(&path.Points()[0].Place(), zone.LocationAt(3, -2));
    EXPECT_EQ(&path.Points()[1].Place(), zone.LocationAt(4, -2));
    EXPECT_EQ(zone.Paths()[1].Points().Count(), 0);
}

TEST(MapFileRead, ReadsPortalWays) {
    // Two zones share id 7, so a PRT with dz 7 must go to the first of them.
    const std::string zones = "<ZONE txt=\"Alpha\" id=\"7\"></ZONE><ZONE txt=\"Beta\" id=\"8\">"
                              "</ZONE><ZONE txt=\"Twin\" id=\"7\"></ZONE>";
    const auto parsed =
        Parse(kHead + zones +
              "<PRT X=\"3\" Y=\"-2\" sz=\"7\" TX=\"10\" TY=\"11\" dz=\"8\" text=\"Hub &amp; \xC0\" "
              "cost=\"2.5\" sf=\"\xD0\" sp=\"10\"/>"
              "<PRT X=\"1\" Y=\"1\" sz=\"8\" TX=\"2\" TY=\"2\" dz=\"9\"/>"   // unknown target zone
              "<PRT X=\"1\" Y=\"1\" sz=\"6\" TX=\"2\" TY=\"2\" dz=\"7\"/>"   // unknown source zone
              "<PRT X=\"1\" Y=\"1\" sz=\"8\" TY=\"2\" dz=\"7\"/>"            // no TX: dropped
              "<PRT X=\"500\" Y=\"1\" sz=\"8\" TX=\"2\" TY=\"2\" dz=\"7\"/>" // outside: dropped
              "<PRT sz=\"8\" TX=\"-180\" TY=\"180\" dz=\"7\" cost=\"1,5\"/>" // X, Y default to 0
              "</MAP>");
    const Map& map = parsed->map;
    // The fixed text first, then the zones the way names.
    EXPECT_EQ(parsed->messages, (std::vector<std::string>{std::string(kUnknownZoneWayMessage) +
                                                              " (портал из зоны 8 в зону 9)",
                                                          UnknownZoneWayMessage(6, 7)}));
    ASSERT_EQ(map.Zones()[0].PortalWays().Count(), 1);
    const PortalWay& way = map.Zones()[0].PortalWays()[0];
    EXPECT_EQ(way.Source(), map.Zones()[0].LocationAt(3, -2));
    EXPECT_EQ(way.Target(), map.Zones()[1].LocationAt(10, 11));
    // The reference in text is decoded, while its other bytes, like those of sf, are kept as they
    // are.
    EXPECT_EQ(way.Text(), "Hub & \xC0");
    EXPECT_EQ(way.Cost(), 2.5f);
    EXPECT_EQ(way.ShareName(), "\xD0");
    EXPECT_EQ(way.SharePercent(), 10);

    ASSERT_EQ(map.Zones()[1].PortalWays().Count(), 1);
    const PortalWay& second = map.Zones()[1].PortalWays()[0];
    EXPECT_EQ(second.Source(), map.Zones()[1].LocationAt(0, 0));
    EXPECT_EQ(second.Target(), map.Zones()[0].LocationAt(-180, 180)); // the first zone with id 7
    // "1,5" is not a cost the reader takes, so the cost is 0.
    EXPECT_EQ(second.Cost(), 0.0f);
    // The second zone with id 7 gets no ways.
    EXPECT_EQ(map.Zones()[2].PortalWays().Count(), 0);
}

TEST(MapFileRead, ReadsTheMapHeader) {
    const struct {
        std::string text;
        std::string creator;
        std::optional<Date> created; // none: today
    } cases[] = {
        {ZoneDocument(""), "Haldenmoor", Date::FromYmd(2010, 3, 5)},
        {"<MAP creator=\"\xCA\xF2\xEE-\xF2\xEE\" created=\"31.02.2010\"></MAP>",
         "\xCA\xF2\xEE-\xF2\xEE", std::nullopt},
        {"<MAP></MAP>", "", std::nullopt},
        {"<ZONE id=\"1\"></ZONE>", "someone", Date::FromDays(1000)}, // no MAP: kept
    };
    // A MAP element sets the creator and the date: a missing creator gives "", and a missing or
    // impossible date such as 31.02 gives today; with no MAP element both stay as FillExisting set
    // them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Map map;
        FillExisting(map);
        ParseMapText(c.text, map);
        EXPECT_EQ(map.Creator(), c.creator);
        const Date today = Date::Today();
        EXPECT_EQ(map.Created(), c.created.value_or(today));
        // The zones are replaced in every case: with no ZONE in the text the filled zone goes and
        // none is left.
        EXPECT_EQ(map.Zones().Count(), c.text.find("ZONE") == std::string::npos ? 0 : 1);
    }
}

TEST(MapFileRead, LoadsFilesAndReplacesTheZones) {
    TempDir dir;
    const struct {
        std::string bytes;
        int zones;
    } cases[] = {
        {"", 0}, // an empty file
        {Compressed(ZoneDocument("<L X=\"0\" Y=\"0\" t=\"A\"/>"), 1), 1},
        {Compressed(ZoneDocument("")) + "trailing bytes", 1},
        {Compressed(ZoneDocument("") + std::string(1, '\0') + "<ZONE id=\"2\"></ZONE>"), 1},
    };
    // The decompressed text ends at the first NUL, so the zone behind it is never read, as
    // ReadMapText shows before the loop.
    WriteFileBytes(dir / "map.qmap", cases[3].bytes);
    EXPECT_EQ(ReadMapText(dir / "map.qmap").View(), ZoneDocument("")); // the text ends at NUL
    // An empty file gives no zones, Compressed with 1 gives another compression level, and bytes
    // after the stream are ignored; each load replaces the zone FillExisting made.
    for (const auto& c : cases) {
        WriteFileBytes(dir / "map.qmap", c.bytes);
        Map map;
        FillExisting(map);
        LoadMapFile(dir / "map.qmap", map);
        EXPECT_EQ(map.Zones().Count(), c.zones);
        if (c.zones > 0) {
            EXPECT_EQ(map.Zones()[0].Id(), 7);
            // A loaded zone must point back to the map it was loaded into.
            EXPECT_EQ(map.Zones()[0].ParentMap(), &map);
        }
    }
}

TEST(MapFileRead, ReadsPartsAcrossWindows) {
    // Parts longer than the reader's windows of decompressed text, and many that straddle them.
    const std::string longName(300'000, 'a');
    // The 700,000-dash comment hides an L that must not be read, and the name holds 300,000 bytes.
    std::string elements = "<!--" + std::string(700'000, '-') + "<L X=\"1\" Y=\"1\" t=\"A\"/>-->" +
                           "<L X=\"2\" Y=\"2\" t=\"B\" n=\"" + longName + "\"/>";
    for (int i = 0; i < 30'000; ++i) {
        // Y runs through -180 to 180 in turns of 361, so each place at X 3 is written about 83
        // times and the last write wins.
        elements += "<L X=\"3\" Y=\"" + std::to_string(i % 361 - 180) + "\" t=\"E\" i=\"" +
                    std::to_string(i) + "\"/>";
    }
    elements += "<L X='5' Y='5' t='C'/>";
    TempDir dir;
    // The PRT from zone 1, which does not exist, to zone 7 gives the one message expected below.
    WriteMapText(dir / "long.qmap", ZoneDocument(elements, "<PRT sz=\"1\" dz=\"7\"/>"));
    Map map;
    std::vector<std::string> messages;
    LoadMapFile(dir / "long.qmap", map,
                [&messages](std::string_view message) { messages.emplace_back(message); });
    EXPECT_EQ(At(map, 1, 1).Ground(), 0);
    EXPECT_EQ(At(map, 2, 2).Name(), longName);
    // Y is 180 where i % 361 is 360; the last such i below 30,000 is 82 * 361 + 360 = 29,962,
    // since 83 * 361 + 360 = 30,323 is too big.
    EXPECT_EQ(At(map, 3, 180).Updated(), 82 * 361 + 360); // the last i with Y 180
    // Single-quoted attributes after all the long parts must still be read.
    EXPECT_EQ(At(map, 5, 5).Ground(), 5);
    EXPECT_EQ(messages, std::vector<std::string>{UnknownZoneWayMessage(1, 7)});
}

TEST(MapFileRead, MessagesBeforeAFaultStillArrive) {
    TempDir dir;
    // The PRT names the unknown zone 1 and gives a message; the B in zone 2 after it has type x
    // and throws.
    const std::string document = ZoneDocument(
        "", "<PRT sz=\"1\" dz=\"7\"/><ZONE id=\"2\"><B X=\"0\" Y=\"0\" t=\"x\"/></ZONE>");
    WriteMapText(dir / "map.qmap", document);
    Map map;
    std::vector<std::string> messages;
    const auto collect = [&messages](std::string_view message) { messages.emplace_back(message); };
    EXPECT_THROW(LoadMapFile(dir / "map.qmap", map, collect), MapFileError);
    // The message sent before the fault has reached the callback.
    EXPECT_EQ(messages, std::vector<std::string>{UnknownZoneWayMessage(1, 7)});

    // A damaged stream fails before any of its text counts.
    messages.clear();
    std::string damaged = Compressed(document);
    // Flips one bit of the second-to-last byte of the stream.
    damaged[damaged.size() - 2] = static_cast<char>(damaged[damaged.size() - 2] ^ 1);
    WriteFileBytes(dir / "map.qmap", damaged);
    EXPECT_THROW(LoadMapFile(dir / "map.qmap", map, collect), MapFileError);
    // This time the load fails before any text is parsed, so no message is sent.
    EXPECT_TRUE(messages.empty());
}

TEST(MapFileRead, FailedReadsLeaveTheMapAsItWas) {
    TempDir dir;
    const std::string stream = Compressed(ZoneDocument("<L X=\"0\" Y=\"0\" t=\"A\"/>"));
    std::string damaged = stream;
    // Flips one bit in the middle of the stream.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x20);
    const std::string badY =
        ZoneDocument("<L X=\"1\" Y=\"1\" t=\"A\"/><B X=\"1\" Y=\"y\" t=\"1\"/>");
    // A B without t reads its type as empty text and throws.
    const std::string noType = ZoneDocument("<B X=\"1\" Y=\"1\"/>");
    const std::string badX = ZoneDocument("<PATH txt=\"r\"><P X=\"1.5\" Y=\"2\"/></PATH>");
    const std::string referenceY =
        ZoneDocument("<PATH txt=\"r\"><P X=\"1\" Y=\"2\"/></PATH>",
                     "<ZONE id=\"3\"><PATH txt=\"s\"><P X=\"1\" Y=\"&#x41;\"/></PATH></ZONE>");
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"<MAP></MAP>", "Error"},
        {stream.substr(0, stream.size() - 3), "Error"}, // truncated
        {damaged, "Error"},
        {Compressed(badY), "'y' is not a valid integer value" + PositionOf(badY, "<B", 1)},
        {Compressed(noType), "'' is not a valid integer value" + PositionOf(noType, "<B", 1)},
        {Compressed(badX), "'1.5' is not a valid integer value" + PositionOf(badX, "<P X", 1)},
        {Compressed(referenceY),
         "'A' is not a valid integer value" + PositionOf(referenceY, "<P X=\"1\" Y=\"&", 2)},
    };
    // Uncompressed text and a cut or damaged stream give the bare message "Error"; a fault in the
    // text gives the bad value, the offset of its element and its zone, counted from 1.
    for (const auto& c : cases) {
        WriteFileBytes(dir / "map.qmap", c.bytes);
        Map map;
        FillExisting(map);
        try {
            LoadMapFile(dir / "map.qmap", map);
            // Reaching this line means the load did not throw.
            ADD_FAILURE() << "no error, expected " << c.message;
        } catch (const MapFileError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        // Whatever the fault, the map keeps all that FillExisting set.
        ExpectUntouched(map);
    }

    Map map;
    FillExisting(map);
    const std::filesystem::path missing = dir / "missing.qmap";
    try {
        LoadMapFile(missing, map);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const MapFileError& error) {
        // A missing file gives the path in quotes, then the system's reason.
        EXPECT_EQ(error.what(),
                  "Cannot open file \"" + missing.string() + "\". No such file or directory");
    }
    ExpectUntouched(map);
}

// Only a regular file is read: a FIFO would wait for a writer for ever and a device could give
// bytes for ever. Both readers say so at once, naming the file.
TEST(MapFileRead, RefusesWhatIsNotARegularFileWithoutWaiting) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.qmap");
    // mkfifo makes a named pipe, and the symlink reaches it by a relative name, so the check must
    // follow the link.
    ASSERT_EQ(mkfifo((dir / "pipe.qmap").c_str(), 0644), 0);
    std::filesystem::create_symlink("pipe.qmap", dir / "to-pipe.qmap");
    const struct {
        std::filesystem::path name;
        std::string reason;
    } cases[] = {
        {dir / "pipe.qmap", "Not a regular file"},
        {dir / "to-pipe.qmap", "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
        {dir / "folder.qmap", "Is a directory"},
    };
    // Each case goes through LoadMapFile and ReadMapText; both must give the same message, and the
    // load must leave the map as it was.
    for (const auto& c : cases) {
        const std::string expected = "Cannot open file \"" + c.name.string() + "\". " + c.reason;
        Map map;
        FillExisting(map);
        try {
            LoadMapFile(c.name, map);
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const MapFileError& error) {
            EXPECT_EQ(error.what(), expected);
        }
        ExpectUntouched(map);
        try {
            ReadMapText(c.name);
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const MapFileError& error) {
            EXPECT_EQ(error.what(), expected);
        }
    }
}

TEST(MapFileRead, RefusesFilesBeyondTheLimits) {
    TempDir dir;
    const std::filesystem::path file = dir / "map.qmap";
    // 5 << 20 is 5 MiB of blanks, used as text between tags, inside a comment and inside an
    // attribute value.
    const std::string huge(5 << 20, ' '); // past the 4 MiB that one part may take
    const std::string tooLong =
        "a tag, text or comment in it is longer than 4 MiB, the most a map file may hold in one";
    // Only three limits change; the others keep their defaults.
    MapFileLimits small;
    small.zones = 2;
    small.elements = 3;
    small.textBytes = 10; // "Alpha", the zone's name, takes 5 of them
    const std::string zone = "<ZONE id=\"1\"></ZONE>";
    const std::string building = "<B X=\"0\" Y=\"0\" t=\"1\"/>";
    const std::string point = "<P X=\"0\" Y=\"0\"/>";
    // Buildings, paths, path points and portal ways all count against the one elements limit.
    const std::string tooMany = "it holds more than 3 buildings, paths, path points and portal "
                                "ways, the most a map may have";
    // The huge parts begin right after the zone opens, so their errors give this offset and zone
    // 1.
    const std::size_t elementsAt = kHead.size() + kZoneStart.size();
    // The third zone exceeds 2, and the error gives its offset with no zone number.
    const std::string threeZones = kHead + zone + zone + zone + "</MAP>";
    const std::string fourPoints =
        ZoneDocument(building + "<PATH txt=\"\">" + point + point + "</PATH>");
    // Four PRT elements outside the zones exceed 3, and the error for the fourth has no zone
    // number.
    const std::string fourWays = ZoneDocument("", "<PRT/><PRT/><PRT/><PRT/>");
    // 3 + 3 + the 5 of Alpha is 11 bytes, one over 10; the name 12345 with Alpha fills exactly 10.
    const std::string longTexts = ZoneDocument("<L X=\"0\" Y=\"0\" n=\"123\" c=\"456\"/>");
    const struct {
        std::string text;
        MapFileLimits limits;
        std::string message; // empty: read without an error
    } cases[] = {
        {ZoneDocument(huge), {}, tooLong + Position(elementsAt, 1)},
        {ZoneDocument("<!--" + huge + "-->"), {}, tooLong + Position(elementsAt, 1)},
        {ZoneDocument("<L X=\"0\" Y=\"0\" n=\"" + huge + "\"/>"),
         {},
         tooLong + Position(elementsAt, 1)},
        {kHead + zone + zone + "</MAP>", small, ""},
        {threeZones, small,
         "it holds more than 2 zones, the most a map may have" +
             Position(threeZones.rfind("<ZONE"))},
        {ZoneDocument(building + "<PATH txt=\"\">" + point + "</PATH>"), small, ""},
        {fourPoints, small, tooMany + Position(fourPoints.rfind(point), 1)},
        {fourWays, small, tooMany + Position(fourWays.rfind("<PRT"))},
        {ZoneDocument("<L X=\"0\" Y=\"0\" n=\"12345\"/>"), small, ""},
        {longTexts, small,
         "its names, notes and other texts take more than 10 bytes, the most a map may hold" +
             PositionOf(longTexts, "<L", 1)},
    };
    // A load error is prefixed with "Cannot read file" and the quoted path; an empty expected
    // message means the load must succeed.
    for (const auto& c : cases) {
        WriteMapText(file, c.text);
        Map map;
        FillExisting(map);
        try {
            LoadMapFile(file, map, {}, c.limits);
            EXPECT_EQ(c.message, "") << "no error";
        } catch (const MapFileError& error) {
            EXPECT_EQ(error.what(), "Cannot read file \"" + file.string() + "\": " + c.message);
            // Only a failed load is checked for an untouched map.
            ExpectUntouched(map);
        }
    }
}

namespace {

// What loading a file gave: the text the map saves as and the messages, or the error.
struct LoadOutcome {
    // text is MapText of the loaded map and stays empty when the load threw; error stays empty
    // when it did not.
    std::string text;
    std::vector<std::string> messages;
    std::string error;

    // The defaulted equality compares text, messages and error, so two loads match only when all
    // three do.
    bool operator==(const LoadOutcome&) const = default;
};

LoadOutcome LoadWith(const std::filesystem::path& file, const TextPipeShape& shape,
                     const MapFileLimits& limits = {}) {
    // Each call loads into a fresh map.
    LoadOutcome outcome;
    Map map;
    try {
        LoadMapFile(
            file, map,
            [&outcome](std::string_view message) { outcome.messages.emplace_back(message); },
            limits, shape);
        outcome.text = MapText(map);
    } catch (const MapFileError& error) {
        outcome.error = error.what();
    }
    return outcome;
}

// Inflating on a thread of its own or on the reader's, in chunks of every size down to a byte,
// with carried text in front of the next chunk or in a window of its own.
std::vector<TextPipeShape> PipeShapes() {
    // {} is the default shape the other results are compared with; designated fields leave the
    // rest at their defaults.
    return {
        {},
        {.ownThread = false},
        {.chunkBytes = 1, .chunks = 3, .carryBytes = 0, .ownThread = false},
        {.chunkBytes = 7, .chunks = 3, .carryBytes = 5},
        {.chunkBytes = 61, .chunks = 4, .carryBytes = 200},
        {.chunkBytes = 4096, .chunks = 3, .carryBytes = 64},
    };
}

std::string ShapeName(const TextPipeShape& shape) {
    // Describes a shape in failure output.
    return std::to_string(shape.chunkBytes) + " bytes, carry " + std::to_string(shape.carryBytes) +
           (shape.ownThread ? ", threaded" : ", one thread");
}

// Every kind of part, with long ones, references, odd markup and a message.
std::string MixedDocument() {
    // A 3000-dash comment, a processing instruction and a CDATA section whose L must not be read.
    std::string elements = "<!--" + std::string(3000, '-') + "--><?pi x?><![CDATA[<L X=\"9\"/>]]>";
    for (int i = 0; i < 600; ++i) {
        // 600 places on a 40 by 15 grid, X from -20 to 19 and Y from 0 to 14, with terrain letters
        // in turn and update times from 1262304000 upward.
        elements += "<L X=\"" + std::to_string(i % 40 - 20) + "\" Y=\"" + std::to_string(i / 40) +
                    "\" t=\"" + "ABCDE"[i % 5] + "\" i=\"" + std::to_string(1262304000 + i) +
                    "\"/>";
        if (i % 7 == 0) {
            // Every seventh turn adds an element with a single-quoted X, an unquoted Y,
            // references, a tab, a backslash n and monster values.
            elements += "<L X='" + std::to_string(i % 9) +
                        "' Y=-3 t=\"F\" n=\"a&amp;b&#x41;\tc\" " +
                        "mr=\"1\" m=\"4\" d=\"x\\ny\" o=\"-5\"/>";
        }
    }
    // A 2500-byte name.
    elements += "<L X=\"1\" Y=\"1\" n=\"" + std::string(2500, 'n') + "\"/>";
    elements += "<B X=\"1\" Y=\"1\" t=\"51\" n=\"mine\"/><PATH txt=\"p\"><P X=\"0\" Y=\"0\"/>" +
                std::string("<P X=\"1\" Y=\"1\"/></PATH>text between<L X=\"2\" Y=\"2\" t=\"B");
    // The tail adds zone 8, a PRT from zone 7 to zone 8, and one from the unknown zone 1, which
    // gives the one message every load expects.
    return ZoneDocument(elements + "\" r=\"2\"/>",
                        "<ZONE id=\"8\"><L X=\"0\" Y=\"0\" t=\"C\"/></ZONE><PRT X=\"1\" Y=\"1\" "
                        "sz=\"7\" TX=\"0\" TY=\"0\" dz=\"8\" text=\"t\"/><PRT sz=\"1\" dz=\"7\"/>");
}

} // namespace

TEST(MapFileRead, EveryPipeShapeReadsTheSame) {
    TempDir dir;
    const std::string mixed = MixedDocument();
    std::string damaged = Compressed(mixed);
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x20);
    std::string badCheck = Compressed(mixed);
    // Flips one bit of the second-to-last byte.
    badCheck[badCheck.size() - 2] = static_cast<char>(badCheck[badCheck.size() - 2] ^ 1);
    // A message comes before the fault in zone 2.
    const std::string faulty = ZoneDocument("<L X=\"1\" Y=\"1\" t=\"A\"/>", "<PRT sz=\"1\"/>") +
                               "<ZONE id=\"2\"><B X=\"1\" Y=\"y\" t=\"1\"/></ZONE>";
    // A fault behind many windows of the small shapes.
    const std::string lateFault = mixed.substr(0, mixed.size() - 6) +
                                  "<ZONE id=\"9\"><B X=\"1\" Y=\"y\" t=\"1\"/></ZONE></MAP>";
    const struct {
        const char* name;
        std::string bytes;
        std::string error; // empty: read without an error
    } files[] = {
        {"mixed", Compressed(mixed), ""},
        {"mixed at level 9", Compressed(mixed, 9), ""},
        {"ended by NUL", Compressed(mixed + std::string(1, '\0') + "<ZONE id=\"3\">"), ""},
        {"damaged", damaged, "Error"},
        {"bad check value", badCheck, "Error"},
        {"cut short", Compressed(mixed).substr(0, 3000), "Error"},
        {"a fault in the text", Compressed(faulty),
         "'y' is not a valid integer value" + PositionOf(faulty, "<B", 2)},
        {"a late fault", Compressed(lateFault),
         "'y' is not a valid integer value" + PositionOf(lateFault, "<B X=\"1\" Y=\"y", 3)},
    };
    // Each file is loaded first with the default shape, and every other shape must match that
    // outcome in text, messages and error.
    for (const auto& file : files) {
        const std::filesystem::path path = dir / "map.qmap";
        WriteFileBytes(path, file.bytes);
        const LoadOutcome expected = LoadWith(path, {});
        EXPECT_EQ(expected.error, file.error) << file.name;
        // A file that reads must also match ParseMapText of the plain text, even the one with a
        // NUL and a zone behind it, since the text ends at the NUL.
        if (file.error.empty()) {
            Map parsed;
            ParseMapText(mixed, parsed);
            EXPECT_EQ(expected.text, MapText(parsed)) << file.name;
            EXPECT_EQ(expected.messages, std::vector<std::string>{UnknownZoneWayMessage(1, 7)})
                << file.name;
        }
        for (const TextPipeShape& shape : PipeShapes()) {
            EXPECT_TRUE(LoadWith(path, shape) == expected) << file.name << ", " << ShapeName(shape);
        }
    }

    Map demo;
    // The demo map is loaded once the default way; two more shapes must give its text and no
    // message.
    LoadMapFile(ORVELLE_DEMO_MAP, demo);
    for (const TextPipeShape& shape :
         {TextPipeShape{.ownThread = false}, TextPipeShape{.chunkBytes = 1000, .carryBytes = 50}}) {
        EXPECT_TRUE(LoadWith(ORVELLE_DEMO_MAP, shape) == (LoadOutcome{MapText(demo), {}, ""}))
            << ShapeName(shape);
    }
}

// A part of the most bytes allowed is read wherever chunks end, one byte more is refused.
TEST(MapFileRead, EveryPipeShapeRefusesTheSameParts) {
    TempDir dir;
    MapFileLimits limits;
    limits.partBytes = 100;
    // 4 + 93 + 3 = 100 bytes, exactly partBytes; tooLong has one dash more.
    const std::string longest = "<!--" + std::string(93, '-') + "-->";
    const std::string tooLong = "<!--" + std::string(94, '-') + "-->";
    const std::string refused = "Cannot read file \"" + (dir / "map.qmap").string() +
                                "\": a tag, text or comment in it is longer than 100 bytes, the "
                                "most a map file may hold in one";
    const struct {
        std::string text;
        std::string refusedPart; // empty: read
    } cases[] = {
        {ZoneDocument(longest + "<L X=\"0\" Y=\"0\" t=\"A\"/>" + longest), ""},
        {ZoneDocument("<L X=\"0\" Y=\"0\" t=\"A\"/>" + tooLong), tooLong},
        {ZoneDocument("<B X=\"0\" Y=\"0\" t=\"1\" n=\"" + std::string(73, 'n') + "\"/>"), ""},
        {ZoneDocument("<B X=\"0\" Y=\"0\" t=\"1\" n=\"" + std::string(74, 'n') + "\"/>"), "<B"},
    };
    // The B with 73 n's is 24 bytes before the name and 3 after, 100 in all; with 74 it is 101 and
    // refused at its "<B".
    for (const auto& c : cases) {
        WriteMapText(dir / "map.qmap", c.text);
        const std::string expected =
            c.refusedPart.empty() ? "" : refused + PositionOf(c.text, c.refusedPart, 1);
        for (const TextPipeShape& shape : PipeShapes()) {
            const LoadOutcome outcome = LoadWith(dir / "map.qmap", shape, limits);
            EXPECT_EQ(outcome.error, expected) << c.text << ", " << ShapeName(shape);
        }
    }
}
