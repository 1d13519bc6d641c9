// Program start: number formatting, the command line, where the settings and the program's files
// are, the application, the windows in their order, the message loop.
#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "app/SettingsPlace.h"
#include "app/StartCheck.h"
#include "display/GLSurface.h"
#include "core/settings/ProgramBuild.h"
#include "core/settings/ProgramPlaces.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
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
#include <memory>
#include <optional>
#include <string_view>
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

void DescribeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription("Просмотр и правка карты зон игрового мира.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("КАРТА.qmap",
                                 "Карта, которую открыть; без неё - карта, открытая последней.",
                                 "[КАРТА.qmap]");
}

// The toolkit's own texts (buttons, the command line's help) in Russian where they are installed.
std::unique_ptr<QTranslator> InstallToolkitTexts() {
    auto texts = std::make_unique<QTranslator>();
    if (!texts->load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    QCoreApplication::installTranslator(texts.get());
    return texts;
}

// --help and --version answer without a display: asked before the window system is reached.
bool AsksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            return false;
        }
        if (argument == "-h" || argument == "--help" || argument == "--help-all" ||
            argument == "-?" || argument == "-v" || argument == "--version") {
            return true;
        }
    }
    return false;
}

// The short help beside the program (a build tree or a copy of it), else where it is installed.
QString ShortHelpFile(const QString& programDir, const orvelle::ProgramPlaces& places) {
    const QString beside = QDir(programDir).filePath("readme.txt");
    if (QFileInfo::exists(beside)) {
        return beside;
    }
    return QDir(QString::fromStdString(places.DocDir().string())).filePath("readme.txt");
}

// The map named on the command line as its own bytes: the one argument left that is no option.
const char* MapArgument(int argc, char** argv) {
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (options && argument == "--") {
            options = false;
        } else if (!options || !argument.starts_with('-')) {
            return argv[i];
        }
    }
    return "";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName("Orvelle");
    QCoreApplication::setApplicationVersion(orvelle::build::kVersion);
    if (AsksForHelpOrVersion(argc, argv)) {
        QCoreApplication app(argc, argv);
        const auto toolkitTexts = InstallToolkitTexts();
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        parser.process(app); // prints the text asked for, or what is wrong, and ends the program
        return 0;
    }

    // Both GL surfaces need their format before the first window exists.
    QSurfaceFormat::setDefaultFormat(orvelle::MapSurfaceFormat());
    OrvelleApplication app(argc, argv);
    // The toolkit adopts the user's locale on start; settings and map files want "." always.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    // The layout is measured for Tahoma; where it is missing, a condensed face of the same width
    // keeps the editor's captions from being cut off.
    QFont::insertSubstitutions("Tahoma", {"DejaVu Sans Condensed", "Liberation Sans"});
    const auto toolkitTexts = InstallToolkitTexts();

    QCommandLineParser parser;
    DescribeCommandLine(parser);
    if (!parser.parse(QApplication::arguments()) || parser.positionalArguments().size() > 1) {
        const QString error = parser.errorText().isEmpty()
                                  ? QString("Открыть можно только одну карту.")
                                  : parser.errorText();
        std::fprintf(stderr, "orvelle: %s\n\n%s", qPrintable(error), qPrintable(parser.helpText()));
        return 2;
    }

    const orvelle::ProgramPlaces places = orvelle::ProgramPlaces::OfThisProcess();
    const QString programDir = QApplication::applicationDirPath() + '/';
    orvelle::MainWindowOptions options;
    options.appDir = programDir;
    options.settingsFile =
        orvelle::SettingsFileFor(programDir, places.Installed(), orvelle::UserConfigDir());
    // Written at exit, maybe into the user's configuration directory, which may not exist yet.
    QDir().mkpath(QFileInfo(options.settingsFile).path());
    options.shortHelpFile = ShortHelpFile(programDir, places);
    if (!parser.positionalArguments().isEmpty()) {
        // The name's own bytes, which need not be UTF-8; the toolkit has taken its options out.
        std::error_code error;
        const std::filesystem::path given(MapArgument(argc, argv));
        const std::filesystem::path absolute = std::filesystem::absolute(given, error);
        options.startMapFile = error ? given : absolute;
        const std::filesystem::file_status status =
            std::filesystem::status(options.startMapFile, error);
        if (!std::filesystem::exists(status)) {
            std::fprintf(stderr, "orvelle: %s: файл не найден\n", options.startMapFile.c_str());
        } else if (!std::filesystem::is_regular_file(status)) {
            std::fprintf(stderr, "orvelle: %s: не обычный файл\n", options.startMapFile.c_str());
        }
    } else if (!QFileInfo::exists(options.settingsFile)) {
        // The first start of an installed program shows the demo map, as tools/run.sh does.
        const QString demoMap =
            QDir(QString::fromStdString(places.DataDir().string())).filePath("demo.qmap");
        if (places.Installed() && QFileInfo(demoMap).isFile()) {
            options.startMapFile = QFile::encodeName(demoMap).toStdString();
        }
    }

    std::optional<orvelle::StartCheck> startCheck;
    if (orvelle::StartCheck::Requested()) {
        startCheck.emplace();
    }
    orvelle::MainWindow mainWindow(std::move(options));
    orvelle::ProgressWindow progressWindow(&mainWindow);
    orvelle::AboutBox aboutBox(mainWindow.MakersAddress(), &mainWindow);
    mainWindow.SetAboutBox(&aboutBox);
    if (startCheck) {
        startCheck->Watch(mainWindow);
    }
    mainWindow.show();
    return QApplication::exec();
}
