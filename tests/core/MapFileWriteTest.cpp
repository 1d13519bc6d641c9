/*
 * Checks the map writer in two ways. WriteMap renders a Map into an in-memory sink so its text can
 * be compared directly. SaveMapFile runs the same document through compression into a file, which
 * LoadMapFile, ReadMapFileText or ReadFileBytes then check. The cases cover the element layout of
 * a full save, escaping of texts, the export mode that writes only marked locations,
 * byte-identical round trips, every byte value in texts, every pipe shape, and failures that must
 * leave an existing file as it was. FillExampleMap builds the example map that several tests
 * compare against.
 */
#include "core/mapfile/MapFile.h"
#include "core/mapfile/MapFileError.h"
#include "core/mapfile/ReplacingFile.h"
#include "core/mapfile/StringSink.h"
#include "core/model/MapClasses.h"
#include "support/MapFileSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

using namespace orvelle;
using namespace orvelle::test;

namespace {

// Start of every document for a map whose creation date is the one FillExampleMap sets; tests
// append the zone and way elements after it.
const std::string kHead = "<?xml version=\"1.0\" ?><MAP version=\"1.0\" creator=\"Haldenmoor\" "
                          "created=\"05.03.2010\">";

// Renders into memory rather than a file, so the plain XML text can be searched without inflating
// anything; the mode defaults to a full save.
std::string Document(const Map& map, SaveMode mode = SaveMode::Full) {
    StringSink sink;
    WriteMap(map, sink, mode);
    return sink.Text();
}

Zone& AddZone(Map& map, std::string_view name, int id) {
    auto zone = std::make_unique<Zone>(&map);
    zone->SetName(name);
    zone->SetId(id);
    // The reference is taken before the unique_ptr is moved into the zone list, because zone is
    // empty after the move; the Zone object itself does not move, so the reference stays valid.
    Zone& added = *zone;
    map.Zones().Add(std::move(zone));
    return added;
}

void AddBuilding(Location& location, int32_t type, std::string_view name) {
    // The building's kind is derived from the same type code that is stored with it.
    auto building = std::make_unique<Building>(KindFromTypeCode(type), type);
    building->SetName(name);
    location.MutableBuildings().Add(std::move(building));
}

// Builds a portal way from source, a location of from, to target, which may lie in another zone;
// from's way list owns it.
void AddWay(Zone& from, Location& source, Location& target, std::string_view text, float cost,
            std::string_view shareName, int percent) {
    auto way = std::make_unique<PortalWay>(from);
    way->SetSource(&source);
    way->SetTarget(&target);
    way->SetText(text);
    way->SetCost(cost);
    way->SetShareName(shareName);
    way->SetSharePercent(percent);
    from.PortalWays().Add(std::move(way));
}

// The map of the format's examples: zone Alpha (7) with a camp, a trail, a building, a route and
// a portal way.
void FillExampleMap(Map& map) {
    map.SetCreated(*Date::FromYmd(2010, 3, 5));
    Zone& zone = AddZone(map, "Alpha", 7);
    Location& camp = *zone.LocationAt(3, -2);
    camp.SetGround(GroundCode::kGrass);
    camp.SetName("Camp");
    camp.Set(LocationFlag::Dome, true);
    camp.SetRoadType(kRoadTypeHighway);
    camp.SetMonsterLevel(4);
    // Two monster bits are set; the writer emits them as two separate attributes, mr and mf, each
    // "1".
    camp.SetMonsters((1 << 1) | (1 << 3));
    camp.Set(LocationFlag::ExportMark, true);
    camp.SetSign(5);
    // CRLF in the notes is expected back as the two characters backslash and n in the d attribute.
    camp.SetNotes("a\r\nb");
    camp.SetUpdated(1262304000);
    AddBuilding(camp, 51, "Gate");
    Location& trail = *zone.LocationAt(4, -2);
    trail.SetGround(GroundCode::kLoam);
    trail.SetRoadType(kRoadTypePath);
    // With the automatic form off, the manual form 0x02 | 0x20 = 34 is written as rf="34"; the
    // camp, whose form is automatic, gets no rf attribute.
    trail.SetAutoRoadForm(false);
    trail.SetRoadForm(0x02 | 0x20);
    auto route = std::make_unique<AutopilotPath>("Route");
    route->Points().Add(std::make_unique<PathPoint>(camp));
    route->Points().Add(std::make_unique<PathPoint>(trail));
    zone.Paths().Add(std::move(route));
    // The target (10, 10) holds no data of its own; the way names it by coordinates TX and TY,
    // with dz the zone id 7.
    AddWay(zone, camp, *zone.LocationAt(10, 10), "Hub", 2.5f, "Ramblers", 10);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(MapFileWrite, WritesANewMap) {
    TempDir dir;
    Map map;
    ASSERT_TRUE(SaveMapFile(map, dir / "new.qmap"));
    const std::string bytes = ReadFileBytes(dir / "new.qmap");
    ASSERT_GE(bytes.size(), 2u);
    // A saved file starts with the same two header bytes as the level-one streams checked in the
    // zlib tests.
    EXPECT_EQ(bytes.substr(0, 2), "\x78\x01");
    // An empty map has no zones, so the document is only the header, carrying a default Map's
    // creation value, followed by the closing tag.
    EXPECT_EQ(Decompressed(bytes), "<?xml version=\"1.0\" ?><MAP version=\"1.0\" "
                                   "creator=\"Haldenmoor\" created=\"30.12.1899\"></MAP>");
}

TEST(MapFileWrite, WritesTheExampleElements) {
    Map map;
    FillExampleMap(map);
    const std::string text = Document(map);
    // Fragments in file order: the zone's first two locations, the camp with its neighbours and
    // building, the trail, and the last location followed by the path, the zone's end and the
    // portal way, which stands outside its zone.
    const std::string expected[] = {
        kHead + "<ZONE txt=\"Alpha\" id=\"7\"><L X=\"-180\" Y=\"-180\" t=\"E\" i=\"-1\"/>"
                "<L X=\"-180\" Y=\"-179\" t=\"E\" i=\"-1\"/>",
        "<L X=\"3\" Y=\"-3\" t=\"E\" i=\"-1\"/>"
        "<L X=\"3\" Y=\"-2\" t=\"A\" n=\"Camp\" b=\"1\" r=\"2\" m=\"4\" mr=\"1\" mf=\"1\" x=\"1\" "
        "s=\"5\" d=\"a\\nb\" i=\"1262304000\"/><B X=\"3\" Y=\"-2\" t=\"51\" n=\"Gate\"/>"
        "<L X=\"3\" Y=\"-1\" t=\"E\" i=\"-1\"/>",
        "<L X=\"4\" Y=\"-2\" t=\"B\" r=\"1\" rf=\"34\" i=\"-1\"/>",
        "<L X=\"180\" Y=\"180\" t=\"E\" i=\"-1\"/><PATH txt=\"Route\"><P X=\"3\"Y=\"-2\"/>"
        "<P X=\"4\"Y=\"-2\"/></PATH></ZONE><PRT X=\"3\" Y=\"-2\" sz=\"7\" TX=\"10\" TY=\"10\" "
        "dz=\"7\" text=\"Hub\" cost=\"2.5\" sf=\"Ramblers\" sp=\"10\"/></MAP>",
    };
    for (const std::string& part : expected) {
        EXPECT_TRUE(Contains(text, part)) << part;
    }
    // Portal ways come after all zones, and the document ends right after them.
    EXPECT_TRUE(text.ends_with(expected[3]));
    // Counting "<L " proves that a full save writes one element per location, empty ones included
    // as t="E" i="-1". Locations run by X, with Y going from -180 to 180 fastest.
    std::size_t elements = 0;
    for (std::size_t at = text.find("<L "); at != std::string::npos;
         at = text.find("<L ", at + 1)) {
        ++elements;
    }
    EXPECT_EQ(elements, std::size_t{Zone::kLocationCount});
}

TEST(MapFileWrite, EncodesAndEscapesTexts) {
    Map map;
    Zone& zone = AddZone(map, "\xC7\xEE\xED\xE0 <1> & \"2\"", -3); // Зона, raw
    Location& l = *zone.LocationAt(0, 0);
    l.SetName("\xCB\xE0\xE3\xE5\xF0\xFC \"A\""); // Лагерь, as UTF-8
    l.SetClan("A&B");
    // Only the CRLF pair becomes backslash-n; the lone CR and the trailing LF are expected raw in
    // the attribute, while < and & become entities.
    l.SetNotes("x < y & z\r\nnext\rline\n");
    l.SetGround(GroundCode::kNotExists);
    // Road type 3 and the nonexistent ground both come out as empty attribute values, r="" and
    // t="".
    l.SetRoadType(3);
    l.SetMonsterLevel(-2);
    l.SetMonsters(1 << 10);
    l.SetRadiation(-7);
    l.Set(LocationFlag::Unique, true);
    l.Set(LocationFlag::Locked, true);
    l.Set(LocationFlag::Quest, true);
    l.Set(LocationFlag::Protected, true);
    l.Set(LocationFlag::ClanTeleport, true);
    // An empty building name is still written, as n="".
    AddBuilding(l, 161, "");
    zone.Paths().Add(std::make_unique<AutopilotPath>("\xCF\xF3\xF2\xFC\r\n<2>"));
    // A way from the location to itself with cost 0.1f; as a double that float is
    // 0.10000000149011612, and 15 significant digits give the expected "0.100000001490116".
    AddWay(zone, l, l, "\xD5\xE0\xE1 & <", 0.1f, "\xC4\xEE\xEB\xFF \"", -5);
    const std::string text = Document(map);
    const std::string expected[] = {
        "<ZONE txt=\"\xC7\xEE\xED\xE0 &lt;1&gt; &amp; &quot;2&quot;\" id=\"-3\">",
        "<L X=\"0\" Y=\"0\" t=\"\" n=\"Лагерь &quot;A&quot;\" c=\"A&amp;B\" k=\"1\" r=\"\" "
        "m=\"-2\" "
        "mq=\"1\" o=\"-7\" u=\"1\" l=\"1\" q=\"1\" p=\"1\" d=\"x &lt; y &amp; z\\nnext\rline\n\" "
        "i=\"-1\"/><B X=\"0\" Y=\"0\" t=\"161\" n=\"\"/>",
        "<PATH txt=\"Путь\\n&lt;2&gt;\"></PATH>",
        "<PRT X=\"0\" Y=\"0\" sz=\"-3\" TX=\"0\" TY=\"0\" dz=\"-3\" text=\"\xD5\xE0\xE1 &amp; "
        "&lt;\" "
        "cost=\"0.100000001490116\" sf=\"\xC4\xEE\xEB\xFF &quot;\" sp=\"-5\"/>",
    };
    for (const std::string& part : expected) {
        EXPECT_TRUE(Contains(text, part)) << part;
    }
}

TEST(MapFileWrite, ExportsMarkedLocationsOnly) {
    Map map;
    FillExampleMap(map);
    Zone& beta = AddZone(map, "Beta", 8);
    // Beta's way points back into Alpha at (1, 1), an unmarked location, so sz is 8 while dz is 7.
    AddWay(beta, *beta.LocationAt(0, 0), *map.Zones()[0].LocationAt(1, 1), "Back", 0, "", 0);

    const std::string way1 = "<PRT X=\"3\" Y=\"-2\" sz=\"7\" TX=\"10\" TY=\"10\" dz=\"7\" "
                             "text=\"Hub\" cost=\"2.5\" sf=\"Ramblers\" sp=\"10\"/>";
    const std::string way2 = "<PRT X=\"0\" Y=\"0\" sz=\"8\" TX=\"1\" TY=\"1\" dz=\"7\" "
                             "text=\"Back\" cost=\"0\" sf=\"\" sp=\"0\"/>";
    // Export mode writes every zone and every portal way, but locations only where ExportMark is
    // set, together with their buildings; the trail and the Route path are left out.
    EXPECT_EQ(Document(map, SaveMode::ExportOnly),
              kHead +
                  "<ZONE txt=\"Alpha\" id=\"7\"><L X=\"3\" Y=\"-2\" t=\"A\" n=\"Camp\" b=\"1\" "
                  "r=\"2\" m=\"4\" mr=\"1\" mf=\"1\" x=\"1\" s=\"5\" d=\"a\\nb\" "
                  "i=\"1262304000\"/><B X=\"3\" Y=\"-2\" t=\"51\" n=\"Gate\"/></ZONE>"
                  "<ZONE txt=\"Beta\" id=\"8\"></ZONE>" +
                  way1 + way2 + "</MAP>");

    // With the mark cleared no location qualifies, and both zones come out empty, yet both ways
    // are still written.
    map.Zones()[0].LocationAt(3, -2)->Set(LocationFlag::ExportMark, false);
    TempDir dir;
    SaveMapFile(map, dir / "out.xmap", SaveMode::ExportOnly);
    EXPECT_EQ(ReadMapFileText(dir / "out.xmap"),
              kHead + "<ZONE txt=\"Alpha\" id=\"7\"></ZONE><ZONE txt=\"Beta\" id=\"8\"></ZONE>" +
                  way1 + way2 + "</MAP>");

    // Read back, an export gives all zones and ways, the marked data and defaults elsewhere.
    map.Zones()[0].LocationAt(3, -2)->Set(LocationFlag::ExportMark, true);
    SaveMapFile(map, dir / "out.xmap", SaveMode::ExportOnly);
    Map read;
    LoadMapFile(dir / "out.xmap", read);
    ASSERT_EQ(read.Zones().Count(), 2);
    const Zone& alpha = read.Zones()[0];
    EXPECT_EQ(alpha.LocationAt(3, -2)->Name(), "Camp");
    EXPECT_EQ(alpha.LocationAt(3, -2)->Buildings().Count(), 1);
    // The trail was not marked, so its road comes back as the default.
    EXPECT_EQ(alpha.LocationAt(4, -2)->RoadType(), kRoadTypeNone);
    // Paths are not part of an export.
    EXPECT_EQ(alpha.Paths().Count(), 0);
    EXPECT_EQ(alpha.PortalWays().Count(), 1);
    EXPECT_EQ(read.Zones()[1].PortalWays().Count(), 1);
}

TEST(MapFileWrite, SavingReadingAndSavingAgainGivesTheSameBytes) {
    TempDir dir;
    Map map;
    FillExampleMap(map);
    Zone& beta = AddZone(map, "\xC1\xE5\xF2\xE0", 8);
    // (180, -180) is a corner of the grid, so its manual road form and its neighbour at (179,
    // -180) exercise the writer at the edge.
    Location& edge = *beta.LocationAt(180, -180);
    edge.SetRoadType(kRoadTypeHighway);
    edge.SetAutoRoadForm(false);
    edge.SetRoadForm(0xFF);
    beta.LocationAt(179, -180)->SetRoadType(kRoadTypePath);
    edge.SetName("\xDF & <\"\x98\">");
    // CRLF pairs plus a trailing backslash: the backslash-n escape must not swallow a real
    // backslash at the end, as the check after the reload shows.
    edge.SetNotes("\r\n\r\nend\\");
    AddBuilding(edge, 11, "\xCF\xEE\xF0\xF2\xE0\xEB");
    AddBuilding(edge, 170, "ruin");
    // A cost of 1e20f exercises float formatting at a large magnitude through the round trip.
    AddWay(beta, edge, *map.Zones()[0].LocationAt(-180, 180), "\xCA", 1e20f, "s", 50);
    auto path = std::make_unique<AutopilotPath>("b");
    path->Points().Add(std::make_unique<PathPoint>(edge));
    beta.Paths().Add(std::move(path));

    SaveMapFile(map, dir / "first.qmap");
    Map read;
    LoadMapFile(dir / "first.qmap", read);
    SaveMapFile(read, dir / "second.qmap");
    // Identical bytes mean that everything written was read back into a state that writes the
    // same, compression included.
    EXPECT_EQ(ReadFileBytes(dir / "first.qmap"), ReadFileBytes(dir / "second.qmap"));
    EXPECT_EQ(read.Zones()[1].LocationAt(180, -180)->Notes(), "\r\n\r\nend\\");
}

// A raw NUL in the text would end the whole document there, losing every later zone. TAB, CR and
// LF are left out: the format reads them as blanks wherever they stand.
TEST(MapFileWrite, EveryOtherByteOfEveryTextReadsBackAsItWasWritten) {
    // Every byte value except the three blanks, NUL and high bytes included, framed by "Al" and
    // "pha" so that a cut anywhere inside it shows.
    std::string text = "Al";
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != '\t' && byte != '\r' && byte != '\n') {
            text += static_cast<char>(byte);
        }
    }
    text += "pha";
    Map map;
    Zone& alpha = AddZone(map, text, 1);
    Zone& beta = AddZone(map, "Beta", 2);
    Location& location = *alpha.LocationAt(5, -5);
    location.SetName(text);
    location.SetClan(text);
    location.SetNotes(text);
    AddBuilding(location, 51, text);
    alpha.Paths().Add(std::make_unique<AutopilotPath>(text));
    // The same text goes into the zone name, the location's name, clan and notes, a building, a
    // path and both texts of a way.
    AddWay(alpha, location, *beta.LocationAt(1, 1), text, 1, text, 10);

