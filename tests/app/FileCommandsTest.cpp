/*
 * Tests of the main window's file commands, run through the shared window fixture: each test
 * starts a window, often on a map written into the test's directory, acts through the file object,
 * menus, keys or events, then checks the caption, the zone list, the document's modified state,
 * the files on disk and the settings file. The fixture's script_ answers dialogs from queues: file
 * names and save answers are pushed before the action that uses them, and an empty file queue acts
 * as a cancelled dialog. The script also records file requests, save questions, errors and
 * messages. Maps on disk are checked by loading them again with ReadBack.
 */
#include "app/AppTestSupport.h"
#include "app/EditMenu.h"
#include "app/ProgressWindow.h"
#include "app/WindowCaption.h"
#include "core/edit/MapDocument.h"
#include "core/mapfile/MapFile.h"
#include "core/model/Map.h"
#include "core/view/ZoneView.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <filesystem>
#include <sys/stat.h>

using namespace orvelle;

namespace {

// Goes through UTF-16 so that the std::filesystem path names the same file as the QString does,
// also when the name is not ASCII.
std::filesystem::path FsPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

// Loads into a new map of its own, so a check sees only what reached the disk and never the edits
// still held by the window's document.
std::unique_ptr<Map> ReadBack(const QString& path) {
    auto map = std::make_unique<Map>();
    LoadMapFile(FsPath(path), *map);
    return map;
}

// Adds to the window fixture a start on a known two-zone map and one standard edit whose presence
// in a file can be read back.
class FileCommandsTest : public MainWindowTest {
protected:
    // A window on world.qmap with zones Alpha and Beta.
    void StartOnWorld() {
        world_ = PathIn("world.qmap");
        WriteMapFile(world_, {"Alpha", "Beta"});
        Start(world_);
        // Opening a map must make its first zone current; later tests rely on the edits landing in
        // Zones()[0].
        ASSERT_EQ(View().CurrentZone(), &Map().Zones()[0]);
    }

    // Makes an edit that a file would keep: a dome on (1, 2) of the current zone.
    void Edit() {
        // Location (1, 2) of the first zone is the one the read-back checks look at: a dome there
        // on disk means the edit was saved.
        Document().SetFlag(*View().CurrentZone()->LocationAt(1, 2), LocationFlag::Dome, true);
    }

    // Found by object name, so this returns null if the window has no combo called zoneCombo.
    QComboBox* Zones() { return Window().findChild<QComboBox*>("zoneCombo"); }

