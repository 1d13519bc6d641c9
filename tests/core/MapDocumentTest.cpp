// The edit layer: every edit is one step that undo takes back exactly and redo repeats exactly,
// Modified follows the saved state, and the history keeps to its memory bound.
#include "core/edit/MapDocument.h"

#include "core/edit/SnapshotWriter.h"
#include "core/edit/UndoInView.h"
#include "core/model/Cp1251.h"
#include "core/model/MapClasses.h"
#include "core/settings/IniFile.h"
#include "support/MapFileSupport.h"
#include "support/ModelFixtures.h"
#include "support/TestSupport.h"
#include "core/view/ZoneView.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace orvelle;
using namespace orvelle::test;

namespace {

// Makes random user edits through the document: the fields and texts of the locations of a
// small window of a zone, and the zone's paths. Texts are typed letter by letter, as a field
// reports them.
class RandomEditor {
public:
    RandomEditor(MapDocument& document, Zone& zone, int x, int y, uint32_t seed)
        : document_(document), zone_(zone), x_(x), y_(y), random_(seed) {}

    void Edit() {
        Location& l = AnyLocation();
        MapDocument& d = document_;
        switch (Below(25)) {
        case 0:
            d.SetFlag(l, LocationFlag::Unique, !l.Has(LocationFlag::Unique));
            break;
        case 1:
            d.SetFlag(l, LocationFlag::Locked, !l.Has(LocationFlag::Locked));
            break;
        case 2:
            d.SetFlag(l, LocationFlag::Dome, !l.Has(LocationFlag::Dome));
            break;
        case 3:
            d.SetFlag(l, LocationFlag::Quest, !l.Has(LocationFlag::Quest));
            break;
        case 4:
            d.SetFlag(l, LocationFlag::Protected, !l.Has(LocationFlag::Protected));
            break;
        case 5:
            d.SetFlag(l, LocationFlag::ClanTeleport, !l.Has(LocationFlag::ClanTeleport));
            break;
        case 6:
            d.SetFlag(l, LocationFlag::ExportMark, !l.Has(LocationFlag::ExportMark));
            break;
        case 7:
            d.SetRadiation(l, static_cast<int16_t>(Below(2000) - 5));
            break;
        case 8:
            d.SetMonsterLevel(l, static_cast<int16_t>(Below(120)));
            break;
        case 9:
            d.SetMonsters(l, static_cast<uint16_t>(Below(1024) << 1));
            break;
        case 10:
            d.SetSign(l, static_cast<uint8_t>(Below(9)));
            break;
        case 11:
        case 12:
            d.SetRoadType(l, static_cast<uint8_t>(Below(3)));
            break;
        case 13:
            d.SetRoadForm(l, static_cast<uint8_t>(Below(256)));
            break;
        case 14:
            d.SetAutoRoadForm(l, !l.AutoRoadForm());
            break;
        case 15:
            Type(l, &MapDocument::SetName, l.Name());
            break;
        case 16:
            Type(l, &MapDocument::SetClan, l.Clan());
            break;
        case 17:
            Type(l, &MapDocument::SetNotes, l.Notes());
            break;
        case 18: {
            MapDocument::Group group(d);
            d.SetMonsterLevel(l, 0);
            d.SetMonsters(l, 0);
            break;
        }
        case 19:
            d.AddPath(zone_, Below(Paths().Count() + 1), "P" + std::to_string(Below(99)));
            break;
        default:
            EditPath();
            break;
        }
    }

    // A location of the window or of the ring around it, for comparing.
    std::string WindowState() const {
        std::string state;
        for (int x = x_ - kRadius - 1; x <= x_ + kRadius + 1; ++x) {
            for (int y = y_ - kRadius - 1; y <= y_ + kRadius + 1; ++y) {
                const Location& l = *zone_.LocationAt(x, y);
                const LocationFields f = l.Fields();
                state += std::to_string(f.updated) + "," + std::to_string(f.radiation) + "," +
                         std::to_string(f.monsterLevel) + "," + std::to_string(f.monsters) + "," +
                         std::to_string(f.ground) + "," + std::to_string(f.roadType) + "," +
                         std::to_string(f.roadForm) + "," + std::to_string(f.sign) + "," +
                         std::to_string(f.flags) + "|" + l.Name() + "|" + l.Clan() + "|" +
                         l.Notes() + ";";
            }
        }
        for (const AutopilotPath& path : Paths()) {
            state += "\n" + path.Name() + ":";
            path.PointsText(state);
        }
        return state;
    }

private:
    static constexpr int kRadius = 3;

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    AutopilotPathList& Paths() const { return zone_.Paths(); }

