#pragma once

#include <QWidget>

// A panel as high as it is wide, whatever width its layout gives it: the minimap's frame.
namespace orvelle {

class SquarePanel : public QWidget {
public:
    SquarePanel(int side, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace orvelle
