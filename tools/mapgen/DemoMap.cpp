/*
 * Generates a three-zone demo map from noise and random generators that are all seeded with fixed
 * numbers, with update ages counted back from the given now. GenerateDemoMap runs one ZoneBuilder
 * per ZonePlan. Build runs the steps in order: terrain from elevation and moisture noise, towns,
 * roads between them, monster lairs and landmarks, a volcano where the plan asks for one,
 * autopilot paths, and then update times. Later steps read what earlier ones made: roads and paths
 * need the town list, and update times read roads and unknown ground. Once all zones exist,
 * portals are linked across zones and the creation day is set.
 */
#include "mapgen/DemoMap.h"

#include "mapgen/SeededRandom.h"
#include "core/model/Cp1251.h"
#include "core/model/MapClasses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace orvelle {
namespace {

// Seconds per day, used for update ages and for turning now into a day count.
constexpr int kDay = 86400;

using Random = SeededRandom;

// Smooth value noise over the grid: a few octaves of interpolated random lattice values.
class Noise {
public:
    explicit Noise(uint64_t seed) : seed_(seed) {}

    // Sums four octaves, each at twice the frequency and half the amplitude of the one before,
    // starting at one lattice cell per 64 units. It divides by the total weight 1 + 0.5 + 0.25 +
    // 0.125 = 1.875, so the result stays within the range of a single lattice value.
    double At(double x, double y) const {
        double sum = 0;
        double amplitude = 1;
        double total = 0;
        double frequency = 1.0 / 64;
        for (int octave = 0; octave < 4; ++octave) {
            sum += amplitude * Smooth(x * frequency, y * frequency, octave);
            total += amplitude;
            amplitude *= 0.5;
            frequency *= 2;
        }
        return sum / total;
    }

private:
    // Hashes corner, octave and seed into one value. The same arguments always give the same
    // value, so no table is stored and neighbouring cells agree on their shared corners. Going
    // through uint32_t lets negative coordinates hash as well.
    double Lattice(int x, int y, int octave) const {
        uint64_t h = seed_ ^ (static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0x9E3779B1u) ^
                     (static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32) ^
                     (static_cast<uint64_t>(octave) * 0xC2B2AE3D27D4EB4Full);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return static_cast<double>(h >> 11) / 9007199254740992.0;
    }

    // Blends the four surrounding corners with weights eased by 3t² − 2t³, which is flat at each
    // corner, so no creases show at cell borders. floor keeps negative points in the right cell: x
    // = −0.5 gives x0 = −1 and fx = 0.5.
    double Smooth(double x, double y, int octave) const {
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0;
        const double fy = y - y0;
        const double sx = fx * fx * (3 - 2 * fx);
        const double sy = fy * fy * (3 - 2 * fy);
        const double top = Lattice(x0, y0, octave) * (1 - sx) + Lattice(x0 + 1, y0, octave) * sx;
        const double bottom =
            Lattice(x0, y0 + 1, octave) * (1 - sx) + Lattice(x0 + 1, y0 + 1, octave) * sx;
        return top * (1 - sy) + bottom * sy;
    }

