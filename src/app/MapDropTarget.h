#pragma once

#include <QObject>

class QWidget;

// Lets map files be dropped on the window: the first ".qmap" among the dropped files is opened as
// with "Открыть...", once the drop has ended. Borrows the file commands.
namespace orvelle {

class FileCommands;

class MapDropTarget : public QObject {
public:
    MapDropTarget(QWidget& window, FileCommands& files);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    FileCommands& files_;
};

} // namespace orvelle