    Location& AnyLocation() {
        return *zone_.LocationAt(x_ - kRadius + Below(2 * kRadius + 1),
                                 y_ - kRadius + Below(2 * kRadius + 1));
    }

    // Types a few letters after the text, or deletes its end, one report per key.
    void Type(Location& l, void (MapDocument::*set)(Location&, std::string_view),
              std::string text) {
        const int keys = 1 + Below(4);
        for (int i = 0; i < keys; ++i) {
            if (!text.empty() && Below(4) == 0) {
                text.pop_back();
            } else {
                text += static_cast<char>(Below(3) == 0 ? 0xE0 + Below(32) : 'a' + Below(26));
            }
            (document_.*set)(l, text);
        }
        if (Below(3) == 0) {
            document_.EndTyping();
        }
    }

    void EditPath() {
        if (Paths().Empty()) {
            return;
        }
        const AutopilotPath& path = Paths()[Below(Paths().Count())];
        const int points = path.Points().Count();
        MapDocument& d = document_;
        switch (Below(6)) {
        case 0:
            if (Below(4) == 0) {
                d.DeletePath(zone_, path);
            } else {
                d.RenamePath(zone_, path, path.Name() + "'");
            }
            break;
        case 1:
            if (Below(3) == 0) {
                d.ClearPath(zone_, path);
            }
            break;
        case 2:
        case 3:
            d.InsertPathPoint(zone_, path, Below(points + 1), AnyLocation());
            break;
        case 4:
            if (points > 0) {
                d.DeletePathPoint(zone_, path, Below(points));
            }
            break;
        default: {
            std::vector<Location*> route;
            for (int i = Below(4); i >= 0; --i) {
                route.push_back(&AnyLocation());
            }
            d.AppendRoute(zone_, path, route);
            break;
        }
        }
    }

    MapDocument& document_;
    Zone& zone_;
    int x_;
    int y_;
    std::mt19937 random_;
};

// The demo map: every feature the program edits, a few zones with roads and paths.
class DemoDocumentTest : public testing::Test {
protected:
    DemoDocumentTest() {
        document_.Load(ORVELLE_DEMO_MAP);
        zone_ = &document_.EditedMap().Zones()[0];
        // A window on a road well inside the grid, where road edits meet neighbours.
        for (const Location& l : zone_->Locations()) {
            if (l.RoadType() != kRoadTypeNone && std::abs(l.X()) < 170 && std::abs(l.Y()) < 170) {
                x_ = l.X();
                y_ = l.Y();
                break;
            }
        }
    }

    RandomEditor Editor(uint32_t seed) { return RandomEditor(document_, *zone_, x_, y_, seed); }

    MapDocument document_;
    Zone* zone_ = nullptr;
    int x_ = 0;
    int y_ = 0;
};

} // namespace

TEST_F(DemoDocumentTest, UndoingEverythingSavesTheStartAndRedoingItTheEditedMap) {
    const std::string start = MapText(document_.EditedMap());
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        RandomEditor editor = Editor(seed);
        for (int i = 0; i < 150; ++i) {
            editor.Edit();
        }
        const std::string edited = MapText(document_.EditedMap());
        ASSERT_NE(edited, start);
        ASSERT_TRUE(document_.Modified());
        while (document_.Undo()) {
        }
        EXPECT_EQ(MapText(document_.EditedMap()), start);
        EXPECT_FALSE(document_.Modified());
        while (document_.Redo()) {
        }
        EXPECT_EQ(MapText(document_.EditedMap()), edited);
        EXPECT_TRUE(document_.Modified());
        while (document_.Undo()) {
        }
    }
}

