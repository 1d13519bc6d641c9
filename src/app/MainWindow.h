#pragma once

#include "app/UserDialogs.h"
#include "autopilot/AutopilotWeights.h"
#include "model/Notifier.h"
#include "settings/LinkSettings.h"
#include "view/ZoneView.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <memory>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QSystemTrayIcon;
class QTabWidget;
class QWheelEvent;

struct MainWindowProbe; // the tests' window into the private state

namespace orvelle {

class AboutBox;
class AutopilotPage;
class IniFile;
class Location;
class LocationEditorPage;
class Map;
class MapDocument;
class Skin;
class SummaryPage;
class Zone;
class ZoneViewport;

// What the program hands the main window at start.
struct MainWindowOptions {
    // Directory of the settings file and the short help, ending with a separator.
    QString appDir;
    // Opened when the window is first shown, in place of the last map; empty for the last map.
    QString startMapFile;
    // Replaces the standard dialogs (tests answer them); none means the standard ones.
    std::unique_ptr<UserDialogs> dialogs;
};

// The program's main window. Owns the map, the skin, the view state and the viewport for its whole
// life, creates them in that order and frees them in the reverse order; reads its settings when
// created and writes them, with the skin's and the view's, when destroyed.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowOptions options);
    ~MainWindow() override;

    // The text of the taskbar entry: the caption without the file name and the modified mark.
    const QString& ApplicationTitle() const { return appTitle_; }
    QString StatusText(int panel) const;

    // File commands.
    void OpenMapFile(const QString& path);
    void OpenCommand();
    void SaveCommand();
    void ExportCommand();
    void ExitCommand();

    void UpdateCaption();
    void HideToTray();
    void RestoreFromTray();

    // Refills the coordinates bar and the pages from the selected location.
    void RefreshLocationEditor();
    void SyncViewMenu();
    void RefillZoneList();
    void RefreshAutopilotLists();
    void MoveSelection(int dx, int dy);
    // The window's own handling of a key, run before the focused control gets it.
    void HandleKey(QKeyEvent& event);

    // The double-click action of the map surface, also run by the key A.
    void MapDoubleClick();
    // The user switched the editor pages (not run when the program switches them).
    void PageChanged();
    void ShowAbout();
    // The makers' site from the settings, shown by the about box.
    QString MakersAddress() const { return QString::fromStdString(links_.makersAddress); }
    // The about box created at start; the window does not own it.
    void SetAboutBox(AboutBox* box) { aboutBox_ = box; }

protected:
    friend struct ::MainWindowProbe; // the tests' window into the private state

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateModel();
    void OpenStartMap();
    bool CanClose();
    void SaveSettingsAndRelease();
    void ReadWindowSettings(const IniFile& file);
    void WriteWindowSettings(IniFile& file);

    void CreateLayout();
    void CreateSurfaces(QWidget* miniMapParent, QWidget* mapParent);
    void CreateMenus();
    void BindViewEvents();
    void ViewPathChanged(ZoneView::PathsSender sender);
    void MarkCaptionModified();

    // Asks whether to save a modified map and saves on Yes; false when the user or a failed save
    // says the action that asked is not to go on.
    bool SaveChangesFirst();
    // Saves the whole map or its export; false and an error box when writing failed.
    bool WriteMapFile(const QString& path, bool exportOnly);
    void ShowError(const QString& message);

    void MapMouseDown(QMouseEvent& event);
    void MapMouseMove(QMouseEvent& event);
    void MapMouseUp(QMouseEvent& event);
    void MapMouseLeave();
    bool MapWheel(QWheelEvent& event);
    void MinimapMouseDown(QMouseEvent& event);
    void MinimapMouseMove(QMouseEvent& event);
    void MinimapMouseUp();
    void MinimapMouseLeave();
    void KeepMinimapSquare();
    void CenterFromMiniMap(const QPointF& position);
    void ViewMenuClicked(QAction* item);
    void ZoneChosen(int index);
    void CoordinatesEdited();
    void NameEdited();
    void DropFocus();
    bool IsCtrlDown() const;
    bool IsAltDown() const;
    void ShowActivePageQuietly(QWidget* page);
    void NextZone();

    // Owned objects, created in this order and freed in the reverse order. The document owns
    // the map.
    std::unique_ptr<MapDocument> document_;
    Map* map_ = nullptr;
    std::unique_ptr<Skin> skin_;
    std::unique_ptr<ZoneView> view_;
    std::unique_ptr<ZoneViewport> port_;

    bool panning_ = false;
    bool miniMapDragging_ = false;
    QPoint panLast_;
    QString lastMapFile_;
    QString iniFileName_;
    QString appDir_;
    AutopilotWeights weights_;
    // The photo service and the makers' site, kept beside the weights in the settings file.
    LinkSettings links_;

    QString startMapFile_;
    QString appTitle_;
    std::unique_ptr<UserDialogs> dialogs_;
    // Cleared while the window is restored from the notification area, so it does not reload.
    bool openStartMapOnShow_ = true;
    // Whether the caption carries the modified mark, so that edits refresh it only when it changes.
    bool captionShowsModified_ = false;
    ConnectionList viewConnections_;
    // Wheel rotation not yet turned into zoom steps (eighths of a degree).
    int wheelRemainder_ = 0;

    QWidget* minimapPanel_ = nullptr;
    QWidget* mapSurface_ = nullptr;
    QWidget* minimapSurface_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QLineEdit* xEdit_ = nullptr;
    QLineEdit* yEdit_ = nullptr;
    QTabWidget* pages_ = nullptr;
    SummaryPage* summaryPage_ = nullptr;
    LocationEditorPage* editorPage_ = nullptr;
    AutopilotPage* autopilotPage_ = nullptr;
    QComboBox* zoneCombo_ = nullptr;
    QLabel* hoverStatus_ = nullptr;
    QLabel* mapStatus_ = nullptr;
    QMenu* minimapMenu_ = nullptr;
    QAction* minimapMonstersAction_ = nullptr;
    QAction* minimapRadiationAction_ = nullptr;
    QAction* minimapPortalsAction_ = nullptr;
    QAction* simpleAction_ = nullptr;
    QAction* rulerAction_ = nullptr;
    QAction* gridAction_ = nullptr;
    QAction* monstersAction_ = nullptr;
    QAction* radiationAction_ = nullptr;
    QAction* domesAction_ = nullptr;
    QAction* signsAction_ = nullptr;
    QAction* tpkAction_ = nullptr;
    QAction* pathsAction_ = nullptr;
    QAction* roadsAction_ = nullptr;
    QAction* buildingsAction_ = nullptr;
    QAction* fogAction_ = nullptr;
    QSystemTrayIcon* trayIcon_ = nullptr;
    AboutBox* aboutBox_ = nullptr;
};

} // namespace orvelle
