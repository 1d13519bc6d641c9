#pragma once

#include "app/UserDialogs.h"
#include "core/autopilot/AutopilotWeights.h"

#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <memory>

// The program's main window: it owns the document, the skin, the view state and the viewport,
// creates them in that order and frees them in the reverse order, and wires the parts that do the
// work (layout, file commands, mouse, keys, menus, search, caption, tray, start-up, recovery);
// the pages, bars and lists follow the view and the document themselves. Its settings are read
// when it is made and written when it goes. Widgets belong to their Qt parents, every other part
// to a unique_ptr here.
namespace orvelle {

class AboutBox;
class Autosaver;
class DiskChangeBar;
class EditMenu;
class FileCommands;
class FileMenu;
class FindPanel;
class GLSurface;
class HelpMenu;
class KeyCommands;
class MainWindowLayout;
class MapDocument;
class MapDropTarget;
class MapMouse;
class MapStartUp;
class MergeCommand;
class MergePanel;
class NotificationTray;
class Skin;
class TypingWatcher;
class ViewMenus;
class WindowCaption;
class WindowSettings;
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
    WindowCaption& Caption() { return *caption_; }
    GLSurface& MapSurface();
    GLSurface& MinimapSurface();
    const AutopilotWeights& Weights() const;
    const QString& SettingsFileName() const;
    // The start map is opened (or its absence reported) once the window has painted.
    bool Started() const;

    // The text of the taskbar entry: the caption without the file name and the modified mark.
    const QString& ApplicationTitle() const;
    QString StatusText(int panel) const;
    void UpdateCaption();
    // The makers' site from the settings, shown by the about box.
    QString MakersAddress() const;
    // The about box created at start; the window does not own it.
    void SetAboutBox(AboutBox* box);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateParts(const QString& shortHelpFile, const QString& recoveryDir);
    void AddPanels();
    void WatchTyping();
    void DropFocus();

    std::unique_ptr<UserDialogs> dialogs_;
    std::unique_ptr<WindowSettings> settings_;
    // Owned objects, created in this order and freed in the reverse order.
    std::unique_ptr<MapDocument> document_;
    std::unique_ptr<Skin> skin_;
    std::unique_ptr<ZoneView> view_;
    std::unique_ptr<MainWindowLayout> layout_;
    std::unique_ptr<HelpMenu> helpMenu_;
    std::unique_ptr<ZoneViewport> viewport_;
    // The parts that work on them.
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<MergeCommand> merge_;
    std::unique_ptr<FileMenu> fileMenu_;
    std::unique_ptr<ViewMenus> viewMenus_;
    std::unique_ptr<EditMenu> editMenu_;
    std::unique_ptr<MapMouse> mouse_;
    std::unique_ptr<NotificationTray> tray_;
    std::unique_ptr<KeyCommands> keys_;
    std::unique_ptr<Autosaver> autosaver_;
    std::unique_ptr<MapStartUp> startUp_;
    std::unique_ptr<MapDropTarget> drop_;
    std::unique_ptr<WindowCaption> caption_;
    // Fields losing the focus as the window goes must not reach the document any more: freed
    // first.
    std::unique_ptr<TypingWatcher> typing_;

    FindPanel* findPanel_ = nullptr;
    MergePanel* mergePanel_ = nullptr;
    DiskChangeBar* diskChangeBar_ = nullptr;
};

} // namespace orvelle