// Random edits, undos, redos and saves: the window holds the state of the stack position, a new
// edit drops what could have been redone, and Modified is false exactly at the saved position.
TEST_F(DemoDocumentTest, EditsUndoAndRedoBehaveLikeAStack) {
    for (const uint32_t seed : {7u, 8u}) {
        SCOPED_TRACE(seed);
        document_.ResetHistory();
        RandomEditor editor = Editor(seed);
        std::mt19937 random(seed);
        std::vector<std::string> states{editor.WindowState()};
        // The saved position; kGone once no position holds the saved state.
        constexpr std::size_t kGone = SIZE_MAX;
        std::size_t saved = 0;
        const EditHistory& history = document_.History();
        for (int i = 0; i < 300; ++i) {
            const int action = std::uniform_int_distribution<int>(0, 9)(random);
            const std::size_t applied = history.Applied();
            if (action < 5) {
                const uint64_t state = document_.State();
                const std::size_t count = history.Count();
                editor.Edit();
                const std::size_t now = history.Applied();
                if (document_.State() == state) {
                    // Nothing done, or typed and typed away again, which still dropped the
                    // redo branch.
                    ASSERT_EQ(editor.WindowState(), states[applied]) << "a no-op changed the map";
                    if (history.Count() != count) {
                        states.resize(now + 1);
                        if (saved != kGone && saved > now) {
                            saved = kGone;
                        }
                    }
                    continue;
                }
                // Gone with the replaced top or the dropped redo branch, unless the step
                // vanished and its state is the one below again.
                if (saved != kGone && !(saved < now || (saved == now && now < applied))) {
                    saved = kGone;
                }
                states.resize(now);
                states.push_back(editor.WindowState());
                if (now < applied) {
                    ASSERT_EQ(states.back(), editor.WindowState());
                }
            } else if (action < 7) {
                document_.Undo();
            } else if (action < 9) {
                document_.Redo();
            } else {
                document_.MarkSaved();
                saved = history.Applied();
            }
            ASSERT_EQ(states.size(), history.Count() + 1) << i;
            ASSERT_EQ(editor.WindowState(), states[history.Applied()]) << i;
            ASSERT_EQ(document_.Modified(), saved != history.Applied()) << i;
            ASSERT_EQ(document_.CanUndo(), history.Applied() > 0);
            ASSERT_EQ(document_.CanRedo(), history.Applied() < history.Count());
        }
    }
}

TEST_F(DemoDocumentTest, SnapshotSavesAsTheMapDidWhenTaken) {
    const std::string text = MapText(document_.EditedMap());
    const std::unique_ptr<Map> snapshot = document_.Snapshot();
    EXPECT_EQ(MapText(*snapshot), text);
    for (const Zone& copied : snapshot->Zones()) {
        EXPECT_EQ(copied.ParentMap(), snapshot.get());
        for (const PortalWay& way : copied.PortalWays()) {
            EXPECT_EQ(way.Source()->ParentZone().ParentMap(), snapshot.get());
            EXPECT_EQ(way.Target()->ParentZone().ParentMap(), snapshot.get());
        }
    }
    RandomEditor editor = Editor(11);
    for (int i = 0; i < 40; ++i) {
        editor.Edit();
    }
    document_.DeletePath(*zone_, zone_->Paths()[0]);
    EXPECT_EQ(MapText(*snapshot), text);

    // Into the memory of earlier copies: of this map, of a smaller one, of blank zones.
    document_.SnapshotInto(*snapshot);
    EXPECT_EQ(MapText(*snapshot), MapText(document_.EditedMap()));
    MapDocument small;
    AddZone(small.EditedMap(), 5).LocationAt(1, 1)->SetClan("c");
    small.SnapshotInto(*snapshot);
    EXPECT_EQ(MapText(*snapshot), MapText(small.EditedMap()));
    document_.SnapshotInto(*snapshot);
    EXPECT_EQ(MapText(*snapshot), MapText(document_.EditedMap()));
    Map blank;
    for (int i = 0; i < 5; ++i) {
        AddZone(blank, 0);
    }
    document_.SnapshotInto(blank);
    EXPECT_EQ(MapText(blank), MapText(document_.EditedMap()));
}

namespace {

// A document with one zone, read as a file would be: the history starts clean.
class DocumentTest : public testing::Test {
protected:
    DocumentTest() : zone_(AddZone(document_.EditedMap(), 7)) { document_.ResetHistory(); }

    Location& At(int x, int y) { return *zone_.LocationAt(x, y); }

