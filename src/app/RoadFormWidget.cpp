/*
 * Paints the Picture it was last given: the ground fills the square, then each set bit of form
 * draws a thick line from the centre to one point on the border. When form is zero and diagonals
 * is set, the four corners are drawn instead. Presses are only passed on as a signal.
 */
#include "app/RoadFormWidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvelle {

RoadFormWidget::RoadFormWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(53, 53);
    setAccessibleName("Форма дорог");
}

void RoadFormWidget::SetPicture(const Picture& picture) {
    shown_ = picture;
    update();
}

void RoadFormWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), shown_.ground);
    if (!shown_.road.isValid()) {
        return;
    }
    painter.setPen(QPen(shown_.road, 5, Qt::SolidLine, Qt::RoundCap));
    // With the fixed 53×53 size the centre is (26, 26) and the ends lie at 0, 26 and 53.
    const QPoint centre(w / 2, h / 2);
    // End points in bit order: up-left, then clockwise to left.
    const QPoint ends[8] = {{0, 0}, {w / 2, 0}, {w, 0}, {w, h / 2},
                            {w, h}, {w / 2, h}, {0, h}, {0, h / 2}};
    for (int bit = 0; bit < 8; ++bit) {
        // For example, form 5 (bits 0 and 2) draws lines to the up-left and up-right corners.
        if (shown_.form & (1u << bit)) {
            painter.drawLine(centre, ends[bit]);
        }
    }
    // The even bits 0, 2, 4 and 6 are the four corners in the ends table.
    if (shown_.form == 0 && shown_.diagonals) {
        for (int bit = 0; bit < 8; bit += 2) {
            painter.drawLine(centre, ends[bit]);
        }
    }
}

void RoadFormWidget::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->position().toPoint());
}

} // namespace orvelle
