#include "app/FindPanel.h"

#include "edit/MapDocument.h"
#include "model/Map.h"
#include "search/FindInMap.h"
#include "search/SearchHit.h"
#include "search/SearchQuery.h"
#include "view/ZoneView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace orvelle {

FindPanel::FindPanel(MapDocument& document, ZoneView& view, QWidget* parent)
    : QDockWidget("Поиск", parent), document_(document), view_(view) {
    setObjectName("findPanel");
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    auto* body = new QWidget(this);
    queryEdit_ = new QLineEdit(body);
    queryEdit_->setObjectName("findEdit");
    queryEdit_->setClearButtonEnabled(true);
    auto* queryLabel = new QLabel("Найти:", body);
    queryLabel->setBuddy(queryEdit_);
    resultList_ = new QListWidget(body);
    resultList_->setObjectName("findResults");
    resultList_->setAccessibleName("Найденные локации");
    summaryLabel_ = new QLabel(body);
    summaryLabel_->setObjectName("findSummary");
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(queryLabel);
    layout->addWidget(queryEdit_);
    layout->addWidget(resultList_, 1);
    layout->addWidget(summaryLabel_);
    setWidget(body);

    connect(queryEdit_, &QLineEdit::textChanged, this, [this] { Search(); });
    connect(queryEdit_, &QLineEdit::returnPressed, this, [this] { ShowNext(); });
    connect(resultList_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowRow(resultList_->row(item)); });
    // Edits change what matches; a new map changes everything. Only a visible panel searches.
    connections_ += document.historyChanged.Connect([this](MapDocument&) {
        if (isVisible()) {
            Search();
        }
    });
    connections_ += view.zoneChanged.Connect([this](ZoneView&) {
        if (isVisible()) {
            Search();
        }
    });
}

void FindPanel::Open() {
    show();
    raise();
    Search();
    queryEdit_->setFocus(Qt::ShortcutFocusReason);
    queryEdit_->selectAll();
}

void FindPanel::Search() {
    const int row = resultList_->currentRow();
    results_ = FindInMap(document_.EditedMap(),
                         SearchQuery::Parse(queryEdit_->text().toStdString()), view_.CurrentZone());
    resultList_->clear();
    for (const SearchHit& hit : results_.hits) {
        resultList_->addItem(QString::fromStdString(SearchHitLine(hit)));
    }
    summaryLabel_->setText(queryEdit_->text().trimmed().isEmpty()
                               ? QString()
                               : QString::fromStdString(SearchResultsSummary(results_)));
    if (row >= 0 && row < resultList_->count()) {
        resultList_->setCurrentRow(row);
    }
}

void FindPanel::ShowNext() {
    const int count = resultList_->count();
    if (count > 0) {
        ShowRow((resultList_->currentRow() + 1) % count);
    }
}

void FindPanel::ShowPrevious() {
    const int count = resultList_->count();
    if (count > 0) {
        const int row = resultList_->currentRow();
        ShowRow(row <= 0 ? count - 1 : row - 1);
    }
}

void FindPanel::ShowRow(int row) {
    if (row < 0 || row >= static_cast<int>(results_.hits.size())) {
        return;
    }
    resultList_->setCurrentRow(row);
    const SearchHit& hit = results_.hits[static_cast<std::size_t>(row)];
    Map& map = document_.EditedMap();
    // The zone list may have changed since the search.
    if (hit.zoneIndex < 0 || hit.zoneIndex >= map.Zones().Count() ||
        &map.Zones()[hit.zoneIndex] != hit.zone) {
        return;
    }
    Zone& zone = map.Zones()[hit.zoneIndex];
    if (view_.CurrentZone() != &zone) {
        view_.SetZone(&zone);
    }
    view_.SetSelected(zone.LocationAt(hit.x, hit.y));
    view_.SetCenter(static_cast<float>(hit.x), static_cast<float>(hit.y));
}

} // namespace orvelle