    MapDocument document_;
    Zone& zone_;
};

std::vector<LocationFields> Block(const Zone& zone, int cx, int cy) {
    std::vector<LocationFields> fields;
    for (int x = cx - 2; x <= cx + 2; ++x) {
        for (int y = cy - 2; y <= cy + 2; ++y) {
            fields.push_back(zone.LocationAt(x, y)->Fields());
        }
    }
    return fields;
}

} // namespace

TEST_F(DocumentTest, LabelsNameTheKindAndThePlace) {
    Location& l = At(12, -40);
    const std::pair<void (*)(MapDocument&, Location&), const char*> cases[] = {
        {[](MapDocument& d, Location& x) { d.SetFlag(x, LocationFlag::Dome, true); },
         "купол [12/-40]"},
        {[](MapDocument& d, Location& x) { d.SetRoadType(x, 2); }, "дорога [12/-40]"},
        {[](MapDocument& d, Location& x) { d.SetName(x, "\xCB\xE0\xE3\xE5\xF0\xFC"); },
         "название [12/-40]"},
        {[](MapDocument& d, Location& x) { d.SetMonsters(x, 4); }, "виды монстров [12/-40]"},
    };
    for (const auto& [edit, label] : cases) {
        edit(document_, l);
        EXPECT_EQ(document_.UndoLabel(), label);
    }
    document_.AddPath(zone_, 0, Utf8ToCp1251("Патруль"));
    EXPECT_EQ(document_.UndoLabel(), "маршрут «Патруль»");
    document_.Undo();
    EXPECT_EQ(document_.RedoLabel(), "маршрут «Патруль»");
    EXPECT_EQ(document_.UndoLabel(), "виды монстров [12/-40]");
    while (document_.Undo()) {
    }
    EXPECT_EQ(document_.UndoLabel(), "");
}

TEST_F(DocumentTest, EqualValuesRecordNothing) {
    Location& l = At(1, 1);
    document_.SetFlag(l, LocationFlag::Dome, false);
    document_.SetName(l, "");
    document_.SetRoadForm(l, 0x11); // ignored while the form is automatic
    document_.RenamePath(zone_, AddPath(zone_, "A", {}), "A");
    document_.ClearPath(zone_, zone_.Paths()[0]);
    document_.AppendRoute(zone_, zone_.Paths()[0], {});
    EXPECT_EQ(document_.History().Count(), 0u);
    EXPECT_FALSE(document_.Modified());
}

// Typing is one step per field and location until another edit, another location or the end of
// typing comes between; typing back to where it began leaves no step.
TEST_F(DocumentTest, TypingMergesIntoOneStepPerFieldAndLocation) {
    Location& a = At(1, 1);
    Location& b = At(2, 2);
    int heard = 0;
    const Connection listening =
        document_.historyChanged.Connect([&heard](MapDocument&) { ++heard; });
    for (const char* text : {"W", "Wo", "Wol", "Wolf"}) {
        document_.SetName(a, text);
    }
    EXPECT_EQ(document_.History().Count(), 1u);
    EXPECT_EQ(heard, 4);
    document_.SetClan(a, "C");
    document_.SetName(a, "Wolfs"); // after the clan: a step of its own
    document_.SetName(b, "B");     // another location
    document_.EndTyping();
    document_.SetName(b, "Be"); // typing ended
    document_.SetNotes(b, "n");
    document_.SetFlag(b, LocationFlag::Dome, true);
    document_.SetNotes(b, "no"); // after another kind of edit
    EXPECT_EQ(document_.History().Count(), 8u);

    document_.Undo();
    EXPECT_EQ(b.Notes(), "n");
    while (document_.History().Applied() > 1) {
        document_.Undo();
    }
    EXPECT_EQ(a.Name(), "Wolf");
    EXPECT_EQ(a.Clan(), "");
    document_.Undo();
    EXPECT_EQ(a.Name(), "");
    EXPECT_FALSE(document_.Modified());

    document_.SetNotes(a, "q");
    document_.EndTyping();
    document_.SetNotes(a, "qx");
    document_.SetNotes(a, "q");
    EXPECT_EQ(document_.History().Count(), 1u);
    document_.SetNotes(a, "qy"); // the step below stays closed
    EXPECT_EQ(document_.History().Count(), 2u);
    document_.Undo();
    EXPECT_EQ(a.Notes(), "q");
}

