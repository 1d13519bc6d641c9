// Program start: number formatting, the application, the windows in their order, the message loop.
#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "display/GLSurface.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSurfaceFormat>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

namespace {

// Errors that escape a handler are shown with their own text; the program goes on.
class OrvelleApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            QMessageBox::critical(activeWindow(), applicationName(),
                                  QString::fromUtf8(error.what()));
        }
        return false;
    }
};

const char kUsage[] = "Использование: orvelle [КАРТА.qmap]\n"
                      "Открывает указанную карту, без аргумента - карту, открытую последней.\n";

} // namespace

int main(int argc, char** argv) {
    // Both GL surfaces need their format before the first window exists.
    QSurfaceFormat::setDefaultFormat(orvelle::MapSurfaceFormat());
    OrvelleApplication app(argc, argv);
    // The toolkit adopts the user's locale on start; settings and map files want "." always.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    QApplication::setApplicationName("Orvelle");
    // The layout is measured for Tahoma; where it is missing, a condensed face of the same width
    // keeps the editor's captions from being cut off.
    QFont::insertSubstitutions("Tahoma", {"DejaVu Sans Condensed", "Liberation Sans"});

    QTranslator toolkitTexts;
    if (toolkitTexts.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&toolkitTexts);
    }

    QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.contains("-h") || arguments.contains("--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0].startsWith('-'))) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    orvelle::MainWindowOptions options;
    options.appDir = QApplication::applicationDirPath() + '/';
    if (!arguments.isEmpty()) {
        // The name's own bytes, which need not be UTF-8; the toolkit has taken its options out.
        std::error_code error;
        const std::filesystem::path given(argv[1]);
        const std::filesystem::path absolute = std::filesystem::absolute(given, error);
        options.startMapFile = error ? given : absolute;
        const std::filesystem::file_status status =
            std::filesystem::status(options.startMapFile, error);
        if (!std::filesystem::exists(status)) {
            std::fprintf(stderr, "orvelle: %s: файл не найден\n", options.startMapFile.c_str());
        } else if (!std::filesystem::is_regular_file(status)) {
            std::fprintf(stderr, "orvelle: %s: не обычный файл\n", options.startMapFile.c_str());
        }
    }

    orvelle::MainWindow mainWindow(std::move(options));
    orvelle::ProgressWindow progressWindow(&mainWindow);
    orvelle::AboutBox aboutBox(mainWindow.MakersAddress(), &mainWindow);
    mainWindow.SetAboutBox(&aboutBox);
    mainWindow.show();
    return QApplication::exec();
}
