/*
 * Drives the location editor page over a test document and view. Selecting a location fills the
 * widgets without writing to the map, while input into the widgets goes through the location's
 * setters. Tests set fields on a location directly, select it through view_, then compare widget
 * state with the model and with the map's text. Further tests cover the up-down ranges, clearing
 * monster kinds at level zero, the road-form clicker and its drawing, and greying out when nothing
 * is selected.
 */
#include "app/LocationEditorPage.h"

#include "app/PagesTestSupport.h"
#include "app/UpDownEdit.h"
#include "display/Skin.h"
#include "core/model/Cp1251.h"
#include "support/MapFileSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

using namespace orvelle;

namespace {

// The page is shown in the constructor so that mouse clicks and grab() act on laid-out child
// widgets.
class LocationEditorPageTest : public PageTest {
protected:
    LocationEditorPageTest() { page_.show(); }

    // Looks a widget up by object name; a missing one records a failure that names it.
    template <typename T> T& Child(const char* name) {
        T* child = page_.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return *child;
    }
    UpDownEdit& Level() { return Child<UpDownEdit>("monsterLevelEdit"); }
    UpDownEdit& Radiation() { return Child<UpDownEdit>("radiationEdit"); }
    QListWidget& Kinds() { return Child<QListWidget>("monsterKindList"); }
    QWidget& RoadForm() { return Child<QWidget>("roadFormSquare"); }
    // The list is 1-based by kind: row i stands for kind i + 1, so a checked row 4 yields {5},
    // which matches KindSet({5}).
    std::vector<int> CheckedKinds() {
        std::vector<int> kinds;
        for (int i = 0; i < Kinds().count(); ++i) {
            if (Kinds().item(i)->checkState() == Qt::Checked) {
                kinds.push_back(i + 1);
            }
        }
        return kinds;
    }
    // Ctrl+A selects the old text first, so the typed keystrokes replace the value the way a
    // user's would.
    void TypeInto(QWidget& edit, const QString& text) {
        edit.setFocus();
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&edit, text);
    }

    // skin_ is declared before page_ because the page's constructor takes it by reference, and
    // members are built in declaration order.
    Skin skin_{IniFile(dir_ / "none.ini")};
    LocationEditorPage page_{document_, view_, skin_};
};

// Sets bit k for each kind k, so {2, 10} gives 0x0404 and {1} gives 0x0002; bit 0 is never set by
// the 1-based kinds.
uint16_t KindSet(std::initializer_list<int> kinds) {
    uint16_t set = 0;
    for (int kind : kinds) {
        set = static_cast<uint16_t>(set | (1u << kind));
    }
    return set;
}

} // namespace

TEST_F(LocationEditorPageTest, RefillingShowsEveryFieldAndWritesNothingBack) {
    Location& a = At(0, 0);
    a.SetRoadType(kRoadTypeHighway);
    a.SetAutoRoadForm(false);
    a.SetRoadForm(0x0A);
    a.SetRadiation(2000); // beyond both up-downs' ranges
    a.SetMonsterLevel(150);
    a.SetMonsters(KindSet({2, 10}));
    a.SetSign(8);
    a.SetClan(Utf8ToCp1251("Волки"));
    a.Set(LocationFlag::Dome, true);
    a.Set(LocationFlag::Quest, true);
    a.Set(LocationFlag::Protected, true);
    a.MutableBuildings().Add(std::make_unique<Building>(BuildingKind::kMine, 17));
    a.MutableBuildings()[0].SetName(Utf8ToCp1251("Шахта №1"));
    Location& b = At(1, 0);
    b.SetRoadType(kRoadTypePath);
    b.SetRadiation(-5);
    b.SetMonsterLevel(3);
    b.SetMonsters(KindSet({1}));
    b.Set(LocationFlag::Locked, true);
    b.Set(LocationFlag::Unique, true);
    b.Set(LocationFlag::ClanTeleport, true);
    Location& c = At(5, 5);
    // The serialized map is the reference: any value that the refills wrote back would change this
    // text.
    const std::string unchanged = orvelle::test::MapText(map_);

    // Visiting the locations in a mixed order refills the page from every other state and ends on
    // a.
    for (Location* location : {&a, &b, &c, &a, &c, &b, &a}) {
        view_.SetSelected(location);
    }
    EXPECT_EQ(orvelle::test::MapText(map_), unchanged);
    // The model keeps 2000 and 150 even though they lie outside the up-downs' ranges, and the
    // edits below show them as they are.
    EXPECT_EQ(a.Radiation(), 2000);
    EXPECT_EQ(a.MonsterLevel(), 150);
    EXPECT_EQ(a.Monsters(), KindSet({2, 10}));
    EXPECT_EQ(a.RoadForm(), 0x0A);

    EXPECT_EQ(Level().text(), "150");
    EXPECT_EQ(Radiation().text(), "2000");
    EXPECT_EQ(CheckedKinds(), std::vector<int>({2, 10}));
    EXPECT_TRUE(Child<QRadioButton>("highwayRadio").isChecked());
    EXPECT_FALSE(Child<QCheckBox>("autoRoadFormCheck").isChecked());
    EXPECT_EQ(Child<QComboBox>("signCombo").currentIndex(), 8);
    EXPECT_EQ(Child<QLineEdit>("clanEdit").text(), "Волки");
    const std::pair<const char*, bool> boxes[] = {{"domeCheck", true},      {"questCheck", true},
                                                  {"protectedCheck", true}, {"lockedCheck", false},
                                                  {"uniqueCheck", false},   {"tpkCheck", false}};
    for (auto [name, checked] : boxes) {
        EXPECT_EQ(Child<QCheckBox>(name).isChecked(), checked) << name;
    }
    auto& buildings = Child<QListWidget>("buildingList");
    ASSERT_EQ(buildings.count(), 1);
    // The line reads a kind label and then the building's own name.
    EXPECT_EQ(buildings.item(0)->text(), "Шахта Шахта №1");

    // b has no buildings, so the list empties; the tpk box follows ClanTeleport.
    view_.SetSelected(&b);
    EXPECT_EQ(Radiation().text(), "-5");
    EXPECT_TRUE(Child<QCheckBox>("tpkCheck").isChecked());
    EXPECT_EQ(buildings.count(), 0);
    EXPECT_EQ(orvelle::test::MapText(map_), unchanged);
}

