/*
 * Turns the two GL surfaces' mouse signals into changes of the zone view. On the map, presses
 * select or start right-button panning, moves pan or update the hover and status text, and the
 * wheel scales. On the minimap, presses and drags set the view's centre. The connections live in
 * surfaceConnections_, a member of this object. panning_ and minimapDragging_ carry each drag from
 * press through moves to release or leave, and leaving a surface ends its drag. The three
 * std::function callbacks may be empty and are checked before each call.
 */
#include "app/MapMouse.h"

#include "app/UiText.h"
#include "display/GLSurface.h"
#include "display/ZoneViewport.h"
#include "core/model/Location.h"
#include "core/view/ZoneView.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

namespace orvelle {

namespace {

// One notch of a common mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;
// Used when the platform reports zero or fewer scroll lines, so the zoom step below never divides
// by zero or turns negative.
constexpr int kDefaultWheelLines = 3;

} // namespace

MapMouse::MapMouse(ZoneView& view, const ZoneViewport& viewport, GLSurface& map, GLSurface& minimap,
                   QMenu& minimapMenu)
    : view_(view), viewport_(viewport), map_(map), minimap_(minimap), minimapMenu_(minimapMenu) {
    surfaceConnections_ +=
        map.mousePressed.Connect([this](GLSurface&, QMouseEvent& event) { MapDown(event); });
    surfaceConnections_ +=
        map.mouseMoved.Connect([this](GLSurface&, QMouseEvent& event) { MapMove(event); });
    surfaceConnections_ +=
        map.mouseReleased.Connect([this](GLSurface&, QMouseEvent& event) { MapUp(event); });
    // The toolkit delivers the second press of a double click as this event alone, so it is a
    // press as well; the autopilot only takes the left button's double click.
    surfaceConnections_ += map.doubleClicked.Connect([this](GLSurface&, QMouseEvent& event) {
        MapDown(event);
        if (event.button() == Qt::LeftButton && onMapDoubleClick) {
            onMapDoubleClick();
        }
    });
    surfaceConnections_ += map.mouseLeft.Connect([this](GLSurface&) { MapLeave(); });
    surfaceConnections_ +=
        map.wheelTurned.Connect([this](GLSurface&, QWheelEvent& event) { MapWheel(event); });
    const auto minimapDown = [this](GLSurface&, QMouseEvent& event) { MinimapDown(event); };
    surfaceConnections_ += minimap.mousePressed.Connect(minimapDown);
    // A double click on the minimap arrives as a second press, so it recentres as well.
    surfaceConnections_ += minimap.doubleClicked.Connect(minimapDown);
    surfaceConnections_ +=
        minimap.mouseMoved.Connect([this](GLSurface&, QMouseEvent& event) { MinimapMove(event); });
    surfaceConnections_ += minimap.mouseReleased.Connect(
        [this](GLSurface&, QMouseEvent&) { minimapDragging_ = false; });
    surfaceConnections_ += minimap.mouseLeft.Connect([this](GLSurface&) { MinimapLeave(); });
    for (GLSurface* surface : {&map, &minimap}) {
        // With tracking on, moves arrive without a pressed button, which the hover and the status
        // text need.
        surface->setMouseTracking(true);
    }
}

void MapMouse::MapDown(QMouseEvent& event) {
    if (onMapPressed) {
        onMapPressed();
    }
    const QPoint position = event.position().toPoint();
    if (event.button() == Qt::RightButton) {
        panning_ = true;
        // panLast_ is the last pointer position; each move pans by the difference from it.
        panLast_ = position;
        map_.setCursor(Qt::SizeAllCursor);
    } else if (event.button() == Qt::LeftButton && view_.CurrentZone() != nullptr) {
        // A left press with no zone shown selects nothing.
        view_.SetSelected(viewport_.LocationAt(position.x(), position.y()));
    }
}

void MapMouse::MapMove(QMouseEvent& event) {
    const QPoint position = event.position().toPoint();
    // A held button keeps the pointer's events on the surface and holds its leave event back
    // until the release; leaving still ends the panning.
    if (panning_ && !map_.rect().contains(position)) {
        MapLeave();
        return;
    }
    if (panning_) {
        // Pixel movement divided by the scale gives map units, and the centre moves opposite to
        // the pointer so the map follows it. At scale 2, dragging 10 pixels right moves the centre
        // 5 units left.
        const double scale = view_.Scale();
        view_.SetCenter(
            static_cast<float>(view_.CenterX() - (position.x() - panLast_.x()) / scale),
            static_cast<float>(view_.CenterY() - (position.y() - panLast_.y()) / scale));
        panLast_ = position;
        return;
    }
    if (view_.CurrentZone() == nullptr) {
        return;
    }
    // The hover is set first and read back, so the status text names the location the view took.
    view_.SetHover(viewport_.LocationAt(position.x(), position.y()));
    const Location* hover = view_.Hover();
    if (onStatus) {
        onStatus(
            hover == nullptr
                ? QString()
                : QString("[%1/%2] %3").arg(hover->X()).arg(hover->Y()).arg(UiText(hover->Name())));
    }
}

void MapMouse::MapUp(QMouseEvent& event) {
    if (event.button() == Qt::RightButton) {
        EndPanning();
    }
}

void MapMouse::MapLeave() {
    EndPanning();
    view_.SetHover(nullptr);
}

void MapMouse::EndPanning() {
    if (panning_) {
        panning_ = false;
        map_.setCursor(Qt::ArrowCursor);
    }
}

void MapMouse::MapWheel(QWheelEvent& event) {
    int lines = QApplication::wheelScrollLines();
    if (lines <= 0) {
        lines = kDefaultWheelLines;
    }
    // A common wheel reports whole notches, one zoom step each; fine-grained wheels and touch pads
    // add up their small turns to a notch.
    const int delta = event.angleDelta().y();
    if ((delta > 0 && wheelRemainder_ < 0) || (delta < 0 && wheelRemainder_ > 0)) {
        wheelRemainder_ = 0; // a turn back starts a new notch
    }
    wheelRemainder_ += delta;
    // A delta of 240 runs the loop twice; a delta of 60 stays in the remainder until another 60
    // arrives.
    while (std::abs(wheelRemainder_) >= kWheelNotch) {
        const float scale = view_.Scale();
        // Each notch changes the scale by a fifth of itself divided by the scroll lines: at scale
        // 1.0 with 3 lines, one notch up gives about 1.0667. The steps compound, because each step
        // uses the scale the previous step set.
        const float step = scale * 0.2f / static_cast<float>(lines);
        if (wheelRemainder_ > 0) {
            view_.SetScale(scale + step);
            wheelRemainder_ -= kWheelNotch;
        } else {
            view_.SetScale(scale - step);
            wheelRemainder_ += kWheelNotch;
        }
    }
    event.accept();
}

void MapMouse::MinimapDown(QMouseEvent& event) {
    if (event.button() == Qt::RightButton) {
        // The menu opens at the pointer's global position; a right press starts no drag.
        minimapMenu_.popup(QCursor::pos());
        return;
    }
    minimapDragging_ = true;
    CenterFromMinimap(event.position());
}

QPointF MapMouse::MinimapToMap(const QPointF& position) const {
    const double width = minimap_.width();
    const double height = minimap_.height();
    // The minimap's centre maps to point 0,0 and its full width and height to 360 units each. On a
    // minimap 200 pixels wide, pixel 150 gives (150 - 100) / 200 * 360 = 90.
    return {(position.x() - width / 2) / width * 360, (position.y() - height / 2) / height * 360};
}

void MapMouse::CenterFromMinimap(const QPointF& position) {
    const QPointF point = MinimapToMap(position);
    view_.SetCenter(static_cast<float>(point.x()), static_cast<float>(point.y()));
}

void MapMouse::MinimapMove(QMouseEvent& event) {
    const QPointF position = event.position();
    // As on the map, leaving the surface while dragging ends the drag without recentring to the
    // outside point.
    if (minimapDragging_ && !minimap_.rect().contains(position.toPoint())) {
        MinimapLeave();
        return;
    }
    if (minimapDragging_) {
        CenterFromMinimap(position);
    }
    if (view_.CurrentZone() != nullptr && onStatus) {
        const QPointF point = MinimapToMap(position);
        // trunc cuts toward zero, so 89.9 and -89.9 show as 89 and -89.
        onStatus(QString("[%1/%2]")
                     .arg(static_cast<int>(std::trunc(point.x())))
                     .arg(static_cast<int>(std::trunc(point.y()))));
    }
}

void MapMouse::MinimapLeave() {
    minimapDragging_ = false;
}

} // namespace orvelle
