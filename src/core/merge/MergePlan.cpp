#include "core/merge/MergePlan.h"

#include "core/model/AutopilotPath.h"
#include "core/model/Cp1251.h"
#include "core/model/Map.h"
#include "core/model/PortalWay.h"
#include "core/model/Zone.h"

#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace orvelle {

namespace {

enum class Newer : uint8_t { Mine, Theirs, Neither };

// A known time beats -1; equal times, unknown on both sides included, decide nothing.
Newer NewerOf(int32_t mine, int32_t theirs) noexcept {
    if (mine == theirs) {
        return Newer::Neither;
    }
    if (mine == -1) {
        return Newer::Theirs;
    }
    if (theirs == -1) {
        return Newer::Mine;
    }
    return theirs > mine ? Newer::Theirs : Newer::Mine;
}

// A portal way's ends by their zones' ids and their places: what makes two ways the same.
using WayKey = std::tuple<int32_t, int, int, int32_t, int, int>;

WayKey KeyOf(const PortalWay& way) {
    const Location& source = *way.Source();
    const Location& target = *way.Target();
    return {source.ParentZone().Id(), source.X(), source.Y(),
            target.ParentZone().Id(), target.X(), target.Y()};
}

bool SamePoints(const AutopilotPath& a, const AutopilotPath& b) {
    if (a.Points().Count() != b.Points().Count()) {
        return false;
    }
    for (int i = 0; i < a.Points().Count(); ++i) {
        const Location& p = a.Points()[i].Place();
        const Location& q = b.Points()[i].Place();
        if (p.X() != q.X() || p.Y() != q.Y()) {
            return false;
        }
    }
    return true;
}

class Merger {
public:
    Merger(Map& mine, const Map& theirs) : mine_(mine), theirs_(theirs) {
        plan_.report = std::make_shared<MergeReport>();
    }

    MergePlan Run() {
        MatchZones();
        for (const auto& [mineZone, theirZone] : matched_) {
            ZoneMerge merge{mineZone, {}, {}, {}};
            MergeLocations(merge, *theirZone);
            MergePaths(merge, *theirZone);
            plan_.zones.push_back(std::move(merge));
        }
        MergePortalWays();
        std::erase_if(plan_.zones, [](const ZoneMerge& zone) {
            return zone.locations.empty() && zone.paths.empty() && zone.ways.empty();
        });
        return std::move(plan_);
    }

private:
    // Their zones are matched with mine by id; an id names the first zone that has it, in
    // either map, as the reader resolves the ids of portal ways (a later zone of theirs with the
    // same id could never be reached, and is left out). Their zones that mine lacks are copied
    // for mine.
    void MatchZones() {
        for (Zone& zone : mine_.Zones()) {
            mineById_.try_emplace(zone.Id(), &zone);
        }
        for (const Zone& zone : theirs_.Zones()) {
            if (!theirIds_.insert(zone.Id()).second) {
                continue;
            }
            if (const auto mine = mineById_.find(zone.Id()); mine != mineById_.end()) {
                matched_.emplace_back(mine->second, &zone);
            } else {
                plan_.addedZones.push_back(mine_.CopyZone(zone));
                addedById_.emplace(zone.Id(), plan_.addedZones.back().get());
                added_.emplace_back(plan_.addedZones.back().get(), &zone);
                ++Counts().zonesAdded;
                Counts().pathsAdded += zone.Paths().Count();
            }
        }
    }

    MergeReport::Counts& Counts() { return plan_.report->MutableTotals(); }

    void MergeLocations(ZoneMerge& merge, const Zone& theirs) {
        const auto mine = merge.zone->Locations();
        const auto their = theirs.Locations();
        for (std::size_t i = 0; i < mine.size(); ++i) {
            // Nearly every location is the same on both sides; no rule changes or lists those.
            if (!mine[i].HasExtras() && !their[i].HasExtras() &&
                mine[i].Fields() == their[i].Fields()) {
                continue;
            }
            MergeLocation(merge, static_cast<uint32_t>(i), mine[i], their[i]);
        }
    }