// A road change recomputes the automatic forms around it; undo puts back what every location
// held, a stored form that no recomputation would give included, and reports each of them.
TEST_F(DocumentTest, RoadChangesRestoreTheNeighboursForms) {
    At(1, 0).SetRoadType(kRoadTypeHighway);
    At(-1, 0).SetRoadType(kRoadTypePath);
    At(-1, 0).SetAutoRoadForm(false);
    At(-1, 0).SetRoadForm(0x08);
    At(0, 1).SetRoadType(kRoadTypePath);
    LocationFields odd = At(0, 1).Fields();
    odd.roadForm = 0x44; // as a file may hold it
    At(0, 1).RestoreFields(odd);
    document_.ResetHistory();
    const auto before = Block(zone_, 0, 0);

    std::vector<const Location*> reported;
    const Connection locationListener =
        zone_.locationChanged.Connect([&reported](Location& l) { reported.push_back(&l); });
    document_.SetRoadType(At(0, 0), kRoadTypeHighway);
    const auto after = Block(zone_, 0, 0);
    ASSERT_EQ(document_.History().Count(), 1u);
    EXPECT_EQ(document_.History().Step(0).FieldCount(), 3u); // itself, (1, 0) and (0, 1)

    reported.clear();
    document_.Undo();
    EXPECT_EQ(Block(zone_, 0, 0), before);
    EXPECT_EQ(At(0, 1).RoadForm(), 0x44);
    EXPECT_EQ(reported.size(), 3u);
    document_.Redo();
    EXPECT_EQ(Block(zone_, 0, 0), after);

    document_.SetAutoRoadForm(At(0, 0), false);
    document_.SetRoadForm(At(0, 0), 0x80);
    const auto manual = Block(zone_, 0, 0);
    document_.Undo();
    document_.Undo();
    EXPECT_EQ(Block(zone_, 0, 0), after);
    document_.Redo();
    document_.Redo();
    EXPECT_EQ(Block(zone_, 0, 0), manual);
}

TEST_F(DocumentTest, AGroupIsOneStep) {
    Location& l = At(4, 4);
    document_.SetMonsterLevel(l, 12);
    document_.SetMonsters(l, 0x06);
    {
        MapDocument::Group group(document_);
        document_.SetMonsterLevel(l, 0);
        {
            MapDocument::Group inner(document_);
            document_.SetMonsters(l, 0);
        }
        document_.SetName(At(5, 5), "x");
    }
    EXPECT_EQ(document_.History().Count(), 3u);
    EXPECT_EQ(document_.UndoLabel(), "уровень монстров [4/4]");
    document_.Undo();
    EXPECT_EQ(l.MonsterLevel(), 12);
    EXPECT_EQ(l.Monsters(), 0x06);
    EXPECT_EQ(At(5, 5).Name(), "");
    document_.SetFlag(l, LocationFlag::Dome, true); // after the group: a step of its own
    EXPECT_EQ(document_.History().Count(), 3u);
}

namespace {

// One path edit and what the view selects once it is undone and once it is redone.
struct PathCase {
    const char* name;
    void (*edit)(MapDocument&, Zone&);
    std::optional<std::pair<int, int>> location; // selected with the step; none: unchanged
    int undonePath, undonePoint;                 // -1: none
    int redonePath, redonePoint;
};

void ExpectSelection(const ZoneView& view, int path, int point, const char* when) {
    const AutopilotPathList& paths = view.CurrentZone()->Paths();
    EXPECT_EQ(paths.IndexOf(view.SelectedPath()), path) << when;
    const int selectedPoint = view.SelectedPath() != nullptr
                                  ? view.SelectedPath()->Points().IndexOf(view.SelectedPathPoint())
                                  : -1;
    EXPECT_EQ(selectedPoint, point) << when;
}

} // namespace

