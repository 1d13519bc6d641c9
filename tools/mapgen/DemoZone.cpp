/*
 * Fills every location of a zone from fixed hashes of its coordinates, so the same zone comes out
 * on every run without any random generator. Noise hashes a location and a channel number to a
 * value in 0..1. Blobs interpolates that hash over a coarse lattice into smooth patches, and
 * GroundAt layers two scales of Blobs into a height that picks the ground. FillDemoZone first sets
 * each location's own layers, then draws roads over them, then adds paths and portal ways, which
 * dereference the locations they name.
 */
#include "mapgen/DemoZone.h"

#include "core/model/AutopilotPath.h"
#include "core/model/Building.h"
#include "core/model/Location.h"
#include "core/model/PortalWay.h"
#include "core/model/Zone.h"

#include <cmath>
#include <memory>

namespace orvelle {

namespace {

// A repeatable hash of a location and a channel, 0..1.
double Noise(int x, int y, uint32_t channel) {
    // Adding 1000 keeps coordinates down to -999 non-negative before the cast. x, y and the
    // channel sit at different bit offsets, so a different channel gives a different field over
    // the same coordinates.
    uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(x + 1000)) << 40) ^
                 (static_cast<uint64_t>(static_cast<uint32_t>(y + 1000)) << 20) ^ channel;
    h += 0x9E3779B97F4A7C15ull;
    // These shift-and-multiply rounds spread every input bit over the whole word, so neighbouring
    // coordinates get unrelated values.
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    // The top 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
    return static_cast<double>(h >> 40) / static_cast<double>(1ull << 24);
}

// Smooth blobs: value noise on a coarse lattice, interpolated.
double Blobs(int x, int y, int cell, uint32_t channel) {
    const double fx = static_cast<double>(x + 400) / cell;
    const double fy = static_cast<double>(y + 400) / cell;
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix;
    const double ty = fy - iy;
    // Smoothstep has zero slope at 0 and 1, so neighbouring cells join without creases. For tx =
    // 0.25 it gives 0.15625 instead of 0.25.
    const auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double a = Noise(ix, iy, channel);
    const double b = Noise(ix + 1, iy, channel);
    const double c = Noise(ix, iy + 1, channel);
    const double d = Noise(ix + 1, iy + 1, channel);
    const double top = a + (b - a) * smooth(tx);
    const double bottom = c + (d - c) * smooth(tx);
    return top + (bottom - top) * smooth(ty);
}

uint8_t GroundAt(int x, int y) {
    // Coarse cells of 24 locations carry 70 percent of the height and cells of 7 carry the rest.
    // The bands below then run from water through sand, grass or loam, stone and snow to the
    // highest ground.
    const double height = Blobs(x, y, 24, 1) * 0.7 + Blobs(x, y, 7, 2) * 0.3;
    if (height < 0.28) {
        return 0; // water
    }
    if (height < 0.33) {
        return 5; // sand
    }
    if (height < 0.55) {
        return Blobs(x, y, 11, 3) < 0.5 ? 1 : 2; // grass or loam
    }
    if (height < 0.68) {
        return 4; // stone
    }
    if (height < 0.74) {
        return 3; // snow
    }
    // Only the top band, 0.74 and up, can become lava or code 7; the rest of that band stays snow.
    if (Blobs(x, y, 5, 4) > 0.8) {
        return 6; // lava
    }
    return Noise(x, y, 5) < 0.02 ? 7 : 3;
}

// Each point must name a location inside the zone, since the result of LocationAt is dereferenced.
void AddPath(Zone& zone, const char* name, std::initializer_list<std::pair<int, int>> points) {
    auto path = std::make_unique<AutopilotPath>(name);
    for (const auto& [x, y] : points) {
        path->Points().Add(std::make_unique<PathPoint>(*zone.LocationAt(x, y)));
    }
    zone.Paths().Add(std::move(path));
}

} // namespace

