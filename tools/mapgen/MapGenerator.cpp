/*
 * Builds a whole map of generated zones from one seeded generator that every step draws from in a
 * fixed order. A seed and zone count therefore give the same map each time, and adding or removing
 * a draw anywhere changes everything generated after it. For each zone, GenerateMap picks the
 * explored locations and gives them ground from the nearest random patch centre. It then draws
 * straight roads across the whole zone, scatters details on explored locations and adds
 * random-walk paths. Portal ways come last, once every zone exists, because their targets may lie
 * in any zone, including their own.
 */
#include "mapgen/MapGenerator.h"

#include "mapgen/SeededRandom.h"
#include "core/model/MapClasses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace orvelle {
namespace {

using Random = SeededRandom;

// Windows-1251 words for names; a few percent of the named places use them.
constexpr std::array<const char*, 8> kCyrillicWords = {
    "\xD1\xE5\xE2\xE5\xF0\xED\xFB\xE9", // Северный
    "\xCB\xE0\xE3\xE5\xF0\xFC",         // Лагерь
    "\xD0\xF3\xE4\xED\xE8\xEA",         // Рудник
    "\xCC\xEE\xF1\xF2",                 // Мост
    "\xD1\xF2\xE0\xF0\xFB\xE9",         // Старый
    "\xCE\xE7\xE5\xF0\xEE",             // Озеро
    "\xC1\xE0\xE7\xE0",                 // База
    "\xD5\xF3\xF2\xEE\xF0",             // Хутор
};
constexpr std::array<const char*, 8> kLatinWords = {"North", "Camp", "Mine", "Bridge",
                                                    "Old",   "Lake", "Base", "Farm"};
constexpr std::array<int32_t, 12> kBuildingTypes = {19, 20, 21,  51,  17, 10,
                                                    12, 11, 161, 170, 9,  30};

// Words are joined by single spaces, and a count of 0 gives an empty string. Each word is drawn
// uniformly by index from one of the two eight-word tables.
std::string Words(Random& random, bool cyrillic, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += cyrillic ? kCyrillicWords[static_cast<std::size_t>(random.Below(8))]
                         : kLatinWords[static_cast<std::size_t>(random.Below(8))];
    }
    return text;
}

// Smooth terrain: the code of the nearest of a few dozen random centres.
struct Patch {
    int x;
    int y;
    uint8_t ground;
};

// The locations a zone's explorers have seen, by grid index; all of them on a busy map.
using Explored = std::vector<bool>;

// A few round areas of a sparse zone, about a fifth of it.
Explored ExploredAreas(Random& random) {
    // Everything starts unexplored. Five disks of radius 30..60, centred within ±150, are then
    // marked; they are clipped to -180..180 and may overlap.
    Explored explored(Zone::kLocationCount, false);
    for (int area = 0; area < 5; ++area) {
        const int cx = random.Between(-150, 150);
        const int cy = random.Between(-150, 150);
        const int radius = random.Between(30, 60);
        for (int x = std::max(cx - radius, -180); x <= std::min(cx + radius, 180); ++x) {
            for (int y = std::max(cy - radius, -180); y <= std::min(cy + radius, 180); ++y) {
                // Comparing the squared distance with the squared radius avoids a square root, and
                // points exactly at the radius are included.
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) {
                    explored[static_cast<std::size_t>(Zone::LocationIndex(x, y))] = true;
                }
            }
        }
    }
    return explored;
}

bool IsExplored(const Explored& explored, const Location& location) {
    return explored[static_cast<std::size_t>(Zone::LocationIndex(location.X(), location.Y()))];
}

void FillTerrain(Zone& zone, Random& random, const Explored& explored) {
    std::vector<Patch> patches;
    // The 48 centres each get a ground code 0..6. Each explored location takes the code of its
    // nearest centre, which gives straight-edged patches.
    for (int i = 0; i < 48; ++i) {
        patches.push_back({random.Between(-180, 180), random.Between(-180, 180),
                           static_cast<uint8_t>(random.Below(7))});
    }
    for (Location& location : zone.Locations()) {
        // Unexplored locations are skipped and keep their default ground.
        if (!IsExplored(explored, location)) {
            continue;
        }
        int best = 0;
        // The largest squared distance, 360² + 360² = 259200, fits easily in an int. The strict <
        // below leaves ties with the lower-numbered centre.
        int bestDistance = INT32_MAX;
        for (std::size_t i = 0; i < patches.size(); ++i) {
            const int dx = patches[i].x - location.X();
            const int dy = patches[i].y - location.Y();
            const int distance = dx * dx + dy * dy;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(i);
            }
        }
        location.SetGround(patches[static_cast<std::size_t>(best)].ground);
    }
}

