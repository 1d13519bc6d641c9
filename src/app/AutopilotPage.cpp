#include "AutopilotPage.h"

#include "UiText.h"
#include "autopilot/AutopilotRoute.h"
#include "model/MapClasses.h"
#include "view/ZoneView.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <memory>
#include <vector>

using namespace orvelle;

namespace {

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
    list.setCurrentRow(current);
    if (current < 0) {
        list.clearSelection();
    }
}

} // namespace

AutopilotPage::AutopilotPage(ZoneView& view, QWidget* parent) : QWidget(parent), View(view) {
    Label4 = new QLabel("Пути автопилота:", this);
    Label4->move(0, 4);
    lbPaths = new QListWidget(this);
    lbPaths->setObjectName("lbPaths");
    lbPaths->setGeometry(0, 20, 265, 247);
    Label4->setBuddy(lbPaths);
    lbPaths->setAccessibleName("Пути автопилота");
    Label5 = new QLabel("Локации:", this);
    Label5->move(268, 4);
    lbPoints = new QListWidget(this);
    lbPoints->setObjectName("lbPoints");
    lbPoints->setGeometry(268, 20, 89, 247);
    Label5->setBuddy(lbPoints);
    lbPoints->setAccessibleName("Локации пути");
    setMinimumSize(357, 267);

    mnuPaths = new QMenu(this);
    mnuPaths->setObjectName("mnuPaths");
    mnuPathsAdd = mnuPaths->addAction("Добавить путь", this, &AutopilotPage::mnuPathsAddClick);
    mnuPathsDel = mnuPaths->addAction("Удалить путь", this, &AutopilotPage::mnuPathsDelClick);
    mnuPathsClear = mnuPaths->addAction("Очистить путь", this, &AutopilotPage::mnuPathsClearClick);
    // Path properties have nothing to edit yet; the item is kept for its familiar place.
    mnuPathsProp = mnuPaths->addAction("Свойства");
    mnuPaths->addSeparator();
    mnuPathsCopyToClipboard = mnuPaths->addAction("Скопировать в буфер", this,
                                                  &AutopilotPage::mnuPathsCopyToClipboardClick);
    mnuPathPoints = new QMenu(this);
    mnuPathPoints->setObjectName("mnuPathPoints");
    mnuPathPointsDel =
        mnuPathPoints->addAction("Удалить", this, &AutopilotPage::mnuPathPointsDelClick);

    for (QListWidget* list : {lbPaths, lbPoints}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    connect(lbPaths, &QListWidget::currentRowChanged, this, [this] {
        if (!Refreshing) {
            lbPathsClick();
        }
    });
    connect(lbPaths, &QListWidget::itemDoubleClicked, this, [this] { lbPathsDblClick(); });
    connect(lbPaths, &QWidget::customContextMenuRequested, this,
            &AutopilotPage::lbPathsContextPopup);
    connect(lbPoints, &QListWidget::currentRowChanged, this, [this] {
        if (!Refreshing) {
            lbPointsClick();
        }
    });
    connect(lbPoints, &QListWidget::itemDoubleClicked, this, [this] { lbPointsDblClick(); });
    connect(lbPoints, &QWidget::customContextMenuRequested, this,
            &AutopilotPage::lbPointsContextPopup);
}

AutopilotPage::~AutopilotPage() = default;

void AutopilotPage::RefreshAutopilotLists() {
    const bool wasRefreshing = Refreshing;
    Refreshing = true;
    std::vector<QString> pathLines;
    std::vector<QString> pointLines;
    int pathRow = -1;
    int pointRow = -1;
    if (const Zone* zone = View.CurrentZone()) {
        for (const AutopilotPath& path : zone->Paths()) {
            pathLines.push_back(UiText(PathSummary(path)));
        }
        if (const AutopilotPath* selected = View.SelectedPath()) {
            pathRow = zone->Paths().IndexOf(selected);
            for (const PathPoint& point : selected->Points()) {
                pointLines.push_back(PointLine(point));
            }
            pointRow = selected->Points().IndexOf(View.SelectedPathPoint());
        }
    }
    SyncList(*lbPaths, pathLines, pathRow);
    SyncList(*lbPoints, pointLines, pointRow);
    Refreshing = wasRefreshing;
}

void AutopilotPage::EditorPageChanged(bool entered) {
    View.SetHoverTracking(entered);
    if (entered) {
        View.SetPaths(true);
    } else {
        View.SetSelectedPath(nullptr);
    }
}

void AutopilotPage::lbPathsClick() {
    const Zone* zone = View.CurrentZone();
    const int row = lbPaths->currentRow();
    if (zone != nullptr && row >= 0 && row < zone->Paths().Count()) {
        View.SetSelectedPath(&zone->Paths()[row]);
    }
}

void AutopilotPage::lbPathsDblClick() {
    const Zone* zone = View.CurrentZone();
    const int row = lbPaths->currentRow();
    if (zone == nullptr || row < 0 || row >= zone->Paths().Count()) {
        return;
    }
    AutopilotPath& path = zone->Paths()[row];
    View.SetSelectedPath(&path);
    if (path.Points().Count() > 0) {
        PathPoint& first = path.Points()[0];
        const Location& location = first.Place();
        View.SetSelectedPathPoint(&first);
        View.SetCenter(static_cast<float>(location.X()), static_cast<float>(location.Y()));
        View.SetSelected(zone->LocationAt(location.X(), location.Y()));
    }
}

void AutopilotPage::lbPathsContextPopup(QPoint at) {
    const Zone* zone = View.CurrentZone();
    if (zone == nullptr) {
        return;
    }
    Refreshing = true;
    const QListWidgetItem* item = lbPaths->itemAt(at);
    const int row = item != nullptr ? lbPaths->row(item) : -1;
    lbPaths->setCurrentRow(row);
    if (row < 0) {
        lbPaths->clearSelection();
    }
    Refreshing = false;
    const bool selected = row >= 0 && row < zone->Paths().Count();
    mnuPathsDel->setEnabled(selected);
    mnuPathsProp->setEnabled(selected);
    mnuPathsCopyToClipboard->setEnabled(selected);
    if (selected) {
        View.SetSelectedPath(&zone->Paths()[row]);
    }
    mnuPaths->popup(QCursor::pos());
}

void AutopilotPage::mnuPathsAddClick() {
    Zone* zone = View.CurrentZone();
    if (zone == nullptr) {
        return;
    }
    const QString name =
        QInputDialog::getText(this, "Название пути", "Введите название:", QLineEdit::Normal, "");
    if (name.isEmpty()) {
        return;
    }
    auto created = std::make_unique<AutopilotPath>(ModelText(name));
    AutopilotPath* path = created.get();
    const int row = lbPaths->currentRow();
    if (row < 0 || row >= zone->Paths().Count()) {
        zone->Paths().Add(std::move(created));
    } else {
        zone->Paths().Insert(row + 1, std::move(created));
    }
    View.SetSelectedPath(path);
}

void AutopilotPage::mnuPathsDelClick() {
    Zone* zone = View.CurrentZone();
    AutopilotPath* path = View.SelectedPath();
    if (zone == nullptr || path == nullptr) {
        return;
    }
    View.SetSelectedPath(nullptr);
    zone->Paths().Remove(path);
}

void AutopilotPage::mnuPathsClearClick() {
    AutopilotPath* path = View.SelectedPath();
    if (path == nullptr) {
        return;
    }
    View.BeginUpdate();
    path->Points().Clear();
    View.EndUpdate();
}

void AutopilotPage::mnuPathsCopyToClipboardClick() {
    const Zone* zone = View.CurrentZone();
    const int row = lbPaths->currentRow();
    if (zone == nullptr || row < 0 || row >= zone->Paths().Count()) {
        return;
    }
    std::string text;
    zone->Paths()[row].PointsText(text);
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void AutopilotPage::lbPointsClick() {
    AutopilotPath* path = View.SelectedPath();
    const int row = lbPoints->currentRow();
    if (path != nullptr && row >= 0 && row < path->Points().Count()) {
        View.SetSelectedPathPoint(&path->Points()[row]);
    }
}

void AutopilotPage::lbPointsDblClick() {
    const AutopilotPath* path = View.SelectedPath();
    const int row = lbPoints->currentRow();
    if (path != nullptr && row >= 0 && row < path->Points().Count()) {
        const Location& location = path->Points()[row].Place();
        View.SetCenter(static_cast<float>(location.X()), static_cast<float>(location.Y()));
    }
}

void AutopilotPage::lbPointsContextPopup(QPoint at) {
    Refreshing = true;
    const QListWidgetItem* item = lbPoints->itemAt(at);
    const int row = item != nullptr ? lbPoints->row(item) : -1;
    lbPoints->setCurrentRow(row);
    if (row < 0) {
        lbPoints->clearSelection();
    }
    Refreshing = false;
    lbPointsClick();
    mnuPathPointsDel->setEnabled(row >= 0);
    mnuPathPoints->popup(QCursor::pos());
}

void AutopilotPage::mnuPathPointsDelClick() {
    AutopilotPath* path = View.SelectedPath();
    PathPoint* point = View.SelectedPathPoint();
    if (path == nullptr || point == nullptr) {
        return;
    }
    const int index = path->Points().IndexOf(point);
    if (index < 0) {
        return;
    }
    const int count = path->Points().Count();
    const int next = index == count - 1 ? count - 2 : index;
    path->Points().Remove(point);
    if (next >= 0 && next < path->Points().Count()) {
        View.SetSelectedPathPoint(&path->Points()[next]);
    }
}
