/*
 * Tests the autopilot page over the document and view of PageTest. It checks how the path and
 * point lists follow the current zone's paths and the view's selection. It also checks how clicks,
 * double clicks, context menus and the add, clear, delete and copy commands change the view and
 * the map. Lists are read back as their row texts, and paths are made with AddPath.
 */
#include "app/AutopilotPage.h"

#include "app/PagesTestSupport.h"
#include "core/model/Cp1251.h"
#include "support/MapFileSupport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>

using namespace orvelle;

namespace {

class AutopilotPageTest : public PageTest {
protected:
    // A fixed size, shown, gives the lists real row rectangles and viewport heights, which
    // RowPoint and the clicks below the last row depend on.
    AutopilotPageTest() {
        page_.resize(357, 267);
        page_.show();
    }
    // Any menu a test opened is hidden before the page is destroyed.
    ~AutopilotPageTest() override {
        for (QMenu* menu : page_.findChildren<QMenu*>()) {
            menu->hide();
        }
    }

    QListWidget& Paths() { return *page_.findChild<QListWidget*>("pathList"); }
    QListWidget& Points() { return *page_.findChild<QListWidget*>("pointList"); }
    QMenu& Menu(const char* name) { return *page_.findChild<QMenu*>(name); }
    // A caption not found fails the test and yields nullptr.
    QAction* Item(const char* menu, const QString& caption) {
        for (QAction* action : Menu(menu).actions()) {
            if (action->text() == caption) {
                return action;
            }
        }
        ADD_FAILURE() << caption.toStdString();
        return nullptr;
    }
    QStringList Lines(QListWidget& list) {
        QStringList lines;
        for (int i = 0; i < list.count(); ++i) {
            lines << list.item(i)->text();
        }
        return lines;
    }
    // The centre of a row, in the list's viewport.
    QPoint RowPoint(QListWidget& list, int row) {
        return list.visualItemRect(list.item(row)).center();
    }
    QStringList PathNames() {
        QStringList names;
        for (const AutopilotPath& path : view_.CurrentZone()->Paths()) {
            names << QString::fromStdString(Cp1251ToUtf8(path.Name()));
        }
        return names;
    }

    AutopilotPage page_{document_, view_};
};

} // namespace

// A path row shows its name, point count and time. A point row shows [x/y] and the name of the
// location there, blank when unnamed. After the view moves to Zone(1) and the lists refresh, both
// are empty.
TEST_F(AutopilotPageTest, ListsFollowTheViewWithTheirLineTexts) {
    At(1, 2).SetName(Utf8ToCp1251("Форт"));
    AddPath("One", {{0, 0}});
    AutopilotPath& two = AddPath(Utf8ToCp1251("Два"), {{1, 2}, {3, 4}, {3, 5}});
    view_.SetSelectedPath(&two);
    view_.SetSelectedPathPoint(&two.Points()[2]);

    EXPECT_EQ(Lines(Paths()),
              QStringList({"One(0 локаций, 0:00 мин)", "Два(3 локаций, 9:00 мин)"}));
    EXPECT_EQ(Paths().currentRow(), 1);
    EXPECT_EQ(Lines(Points()), QStringList({"[1/2] Форт", "[3/4] ", "[3/5] "}));
    EXPECT_EQ(Points().currentRow(), 2);

    view_.SetZone(&Zone(1));
    page_.RefreshAutopilotLists();
    EXPECT_EQ(Paths().count(), 0);
    EXPECT_EQ(Points().count(), 0);
}

// Setting the current row stands for a click or arrow key and selects in the view. A point double
// click only centres on it. A path double click selects its first point and the location there,
// then centres. A path without points only becomes the selected path, and the selected location
// stays.
TEST_F(AutopilotPageTest, ClicksSelectInTheViewAndDoubleClicksJump) {
    AddPath("Empty", {});
    AutopilotPath& route = AddPath("Route", {{-7, 9}, {-7, 12}});
    page_.RefreshAutopilotLists();

    Paths().setCurrentRow(1); // a click or an arrow key
    EXPECT_EQ(view_.SelectedPath(), &route);
    Points().setCurrentRow(1);
    EXPECT_EQ(view_.SelectedPathPoint(), &route.Points()[1]);

    page_.PointDoubleClicked();
    EXPECT_EQ(view_.CenterX(), -7);
    EXPECT_EQ(view_.CenterY(), 12);
    EXPECT_EQ(view_.Selected(), nullptr); // centring only

    page_.PathDoubleClicked();
    EXPECT_EQ(view_.SelectedPathPoint(), &route.Points()[0]);
    EXPECT_EQ(view_.Selected(), &At(-7, 9));
    EXPECT_EQ(view_.CenterY(), 9);

    Paths().setCurrentRow(0);
    page_.PathDoubleClicked(); // no points: the path only becomes the selected one
    EXPECT_EQ(view_.SelectedPath(), &view_.CurrentZone()->Paths()[0]);
    EXPECT_EQ(view_.Selected(), &At(-7, 9));
}

