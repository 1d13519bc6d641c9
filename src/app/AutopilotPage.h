#pragma once

#include <QWidget>

// The "Автопилот" page: the current zone's autopilot paths and the selected path's points, with
// their pop-up menus. Holds no state of its own: it borrows the view and follows it.
namespace orvelle {
class ZoneView;
}

class QAction;
class QLabel;
class QListWidget;
class QMenu;

class AutopilotPage : public QWidget {
    Q_OBJECT
public:
    explicit AutopilotPage(orvelle::ZoneView& view, QWidget* parent = nullptr);
    ~AutopilotPage() override;

    // Brings both lists in line with the view. MainWindow calls it from the view's OnPathChange and
    // at the end of RefillZoneList.
    void RefreshAutopilotLists();
    // The user switched the editor pages (not a switch made from code): entering this page turns
    // hover tracking and the paths layer on, any other page turns hover tracking off and drops the
    // selected path. MainWindow calls it from the page control's change.
    void EditorPageChanged(bool entered);

    // List and menu handlers; public so that they can be driven without a pointer. The popups
    // take the point in the list's viewport.
    void lbPathsClick();
    void lbPathsDblClick();
    void lbPathsContextPopup(QPoint at);
    void lbPointsClick();
    void lbPointsDblClick();
    void lbPointsContextPopup(QPoint at);
    void mnuPathsAddClick();
    void mnuPathsDelClick();
    void mnuPathsClearClick();
    void mnuPathsCopyToClipboardClick();
    void mnuPathPointsDelClick();

private:
    orvelle::ZoneView& View;
    // True while the lists are brought in line with the view: their selection signals then do not
    // count as the user's clicks.
    bool Refreshing = false;

    QLabel* Label4;
    QListWidget* lbPaths;
    QLabel* Label5;
    QListWidget* lbPoints;
    QMenu* mnuPaths;
    QAction* mnuPathsAdd;
    QAction* mnuPathsDel;
    QAction* mnuPathsClear;
    QAction* mnuPathsProp;
    QAction* mnuPathsCopyToClipboard;
    QMenu* mnuPathPoints;
    QAction* mnuPathPointsDel;
};
