// How the program starts when its skin cannot be found.
#include "app/AppTestSupport.h"
#include "display/DisplayMessages.h"
#include "display/Skin.h"

#include <QTest>

using namespace orvelle;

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
