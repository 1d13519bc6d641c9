// The bar that tells when another program changed the open map's file: written, replaced by a
// rename, removed; the program's own saves and recovery copies never raise it; and what its
// buttons do.
#include "app/DiskChangeBar.h"

#include "app/AppTestSupport.h"
#include "app/Autosaver.h"
#include "app/MergePanel.h"
#include "core/edit/MapDocument.h"
#include "core/model/Map.h"
#include "core/view/ZoneView.h"

#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace orvelle;

namespace {

// Long enough for the file system's news and the bar's quiet time on a loaded machine.
constexpr int kWaitMs = 15000;

class DiskChangeBarTest : public MainWindowTest {
protected:
    // A window on world.qmap (zone Alpha); other.qmap holds zones Alpha and Beta.
    void SetUp() override {
        world_ = PathIn("world.qmap");
        other_ = PathIn("other.qmap");
        WriteMapFile(world_, {"Alpha"});
        WriteMapFile(other_, {"Alpha", "Beta"});
        Start(world_);
    }

    // Runs the shell command in another process, with the file names as $1, $2, ...
    void Run(const char* command, const QStringList& files) {
        QProcess process;
        process.start("/bin/sh", QStringList{"-c", command, "sh"} + files);
        ASSERT_TRUE(process.waitForFinished(kWaitMs));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    // Waits long enough for the file system's news of the program's own writes to have come and
    // the quiet time to have passed.
    void Settle() { QTest::qWait(3 * MapFileWatcher::kQuietMs); }

    DiskChangeBar& Bar() { return Window().DiskChanges(); }
    // Waits for the bar. The toolkit's waiting checks report to its own test runner, not to
    // this one, and so could not fail a test.
    bool BarComes() {
        return QTest::qWaitFor([this] { return Bar().isVisible(); }, kWaitMs);
    }
    QString Message() { return Child<QLabel>("diskChangeMessage")->text(); }
    void Click(const char* button) {
        auto* found = Child<QPushButton>(button);
        ASSERT_TRUE(found->isVisible()) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }
    QStringList ZoneNames() {
        QStringList names;
        for (const Zone& zone : Map().Zones()) {
            names << QString::fromStdString(zone.Name());
        }
        return names;
    }

    QString world_;
    QString other_;
};

TEST_F(DiskChangeBarTest, AnotherProgramsWriteRaisesTheBarAndTheProgramsOwnSavesDoNot) {
    EXPECT_FALSE(Bar().isVisible());
    Document().SetFlag(*At(0, 0), LocationFlag::Dome, true);
    Window().Recovery().SaveNow();
    Window().Recovery().Wait();
    script_.files.push_back(world_);
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(Document().Modified());
    Settle();
    EXPECT_FALSE(Bar().isVisible());

    Run("cp \"$1\" \"$2\"", {other_, world_});
    ASSERT_TRUE(BarComes());
    EXPECT_EQ(Message(), "Файл карты world.qmap изменён другой программой.");
    EXPECT_EQ(ZoneNames(), QStringList{"Alpha"}) << "nothing is read without the user";

    // "Оставить" hides it until the file changes again.
    Click("diskKeepButton");
    EXPECT_FALSE(Bar().isVisible());
    Settle();
    EXPECT_FALSE(Bar().isVisible());
    Run("cat \"$1\" > \"$2\"", {other_, world_});
    ASSERT_TRUE(BarComes());

    // Saving over it puts the map back into the file.
    script_.files.push_back(world_);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Bar().isVisible());
    Settle();
    EXPECT_FALSE(Bar().isVisible());
}

TEST_F(DiskChangeBarTest, ReloadOpensTheFileAgainAskingFirstForEdits) {
    Document().SetFlag(*At(0, 0), LocationFlag::Dome, true);
    Run("cp \"$1\" \"$2\"", {other_, world_});
    ASSERT_TRUE(BarComes());

    // Cancelled at the save question: nothing changes.
    script_.saveAnswers.push_back(SaveAnswer::Cancel);
    Click("diskReloadButton");
    EXPECT_EQ(script_.saveQuestions, 1);
    EXPECT_EQ(ZoneNames(), QStringList{"Alpha"});
    EXPECT_TRUE(Bar().isVisible());

    script_.saveAnswers.push_back(SaveAnswer::No);
    Click("diskReloadButton");
    EXPECT_EQ(script_.saveQuestions, 2);
    EXPECT_EQ(ZoneNames(), (QStringList{"Alpha", "Beta"}));
    EXPECT_FALSE(Document().Modified());
    EXPECT_FALSE(Bar().isVisible());
    Settle();
    EXPECT_FALSE(Bar().isVisible());
}

TEST_F(DiskChangeBarTest, MergeTakesTheFileInAsOneUndoableStep) {
    Run("cp \"$1\" \"$2\"", {other_, world_});
    ASSERT_TRUE(BarComes());
    Click("diskMergeButton");
    EXPECT_EQ(ZoneNames(), (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(Document().UndoLabel(), "объединение с world.qmap");
    EXPECT_TRUE(Document().Modified());
    EXPECT_TRUE(Window().MergeReportPanel().isVisible());
    EXPECT_FALSE(Bar().isVisible());
    Settle();
    EXPECT_FALSE(Bar().isVisible());
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ZoneNames(), QStringList{"Alpha"});
}

// A file replaced by a rename loses its watch, which comes back: later writes are still seen.
// A removed file offers saving.
TEST_F(DiskChangeBarTest, AFileReplacedByARenameOrRemovedIsSeen) {
    Run("cp \"$1\" \"$2.part\" && mv \"$2.part\" \"$2\"", {other_, world_});
    ASSERT_TRUE(BarComes());
    EXPECT_TRUE(Message().contains("изменён"));
    Click("diskKeepButton");
    // Written in place: only the file's own watch hears of that.
    Run("cat \"$1\" > \"$2\"", {other_, world_});
    ASSERT_TRUE(BarComes());
    Click("diskKeepButton");

    Run("rm \"$1\"", {world_});
    ASSERT_TRUE(BarComes());
    EXPECT_EQ(Message(), "Файл карты world.qmap удалён или перемещён другой программой.");
    EXPECT_FALSE(Child<QPushButton>("diskReloadButton")->isVisible());
    EXPECT_FALSE(Child<QPushButton>("diskMergeButton")->isVisible());
    script_.files.push_back(world_);
    Click("diskSaveButton");
    EXPECT_TRUE(QFileInfo::exists(world_));
    EXPECT_FALSE(Bar().isVisible());
}

} // namespace