    TempDir dir;
    SaveMapFile(map, dir / "map.qmap");
    Map read;
    LoadMapFile(dir / "map.qmap", read);
    ASSERT_EQ(read.Zones().Count(), 2) << "a text must not end the file early";
    const Zone& zone = read.Zones()[0];
    const Location& back = *zone.LocationAt(5, -5);
    EXPECT_EQ(zone.Name(), text);
    EXPECT_EQ(back.Name(), text);
    EXPECT_EQ(back.Clan(), text);
    EXPECT_EQ(back.Notes(), text);
    ASSERT_EQ(back.Buildings().Count(), 1);
    EXPECT_EQ(back.Buildings()[0].Name(), text);
    ASSERT_EQ(zone.Paths().Count(), 1);
    EXPECT_EQ(zone.Paths()[0].Name(), text);
    ASSERT_EQ(zone.PortalWays().Count(), 1);
    EXPECT_EQ(zone.PortalWays()[0].Text(), text);
    EXPECT_EQ(zone.PortalWays()[0].ShareName(), text);
}

// The shipped demo map was saved on one thread; every shape writes it again byte for byte.
TEST(MapFileWrite, EveryPipeShapeSavesTheSameBytes) {
    TempDir dir;
    Map demo;
    LoadMapFile(ORVELLE_DEMO_MAP, demo);
    const std::string expected = ReadFileBytes(ORVELLE_DEMO_MAP);
    // The shapes: the default, one without its own thread, one-byte chunks with a count of 2, and
    // chunks larger than 64 KiB; each must give the file's exact bytes.
    for (const TextPipeShape& shape :
         {TextPipeShape{}, TextPipeShape{.ownThread = false},
          TextPipeShape{.chunkBytes = 1, .chunks = 2}, TextPipeShape{.chunkBytes = 70'000}}) {
        // The same file is overwritten on each pass, so each shape is compared on its own output.
        SaveMapFile(demo, dir / "demo.qmap", SaveMode::Full, shape);
        EXPECT_TRUE(ReadFileBytes(dir / "demo.qmap") == expected)
            << shape.chunkBytes << " " << shape.ownThread;
    }
}

TEST(MapFileWrite, AFailedSaveLeavesTheTargetAlone) {
    TempDir dir;
    Map map;
    FillExampleMap(map);

    // The directory does not exist: the error names the file and the reason.
    const std::filesystem::path missing = dir / "nowhere" / "map.qmap";
    try {
        SaveMapFile(map, missing);
        ADD_FAILURE() << "no error";
    } catch (const MapFileError& error) {
        // The message joins the quoted path with the system's reason text.
        EXPECT_EQ(error.what(),
                  "Cannot create file \"" + missing.string() + "\". No such file or directory");
    }

    // The target is a directory: refused before anything is written.
    std::filesystem::create_directory(dir / "taken.qmap");
    EXPECT_THROW(SaveMapFile(map, dir / "taken.qmap"), MapFileError);

    // A write that is abandoned halfway leaves the old file as it was.
    WriteFileBytes(dir / "map.qmap", "old content");
    {
        // The ReplacingFile is destroyed at the end of this block without finishing, after data
        // was appended and flushed.
        ReplacingFile file(dir / "map.qmap");
        file.Append("new content that never arrives");
        file.Flush();
    }
    EXPECT_EQ(ReadFileBytes(dir / "map.qmap"), "old content");
    // Listing the directory shows that no other file stays behind from the abandoned write.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"map.qmap", "taken.qmap"}));
}

TEST(MapFileWrite, ReplacingAFileKeepsItsPermissions) {
    TempDir dir;
    WriteFileBytes(dir / "map.qmap", "old");
    chmod((dir / "map.qmap").c_str(), 0640);
    Map map;
    SaveMapFile(map, dir / "map.qmap");
    struct stat info {};
    ASSERT_EQ(stat((dir / "map.qmap").c_str(), &info), 0);
    // Only the permission bits are compared; the mask drops the file-type bits of st_mode.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // ReadMapFileText gives the decompressed document, so its start is the XML declaration.
    EXPECT_TRUE(ReadMapFileText(dir / "map.qmap").starts_with("<?xml"));
}
