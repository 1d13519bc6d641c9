#include "AppTestSupport.h"

#include "TfMessageWindow.h"
#include "mapfile/MapFile.h"
#include "model/TqMap.h"
#include "model/TqZone.h"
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

TqMap& TfMainProbe::Map(TfMain& window) {
    return *window.Map;
}
TqZoneView& TfMainProbe::View(TfMain& window) {
    return *window.View;
}
TqZoneViewPort& TfMainProbe::Port(TfMain& window) {
    return *window.Port;
}
TqSkin& TfMainProbe::Skin(TfMain& window) {
    return *window.Skin;
}
const QString& TfMainProbe::LastMapFile(TfMain& window) {
    return window.LastMapFile;
}
const QString& TfMainProbe::IniFileName(TfMain& window) {
    return window.IniFileName;
}
const AutopilotWeights& TfMainProbe::Weights(TfMain& window) {
    return window.Weights;
}
bool TfMainProbe::Panning(TfMain& window) {
    return window.Panning;
}
QWidget* TfMainProbe::MapSurface(TfMain& window) {
    return window.pbMap;
}
QWidget* TfMainProbe::MiniMapSurface(TfMain& window) {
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
    TfMainOptions options;
    options.AppDir = QString::fromStdString(dir.Path().string()) + '/';
    options.StartMapFile = startMap;
    options.Dialogs = std::make_unique<ScriptedDialogs>(script);
    window = std::make_unique<TfMain>(std::move(options));
    new TfMessageWindow(window.get());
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
    ASSERT_NE(View().Zone(), nullptr);
}

TqLocation* MainWindowTest::At(int x, int y) {
    return View().Zone()->LocationAt(x, y);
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

std::unique_ptr<TqMap> MakeMap(const std::vector<std::string>& zoneNames) {
    auto map = std::make_unique<TqMap>();
    int id = 1;
    for (const std::string& name : zoneNames) {
        auto zone = std::make_unique<TqZone>(map.get());
        zone->SetName(name);
        zone->SetId(id++);
        map->Zones().Add(std::move(zone));
    }
    map->SetCreated(*TqDate::FromYmd(2024, 5, 17));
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
