/*
 * Tests crash recovery from start to end. A child program edits a map, writes its recovery copy
 * and is killed, and the next start of the window fixture must find that copy in the recovery
 * folder, ask about it through the scripted dialogs, and then restore it, delete it or move it
 * into the damaged subfolder. The fixture can list the copies, plant a readable copy beside an
 * .ini record that names a map file, and give a copy's modification time in the form the question
 * uses. Other cases check that copies follow unsaved edits, that only a lock held by a live
 * program hides a copy, that failures to write are reported once, and that the interval is capped
 * at a day. Answers go into script_ before Start(), because the recovery question is asked while
 * the window starts.
 */
#include "app/AppTestSupport.h"
#include "app/Autosaver.h"
#include "core/edit/MapDocument.h"
#include "core/mapfile/MapFile.h"
#include "core/model/Location.h"
#include "core/model/Map.h"
#include "support/MapFileSupport.h"
#include "core/view/ZoneView.h"

#include <QDir>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <utility>
#include <vector>

using namespace orvelle;

namespace {

class RecoveryTest : public MainWindowTest {
protected:
    // The recovery folder sits inside the test's temporary folder, which is also where the child
    // and the fixture keep orvelle.ini.
    QString RecoveryDir() const { return PathIn("recovery"); }
    // The listing is not recursive and takes only regular files named *.qmap, so .ini and .lock
    // files and anything moved into recovery/damaged are not counted.
    QStringList Copies() const { return QDir(RecoveryDir()).entryList({"*.qmap"}, QDir::Files); }
    // Leaves a readable copy as a killed run would, recording the map file's name as it is.
    void LeaveCopy(const std::string& id, const std::string& mapFileName) {
        // create_directories lets a case plant a copy before any run has made the folder, and it
        // does nothing if the folder already exists.
        std::filesystem::create_directories(dir_ / "recovery");
        // The copy always holds the one-zone map "Alpha", so a case that answers Yes knows exactly
        // which map it gets back.
        SaveMapFile(*MakeMap({"Alpha"}), dir_ / "recovery" / (id + ".qmap"));
        // The name is written raw, with no quoting or escaping, so cases can record relative
        // names, links, pipes and names whose bytes are not UTF-8.
        test::WriteFileBytes(dir_ / "recovery" / (id + ".ini"),
                             "[recovery]\nmap=" + mapFileName + "\n");
    }
    // The time is formatted to the minute with the pattern the question is expected to show, so
    // each case builds its expected text from the copy's own time.
    QString WrittenAt(const std::string& id) const {
        return QFileInfo(RecoveryDir() + "/" + QString::fromStdString(id) + ".qmap")
            .lastModified()
            .toString("dd.MM.yyyy hh:mm");
    }
};

// A run killed after its autosave leaves its copy; the next start offers it, naming the map's
// file in full, and Yes gives back exactly the edited map, still unsaved and belonging to its file;
// saving on close writes that file and nothing else, and a normal exit leaves no copy behind. The
// map lies deeper than the settings file once kept a value whole.
TEST_F(RecoveryTest, ACopyLeftByAKilledRunRestoresTheEditedMapToItsOwnFile) {
    // Ten folder names of 220 repeated letters, 'a' through 'j', add about 2210 characters to the
    // path.
    std::filesystem::path folder = dir_.Path();
    for (char name = 'a'; name < 'k'; ++name) {
        folder /= std::string(220, name);
    }
    std::filesystem::create_directories(folder);
    const QString world = QString::fromStdString((folder / "world.qmap").string());
    // This guards the premise of the case: the map's full name must be longer than 2047
    // characters.
    ASSERT_GT(world.size(), 2047);
    WriteMapFile(world, {"Alpha", "Beta"});
    QProcess child;
    // The arguments are the app folder (where orvelle.ini lives), the recovery folder and the map,
    // matching the usage check in the child.
    child.start(ORVELLE_RECOVERY_CHILD,
                {QString::fromStdString(dir_.Path().string()), RecoveryDir(), world});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray said;
    // Output can arrive in pieces, so it is read until a newline arrives or 30 seconds pass
    // without output; a child that hits a dialog prints a different line and fails the check
    // below.
    while (!said.contains('\n') && child.waitForReadyRead(30000)) {
        said += child.readAllStandardOutput();
    }
    ASSERT_EQ(said, "ready\n");
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished(10000);
    EXPECT_EQ(Copies().size(), 1);

    // The map the child made, for comparison.
    MapDocument edited;
    // The two edits are repeated on a separate document loaded from the same file, giving the text
    // that the recovered map and the saved file must match.
    edited.Load(ToPath(world));
    Zone& zone = edited.EditedMap().Zones()[0];
    edited.SetFlag(*zone.LocationAt(1, 2), LocationFlag::Dome, true);
    edited.SetName(*zone.LocationAt(3, 4), "Post");

    // Yes is queued before Start() because the question comes during start, and the restore
    // happens in that same call.
    script_.yesNoAnswers.push_back(true);
    Start();
    ASSERT_EQ(script_.questions.size(), 1);
    EXPECT_TRUE(
        script_.questions[0].startsWith("Найдена несохранённая копия карты " + world + " от "))
        << script_.questions[0].toStdString();
    EXPECT_TRUE(script_.questions[0].endsWith(". Восстановить?"));
    // The restored map matches the edits, yet it counts as modified, because the edits are still
    // not in the file.
    EXPECT_EQ(test::MapText(Map()), test::MapText(edited.EditedMap()));
    EXPECT_TRUE(Document().Modified());
    EXPECT_EQ(Window().windowTitle(), "Orvelle2 - world.qmap *");

    script_.files.push_back(QString()); // the save dialog offers the map's own file
    Window().Files().SaveCommand();
    // The last suggested file is the one SaveCommand offered, which must be the recorded map file
    // rather than an empty name.
    EXPECT_EQ(script_.suggestedFiles.back(), world);

    // Stop() asks whether to save the modified map; Yes writes it to world, and then the clean
    // exit removes the copy.
    script_.saveAnswers.push_back(SaveAnswer::Yes);
    Stop();
    EXPECT_TRUE(Copies().isEmpty()) << "a normal exit leaves no copy";
    auto saved = std::make_unique<orvelle::Map>();
    LoadMapFile(ToPath(world), *saved);
    EXPECT_EQ(test::MapText(*saved), test::MapText(edited.EditedMap()));
    std::vector<std::filesystem::path> files;
    // The whole temporary tree is walked, recovery folder included, so any leftover temporary
    // file, copy or record would raise the count above two.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.Path())) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    EXPECT_EQ(files.size(), 2u) << "the map and the settings, no file of another name";
    // The settings must record the full long path as the last map, ending at a newline.
    EXPECT_NE(
        test::ReadFileBytes(dir_ / "orvelle.ini").find("lastmap=" + world.toStdString() + "\n"),
        std::string::npos);
}

// No deletes the copy; a copy that cannot be read is reported and kept aside, never deleted.
TEST_F(RecoveryTest, NoDeletesTheCopyAndAnUnreadableCopyIsKeptAside) {
    // The helper below writes the files directly, so the recovery folder must exist first.
    QDir().mkpath(RecoveryDir());
    // Both copies record lost.qmap, a file that is never created, so only the copy's own bytes
    // decide whether recovery can load it.
    const auto leave = [&](const char* id, const std::string& bytes) {
        test::WriteFileBytes(dir_.Path() / "recovery" / (std::string(id) + ".qmap"), bytes);
        test::WriteFileBytes(dir_.Path() / "recovery" / (std::string(id) + ".ini"),
                             "[recovery]\nmap=" + PathIn("lost.qmap").toStdString() + "\n");
    };
    leave("1-1", test::MapText(*MakeMap({"Alpha"})));
    // Answering No deletes the first copy, which holds the text of a valid map; the empty Copies()
    // below shows it is gone.
    script_.yesNoAnswers.push_back(false);
    Start();
    EXPECT_EQ(script_.questions.size(), 1);
    EXPECT_TRUE(Copies().isEmpty());
    Stop();

    leave("2-2", "not a map file");
    // script_ carries over from the first start, so the earlier question is cleared to count only
    // the second one.
    script_.questions.clear();
    script_.yesNoAnswers.push_back(true);
    Start();
    EXPECT_EQ(script_.questions.size(), 1);
    ASSERT_EQ(script_.errors.size(), 1);
    // Answering Yes to an unreadable copy gives one error that names the copy's file and one
    // message about the damaged folder.
    EXPECT_TRUE(script_.errors[0].contains("2-2.qmap")) << "the error names the copy";
    ASSERT_EQ(script_.messages.size(), 1);
    EXPECT_TRUE(script_.messages[0].contains("damaged"));
    // The copy is moved into recovery/damaged, not deleted, which is why Copies() is empty while
    // the file still exists.
    EXPECT_TRUE(QFileInfo::exists(RecoveryDir() + "/damaged/2-2.qmap"));
    EXPECT_TRUE(Copies().isEmpty());
    EXPECT_TRUE(Window().Files().MapFileName().empty()) << "nothing was opened";
}

// The copy is written only while the map has unsaved changes and goes when they are saved or
// undone.
TEST_F(RecoveryTest, TheCopyFollowsTheUnsavedChanges) {
    StartOn({"Alpha"});
    // SaveNow() starts a write at once instead of waiting for the timer, and Wait() blocks until
    // it is done, so the folder can be checked straight away.
    Window().Recovery().SaveNow();
    Window().Recovery().Wait();
    // A map just opened has no unsaved changes, so a forced write still leaves no copy.
    EXPECT_TRUE(Copies().isEmpty()) << "nothing to recover";
    Document().SetFlag(*At(1, 1), LocationFlag::Dome, true);
    Window().Recovery().SaveNow();
    Window().Recovery().Wait();
    EXPECT_EQ(Copies().size(), 1);
    // Undoing back to the saved state removes the copy at once, with no further SaveNow().
    Document().Undo();
    EXPECT_TRUE(Copies().isEmpty()) << "undone back to the file";
    Document().Redo();
    Window().Recovery().SaveNow();
    Window().Recovery().Wait();
    EXPECT_EQ(Copies().size(), 1);
    // Saving under a new name through the scripted file dialog also clears the copy.
    const QString saved = PathIn("saved.qmap");
    script_.files.push_back(saved);
    Window().Files().SaveCommand();
    EXPECT_TRUE(Copies().isEmpty()) << "saved";
}

// The question names the file the recovered map will be saved to, in full and where a link
// leads; a recorded name that no map can be saved to is refused, said, and its copy kept aside.
TEST_F(RecoveryTest, TheQuestionNamesTheMapsFileAndANameNoMapCanBeSavedToIsRefused) {
    namespace fs = std::filesystem;
    // The folder is made canonical so that the link's target in the expected text matches the
    // fully resolved path the program shows, even if the temporary folder lies under a link.
    const std::string dir = fs::canonical(dir_.Path()).string();
    WriteMapFile(QString::fromStdString(dir + "/real.qmap"), {"Alpha"});
    // The link's target is relative, so it resolves to real.qmap in the same folder.
    fs::create_symlink("real.qmap", dir + "/link.qmap");
    // A named pipe and a folder each exist under a .qmap name but are not regular files, so a map
    // cannot be saved to either.
    ASSERT_EQ(mkfifo((dir + "/pipe.qmap").c_str(), 0644), 0);
    fs::create_directory(dir + "/folder.qmap");
    // A non-empty shown means a question is expected with that text; an empty shown means the name
    // is refused and a message is expected, ending with the refusal reason.
    const struct {
        std::string recorded;
        std::string shown; // in the question; empty when the name is refused
        std::string refusal;
    } cases[] = {
        {dir + "/link.qmap", dir + "/link.qmap (ссылка на " + dir + "/real.qmap)", ""},
        {dir + "/new.qmap", dir + "/new.qmap", ""},
        {dir + "/pipe.qmap", "", "это не обычный файл"},
        {dir + "/folder.qmap", "", "это не обычный файл"},
        {dir + "/gone/new.qmap", "", "нет папки " + dir + "/gone"},
        {"new.qmap", "", "это не полный путь"},
    };
    int run = 0;
    for (const auto& c : cases) {
        // Each run gets its own id ("1-1", "2-1", ...) so one run's kept or deleted files never
        // stand in for another's.
        const std::string id = std::to_string(++run) + "-1";
        LeaveCopy(id, c.recorded);
        // The time is read before Start(), because the start deletes the copy or moves it aside.
        const QString written = WrittenAt(id);
        // The script is reset each run so leftover answers or recorded text from the previous case
        // cannot leak into this one.
        script_ = DialogScript();
        // No is queued only when a question is expected; a refused name must not ask at all.
        if (!c.shown.empty()) {
            script_.yesNoAnswers.push_back(false);
        }
        Start();
        if (!c.shown.empty()) {
            // Comparing whole lists proves there is exactly one question, naming the link and its
            // target in full.
            EXPECT_EQ(script_.questions,
                      QStringList{QString::fromStdString("Найдена несохранённая копия карты " +
                                                         c.shown + " от ") +
                                  written + ". Восстановить?"});
            EXPECT_TRUE(script_.messages.isEmpty()) << c.recorded;
        } else {
            EXPECT_TRUE(script_.questions.isEmpty()) << c.recorded;
            // A refused copy is moved into recovery/damaged under its own id, and the message
            // names that new place.
            const QString kept = RecoveryDir() + "/damaged/" + QString::fromStdString(id) + ".qmap";
            EXPECT_EQ(script_.messages,
                      QStringList{QString::fromStdString("Найдена несохранённая копия карты " +
                                                         c.recorded + " от ") +
                                  written +
                                  QString::fromStdString(", но сохранить карту туда "
                                                         "нельзя: " +
                                                         c.refusal) +
                                  ". Копия сохранена в " + kept + "."});
            EXPECT_TRUE(QFileInfo(kept).isFile()) << c.recorded;
        }
        EXPECT_TRUE(Copies().isEmpty()) << c.recorded;
        EXPECT_TRUE(Window().Files().MapFileName().empty()) << c.recorded;
        // The window is destroyed so the next run's Start() builds a fresh one, which scans the
        // recovery folder again.
        window_.reset();
    }
    // The refused names are left as they were: the pipe is still a pipe and the folder still a
    // folder.
    EXPECT_TRUE(fs::is_fifo(dir + "/pipe.qmap"));
    EXPECT_TRUE(fs::is_directory(dir + "/folder.qmap"));
}

// A file name is bytes: one that is not UTF-8 shows readably in the question, and the recovered
// map is saved to the file those very bytes name.
TEST_F(RecoveryTest, AMapFileNameOfAnyBytesIsShownAndSavedByItsBytes) {
    // The name's bytes are kept as given and written into the record as they are.
    const std::filesystem::path odd = dir_ / "\xCA\xE0\xF0\xF2\xE0.qmap";
    LeaveCopy("1-1", odd.string());
    script_.yesNoAnswers.push_back(true);
    Start();
    ASSERT_EQ(script_.questions.size(), 1);
    // The invalid bytes are shown as the Unicode replacement character right after the folder's
    // path, so the question stays readable.
    EXPECT_TRUE(script_.questions[0].contains(PathIn("") + QChar(QChar::ReplacementCharacter)))
        << script_.questions[0].toStdString();
    EXPECT_TRUE(script_.questions[0].contains(".qmap от "));
    // The recovered map belongs to the path with the original bytes, not to a path rebuilt from
    // the shown text.
    EXPECT_EQ(Window().Files().MapFileName(), odd);
    script_.saveAnswers.push_back(SaveAnswer::Yes);
    Stop();
    ASSERT_TRUE(std::filesystem::is_regular_file(odd));
    auto saved = std::make_unique<orvelle::Map>();
    LoadMapFile(odd, *saved);
    // Nothing was edited after the restore, so the file written on exit holds the planted "Alpha"
    // map.
    EXPECT_EQ(test::MapText(*saved), test::MapText(*MakeMap({"Alpha"})));
    // The settings keep the name's raw bytes as the last map.
    EXPECT_NE(test::ReadFileBytes(dir_ / "orvelle.ini").find("lastmap=" + odd.string() + "\n"),
              std::string::npos);
}

// A lock that no live program holds, whatever it holds or is, does not hide its copy; one that a
// live program holds does, until that program has ended.
TEST_F(RecoveryTest, OnlyALockALiveProgramHoldsHidesItsCopy) {
    namespace fs = std::filesystem;
    // A copy's lock is named by the same id as its copy, with a .lock suffix.
    const auto lockOf = [this](const std::string& id) {
        return dir_ / "recovery" / (id + ".lock");
    };
    // The host name is put into the planted lock contents so that only the process line and the
    // program line differ from a lock taken on this machine.
    const std::string host = QSysInfo::machineHostName().toStdString();
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } stale[] = {
        {"empty", [](const fs::path& lock) { test::WriteFileBytes(lock, ""); }},
        {"garbage", [](const fs::path& lock) { test::WriteFileBytes(lock, "\x01\xFFgarbage"); }},
        {"a process that has ended",
         [&](const fs::path& lock) { test::WriteFileBytes(lock, "99999999\norvelle\n" + host); }},
        {"another program",
         [&](const fs::path& lock) { test::WriteFileBytes(lock, "1\ninit\n" + host); }},
        {"an empty directory", [](const fs::path& lock) { fs::create_directory(lock); }},
        {"a directory with a file",
         [](const fs::path& lock) {
             // This sixth case leaves a folder with a file in it; its id is therefore "6-1", the
             // name checked after the loop.
             fs::create_directory(lock);
             test::WriteFileBytes(lock / "mine", "keep");
         }},
        {"a FIFO", [](const fs::path& lock) { ASSERT_EQ(mkfifo(lock.c_str(), 0644), 0); }},
        {"a link to nowhere", [](const fs::path& lock) { fs::create_symlink("nowhere", lock); }},
    };
    int run = 0;
    for (const auto& c : stale) {
        const std::string id = std::to_string(++run) + "-1";
        // Every stale case records the same absent map; only the lock beside the copy changes
        // between runs.
        LeaveCopy(id, PathIn("lost.qmap").toStdString());
        c.make(lockOf(id));
        script_ = DialogScript();
        script_.yesNoAnswers.push_back(false);
        Start();
        // Whatever the stale lock is, the copy is offered once, and answering No removes it.
        EXPECT_EQ(script_.questions.size(), 1) << c.what;
        EXPECT_TRUE(Copies().isEmpty()) << c.what;
        window_.reset();
    }
    EXPECT_EQ(test::ReadFileBytes(dir_ / "recovery" / "damaged" / "6-1.lock" / "mine"), "keep")
        << "a directory with something in it is moved aside, not deleted";

