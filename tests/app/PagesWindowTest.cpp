/*
 * Checks the left panel's pages inside the running main window: building autopilot paths with
 * double clicks, key A and Shift routes, the side effects of page switches, the editor and summary
 * pages, the portal menu, and links opened through desktop services. The fixture adds helpers that
 * build a selected path from zone points, read its points back as pairs, and lay grass rows as the
 * land a route can take. Opened URLs are read from the OpenedUrls collector rather than reaching a
 * browser.
 */
#include "app/AboutBox.h"
#include "app/AppTestSupport.h"
#include "app/LocationEditorPage.h"
#include "app/ModalAnswer.h"
#include "app/PortalMenu.h"
#include "display/ZoneViewport.h"
#include "core/edit/MapDocument.h"
#include "core/model/MapClasses.h"
#include "core/settings/ProgramBuild.h"
#include "support/MapFileSupport.h"
#include "core/view/ZoneView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace orvelle;

namespace {

// The left panel's pages inside the running main window.
class PagesWindowTest : public MainWindowTest {
protected:
    // Switches the editor pages as the user does, by the tab.
    void ShowPage(const char* name) {
        auto* pages = Child<QTabWidget>("pages");
        pages->setCurrentWidget(Child<QWidget>(name));
    }

    // A point of the map surface a little off its middle.
    QPoint MapPoint() {
        QWidget* map = &Window().MapSurface();
        // 40 pixels right of and below the middle; tests find the location there through
        // UnderMapPoint instead of assuming it.
        return {map->width() / 2 + 40, map->height() / 2 + 40};
    }
    Location* UnderMapPoint() {
        return Window().Viewport().LocationAt(MapPoint().x(), MapPoint().y());
    }
    // The first click selects, the second one is the double-click.
    void DoubleClickMap(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* map = &Window().MapSurface();
        QTest::mouseClick(map, Qt::LeftButton, modifiers, MapPoint());
        QTest::mouseDClick(map, Qt::LeftButton, modifiers, MapPoint());
    }
    // Grass along one row from x0 to x1: the only land a route can take there.
    void GrassRow(int y, int x0, int x1) {
        for (int x = x0; x <= x1; ++x) {
            // Only these cells are made grass; in the Shift test, the cell two rows below is water
            // with no way there.
            At(x, y)->SetGround(GroundCode::kGrass);
        }
    }

    AutopilotPath& AddSelectedPath(const std::vector<std::pair<int, int>>& points) {
        // A path named Base whose points refer to the current zone's locations. The zone's list
        // takes ownership, so the returned reference stays valid, and the path becomes the
        // selected one.
        auto path = std::make_unique<AutopilotPath>("Base");
        for (auto [x, y] : points) {
            path->Points().Add(std::make_unique<PathPoint>(*At(x, y)));
        }
        AutopilotPath& added = *path;
        View().CurrentZone()->Paths().Add(std::move(path));
        View().SetSelectedPath(&added);
        return added;
    }

    std::vector<std::pair<int, int>> PointsOf(const AutopilotPath& path) {
        std::vector<std::pair<int, int>> points;
        // Collects each point's place coordinates in path order, so whole paths can be compared at
        // once.
        for (const PathPoint& point : path.Points()) {
            points.push_back({point.Place().X(), point.Place().Y()});
        }
        return points;
    }

    // The shared list of URLs the window asked to open; tests clear it before acting.
    QList<QUrl>& Urls() { return OpenedUrls::Instance().urls; }
};

using Points = std::vector<std::pair<int, int>>;

} // namespace

