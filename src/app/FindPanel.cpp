#include "app/FindPanel.h"

#include "core/edit/MapDocument.h"
#include "core/model/Map.h"
#include "core/search/FindInMap.h"
#include "core/search/SearchHit.h"
#include "core/search/SearchQuery.h"
#include "core/view/ZoneView.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace orvelle {
namespace {

// Whether two hits are one field of one location, whatever the texts around them.
bool SameMatch(const SearchHit& a, const SearchHit& b) {
    return a.zone == b.zone && a.zoneIndex == b.zoneIndex && a.x == b.x && a.y == b.y &&
           a.field == b.field;
}

} // namespace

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
    searchTimer_ = new QTimer(this);
    searchTimer_->setSingleShot(true);
    searchTimer_->setInterval(0);

    connect(searchTimer_, &QTimer::timeout, this, [this] { Search(); });
    connect(queryEdit_, &QLineEdit::textChanged, this, [this] { SearchSoon(); });
    connect(queryEdit_, &QLineEdit::returnPressed, this, [this] { ShowNext(); });
    connect(resultList_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowRow(resultList_->row(item)); });
    // Edits change what matches; a new map changes everything. Only a visible panel searches.
    const auto mapChanged = [this] {
        if (isVisible()) {
            SearchSoon();
        } else {
            outdated_ = true;
        }
    };
    connections_ += document.historyChanged.Connect([mapChanged](MapDocument&) { mapChanged(); });
    connections_ += view.zoneChanged.Connect([mapChanged](ZoneView&) { mapChanged(); });
}

void FindPanel::Open() {
    show();
    raise();
    Search();
    queryEdit_->setFocus(Qt::ShortcutFocusReason);
    queryEdit_->selectAll();
}

const SearchResults& FindPanel::Results() {
    SearchIfWaiting();
    return results_;
}

void FindPanel::SearchSoon() {
    searchTimer_->start();
}

void FindPanel::SearchIfWaiting() {
    if (searchTimer_->isActive() || outdated_) {
        Search();
    }
}

void FindPanel::Search() {
    searchTimer_->stop();
    outdated_ = false;
    const QString typed = queryEdit_->text();
    SearchResults found = FindInMap(document_.EditedMap(), SearchQuery::Parse(typed.toStdString()),
                                    view_.CurrentZone());
    // A new query starts at its first line. The same query searched again after an edit or a
    // zone change (showing a result in another zone is one) keeps its current line: the same
    // result where it is still found, else the line at the same place.
    int row = found.hits.empty() ? -1 : 0;
    bool shown = false;
    const int oldRow = resultList_->currentRow();
    if (typed == searchedText_ && oldRow >= 0 && oldRow < static_cast<int>(results_.hits.size())) {
        const SearchHit& old = results_.hits[static_cast<std::size_t>(oldRow)];
        const auto same = std::find_if(found.hits.begin(), found.hits.end(),
                                       [&](const SearchHit& hit) { return SameMatch(hit, old); });
        if (same != found.hits.end()) {
            row = static_cast<int>(same - found.hits.begin());
            shown = oldRow == shownRow_;
        } else {
            row = std::min(oldRow, static_cast<int>(found.hits.size()) - 1);
        }
    }
    // An unchanged list is left alone, keeping its scroll position.
    const bool sameLines = found.hits == results_.hits;
    results_ = std::move(found);
    searchedText_ = typed;
    shownRow_ = shown ? row : -1;
    if (!sameLines) {
        resultList_->clear();
        for (const SearchHit& hit : results_.hits) {
            resultList_->addItem(QString::fromStdString(SearchHitLine(hit)));
        }
    }
    summaryLabel_->setText(typed.trimmed().isEmpty()
                               ? QString()
                               : QString::fromStdString(SearchResultsSummary(results_)));
    resultList_->setCurrentRow(row);
}

void FindPanel::ShowNext() {
    SearchIfWaiting();
    const int count = resultList_->count();
    if (count > 0) {
        const int row = resultList_->currentRow();
        ShowRow(row >= 0 && row != shownRow_ ? row : (row + 1) % count);
    }
}

void FindPanel::ShowPrevious() {
    SearchIfWaiting();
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
    // A copy: changing the zone below makes the panel search again, which replaces results_.
    const SearchHit hit = results_.hits[static_cast<std::size_t>(row)];
    resultList_->setCurrentRow(row);
    shownRow_ = row;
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