    uint64_t seed_;
};

std::string Text(const char* utf8) {
    // Every name and note passes through here, so all stored text has gone through Utf8ToCp1251.
    return Utf8ToCp1251(utf8);
}

struct Point {
    int x;
    int y;
};

int Distance(Point a, Point b) {
    // The number of 8-connected steps between two points: from (0,0) to (3,−5) it is 5.
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// What makes one zone differ from the others.
struct ZonePlan {
    const char* name;
    int32_t id;
    uint64_t seed;
    double sea;      // elevation below which there is water
    double snowLine; // elevation above which there is snow
    double dryness;  // shifts meadows towards sand
    bool volcano;    // lava and a radiation crater around it
    bool unexplored; // the eastern edge is still unknown
    std::array<const char*, 6> towns;
    std::array<const char*, 3> clans;
};

// Each plan has six towns and three clans; BuildTown takes town names by town index and clans by
// index % 3.
constexpr std::array<ZonePlan, 3> kZones = {{
    {"Северные земли",
     11,
     0x5EED01,
     0.40,
     0.66,
     -0.05,
     false,
     false,
     {"Кедровый", "Тихая Гавань", "Сторожевой", "Белый Яр", "Лосиный", "Полярная"},
     {"Northwind", "Стражи Севера", "Ice Wolves"}},
    {"Долина рек",
     12,
     0x5EED02,
     0.36,
     0.74,
     0.0,
     false,
     true,
     {"Речной", "Мельница", "Перекрёсток", "Зелёный Дол", "Бродовый", "Ключи"},
     {"Riverfolk", "Торговый союз", "Blue Ferry"}},
    {"Пепельные пустоши",
     13,
     0x5EED03,
     0.28,
     0.80,
     0.10,
     true,
     false,
     {"Пепел", "Сухой Колодец", "Форпост-7", "Оазис", "Кратерный", "Ржавый"},
     {"Ash Walkers", "Красный песок", "Nomads"}},
}};

class ZoneBuilder {
public:
    // The two noise fields get seeds derived differently from the plan seed, so elevation and
    // moisture do not repeat each other.
    ZoneBuilder(Zone& zone, const ZonePlan& plan, int64_t now)
        : zone_(zone), plan_(plan), now_(now), random_(plan.seed), elevation_(plan.seed * 3 + 1),
          moisture_(plan.seed * 7 + 5) {}

    // The order matters: roads need the towns, paths need the highways, and update times read
    // roads and unknown ground set earlier.
    void Build() {
        FillTerrain();
        PlaceTowns();
        LayRoads();
        FillWilds();
        if (plan_.volcano) {
            AddVolcano();
        }
        AddPaths();
        SetUpdateTimes();
    }

    const std::vector<Point>& Portals() const { return portals_; }
    const std::vector<Point>& Towns() const { return towns_; }

private:
    Location& At(Point p) const { return *zone_.LocationAt(p.x, p.y); }

    double Elevation(int x, int y) const {
        // Lower towards the west edge so that every zone has a coast.
        return elevation_.At(x + 400, y + 400) * 0.85 + (x + 180) / 360.0 * 0.25 - 0.05;
    }

    // The tests run in order, so elevation overrides moisture: water below sea, a 0.025 band of
    // sand above it, snow above the snow line and stone in the 0.08 below it. Moisture picks sand,
    // loam or grass only between those bands.
    void FillTerrain() {
        for (Location& location : zone_.Locations()) {
            const double e = Elevation(location.X(), location.Y());
            const double m = moisture_.At(location.X() - 900, location.Y() + 300) - plan_.dryness;
            uint8_t ground = GroundCode::kGrass;
            if (e < plan_.sea) {
                ground = GroundCode::kWater;
            } else if (e < plan_.sea + 0.025) {
                ground = GroundCode::kSand;
            } else if (e > plan_.snowLine) {
                ground = GroundCode::kSnow;
            } else if (e > plan_.snowLine - 0.08) {
                ground = GroundCode::kStone;
            } else if (m < 0.42) {
                ground = GroundCode::kSand;
            } else if (m < 0.5) {
                ground = GroundCode::kLoam;
            }
            location.SetGround(ground);
            if (ground == GroundCode::kSnow && e > plan_.snowLine + 0.04) {
                location.Set(LocationFlag::Locked, true); // impassable peaks
            }
            // y² % 7 adds 0 to 6 locations to the limit row by row, giving a ragged edge. The
            // Locked flag set above stays.
            if (plan_.unexplored && location.X() > 150 + (location.Y() * location.Y()) % 7) {
                location.SetGround(GroundCode::kUnknown);
            }
        }
    }

    // Only grass, loam or sand, at least 60 steps from every town placed so far.
    bool GoodTownSite(Point p) const {
        const uint8_t ground = At(p).Ground();
        if (ground != GroundCode::kGrass && ground != GroundCode::kLoam &&
            ground != GroundCode::kSand) {
            return false;
        }
        for (Point town : towns_) {
            if (Distance(town, p) < 60) {
                return false;
            }
        }
        return true;
    }

    // The centre town is not checked; BuildTown turns water there into sand and clears locks. The
    // other sites get at most 4000 random tries, so a zone can end with fewer than six towns, and
    // later steps use towns_.size().
    void PlaceTowns() {
        // The first town sits in the middle, where a new view looks first.
        towns_.push_back({0, 0});
        for (int tries = 0; tries < 4000 && towns_.size() < plan_.towns.size(); ++tries) {
            const Point p{random_.Between(-150, 140), random_.Between(-150, 150)};
            if (GoodTownSite(p)) {
                towns_.push_back(p);
            }
        }
        for (std::size_t i = 0; i < towns_.size(); ++i) {
            BuildTown(towns_[i], i);
        }
    }

    void AddBuilding(Point p, int32_t typeCode, const std::string& name) {
        // The kind is derived from the type code, so the code alone selects the building.
        auto building = std::make_unique<Building>(KindFromTypeCode(typeCode), typeCode);
        building->SetName(name);
        At(p).MutableBuildings().Add(std::move(building));
    }

    void BuildTown(Point centre, std::size_t index) {
        const std::string name = Text(plan_.towns[index]);
        const std::string clan = Text(plan_.clans[index % plan_.clans.size()]);
        // Even towns cover 7 × 7 cells and odd towns 5 × 5; cells outside the zone are skipped.
        const int radius = index % 2 == 0 ? 3 : 2;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                Location* location = zone_.LocationAt(centre.x + dx, centre.y + dy);
                if (location == nullptr) {
                    continue;
                }
                if (location->Ground() == GroundCode::kWater) {
                    location->SetGround(GroundCode::kSand);
                }
                location->Set(LocationFlag::Locked, false);
                // Every third town (index 2, 5) gets no dome; only the inner 3 × 3 is Protected.
                location->Set(LocationFlag::Dome, index % 3 != 2);
                location->Set(LocationFlag::Protected, std::max(std::abs(dx), std::abs(dy)) <= 1);
                location->SetClan(clan);
            }
        }
        Location& hall = At(centre);
        hall.SetName(name);
        // Signs cycle from 1 to 8 by town index; only the first town is Unique.
        hall.SetSign(static_cast<uint8_t>(1 + index % 8));
        hall.Set(LocationFlag::ClanTeleport, true);
        hall.Set(LocationFlag::Unique, index == 0);
        AddBuilding(centre, 51, Text("Телепорт клана"));
        AddBuilding(centre, 19 + static_cast<int32_t>(index % 3), Text("Застава рейнджеров"));
        AddBuilding({centre.x + 1, centre.y}, 30, Text("Рынок"));
        AddBuilding({centre.x - 1, centre.y + 1}, 12, Text("Завод ") + name);
        AddBuilding({centre.x + 1, centre.y - 1}, 10, Text("Лаборатория"));
        // Only even towns get a portal. Its location is kept so that GenerateDemoMap can link it
        // to other zones.
        if (index % 2 == 0) {
            const Point gate{centre.x, centre.y + 1};
            AddBuilding(gate, 11, Text("Портал"));
            At(gate).SetName(Text("Портальная площадь"));
            portals_.push_back(gate);
        }
        At({centre.x - 1, centre.y - 1})
            .SetNotes(Text("Торговец бывает по вечерам.\r\nЦены - как в ") + name + ".");
        if (index == 1) {
            At({centre.x, centre.y - 1}).Set(LocationFlag::Quest, true);
            At({centre.x, centre.y - 1}).SetName(Text("Старый колодец"));
            At({centre.x, centre.y - 1}).SetNotes(Text("Квест: принести воду старосте."));
        }
    }

