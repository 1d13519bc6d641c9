// Merging another map from the menu and the report panel: one undoable step, a failed read that
// changes nothing, going to the listed places, and settling conflicts one by one and all at once.
#include "app/MergePanel.h"

#include "app/AppTestSupport.h"
#include "app/EditMenu.h"
#include "app/MergeCommand.h"
#include "core/edit/MapDocument.h"
#include "core/mapfile/MapFile.h"
#include "core/merge/MergeReport.h"
#include "core/model/MapClasses.h"
#include "support/ModelFixtures.h"
#include "core/view/ZoneView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

using namespace orvelle;

namespace {

// What the window system sends for a double click: press, release, double click, release. An item
// view answers that sequence; the toolkit's test double click never reached its double-click
// handler here.
void DoubleClick(QWidget* widget, QPoint pos) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QMouseEvent twice(QEvent::MouseButtonDblClick, pos, widget->mapToGlobal(pos), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &twice);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// Seen at the time with a dome or a quest: two such locations seen at one time are a conflict.
void Seen(Location& location, int32_t time, bool dome) {
    location.SetUpdated(time);
    location.Set(LocationFlag::Dome, dome);
    location.Set(LocationFlag::Quest, !dome);
}

// My map has zones Alpha (id 1) and Beta (id 2); theirs has those and Gamma (id 3), a newer dome at
// Alpha [1/1], a conflict at Alpha [3/-2] and at Beta [10/20], other notes at Alpha [0/0] and a
// path "Patrol" of Alpha with other points.
class MergePanelTest : public MainWindowTest {
protected:
    void SetUp() override {
        orvelle::Map mine;
        Zone& alpha = test::AddZone(mine, 1, "Alpha");
        Zone& beta = test::AddZone(mine, 2, "Beta");
        orvelle::Map theirs;
        Zone& theirAlpha = test::AddZone(theirs, 1, "Alpha");
        Zone& theirBeta = test::AddZone(theirs, 2, "Beta");
        test::AddZone(theirs, 3, "Gamma");
        Seen(*theirAlpha.LocationAt(1, 1), 200, true);
        Seen(*alpha.LocationAt(3, -2), 100, true);
        Seen(*theirAlpha.LocationAt(3, -2), 100, false);
        Seen(*beta.LocationAt(10, 20), 100, true);
        Seen(*theirBeta.LocationAt(10, 20), 100, false);
        alpha.LocationAt(0, 0)->SetNotes("mine");
        theirAlpha.LocationAt(0, 0)->SetNotes("theirs");
        test::AddPath(alpha, "Patrol", {{0, 0}, {1, 0}});
        test::AddPath(theirAlpha, "Patrol", {{5, 5}});
        mine_ = PathIn("mine.qmap");
        theirs_ = PathIn("theirs.qmap");
        SaveMapFile(mine, ToPath(mine_));
        SaveMapFile(theirs, ToPath(theirs_));
    }

    void StartMerged() {
        Start(mine_);
        ASSERT_TRUE(Window().Merger().Merge(ToPath(theirs_)));
        ASSERT_TRUE(Panel().isVisible());
    }

    MergePanel& Panel() { return Window().MergeReportPanel(); }
    QListWidget* Entries() { return Child<QListWidget>("mergeEntries"); }
    QPushButton* Button(const char* name) { return Child<QPushButton>(name); }
    Zone& ZoneAt(int index) { return Map().Zones()[index]; }

    // The row of the line that starts with the text; fails the test when there is none.
    int RowOf(const QString& start) {
        for (int row = 0; row < Entries()->count(); ++row) {
            if (Entries()->item(row)->text().startsWith(start)) {
                return row;
            }
        }
        ADD_FAILURE() << "no line " << start.toStdString();
        return 0;
    }
    QString Line(const QString& start) { return Entries()->item(RowOf(start))->text(); }
    // Makes the line current and presses Enter in the list, as the user would.
    void Enter(const QString& start) {
        Entries()->setCurrentRow(RowOf(start));
        Entries()->setFocus();
        QTest::keyClick(Entries(), Qt::Key_Return);
    }

