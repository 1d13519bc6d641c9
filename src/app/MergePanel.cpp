/*
 * A dock panel over the document's last merge report. Refill rebuilds the list and the count
 * labels, while Refresh only rewrites the lines whose choice changed when the report is the one
 * already shown. SyncControls sets the state text and which buttons are enabled. shown_ and
 * shownChoices_ record what the list was built from, and clearing shown_ forces the next Refresh
 * to rebuild. Activating a row moves the view to its zone, location and path. The buttons settle
 * conflicts only through the document.
 */
#include "app/MergePanel.h"

#include "core/edit/MapDocument.h"
#include "core/merge/MergeReport.h"
#include "core/model/AutopilotPath.h"
#include "core/model/Map.h"
#include "core/model/Zone.h"
#include "core/view/ZoneView.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

namespace orvelle {

namespace {

// The counts the panel shows, in this order.
struct CountRow {
    const char* name;
    const char* caption;
    // A pointer to a Counts member, so one loop can read each total by row; the label for row i is
    // countLabels_[i], built from this same array.
    int MergeReport::Counts::*count;
};
constexpr CountRow kCountRows[] = {
    {"mergeTakenCount", "Взято как более новое:", &MergeReport::Counts::takenAsNewer},
    {"mergeKeptCount", "Оставлено как более новое:", &MergeReport::Counts::keptAsNewer},
    {"mergeConflictCount", "Конфликтов:", &MergeReport::Counts::conflicts},
    {"mergeNotesCount", "Заметки различаются:", &MergeReport::Counts::notesDiffer},
    {"mergeAnnotationsCount", "Дополнено пометок:", &MergeReport::Counts::annotationsTaken},
    {"mergeZonesCount", "Добавлено зон:", &MergeReport::Counts::zonesAdded},
    {"mergePathsCount", "Добавлено маршрутов:", &MergeReport::Counts::pathsAdded},
    {"mergeWaysCount", "Добавлено порталов:", &MergeReport::Counts::waysAdded},
    {"mergeLeftOutCount", "Не добавлено маршрутов:", &MergeReport::Counts::pathsLeftOut},
};

} // namespace

MergePanel::MergePanel(MapDocument& document, ZoneView& view, QWidget* parent)
    : QDockWidget("Объединение", parent), document_(document), view_(view) {
    setObjectName("mergePanel");
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    auto* body = new QWidget(this);
    stateLabel_ = new QLabel(body);
    stateLabel_->setObjectName("mergeState");
    stateLabel_->setWordWrap(true);
    auto* counts = new QFormLayout;
    counts->setContentsMargins(0, 0, 0, 0);
    counts->setVerticalSpacing(1);
    for (const CountRow& row : kCountRows) {
        auto* value = new QLabel(body);
        value->setObjectName(row.name);
        counts->addRow(row.caption, value);
        // countLabels_[i] belongs to kCountRows[i], and Refill relies on this when it writes the
        // totals.
        countLabels_.push_back(value);
    }
    entryList_ = new QListWidget(body);
    entryList_->setObjectName("mergeEntries");
    entryList_->setAccessibleName("Конфликты и различия");
    // Whole lines in a narrow panel.
    entryList_->setWordWrap(true);
    entryList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* listLabel = new QLabel("Конфликты и различия:", body);
    listLabel->setBuddy(entryList_);
    auto addButton = [body](const char* name, const QString& caption, const QString& tip) {
        auto* button = new QPushButton(caption, body);
        button->setObjectName(name);
        button->setToolTip(tip);
        return button;
    };
    mineButton_ = addButton("mergeMineButton", "Моё", "Оставить мои данные этой локации");
    theirsButton_ = addButton("mergeTheirsButton", "Их",
                              "Взять их данные этой локации; значок, отметка и заметки останутся "
                              "моими");
    allMineButton_ = addButton("mergeAllMineButton", "Моё во всех",
                               "Оставить мои данные во всех нерешённых конфликтах");
    allTheirsButton_ = addButton("mergeAllTheirsButton", "Их во всех",
                                 "Взять их данные во всех нерешённых конфликтах");
    auto* buttons = new QGridLayout;
    buttons->addWidget(mineButton_, 0, 0);
    buttons->addWidget(theirsButton_, 0, 1);
    buttons->addWidget(allMineButton_, 1, 0);
    buttons->addWidget(allTheirsButton_, 1, 1);

    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(stateLabel_);
    layout->addLayout(counts);
    layout->addWidget(listLabel);
    layout->addWidget(entryList_, 1);
    layout->addLayout(buttons);
    setWidget(body);

    connect(entryList_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowRow(entryList_->row(item)); });
    connect(entryList_, &QListWidget::currentRowChanged, this, [this] { SyncControls(); });
    connect(mineButton_, &QPushButton::clicked, this, [this] { Settle(MergeChoice::Mine); });
    connect(theirsButton_, &QPushButton::clicked, this, [this] { Settle(MergeChoice::Theirs); });
    connect(allMineButton_, &QPushButton::clicked, this, [this] { SettleAll(MergeChoice::Mine); });
    connect(allTheirsButton_, &QPushButton::clicked, this,
            [this] { SettleAll(MergeChoice::Theirs); });
    // A hidden panel does not follow the history; it catches up when shown.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) {
            Refresh();
        }
    });
    connections_ += document.historyChanged.Connect([this](MapDocument&) {
        if (isVisible()) {
            Refresh();
        } else {
            // Forgetting the report while hidden sends the next Refresh down the Refill path,
            // because the report may be replaced meanwhile.
            shown_ = nullptr;
        }
    });
    // Starts empty: every count shows a dash, the state says there is no report, and all buttons
    // are off.
    Refill(nullptr);
}