    void MergeLocation(ZoneMerge& merge, uint32_t index, const Location& mine,
                       const Location& theirs) {
        LocationMerge merged{index, mine.Fields(), nullptr, nullptr, nullptr, std::nullopt};
        bool taken = false;
        bool annotated = false;
        for (const MergeRule& rule : MergeRules()) {
            if (rule.location == nullptr) {
                continue;
            }
            const LocationPart& part = *rule.location;
            switch (rule.winner) {
            case MergeWinner::NewerSide:
                if (!part.differ(mine, theirs)) {
                    break;
                }
                switch (NewerOf(mine.Updated(), theirs.Updated())) {
                case Newer::Theirs:
                    part.take(merged, theirs);
                    taken = true;
                    ++Counts().takenAsNewer;
                    break;
                case Newer::Mine:
                    ++Counts().keptAsNewer;
                    break;
                case Newer::Neither:
                    List(rule, *merge.zone, mine, theirs);
                    break;
                }
                break;
            case MergeWinner::MineUnlessEmpty:
                if (part.empty(mine)) {
                    if (!part.empty(theirs)) {
                        part.take(merged, theirs);
                        annotated = true;
                    }
                } else if (!part.empty(theirs) && part.differ(mine, theirs)) {
                    List(rule, *merge.zone, mine, theirs);
                }
                break;
            case MergeWinner::MineAddingTheirs:
            case MergeWinner::Mine:
                break;
            }
        }
        if (annotated) {
            ++Counts().annotationsTaken;
        }
        if (taken || annotated) {
            merge.locations.push_back(std::move(merged));
        }
    }

    void List(const MergeRule& rule, Zone& zone, const Location& mine, const Location& theirs) {
        if (rule.listed == MergeListing::Nothing) {
            return;
        }
        MergeEntry entry = EntryAt(rule, zone, &mine);
        if (rule.location->describe != nullptr) {
            entry.what += ": " + rule.location->describe(mine, theirs);
        }
        if (rule.listed == MergeListing::Conflict) {
            entry.theirs = std::make_unique<ObservedData>(ObservedData::Of(theirs));
        }
        plan_.report->Add(std::move(entry));
    }

    static MergeEntry EntryAt(const MergeRule& rule, Zone& zone, const Location* location) {
        MergeEntry entry;
        entry.listing = rule.listed;
        entry.zone = &zone;
        entry.zoneId = zone.Id();
        entry.zoneName = zone.Name();
        entry.what = std::string(rule.listedAs);
        entry.hasLocation = location != nullptr;
        if (location != nullptr) {
            entry.x = static_cast<int16_t>(location->X());
            entry.y = static_cast<int16_t>(location->Y());
            entry.locationName = location->Name();
        }
        return entry;
    }

    // A path of theirs joins my zone when none of mine (nor one added before it) has its name;
    // one with a name of mine and other points is left out.
    void MergePaths(ZoneMerge& merge, const Zone& theirs) {
        const MergeRule& rule = RuleFor(MergePart::Paths);
        std::unordered_multimap<std::string, const AutopilotPath*> byName;
        for (const AutopilotPath& path : merge.zone->Paths()) {
            byName.emplace(path.Name(), &path);
        }
        for (const AutopilotPath& path : theirs.Paths()) {
            const auto [first, last] = byName.equal_range(path.Name());
            if (first == last) {
                merge.paths.push_back(&path);
                byName.emplace(path.Name(), &path);
                ++Counts().pathsAdded;
                continue;
            }
            bool same = false;
            for (auto held = first; held != last && !same; ++held) {
                same = SamePoints(*held->second, path);
            }
            if (!same && rule.listed == MergeListing::LeftOut) {
                const Location* start = path.Points().Empty()
                                            ? nullptr
                                            : merge.zone->LocationAt(path.Points()[0].Place().X(),
                                                                     path.Points()[0].Place().Y());
                MergeEntry entry = EntryAt(rule, *merge.zone, start);
                entry.pathName = path.Name();
                entry.what = "маршрут «" + Cp1251ToUtf8(path.Name()) + "» " + entry.what;
                plan_.report->Add(std::move(entry));
            }
        }
    }