    QString world_;
};

TEST_F(FileCommandsTest, CaptionTellsTheSelectionTheFileAndTheModifiedMark) {
    Start();
    EXPECT_EQ(Window().windowTitle(), "Orvelle2");
    EXPECT_EQ(Window().ApplicationTitle(), "Orvelle2");
    // Closes the first window so that StartOnWorld can start a second one within the same test.
    window_.reset();

    StartOnWorld();
    EXPECT_EQ(Window().windowTitle(), "Orvelle2 - world.qmap");
    // A selection puts its coordinates in brackets between the program title and the file name;
    // ApplicationTitle keeps the coordinates but leaves out the file name.
    View().SetSelected(View().CurrentZone()->LocationAt(12, -40));
    EXPECT_EQ(Window().windowTitle(), "Orvelle2 - [12/-40] - world.qmap");
    EXPECT_EQ(Window().ApplicationTitle(), "Orvelle2 - [12/-40]");
    Edit();
    EXPECT_EQ(Window().windowTitle(), "Orvelle2 - [12/-40] - world.qmap *")
        << "an edit shows the mark at once";
    View().SetSelected(nullptr);
    EXPECT_EQ(Window().windowTitle(), "Orvelle2 - world.qmap *");
}

// A flag key is one edit: the caption is worked out once, after the history holds the edit, and
// shows the mark; undoing it takes the mark away, again in one go.
TEST_F(FileCommandsTest, AFlagKeyComputesTheCaptionOnceWithTheMark) {
    StartOnWorld();
    View().SetSelected(View().CurrentZone()->LocationAt(3, 4));
    int computed = 0;
    QStringList titles;
    // Goes before the counts do, and the window outlives the test: the listeners end with it.
    QObject listening;
    QObject::connect(&Window().Caption(), &WindowCaption::Updated, &listening,
                     [&computed] { ++computed; });
    QObject::connect(&Window(), &QWidget::windowTitleChanged, &listening,
                     [&titles](const QString& title) { titles << title; });
    // The Q key sets the Quest flag on the selected location (3, 4). Exactly one Updated signal
    // and one title change show that the caption was computed once, with the mark already in it.
    Press(Qt::Key_Q);
    ASSERT_TRUE(At(3, 4)->Has(LocationFlag::Quest));
    EXPECT_EQ(computed, 1);
    EXPECT_EQ(titles, QStringList{"Orvelle2 - [3/4] - world.qmap *"});

    // Undo makes the second computation, and the last title is again the one without " *".
    Window().Edits().Undo();
    EXPECT_FALSE(At(3, 4)->Has(LocationFlag::Quest));
    EXPECT_EQ(computed, 2);
    EXPECT_EQ(titles.last(), "Orvelle2 - [3/4] - world.qmap");
}

TEST_F(FileCommandsTest, APathEditShowsTheModifiedMarkButAPathSelectionDoesNot) {
    StartOnWorld();
    // Taken before AddPath, so paths[0] below is the path that call adds at index 0.
    AutopilotPathList& paths = View().CurrentZone()->Paths();
    Document().AddPath(*View().CurrentZone(), 0, "Base");
    EXPECT_EQ(Window().windowTitle(), "Orvelle2 - world.qmap *");

    Document().MarkSaved();
    // Called by hand so that the unmarked caption is already there before the selection is
    // checked; the selection alone must then leave it unmarked.
    Window().UpdateCaption();
    View().SetSelectedPath(&paths[0]);
    EXPECT_EQ(Window().windowTitle(), "Orvelle2 - world.qmap");
    EXPECT_FALSE(Document().Modified());
}

TEST_F(FileCommandsTest, StatusBarShowsWhereTheMapCameFromUnlessTheFileNamesNoCreator) {
    StartOnWorld();
    // Status field 1 shows the origin that WriteMapFile put into world.qmap.
    const QString origin = Window().StatusText(1);
    EXPECT_EQ(origin, "Haldenmoor, скачана 17.05.2024");

    const QString anonymous = PathIn("anonymous.qmap");
    // This map's MAP element names no creator, so opening it leaves the origin shown before.
    WriteCompressedText(anonymous, "<?xml version=\"1.0\" ?><MAP version=\"1.0\"></MAP>");
    Window().Files().Open(ToPath(anonymous));
    EXPECT_EQ(Window().StatusText(1), origin);
}

TEST_F(FileCommandsTest, OpeningASecondMapDropsTheSelectionAndShowsItsFirstZone) {
    StartOnWorld();
    View().SetSelected(View().CurrentZone()->LocationAt(3, 3));
    const QString second = PathIn("second.qmap");
    WriteMapFile(second, {"Gamma", "Delta", "Epsilon"});
    script_.files.push_back(second);
    // The queued name answers the open dialog that OpenCommand shows.
    Window().Files().OpenCommand();
    EXPECT_EQ(View().CurrentZone(), &Map().Zones()[0]);
    EXPECT_EQ(View().Selected(), nullptr);
    EXPECT_EQ(Zones()->count(), 3);
    EXPECT_EQ(Zones()->currentText(), "Gamma");
    EXPECT_EQ(Window().Files().MapFileName(), ToPath(second));
    EXPECT_EQ(Window().windowTitle(), "Orvelle2 - second.qmap");
    EXPECT_FALSE(ProgressWindow::Instance()->isVisible());
}

TEST_F(FileCommandsTest, AMapWithoutZonesLeavesNoZoneAndAnEmptyList) {
    StartOnWorld();
    const QString empty = PathIn("empty.qmap");
    // A map without zones gives no current zone and an empty combo, yet the caption still names
    // the file.
    WriteMapFile(empty, {});
    Window().Files().Open(ToPath(empty));
    EXPECT_EQ(View().CurrentZone(), nullptr);
    EXPECT_EQ(Zones()->count(), 0);
    EXPECT_EQ(Window().Files().MapFileName(), ToPath(empty));
    EXPECT_EQ(Window().windowTitle(), "Orvelle2 - empty.qmap");
}

TEST_F(FileCommandsTest, SaveWritesTheMapAndClearsTheMark) {
    StartOnWorld();
    Edit();
    const QString copy = PathIn("copy.qmap");
    script_.files.push_back(copy);
    // Save asks for a name even though the map already has one; the chosen name then becomes the
    // map's file name.
    Window().Files().SaveCommand();
    EXPECT_EQ(script_.fileRequests.back(), FileDialogKind::SaveMap);
    EXPECT_TRUE(ReadBack(copy)->Zones()[0].LocationAt(1, 2)->Has(LocationFlag::Dome));
    EXPECT_FALSE(Document().Modified());
    EXPECT_EQ(Window().Files().MapFileName(), ToPath(copy));
    EXPECT_EQ(Window().windowTitle(), "Orvelle2 - copy.qmap");
    // Closes the window; with the mark cleared no save question comes, so the count stays at zero.
    Stop(); // nothing to ask any more
    EXPECT_EQ(script_.saveQuestions, 0);
}

TEST_F(FileCommandsTest, ExportWritesMarkedLocationsAndLeavesTheWindowAsItWas) {
    StartOnWorld();
    Zone& zone = *View().CurrentZone();
    Document().SetFlag(*zone.LocationAt(5, 5), LocationFlag::Dome, true);
    // Only (5, 5) carries the export mark; (6, 6) has a dome but no mark and so must stay out of
    // the exported file.
    Document().SetFlag(*zone.LocationAt(5, 5), LocationFlag::ExportMark, true);
    Document().SetFlag(*zone.LocationAt(6, 6), LocationFlag::Dome, true);
    const QString caption = Window().windowTitle();
    const QString exported = PathIn("marked.xmap");
    script_.files.push_back(exported);
    Window().Files().ExportCommand();
    EXPECT_EQ(script_.fileRequests.back(), FileDialogKind::ExportMap);
    auto back = ReadBack(exported);
    ASSERT_GE(back->Zones().Count(), 1);
    EXPECT_TRUE(back->Zones()[0].LocationAt(5, 5)->Has(LocationFlag::Dome));
    EXPECT_FALSE(back->Zones()[0].LocationAt(6, 6)->Has(LocationFlag::Dome))
        << "unmarked locations stay out";
    // Exporting is no save: the mark, the file name and the caption stay as they were.
    EXPECT_TRUE(Document().Modified());
    EXPECT_EQ(Window().Files().MapFileName(), ToPath(world_));
    EXPECT_EQ(Window().windowTitle(), caption);
}

TEST_F(FileCommandsTest, CancelledDialogsChangeNothing) {
    StartOnWorld();
    Edit();
    const QString caption = Window().windowTitle();
    Window().Files().OpenCommand();
    Window().Files().SaveCommand();
    Window().Files().ExportCommand();
    // No names are queued, so each of the three commands asks once and is cancelled: three
    // requests and nothing else.
    EXPECT_EQ(script_.fileRequests.size(), 3u);
    EXPECT_EQ(Window().windowTitle(), caption);
    EXPECT_TRUE(Document().Modified());
    EXPECT_EQ(script_.saveQuestions, 0);
    EXPECT_TRUE(script_.errors.isEmpty());
}

TEST_F(FileCommandsTest, OpeningOverUnsavedChangesAsksFirst) {
    const QString second = PathIn("second.qmap");
    WriteMapFile(second, {"Gamma"});
    // Cancel leaves the world open and unsaved; No opens the second map and drops the edit; Yes
    // first saves the edit into world.qmap and then opens the second map.
    struct Case {
        SaveAnswer answer;
        bool opened;
        bool worldKeepsTheEdit;
    } cases[] = {
        {SaveAnswer::Cancel, false, false},
        {SaveAnswer::No, true, false},
        {SaveAnswer::Yes, true, true},
    };
    for (const Case& c : cases) {
        StartOnWorld();
        Edit();
        script_.saveAnswers.push_back(c.answer);
        Window().Files().Open(ToPath(second));
        EXPECT_EQ(script_.saveQuestions, 1);
        EXPECT_EQ(Window().Files().MapFileName(), ToPath(c.opened ? second : world_));
        // Modified stays true only where the open was refused; a newly opened map starts
        // unmodified.
        EXPECT_EQ(Document().Modified(), !c.opened);
        EXPECT_EQ(ReadBack(world_)->Zones()[0].LocationAt(1, 2)->Has(LocationFlag::Dome),
                  c.worldKeepsTheEdit);
        // A new window and an empty script for each round, so the counts and queues start from
        // zero again.
        window_.reset();
        script_ = DialogScript();
    }
}

TEST_F(FileCommandsTest, ClosingAsksOnlyForAModifiedMap) {
    // Without an edit the window closes without asking; otherwise the answer decides whether it
    // closes and whether world.qmap gets the dome.
    struct Case {
        bool edit;
        std::optional<SaveAnswer> answer;
        bool closes;
        bool saved;
    } cases[] = {
        {false, std::nullopt, true, false},
        {true, SaveAnswer::Cancel, false, false},
        {true, SaveAnswer::No, true, false},
        {true, SaveAnswer::Yes, true, true},
    };
    for (const Case& c : cases) {
        StartOnWorld();
        if (c.edit) {
            Edit();
        }
        if (c.answer) {
            script_.saveAnswers.push_back(*c.answer);
        }
        // close() returns whether the window accepted being closed.
        EXPECT_EQ(Window().close(), c.closes);
        EXPECT_EQ(script_.saveQuestions, c.answer ? 1 : 0);
        auto back = ReadBack(world_);
        EXPECT_EQ(back->Zones()[0].LocationAt(1, 2)->Has(LocationFlag::Dome), c.saved);
        // Both zones on disk show that the whole map was written, not only marked locations.
        EXPECT_EQ(back->Zones().Count(), 2) << "saved as a whole map, not an export";
        window_.reset();
        script_ = DialogScript();
    }
}

TEST_F(FileCommandsTest, AFailedSaveOnCloseKeepsTheWindowOpen) {
    StartOnWorld();
    Edit();
    std::filesystem::remove(FsPath(world_));
    std::filesystem::create_directory(FsPath(world_)); // a directory cannot be replaced by a file
    script_.saveAnswers.push_back(SaveAnswer::Yes);
    // The Yes answer tries to save over the directory; that fails with one error, the close is
    // refused and the mark stays.
    EXPECT_FALSE(Window().close());
    ASSERT_EQ(script_.errors.size(), 1);
    EXPECT_FALSE(script_.errors[0].isEmpty());
    EXPECT_FALSE(ProgressWindow::Instance()->isVisible());
    EXPECT_TRUE(Document().Modified());
}

TEST_F(FileCommandsTest, AFailedReadShowsTheErrorAndLeavesNoZoneCurrent) {
    StartOnWorld();
    const QString caption = Window().windowTitle();
    const QString broken = PathIn("broken.qmap");
    // These bytes are no zlib stream, so reading fails in the first step.
    orvelle::test::WriteFileBytes(FsPath(broken), "this is not a zlib stream");
    Window().Files().Open(ToPath(broken));
    ASSERT_EQ(script_.errors.size(), 1);
    EXPECT_FALSE(script_.errors[0].isEmpty());
    // After a failed read no zone is current, yet the combo still matches the map's zone count and
    // the file name and caption stay those of world.qmap.
    EXPECT_EQ(View().CurrentZone(), nullptr);
    EXPECT_FALSE(View().Updating());
    EXPECT_EQ(Zones()->count(), Map().Zones().Count());
    EXPECT_EQ(Window().Files().MapFileName(), ToPath(world_));
    EXPECT_EQ(Window().windowTitle(), caption);
    EXPECT_FALSE(ProgressWindow::Instance()->isVisible());
}

TEST_F(FileCommandsTest, AFailedSaveKeepsTheFileNameAndTheMark) {
    StartOnWorld();
    Edit();
    const QString caption = Window().windowTitle();
    // The folder does not exist, so writing the copy fails and the save must change nothing.
    script_.files.push_back(PathIn("no-such-dir/copy.qmap"));
    Window().Files().SaveCommand();
    EXPECT_EQ(script_.errors.size(), 1);
    EXPECT_EQ(Window().Files().MapFileName(), ToPath(world_));
    EXPECT_EQ(Window().windowTitle(), caption);
    EXPECT_TRUE(Document().Modified());
}

TEST_F(FileCommandsTest, AMissingFileOpensNothingAndSaysNothing) {
    StartOnWorld();
    Window().Files().Open(ToPath(PathIn("gone.qmap")));
    // Neither a file that is not there nor an empty path opens anything or reports an error, and
    // the world stays open with a current zone.
    Window().Files().Open(ToPath(QString()));
    EXPECT_TRUE(script_.errors.isEmpty());
    EXPECT_EQ(Window().Files().MapFileName(), ToPath(world_));
    EXPECT_NE(View().CurrentZone(), nullptr);
}

TEST_F(FileCommandsTest, FirstStartOpensTheHelpAndWritesSettingsOnlyAtExit) {
    // With no settings file the start counts as the first one: the readme opens once, and the
    // settings file is not written before the window closes.
    Start();
    ASSERT_EQ(OpenedUrls::Instance().urls.size(), 1);
    EXPECT_EQ(OpenedUrls::Instance().urls[0].toLocalFile(), PathIn("readme.txt"));
    EXPECT_FALSE(QFileInfo::exists(PathIn("orvelle.ini")));
    EXPECT_EQ(View().CurrentZone(), nullptr);
    Stop();
    const std::string settings = orvelle::test::ReadFileBytes(dir_ / "orvelle.ini");
    for (const char* key :
         {"lastmap=", "[autopilot-weights]", "skindir=", "[map-view]", "minimap-portals="}) {
        EXPECT_NE(settings.find(key), std::string::npos) << key;
    }
    // The written key is minimap-portals; the singular form must not appear.
    EXPECT_EQ(settings.find("minimap-portal="), std::string::npos);
    // Order is checked as well: lastmap before skindir, and both before the [map-view] section.
    EXPECT_LT(settings.find("lastmap="), settings.find("skindir="));
    EXPECT_LT(settings.find("skindir="), settings.find("[map-view]"));
}

TEST_F(FileCommandsTest, ExitWritesTheSettingsOnceAndKeepsTheLinesOfOthers) {
    // A settings file of another hand, with CR LF line ends, a comment and a section of its own;
    // grid=0 must be read, so the grid starts off.
    WriteSettings("; mine\r\n[mine]\r\nmine=keep-me\r\n[map-view]\r\ngrid=0\r\n");
    Start();
    EXPECT_FALSE(View().Grid());
    Stop();
    EXPECT_TRUE(script_.errors.isEmpty());
    const std::string settings = orvelle::test::ReadFileBytes(dir_ / "orvelle.ini");
    // The foreign lines come back unchanged and first, and new keys use the same CR LF ends.
    EXPECT_TRUE(settings.starts_with("; mine\r\n[mine]\r\nmine=keep-me\r\n[map-view]\r\n"));
    EXPECT_NE(settings.find("\r\nminimap-portals=1\r\n"), std::string::npos);
    // One entry in the directory means the settings file alone: nothing written beside it for the
    // save is left over.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left beside it";
}

TEST_F(FileCommandsTest, ASettingsFileThatCannotBeReadGivesTheDefaultsAndAMessage) {
    // A FIFO must not keep the program from starting.
    std::filesystem::create_directory(dir_ / "orvelle.ini");
    // The FIFO is made beside the directory now and is moved into its place for the second round.
    ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0644), 0);
    for (const auto& [what, reason] :
         {std::pair{"a directory", "Is a directory"}, std::pair{"a FIFO", "Not a regular file"}}) {
        if (std::string_view(what) == "a FIFO") {
            // The second round swaps the directory for the FIFO under the settings file's name.
            std::filesystem::remove(dir_ / "orvelle.ini");
            std::filesystem::rename(dir_ / "pipe", dir_ / "orvelle.ini");
        }
        script_.errors.clear();
        Start();
        ASSERT_EQ(script_.errors.size(), 1) << what;
        // The message names the file, gives the reason for this round and says that defaults are
        // used.
        EXPECT_EQ(script_.errors[0], "Cannot read the settings file \"" + PathIn("orvelle.ini") +
                                         "\". " + reason + ". The default settings are used.");
        // Default settings: grid on and default autopilot weights.
        EXPECT_TRUE(View().Grid());
        EXPECT_EQ(Window().Weights(), AutopilotWeights{});
        Stop();
        // Writing at exit fails too and adds a second error.
        ASSERT_EQ(script_.errors.size(), 2) << what;
        EXPECT_EQ(script_.errors[1], "Unable to write to " + PathIn("orvelle.ini"));
    }
    // The FIFO is still in place: writing did not replace it.
    EXPECT_TRUE(std::filesystem::is_fifo(dir_ / "orvelle.ini"));
}