// Each path edit is undone to the text the map had and redone to the text it made; the view
// follows with the path and point the step leaves behind, and never keeps a freed path.
TEST_F(DocumentTest, PathEditsRestoreContentsAndSelection) {
    const PathCase cases[] = {
        {"add", [](MapDocument& d, Zone& z) { d.AddPath(z, 1, "N"); }, {}, -1, -1, 1, -1},
        {"delete",
         [](MapDocument& d, Zone& z) { d.DeletePath(z, z.Paths()[0]); },
         {},
         0,
         -1,
         -1,
         -1},
        {"rename",
         [](MapDocument& d, Zone& z) { d.RenamePath(z, z.Paths()[0], "Z"); },
         {},
         0,
         -1,
         0,
         -1},
        {"clear", [](MapDocument& d, Zone& z) { d.ClearPath(z, z.Paths()[0]); }, {}, 0, -1, 0, -1},
        {"insert",
         [](MapDocument& d, Zone& z) {
             d.InsertPathPoint(z, z.Paths()[0], 1, *z.LocationAt(7, 7));
         },
         std::pair{7, 7}, 0, 0, 0, 1},
        {"delete last point",
         [](MapDocument& d, Zone& z) { d.DeletePathPoint(z, z.Paths()[0], 2); }, std::pair{2, 0}, 0,
         2, 0, 1},
        {"delete first point",
         [](MapDocument& d, Zone& z) { d.DeletePathPoint(z, z.Paths()[0], 0); }, std::pair{0, 0}, 0,
         0, 0, 0},
        {"append route",
         [](MapDocument& d, Zone& z) {
             Location* route[] = {z.LocationAt(3, 1), z.LocationAt(4, 2)};
             d.AppendRoute(z, z.Paths()[0], route);
         },
         std::pair{4, 2}, 0, 2, 0, 4},
    };
    TempDir dir;
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        MapDocument doc;
        Zone& z = AddZone(doc.EditedMap(), 1);
        AddPath(z, "A", {{0, 0}, {1, 0}, {2, 0}});
        AddPath(z, "B", {{5, 5}});
        doc.ResetHistory();
        ZoneView view{IniFile(dir / "missing.ini")};
        view.SetZone(&z);
        Location* elsewhere = z.LocationAt(-9, -9);
        view.SetSelected(elsewhere);
        const std::string before = MapText(doc.EditedMap());
        c.edit(doc, z);
        const std::string after = MapText(doc.EditedMap());
        ASSERT_EQ(doc.History().Count(), 1u);

        view.SetSelectedPath(&z.Paths()[std::min(1, z.Paths().Count() - 1)]); // may be freed
        ASSERT_TRUE(UndoInView(doc, view));
        EXPECT_EQ(MapText(doc.EditedMap()), before);
        ExpectSelection(view, c.undonePath, c.undonePoint, "undone");
        const Location* expected =
            c.location ? z.LocationAt(c.location->first, c.location->second) : elsewhere;
        EXPECT_EQ(view.Selected(), expected);
        EXPECT_FALSE(view.Updating());

        view.SetSelectedPath(&z.Paths()[0]);
        ASSERT_TRUE(RedoInView(doc, view));
        EXPECT_EQ(MapText(doc.EditedMap()), after);
        ExpectSelection(view, c.redonePath, c.redonePoint, "redone");
        EXPECT_FALSE(RedoInView(doc, view));
    }
}

TEST_F(DocumentTest, UndoInAnotherZoneMakesThatZoneCurrent) {
    Zone& other = AddZone(document_.EditedMap(), 8);
    document_.SetFlag(*other.LocationAt(3, 3), LocationFlag::Dome, true);
    TempDir dir;
    ZoneView view{IniFile(dir / "missing.ini")};
    view.SetZone(&zone_);
    ASSERT_TRUE(UndoInView(document_, view));
    EXPECT_EQ(view.CurrentZone(), &other);
    EXPECT_EQ(view.Selected(), other.LocationAt(3, 3));
    EXPECT_FALSE(other.LocationAt(3, 3)->Has(LocationFlag::Dome));
}