// With C, at index 2, selected, the new path goes in at index 3 and becomes selected; with nothing
// selected it is appended, here at index 5 of six.
TEST_F(AutopilotPageTest, AddingInsertsAfterTheSelectedPathOrAppends) {
    AddPath("A", {});
    AddPath("B", {});
    AutopilotPath& third = AddPath("C", {});
    AddPath("D", {});
    view_.SetSelectedPath(&third);

    AnswerInputDialog("Новый");
    page_.AddPath();
    EXPECT_EQ(PathNames(), QStringList({"A", "B", "C", "Новый", "D"}));
    EXPECT_EQ(view_.SelectedPath(), &view_.CurrentZone()->Paths()[3]);
    EXPECT_EQ(Paths().currentRow(), 3);

    view_.SetSelectedPath(nullptr);
    AnswerInputDialog("Last");
    page_.AddPath();
    EXPECT_EQ(PathNames().last(), "Last");
    EXPECT_EQ(view_.SelectedPath(), &view_.CurrentZone()->Paths()[5]);
}

// Passing false to AnswerInputDialog stands for a cancelled dialog; neither that nor an empty name
// may change the map text.
TEST_F(AutopilotPageTest, CancelledOrEmptyNameAddsNothing) {
    AddPath("A", {});
    page_.RefreshAutopilotLists();
    const std::string unchanged = orvelle::test::MapText(map_);
    AnswerInputDialog("Typed", false);
    page_.AddPath();
    AnswerInputDialog("");
    page_.AddPath();
    EXPECT_EQ(PathNames(), QStringList({"A"}));
    EXPECT_EQ(orvelle::test::MapText(map_), unchanged);
}

// Clearing keeps the path and its name but drops its points and the selected point; deleting drops
// the path and its selection, leaving no current row.
TEST_F(AutopilotPageTest, DeletingAndClearingTheSelectedPath) {
    AutopilotPath& keep = AddPath("Keep", {{0, 0}, {1, 1}});
    AutopilotPath& drop = AddPath("Drop", {{2, 2}});
    view_.SetSelectedPath(&keep);
    view_.SetSelectedPathPoint(&keep.Points()[1]);

    page_.ClearPath();
    EXPECT_EQ(view_.CurrentZone()->Paths().Count(), 2);
    EXPECT_EQ(keep.Name(), "Keep");
    EXPECT_EQ(keep.Points().Count(), 0);
    EXPECT_EQ(view_.SelectedPathPoint(), nullptr);
    EXPECT_EQ(Points().count(), 0);
    EXPECT_EQ(Lines(Paths())[0], "Keep(0 локаций, 0:00 мин)");

    view_.SetSelectedPath(&drop);
    ASSERT_EQ(Points().count(), 1);
    page_.DeletePath();
    EXPECT_EQ(PathNames(), QStringList({"Keep"}));
    EXPECT_EQ(view_.SelectedPath(), nullptr);
    EXPECT_EQ(Points().count(), 0);
    EXPECT_EQ(Paths().currentRow(), -1);
}