    // An 8-connected line of road from a to b; water on the way becomes a ford of sand.
    std::vector<Point> Line(Point a, Point b) const {
        std::vector<Point> points;
        Point p = a;
        points.push_back(p);
        while (p.x != b.x || p.y != b.y) {
            // dx and dy are the signs of the remaining offset. The step goes straight along the
            // long axis while that axis is more than twice the other, and diagonally otherwise.
            // From (0,0) to (5,1): (1,0), (2,0), (3,0), then 2 is not > 2 so (4,1), then (5,1).
            // Each step shortens at least one axis, so the loop reaches b, and both ends are
            // included.
            const int dx = (b.x > p.x) - (b.x < p.x);
            const int dy = (b.y > p.y) - (b.y < p.y);
            // Move diagonally until one axis is done, with a wobble so roads do not look ruled.
            if (std::abs(b.x - p.x) > 2 * std::abs(b.y - p.y)) {
                p.x += dx;
            } else if (std::abs(b.y - p.y) > 2 * std::abs(b.x - p.x)) {
                p.y += dy;
            } else {
                p.x += dx;
                p.y += dy;
            }
            points.push_back(p);
        }
        return points;
    }

    // Water becomes sand and locks are cleared, so every road is passable. A highway is never
    // downgraded where a trail crosses it.
    void Pave(const std::vector<Point>& points, uint8_t roadType) {
        for (Point p : points) {
            Location& location = At(p);
            if (location.Ground() == GroundCode::kWater) {
                location.SetGround(GroundCode::kSand);
            }
            location.Set(LocationFlag::Locked, false);
            if (location.RoadType() != kRoadTypeHighway) {
                location.SetRoadType(roadType);
            }
        }
    }

