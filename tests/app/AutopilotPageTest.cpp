#include "AutopilotPage.h"

#include "PagesTestSupport.h"
#include "model/Cp1251.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>

using namespace orvelle;

namespace {

class AutopilotPageTest : public PageTest {
protected:
    AutopilotPageTest() {
        View.OnPathChange = [this](ZoneView::PathsSender) { Page.RefreshAutopilotLists(); };
        Page.resize(357, 267);
        Page.show();
    }
    ~AutopilotPageTest() override {
        View.OnPathChange = nullptr;
        for (QMenu* menu : Page.findChildren<QMenu*>()) {
            menu->hide();
        }
    }

    QListWidget& Paths() { return *Page.findChild<QListWidget*>("lbPaths"); }
    QListWidget& Points() { return *Page.findChild<QListWidget*>("lbPoints"); }
    QMenu& Menu(const char* name) { return *Page.findChild<QMenu*>(name); }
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
        for (const AutopilotPath& path : View.CurrentZone()->Paths()) {
            names << QString::fromStdString(Cp1251ToUtf8(path.Name()));
        }
        return names;
    }

    AutopilotPage Page{View};
};

} // namespace

TEST_F(AutopilotPageTest, ListsFollowTheViewWithTheirLineTexts) {
    At(1, 2).SetName(Utf8ToCp1251("Форт"));
    AddPath("One", {{0, 0}});
    AutopilotPath& two = AddPath(Utf8ToCp1251("Два"), {{1, 2}, {3, 4}, {3, 5}});
    View.SetSelectedPath(&two);
    View.SetSelectedPathPoint(&two.Points()[2]);

    EXPECT_EQ(Lines(Paths()),
              QStringList({"One(0 локаций, 0:00 мин)", "Два(3 локаций, 9:00 мин)"}));
    EXPECT_EQ(Paths().currentRow(), 1);
    EXPECT_EQ(Lines(Points()), QStringList({"[1/2] Форт", "[3/4] ", "[3/5] "}));
    EXPECT_EQ(Points().currentRow(), 2);

    View.SetZone(&Zone(1));
    Page.RefreshAutopilotLists();
    EXPECT_EQ(Paths().count(), 0);
    EXPECT_EQ(Points().count(), 0);
}

TEST_F(AutopilotPageTest, ClicksSelectInTheViewAndDoubleClicksJump) {
    AddPath("Empty", {});
    AutopilotPath& route = AddPath("Route", {{-7, 9}, {-7, 12}});
    Page.RefreshAutopilotLists();

    Paths().setCurrentRow(1); // a click or an arrow key
    EXPECT_EQ(View.SelectedPath(), &route);
    Points().setCurrentRow(1);
    EXPECT_EQ(View.SelectedPathPoint(), &route.Points()[1]);

    Page.lbPointsDblClick();
    EXPECT_EQ(View.CenterX(), -7);
    EXPECT_EQ(View.CenterY(), 12);
    EXPECT_EQ(View.Selected(), nullptr); // centring only

    Page.lbPathsDblClick();
    EXPECT_EQ(View.SelectedPathPoint(), &route.Points()[0]);
    EXPECT_EQ(View.Selected(), &At(-7, 9));
    EXPECT_EQ(View.CenterY(), 9);

    Paths().setCurrentRow(0);
    Page.lbPathsDblClick(); // no points: the path only becomes the selected one
    EXPECT_EQ(View.SelectedPath(), &View.CurrentZone()->Paths()[0]);
    EXPECT_EQ(View.Selected(), &At(-7, 9));
}

TEST_F(AutopilotPageTest, AddingInsertsAfterTheSelectedPathOrAppends) {
    AddPath("A", {});
    AddPath("B", {});
    AutopilotPath& third = AddPath("C", {});
    AddPath("D", {});
    View.SetSelectedPath(&third);

    AnswerInputDialog("Новый");
    Page.mnuPathsAddClick();
    EXPECT_EQ(PathNames(), QStringList({"A", "B", "C", "Новый", "D"}));
    EXPECT_EQ(View.SelectedPath(), &View.CurrentZone()->Paths()[3]);
    EXPECT_EQ(Paths().currentRow(), 3);

    View.SetSelectedPath(nullptr);
    AnswerInputDialog("Last");
    Page.mnuPathsAddClick();
    EXPECT_EQ(PathNames().last(), "Last");
    EXPECT_EQ(View.SelectedPath(), &View.CurrentZone()->Paths()[5]);
}

TEST_F(AutopilotPageTest, CancelledOrEmptyNameAddsNothing) {
    AddPath("A", {});
    Page.RefreshAutopilotLists();
    Map.SetModified(false);
    AnswerInputDialog("Typed", false);
    Page.mnuPathsAddClick();
    AnswerInputDialog("");
    Page.mnuPathsAddClick();
    EXPECT_EQ(PathNames(), QStringList({"A"}));
    EXPECT_FALSE(Map.Modified());
}