void DrawRoads(Zone& zone, Random& random) {
    // Roads ignore the explored set, so a sparse zone still has roads crossing unseen ground.
    for (int road = 0; road < 24; ++road) {
        int x = random.Between(-180, 180);
        int y = random.Between(-180, 180);
        const int dx = random.Between(-1, 1);
        // When dx is 0, dy is forced to ±1 so every road moves. When dx is nonzero, dy may be 0,
        // which gives horizontal as well as diagonal roads.
        const int dy = dx == 0 ? (random.ChancePerMille(500) ? 1 : -1) : random.Between(-1, 1);
        const auto type =
            static_cast<uint8_t>(random.ChancePerMille(300) ? kRoadTypeHighway : kRoadTypePath);
        for (int step = random.Between(20, 200); step > 0; --step) {
            Location* location = zone.LocationAt(x, y);
            // A road stops where it leaves the zone, so it can be shorter than the 20..200 steps
            // drawn.
            if (location == nullptr) {
                break;
            }
            location->SetRoadType(type);
            x += dx;
            y += dy;
        }
    }
    // A few hand-drawn road forms.
    for (int i = 0; i < 40; ++i) {
        Location* location = zone.LocationAt(random.Between(-180, 180), random.Between(-180, 180));
        // Only picks that land on a road get a manual form, which may be any byte value. Misses
        // still use up their draws.
        if (location->RoadType() != kRoadTypeNone) {
            location->SetAutoRoadForm(false);
            location->SetRoadForm(static_cast<uint8_t>(random.Below(256)));
        }
    }
}

void FillDetails(Zone& zone, Random& random, const Explored& explored) {
    for (Location& location : zone.Locations()) {
        if (!IsExplored(explored, location)) {
            continue;
        }
        // 70 percent of explored locations get an update time up to 400,000,000 seconds after a
        // fixed base.
        if (random.ChancePerMille(700)) {
            location.SetUpdated(1262304000 + random.Below(400'000'000));
        }
        if (random.ChancePerMille(200)) {
            location.SetMonsterLevel(static_cast<int16_t>(random.Between(1, 40)));
            // Shifting a 0..1023 draw left and setting bit 1 gives an even value from 2 to 2046
            // that is never zero.
            location.SetMonsters(static_cast<uint16_t>((random.Below(1024) << 1) | 2));
        }
        if (random.ChancePerMille(30)) {
            location.SetRadiation(static_cast<int16_t>(random.Between(1, 50)));
        }
        if (random.ChancePerMille(30)) {
            // Three percent of locations get a name of one to three words, 80 percent of them
            // Cyrillic. Of those, 30 percent also get a clan of one Latin word plus " & Co".
            const bool cyrillic = random.ChancePerMille(800);
            location.SetName(Words(random, cyrillic, random.Between(1, 3)));
            if (random.ChancePerMille(300)) {
                location.SetClan(Words(random, false, 1) + " & Co");
            }
        }
        if (random.ChancePerMille(10)) {
            location.Set(LocationFlag::Dome, true);
        }
        if (random.ChancePerMille(5)) {
            location.SetSign(static_cast<uint8_t>(random.Between(1, 8)));
        }
        if (random.ChancePerMille(5)) {
            location.Set(LocationFlag::Unique, true);
            // The quest flag is only set on unique locations, about half of them.
            location.Set(LocationFlag::Quest, random.ChancePerMille(500));
        }
        if (random.ChancePerMille(3)) {
            location.Set(LocationFlag::Locked, true);
        }
        if (random.ChancePerMille(3)) {
            location.Set(LocationFlag::Protected, true);
        }
        if (random.ChancePerMille(2)) {
            location.Set(LocationFlag::ClanTeleport, true);
        }
        if (random.ChancePerMille(2)) {
            // Notes combine three Cyrillic words, a CRLF line break, two quoted Latin words and a
            // trailing "<!>".
            location.SetNotes(Words(random, true, 3) + "\r\n\"" + Words(random, false, 2) +
                              "\" <!>");
        }
        if (random.ChancePerMille(5)) {
            location.Set(LocationFlag::ExportMark, true);
        }
        if (random.ChancePerMille(10)) {
            const int count = random.Between(1, 3);
            for (int i = 0; i < count; ++i) {
                // Building type codes come only from the fixed table, and KindFromTypeCode derives
                // each kind from its code.
                const int32_t type = kBuildingTypes[static_cast<std::size_t>(random.Below(12))];
                auto building = std::make_unique<Building>(KindFromTypeCode(type), type);
                building->SetName(Words(random, random.ChancePerMille(500), 1));
                location.MutableBuildings().Add(std::move(building));
            }
        }
    }
}