TEST_F(FileCommandsTest, TheLastMapReopensAtStartUnlessTheCommandLineNamesAnother) {
    StartOnWorld();
    // Closing writes lastmap, so the start after it reopens world.qmap with its two zones.
    Stop();
    Start();
    EXPECT_TRUE(OpenedUrls::Instance().urls.isEmpty()) << "the settings file exists now";
    EXPECT_EQ(Window().Files().MapFileName(), ToPath(world_));
    EXPECT_EQ(Zones()->count(), 2);
    window_.reset();

    const QString other = PathIn("other.qmap");
    WriteMapFile(other, {"Gamma"});
    // A map named on the command line wins over lastmap.
    Start(other);
    EXPECT_EQ(Window().Files().MapFileName(), ToPath(other));
}

// A last map that is damaged or gone is reported by name once the window is up, and the map
// then belongs to no file: not the caption, not the settings, not a save on closing.
TEST_F(FileCommandsTest, ABadLastMapIsNamedAndForgotten) {
    StartOnWorld();
    Stop();
    orvelle::test::WriteFileBytes(FsPath(world_), "damaged");
    Start();
    // Exactly one error, naming the file with native separators; after it no file belongs to the
    // map and the caption is the bare title.
    ASSERT_EQ(script_.errors.size(), 1);
    EXPECT_TRUE(script_.errors[0].contains(QDir::toNativeSeparators(world_)))
        << script_.errors[0].toStdString();
    EXPECT_TRUE(Window().Files().MapFileName().empty());
    EXPECT_EQ(Window().windowTitle(), "Orvelle2");
    Stop();
    // Closing did not save the empty map over the damaged file.
    EXPECT_EQ(orvelle::test::ReadFileBytes(FsPath(world_)), "damaged") << "nothing wrote over it";

    std::filesystem::remove(FsPath(world_));
    // The settings now name a map that has been removed.
    WriteSettings("[interface]\nlastmap=" + world_.toStdString() + "\n");
    Start();
    // script_ was not reset after the first half, so a size of one means that no new error came
    // for the missing map.
    EXPECT_TRUE(script_.errors.size() == 1) << "no error for a missing map";
    ASSERT_EQ(script_.messages.size(), 1);
    EXPECT_EQ(script_.messages[0],
              QString("Карта %1 не найдена.").arg(QDir::toNativeSeparators(world_)));
    Stop();
    // No lastmap line names the missing map after closing.
    EXPECT_EQ(orvelle::test::ReadFileBytes(dir_.Path() / "orvelle.ini")
                  .find("lastmap=" + world_.toStdString()),
              std::string::npos)
        << "the settings name the map actually loaded: none";
}