TEST_F(DocumentTest, ModifiedFollowsTheSavedState) {
    Location& l = At(0, 0);
    document_.SetFlag(l, LocationFlag::Dome, true);
    EXPECT_TRUE(document_.Modified());
    document_.Undo();
    EXPECT_FALSE(document_.Modified());
    document_.Redo();
    EXPECT_TRUE(document_.Modified());

    // Saved in the middle of the history: undo leaves the saved state, redo comes back to it.
    document_.MarkSaved();
    EXPECT_FALSE(document_.Modified());
    document_.SetSign(l, 3);
    EXPECT_TRUE(document_.Modified());
    document_.Undo();
    EXPECT_FALSE(document_.Modified());
    document_.Undo();
    EXPECT_TRUE(document_.Modified());
    document_.Redo();
    EXPECT_FALSE(document_.Modified());

    // A save written from a snapshot names the state it was taken in.
    const uint64_t snapshotState = document_.State();
    document_.SetFlag(l, LocationFlag::Quest, true);
    document_.MarkSaved(snapshotState);
    EXPECT_TRUE(document_.Modified());
    document_.Undo();
    EXPECT_FALSE(document_.Modified());

    // A new edit below the saved state drops the branch that led to it: no way back.
    document_.Undo();
    document_.SetFlag(l, LocationFlag::Locked, true);
    EXPECT_TRUE(document_.Modified());
    while (document_.Undo()) {
        EXPECT_TRUE(document_.Modified());
    }
    while (document_.Redo()) {
        EXPECT_TRUE(document_.Modified());
    }

    // A save while a group is open: what the group adds afterwards is unsaved.
    {
        MapDocument::Group group(document_);
        document_.SetSign(l, 5);
        document_.MarkSaved();
        document_.SetSign(l, 6);
    }
    EXPECT_TRUE(document_.Modified());

    document_.ResetHistory();
    EXPECT_FALSE(document_.Modified());
    EXPECT_FALSE(document_.CanUndo());
    document_.MarkUnsaved(); // a recovered copy
    EXPECT_TRUE(document_.Modified());
}

// Whoever hears the model during an edit, undo or redo (the caption follows the selected
// location's changes) already reads the state after the step from the document; historyChanged
// comes once, after the model's events.
TEST_F(DocumentTest, ListenersReadTheStateAfterTheStepFromTheFirstEventOn) {
    std::vector<std::string> heard;
    const auto state = [this](const char* event) {
        return std::string(event) + (document_.Modified() ? " *" : "") + " " +
               document_.UndoLabel();
    };
    const Connection locationListener = zone_.locationChanged.Connect(
        [&heard, &state](Location&) { heard.push_back(state("location")); });
    const Connection pathsListener = zone_.pathsChanged.Connect(
        [&heard, &state](AutopilotPathList&) { heard.push_back(state("paths")); });
    const Connection history = document_.historyChanged.Connect(
        [&heard, &state](MapDocument&) { heard.push_back(state("history")); });
    At(1, 0).SetRoadType(kRoadTypePath);
    document_.ResetHistory();
    heard.clear();

    const struct {
        const char* what;
        void (*action)(MapDocument&, Zone&);
        std::vector<std::string> expected;
    } cases[] = {
        {"a flag",
         [](MapDocument& d, Zone& z) { d.SetFlag(*z.LocationAt(3, 4), LocationFlag::Dome, true); },
         {"location * купол [3/4]", "history * купол [3/4]"}},
        {"undone to the saved state",
         [](MapDocument& d, Zone&) { d.Undo(); },
         {"location ", "history "}},
        {"redone",
         [](MapDocument& d, Zone&) { d.Redo(); },
         {"location * купол [3/4]", "history * купол [3/4]"}},
        {"a road with a neighbour's form",
         [](MapDocument& d, Zone& z) { d.SetRoadType(*z.LocationAt(0, 0), kRoadTypeHighway); },
         {"location * дорога [0/0]", "location * дорога [0/0]", "history * дорога [0/0]"}},
        {"a path",
         [](MapDocument& d, Zone& z) { d.AddPath(z, 0, "A"); },
         {"paths * маршрут «A»", "history * маршрут «A»"}},
        {"saved, then typed",
         [](MapDocument& d, Zone& z) {
             d.MarkSaved();
             d.SetNotes(*z.LocationAt(5, 5), "n");
         },
         {"history маршрут «A»", "location * примечания [5/5]", "history * примечания [5/5]"}},
        {"typed back to the saved text",
         [](MapDocument& d, Zone& z) { d.SetNotes(*z.LocationAt(5, 5), ""); },
         {"location маршрут «A»", "history маршрут «A»"}},
    };
    for (const auto& c : cases) {
        c.action(document_, zone_);
        EXPECT_EQ(heard, c.expected) << c.what;
        heard.clear();
    }
}