    QString mine_;
    QString theirs_;
};

TEST_F(MergePanelTest, TheMenuMergesAsOneStepThatOneUndoTakesBack) {
    Start(mine_);
    script_.files.push_back(theirs_);
    Child<QAction>("mergeAction")->trigger();
    ASSERT_EQ(script_.fileRequests.back(), FileDialogKind::MergeMap);

    EXPECT_EQ(Document().UndoLabel(), "объединение с theirs.qmap");
    EXPECT_TRUE(Window().windowTitle().endsWith("mine.qmap *"))
        << Window().windowTitle().toStdString();
    ASSERT_EQ(Map().Zones().Count(), 3);
    EXPECT_EQ(Child<QComboBox>("zoneCombo")->count(), 3);
    EXPECT_TRUE(ZoneAt(0).LocationAt(1, 1)->Has(LocationFlag::Dome));
    EXPECT_TRUE(script_.errors.isEmpty());

    ASSERT_TRUE(Panel().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Entries());
    EXPECT_EQ(Child<QLabel>("mergeTakenCount")->text(), "1");
    EXPECT_EQ(Child<QLabel>("mergeConflictCount")->text(), "2");
    EXPECT_EQ(Child<QLabel>("mergeNotesCount")->text(), "1");
    EXPECT_EQ(Child<QLabel>("mergeZonesCount")->text(), "1");
    EXPECT_EQ(Child<QLabel>("mergeLeftOutCount")->text(), "1");
    ASSERT_EQ(Entries()->count(), 4);
    EXPECT_EQ(Line("Alpha [3/-2]"), "Alpha [3/-2] — конфликт: купол, квест");
    EXPECT_EQ(Line("Beta [10/20]"), "Beta [10/20] — конфликт: купол, квест");
    EXPECT_EQ(Line("Alpha [0/0]"), "Alpha [0/0] — заметки различаются");
    EXPECT_EQ(Line("Alpha [5/5]"), "Alpha [5/5] — маршрут «Patrol» не добавлен: другие точки");
    EXPECT_TRUE(Child<QLabel>("mergeState")->text().contains("Нерешённых конфликтов: 2"));

    // Ctrl+Z goes to the window's menu, also from the panel's list.
    QTest::keyClick(Entries(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Map().Zones().Count(), 2);
    EXPECT_EQ(Child<QComboBox>("zoneCombo")->count(), 2);
    EXPECT_FALSE(ZoneAt(0).LocationAt(1, 1)->Has(LocationFlag::Dome));
    EXPECT_FALSE(Document().Modified());
    EXPECT_TRUE(Window().windowTitle().endsWith("mine.qmap"));
    EXPECT_TRUE(Child<QLabel>("mergeState")->text().contains("отменено"));
    EXPECT_FALSE(Button("mergeAllTheirsButton")->isEnabled());
    Entries()->setCurrentRow(RowOf("Alpha [3/-2]"));
    EXPECT_FALSE(Button("mergeTheirsButton")->isEnabled());

    QTest::keyClick(Entries(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Map().Zones().Count(), 3);
    EXPECT_TRUE(Button("mergeTheirsButton")->isEnabled());
}

TEST_F(MergePanelTest, AMapThatCannotBeReadChangesNothingAndIsNamed) {
    const QString broken = PathIn("broken.qmap");
    test::WriteFileBytes(ToPath(broken), "not a map");
    const QString folder = PathIn("folder.qmap");
    std::filesystem::create_directory(ToPath(folder));
    struct Case {
        QString file;
        const char* said; // in the error box, or in the message for a missing file
        bool error;
    } cases[] = {
        {broken, "Не удалось открыть карту", true},
        {folder, "не объединена: это не обычный файл", true},
        {PathIn("missing.qmap"), "не найдена", false},
    };
    Start(mine_);
    for (const Case& c : cases) {
        script_.errors.clear();
        script_.messages.clear();
        EXPECT_FALSE(Window().Merger().Merge(ToPath(c.file)));
        const QStringList& said = c.error ? script_.errors : script_.messages;
        ASSERT_EQ(said.size(), 1) << c.file.toStdString();
        EXPECT_TRUE(said[0].contains(c.said)) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(c.file)) << said[0].toStdString();
        EXPECT_FALSE(Document().Modified());
        EXPECT_FALSE(Document().CanUndo());
        EXPECT_EQ(Document().LastMerge(), nullptr);
        EXPECT_EQ(Map().Zones().Count(), 2);
        EXPECT_FALSE(Panel().isVisible());
    }
}

TEST_F(MergePanelTest, ALineShowsItsPlaceInAnyZone) {
    StartMerged();
    ASSERT_EQ(View().CurrentZone(), &ZoneAt(0));

    Enter("Beta [10/20]");
    EXPECT_EQ(View().CurrentZone(), &ZoneAt(1));
    EXPECT_EQ(View().Selected(), ZoneAt(1).LocationAt(10, 20));
    EXPECT_EQ(View().CenterX(), 10);
    EXPECT_EQ(View().CenterY(), 20);

    // A double click does the same.
    QListWidgetItem* notes = Entries()->item(RowOf("Alpha [0/0]"));
    DoubleClick(Entries()->viewport(), Entries()->visualItemRect(notes).center());
    EXPECT_EQ(View().CurrentZone(), &ZoneAt(0));
    EXPECT_EQ(View().Selected(), ZoneAt(0).LocationAt(0, 0));

    // A path left out shows my path of its name on the autopilot page.
    Enter("Alpha [5/5]");
    ASSERT_NE(View().SelectedPath(), nullptr);
    EXPECT_EQ(View().SelectedPath()->Name(), "Patrol");
    EXPECT_EQ(Child<QTabWidget>("pages")->currentWidget()->objectName(), "autopilotPage");
    EXPECT_EQ(View().Selected(), ZoneAt(0).LocationAt(5, 5));
}

TEST_F(MergePanelTest, MineAndTheirsSettleConflictsAsUndoableSteps) {
    StartMerged();
    Location& beta = *ZoneAt(1).LocationAt(10, 20);
    Location& alpha = *ZoneAt(0).LocationAt(3, -2);

    // Buttons for one conflict act on the current line only when it is an open conflict.
    Entries()->setCurrentRow(RowOf("Alpha [0/0]"));
    EXPECT_FALSE(Button("mergeMineButton")->isEnabled());
    EXPECT_FALSE(Button("mergeTheirsButton")->isEnabled());
    EXPECT_TRUE(Button("mergeAllTheirsButton")->isEnabled());

    Enter("Beta [10/20]");
    QTest::mouseClick(Button("mergeTheirsButton"), Qt::LeftButton);
    EXPECT_TRUE(beta.Has(LocationFlag::Quest));
    EXPECT_FALSE(beta.Has(LocationFlag::Dome));
    EXPECT_EQ(Document().UndoLabel(), "их данные [10/20]");
    EXPECT_EQ(Line("Beta [10/20]"), "Beta [10/20] — конфликт: купол, квест; выбрано «Их»");
    EXPECT_EQ(Entries()->currentRow(), RowOf("Beta [10/20]"));
    EXPECT_FALSE(Button("mergeTheirsButton")->isEnabled());
    EXPECT_TRUE(Child<QLabel>("mergeState")->text().contains("Нерешённых конфликтов: 1"));

    Window().Edits().Undo();
    EXPECT_TRUE(beta.Has(LocationFlag::Dome));
    EXPECT_EQ(Line("Beta [10/20]"), "Beta [10/20] — конфликт: купол, квест");
    EXPECT_TRUE(Button("mergeTheirsButton")->isEnabled());

    Enter("Alpha [3/-2]");
    QTest::mouseClick(Button("mergeMineButton"), Qt::LeftButton);
    EXPECT_TRUE(alpha.Has(LocationFlag::Dome));
    EXPECT_EQ(Document().UndoLabel(), "мои данные [3/-2]");
    EXPECT_TRUE(Line("Alpha [3/-2]").endsWith("; выбрано «Моё»"));

    // All at once: the open ones only, in one step.
    QTest::mouseClick(Button("mergeAllTheirsButton"), Qt::LeftButton);
    EXPECT_TRUE(beta.Has(LocationFlag::Quest));
    EXPECT_TRUE(alpha.Has(LocationFlag::Dome));
    EXPECT_EQ(Document().UndoLabel(), "их данные во всех конфликтах");
    EXPECT_TRUE(Line("Beta [10/20]").endsWith("; выбрано «Их»"));
    EXPECT_TRUE(Child<QLabel>("mergeState")->text().contains("Все конфликты решены"));
    EXPECT_FALSE(Button("mergeAllMineButton")->isEnabled());
    EXPECT_FALSE(Button("mergeAllTheirsButton")->isEnabled());

    Window().Edits().Undo();
    EXPECT_TRUE(beta.Has(LocationFlag::Dome));
    EXPECT_TRUE(Line("Alpha [3/-2]").endsWith("; выбрано «Моё»"));
    QTest::mouseClick(Button("mergeAllMineButton"), Qt::LeftButton);
    EXPECT_EQ(Document().UndoLabel(), "мои данные во всех конфликтах");
    EXPECT_TRUE(beta.Has(LocationFlag::Dome));
    EXPECT_TRUE(Line("Beta [10/20]").endsWith("; выбрано «Моё»"));
}

} // namespace