// However many notices a file gives, one box tells how many, with the first of them.
TEST_F(FileCommandsTest, ReaderNoticesComeInOneBox) {
    StartOnWorld();
    // The map has one zone with id 1; each PRT below points to zone 99, which is not in the map,
    // so each of the 30 gives a notice.
    std::string text =
        "<?xml version=\"1.0\" ?><MAP version=\"1.0\"><ZONE txt=\"A\" id=\"1\"></ZONE>";
    for (int i = 0; i < 30; ++i) {
        text += "<PRT X=\"0\" Y=\"0\" sz=\"1\" TX=\"1\" TY=\"1\" dz=\"99\"/>";
    }
    text += "</MAP>";
    const QString noisy = PathIn("noisy.qmap");
    WriteCompressedText(noisy, text);
    ASSERT_TRUE(Window().Files().Open(ToPath(noisy)));
    ASSERT_EQ(script_.messages.size(), 1);
    // One box gives the count, starts with the first notice and ends with the rest counted: with
    // 30 notices it ends saying 20 more.
    EXPECT_TRUE(script_.messages[0].contains("получено сообщений: 30"))
        << script_.messages[0].toStdString();
    EXPECT_TRUE(script_.messages[0].contains(QString::fromStdString(UnknownZoneWayMessage(1, 99))));
    EXPECT_TRUE(script_.messages[0].endsWith("… и ещё 20."));
}