    // This lock is really held by this process through QLockFile; tryLock(0) takes it without
    // waiting.
    LeaveCopy("9-9", PathIn("lost.qmap").toStdString());
    QLockFile live(QString::fromStdString(lockOf("9-9").string()));
    ASSERT_TRUE(live.tryLock(0));
    script_ = DialogScript();
    Start();
    // While the lock is held, start neither asks nor touches the copy.
    EXPECT_TRUE(script_.questions.isEmpty()) << "the program is still running";
    EXPECT_EQ(Copies().size(), 1);
    window_.reset();
    // Once the lock is released, the next start offers the copy.
    live.unlock();
    script_.yesNoAnswers.push_back(false);
    Start();
    EXPECT_EQ(script_.questions.size(), 1) << "its program has ended";
}

// Copies that cannot be written are said once, in the status bar, and so is their return.
TEST_F(RecoveryTest, FailingCopiesAreSaidOnceAndSoIsTheirReturn) {
    // A regular file named recovery stands where the folder must be created, so every attempt to
    // write a copy fails.
    test::WriteFileBytes(dir_ / "recovery", "a file where the folder should be");
    StartOn({"Alpha"});
    auto* status = Child<QLabel>("recoveryStatus");
    ASSERT_NE(status, nullptr);
    // Each call edits a new location, so there are always unsaved changes and a forced write is
    // always due.
    const auto editAndCopy = [&](int x) {
        Document().SetFlag(*At(x, 0), LocationFlag::Dome, true);
        Window().Recovery().SaveNow();
        Window().Recovery().Wait();
    };
    editAndCopy(1);
    EXPECT_EQ(status->text(),
              "Копии для восстановления не записываются: не удалось создать папку " +
                  RecoveryDir() + ".");
    // The label is cleared so that a repeated report of the same failure would show up as text
    // again.
    status->clear();
    editAndCopy(2);
    EXPECT_TRUE(status->text().isEmpty()) << "said once";

    // With the blocking file gone the next write succeeds, and the return to normal is reported in
    // the same label.
    std::filesystem::remove(dir_ / "recovery");
    editAndCopy(3);
    EXPECT_EQ(status->text(), "Копии для восстановления снова записываются.");
    EXPECT_EQ(Copies().size(), 1);

    // The worker's failure is said as well.
    const std::filesystem::path copy = ToPath(Window().Recovery().CopyFileName());
    std::filesystem::remove(copy);
    std::filesystem::create_directory(copy);
    editAndCopy(4);
    EXPECT_TRUE(status->text().startsWith("Копии для восстановления не записываются: ") &&
                status->text().contains(Window().Recovery().CopyFileName()))
        << status->text().toStdString();
}