TEST_F(AutopilotPageTest, DeletingAndClearingTheSelectedPath) {
    AutopilotPath& keep = AddPath("Keep", {{0, 0}, {1, 1}});
    AutopilotPath& drop = AddPath("Drop", {{2, 2}});
    View.SetSelectedPath(&keep);
    View.SetSelectedPathPoint(&keep.Points()[1]);

    Page.mnuPathsClearClick();
    EXPECT_EQ(View.CurrentZone()->Paths().Count(), 2);
    EXPECT_EQ(keep.Name(), "Keep");
    EXPECT_EQ(keep.Points().Count(), 0);
    EXPECT_EQ(View.SelectedPathPoint(), nullptr);
    EXPECT_EQ(Points().count(), 0);
    EXPECT_EQ(Lines(Paths())[0], "Keep(0 локаций, 0:00 мин)");

    View.SetSelectedPath(&drop);
    ASSERT_EQ(Points().count(), 1);
    Page.mnuPathsDelClick();
    EXPECT_EQ(PathNames(), QStringList({"Keep"}));
    EXPECT_EQ(View.SelectedPath(), nullptr);
    EXPECT_EQ(Points().count(), 0);
    EXPECT_EQ(Paths().currentRow(), -1);
}

TEST_F(AutopilotPageTest, CopiesThePathCoordinatesToTheClipboard) {
    AddPath("Empty", {});
    AddPath("Route", {{1, 2}, {3, 4}});
    Page.RefreshAutopilotLists();
    QGuiApplication::clipboard()->setText("old");

    Paths().setCurrentRow(1);
    Page.mnuPathsCopyToClipboardClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1,2\r\n3,4\r\n");

    Paths().setCurrentRow(0);
    Page.mnuPathsCopyToClipboardClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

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
        View.SetSelectedPath(&path);
        PathPoint& deleted = path.Points()[c.deleted];
        const PathPoint* expected = nullptr;
        if (c.selectedAfter >= 0) {
            // The point that will sit at that index once the deleted one is gone.
            expected = &path.Points()[c.selectedAfter + (c.selectedAfter >= c.deleted ? 1 : 0)];
        }
        View.SetSelectedPathPoint(&deleted);

        Page.mnuPathPointsDelClick();
        EXPECT_EQ(path.Points().Count(), c.count - 1);
        EXPECT_EQ(View.SelectedPathPoint(), expected) << c.count << " " << c.deleted;
        EXPECT_EQ(Points().currentRow(), c.selectedAfter);
    }
}

TEST_F(AutopilotPageTest, ContextMenusSelectTheRowUnderTheMouse) {
    AddPath("A", {});
    AutopilotPath& b = AddPath("B", {{4, 4}, {5, 5}});
    Page.RefreshAutopilotLists();

    Page.lbPathsContextPopup(RowPoint(Paths(), 1));
    EXPECT_TRUE(Menu("mnuPaths").isVisible());
    EXPECT_EQ(View.SelectedPath(), &b);
    for (const char* caption : {"Удалить путь", "Свойства", "Скопировать в буфер"}) {
        EXPECT_TRUE(Item("mnuPaths", caption)->isEnabled()) << caption;
    }
    Menu("mnuPaths").hide();

    Page.lbPointsContextPopup(RowPoint(Points(), 1));
    EXPECT_EQ(View.SelectedPathPoint(), &b.Points()[1]);
    EXPECT_TRUE(Item("mnuPathPoints", "Удалить")->isEnabled());
    Menu("mnuPathPoints").hide();

    // Below the last row: no row, the selected path stays but the path commands are off.
    Page.lbPathsContextPopup(QPoint(5, Paths().viewport()->height() - 2));
    EXPECT_EQ(Paths().currentRow(), -1);
    EXPECT_EQ(View.SelectedPath(), &b);
    for (const char* caption : {"Удалить путь", "Свойства", "Скопировать в буфер"}) {
        EXPECT_FALSE(Item("mnuPaths", caption)->isEnabled()) << caption;
    }
    for (const char* caption : {"Добавить путь", "Очистить путь"}) {
        EXPECT_TRUE(Item("mnuPaths", caption)->isEnabled()) << caption;
    }
    Menu("mnuPaths").hide();

    Page.lbPointsContextPopup(QPoint(5, Points().viewport()->height() - 2));
    EXPECT_FALSE(Item("mnuPathPoints", "Удалить")->isEnabled());
}

TEST_F(AutopilotPageTest, WithoutAZoneOnlyThePointMenuOpens) {
    View.SetZone(nullptr);
    Page.RefreshAutopilotLists();
    Page.lbPathsContextPopup(QPoint(5, 5));
    EXPECT_FALSE(Menu("mnuPaths").isVisible());
    Page.lbPointsContextPopup(QPoint(5, 5));
    EXPECT_TRUE(Menu("mnuPathPoints").isVisible());
    EXPECT_FALSE(Item("mnuPathPoints", "Удалить")->isEnabled());
    Page.mnuPathPointsDelClick(); // nothing to delete, nothing happens
}

TEST_F(AutopilotPageTest, EnteringThePageShowsPathsAndLeavingItDropsTheSelectedPath) {
    AutopilotPath& path = AddPath("P", {{0, 0}});
    View.SetPaths(false);
    Page.EditorPageChanged(true);
    EXPECT_TRUE(View.HoverTracking());
    EXPECT_TRUE(View.Paths());
    View.SetSelectedPath(&path);
    Page.EditorPageChanged(false);
    EXPECT_FALSE(View.HoverTracking());
    EXPECT_TRUE(View.Paths());
    EXPECT_EQ(View.SelectedPath(), nullptr);
}