// The maps last opened or saved, newest first, reopen from the menu through the same path as
// "Открыть..."; the list lives in the settings file.
TEST_F(FileCommandsTest, RecentMapsReopenAndAreRemembered) {
    StartOnWorld();
    const QString second = PathIn("second.qmap");
    WriteMapFile(second, {"Gamma"});
    ASSERT_TRUE(Window().Files().Open(ToPath(second)));
    auto* recent = Child<QMenu>("recentMenu");
    // Newest first: second.qmap, opened last, is at the top, world.qmap below it.
    ASSERT_EQ(recent->actions().size(), 2);
    EXPECT_TRUE(recent->actions()[0]->text().endsWith("second.qmap"));
    EXPECT_TRUE(recent->actions()[1]->text().endsWith("world.qmap"));

    Edit();
    script_.saveAnswers.push_back(SaveAnswer::No);
    // The older entry opens through the same path as Open, so the unsaved edit is asked about
    // before world.qmap is opened.
    recent->actions()[1]->trigger();
    EXPECT_EQ(script_.saveQuestions, 1) << "asked about the unsaved changes first";
    EXPECT_EQ(Window().Files().MapFileName(), ToPath(world_));
    Stop();
    // The list is written into its own section of the settings file.
    EXPECT_NE(orvelle::test::ReadFileBytes(dir_.Path() / "orvelle.ini").find("[recent-maps]"),
              std::string::npos);

    std::filesystem::remove(FsPath(second));
    Start();
    recent = Child<QMenu>("recentMenu");
    // Reopening world.qmap put it first; the removed second.qmap stays in the list but is
    // disabled.
    ASSERT_EQ(recent->actions().size(), 2);
    EXPECT_TRUE(recent->actions()[0]->text().endsWith("world.qmap"));
    EXPECT_FALSE(recent->actions()[1]->isEnabled()) << "a map no longer there is greyed out";
}

