#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

// The window's one-key commands. The window sees every key before the focused control does and
// acts on it; the control still gets the key, except Alt with a main-row digit, which only
// switches a layer, so that it never types a digit into a field. Keys that change the selected
// location come from one table and go through the document. Borrows everything it uses.
namespace orvelle {

class EditorPages;
class MapDocument;
class NotificationTray;
class Skin;
class ZoneView;
class ZoneViewport;

class KeyCommands : public QObject {
public:
    // Escape in a field of the left panel gives the focus to the map; the pages take Ctrl+Enter
    // (notes), P (photo) and A (add to the path); Alt+F3 hides the window in the tray.
    KeyCommands(QWidget& window, QWidget& leftPanel, QWidget& map, MapDocument& document,
                ZoneView& view, const ZoneViewport& viewport, const Skin& skin, EditorPages& pages,
                NotificationTray& tray);
    ~KeyCommands() override;

    // The window's handling of a key, run before the focused control gets it; true when the key
    // is used up and the control must not get it.
    bool Handle(QKeyEvent& event);
    // Moves the selection within the zone and scrolls the map when it leaves the visible part.
    void MoveSelection(int dx, int dy);
    // Makes the zone after the current one current, the first after the last (key M).
    void NextZone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QWidget& leftPanel_;
    QWidget& map_;
    MapDocument& document_;
    ZoneView& view_;
    const ZoneViewport& viewport_;
    const Skin& skin_;
    EditorPages& pages_;
    NotificationTray& tray_;
};

} // namespace orvelle
