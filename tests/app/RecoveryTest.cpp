#include "app/AppTestSupport.h"
#include "app/Autosaver.h"
#include "edit/MapDocument.h"
#include "mapfile/MapFile.h"
#include "model/Location.h"
#include "model/Map.h"
#include "support/MapFileSupport.h"
#include "view/ZoneView.h"

#include <QDir>
#include <QProcess>
#include <csignal>
#include <filesystem>
#include <memory>
#include <vector>

using namespace orvelle;

namespace {

class RecoveryTest : public MainWindowTest {
protected:
    QString RecoveryDir() const { return PathIn("recovery"); }
    QStringList Copies() const { return QDir(RecoveryDir()).entryList({"*.qmap"}, QDir::Files); }
};

// A run killed after its autosave leaves its copy; the next start offers it, and Yes gives back
// exactly the edited map, still unsaved and belonging to its file; saving on close writes that file
// and nothing else, and a normal exit leaves no copy behind. The map lies deeper than the settings
// file once kept a value whole.
TEST_F(RecoveryTest, ACopyLeftByAKilledRunRestoresTheEditedMapToItsOwnFile) {
    std::filesystem::path folder = dir_.Path();
    for (char name = 'a'; name < 'k'; ++name) {
        folder /= std::string(220, name);
    }
    std::filesystem::create_directories(folder);
    const QString world = QString::fromStdString((folder / "world.qmap").string());
    ASSERT_GT(world.size(), 2047);
    WriteMapFile(world, {"Alpha", "Beta"});
    QProcess child;
    child.start(ORVELLE_RECOVERY_CHILD,
                {QString::fromStdString(dir_.Path().string()), RecoveryDir(), world});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray said;
    while (!said.contains('\n') && child.waitForReadyRead(30000)) {
        said += child.readAllStandardOutput();
    }
    ASSERT_EQ(said, "ready\n");
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished(10000);
    EXPECT_EQ(Copies().size(), 1);

    // The map the child made, for comparison.
    MapDocument edited;
    edited.Load(ToPath(world));
    Zone& zone = edited.EditedMap().Zones()[0];
    edited.SetDome(*zone.LocationAt(1, 2), true);
    edited.SetName(*zone.LocationAt(3, 4), "Post");

    script_.yesNoAnswers.push_back(true);
    Start();
    ASSERT_EQ(script_.questions.size(), 1);
    EXPECT_TRUE(script_.questions[0].startsWith("Найдена несохранённая копия карты world.qmap от "))
        << script_.questions[0].toStdString();
    EXPECT_TRUE(script_.questions[0].endsWith(". Восстановить?"));
    EXPECT_EQ(test::MapText(Map()), test::MapText(edited.EditedMap()));
    EXPECT_TRUE(Document().Modified());
    EXPECT_EQ(Window().windowTitle(), "Orvelle2 - world.qmap *");

    script_.files.push_back(QString()); // the save dialog offers the map's own file
    Window().Files().SaveCommand();
    EXPECT_EQ(script_.suggestedFiles.back(), world);

    script_.saveAnswers.push_back(SaveAnswer::Yes);
    Stop();
    EXPECT_TRUE(Copies().isEmpty()) << "a normal exit leaves no copy";
    auto saved = std::make_unique<orvelle::Map>();
    LoadMapFile(ToPath(world), *saved);
    EXPECT_EQ(test::MapText(*saved), test::MapText(edited.EditedMap()));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.Path())) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    EXPECT_EQ(files.size(), 2u) << "the map and the settings, no file of another name";
    EXPECT_NE(
        test::ReadFileBytes(dir_ / "orvelle.ini").find("lastmap=" + world.toStdString() + "\n"),
        std::string::npos);
}

// No deletes the copy; a copy that cannot be read is reported and kept aside, never deleted.
TEST_F(RecoveryTest, NoDeletesTheCopyAndAnUnreadableCopyIsKeptAside) {
    QDir().mkpath(RecoveryDir());
    const auto leave = [&](const char* id, const std::string& bytes) {
        test::WriteFileBytes(dir_.Path() / "recovery" / (std::string(id) + ".qmap"), bytes);
        test::WriteFileBytes(dir_.Path() / "recovery" / (std::string(id) + ".ini"),
                             "[recovery]\nmap=" + PathIn("lost.qmap").toStdString() + "\n");
    };
    leave("1-1", test::MapText(*MakeMap({"Alpha"})));
    script_.yesNoAnswers.push_back(false);
    Start();
    EXPECT_EQ(script_.questions.size(), 1);
    EXPECT_TRUE(Copies().isEmpty());
    Stop();

    leave("2-2", "not a map file");
    script_.questions.clear();
    script_.yesNoAnswers.push_back(true);
    Start();
    EXPECT_EQ(script_.questions.size(), 1);
    ASSERT_EQ(script_.errors.size(), 1);
    EXPECT_TRUE(script_.errors[0].contains("2-2.qmap")) << "the error names the copy";
    ASSERT_EQ(script_.messages.size(), 1);
    EXPECT_TRUE(script_.messages[0].contains("damaged"));
    EXPECT_TRUE(QFileInfo::exists(RecoveryDir() + "/damaged/2-2.qmap"));
    EXPECT_TRUE(Copies().isEmpty());
    EXPECT_TRUE(Window().Files().MapFileName().empty()) << "nothing was opened";
}

// The copy is written only while the map has unsaved changes and goes when they are saved or
// undone.
TEST_F(RecoveryTest, TheCopyFollowsTheUnsavedChanges) {
    StartOn({"Alpha"});
    Window().Recovery().SaveNow();
    Window().Recovery().Wait();
    EXPECT_TRUE(Copies().isEmpty()) << "nothing to recover";
    Document().SetDome(*At(1, 1), true);
    Window().Recovery().SaveNow();
    Window().Recovery().Wait();
    EXPECT_EQ(Copies().size(), 1);
    Document().Undo();
    EXPECT_TRUE(Copies().isEmpty()) << "undone back to the file";
    Document().Redo();
    Window().Recovery().SaveNow();
    Window().Recovery().Wait();
    EXPECT_EQ(Copies().size(), 1);
    const QString saved = PathIn("saved.qmap");
    script_.files.push_back(saved);
    Window().Files().SaveCommand();
    EXPECT_TRUE(Copies().isEmpty()) << "saved";
}

} // namespace