// A settings file may hold any bytes: an entry that is no UTF-8 shows readably and opens the file
// its bytes name, and the list is offered even when no map opens at start.
TEST_F(FileCommandsTest, RecentMapsOfAnyBytesShowAndOpenWithoutAMapAtStart) {
    const std::filesystem::path odd = dir_ / "\xCA\xE0\xF0\xF2\xE0.qmap"; // Windows-1251
    SaveMapFile(*MakeMap({"Gamma"}), odd);
    world_ = PathIn("world.qmap");
    WriteMapFile(world_, {"Alpha", "Beta"});
    // The settings name the map by its raw bytes.
    WriteSettings("[recent-maps]\nmap1=" + odd.string() + "\nmap2=" + world_.toStdString() + "\n");
    Start();
    // No lastmap is set, so no map opens, yet the recent menu is enabled.
    EXPECT_TRUE(Window().Files().MapFileName().empty());
    auto* recent = Child<QMenu>("recentMenu");
    EXPECT_TRUE(recent->menuAction()->isEnabled());
    ASSERT_EQ(recent->actions().size(), 2);
    EXPECT_TRUE(recent->actions()[0]->isEnabled());
    // The entry shows its number as a shortcut, then the directory, and then the replacement
    // character where its bytes are no UTF-8.
    EXPECT_TRUE(recent->actions()[0]->text().startsWith("&1 " + PathIn("") +
                                                        QChar(QChar::ReplacementCharacter)))
        << recent->actions()[0]->text().toStdString();
    EXPECT_TRUE(recent->actions()[1]->text().endsWith("world.qmap"));

    recent->actions()[0]->trigger();
    // Opening goes by the entry's own bytes, so the file written above is found and its zone Gamma
    // shows.
    EXPECT_EQ(Window().Files().MapFileName(), odd);
    EXPECT_EQ(Zones()->currentText(), "Gamma");
    EXPECT_TRUE(script_.errors.isEmpty()) << script_.errors.join('\n').toStdString();
    EXPECT_TRUE(script_.messages.isEmpty()) << script_.messages.join('\n').toStdString();
    Stop();
    const std::string settings = orvelle::test::ReadFileBytes(dir_ / "orvelle.ini");
    // The settings written at exit keep the same bytes for both lastmap and the list.
    EXPECT_NE(settings.find("lastmap=" + odd.string() + "\n"), std::string::npos);
    EXPECT_NE(settings.find("map1=" + odd.string() + "\n"), std::string::npos);

    Start(); // the last map, by its bytes
    EXPECT_EQ(Window().Files().MapFileName(), odd);
    EXPECT_TRUE(script_.errors.isEmpty()) << script_.errors.join('\n').toStdString();
}