TEST_F(LocationEditorPageTest, UserChangesGoThroughTheSetters) {
    Location& location = At(2, 2);
    view_.SetSelected(&location);
    Child<QCheckBox>("domeCheck").click();
    Child<QRadioButton>("trailRadio").click();
    Child<QComboBox>("signCombo").setCurrentIndex(3);
    Child<QLineEdit>("clanEdit").insert("Ёж");
    TypeInto(Radiation(), "250");
    TypeInto(Level(), "42");
    // Checking row 4 stores kind 5, that is, bit 5 of the monster set.
    Kinds().item(4)->setCheckState(Qt::Checked);
    EXPECT_TRUE(location.Has(LocationFlag::Dome));
    EXPECT_EQ(location.RoadType(), kRoadTypePath);
    EXPECT_EQ(location.Sign(), 3);
    EXPECT_EQ(location.Clan(), Utf8ToCp1251("Ёж"));
    EXPECT_EQ(location.Radiation(), 250);
    EXPECT_EQ(location.MonsterLevel(), 42);
    EXPECT_EQ(location.Monsters(), KindSet({5}));
}

TEST_F(LocationEditorPageTest, ArrowsStepWithinTheirRangeFromAnyValue) {
    struct Case {
        const char* edit;
        int16_t value;
        int steps;
        int16_t expected;
    };
    // The level edit tops out at 100: from 150 a step up does nothing, a step down lands on 100,
    // and 99 plus ten steps stops at 100. The radiation edit runs from 0 to 1000: from -5 a step
    // down does nothing and a step up gives 0, while 1500 stepped down gives 1000.
    const Case cases[] = {
        {"monsterLevelEdit", 150, 1, 150}, {"monsterLevelEdit", 150, -1, 100},
        {"monsterLevelEdit", 100, 1, 100}, {"monsterLevelEdit", 99, 10, 100},
        {"radiationEdit", -5, -1, -5},     {"radiationEdit", -5, 1, 0},
        {"radiationEdit", 1000, 1, 1000},  {"radiationEdit", 1500, -1, 1000},
    };
    Location& location = At(3, 3);
    view_.SetSelected(&location);
    for (const Case& c : cases) {
        const bool level = std::string(c.edit) == "monsterLevelEdit";
        level ? location.SetMonsterLevel(c.value) : location.SetRadiation(c.value);
        // The value was set behind the page's back, so the page is refreshed first and the edit
        // steps from the new value.
        page_.RefreshLocationEditor();
        Child<UpDownEdit>(c.edit).stepBy(c.steps);
        EXPECT_EQ(level ? location.MonsterLevel() : location.Radiation(), c.expected)
            << c.edit << " " << c.value << " " << c.steps;
    }
}

TEST_F(LocationEditorPageTest, LevelZeroClearsTheMonsterKinds) {
    Location& nest = At(0, 1);
    nest.SetMonsterLevel(5);
    nest.SetMonsters(KindSet({1, 3}));
    Location& other = At(0, 2);
    other.SetMonsterLevel(7);
    view_.SetSelected(&nest);
    ASSERT_EQ(CheckedKinds(), std::vector<int>({1, 3}));

    // Typing 0 into the level also clears the kinds, in the same undo step as the level.
    TypeInto(Level(), "0");
    EXPECT_EQ(nest.MonsterLevel(), 0);
    EXPECT_EQ(nest.Monsters(), 0);
    EXPECT_TRUE(CheckedKinds().empty());

    EXPECT_EQ(document_.History().Count(), 1u) << "the level and the kinds are one step";

    // Kinds checked at level 0 are stored; showing the location again writes nothing, so that
    // selecting never becomes an edit.
    Kinds().item(7)->setCheckState(Qt::Checked);
    EXPECT_EQ(nest.Monsters(), KindSet({8}));
    // Switching to another location and back makes the page refill from nest's stored kinds.
    view_.SetSelected(&other);
    EXPECT_EQ(Level().value(), 7);
    const std::string before = orvelle::test::MapText(map_);
    view_.SetSelected(&nest);
    EXPECT_EQ(nest.Monsters(), KindSet({8}));
    EXPECT_EQ(CheckedKinds(), std::vector<int>({8}));
    EXPECT_EQ(orvelle::test::MapText(map_), before);
}