void MergePanel::Open() {
    // The report may be a new one at the old one's place.
    shown_ = nullptr;
    show();
    raise();
    Refresh();
    entryList_->setFocus(Qt::OtherFocusReason);
}

void MergePanel::Refresh() {
    const MergeReport* report = document_.LastMerge();
    // Rebuilds when there is no report, when the report is a different one, or when the number of
    // entries changed; otherwise row i still shows entry i.
    if (report == nullptr || report != shown_ || report->Entries().size() != shownChoices_.size()) {
        Refill(report);
        return;
    }
    // The same report: only the choices can have changed.
    const std::vector<MergeEntry>& entries = report->Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].choice != shownChoices_[i]) {
            shownChoices_[i] = entries[i].choice;
            // Row i of the list is entry i of the report, because Refill adds them in order.
            entryList_->item(static_cast<int>(i))->setText(LineText(entries[i]));
        }
    }
    SyncControls();
}

void MergePanel::Refill(const MergeReport* report) {
    // The current row is kept only when the same report is rebuilt. If a rebuilt report at row 5
    // now has 3 entries, the selection falls back to row 0.
    const bool same = report != nullptr && report == shown_;
    const int row = entryList_->currentRow();
    shown_ = report;
    shownChoices_.clear();
    entryList_->clear();
    if (report != nullptr) {
        for (const MergeEntry& entry : report->Entries()) {
            entryList_->addItem(LineText(entry));
            shownChoices_.push_back(entry.choice);
        }
    }
    if (entryList_->count() > 0) {
        entryList_->setCurrentRow(same && row >= 0 && row < entryList_->count() ? row : 0);
    }
    for (std::size_t i = 0; i < countLabels_.size(); ++i) {
        countLabels_[i]->setText(
            report != nullptr ? QString::number(report->Totals().*kCountRows[i].count) : "–");
    }
    SyncControls();
}

void MergePanel::SyncControls() {
    const MergeReport* report = shown_;
    QString state = "Нет отчёта об объединении.";
    if (report != nullptr) {
        state = QString("Объединение с %1").arg(QString::fromStdString(report->Source()));
        const std::size_t open = report->OpenConflicts();
        // When the report is not in effect, the buttons below stay disabled whatever the entry.
        if (!report->InEffect()) {
            state += " отменено: конфликты решаются, пока оно действует.";
        } else if (open > 0) {
            state += QString(". Нерешённых конфликтов: %1.").arg(open);
        } else if (report->Totals().conflicts > 0) {
            state += ". Все конфликты решены.";
        } else {
            state += ". Конфликтов нет.";
        }
    }
    stateLabel_->setText(state);
    const bool settling = report != nullptr && report->InEffect();
    const MergeEntry* entry = EntryAt(entryList_->currentRow());
    // The single-entry buttons need the current row to be an open conflict, and the buttons for
    // all entries need any open conflict. Both kinds also need a report in effect.
    const bool openConflict = settling && entry != nullptr && entry->IsOpenConflict();
    mineButton_->setEnabled(openConflict);
    theirsButton_->setEnabled(openConflict);
    const bool anyOpen = settling && report->OpenConflicts() > 0;
    allMineButton_->setEnabled(anyOpen);
    allTheirsButton_->setEnabled(anyOpen);
}

