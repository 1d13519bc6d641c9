#pragma once

#include "display/GLSurface.h"

#include <QColor>
#include <QImage>
#include <functional>
#include <memory>

class QWidget;

// A top-level window holding GL surfaces of fixed sizes for the display tests, and pixel helpers.
namespace orvelle::test {

class TestWindow {
public:
    TestWindow();
    ~TestWindow();

    // A new surface of the given size placed at the right of the previous ones.
    GLSurface& AddSurface(int width, int height);
    // Shows the window and waits until every surface has its GL context.
    void Show();
    QWidget& Widget() { return *window_; }

private:
    std::unique_ptr<QWidget> window_;
    int nextX_ = 0;
};

// A shown surface whose frame is drawn by a callback, for testing GL routines on their own.
class DrawingSurface {
public:
    DrawingSurface(int width, int height);

    // Runs the callback inside a paint of the surface and returns the frame.
    QImage Draw(std::function<void()> paint);
    GLSurface& Surface() { return *surface_; }

private:
    void Paint();

    TestWindow window_;
    GLSurface* surface_;
    std::function<void()> paint_;
    Connection painting_;
};

// Colour of a pixel counted from the top-left corner, alpha dropped.
QColor PixelAt(const QImage& image, int x, int y);
// True when every channel is within the tolerance.
bool Near(const QColor& actual, const QColor& expected, int tolerance = 2);
std::string Describe(const QColor& color);

} // namespace orvelle::test
