/*
 * Supports the GL display tests. TestWindow lays fixed-size GL surfaces out left to right in one
 * top-level widget, then shows it and grabs each surface once to force a first paint.
 * DrawingSurface owns such a window with a single surface and routes the surface's painting signal
 * to a stored callback. Draw can therefore run any GL code inside a real paint and return the
 * grabbed frame. The pixel helpers read colours without alpha, compare them within a tolerance and
 * format them for failure messages.
 */
#include "display/GLTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <stdexcept>

namespace orvelle::test {

TestWindow::TestWindow() : window_(std::make_unique<QWidget>()) {
    window_->setWindowTitle("display test");
}

TestWindow::~TestWindow() = default;

GLSurface& TestWindow::AddSurface(int width, int height) {
    // The surface's parent is the window widget, which deletes it when window_ is destroyed.
    auto* surface = new GLSurface(window_.get());
    surface->setGeometry(nextX_, 0, width, height);
    // Surfaces sit 4 pixels apart: two 16-wide surfaces land at x 0 and 20, and the window grows
    // to width 40.
    nextX_ += width + 4;
    window_->resize(nextX_, std::max(window_->height(), height));
    return *surface;
}

void TestWindow::Show() {
    window_->show();
    // If the window isn't exposed within QTest's wait, Show throws and the test fails.
    if (!QTest::qWaitForWindowExposed(window_.get())) {
        throw std::runtime_error("the test window was not exposed");
    }
    // Painting once makes every surface create its context and see its size.
    for (GLSurface* surface : window_->findChildren<GLSurface*>()) {
        surface->grabFramebuffer();
    }
}

// window_ is declared before surface_, so the window exists when AddSurface is called. painting_
// is declared last and is destroyed first, disconnecting the slot before the surface goes away.
DrawingSurface::DrawingSurface(int width, int height)
    : surface_(&window_.AddSurface(width, height)) {
    painting_ = surface_->painting.Connect([this](GLSurface&) { Paint(); });
    window_.Show();
}

// grabFramebuffer repaints the surface, and the painting signal runs Paint and therefore the
// callback. Resetting the callback afterwards keeps later repaints from calling a lambda whose
// captures may no longer exist.
QImage DrawingSurface::Draw(std::function<void()> paint) {
    paint_ = std::move(paint);
    QImage frame = surface_->grabFramebuffer();
    paint_ = nullptr;
    return frame;
}

// With no callback stored, for example during Show, a paint draws nothing extra.
void DrawingSurface::Paint() {
    if (paint_) {
        paint_();
    }
}

QColor PixelAt(const QImage& image, int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    return QColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// Bounds are inclusive per channel: with the default tolerance of 2, 253 against 255 passes and
// 252 fails.
bool Near(const QColor& actual, const QColor& expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

std::string Describe(const QColor& color) {
    return "(" + std::to_string(color.red()) + ", " + std::to_string(color.green()) + ", " +
           std::to_string(color.blue()) + ")";
}

} // namespace orvelle::test