// Each point becomes an x,y line ended by CRLF; a path without points replaces the old clipboard
// text with an empty one.
TEST_F(AutopilotPageTest, CopiesThePathCoordinatesToTheClipboard) {
    AddPath("Empty", {});
    AddPath("Route", {{1, 2}, {3, 4}});
    page_.RefreshAutopilotLists();
    QGuiApplication::clipboard()->setText("old");

    Paths().setCurrentRow(1);
    page_.CopyPathToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1,2\r\n3,4\r\n");

    Paths().setCurrentRow(0);
    page_.CopyPathToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

// Each case uses a fresh path. For {3, 2, 1}, deleting the last of three points selects the one
// before it, still at index 1. For {3, 1, 1}, deleting the middle point selects the old third
// point, which moves down to index 1. For {1, 0, -1}, nothing is left to select.
TEST_F(AutopilotPageTest, DeletingAPointSelectsTheNextOne) {
    struct Case {
        int count;
        int deleted;
        int selectedAfter; // -1: none
    };
    const Case cases[] = {{3, 1, 1}, {3, 2, 1}, {3, 0, 0}, {1, 0, -1}};
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> points;
        for (int i = 0; i < c.count; ++i) {
            points.push_back({i, 10 + i});
        }
        AutopilotPath& path = AddPath("P", points);
        view_.SetSelectedPath(&path);
        PathPoint& deleted = path.Points()[c.deleted];
        const PathPoint* expected = nullptr;
        if (c.selectedAfter >= 0) {
            // The point that will sit at that index once the deleted one is gone.
            expected = &path.Points()[c.selectedAfter + (c.selectedAfter >= c.deleted ? 1 : 0)];
        }
        view_.SetSelectedPathPoint(&deleted);

        page_.DeletePoint();
        EXPECT_EQ(path.Points().Count(), c.count - 1);
        EXPECT_EQ(view_.SelectedPathPoint(), expected) << c.count << " " << c.deleted;
        EXPECT_EQ(Points().currentRow(), c.selectedAfter);
    }
}

// A menu request first selects the row under the point, so the menu's commands act on that row.
TEST_F(AutopilotPageTest, ContextMenusSelectTheRowUnderTheMouse) {
    AddPath("A", {});
    AutopilotPath& b = AddPath("B", {{4, 4}, {5, 5}});
    page_.RefreshAutopilotLists();

    page_.PathMenuRequested(RowPoint(Paths(), 1));
    EXPECT_TRUE(Menu("pathMenu").isVisible());
    EXPECT_EQ(view_.SelectedPath(), &b);
    for (const char* caption : {"Удалить путь", "Свойства", "Скопировать в буфер"}) {
        EXPECT_TRUE(Item("pathMenu", caption)->isEnabled()) << caption;
    }
    Menu("pathMenu").hide();

    page_.PointMenuRequested(RowPoint(Points(), 1));
    EXPECT_EQ(view_.SelectedPathPoint(), &b.Points()[1]);
    EXPECT_TRUE(Item("pointMenu", "Удалить")->isEnabled());
    Menu("pointMenu").hide();

    // Below the last row: no row, the selected path stays but the path commands are off.
    page_.PathMenuRequested(QPoint(5, Paths().viewport()->height() - 2));
    EXPECT_EQ(Paths().currentRow(), -1);
    EXPECT_EQ(view_.SelectedPath(), &b);
    for (const char* caption : {"Удалить путь", "Свойства", "Скопировать в буфер"}) {
        EXPECT_FALSE(Item("pathMenu", caption)->isEnabled()) << caption;
    }
    for (const char* caption : {"Добавить путь", "Очистить путь"}) {
        EXPECT_TRUE(Item("pathMenu", caption)->isEnabled()) << caption;
    }
    Menu("pathMenu").hide();

    page_.PointMenuRequested(QPoint(5, Points().viewport()->height() - 2));
    EXPECT_FALSE(Item("pointMenu", "Удалить")->isEnabled());
}

// Without a zone the path menu does not open at all, while the point menu opens with its delete
// item disabled, and DeletePoint changes nothing.
TEST_F(AutopilotPageTest, WithoutAZoneOnlyThePointMenuOpens) {
    view_.SetZone(nullptr);
    page_.RefreshAutopilotLists();
    page_.PathMenuRequested(QPoint(5, 5));
    EXPECT_FALSE(Menu("pathMenu").isVisible());
    page_.PointMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(Menu("pointMenu").isVisible());
    EXPECT_FALSE(Item("pointMenu", "Удалить")->isEnabled());
    page_.DeletePoint(); // nothing to delete, nothing happens
}

// Entering the page turns hover tracking and path display on. Leaving turns hover tracking off and
// drops the selected path, but paths stay shown.
TEST_F(AutopilotPageTest, EnteringThePageShowsPathsAndLeavingItDropsTheSelectedPath) {
    AutopilotPath& path = AddPath("P", {{0, 0}});
    view_.SetPaths(false);
    page_.EditorPageChanged(true);
    EXPECT_TRUE(view_.HoverTracking());
    EXPECT_TRUE(view_.Paths());
    view_.SetSelectedPath(&path);
    page_.EditorPageChanged(false);
    EXPECT_FALSE(view_.HoverTracking());
    EXPECT_TRUE(view_.Paths());
    EXPECT_EQ(view_.SelectedPath(), nullptr);
}
