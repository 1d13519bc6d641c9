#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>

namespace orvelle {

// The small square of the location editor that shows the road directions of the selected location
// and takes clicks that toggle them. It only paints what it is given and reports presses; the
// editor page decides both.
class RoadFormWidget : public QWidget {
    Q_OBJECT
public:
    struct Picture {
        QColor ground;
        // Invalid when the location has no road: nothing is drawn over the ground.
        QColor road;
        uint8_t form = 0;
        // The four diagonals stand for an automatic form that found no neighbouring road.
        bool diagonals = false;
    };

    explicit RoadFormWidget(QWidget* parent = nullptr);

    void SetPicture(const Picture& picture);

signals:
    // Any mouse button, in widget pixels.
    void MouseDown(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Picture shown_;
};

} // namespace orvelle
