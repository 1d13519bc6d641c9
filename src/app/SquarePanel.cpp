/*
 * Starts at the given height, then sets its fixed height to the width whenever the two differ.
 */
#include "app/SquarePanel.h"

namespace orvelle {

SquarePanel::SquarePanel(int side, QWidget* parent) : QWidget(parent) {
    setFixedHeight(side);
}

void SquarePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (width() != height()) {
        setFixedHeight(width());
    }
}

} // namespace orvelle
