// A run of the program that the recovery test kills: it opens the map, makes two edits, writes
// its recovery copy, says "ready" on standard output and waits to be killed.
#include "app/Autosaver.h"
#include "app/FileCommands.h"
#include "app/MainWindow.h"
#include "display/GLSurface.h"
#include "core/edit/MapDocument.h"
#include "core/model/Location.h"
#include "core/model/Map.h"
#include "core/view/ZoneView.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>

using namespace orvelle;

namespace {

// Nothing may be asked: a question means the run went wrong.
class NoDialogs : public UserDialogs {
public:
    std::optional<QString> ChooseFile(FileDialogKind, const QString&) override { Fail(); }
    SaveAnswer AskSaveMap() override { Fail(); }
    bool AskYesNo(const QString&) override { Fail(); }
    void ShowError(const QString&) override { Fail(); }
    void ShowMessage(const QString&) override { Fail(); }

private:
    [[noreturn]] static void Fail() {
        std::fputs("unexpected dialog\n", stdout);
        std::exit(1);
    }
};

} // namespace

int main(int argc, char** argv) {
    QSurfaceFormat::setDefaultFormat(MapSurfaceFormat());
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4) {
        std::fputs("usage: orvelle_recovery_child APPDIR RECOVERYDIR MAP\n", stderr);
        return 2;
    }
    MainWindowOptions options;
    options.appDir = arguments[1];
    options.recoveryDir = arguments[2];
    options.startMapFile = ToPath(arguments[3]);
    options.dialogs = std::make_unique<NoDialogs>();
    MainWindow window(std::move(options));
    window.show();
    if (!QTest::qWaitFor([&] { return window.Started(); }, 10000)) {
        return 1;
    }
    Zone& zone = *window.View().CurrentZone();
    window.Document().SetFlag(*zone.LocationAt(1, 2), LocationFlag::Dome, true);
    window.Document().SetName(*zone.LocationAt(3, 4), "Post");
    window.Recovery().SaveNow();
    window.Recovery().Wait();
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    return QApplication::exec();
}
