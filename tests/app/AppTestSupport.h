#pragma once

#include "app/FileCommands.h"
#include "app/MainWindow.h"
#include "app/MapMouse.h"
#include "app/UserDialogs.h"
#include "display/GLSurface.h"
#include "display/ZoneViewport.h"
#include "support/TestSupport.h"

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace orvelle {
class MapDocument;
class Location;
class Map;
} // namespace orvelle

// What the scripted dialogs answer and what they were asked; owned by the test fixture.
struct DialogScript {
    std::deque<QString> files; // answers of the file dialogs; an empty name or none left: cancel
    std::deque<orvelle::SaveAnswer> saveAnswers; // answers of "Сохранить карту?"
    std::vector<orvelle::FileDialogKind> fileRequests;
    std::vector<QString> suggestedFiles; // what each file dialog offered first
    std::deque<bool> yesNoAnswers;       // answers of the other questions
    QStringList questions;
    int saveQuestions = 0;
    QStringList errors;
    QStringList messages;
};

// Answers the main window's questions from a script instead of showing modal dialogs.
class ScriptedDialogs : public orvelle::UserDialogs {
public:
    explicit ScriptedDialogs(DialogScript& script) : script_(script) {}

    std::optional<QString> ChooseFile(orvelle::FileDialogKind kind,
                                      const QString& suggested) override;
    orvelle::SaveAnswer AskSaveMap() override;
    bool AskYesNo(const QString& question) override;
    void ShowError(const QString& message) override;
    void ShowMessage(const QString& message) override;

private:
    DialogScript& script_;
};

// The addresses the program asked the desktop to open (the short help, web pages).
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    static OpenedUrls& Instance();
    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls.append(url); }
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
    orvelle::Location* At(int x, int y);
    // Presses a key as the user would: it goes to the focused control, or to the window.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    template <typename T> T* Child(const char* name) {
        T* child = window_->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    orvelle::MainWindow& Window() { return *window_; }
    orvelle::Map& Map();
    orvelle::MapDocument& Document() { return window_->Document(); }
    orvelle::ZoneView& View() { return window_->View(); }

    orvelle::test::TempDir dir_;
    DialogScript script_;
    std::unique_ptr<orvelle::MainWindow> window_;
};

// Writes a map file of the named zones (all locations at their defaults), each zone's id its
// position counted from 1.
void WriteMapFile(const QString& path, const std::vector<std::string>& zoneNames);
// Writes the text as one zlib stream, as a map file holds it.
void WriteCompressedText(const QString& path, const std::string& text);
// Moves the mouse over the widget with no button held. The toolkit's test move without a button
// warps the display's real pointer and returns before the window system reports the move, and the
// display is shared with other test processes; an event sent straight to the widget arrives.
void HoverMouse(QWidget* widget, QPoint pos);
// A map in memory with the named zones, for tests that build their own file.
std::unique_ptr<orvelle::Map> MakeMap(const std::vector<std::string>& zoneNames);