    void LayRoads() {
        // Highways join the towns in a chain; trails lead from each town to a mine and ruins.
        for (std::size_t i = 1; i < towns_.size(); ++i) {
            const auto line = Line(towns_[i - 1], towns_[i]);
            Pave(line, kRoadTypeHighway);
            highways_.push_back(line);
        }
        for (std::size_t i = 0; i < towns_.size(); ++i) {
            const Point town = towns_[i];
            // Mines lie 15 to 35 rows on the + y side of their town and ruins 20 to 45 rows on the
            // − y side, both clamped to ±175.
            const Point mine{std::clamp(town.x + random_.Between(-30, 30), -175, 175),
                             std::clamp(town.y + random_.Between(15, 35), -175, 175)};
            Pave(Line(town, mine), kRoadTypePath);
            // Set after paving, so the mine stays stone even though the trail ends on it.
            At(mine).SetGround(GroundCode::kStone);
            AddBuilding(mine, 17, Text("Рудник"));
            At(mine).SetName(Text("Рудник у ") + Text(plan_.towns[i]));

            const Point ruins{std::clamp(town.x + random_.Between(-40, 40), -175, 175),
                              std::clamp(town.y - random_.Between(20, 45), -175, 175)};
            Pave(Line(town, ruins), kRoadTypePath);
            // The type code differs per town: 161 for the first, 162 for the next, and so on.
            AddBuilding(ruins, 161 + static_cast<int32_t>(i), Text("Развалины"));
            At(ruins).SetSign(7);
            trailEnds_.push_back(ruins);
        }
        // Hand-drawn forms: the trail ends show a dead end towards the trail only, and one
        // crossing is drawn as a plain straight road.
        for (Point end : trailEnds_) {
            Location& location = At(end);
            // Reads the form the location shows now, then switches automatic forms off and stores
            // that same form explicitly.
            const uint8_t form = location.RoadForm();
            location.SetAutoRoadForm(false);
            location.SetRoadForm(form);
        }
        // Only a first highway longer than 12 points gets the bridge, placed at its middle point.
        if (!highways_.empty() && highways_[0].size() > 12) {
            Location& bend = At(highways_[0][highways_[0].size() / 2]);
            bend.SetAutoRoadForm(false);
            bend.SetRoadForm(0x88); // left and right only
            bend.SetName(Text("Мост"));
        }
    }

    int DistanceToTown(Point p) const {
        // 1000 stays only if there are no towns.
        int best = 1000;
        for (Point town : towns_) {
            best = std::min(best, Distance(town, p));
        }
        return best;
    }

