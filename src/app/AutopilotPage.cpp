/*
 * Shows the current zone's autopilot paths in one list and the selected path's points in another.
 * Both lists are rebuilt from the ZoneView whenever its zoneChanged or pathsChanged signal fires.
 * Clicks select paths and points in the view, and additions, renames, deletions and clears go
 * through MapDocument. The refreshing_ flag keeps list-row changes made by code from being treated
 * as user clicks. The context-menu handlers first make the row under the pointer current, then
 * enable actions to match and pop the menu up.
 */
#include "app/AutopilotPage.h"

#include "app/UiText.h"
#include "core/autopilot/AutopilotRoute.h"
#include "core/edit/MapDocument.h"
#include "core/model/MapClasses.h"
#include "core/view/ZoneView.h"
#include "core/view/ZoneViewUpdate.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <memory>
#include <vector>

namespace orvelle {

namespace {

// For a location at 12,7 this gives "[12/7] " followed by its name converted with UiText.
QString PointLine(const PathPoint& point) {
    const Location& location = point.Place();
    return QString("[%1/%2] ").arg(location.X()).arg(location.Y()) + UiText(location.Name());
}

// Makes the list show `lines` with row `current` selected (-1: none). Rows are replaced in place
// when their number stays, so that a list whose own click caused the refresh is not torn down
// under its signal.
void SyncList(QListWidget& list, const std::vector<QString>& lines, int current) {
    if (list.count() != static_cast<int>(lines.size())) {
        list.clear();
        for (const QString& line : lines) {
            list.addItem(line);
        }
    } else {
        for (int i = 0; i < list.count(); ++i) {
            if (list.item(i)->text() != lines[static_cast<size_t>(i)]) {
                list.item(i)->setText(lines[static_cast<size_t>(i)]);
            }
        }
    }
    // Row -1 only removes the current item, so the selection is cleared separately to leave no row
    // highlighted.
    list.setCurrentRow(current);
    if (current < 0) {
        list.clearSelection();
    }
}

} // namespace

AutopilotPage::AutopilotPage(MapDocument& document, ZoneView& view, QWidget* parent)
    : QWidget(parent), document_(document), view_(view) {
    // Both view signals lead to a full refresh of both lists.
    viewConnections_ += view.zoneChanged.Connect([this](ZoneView&) { RefreshAutopilotLists(); });
    viewConnections_ +=
        view.pathsChanged.Connect([this](ZoneView::PathsSender) { RefreshAutopilotLists(); });
    pathListLabel_ = new QLabel("Пути автопилота:", this);
    pathListLabel_->move(0, 4);
    pathList_ = new QListWidget(this);
    pathList_->setObjectName("pathList");
    pathList_->setGeometry(0, 20, 265, 247);
    pathListLabel_->setBuddy(pathList_);
    pathList_->setAccessibleName("Пути автопилота");
    pointListLabel_ = new QLabel("Локации:", this);
    pointListLabel_->move(268, 4);
    pointList_ = new QListWidget(this);
    pointList_->setObjectName("pointList");
    pointList_->setGeometry(268, 20, 89, 247);
    pointListLabel_->setBuddy(pointList_);
    pointList_->setAccessibleName("Локации пути");
    // The minimum size matches the lists' far edges: 268 + 89 = 357 wide and 20 + 247 = 267 high.
    setMinimumSize(357, 267);

    pathMenu_ = new QMenu(this);
    pathMenu_->setObjectName("pathMenu");
    addPathAction_ = pathMenu_->addAction("Добавить путь", this, &AutopilotPage::AddPath);
    deletePathAction_ = pathMenu_->addAction("Удалить путь", this, &AutopilotPage::DeletePath);
    clearPathAction_ = pathMenu_->addAction("Очистить путь", this, &AutopilotPage::ClearPath);
    renamePathAction_ = pathMenu_->addAction("Свойства", this, &AutopilotPage::RenamePath);
    pathMenu_->addSeparator();
    copyPathAction_ =
        pathMenu_->addAction("Скопировать в буфер", this, &AutopilotPage::CopyPathToClipboard);
    pointMenu_ = new QMenu(this);
    pointMenu_->setObjectName("pointMenu");
    deletePointAction_ = pointMenu_->addAction("Удалить", this, &AutopilotPage::DeletePoint);

    // With a custom policy, a right click emits customContextMenuRequested with a point in
    // viewport coordinates instead of showing a default menu.
    for (QListWidget* list : {pathList_, pointList_}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    // Row changes made while the lists are refreshed are ignored; only the user's selections reach
    // the view.
    connect(pathList_, &QListWidget::currentRowChanged, this, [this] {
        if (!refreshing_) {
            PathClicked();
        }
    });
    connect(pathList_, &QListWidget::itemDoubleClicked, this, [this] { PathDoubleClicked(); });
    connect(pathList_, &QWidget::customContextMenuRequested, this,
            &AutopilotPage::PathMenuRequested);
    connect(pointList_, &QListWidget::currentRowChanged, this, [this] {
        if (!refreshing_) {
            PointClicked();
        }
    });
    connect(pointList_, &QListWidget::itemDoubleClicked, this, [this] { PointDoubleClicked(); });
    connect(pointList_, &QWidget::customContextMenuRequested, this,
            &AutopilotPage::PointMenuRequested);
    // Fills the lists once for the view's state at construction, before any signal has fired.
    RefreshAutopilotLists();
}

AutopilotPage::~AutopilotPage() = default;

void AutopilotPage::RefreshAutopilotLists() {
    // The earlier value is restored, not cleared, so a refresh started during another refresh does
    // not end the outer one's suppression early.
    const bool wasRefreshing = refreshing_;
    refreshing_ = true;
    std::vector<QString> pathLines;
    std::vector<QString> pointLines;
    int pathRow = -1;
    int pointRow = -1;
    if (const Zone* zone = view_.CurrentZone()) {
        for (const AutopilotPath& path : zone->Paths()) {
            pathLines.push_back(UiText(PathSummary(path)));
        }
        if (const AutopilotPath* selected = view_.SelectedPath()) {
            // These indexes become the selected rows; SyncList treats a negative row as no
            // selection.
            pathRow = zone->Paths().IndexOf(selected);
            for (const PathPoint& point : selected->Points()) {
                pointLines.push_back(PointLine(point));
            }
            pointRow = selected->Points().IndexOf(view_.SelectedPathPoint());
        }
    }
    SyncList(*pathList_, pathLines, pathRow);
    SyncList(*pointList_, pointLines, pointRow);
    refreshing_ = wasRefreshing;
}

// Leaving the page drops the selected path but leaves the paths layer as it is.
void AutopilotPage::EditorPageChanged(bool entered) {
    view_.SetHoverTracking(entered);
    if (entered) {
        view_.SetPaths(true);
    } else {
        view_.SetSelectedPath(nullptr);
    }
}

void AutopilotPage::PathClicked() {
    const Zone* zone = view_.CurrentZone();
    const int row = pathList_->currentRow();
    // The row is checked against the zone's path count, so a list out of step with the zone
    // selects nothing.
    if (zone != nullptr && row >= 0 && row < zone->Paths().Count()) {
        view_.SetSelectedPath(&zone->Paths()[row]);
    }
}

void AutopilotPage::PathDoubleClicked() {
    const Zone* zone = view_.CurrentZone();
    const int row = pathList_->currentRow();
    if (zone == nullptr || row < 0 || row >= zone->Paths().Count()) {
        return;
    }
    AutopilotPath& path = zone->Paths()[row];
    view_.SetSelectedPath(&path);
    // An empty path is only selected; the view neither moves nor changes its selected location.
    if (path.Points().Count() > 0) {
        PathPoint& first = path.Points()[0];
        const Location& location = first.Place();
        view_.SetSelectedPathPoint(&first);
        view_.SetCenter(static_cast<float>(location.X()), static_cast<float>(location.Y()));
        view_.SetSelected(zone->LocationAt(location.X(), location.Y()));
    }
}

void AutopilotPage::PathMenuRequested(QPoint at) {
    const Zone* zone = view_.CurrentZone();
    if (zone == nullptr) {
        return;
    }
    // The flag stops the row change below from reaching PathClicked. The selected path is set
    // explicitly further down, and only for a real row.
    refreshing_ = true;
    const QListWidgetItem* item = pathList_->itemAt(at);
    const int row = item != nullptr ? pathList_->row(item) : -1;
    pathList_->setCurrentRow(row);
    if (row < 0) {
        pathList_->clearSelection();
    }
    refreshing_ = false;
    // Delete, Properties and Copy need a path under the pointer. A right click on empty space
    // leaves no current row, so Add then appends at the end.
    const bool selected = row >= 0 && row < zone->Paths().Count();
    deletePathAction_->setEnabled(selected);
    renamePathAction_->setEnabled(selected);
    copyPathAction_->setEnabled(selected);
    if (selected) {
        view_.SetSelectedPath(&zone->Paths()[row]);
    }
    // The menu opens at the global cursor position, since `at` is in the list's viewport
    // coordinates.
    pathMenu_->popup(QCursor::pos());
}

void AutopilotPage::AddPath() {
    Zone* zone = view_.CurrentZone();
    if (zone == nullptr) {
        return;
    }
    const QString name =
        QInputDialog::getText(this, "Название пути", "Введите название:", QLineEdit::Normal, "");
    // A cancelled dialog or a blank name adds nothing.
    if (name.isEmpty()) {
        return;
    }
    const int row = pathList_->currentRow();
    const int count = zone->Paths().Count();
    AutopilotPath& path =
        document_.AddPath(*zone, row < 0 || row >= count ? count : row + 1, ModelText(name));
    view_.SetSelectedPath(&path);
}

void AutopilotPage::RenamePath() {
    Zone* zone = view_.CurrentZone();
    const AutopilotPath* path = view_.SelectedPath();
    if (zone == nullptr || path == nullptr) {
        return;
    }
    bool accepted = false;
    const QString name =
        QInputDialog::getText(this, "Название пути", "Введите название:", QLineEdit::Normal,
                              UiText(path->Name()), &accepted);
    // `accepted` tells a cancel apart from OK. An empty name leaves the old one in place.
    if (accepted && !name.isEmpty()) {
        document_.RenamePath(*zone, *path, ModelText(name));
    }
}

void AutopilotPage::DeletePath() {
    Zone* zone = view_.CurrentZone();
    AutopilotPath* path = view_.SelectedPath();
    if (zone == nullptr || path == nullptr) {
        return;
    }
    // The view's selection is dropped before the deletion, so the view holds no pointer to the
    // path being removed.
    view_.SetSelectedPath(nullptr);
    document_.DeletePath(*zone, *path);
}

void AutopilotPage::ClearPath() {
    Zone* zone = view_.CurrentZone();
    const AutopilotPath* path = view_.SelectedPath();
    if (zone == nullptr || path == nullptr) {
        return;
    }
    // The ZoneViewUpdate object lives until the method returns, so it spans the ClearPath call.
    const ZoneViewUpdate update(view_);
    document_.ClearPath(*zone, *path);
}

void AutopilotPage::CopyPathToClipboard() {
    const Zone* zone = view_.CurrentZone();
    const int row = pathList_->currentRow();
    if (zone == nullptr || row < 0 || row >= zone->Paths().Count()) {
        return;
    }
    std::string text;
    // The path's points are written as text into `text` and then placed on the system clipboard.
    zone->Paths()[row].PointsText(text);
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void AutopilotPage::PointClicked() {
    AutopilotPath* path = view_.SelectedPath();
    const int row = pointList_->currentRow();
    if (path != nullptr && row >= 0 && row < path->Points().Count()) {
        view_.SetSelectedPathPoint(&path->Points()[row]);
    }
}

void AutopilotPage::PointDoubleClicked() {
    const AutopilotPath* path = view_.SelectedPath();
    const int row = pointList_->currentRow();
    if (path != nullptr && row >= 0 && row < path->Points().Count()) {
        const Location& location = path->Points()[row].Place();
        view_.SetCenter(static_cast<float>(location.X()), static_cast<float>(location.Y()));
    }
}

void AutopilotPage::PointMenuRequested(QPoint at) {
    refreshing_ = true;
    const QListWidgetItem* item = pointList_->itemAt(at);
    const int row = item != nullptr ? pointList_->row(item) : -1;
    pointList_->setCurrentRow(row);
    if (row < 0) {
        pointList_->clearSelection();
    }
    refreshing_ = false;
    // Makes the clicked point the view's selected point, since the row change above was kept from
    // PointClicked.
    PointClicked();
    // Delete is enabled for any row under the pointer; DeletePoint checks the path and point
    // again.
    deletePointAction_->setEnabled(row >= 0);
    pointMenu_->popup(QCursor::pos());
}

void AutopilotPage::DeletePoint() {
    Zone* zone = view_.CurrentZone();
    AutopilotPath* path = view_.SelectedPath();
    PathPoint* point = view_.SelectedPathPoint();
    if (zone == nullptr || path == nullptr || point == nullptr) {
        return;
    }
    const int index = path->Points().IndexOf(point);
    if (index < 0) {
        return;
    }
    const int count = path->Points().Count();
    // Selection moves to the point that takes the deleted one's place, or to the new last point.
    // With 4 points, deleting index 1 selects index 1 and deleting index 3 selects index 2. With
    // one point `next` is -1.
    const int next = index == count - 1 ? count - 2 : index;
    document_.DeletePathPoint(*zone, *path, index);
    // The count is read again after the deletion, so the index is checked against the shortened
    // path.
    if (next >= 0 && next < path->Points().Count()) {
        view_.SetSelectedPathPoint(&path->Points()[next]);
    }
}

} // namespace orvelle
