#pragma once

#include "core/model/ConnectionList.h"

#include <QPoint>
#include <QString>
#include <functional>

class QMenu;
class QMouseEvent;
class QWheelEvent;

// The mouse on the map and the minimap: a left click selects, the right button drags the map, the
// wheel zooms, a click or drag on the minimap centres the map there and its right button opens
// the minimap menu. Listens to the two surfaces' mouse events; borrows the view, the viewport, the
// surfaces and the menu.
namespace orvelle {

class GLSurface;
class ZoneView;
class ZoneViewport;

class MapMouse {
public:
    MapMouse(ZoneView& view, const ZoneViewport& viewport, GLSurface& map, GLSurface& minimap,
             QMenu& minimapMenu);
    MapMouse(const MapMouse&) = delete;
    MapMouse& operator=(const MapMouse&) = delete;

    bool Panning() const { return panning_; }

    // A button pressed on the map: the keys go to the window again.
    std::function<void()> onMapPressed;
    // The left button's double click on the map: the autopilot's action.
    std::function<void()> onMapDoubleClick;
    // What the status bar shows of the place under the pointer.
    std::function<void(const QString&)> onStatus;

private:
    void MapDown(QMouseEvent& event);
    void MapMove(QMouseEvent& event);
    void MapUp(QMouseEvent& event);
    void MapLeave();
    void MapWheel(QWheelEvent& event);
    void MinimapDown(QMouseEvent& event);
    void MinimapMove(QMouseEvent& event);
    void MinimapLeave();
    // The map point under a minimap pixel.
    QPointF MinimapToMap(const QPointF& position) const;
    void CenterFromMinimap(const QPointF& position);
    void EndPanning();

    ZoneView& view_;
    const ZoneViewport& viewport_;
    GLSurface& map_;
    GLSurface& minimap_;
    QMenu& minimapMenu_;
    bool panning_ = false;
    bool minimapDragging_ = false;
    QPoint panLast_;
    // Wheel rotation not yet turned into zoom steps (eighths of a degree).
    int wheelRemainder_ = 0;
    ConnectionList surfaceConnections_;
};

} // namespace orvelle
