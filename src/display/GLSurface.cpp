#include "display/GLSurface.h"

#include "display/DisplayMessages.h"

#include <GL/gl.h>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>

namespace orvelle {

QSurfaceFormat MapSurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    // No destination alpha: blended tints would otherwise leave a translucent frame behind for
    // the window to compose.
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(16);
    return format;
}

void CheckPixelFormat(const QOpenGLWidget& surface) {
    const QOpenGLContext* context = surface.context();
    if (context == nullptr || !context->isValid()) {
        ShowMessage(kNoContextMessage);
        return;
    }
    const QSurfaceFormat format = context->format();
    if (format.redBufferSize() < 8 || format.greenBufferSize() < 8 || format.blueBufferSize() < 8 ||
        format.depthBufferSize() < 16) {
        ShowMessage(kPoorContextMessage);
    }
}

GLSurface::GLSurface(QWidget* parent) : QOpenGLWidget(parent) {
    setFormat(MapSurfaceFormat());
    // A frame buffer without alpha: blending then never leaves a translucent pixel behind that
    // reading back or composing the window would divide out of its colour.
    setTextureFormat(GL_RGB8);
    // 105 x 105 until a layout decides otherwise, like a freshly made paint box.
    resize(105, 105);
    setMouseTracking(true);
}

GLSurface::~GLSurface() {
    // Listeners may hold GL objects of this context; let them go while this object is whole and
    // the context can still be made current.
    if (context() != nullptr) {
        disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
                   &GLSurface::ContextAboutToBeDestroyed);
        ContextAboutToBeDestroyed();
    }
}

void GLSurface::initializeGL() {
    CheckPixelFormat(*this);
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
            &GLSurface::ContextAboutToBeDestroyed, Qt::UniqueConnection);
    initialized(*this);
}

void GLSurface::ContextAboutToBeDestroyed() {
    makeCurrent();
    releasing(*this);
    doneCurrent();
}

void GLSurface::resizeGL(int width, int height) {
    resized(*this, width, height);
}

void GLSurface::paintGL() {
    painting(*this);
}

void GLSurface::mousePressEvent(QMouseEvent* event) {
    mousePressed(*this, *event);
}

void GLSurface::mouseMoveEvent(QMouseEvent* event) {
    mouseMoved(*this, *event);
}

void GLSurface::mouseReleaseEvent(QMouseEvent* event) {
    mouseReleased(*this, *event);
}

void GLSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    doubleClicked(*this, *event);
}

void GLSurface::wheelEvent(QWheelEvent* event) {
    wheelTurned(*this, *event);
}

void GLSurface::enterEvent(QEnterEvent* /*event*/) {
    mouseEntered(*this);
}

void GLSurface::leaveEvent(QEvent* /*event*/) {
    mouseLeft(*this);
}

} // namespace orvelle