// A name that is there but no regular file is said to be so, not missing, and nothing is read
// from it (a FIFO would wait for a writer).
TEST_F(FileCommandsTest, WhatIsNoRegularFileIsSaidSo) {
    StartOnWorld();
    // A FIFO, a directory and a device: each exists but is no regular file.
    ASSERT_EQ(mkfifo((dir_ / "pipe.qmap").c_str(), 0644), 0);
    std::filesystem::create_directory(dir_ / "folder.qmap");
    const QString notRegular = "Карта %1 не открыта: это не обычный файл.";
    for (const QString& path : {PathIn("pipe.qmap"), PathIn("folder.qmap"), QString("/dev/zero")}) {
        script_.errors.clear();
        script_.files.push_back(path);
        Window().Files().OpenCommand();
        // Each gives one error naming the path, no message, and the open map stays.
        EXPECT_EQ(script_.errors, QStringList{notRegular.arg(path)});
        EXPECT_TRUE(script_.messages.isEmpty()) << script_.messages.join('\n').toStdString();
        EXPECT_EQ(Window().Files().MapFileName(), ToPath(world_));
    }
    window_.reset();
    script_ = DialogScript();
    // The same check when the command line names the FIFO; the window then starts with no map
    // file.
    Start(PathIn("pipe.qmap")); // as the command line gives it
    EXPECT_EQ(script_.errors, QStringList{notRegular.arg(PathIn("pipe.qmap"))});
    EXPECT_TRUE(script_.messages.isEmpty()) << script_.messages.join('\n').toStdString();
    EXPECT_TRUE(Window().Files().MapFileName().empty());
}