void FillDemoZone(Zone& zone, int64_t now, DemoDensity density) {
    // Chance of each sparse feature; the busy zone raises them all.
    const bool busy = density == DemoDensity::Busy;
    const double often = busy ? 0.25 : 0.12;
    const double sometimes = busy ? 0.1 : 0.04;
    // Lower dome and radiation thresholds let more of the Blobs field pass, so the busy zone gets
    // larger domed and radiated areas.
    const double domes = busy ? 0.55 : 0.72;
    const double radiated = busy ? 0.5 : 0.62;
    for (int x = Zone::kMinCoord; x <= Zone::kMaxCoord; ++x) {
        for (int y = Zone::kMinCoord; y <= Zone::kMaxCoord; ++y) {
            Location& l = *zone.LocationAt(x, y);
            l.SetGround(GroundAt(x, y));
            if (Blobs(x, y, 30, 6) > domes) {
                l.Set(LocationFlag::Dome, true);
            }
            if (Noise(x, y, 7) < (busy ? 0.4 : 0.15)) {
                // The level is 0..13. The monster value is 2 shifted by 0..8, a single bit from 2
                // to 512.
                l.SetMonsterLevel(static_cast<int16_t>(Noise(x, y, 8) * 14));
                l.SetMonsters(static_cast<uint16_t>(2u << static_cast<int>(Noise(x, y, 9) * 9)));
            }
            const double rad = Blobs(x, y, 18, 10);
            if (rad > radiated) {
                // Radiation grows with how far the field passes the threshold: at rad 0.9 in a
                // pleasant zone, (0.9 - 0.62) * 400 gives 112.
                l.SetRadiation(static_cast<int16_t>((rad - radiated) * 400));
            }
            if (Noise(x, y, 11) < often) {
                // Kinds run from -2 to 5, and each building's code is 100 plus its kind, so 98 to
                // 105.
                const auto kind = static_cast<int8_t>(-2 + static_cast<int>(Noise(x, y, 12) * 8));
                l.MutableBuildings().Add(std::make_unique<Building>(kind, 100 + kind));
            }
            // These flags are set to the drawn value rather than only to true, so each location
            // ends with them on or off whatever it held before.
            l.Set(LocationFlag::Locked, Noise(x, y, 13) < sometimes);
            l.Set(LocationFlag::ExportMark, Noise(x, y, 14) < sometimes);
            l.Set(LocationFlag::Protected, Noise(x, y, 15) < sometimes);
            l.Set(LocationFlag::Unique, Noise(x, y, 16) < sometimes);
            l.Set(LocationFlag::ClanTeleport, Noise(x, y, 17) < sometimes);
            if (Noise(x, y, 18) < often) {
                // 1 + noise * 7.99 stays below 8.99, so the truncated sign is 1..8.
                l.SetSign(static_cast<uint8_t>(1 + Noise(x, y, 19) * 7.99));
            }
            // A pleasant zone leaves about 15 percent of locations without an update time.
            if (busy || Noise(x, y, 20) < 0.85) {
                // The field is smooth, so neighbouring locations have similar ages, up to 500 days
                // back at 86400 seconds a day.
                const double days = Blobs(x, y, 16, 21) * 500;
                l.SetUpdated(static_cast<int32_t>(now - static_cast<int64_t>(days * 86400)));
            }
        }
    }
    // Highways through the middle and along a diagonal, trails winding between them; forms are
    // automatic except for one manual stretch.
    for (int i = Zone::kMinCoord; i <= Zone::kMaxCoord; ++i) {
        zone.LocationAt(i, 0)->SetRoadType(2);
        zone.LocationAt(0, i)->SetRoadType(2);
        zone.LocationAt(i, i)->SetRoadType(2);
        // The trails follow a sine of amplitude 12 and period of about 56.5 locations. At i = 14,
        // sin(14/9) is nearly 1, which puts the trail at (14, 52).
        const int wave = static_cast<int>(std::lround(std::sin(i / 9.0) * 12));
        zone.LocationAt(i, 40 + wave)->SetRoadType(1);
        zone.LocationAt(-60 + wave, i)->SetRoadType(1);
        // In the busy zone every fourth column gets a vertical trail from y -60 to -40. The
        // remainder is also 0 for negative multiples such as -8, so those columns count too.
        if (i % (busy ? 4 : 20) == 0) {
            for (int k = -10; k <= 10; ++k) {
                zone.LocationAt(i, std::clamp(-50 + k, -180, 180))->SetRoadType(1);
            }
        }
    }
    // This runs after the road loop, so the stretch keeps its highway type with a fixed form
    // instead of an automatic one.
    for (int x = 10; x <= 20; ++x) {
        Location& l = *zone.LocationAt(x, 6);
        l.SetRoadType(2);
        l.SetAutoRoadForm(false);
        l.SetRoadForm(0x88); // left and right only
    }

    AddPath(zone, "to the lake", {{0, 0}, {5, 3}, {9, 3}, {12, -4}, {4, -8}});
    AddPath(zone, "around", {{-12, -6}, {-6, -10}, {2, -12}, {8, -10}});
    // A one-point path keeps the degenerate case on display.
    AddPath(zone, "single", {{-3, 7}});

    // Both ends of every way lie in this zone, and three of the ways share the source (2, 2).
    const std::pair<std::pair<int, int>, std::pair<int, int>> ways[] = {
        {{2, 2}, {60, -40}}, {{2, 2}, {-90, 120}}, {{2, 2}, {150, 150}}, {{-5, 4}, {-170, -20}}};
    for (const auto& [from, to] : ways) {
        auto way = std::make_unique<PortalWay>(zone);
        way->SetSource(zone.LocationAt(from.first, from.second));
        way->SetTarget(zone.LocationAt(to.first, to.second));
        way->SetText("portal");
        zone.PortalWays().Add(std::move(way));
    }
}

} // namespace orvelle
