#pragma once

#include "core/model/ConnectionList.h"

#include <QObject>
#include <QString>

class QLabel;
class QWidget;

// The window's caption: the program, the selected location, the map's file and " *" for unsaved
// changes; with it the program's title for the taskbar and the map's origin in the status bar.
// It follows the selection, the zone, the file and the document's history, so that an edit
// computes it once, after the history holds the edit. Borrows everything it uses.
namespace orvelle {

class FileCommands;
class MapDocument;
class ZoneView;

class WindowCaption : public QObject {
    Q_OBJECT
public:
    WindowCaption(QWidget& window, QLabel& mapStatus, MapDocument& document, ZoneView& view,
                  const FileCommands& files);

    // The caption without the file name and the modified mark.
    const QString& ApplicationTitle() const { return appTitle_; }
    void Update();

signals:
    // Raised by every Update, with the program's title.
    void Updated(const QString& applicationTitle);

private:
    QWidget& window_;
    QLabel& mapStatus_;
    const MapDocument& document_;
    const ZoneView& view_;
    const FileCommands& files_;
    QString appTitle_;
    ConnectionList connections_;
};

} // namespace orvelle