TEST_F(DocumentTest, LoadingStartsAfreshAndAFailedLoadChangesNothing) {
    TempDir dir;
    SaveMapFile(document_.EditedMap(), dir / "map.qmap");
    document_.SetFlag(At(0, 0), LocationFlag::Dome, true);
    WriteFileBytes(dir / "broken.qmap", "not a map");
    EXPECT_ANY_THROW(document_.Load(dir / "broken.qmap"));
    EXPECT_TRUE(document_.Modified());
    EXPECT_TRUE(document_.CanUndo());
    EXPECT_TRUE(At(0, 0).Has(LocationFlag::Dome));

    document_.Load(dir / "map.qmap");
    EXPECT_FALSE(document_.Modified());
    EXPECT_FALSE(document_.CanUndo());
    EXPECT_FALSE(document_.EditedMap().Zones()[0].LocationAt(0, 0)->Has(LocationFlag::Dome));
}

// A step of one location costs the step alone; beyond the bound the oldest steps go, the newest
// always stays, and a saved state that went with them cannot come back.
TEST(MapDocument, HistoryKeepsToItsBoundDroppingTheOldestSteps) {
    const std::size_t stepBytes = sizeof(EditStep);
    MapDocument document(10 * stepBytes);
    Zone& zone = AddZone(document.EditedMap(), 1);
    AutopilotPath& path = AddPath(zone, "Long", {});
    for (int i = 0; i < 200; ++i) {
        path.Points().Add(std::make_unique<PathPoint>(*zone.LocationAt(i % 100, i / 100)));
    }
    document.ResetHistory();
    for (int x = 0; x < 15; ++x) {
        document.SetFlag(*zone.LocationAt(x, 0), LocationFlag::Dome, true);
        EXPECT_EQ(document.History().Step(document.History().Count() - 1).Bytes(), stepBytes);
    }
    EXPECT_EQ(document.History().Count(), 10u);
    EXPECT_LE(document.History().Bytes(), 10 * stepBytes);
    while (document.Undo()) {
        EXPECT_TRUE(document.Modified());
    }
    for (int x = 0; x < 15; ++x) {
        EXPECT_EQ(zone.LocationAt(x, 0)->Has(LocationFlag::Dome), x < 5) << x;
    }

    document.ClearPath(zone, path); // larger than the whole bound
    EXPECT_EQ(document.History().Count(), 1u);
    EXPECT_GT(document.History().Bytes(), 10 * stepBytes);
    document.Undo();
    EXPECT_EQ(path.Points().Count(), 200);
}

TEST_F(DocumentTest, EditsOutsideTheMapOrDuringUndoAreRefused) {
    Zone stray(nullptr);
    EXPECT_THROW(document_.SetFlag(*stray.LocationAt(0, 0), LocationFlag::Dome, true),
                 std::invalid_argument);
    AutopilotPath& path = AddPath(zone_, "A", {});
    EXPECT_THROW(document_.InsertPathPoint(zone_, path, 0, *stray.LocationAt(0, 0)),
                 std::invalid_argument);
    EXPECT_THROW(document_.DeletePathPoint(zone_, path, 0), std::out_of_range);
    EXPECT_EQ(document_.History().Count(), 0u);

    document_.SetFlag(At(0, 0), LocationFlag::Dome, true);
    const Connection locationListener = zone_.locationChanged.Connect(
        [this](Location& l) { document_.SetFlag(l, LocationFlag::Quest, true); });
    EXPECT_THROW(document_.Undo(), std::logic_error);
}

// The worker reads its copy while the document goes on changing here, and compresses on a thread
// of its own besides; the file must hold the map as it was when the write started.
TEST_F(DemoDocumentTest, SnapshotWriterSavesTheStateItWasStartedWith) {
    TempDir dir;
    SnapshotWriter writer;
    writer.Prepare(document_);
    RandomEditor editor = Editor(12);
    for (int round = 0; round < 2; ++round) {
        editor.Edit();
        const std::string text = MapText(document_.EditedMap());
        const uint64_t state = document_.State();
        ASSERT_TRUE(writer.Start(document_, dir / "copy.qmap"));
        for (int i = 0; i < 20; ++i) {
            editor.Edit();
        }
        writer.Wait();
        const std::optional<SnapshotWriter::Outcome> outcome = writer.TakeOutcome();
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->error, "");
        EXPECT_EQ(outcome->state, state);
        EXPECT_TRUE(ReadMapFileText(dir / "copy.qmap") == text) << round;
    }
}