// However large the interval in the settings, it is timed, at most once a day.
TEST_F(RecoveryTest, TheIntervalIsAtMostADay) {
    // The handler has to be a plain function pointer, so its lambda cannot capture; it writes to
    // this static list instead.
    static QStringList warnings;
    warnings.clear();
    // Every message above debug level is recorded, so any warning raised while setting an interval
    // fails the test.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg) {
                warnings << text;
            }
        });
    MapDocument document;
    Autosaver saver(
        document, RecoveryDir(), [] { return std::filesystem::path(); }, nullptr);
    // Values from 0 to 86400 seconds are kept; larger ones are capped at 86400 (86401 gives 86400)
    // and negative ones become 0 (-5 gives 0).
    const std::pair<int, int> cases[] = {
        {60, 60},         {86400, 86400},      {86401, 86400}, {2147484, 86400}, {4294967, 86400},
        {4294968, 86400}, {0x7fffffff, 86400}, {0, 0},         {-5, 0},
    };
    for (const auto& [seconds, interval] : cases) {
        saver.SetInterval(seconds);
        EXPECT_EQ(saver.Interval(), interval) << seconds;
    }
    // The previous handler is restored before any check, so a failure message cannot land in this
    // list.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

    // The value is given in hex in the settings; the window caps it on start and writes back 86400
    // when it stops.
    WriteSettings("[autosave]\nautosave-seconds=0x7fffffff\n");
    Start();
    EXPECT_EQ(Window().Recovery().Interval(), Autosaver::kMaxIntervalSeconds);
    Stop();
    EXPECT_NE(test::ReadFileBytes(dir_ / "orvelle.ini").find("autosave-seconds=86400\n"),
              std::string::npos);
}

} // namespace