    // The zone that a zone id of their map stands for in the merged map: mine, or one added.
    Zone* MergedZone(int32_t id) const {
        if (const auto mine = mineById_.find(id); mine != mineById_.end()) {
            return mine->second;
        }
        const auto added = addedById_.find(id);
        return added != addedById_.end() ? added->second : nullptr;
    }

    // Their way made for the merged zone, its ends found by their zones' ids; none when an end
    // lies in no zone of the merged map.
    std::unique_ptr<PortalWay> WayFor(Zone& zone, const PortalWay& way) const {
        if (way.Source() == nullptr || way.Target() == nullptr) {
            return nullptr;
        }
        Zone* sourceZone = MergedZone(way.Source()->ParentZone().Id());
        Zone* targetZone = MergedZone(way.Target()->ParentZone().Id());
        if (sourceZone != &zone || targetZone == nullptr) {
            return nullptr;
        }
        auto made = std::make_unique<PortalWay>(zone);
        made->SetSource(zone.LocationAt(way.Source()->X(), way.Source()->Y()));
        made->SetTarget(targetZone->LocationAt(way.Target()->X(), way.Target()->Y()));
        made->SetSharePercent(way.SharePercent());
        made->SetShareName(way.ShareName());
        made->SetText(way.Text());
        made->SetCost(way.Cost());
        return made;
    }

    // Ways of theirs join where the merged map has none with the same source and target; the
    // ways of an added zone come with it.
    void MergePortalWays() {
        std::vector<std::pair<Zone*, const Zone*>> pairs = added_;
        pairs.insert(pairs.end(), matched_.begin(), matched_.end());
        for (const auto& [zone, theirs] : pairs) {
            std::set<WayKey> held;
            for (const PortalWay& way : zone->PortalWays()) {
                if (way.Source() != nullptr && way.Target() != nullptr) {
                    held.insert(KeyOf(way));
                }
            }
            ZoneMerge* merge = nullptr;
            for (ZoneMerge& candidate : plan_.zones) {
                merge = candidate.zone == zone ? &candidate : merge;
            }
            for (const PortalWay& way : theirs->PortalWays()) {
                std::unique_ptr<PortalWay> made = WayFor(*zone, way);
                if (!made || !held.insert(KeyOf(*made)).second) {
                    continue;
                }
                ++Counts().waysAdded;
                if (merge != nullptr) {
                    merge->ways.push_back(std::move(made));
                } else {
                    zone->PortalWays().Add(std::move(made));
                }
            }
        }
    }

    Map& mine_;
    const Map& theirs_;
    MergePlan plan_;
    std::unordered_map<int32_t, Zone*> mineById_;
    std::unordered_map<int32_t, Zone*> addedById_;
    std::unordered_set<int32_t> theirIds_;
    // Mine and theirs, for the zones on both sides and for the zones added.
    std::vector<std::pair<Zone*, const Zone*>> matched_;
    std::vector<std::pair<Zone*, const Zone*>> added_;
};

} // namespace

MergePlan PlanMerge(Map& mine, const Map& theirs) {
    return Merger(mine, theirs).Run();
}

LocationMerge TakeTheirObservedData(const Location& mine, const ObservedData& theirs) {
    LocationMerge merged;
    merged.index = static_cast<uint32_t>(Zone::LocationIndex(mine.X(), mine.Y()));
    merged.fields = WithObserved(mine.Fields(), theirs.fields);
    merged.name = &theirs.name;
    merged.clan = &theirs.clan;
    merged.buildings = theirs.buildings;
    return merged;
}

} // namespace orvelle