QString MergePanel::LineText(const MergeEntry& entry) const {
    QString text = QString::fromStdString(entry.Text());
    switch (entry.choice) {
    case MergeChoice::Mine:
        text += "; выбрано «Моё»";
        break;
    case MergeChoice::Theirs:
        text += "; выбрано «Их»";
        break;
    case MergeChoice::Open:
        break;
    }
    return text;
}

const MergeEntry* MergePanel::EntryAt(int row) const {
    // Bounds are checked against the shown report, not the list, so a row with no entry behind it
    // gives null.
    if (shown_ == nullptr || row < 0 || static_cast<std::size_t>(row) >= shown_->Entries().size()) {
        return nullptr;
    }
    return &shown_->Entries()[static_cast<std::size_t>(row)];
}

void MergePanel::ShowRow(int row) {
    const MergeEntry* entry = EntryAt(row);
    if (entry == nullptr) {
        return;
    }
    entryList_->setCurrentRow(row);
    // Taken apart first: showing the place switches zones and pages, and whatever follows those
    // may refresh this panel or free the report.
    Zone* const zone = entry->zone;
    const bool hasLocation = entry->hasLocation;
    const int x = entry->x;
    const int y = entry->y;
    const std::string pathName = entry->pathName;
    // Cleared so that nothing below reads through the pointer after the view changes.
    entry = nullptr;
    // The zone is gone while the merge that added it is undone.
    if (document_.EditedMap().Zones().IndexOf(zone) < 0) {
        return;
    }
    if (view_.CurrentZone() != zone) {
        view_.SetZone(zone);
    }
    if (hasLocation) {
        view_.SetSelected(zone->LocationAt(x, y));
        // The location's grid coordinates are used directly as the view's centre.
        view_.SetCenter(static_cast<float>(x), static_cast<float>(y));
    }
    if (!pathName.empty()) {
        ShowPath(*zone, pathName);
    }
}

void MergePanel::ShowPath(Zone& zone, const std::string& name) {
    AutopilotPath* found = nullptr;
    // The first path with that name is taken.
    for (AutopilotPath& path : zone.Paths()) {
        if (path.Name() == name) {
            found = &path;
            break;
        }
    }
    if (found == nullptr) {
        return;
    }
    if (onShowPath) {
        // Called before selecting, so the page the callback brings up is already showing when the
        // path is selected.
        onShowPath();
    }
    // Whatever the page switch did, the path must still be the zone's, and the zone current.
    if (view_.CurrentZone() == &zone && zone.Paths().IndexOf(found) >= 0) {
        view_.SetSelectedPath(found);
    }
}

void MergePanel::Settle(MergeChoice choice) {
    const MergeEntry* entry = EntryAt(entryList_->currentRow());
    // Refuses when the panel shows an older report, the row is not an open conflict, or the report
    // is not in effect. The list row is sent as the entry index because the rows follow the
    // entries in order.
    if (entry == nullptr || shown_ != document_.LastMerge() || !entry->IsOpenConflict() ||
        !shown_->InEffect()) {
        return;
    }
    const auto index = static_cast<std::size_t>(entryList_->currentRow());
    // The panel changes nothing here itself; its lines and buttons update on the next Refresh.
    document_.ResolveConflict(index, choice);
}

void MergePanel::SettleAll(MergeChoice choice) {
    // The same checks as for one entry, without a row: the shown report must be the document's
    // last one and still in effect.
    if (shown_ != nullptr && shown_ == document_.LastMerge() && shown_->InEffect()) {
        document_.ResolveAllConflicts(choice);
    }
}

} // namespace orvelle
