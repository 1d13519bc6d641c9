#pragma once

#include "app/UserDialogs.h"
#include "core/autopilot/AutopilotWeights.h"
#include "core/model/Notifier.h"
#include "core/settings/LinkSettings.h"

#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTabWidget;

// The program's main window: it owns the document, the skin, the view state and the viewport,
// creates them in that order and frees them in the reverse order, lays out the panels and wires
// the parts that do the work (file commands, mouse, keys, menus, search, recovery); the pages and
// bars follow the view themselves. It reads its settings when created and writes them, with the
// skin's and the view's, when destroyed. Widgets belong to their Qt parents, every other part to a
// unique_ptr here.
namespace orvelle {

class AboutBox;
class Autosaver;
class AutopilotPage;
class CoordinatesBar;
class DiskChangeBar;
class EditMenu;
class FileCommands;
class FileMenu;
class FindPanel;
class GLSurface;
class HelpMenu;
class IniFile;
class KeyCommands;
class LocationEditorPage;
class MapDocument;
class MapMouse;
class MergeCommand;
class MergePanel;
class SelectedLocationWatch;
class Skin;
class SummaryPage;
class TypingWatcher;
class ViewMenus;
class ZoneView;
class ZoneViewport;

// What the program hands the main window at start.
struct MainWindowOptions {
    // Directory of the settings file and the short help, ending with a separator.
    QString appDir;
    // The settings file and the short help where they are not in `appDir` (an installed program);
    // empty for "orvelle.ini" and "readme.txt" there.
    QString settingsFile;
    QString shortHelpFile;
    // Opened when the window is first shown, in place of the last map; empty for the last map.
    std::filesystem::path startMapFile;
    // Replaces the standard dialogs (tests answer them); none means the standard ones.
    std::unique_ptr<UserDialogs> dialogs;
    // Where recovery copies go; empty for the user's data directory.
    QString recoveryDir;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowOptions options);
    ~MainWindow() override;

    // The parts, for the program and its tests.
    MapDocument& Document() { return *document_; }
    ZoneView& View() { return *view_; }
    ZoneViewport& Viewport() { return *viewport_; }
    const Skin& CurrentSkin() const { return *skin_; }
    FileCommands& Files() { return *files_; }
    MapMouse& Mouse() { return *mouse_; }
    KeyCommands& Keys() { return *keys_; }
    EditMenu& Edits() { return *editMenu_; }
    FindPanel& Finder() { return *findPanel_; }
    MergeCommand& Merger() { return *merge_; }
    MergePanel& MergeReportPanel() { return *mergePanel_; }
    DiskChangeBar& DiskChanges() { return *diskChangeBar_; }
    Autosaver& Recovery() { return *autosaver_; }
    GLSurface& MapSurface() { return *mapSurface_; }
    GLSurface& MinimapSurface() { return *minimapSurface_; }
    const AutopilotWeights& Weights() const { return weights_; }
    const QString& SettingsFileName() const { return iniFileName_; }
    // The start map is opened (or its absence reported) once the window has painted.
    bool Started() const { return started_; }

    // The text of the taskbar entry: the caption without the file name and the modified mark.
    const QString& ApplicationTitle() const { return appTitle_; }
    QString StatusText(int panel) const;
    void UpdateCaption();
    void HideToTray();
    void RestoreFromTray();
    void RefillZoneList();
    // The double-click action of the map surface, also run by the key A: only on the autopilot
    // page does it add the selected location to the selected path.
    void MapDoubleClick();
    // The user switched the editor pages (not run when the program switches them).
    void PageChanged();
    // The makers' site from the settings, shown by the about box.
    QString MakersAddress() const;
    // The about box created at start; the window does not own it.
    void SetAboutBox(AboutBox* box);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateModel(const IniFile& settings);
    void CreateLayout();
    void CreateMenus();
    void CreateParts();
    void ConnectView();
    void StartUp();
    void ReadWindowSettings(const IniFile& file);
    void WriteSettings();
    void ShowError(const QString& message);
    // What the autosaver says about its copies; passing news go after a while.
    void ShowRecoveryNews(const QString& news, bool passing);
    void ShowActivePageQuietly(QWidget* page);
    void DropFocus();
    void ZoneChosen(int index);

    QString appDir_;
    QString iniFileName_;
    QString shortHelpFile_;
    std::filesystem::path startMapFile_;
    QString recoveryDir_;
    QString appTitle_;
    std::unique_ptr<UserDialogs> dialogs_;
    AutopilotWeights weights_;
    // The photo service and the makers' site, kept beside the weights in the settings file.
    LinkSettings links_;
    int autosaveSeconds_ = 60;
    // The settings file could be read: only then is it replaced at exit.
    bool settingsReadable_ = true;
    bool started_ = false;
    // Cleared while the window is restored from the notification area, so it does not restart.
    bool startOnShow_ = true;

    // Owned objects, created in this order and freed in the reverse order.
    std::unique_ptr<MapDocument> document_;
    std::unique_ptr<Skin> skin_;
    std::unique_ptr<ZoneView> view_;
    std::unique_ptr<HelpMenu> helpMenu_;
    std::unique_ptr<ZoneViewport> viewport_;
    // The parts that work on them.
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<MergeCommand> merge_;
    std::unique_ptr<FileMenu> fileMenu_;
    std::unique_ptr<ViewMenus> viewMenus_;
    std::unique_ptr<EditMenu> editMenu_;
    std::unique_ptr<MapMouse> mouse_;
    std::unique_ptr<KeyCommands> keys_;
    std::unique_ptr<Autosaver> autosaver_;
    // Fields losing the focus as the window goes must not reach the document any more: freed
    // first.
    std::unique_ptr<TypingWatcher> typing_;
    std::unique_ptr<SelectedLocationWatch> captionWatch_;
    ConnectionList connections_;

    QWidget* leftPanel_ = nullptr;
    QWidget* minimapPanel_ = nullptr;
    GLSurface* mapSurface_ = nullptr;
    GLSurface* minimapSurface_ = nullptr;
    CoordinatesBar* coordinatesBar_ = nullptr;
    QTabWidget* pages_ = nullptr;
    SummaryPage* summaryPage_ = nullptr;
    LocationEditorPage* editorPage_ = nullptr;
    AutopilotPage* autopilotPage_ = nullptr;
    QComboBox* zoneCombo_ = nullptr;
    QLabel* hoverStatus_ = nullptr;
    QLabel* mapStatus_ = nullptr;
    QLabel* recoveryStatus_ = nullptr;
    QMenu* fileMenuBar_ = nullptr;
    QMenu* editMenuBar_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* minimapMenu_ = nullptr;
    FindPanel* findPanel_ = nullptr;
    MergePanel* mergePanel_ = nullptr;
    DiskChangeBar* diskChangeBar_ = nullptr;
    QSystemTrayIcon* trayIcon_ = nullptr;
};

} // namespace orvelle
