#include "AppTestSupport.h"

#include "ProgressWindow.h"
#include "mapfile/MapFile.h"
#include "model/Map.h"
#include "model/Zone.h"
#include "view/ZoneView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <zlib.h>

using namespace orvelle;

std::optional<QString> ScriptedDialogs::ChooseFile(FileDialogKind kind) {
    Script.FileRequests.push_back(kind);
    if (Script.Files.empty()) {
        return std::nullopt;
    }
    const QString answer = Script.Files.front();
    Script.Files.pop_front();
    if (answer.isEmpty()) {
        return std::nullopt;
    }
    return answer;
}

SaveAnswer ScriptedDialogs::AskSaveMap() {
    ++Script.SaveQuestions;
    if (Script.SaveAnswers.empty()) {
        ADD_FAILURE() << "unexpected question whether to save";
        return SaveAnswer::Cancel;
    }
    const SaveAnswer answer = Script.SaveAnswers.front();
    Script.SaveAnswers.pop_front();
    return answer;
}

void ScriptedDialogs::ShowError(const QString& message) {
    Script.Errors.append(message);
}

void ScriptedDialogs::ShowMessage(const QString& message) {
    Script.Messages.append(message);
}

OpenedUrls& OpenedUrls::Instance() {
    static OpenedUrls* urls = [] {
        auto* instance = new OpenedUrls;
        for (const char* scheme : {"file", "http", "https"}) {
            QDesktopServices::setUrlHandler(scheme, instance, "Open");
        }
        return instance;
    }();
    return *urls;
}

Map& MainWindowProbe::MapOf(MainWindow& window) {
    return *window.map_;
}
ZoneView& MainWindowProbe::View(MainWindow& window) {
    return *window.View;
}
ZoneViewport& MainWindowProbe::Port(MainWindow& window) {
    return *window.Port;
}
Skin& MainWindowProbe::SkinOf(MainWindow& window) {
    return *window.skin_;
}
const QString& MainWindowProbe::LastMapFile(MainWindow& window) {
    return window.LastMapFile;
}
const QString& MainWindowProbe::IniFileName(MainWindow& window) {
    return window.IniFileName;
}
const AutopilotWeights& MainWindowProbe::Weights(MainWindow& window) {
    return window.Weights;
}
bool MainWindowProbe::Panning(MainWindow& window) {
    return window.Panning;
}
QWidget* MainWindowProbe::MapSurface(MainWindow& window) {
    return window.pbMap;
}
QWidget* MainWindowProbe::MiniMapSurface(MainWindow& window) {
    return window.pbMiniMap;
}

void MainWindowTest::TearDown() {
    if (window) {
        // A left-over modified map must not ask at the end of a test that did not expect it.
        Map().SetModified(false);
        window.reset();
    }
}

void MainWindowTest::Start(const QString& startMap) {
    OpenedUrls::Instance().Urls.clear();
    MainWindowOptions options;
    options.AppDir = QString::fromStdString(dir.Path().string()) + '/';
    options.StartMapFile = startMap;
    options.Dialogs = std::make_unique<ScriptedDialogs>(script);
    window = std::make_unique<MainWindow>(std::move(options));
    new ProgressWindow(window.get());
    window->show();
    window->activateWindow();
    // Keys go to the focused control of the active window only.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void MainWindowTest::Stop() {
    window->close();
    window.reset();
}

void MainWindowTest::StartOn(const std::vector<std::string>& zones) {
    const QString path = PathIn("world.qmap");
    WriteMapFile(path, zones);
    Start(path);
    ASSERT_NE(View().CurrentZone(), nullptr);
}

Location* MainWindowTest::At(int x, int y) {
    return View().CurrentZone()->LocationAt(x, y);
}

void MainWindowTest::Press(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : window.get(), static_cast<Qt::Key>(key),
                    modifiers);
}

QString MainWindowTest::PathIn(const std::string& name) const {
    return QString::fromStdString((dir.Path() / name).string());
}

void MainWindowTest::WriteSettings(const std::string& text) const {
    orvelle::test::WriteFileBytes(dir.Path() / "orvelle.ini", text);
}

std::unique_ptr<Map> MakeMap(const std::vector<std::string>& zoneNames) {
    auto map = std::make_unique<Map>();
    int id = 1;
    for (const std::string& name : zoneNames) {
        auto zone = std::make_unique<Zone>(map.get());
        zone->SetName(name);
        zone->SetId(id++);
        map->Zones().Add(std::move(zone));
    }
    map->SetCreated(*Date::FromYmd(2024, 5, 17));
    map->SetModified(false);
    return map;
}

void WriteMapFile(const QString& path, const std::vector<std::string>& zoneNames) {
    SaveMapFile(*MakeMap(zoneNames), std::filesystem::path(path.toStdU16String()));
}

void WriteCompressedText(const QString& path, const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string bytes(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(bytes.data()), &size,
                        reinterpret_cast<const Bytef*>(text.data()),
                        static_cast<uLong>(text.size()), 1),
              Z_OK);
    bytes.resize(size);
    orvelle::test::WriteFileBytes(std::filesystem::path(path.toStdU16String()), bytes);
}
