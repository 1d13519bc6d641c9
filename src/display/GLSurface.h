#pragma once

#include "core/model/Notifier.h"

#include <QOpenGLWidget>
#include <QSurfaceFormat>

class QEnterEvent;
class QMouseEvent;
class QWheelEvent;

// A drawing surface with a GL context of its own: the map or the minimap. It paints nothing by
// itself and erases nothing; it announces its GL life cycle and the mouse to any number of
// listeners, so the viewport draws and the map mouse handles the mouse.
namespace orvelle {

// Double-buffered RGB with 8 bits a channel, no destination alpha, at least 16 depth bits, in a
// compatibility profile so that immediate mode, display lists and GLU work.
QSurfaceFormat MapSurfaceFormat();
// The fixed messages of a surface without a usable context, word for word as users of the map
// have long seen and reported them: no context could be made, or one without the colour or depth
// bits asked for.
inline constexpr const char* kNoContextMessage = "ChoosePixelFormat failed!";
inline constexpr const char* kPoorContextMessage = "SetPixelFormat failed!";
// Reports a context that could not be made (kNoContextMessage) or one without the colour or depth
// bits asked for (kPoorContextMessage) through ShowMessage; drawing goes on.
void CheckPixelFormat(const QOpenGLWidget& surface);

class GLSurface : public QOpenGLWidget {
public:
    explicit GLSurface(QWidget* parent = nullptr);
    ~GLSurface() override;

    // GL life cycle; the context is current while each runs. resized carries width and height in
    // device-independent pixels.
    Notifier<GLSurface&> initialized;
    Notifier<GLSurface&, int, int> resized;
    Notifier<GLSurface&> painting;
    // The surface is about to lose its context (window closing, reparenting); GL objects made in
    // it go with it.
    Notifier<GLSurface&> releasing;

    Notifier<GLSurface&, QMouseEvent&> mousePressed;
    Notifier<GLSurface&, QMouseEvent&> mouseMoved;
    Notifier<GLSurface&, QMouseEvent&> mouseReleased;
    Notifier<GLSurface&, QMouseEvent&> doubleClicked;
    Notifier<GLSurface&, QWheelEvent&> wheelTurned;
    Notifier<GLSurface&> mouseEntered;
    Notifier<GLSurface&> mouseLeft;

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ContextAboutToBeDestroyed();
};

} // namespace orvelle
