#pragma once

#include "TfMain.h"
#include "UserDialogs.h"
#include "support/TestSupport.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvelle {
class TqLocation;
class TqMap;
} // namespace orvelle

// What the scripted dialogs answer and what they were asked; owned by the test fixture.
struct DialogScript {
    std::deque<QString> Files; // answers of the file dialogs; an empty name or none left: cancel
    std::deque<SaveAnswer> SaveAnswers; // answers of "Сохранить карту?"
    std::vector<FileDialogKind> FileRequests;
    int SaveQuestions = 0;
    QStringList Errors;
    QStringList Messages;
};

// Answers the main window's questions from a script instead of showing modal dialogs.
class ScriptedDialogs : public UserDialogs {
public:
    explicit ScriptedDialogs(DialogScript& script) : Script(script) {}

    std::optional<QString> ChooseFile(FileDialogKind kind) override;
    SaveAnswer AskSaveMap() override;
    void ShowError(const QString& message) override;
    void ShowMessage(const QString& message) override;

private:
    DialogScript& Script;
};

// The addresses the program asked the desktop to open (the short help, web pages).
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    static OpenedUrls& Instance();
    QList<QUrl> Urls;

public slots:
    void Open(const QUrl& url) { Urls.append(url); }
};

// The tests' access to the main window's private state.
struct TfMainProbe {
    static orvelle::TqMap& Map(TfMain& window);
    static orvelle::TqZoneView& View(TfMain& window);
    static orvelle::TqZoneViewPort& Port(TfMain& window);
    static orvelle::TqSkin& Skin(TfMain& window);
    static const QString& LastMapFile(TfMain& window);
    static const QString& IniFileName(TfMain& window);
    static const orvelle::AutopilotWeights& Weights(TfMain& window);
    static bool Panning(TfMain& window);
    static QWidget* MapSurface(TfMain& window);
    static QWidget* MiniMapSurface(TfMain& window);
};

// A running main window over a temporary program directory, with scripted dialogs.
class MainWindowTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Creates and shows the window; startMap is what the command line would give.
    void Start(const QString& startMap = QString());
    // Closes and destroys the window (the close question may be asked), as the program ends.
    void Stop();

    QString PathIn(const std::string& name) const;
    void WriteSettings(const std::string& text) const;

    // A window on a map of the named zones, with the first zone current.
    void StartOn(const std::vector<std::string>& zones);
    orvelle::TqLocation* At(int x, int y);
    // Presses a key as the user would: it goes to the focused control, or to the window.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    template <typename T> T* Child(const char* name) {
        T* child = window->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    TfMain& Window() { return *window; }
    orvelle::TqMap& Map() { return TfMainProbe::Map(*window); }
    orvelle::TqZoneView& View() { return TfMainProbe::View(*window); }

    orvelle::test::TempDir dir;
    DialogScript script;
    std::unique_ptr<TfMain> window;
};

// Writes a map file of the named zones (all locations at their defaults), each zone's id its
// position counted from 1.
void WriteMapFile(const QString& path, const std::vector<std::string>& zoneNames);
// Writes the text as one zlib stream, as a map file holds it.
void WriteCompressedText(const QString& path, const std::string& text);
// A map in memory with the named zones, for tests that build their own file.
std::unique_ptr<orvelle::TqMap> MakeMap(const std::vector<std::string>& zoneNames);
