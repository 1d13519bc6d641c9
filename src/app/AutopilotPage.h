#pragma once

#include "core/model/ConnectionList.h"

#include <QWidget>

class QAction;
class QLabel;
class QListWidget;
class QMenu;

// The "Автопилот" page: the current zone's autopilot paths and the selected path's points, with
// their pop-up menus. Holds no state of its own: it borrows the view and follows it, and changes
// paths only through the document.
namespace orvelle {

class MapDocument;
class ZoneView;

class AutopilotPage : public QWidget {
    Q_OBJECT
public:
    AutopilotPage(MapDocument& document, ZoneView& view, QWidget* parent = nullptr);
    ~AutopilotPage() override;

    // Brings both lists in line with the view; run whenever the view's zone or its paths change.
    void RefreshAutopilotLists();
    // The user switched the editor pages (not a switch made from code): entering this page turns
    // hover tracking and the paths layer on, any other page turns hover tracking off and drops the
    // selected path. The page control calls it on its change.
    void EditorPageChanged(bool entered);

    // List and menu handlers; public so that they can be driven without a pointer. The popups
    // take the point in the list's viewport.
    void PathClicked();
    void PathDoubleClicked();
    void PathMenuRequested(QPoint at);
    void PointClicked();
    void PointDoubleClicked();
    void PointMenuRequested(QPoint at);
    void AddPath();
    void RenamePath();
    void DeletePath();
    void ClearPath();
    void CopyPathToClipboard();
    void DeletePoint();

private:
    MapDocument& document_;
    ZoneView& view_;
    // True while the lists are brought in line with the view: their selection signals then do not
    // count as the user's clicks.
    bool refreshing_ = false;

    QLabel* pathListLabel_;
    QListWidget* pathList_;
    QLabel* pointListLabel_;
    QListWidget* pointList_;
    QMenu* pathMenu_;
    QAction* addPathAction_;
    QAction* deletePathAction_;
    QAction* clearPathAction_;
    QAction* renamePathAction_;
    QAction* copyPathAction_;
    QMenu* pointMenu_;
    QAction* deletePointAction_;
    ConnectionList viewConnections_;
};

} // namespace orvelle
