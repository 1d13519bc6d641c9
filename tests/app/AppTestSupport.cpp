/*
 * Implements the header's test doubles and fixture. Dialogs answer from a DialogScript and record
 * every request. One process-wide receiver collects the URLs the desktop would open. The
 * main-window fixture builds a window over the temporary directory, waits until it is active and
 * has read its start map, and ends it without a save question. Helpers build maps in memory, write
 * them as map files, send mouse moves and write zlib-compressed text.
 */
#include "app/AppTestSupport.h"

#include "app/ProgressWindow.h"
#include "core/edit/MapDocument.h"
#include "core/mapfile/MapFile.h"
#include "core/model/Map.h"
#include "core/model/Zone.h"
#include "core/view/ZoneView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QTest>
#include <zlib.h>

using namespace orvelle;

// The request is recorded before it is answered, so it can be checked even when cancelled; no
// queued answer or an empty queued name both mean cancel, and each answer is used once, in order.
std::optional<QString> ScriptedDialogs::ChooseFile(FileDialogKind kind, const QString& suggested) {
    script_.fileRequests.push_back(kind);
    script_.suggestedFiles.push_back(suggested);
    if (script_.files.empty()) {
        return std::nullopt;
    }
    const QString answer = script_.files.front();
    script_.files.pop_front();
    if (answer.isEmpty()) {
        return std::nullopt;
    }
    return answer;
}

// An unscripted save question fails the running test and answers Cancel; saveQuestions grows
// either way.
SaveAnswer ScriptedDialogs::AskSaveMap() {
    ++script_.saveQuestions;
    if (script_.saveAnswers.empty()) {
        ADD_FAILURE() << "unexpected question whether to save";
        return SaveAnswer::Cancel;
    }
    const SaveAnswer answer = script_.saveAnswers.front();
    script_.saveAnswers.pop_front();
    return answer;
}

bool ScriptedDialogs::AskYesNo(const QString& question) {
    script_.questions.append(question);
    if (script_.yesNoAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << question.toStdString();
        return false;
    }
    const bool answer = script_.yesNoAnswers.front();
    script_.yesNoAnswers.pop_front();
    return answer;
}

void ScriptedDialogs::ShowError(const QString& message) {
    script_.errors.append(message);
}

void ScriptedDialogs::ShowMessage(const QString& message) {
    script_.messages.append(message);
}

// Built once on first use and never deleted. As the handler for file, http and https, it receives
// QDesktopServices::openUrl calls in its Open slot in place of the desktop.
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

Map& MainWindowTest::Map() {
    return window_->Document().EditedMap();
}

void MainWindowTest::TearDown() {
    if (window_) {
        // A left-over modified map must not ask at the end of a test that did not expect it.
        Document().MarkSaved();
        window_.reset();
    }
}

// The receiver outlives each fixture, so the URLs of earlier tests are cleared first. The recovery
// folder sits inside the temporary directory.
void MainWindowTest::Start(const QString& startMap) {
    OpenedUrls::Instance().urls.clear();
    MainWindowOptions options;
    options.appDir = QString::fromStdString(dir_.Path().string()) + '/';
    options.startMapFile = ToPath(startMap);
    options.dialogs = std::make_unique<ScriptedDialogs>(script_);
    options.recoveryDir = QString::fromStdString((dir_.Path() / "recovery").string());
    window_ = std::make_unique<MainWindow>(std::move(options));
    new ProgressWindow(window_.get());
    window_->show();
    window_->activateWindow();
    // Keys go to the focused control of the active window only.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // The start map is read once the window has painted. (The toolkit's QTRY_VERIFY reports to its
    // own test runner, so it could not fail a test here.)
    ASSERT_TRUE(QTest::qWaitFor([this] { return window_->Started(); }, 10000));
}

void MainWindowTest::Stop() {
    window_->close();
    window_.reset();
}

// A failed ASSERT inside Start returns from Start only, so this helper goes on to its own check.
// Its ASSERT_NE likewise ends only this helper.
void MainWindowTest::StartOn(const std::vector<std::string>& zones) {
    const QString path = PathIn("world.qmap");
    WriteMapFile(path, zones);
    Start(path);
    ASSERT_NE(View().CurrentZone(), nullptr);
}

Location* MainWindowTest::At(int x, int y) {
    return View().CurrentZone()->LocationAt(x, y);
}

// With no focused widget the key goes to the window, so it is never dropped.
void MainWindowTest::Press(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : window_.get(), static_cast<Qt::Key>(key),
                    modifiers);
}

QString MainWindowTest::PathIn(const std::string& name) const {
    return QString::fromStdString((dir_.Path() / name).string());
}

void MainWindowTest::WriteSettings(const std::string& text) const {
    orvelle::test::WriteFileBytes(dir_.Path() / "orvelle.ini", text);
}

// Zone ids run 1, 2, 3 in the order of the names, and the creation date is fixed, so the map's
// content depends only on the names.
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
    return map;
}

void WriteMapFile(const QString& path, const std::vector<std::string>& zoneNames) {
    SaveMapFile(*MakeMap(zoneNames), std::filesystem::path(path.toStdU16String()));
}

void HoverMouse(QWidget* widget, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// compressBound gives the most space the output can need; compress2 at level 1 writes the real
// length back into size, and the buffer is cut to it. On failure the ASSERT returns before any
// file is written.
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
