#pragma once

#include "UserDialogs.h"
#include "autopilot/AutopilotWeights.h"
#include "model/Event.h"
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

class AutopilotPage;
class LocationEditorPage;
class SummaryPage;
class AboutBox;

namespace orvelle {
class Location;
class Map;
class Skin;
class Zone;
class ZoneViewport;
} // namespace orvelle

// What the program hands the main window at start.
struct MainWindowOptions {
    // Directory of the settings file and the short help, ending with a separator.
    QString AppDir;
    // Opened when the window is first shown, in place of the last map; empty for the last map.
    QString StartMapFile;
    // Replaces the standard dialogs (tests answer them); none means the standard ones.
    std::unique_ptr<UserDialogs> Dialogs;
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
    const QString& ApplicationTitle() const { return AppTitle; }
    QString StatusText(int panel) const;

    // File commands.
    void OpenMapFile(const QString& path);
    void mnuFileOpenClick();
    void mnuFileSaveClick();
    void mnuFileSaveForExportClick();
    void mnuFileExitClick();

    void UpdateCaption();
    void HideToTray();
    void TrayIconDblClick();

    // Refills the coordinates bar and the pages from the selected location.
    void RefreshLocationEditor();
    void SyncViewMenu();
    void RefillZoneList();
    void RefreshAutopilotLists();
    void MoveSelection(int dx, int dy);
    // The window's own handling of a key, run before the focused control gets it.
    void FormKeyDown(QKeyEvent& event);

    // The double-click action of the map surface, also run by the key A.
    void pbMapDblClick();
    // The user switched the editor pages (not run when the program switches them).
    void pcEditChange();
    void mnuHelpAboutClick();
    // The makers' site from the settings, shown by the about box.
    QString MakersAddress() const { return QString::fromStdString(Links.MakersAddress); }
    // The about box created at start; the window does not own it.
    void SetAboutBox(AboutBox* box) { aboutBox_ = box; }

protected:
    friend struct MainWindowProbe; // the tests' window into the private state

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormDestroy();
    void ReadWindowSettings(const QString& fileName);
    void WriteWindowSettings(const QString& fileName);

    void CreateLayout();
    void CreateSurfaces(QWidget* miniMapParent, QWidget* mapParent);
    void CreateMenus();
    void BindViewEvents();
    void ViewLocationChanged(orvelle::Location& location);
    void ViewPathChanged(orvelle::ZoneView::PathsSender sender);
    void MarkCaptionModified();

    // Asks whether to save a modified map and saves on Yes; false when the user or a failed save
    // says the action that asked is not to go on.
    bool SaveChangesFirst();
    // Saves the whole map or its export; false and an error box when writing failed.
    bool WriteMapFile(const QString& path, bool exportOnly);
    void ShowError(const QString& message);

    void pbMapMouseDown(QMouseEvent& event);
    void pbMapMouseMove(QMouseEvent& event);
    void pbMapMouseUp(QMouseEvent& event);
    void pbMapMouseLeave();
    bool FormMouseWheel(QWheelEvent& event);
    void pbMiniMapMouseDown(QMouseEvent& event);
    void pbMiniMapMouseMove(QMouseEvent& event);
    void pbMiniMapMouseUp();
    void pbMiniMapMouseLeave();
    void pnlMiniMapResize();
    void CenterFromMiniMap(const QPointF& position);
    void mnuViewClick(QAction* item);
    void cbZonesClick(int index);
    void ebLocationCoordChange();
    void ebLocationTxtChange();
    void DropFocus();
    bool IsCtrlDown() const;
    bool IsAltDown() const;
    void ShowActivePageQuietly(QWidget* page);
    void NextZone();

    // Owned objects, created in this order and freed in the reverse order.
    std::unique_ptr<orvelle::Map> map_;
    std::unique_ptr<orvelle::Skin> skin_;
    std::unique_ptr<orvelle::ZoneView> View;
    std::unique_ptr<orvelle::ZoneViewport> Port;

    bool Panning = false;
    bool MiniMapDragging = false;
    QPoint PanLast;
    QString LastMapFile;
    QString IniFileName;
    QString AppDir;
    orvelle::AutopilotWeights Weights;
    // The photo service and the makers' site, kept beside the weights in the settings file.
    orvelle::LinkSettings Links;

    QString StartMapFile;
    QString AppTitle;
    std::unique_ptr<UserDialogs> Dialogs;
    // Cleared while the window is restored from the notification area, so it does not reload.
    bool FormShowAttached = true;
    // Whether the caption carries the modified mark, so that edits refresh it only when it changes.
    bool CaptionShowsModified = false;
    // The viewport's handler of the view's location changes, called before the window's own.
    orvelle::Event<orvelle::Location&> PortLocationChange;
    // Wheel rotation not yet turned into zoom steps (eighths of a degree).
    int WheelRemainder = 0;

    QWidget* pnlMiniMap = nullptr;
    QWidget* pbMap = nullptr;
    QWidget* pbMiniMap = nullptr;
    QLineEdit* ebLocationTxt = nullptr;
    QLineEdit* ebLocationX = nullptr;
    QLineEdit* ebLocationY = nullptr;
    QTabWidget* pcEdit = nullptr;
    SummaryPage* tsMain = nullptr;
    LocationEditorPage* tsEdit = nullptr;
    AutopilotPage* tsAutoPilot = nullptr;
    QComboBox* cbZones = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QMenu* mnuMiniMap = nullptr;
    QAction* mnuMiniMapMonsters = nullptr;
    QAction* mnuMiniMapRadiation = nullptr;
    QAction* mnuMiniMapPortals = nullptr;
    QAction* mnuViewSimple = nullptr;
    QAction* mnuViewLiner = nullptr;
    QAction* mnuViewGrid = nullptr;
    QAction* mnuViewBarrier = nullptr;
    QAction* mnuViewRadiation = nullptr;
    QAction* mnuViewKupol = nullptr;
    QAction* mnuViewSings = nullptr;
    QAction* mnuViewTPK = nullptr;
    QAction* mnuViewPaths = nullptr;
    QAction* mnuViewRoads = nullptr;
    QAction* mnuViewBuildings = nullptr;
    QAction* mnuViewFogOfWar = nullptr;
    QSystemTrayIcon* TrayIcon = nullptr;
    AboutBox* aboutBox_ = nullptr;
};