void AddPaths(Zone& zone, Random& random) {
    for (int i = 0; i < 6; ++i) {
        // Each zone gets six paths. Each is a random walk of 5..60 points starting within ±150,
        // with steps of up to 8 on each axis clamped to -180..180, so points stay in the zone and
        // may repeat.
        auto path = std::make_unique<AutopilotPath>(Words(random, random.ChancePerMille(500), 2));
        int x = random.Between(-150, 150);
        int y = random.Between(-150, 150);
        for (int point = random.Between(5, 60); point > 0; --point) {
            x = std::clamp(x + random.Between(-8, 8), -180, 180);
            y = std::clamp(y + random.Between(-8, 8), -180, 180);
            path->Points().Add(std::make_unique<PathPoint>(*zone.LocationAt(x, y)));
        }
        zone.Paths().Add(std::move(path));
    }
}

void AddPortalWays(Map& map, Random& random) {
    // The count is taken once before the loop. The target zone is drawn among all zones, so it may
    // be the source zone itself.
    const int zones = map.Zones().Count();
    for (Zone& zone : map.Zones()) {
        for (int i = 0; i < 12; ++i) {
            Zone& target = map.Zones()[random.Below(zones)];
            auto way = std::make_unique<PortalWay>(zone);
            way->SetSource(zone.LocationAt(random.Between(-180, 180), random.Between(-180, 180)));
            way->SetTarget(target.LocationAt(random.Between(-180, 180), random.Between(-180, 180)));
            way->SetText(Words(random, random.ChancePerMille(500), 2));
            // Costs run from 0 to 499.75 in steps of 0.25.
            way->SetCost(static_cast<float>(random.Below(2000)) / 4.0f);
            // Half the ways get a share of 1..50 percent under a one-word Cyrillic name.
            if (random.ChancePerMille(500)) {
                way->SetShareName(Words(random, true, 1));
                way->SetSharePercent(random.Between(1, 50));
            }
            zone.PortalWays().Add(std::move(way));
        }
    }
}

} // namespace

void GenerateMap(Map& map, uint64_t seed, int zoneCount, MapDensity density) {
    Random random(seed);
    // Old zones are dropped first, so the map holds exactly the generated zones, with ids
    // 1..zoneCount.
    map.Zones().Clear();
    // The creation date is fixed, falling back to a default Date if FromYmd yields none.
    map.SetCreated(Date::FromYmd(2010, 3, 5).value_or(Date()));
    for (int i = 1; i <= zoneCount; ++i) {
        auto zone = std::make_unique<Zone>(&map);
        zone->SetId(i);
        zone->SetName(Words(random, random.ChancePerMille(500), 1) + " " + std::to_string(i));
        // ExploredAreas draws from the generator before the terrain does, so the explored areas of
        // a sparse map also follow from the seed.
        const Explored explored = density == MapDensity::Sparse
                                      ? ExploredAreas(random)
                                      : Explored(Zone::kLocationCount, true);
        FillTerrain(*zone, random, explored);
        DrawRoads(*zone, random);
        FillDetails(*zone, random, explored);
        AddPaths(*zone, random);
        map.Zones().Add(std::move(zone));
    }
    // With a zoneCount of 0 there are no zones, so no way is drawn.
    AddPortalWays(map, random);
}

} // namespace orvelle