TEST_F(LocationEditorPageTest, RoadFormClicksInvertTheBitsOfTheirBands) {
    struct Case {
        int x, y;
        uint8_t bits;
    };
    // Each point toggles the bits of the bands it lies in: (21,21) flips 0x83, while (26,26) flips
    // nothing.
    const Case cases[] = {{5, 5, 0x01},   {21, 5, 0x03},  {21, 21, 0x83},
                          {21, 26, 0x80}, {26, 26, 0x00}, {47, 47, 0x10}};
    Location& road = At(-4, 4);
    road.SetRoadType(kRoadTypeHighway);
    road.SetAutoRoadForm(false);
    view_.SetSelected(&road);
    for (const Case& c : cases) {
        // The form is reset to 0x40 before each click, so the XOR shows only the bits that click
        // flipped.
        road.SetRoadForm(0x40);
        QTest::mouseClick(&RoadForm(), Qt::LeftButton, {}, QPoint(c.x, c.y));
        EXPECT_EQ(road.RoadForm(), 0x40 ^ c.bits) << c.x << "," << c.y;
    }
    road.SetRoadForm(0x40);
    QTest::mouseClick(&RoadForm(), Qt::RightButton, {}, QPoint(5, 5)); // any button
    EXPECT_EQ(road.RoadForm(), 0x41);

    // Once the road form is automatic, clicks on the widget leave the form unchanged.
    Child<QCheckBox>("autoRoadFormCheck").click();
    ASSERT_TRUE(road.AutoRoadForm());
    const uint8_t automatic = road.RoadForm();
    QTest::mouseClick(&RoadForm(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(road.RoadForm(), automatic);
}

TEST_F(LocationEditorPageTest, NothingSelectedGreysOutButKeepsTheValues) {
    Location& location = At(8, 8);
    location.SetClan("Clan");
    view_.SetSelected(&location);
    view_.SetSelected(nullptr);
    EXPECT_FALSE(Child<QLineEdit>("clanEdit").isEnabled());
    EXPECT_FALSE(Kinds().isEnabled());
    EXPECT_FALSE(RoadForm().isEnabled());
    EXPECT_EQ(Child<QLineEdit>("clanEdit").text(), "Clan");
    QTest::mouseClick(&RoadForm(), Qt::LeftButton, {}, QPoint(5, 5)); // ignored
    view_.SetSelected(&location);
    EXPECT_TRUE(Child<QLineEdit>("clanEdit").isEnabled());
}

TEST_F(LocationEditorPageTest, RoadFormWidgetDrawsTheDirectionsOrTheDiagonals) {
    const auto color = [](const Color& c) {
        // rgb() drops alpha, so pixels are compared by colour alone.
        return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha).rgb();
    };
    const QRgb water = color(skin_.groundColors[GroundCode::kWater]);
    const QRgb highway = color(skin_.roadColors[kRoadTypeHighway]);
    // The pixel checks below can only tell drawn from empty when these two colours differ.
    ASSERT_NE(water, highway);
    // The widget is grabbed again for each pixel, so every read sees its latest paint.
    const auto pixel = [this](int x, int y) { return RoadForm().grab().toImage().pixel(x, y); };

    Location& road = At(50, 50);
    road.SetRoadType(kRoadTypeHighway); // automatic, no neighbouring road
    view_.SetSelected(&road);
    EXPECT_EQ(pixel(10, 10), highway); // up-left diagonal
    EXPECT_EQ(pixel(42, 42), highway); // down-right diagonal
    EXPECT_EQ(pixel(26, 8), water);    // straight up stays empty

    Child<QCheckBox>("autoRoadFormCheck").click(); // manual form 0: no lines
    EXPECT_EQ(pixel(10, 10), water);
    // A click at (26,3) sets bit 0x02, after which the straight-up line is drawn and the diagonals
    // stay empty.
    QTest::mouseClick(&RoadForm(), Qt::LeftButton, {}, QPoint(26, 3));
    EXPECT_EQ(road.RoadForm(), 0x02);
    EXPECT_EQ(pixel(26, 8), highway);
    EXPECT_EQ(pixel(10, 10), water);

    // With no selection the widget's background takes the unknown-ground colour instead of water.
    view_.SetSelected(nullptr);
    EXPECT_EQ(pixel(26, 8), color(skin_.groundColors[GroundCode::kUnknown]));
}