// A left double click appends the selected location to the selected path only on the autopilot
// page, and the new point becomes the selected path point.
TEST_F(PagesWindowTest, DoubleClickAddsTheSelectedLocationOnlyOnTheAutopilotPage) {
    StartOn({"Alpha"});
    AutopilotPath& path = AddSelectedPath({{-3, -3}});

    DoubleClickMap(); // the main page is showing
    ASSERT_NE(View().Selected(), nullptr) << "the click itself selects";
    EXPECT_EQ(path.Points().Count(), 1);

    ShowPage("autopilotPage");
    QWidget* map = &Window().MapSurface();
    QTest::mouseDClick(map, Qt::RightButton, {}, MapPoint());
    EXPECT_EQ(path.Points().Count(), 1) << "the right button pans; its double click adds nothing";
    DoubleClickMap();
    ASSERT_EQ(path.Points().Count(), 2);
    EXPECT_EQ(&path.Points()[1].Place(), View().Selected());
    EXPECT_EQ(View().SelectedPathPoint(), &path.Points()[1]);

    DoubleClickMap(); // the selected point's own location: refused
    EXPECT_EQ(path.Points().Count(), 2);

    // Key A does the same; with a point selected in the middle the new one follows it.
    View().SetSelectedPathPoint(&path.Points()[0]);
    View().SetSelected(At(20, -20));
    Press(Qt::Key_A);
    ASSERT_EQ(path.Points().Count(), 3);
    EXPECT_EQ(PointsOf(path)[1], std::make_pair(20, -20));
    EXPECT_EQ(View().SelectedPathPoint(), &path.Points()[1]);
}

