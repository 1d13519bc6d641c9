/*
 * Drives the main window's map navigation with synthetic keys, wheel turns and mouse events, and
 * after each one reads back the shared ZoneView state: selection, centre, scale and current zone.
 * It also checks that the left panel's widgets and the menu items stay in step with that state.
 * Every test first starts the window on named zones through the base fixture. Table-driven tests
 * reset the state they read before each row, so rows are independent unless a row's before value
 * is the previous row's after.
 */
#include "app/AppTestSupport.h"
#include "display/ZoneViewport.h"
#include "core/edit/MapDocument.h"
#include "core/model/Map.h"
#include "core/view/ZoneView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <functional>

using namespace orvelle;

namespace {

// Adds shortcuts to the window's map surface and minimap and a helper that sends one wheel event;
// the other helpers used here come from the base fixture.
class NavigationTest : public MainWindowTest {
protected:
    // Selects the location at zone coordinates (x, y) directly on the view rather than through a
    // click.
    void Select(int x, int y) { View().SetSelected(At(x, y)); }

    QWidget* MapSurface() { return &Window().MapSurface(); }
    QWidget* MiniMap() { return &Window().MinimapSurface(); }

    // Sends a vertical turn of `delta` eighths of a degree at the widget's centre, so 120 is one
    // standard notch; sendEvent delivers it synchronously, so its effect can be checked on the
    // next line.
    void Wheel(QWidget* target, int delta) {
        const QPointF inside(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(inside, target->mapToGlobal(inside), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
};

// Ctrl moves ten cells and a plain arrow one, and both clamp at the zone's ±180 edge: -175 with
// Ctrl+Left stops at -180, not -185, and 3,-171 with Ctrl+Up stops at -180; Up lowers y, so (0,0)
// goes to (0,-1).
TEST_F(NavigationTest, ArrowsMoveTheSelectionAndStopAtTheZoneEdge) {
    StartOn({"Alpha"});
    struct Case {
        int x, y, key;
        Qt::KeyboardModifiers modifiers;
        int expectedX, expectedY;
    } cases[] = {
        {-175, 0, Qt::Key_Left, Qt::ControlModifier, -180, 0},
        {-180, 0, Qt::Key_Left, Qt::NoModifier, -180, 0},
        {180, 5, Qt::Key_Right, Qt::NoModifier, 180, 5},
        {3, 175, Qt::Key_Down, Qt::ControlModifier, 3, 180},
        {3, -171, Qt::Key_Up, Qt::ControlModifier, 3, -180},
        {0, 0, Qt::Key_Right, Qt::ControlModifier, 10, 0},
        {0, 0, Qt::Key_Up, Qt::NoModifier, 0, -1},
    };
    for (const Case& c : cases) {
        Select(c.x, c.y);
        Press(c.key, c.modifiers);
        // Stops the loop if a move lost the selection, since the next lines dereference it.
        ASSERT_NE(View().Selected(), nullptr);
        EXPECT_EQ(View().Selected()->X(), c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(View().Selected()->Y(), c.expectedY) << c.x << "," << c.y;
    }
}

// The centre moves by exactly one cell only when the new selection lands on or past the outermost
// whole column or row of the visible rectangle; a move that stays inside it does not scroll.
TEST_F(NavigationTest, TheViewScrollsOnlyWhenTheSelectionLeavesTheVisibleArea) {
    StartOn({"Alpha"});
    View().SetScale(32);
    // A centre of 0.25 puts the visible edges between cells, so the rounding below finds the
    // outermost whole cells.
    View().SetCenter(0.25f, 0.25f);
    const auto r = Window().Viewport().VisibleRect();
    // ceil on the left and top and floor on the right and bottom give whole cells inside the
    // rectangle; for example a left edge of -9.75 gives column -9.
    const int left = static_cast<int>(std::ceil(r.left));
    const int right = static_cast<int>(std::floor(r.left + r.width));
    const int top = static_cast<int>(std::ceil(r.top));
    const int bottom = static_cast<int>(std::floor(r.top + r.height));
    struct Case {
        const char* what;
        int x, y, key;
        float dx, dy;
    } cases[] = {
        {"to the first column inside", left + 1, 0, Qt::Key_Left, 0, 0},
        {"past the left edge", left, 0, Qt::Key_Left, -1, 0},
        {"to the last column, which counts as outside", right - 1, 0, Qt::Key_Right, 1, 0},
        {"up to the top row, which counts as outside", 0, top + 1, Qt::Key_Up, 0, -1},
        {"down inside", 0, bottom - 2, Qt::Key_Down, 0, 0},
        {"down past the bottom", 0, bottom, Qt::Key_Down, 0, 1},
    };
    for (const Case& c : cases) {
        // Each row starts from the same centre, so dx and dy are the scroll caused by that one key
        // alone.
        View().SetCenter(0.25f, 0.25f);
        Select(c.x, c.y);
        Press(c.key);
        EXPECT_FLOAT_EQ(View().CenterX(), 0.25f + c.dx) << c.what;
        EXPECT_FLOAT_EQ(View().CenterY(), 0.25f + c.dy) << c.what;
    }
}

TEST_F(NavigationTest, ZoomKeysStayWithinTheScaleLimits) {
    StartOn({"Alpha"});
    struct Case {
        float from;
        int key;
        Qt::KeyboardModifiers modifiers;
        float expected;
    } cases[] = {
        {256, Qt::Key_Plus, Qt::KeypadModifier, 256},
        {16, Qt::Key_Minus, Qt::KeypadModifier, 16},
        {100, Qt::Key_Equal, Qt::NoModifier, 110},
        {100, Qt::Key_Minus, Qt::NoModifier, 90},
        {100, Qt::Key_Asterisk, Qt::KeypadModifier, 32},
        {100, Qt::Key_Backslash, Qt::NoModifier, 32},
    };
    for (const Case& c : cases) {
        View().SetScale(c.from);
        Press(c.key, c.modifiers);
        EXPECT_FLOAT_EQ(View().Scale(), c.expected) << c.from << " key " << c.key;
    }
}

// One notch changes the scale by a fifteenth of its current value (0.2 over three scroll lines):
// 30 grows by 2 to 32, then 32 shrinks by about 2.13. Turns over the minimap or the zone list
// leave the scale alone.
TEST_F(NavigationTest, OneWheelNotchOverTheMapZoomsByAFifteenthAndNowhereElse) {
    StartOn({"Alpha"});
    // The expected factors assume three lines per notch, so a desktop set otherwise stops here
    // instead of failing on the numbers.
    ASSERT_EQ(QApplication::wheelScrollLines(), 3);
    View().SetScale(30);
    Wheel(MapSurface(), 120);
    EXPECT_FLOAT_EQ(View().Scale(), 32);
    Wheel(MapSurface(), -120);
    EXPECT_FLOAT_EQ(View().Scale(), 32 - 32 * 0.2f / 3);
    const float before = View().Scale();
    Wheel(MiniMap(), 120);
    Wheel(Child<QComboBox>("zoneCombo"), 120);
    EXPECT_FLOAT_EQ(View().Scale(), before);

    Wheel(MapSurface(), 60); // half a notch of a fine wheel, then a turn back
    EXPECT_FLOAT_EQ(View().Scale(), before);
    // The half notch changed nothing and does not eat into the reverse turn: -120 after +60 still
    // zooms out by one full fifteenth.
    Wheel(MapSurface(), -120);
    EXPECT_FLOAT_EQ(View().Scale(), before - before * 0.2f / 3);
}

// The minimap spans the whole zone, so its centre pixel maps to 0, its left edge to -180 and a
// quarter of the way across to -90; a left click or a left drag re-centres the map there.
TEST_F(NavigationTest, MinimapClicksAndDragsCentreTheMap) {
    StartOn({"Alpha"});
    QWidget* miniMap = MiniMap();
    const int w = miniMap->width();
    const int h = miniMap->height();
    // With an odd width, w/2 would not be the exact middle and the centre would not come out as
    // exactly 0.
    ASSERT_EQ(w % 2, 0);
    QTest::mouseClick(miniMap, Qt::LeftButton, {}, QPoint(w / 2, h / 2));
    EXPECT_FLOAT_EQ(View().CenterX(), 0);
    EXPECT_FLOAT_EQ(View().CenterY(), 0);
    QTest::mouseClick(miniMap, Qt::LeftButton, {}, QPoint(0, h / 2));
    EXPECT_FLOAT_EQ(View().CenterX(), -180);

    QTest::mousePress(miniMap, Qt::LeftButton, {}, QPoint(w / 2, h / 2));
    QTest::mouseMove(miniMap, QPoint(w / 4, h / 4));
    EXPECT_FLOAT_EQ(View().CenterX(), -90);
    EXPECT_FLOAT_EQ(View().CenterY(), -90);
    // During the drag, the first status field shows the new centre in the [x/y] form.
    EXPECT_EQ(Window().StatusText(0), "[-90/-90]");
    QTest::mouseRelease(miniMap, Qt::LeftButton, {}, QPoint(w / 4, h / 4));
    HoverMouse(miniMap, QPoint(w / 2, h / 2));
    EXPECT_FLOAT_EQ(View().CenterX(), -90) << "moving without a button does not centre";
}

// At scale 32 one cell spans 32 pixels, so a right-button drag by (64,-32) moves the centre by
// (-2,+1): the map follows the mouse, so the centre moves against the drag.
TEST_F(NavigationTest, MapMouseSelectsHoversAndPans) {
    StartOn({"Alpha"});
    View().SetScale(32);
    View().SetCenter(0, 0);
    QWidget* map = MapSurface();
    const QPoint middle(map->width() / 2, map->height() / 2);
    // Taken from the viewport, so the test does not assume how pixels map to cells.
    Location* under = Window().Viewport().LocationAt(middle.x(), middle.y());
    ASSERT_NE(under, nullptr);
    under->SetName("\xcc\xee\xf1\xf2"); // "Мост" in Windows-1251

    QTest::mouseClick(map, Qt::LeftButton, {}, middle);
    EXPECT_EQ(View().Selected(), under);
    HoverMouse(map, middle);
    EXPECT_EQ(View().Hover(), under);
    // The status bar shows the coordinates followed by the name decoded from its stored
    // single-byte form.
    EXPECT_EQ(Window().StatusText(0), QString("[%1/%2] Мост").arg(under->X()).arg(under->Y()));

    View().SetScale(16);
    View().SetCenter(-180, 0);
    // With the centre on the west edge at scale 16, pixel 2 lies west of -180, outside the grid.
    QTest::mouseClick(map, Qt::LeftButton, {}, QPoint(2, middle.y()));
    EXPECT_EQ(View().Selected(), nullptr) << "a click beside the grid clears the selection";

    View().SetScale(32);
    View().SetCenter(0, 0);
    QTest::mousePress(map, Qt::RightButton, {}, middle);
    EXPECT_TRUE(Window().Mouse().Panning());
    QTest::mouseMove(map, middle + QPoint(64, -32));
    EXPECT_FLOAT_EQ(View().CenterX(), -2);
    EXPECT_FLOAT_EQ(View().CenterY(), 1);
    QTest::mouseRelease(map, Qt::RightButton, {}, middle + QPoint(64, -32));
    EXPECT_FALSE(Window().Mouse().Panning());

    QTest::mousePress(map, Qt::RightButton, {}, middle);
    // The move leaves the widget while the button is still down; the centre keeps the value from
    // the last move inside.
    QTest::mouseMove(map, QPoint(map->width() + 5, middle.y()));
    EXPECT_FALSE(Window().Mouse().Panning()) << "leaving the surface ends the panning";
    EXPECT_FLOAT_EQ(View().CenterX(), -2);
    QTest::mouseRelease(map, Qt::RightButton, {}, QPoint(map->width() + 5, middle.y()));
}

// M steps to the next zone and wraps from the last to the first, and the zone list's index follows
// each step.
TEST_F(NavigationTest, MCyclesThroughTheZones) {
    StartOn({"Alpha", "Beta", "Gamma"});
    ZoneList& zones = Map().Zones();
    auto* zoneCombo = Child<QComboBox>("zoneCombo");
    for (int expected : {1, 2, 0}) {
        Press(Qt::Key_M);
        EXPECT_EQ(View().CurrentZone(), &zones[expected]);
        EXPECT_EQ(zoneCombo->currentIndex(), expected);
    }
    // Picking from the list leaves the focus on the map, which must see each key once too.
    zoneCombo->activated(1);
    ASSERT_EQ(QApplication::focusWidget(), MapSurface());
    // From zone 1 picked in the list, one M must land on zone 2; a key handled twice would skip to
    // zone 0.
    Press(Qt::Key_M);
    EXPECT_EQ(View().CurrentZone(), &zones[2]);
}

// With no map, M leaves no current zone; with a single zone it stays on that zone.
TEST_F(NavigationTest, MKeepsALoneZoneAndDoesNothingWithoutAMap) {
    Start();
    Press(Qt::Key_M);
    EXPECT_EQ(View().CurrentZone(), nullptr);
    // The first window is dropped so that StartOn can build a new one on a map.
    window_.reset();

    StartOn({"Alpha"});
    Zone* only = View().CurrentZone();
    Press(Qt::Key_M);
    EXPECT_EQ(View().CurrentZone(), only);
}

// A pick from the list switches zones only while some zone is current; after SetZone(nullptr) a
// pick leaves the view without a zone.
TEST_F(NavigationTest, ZoneListPicksTheZoneOnlyWhileOneIsCurrent) {
    StartOn({"Alpha", "Beta"});
    auto* zoneCombo = Child<QComboBox>("zoneCombo");
    ASSERT_EQ(zoneCombo->count(), 2);
    EXPECT_EQ(zoneCombo->itemText(1), "Beta");
    zoneCombo->activated(1);
    EXPECT_EQ(View().CurrentZone(), &Map().Zones()[1]);
    View().SetZone(nullptr);
    zoneCombo->activated(0);
    EXPECT_EQ(View().CurrentZone(), nullptr);
}

// The rows run in order on one location, so each before is the previous after: H sets road type 2,
// R lowers it to 1 and then 0, 7 sets the sign, 9 leaves it at 7 and 0 clears it.
TEST_F(NavigationTest, LocationKeysChangeTheSelectedLocation) {
    StartOn({"Alpha"});
    Select(4, 4);
    // A reference, so the lambdas read the live location after each key.
    Location& l = *View().Selected();
    struct Case {
        int key;
        std::function<int()> field;
        int before, after;
    } cases[] = {
        {Qt::Key_B, [&] { return int(l.Has(LocationFlag::ClanTeleport)); }, 0, 1},
        {Qt::Key_C, [&] { return int(l.Has(LocationFlag::Dome)); }, 0, 1},
        {Qt::Key_G, [&] { return int(l.Has(LocationFlag::Protected)); }, 0, 1},
        {Qt::Key_I, [&] { return int(l.Has(LocationFlag::Locked)); }, 0, 1},
        {Qt::Key_Q, [&] { return int(l.Has(LocationFlag::Quest)); }, 0, 1},
        {Qt::Key_U, [&] { return int(l.Has(LocationFlag::Unique)); }, 0, 1},
        {Qt::Key_X, [&] { return int(l.Has(LocationFlag::ExportMark)); }, 0, 1},
        {Qt::Key_H, [&] { return int(l.RoadType()); }, 0, 2},
        {Qt::Key_R, [&] { return int(l.RoadType()); }, 2, 1},
        {Qt::Key_R, [&] { return int(l.RoadType()); }, 1, 0},
        {Qt::Key_7, [&] { return int(l.Sign()); }, 0, 7},
        {Qt::Key_9, [&] { return int(l.Sign()); }, 7, 7},
        {Qt::Key_0, [&] { return int(l.Sign()); }, 7, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.field(), c.before) << "key " << c.key;
        Press(c.key);
        EXPECT_EQ(c.field(), c.after) << "key " << c.key;
    }
    // The key edits count as document changes, which mark the document modified and add the
    // asterisk to the title.
    EXPECT_TRUE(Document().Modified());
    EXPECT_TRUE(Window().windowTitle().endsWith(" *"));
}

// While a line edit has focus, letters go to it instead of the one-key commands, yet Alt with a
// digit still toggles a layer and types nothing.
TEST_F(NavigationTest, TypingInAnEditKeepsLocationKeysButAltDigitsStillSwitchLayers) {
    StartOn({"Alpha"});
    Select(1, 1);
    auto* name = Child<QLineEdit>("nameEdit");
    name->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), name);
    QTest::keyClicks(name, "cm");
    EXPECT_FALSE(View().Selected()->Has(LocationFlag::Dome));
    EXPECT_EQ(View().Selected()->Name(), "cm") << "the edit still got the letters";

    auto* liner = Child<QAction>("liner");
    const bool before = View().Liner();
    const bool roads = View().Roads();
    // As the checks below show, Alt+1 toggles the liner layer and Alt+9 the roads layer.
    Press(Qt::Key_1, Qt::AltModifier);
    Press(Qt::Key_9, Qt::AltModifier);
    EXPECT_EQ(View().Liner(), !before);
    EXPECT_EQ(View().Roads(), !roads);
    EXPECT_EQ(liner->isChecked(), !before) << "the menu follows the switch";
    EXPECT_EQ(name->text(), "cm") << "Alt with a digit types nothing into the field";
    EXPECT_EQ(View().Selected()->Name(), "cm");

    // Escape gives the keys back to the map, keeping the selection.
    Press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), &Window().MapSurface());
    EXPECT_EQ(View().Selected(), At(1, 1));
    Press(Qt::Key_C);
    EXPECT_TRUE(View().Selected()->Has(LocationFlag::Dome)) << "the one-key commands work again";
}

// Whoever changes the selected location, the whole left panel shows the change at once: a name
// typed in the bar reaches the summary, a clan typed on the editor page the bar's neighbours,
// a change made elsewhere every field.
TEST_F(NavigationTest, TheLeftPanelFollowsEveryChangeOfTheSelectedLocation) {
    StartOn({"Alpha"});
    Select(2, 3);
    auto* name = Child<QLineEdit>("nameEdit");
    auto* summary = Child<QPlainTextEdit>("summaryMemo");
    name->setFocus();
    QTest::keyClicks(name, "Post");
    // The summary picks up typed text at once, while the edit still has focus.
    EXPECT_TRUE(summary->toPlainText().contains("Post")) << summary->toPlainText().toStdString();

    auto* clan = Child<QLineEdit>("clanEdit");
    // A change made through the document also reaches the clan field and the summary.
    Document().SetClan(*View().Selected(), "\xc2\xee\xeb\xea\xe8"); // "Волки"
    EXPECT_EQ(clan->text(), "Волки");
    EXPECT_TRUE(summary->toPlainText().contains("Волки"));

    View().Selected()->SetName("abc"); // not even through the document
    EXPECT_EQ(name->text(), "abc");
}

TEST_F(NavigationTest, CoordinateEditsMoveTheSelection) {
    StartOn({"Alpha"});
    Select(5, 6);
    auto* x = Child<QLineEdit>("xEdit");
    auto* y = Child<QLineEdit>("yEdit");
    EXPECT_EQ(x->text(), "5");
    EXPECT_EQ(y->text(), "6");

    // A lone minus is not yet a number and leaves the selection where it was.
    x->setText("-");
    EXPECT_EQ(View().Selected(), At(5, 6)) << "a lone minus keeps the coordinate";
    x->setText("-12");
    EXPECT_EQ(View().Selected(), At(-12, 6));
    // Moving the selection by its coordinates also centres the map on it.
    EXPECT_FLOAT_EQ(View().CenterX(), -12);
    EXPECT_FLOAT_EQ(View().CenterY(), 6);
    // 200 lies outside the zone's ±180, so nothing is selected, but the typed text stays in the
    // field for further editing.
    x->setText("200");
    EXPECT_EQ(View().Selected(), nullptr);
    EXPECT_EQ(x->text(), "200");
}

TEST_F(NavigationTest, ViewMenuItemsInvertTheirSwitchAndShowIt) {
    StartOn({"Alpha"});
    struct Case {
        const char* item;
        std::function<bool()> value;
    } cases[] = {
        {"grid", [&] { return View().Grid(); }},
        {"simple", [&] { return View().Simple(); }},
        {"fogofwar", [&] { return View().FogOfWar(); }},
        {"minimap-portals", [&] { return View().MinimapPortals(); }},
    };
    // Each item's check mark must start equal to its switch, and both must flip together when the
    // item is triggered.
    for (const Case& c : cases) {
        auto* item = Child<QAction>(c.item);
        const bool before = c.value();
        EXPECT_EQ(item->isChecked(), before) << c.item;
        item->trigger();
        EXPECT_EQ(c.value(), !before) << c.item;
        EXPECT_EQ(item->isChecked(), !before) << c.item;
    }
    // After the backquote key, the simple item must still show the view's value.
    Press(Qt::Key_QuoteLeft);
    EXPECT_EQ(Child<QAction>("simple")->isChecked(), View().Simple());
}

// Ctrl+Return moves to page 0 and the notes field as a switch made by the program, which skips the
// reaction that a switch away from the autopilot page otherwise runs; the later setCurrentIndex(1)
// does run it and turns hover tracking off.
TEST_F(NavigationTest, CtrlEnterOpensTheNotesWithoutThePageReaction) {
    StartOn({"Alpha"});
    auto* pages = Child<QTabWidget>("pages");
    pages->setCurrentIndex(2); // the autopilot page, as a click on its tab
    // Showing the autopilot page turns on hover tracking and the paths layer.
    EXPECT_TRUE(View().HoverTracking());
    EXPECT_TRUE(View().Paths());
    Select(1, 1);
    Press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(View().HoverTracking()) << "a switch made by the program runs no reaction";
    EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>("notesMemo"));
    pages->setCurrentIndex(1);
    EXPECT_FALSE(View().HoverTracking());
}

} // namespace