    void FillWilds() {
        // Monster lairs away from the towns: a kind or two each, stronger further out.
        for (int lair = 0; lair < 26; ++lair) {
            const Point centre{random_.Between(-170, 170), random_.Between(-170, 170)};
            const int far = DistanceToTown(centre);
            if (far < 20) {
                continue;
            }
            const int kindA = random_.Between(1, 10);
            const int kindB = random_.Between(1, 10);
            const int radius = random_.Between(3, 9);
            const int level = std::clamp(far / 4 + random_.Between(1, 8), 1, 60);
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    Location* location = zone_.LocationAt(centre.x + dx, centre.y + dy);
                    // Because || stops early, ChancePercent(80) draws only for cells that pass the
                    // earlier tests. Reordering the tests would change the random sequence and so
                    // everything generated after it.
                    if (location == nullptr || dx * dx + dy * dy > radius * radius ||
                        location->Ground() == GroundCode::kWater || !random_.ChancePercent(80)) {
                        continue;
                    }
                    location->SetMonsterLevel(static_cast<int16_t>(level));
                    // Bit kindA is always set; bit kindB is set in 40% of cells and may be the
                    // same bit.
                    location->SetMonsters(static_cast<uint16_t>(
                        (1u << kindA) | (random_.ChancePercent(40) ? (1u << kindB) : 0u)));
                }
            }
        }
        // A radiation spill somewhere in every zone.
        const Point spill{random_.Between(-120, 120), random_.Between(-120, 120)};
        Irradiate(spill, 6, 30);
        // Named landmarks and a few marks for export.
        static constexpr std::array<const char*, 6> kLandmarks = {
            "Одинокий дуб",    "Каменный круг", "Волчья тропа",
            "Смотровая вышка", "Старый лагерь", "Сломанный мост"};
        // A landmark can land on a town or trail end and replace its name and sign.
        for (const char* landmark : kLandmarks) {
            const Point p{random_.Between(-170, 170), random_.Between(-170, 170)};
            At(p).SetName(Text(landmark));
            At(p).SetSign(static_cast<uint8_t>(random_.Between(1, 8)));
            At(p).Set(LocationFlag::ExportMark, true);
            if (random_.ChancePercent(50)) {
                AddBuilding(p, 9, Text(landmark));
            }
        }
    }

    // The rings are square, and the level falls linearly as peak × (radius + 1 − distance) /
    // (radius + 1) in integer arithmetic. With peak 30 and radius 6: 30 at the centre, 30 × 1 / 7
    // = 4 at the edge. Values overwrite any earlier radiation rather than adding to it.
    void Irradiate(Point centre, int radius, int peak) {
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                Location* location = zone_.LocationAt(centre.x + dx, centre.y + dy);
                const int distance = std::max(std::abs(dx), std::abs(dy));
                if (location != nullptr && distance <= radius) {
                    location->SetRadiation(
                        static_cast<int16_t>(peak * (radius + 1 - distance) / (radius + 1)));
                }
            }
        }
    }

    // A disc of radius 10 at a fixed point: lava within 4, stone beyond. It is locked within 3 and
    // unlocked elsewhere in the disc. The radiation of radius 14 and peak 120 falls to 120 / 15 =
    // 8 at its edge.
    void AddVolcano() {
        const Point crater{100, -110};
        for (int dy = -10; dy <= 10; ++dy) {
            for (int dx = -10; dx <= 10; ++dx) {
                Location* location = zone_.LocationAt(crater.x + dx, crater.y + dy);
                const int d2 = dx * dx + dy * dy;
                if (location == nullptr || d2 > 100) {
                    continue;
                }
                location->SetGround(d2 <= 16 ? GroundCode::kLava : GroundCode::kStone);
                location->Set(LocationFlag::Locked, d2 <= 9);
            }
        }
        Irradiate(crater, 14, 120);
        At(crater).SetName(Text("Кратер"));
        At(crater).SetNotes(Text("Не подходить ближе трёх локаций:\r\nлава и сильная радиация."));
    }

    void AddPaths() {
        // One patrol along the first highway, with a point at every bend, and one trip from the
        // first town to the last.
        if (!highways_.empty()) {
            auto patrol = std::make_unique<AutopilotPath>(Text("Патруль"));
            const auto& road = highways_[0];
            for (std::size_t i = 0; i < road.size(); ++i) {
                // The first and last points are always taken, and || stops early, so road[i − 1]
                // and road[i + 1] are read only at inner points. An inner point counts as a bend
                // when its step in differs from its step out.
                const bool bend = i == 0 || i + 1 == road.size() ||
                                  road[i].x - road[i - 1].x != road[i + 1].x - road[i].x ||
                                  road[i].y - road[i - 1].y != road[i + 1].y - road[i].y;
                if (bend) {
                    patrol->Points().Add(std::make_unique<PathPoint>(At(road[i])));
                }
            }
            zone_.Paths().Add(std::move(patrol));
        }
        // The trade trip needs at least two towns; the empty path after it is always added.
        if (towns_.size() >= 2) {
            auto trip = std::make_unique<AutopilotPath>(Text("Торговый путь"));
            for (Point town : towns_) {
                trip->Points().Add(std::make_unique<PathPoint>(At(town)));
            }
            zone_.Paths().Add(std::move(trip));
        }
        zone_.Paths().Add(std::make_unique<AutopilotPath>(Text("Новый путь")));
    }

    void SetUpdateTimes() {
        // Towns are visited often, roads now and then, the wilds rarely or never.
        for (Location& location : zone_.Locations()) {
            if (location.Ground() == GroundCode::kUnknown) {
                continue;
            }
            const Point p{location.X(), location.Y()};
            const int town = DistanceToTown(p);
            int days;
            if (town <= 4) {
                days = random_.Between(0, 3);
            } else if (location.RoadType() != kRoadTypeNone) {
                days = random_.Between(5, 60);
            } else if (town <= 40) {
                days = random_.Between(20, 400);
            } else if (random_.ChancePercent(60)) {
                days = random_.Between(300, 1500);
            } else {
                continue; // never seen
            }
            // Whole hours keep the file small: visits are logged to the hour anyway.
            location.SetUpdated(
                static_cast<int32_t>(now_ - int64_t{days} * kDay - random_.Between(0, 23) * 3600));
        }
    }

    Zone& zone_;
    // Points into the static kZones table.
    const ZonePlan& plan_;
    int64_t now_;
    // One generator feeds every step in order, so an extra draw anywhere changes everything
    // generated after it.
    Random random_;
    Noise elevation_;
    Noise moisture_;
    std::vector<Point> towns_;
    std::vector<Point> portals_;
    std::vector<Point> trailEnds_;
    std::vector<std::vector<Point>> highways_;
};

} // namespace