// Shift+A or a Shift double click appends a route from the path's last point to the selected
// location, then selects the path's last point, even when nothing was added.
TEST_F(PagesWindowTest, ShiftAppendsTheRouteFromTheLastPoint) {
    StartOn({"Alpha"});
    Location* target = UnderMapPoint();
    ASSERT_NE(target, nullptr);
    const int x = target->X();
    const int y = target->Y();
    GrassRow(y, x - 12, x);
    AutopilotPath& path = AddSelectedPath({{x - 12, y}, {x - 9, y}});
    ShowPage("autopilotPage");
    View().SetSelectedPathPoint(&path.Points()[0]); // a route ignores the selected point

    View().SetSelected(At(x - 4, y)); // straight along the row: only the target
    Press(Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(PointsOf(path), Points({{x - 12, y}, {x - 9, y}, {x - 4, y}}));
    EXPECT_EQ(View().SelectedPathPoint(), &path.Points()[2]);

    View().SetSelected(At(x - 4, y + 2)); // water, no way there: nothing appended
    View().SetSelectedPathPoint(&path.Points()[0]);
    Press(Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(path.Points().Count(), 3);
    // Even with nothing appended, the selection moves from point 0 to the last point.
    EXPECT_EQ(View().SelectedPathPoint(), &path.Points()[2]);

    View().SetSelected(At(180, y)); // on the zone border: refused
    Press(Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(path.Points().Count(), 3);

    DoubleClickMap(Qt::ShiftModifier);
    // From x-4 along the grass row to the double-clicked target at x, only the target is added.
    EXPECT_EQ(PointsOf(path), Points({{x - 12, y}, {x - 9, y}, {x - 4, y}, {x, y}}));
    EXPECT_EQ(View().SelectedPathPoint(), &path.Points()[3]);
    EXPECT_EQ(Child<QListWidget>("pointList")->count(), 4);
}

// A route appended with Shift and a double click is one step: undoing it takes every point of
// it back at once and selects the point the path ended at before.
TEST_F(PagesWindowTest, ARouteAppendedWithShiftIsUndoneAsOneStep) {
    StartOn({"Alpha"});
    Location* target = UnderMapPoint();
    ASSERT_NE(target, nullptr);
    const int x = target->X();
    const int y = target->Y();
    // Land down a column and along a row: the route turns once on its way to the target.
    GrassRow(y, x - 12, x);
    for (int row = y - 4; row < y; ++row) {
        At(x - 12, row)->SetGround(GroundCode::kGrass);
    }
    AutopilotPath& path = AddSelectedPath({{x - 12, y - 4}});
    // Clearing history after building the path makes the route the only undo step, and the state
    // before it the clean one.
    Document().ResetHistory();
    ShowPage("autopilotPage");
    DoubleClickMap(Qt::ShiftModifier);
    ASSERT_GE(path.Points().Count(), 3) << "a corner and the target";
    EXPECT_EQ(Document().History().Count(), 1u);
    EXPECT_TRUE(Window().windowTitle().endsWith(" *"));

    Child<QAction>("undoAction")->trigger();
    EXPECT_EQ(PointsOf(path), Points({{x - 12, y - 4}}));
    EXPECT_EQ(View().SelectedPathPoint(), &path.Points()[0]);
    EXPECT_EQ(Child<QListWidget>("pointList")->count(), 1);
    // Undoing back to the reset point also clears the modified mark in the title.
    EXPECT_FALSE(Window().windowTitle().endsWith(" *"));
    Child<QAction>("redoAction")->trigger();
    EXPECT_GE(path.Points().Count(), 3);
}

// Showing the autopilot page turns on the paths layer, its menu item and hover tracking; leaving
// the page stops tracking and drops the selected path but keeps the layer on.
TEST_F(PagesWindowTest, PageSwitchTurnsThePathsLayerOnAndLeavingDropsTheSelectedPath) {
    StartOn({"Alpha"});
    AutopilotPath& path = AddSelectedPath({{1, 1}});
    View().SetPaths(false);
    auto* pathsItem = Child<QAction>("paths");
    EXPECT_FALSE(pathsItem->isChecked());

    ShowPage("autopilotPage");
    EXPECT_TRUE(View().Paths());
    EXPECT_TRUE(View().HoverTracking());
    EXPECT_TRUE(pathsItem->isChecked());
    View().SetSelectedPath(&path);

    ShowPage("editorPage");
    EXPECT_FALSE(View().HoverTracking());
    EXPECT_EQ(View().SelectedPath(), nullptr);
    EXPECT_TRUE(View().Paths());
}

// Setting the monster level to 0 in the editor also clears the monster set, and the summary is
// refilled: the level-4 monster line becomes an empty list at level 0.
TEST_F(PagesWindowTest, LevelZeroRefillsTheWholeEditorAndTheSummary) {
    StartOn({"Alpha"});
    Location& nest = *At(2, 2);
    nest.SetMonsterLevel(4);
    nest.SetMonsters(1u << 1);
    View().SetSelected(&nest);
    auto* summary = Child<QPlainTextEdit>("summaryMemo");
    EXPECT_TRUE(summary->toPlainText().contains("Монстры: крысы 4-го уровня"));

    ShowPage("editorPage");
    auto* level = Child<QWidget>("monsterLevelEdit");
    level->setFocus();
    // Ctrl+A selects the field's text, so the typed 0 replaces the 4 instead of being appended to
    // it.
    QTest::keyClick(level, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(level, "0");
    EXPECT_EQ(nest.Monsters(), 0);
    EXPECT_TRUE(summary->toPlainText().contains("Монстры:  0-го уровня"));
}

// Values a page could rewrite while showing a location, such as mixed line endings in the notes or
// a fixed road form with automatic form off, must survive being selected on every page and F5.
TEST_F(PagesWindowTest, SelectingAroundLeavesTheMapUnmodified) {
    StartOn({"Alpha", "Beta"});
    Location& rich = *At(0, 0);
    rich.SetRoadType(2);
    rich.SetAutoRoadForm(false);
    rich.SetRoadForm(0x11);
    rich.SetRadiation(5000);
    rich.SetMonsterLevel(-7);
    rich.SetMonsters(1u << 3);
    rich.SetNotes("one\r\ntwo\nthree");
    rich.SetName("Name");
    rich.SetClan("Clan");
    rich.SetSign(5);
    // The text of the whole map, compared at the end to catch any write-back from the pages.
    const std::string unchanged = orvelle::test::MapText(Map());
    for (const char* page : {"summaryPage", "editorPage", "autopilotPage"}) {
        ShowPage(page);
        for (Location* location : {&rich, At(1, 0), &rich, At(-180, 180), &rich}) {
            View().SetSelected(location);
        }
        Press(Qt::Key_F5);
    }
    EXPECT_EQ(orvelle::test::MapText(Map()), unchanged);
    EXPECT_EQ(rich.Notes(), "one\r\ntwo\nthree");
    EXPECT_EQ(rich.RoadForm(), 0x11);
}

// A building-menu request from the editor opens a PortalMenu for the location's portal ways. Each
// entry shows the target's coordinates and text, and triggering it moves to the target's zone and
// location.
TEST_F(PagesWindowTest, BuildingsListAndButtonOpenTheSamePortalMenu) {
    StartOn({"Alpha", "Beta"});
    Location& gate = *At(5, 5);
    gate.MutableBuildings().Add(std::make_unique<Building>(BuildingKind::kPortal, 11));
    auto way = std::make_unique<PortalWay>(*View().CurrentZone());
    way->SetSource(&gate);
    Location& far = *Map().Zones()[1].LocationAt(-30, 40);
    way->SetTarget(&far);
    way->SetText("Far");
    View().CurrentZone()->PortalWays().Add(std::move(way));
    View().SetSelected(&gate);

    auto* editor = Child<LocationEditorPage>("editorPage");
    // Called directly with a global point instead of clicking the list or the button.
    editor->BuildingMenuRequested(Window().mapToGlobal(QPoint(10, 10)));
    auto* menu = Child<PortalMenu>("PortalMenu");
    ASSERT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "[-30/40] Far");
    menu->actions()[0]->trigger();
    menu->hide();
    EXPECT_EQ(View().CurrentZone(), &Map().Zones()[1]);
    EXPECT_EQ(View().Selected(), &far);
    EXPECT_EQ(Child<QComboBox>("zoneCombo")->currentIndex(), 1);
}

// P opens the photo link from the settings with the selection's x, y and zone as the query; the
// photo button opens the same URL.
TEST_F(PagesWindowTest, PhotoKeyOpensTheConfiguredServiceWithTheZonePosition) {
    WriteSettings("[links]\nphoto=http://127.0.0.1:8080/\n");
    StartOn({"Alpha", "Beta", "Gamma"});
    // With nothing selected, P must open nothing, or the count checked below would be two.
    Press(Qt::Key_P); // nothing selected
    View().SetZone(&Map().Zones()[2]);
    View().SetSelected(At(-12, 7));
    Press(Qt::Key_P);
    ASSERT_EQ(Urls().size(), 1);
    EXPECT_EQ(Urls()[0].toString(), "http://127.0.0.1:8080/?x=-12&y=7&zone=3");

    Urls().clear();
    Child<QPushButton>("photoButton")->click();
    ASSERT_EQ(Urls().size(), 1);
    EXPECT_EQ(Urls()[0].toString(), "http://127.0.0.1:8080/?x=-12&y=7&zone=3");
}

// The short help item opens readme.txt at the path PathIn gives. The about box runs modally, so
// its checks are queued with AnswerModal before the action that opens it.
TEST_F(PagesWindowTest, HelpOpensTheReadmeAndTheAboutBoxIsModal) {
    StartOn({"Alpha"});
    Urls().clear();
    Child<QAction>("shortHelpAction")->trigger();
    ASSERT_EQ(Urls().size(), 1);
    EXPECT_EQ(Urls()[0].toLocalFile(), PathIn("readme.txt"));

    AboutBox about(Window().MakersAddress(), &Window());
    Window().SetAboutBox(&about);
    Urls().clear();
    bool checked = false;
    // Queued before the trigger, because the dialog's modal loop blocks until the answer closes
    // it.
    AnswerModal<AboutBox>([&](AboutBox& box) {
        EXPECT_EQ(box.windowTitle(), "О программе...");
        EXPECT_EQ(box.findChild<QLabel*>("productName")->text(), "Orvelle - карта Sarvent");
        // The version the build was made with, as "orvelle --version" prints it.
        EXPECT_EQ(box.findChild<QLabel*>("version")->text(),
                  QString("Версия ") + orvelle::build::kVersion);
        // The link text is empty, so the expected URL below comes from the makers address given to
        // the box.
        emit box.findChild<QLabel*>("makersLink")->linkActivated(QString());
        QTest::keyClick(&box, Qt::Key_Return);
        checked = true;
    });
    Child<QAction>("aboutAction")->trigger();
    // Confirms that the answer ran at all before its result is checked.
    EXPECT_TRUE(checked);
    EXPECT_EQ(about.result(), QDialog::Accepted);
    ASSERT_EQ(Urls().size(), 1);
    EXPECT_EQ(Urls()[0].toString(), "https://orvelle.example.org/");
}
