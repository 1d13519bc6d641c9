// Where the program keeps its settings and how it starts when its skin cannot be found.
#include "app/AppTestSupport.h"
#include "app/SettingsPlace.h"
#include "display/DisplayMessages.h"
#include "display/Skin.h"

#include <QDir>
#include <QTest>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvelle;

TEST(SettingsPlace, BesideACopyOfTheProgramsInTheUsersDirectoryWhenInstalled) {
    test::TempDir dir;
    const QString programDir = QString::fromStdString((dir / "bin").string());
    const QString userDir = QString::fromStdString((dir / "config" / "orvelle").string());
    std::filesystem::create_directory(dir / "bin");
    const QString beside = programDir + "/orvelle.ini";
    const QString own = userDir + "/orvelle.ini";

    // A build tree or a copy of its programs, where its user may write.
    EXPECT_EQ(SettingsFileFor(programDir, false, userDir), beside);
    // An installed program, even where its user may write (as root may everywhere).
    EXPECT_EQ(SettingsFileFor(programDir, true, userDir), own);
    // A settings file beside the program is kept there, even a link whose file is gone.
    std::filesystem::create_symlink("gone.ini", dir / "bin" / "orvelle.ini");
    EXPECT_EQ(SettingsFileFor(programDir, true, userDir), beside);
    std::filesystem::remove(dir / "bin" / "orvelle.ini");
    if (geteuid() != 0) {
        // Root may write into any directory; anyone else cannot write here.
        chmod((dir / "bin").c_str(), 0555);
        EXPECT_EQ(SettingsFileFor(programDir, false, userDir), own);
        chmod((dir / "bin").c_str(), 0755);
    }
}

namespace {

class StartUpPlacesTest : public MainWindowTest {
protected:
    void SetUp() override {
        previous_ = SetMessageHandler([this](const std::string& m) { messages_.push_back(m); });
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        SetMessageHandler(std::move(previous_));
    }

    std::vector<std::string> messages_;

private:
    GLMessageHandler previous_;
};

} // namespace

TEST_F(StartUpPlacesTest, WithoutItsSkinTheProgramStartsAndSaysSoOnce) {
    const std::string skinDir = (dir_ / "no skin here").string();
    WriteSettings("[global]\nskindir=" + skinDir + "\n");
    StartOn({"Alpha"});
    QTRY_COMPARE(messages_.size(), 1u);
    EXPECT_EQ(messages_[0],
              "No skin images found in " + skinDir + "; the map is drawn without textures");
    EXPECT_EQ(Window().CurrentSkin().ImageDir(), skinDir);
    // A second window of the same run has nothing new to say.
    Stop();
    Start();
    QTest::qWait(200);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(script_.errors.isEmpty());
}