void GenerateDemoMap(Map& map, int64_t now) {
    // Existing zones are cleared, so the map holds only the three generated zones.
    map.Zones().Clear();
    std::vector<std::unique_ptr<ZoneBuilder>> builders;
    for (const ZonePlan& plan : kZones) {
        auto zone = std::make_unique<Zone>(&map);
        zone->SetId(plan.id);
        zone->SetName(Text(plan.name));
        builders.push_back(std::make_unique<ZoneBuilder>(*zone, plan, now));
        // Build runs before the move into the map; moving the unique_ptr keeps the Zone at the
        // same address, and afterwards only Portals and Towns of the builder are read.
        builders.back()->Build();
        map.Zones().Add(std::move(zone));
    }
    // Every portal leads to the towns of the other zones, at a price, some with a share.
    Random random(0xD3A0);
    // Each portal gets one way to each other zone that has towns. Links use their own fixed-seed
    // generator, separate from the zone builders' ones.
    for (std::size_t from = 0; from < builders.size(); ++from) {
        Zone& zone = map.Zones()[static_cast<int>(from)];
        for (Point portal : builders[from]->Portals()) {
            for (std::size_t to = 0; to < builders.size(); ++to) {
                if (to == from || builders[to]->Towns().empty()) {
                    continue;
                }
                Zone& target = map.Zones()[static_cast<int>(to)];
                const Point town =
                    builders[to]->Towns()[random.Next() % builders[to]->Towns().size()];
                auto way = std::make_unique<PortalWay>(zone);
                way->SetSource(zone.LocationAt(portal.x, portal.y));
                way->SetTarget(target.LocationAt(town.x, town.y));
                way->SetText(target.Name());
                // 4 to 60 times 2.5 gives costs from 10 to 150 in steps of 2.5.
                way->SetCost(static_cast<float>(random.Between(4, 60)) * 2.5f);
                // Half the ways share with the source zone's first clan, at 5 to 30 percent.
                if (random.ChancePercent(50)) {
                    way->SetShareName(Text(kZones[from].clans[0]));
                    way->SetSharePercent(random.Between(5, 30));
                }
                zone.PortalWays().Add(std::move(way));
            }
        }
    }
    // The map is made on the day its update times count back from, so that the file tells it.
    const int32_t unixEpoch = Date::FromYmd(1970, 1, 1)->Days();
    // The Unix epoch as a Date day count, plus the whole days in now, gives the creation day: now
    // = 2 × 86400 + 5 gives the epoch day plus 2.
    map.SetCreated(Date::FromDays(unixEpoch + static_cast<int32_t>(now / kDay)));
}

} // namespace orvelle