// A map file dropped on the window opens as "Открыть..." would open it.
TEST_F(FileCommandsTest, ADroppedMapOpens) {
    StartOnWorld();
    const QString second = PathIn("second.qmap");
    WriteMapFile(second, {"Gamma"});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(second)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window(), &enter);
    // The enter event must be accepted, or no drop would follow.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window(), &drop);
    // The drop may open the map later, so the test waits for the file name to change.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Window().Files().MapFileName() == ToPath(second); }, 10000));
    EXPECT_EQ(Zones()->currentText(), "Gamma");

    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(PathIn("notes.txt"))});
    // A file that is no map is refused at the enter event.
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Window(), &refused);
    EXPECT_FALSE(refused.isAccepted()) << "only map files are taken";
}

TEST_F(FileCommandsTest, RestoringFromTheNotificationAreaDoesNotReloadTheMap) {
    StartOnWorld();
    Edit();
    auto* tray = Window().findChild<QSystemTrayIcon*>("trayIcon");
    ASSERT_NE(tray, nullptr);
    // Legacy trays report a double click; status-notifier trays only ever report a click.
    for (auto reason : {QSystemTrayIcon::DoubleClick, QSystemTrayIcon::Trigger}) {
        // Each round hides the window and activates the tray icon with one of the two reasons; the
        // window must show again.
        Window().hide();
        emit tray->activated(reason);
        EXPECT_TRUE(Window().isVisible()) << reason;
    }
    // The edit and the mark survive and no save question came, so nothing was opened again.
    EXPECT_TRUE(Document().Modified());
    EXPECT_TRUE(View().CurrentZone()->LocationAt(1, 2)->Has(LocationFlag::Dome));
    EXPECT_EQ(script_.saveQuestions, 0);
}

TEST_F(FileCommandsTest, AltF3MinimizesWhenThereIsNoNotificationArea) {
    // Without a notification area the key must minimize instead; on a desktop that has one the
    // test does not apply.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        GTEST_SKIP() << "this desktop has a notification area";
    }
    StartOnWorld();
    QTest::keyClick(&Window(), Qt::Key_F3, Qt::AltModifier);
    EXPECT_TRUE(Window().isVisible());
    // Minimized counts as visible in Qt, so both checks hold at once.
    EXPECT_TRUE(Window().isMinimized());
}

} // namespace

TEST_F(FileCommandsTest, SavePictureWritesTheZoneAsTheMapShowsIt) {
    StartOnWorld();
    // Scale 16: each location takes 16 by 16 pixels in the picture.
    View().SetScale(16);
    Document().SetFlag(*View().CurrentZone()->LocationAt(0, 0), LocationFlag::Dome, true);
    QAction* save = Child<QAction>("savePictureAction");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "Сохранить изображение зоны...");

    // With no name queued the dialog is cancelled: one request, of kind SavePicture, and no file.
    save->trigger(); // the dialog cancelled
    ASSERT_EQ(script_.fileRequests.size(), 1u);
    EXPECT_EQ(script_.fileRequests.back(), FileDialogKind::SavePicture);

    const QString picture = PathIn("zone.png");
    script_.files.push_back(picture);
    save->trigger();
    EXPECT_TRUE(script_.errors.isEmpty()) << script_.errors.join('\n').toStdString();
    const QImage image(picture);
    // 361 locations a side at 16 pixels each: 5776 by 5776 pixels.
    ASSERT_EQ(image.size(), QSize(361 * 16, 361 * 16));
    // The middle of location (0, 0) has the dome's tint, that of (2, 0) not.
    EXPECT_NE(image.pixel(180 * 16 + 8, 180 * 16 + 8), image.pixel(182 * 16 + 8, 180 * 16 + 8));

    // A folder cannot take the picture: the error names the target and the folder stays.
    ASSERT_TRUE(QDir(dir_.Path().c_str()).mkdir("folder.png"));
    // A directory already holds this name, so writing the picture fails.
    script_.files.push_back(PathIn("folder.png"));
    save->trigger();
    ASSERT_EQ(script_.errors.size(), 1);
    EXPECT_TRUE(script_.errors[0].startsWith("Не удалось сохранить изображение зоны в " +
                                             QDir::toNativeSeparators(PathIn("folder.png"))))
        << script_.errors[0].toStdString();
    // The failed save left the directory as it was.
    EXPECT_TRUE(QFileInfo(PathIn("folder.png")).isDir());
}
