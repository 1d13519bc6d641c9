#pragma once

class QBoxLayout;
class QLabel;
class QMainWindow;
class QMenu;
class QWidget;

// How the main window is laid out: the minimap, the coordinates bar and the pages on the left; the
// zone list and the map on the right; the menus and the status bar. It makes the widgets, which
// belong to the window, in the order the focus passes through them, and keeps nothing else.
namespace orvelle {

class CoordinatesBar;
class EditorPages;
class GLSurface;
class MapDocument;
class RecoveryStatus;
class Skin;
class WindowSettings;
class ZoneChooser;
class ZoneView;

class MainWindowLayout {
public:
    MainWindowLayout(QMainWindow& window, MapDocument& document, ZoneView& view, const Skin& skin,
                     const WindowSettings& settings);

    QWidget& LeftPanel() const { return *leftPanel_; }
    CoordinatesBar& Coordinates() const { return *coordinatesBar_; }
    EditorPages& Pages() const { return *pages_; }
    ZoneChooser& Zones() const { return *zoneChooser_; }
    GLSurface& MapSurface() const { return *mapSurface_; }
    GLSurface& MinimapSurface() const { return *minimapSurface_; }
    QLabel& HoverStatus() const { return *hoverStatus_; }
    QLabel& MapStatus() const { return *mapStatus_; }
    RecoveryStatus& Recovery() const { return *recoveryStatus_; }
    QMenu& FileMenu() const { return *fileMenu_; }
    QMenu& EditMenu() const { return *editMenu_; }
    QMenu& ViewMenu() const { return *viewMenu_; }
    QMenu& HelpMenu() const { return *helpMenu_; }
    QMenu& MinimapMenu() const { return *minimapMenu_; }

    // Puts a bar right above the map.
    void AddAboveMap(QWidget& bar) const;

private:
    void AddMenus(QMainWindow& window);
    void AddStatusBar(QMainWindow& window);

    QWidget* leftPanel_;
    CoordinatesBar* coordinatesBar_;
    EditorPages* pages_;
    QBoxLayout* contentLayout_;
    ZoneChooser* zoneChooser_;
    GLSurface* minimapSurface_;
    GLSurface* mapSurface_;
    QLabel* hoverStatus_ = nullptr;
    QLabel* mapStatus_ = nullptr;
    RecoveryStatus* recoveryStatus_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* minimapMenu_ = nullptr;
};

} // namespace orvelle
