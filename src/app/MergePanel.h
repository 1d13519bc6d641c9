#pragma once

#include "core/merge/MergeEntry.h"
#include "core/model/Notifier.h"

#include <QDockWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// The report of the last merge beside the map: its counts, and one line for each conflict,
// differing notes and path left out ("zone [X/Y] name — what differs", with the choice made).
// Enter or a double click on a line shows its place: the zone becomes current, the location
// selected and the map centred on it (for a path left out, my path of that name is selected).
// "Моё" and "Их" settle the current conflict, "Моё во всех" and "Их во всех" every open one,
// each as one undoable step. The panel follows the document's history, so undoing and redoing
// the merge or a choice shows here too; while the merge is undone nothing can be settled.
// Borrows the document and the view.
namespace orvelle {

class AutopilotPath;
class MapDocument;
class MergeReport;
class Zone;
class ZoneView;

class MergePanel : public QDockWidget {
public:
    MergePanel(MapDocument& document, ZoneView& view, QWidget* parent);

    // Shows the panel with the last merge and puts the keyboard into its list.
    void Open();
    // Shows the place of the line at the row; nothing for none.
    void ShowRow(int row);
    // Settles the conflict at the current row, or every open one.
    void Settle(MergeChoice choice);
    void SettleAll(MergeChoice choice);

    // Called before a path left out is shown by selecting my path of its name: the paths are
    // edited on a page of their own, which the window brings up.
    std::function<void()> onShowPath;

private:
    void Refresh();
    void Refill(const MergeReport* report);
    void SyncControls();
    // Selects my path of the name in the zone, the current one.
    void ShowPath(Zone& zone, const std::string& name);
    QString LineText(const MergeEntry& entry) const;
    // The entry of the report shown at the row; none when the row is out of range.
    const MergeEntry* EntryAt(int row) const;

    MapDocument& document_;
    ZoneView& view_;
    // The report the list shows, and the choices it shows: a history change that leaves both
    // alone need not refill the list. Reset while the panel is hidden, which then does not follow.
    const MergeReport* shown_ = nullptr;
    std::vector<MergeChoice> shownChoices_;
    QLabel* stateLabel_;
    std::vector<QLabel*> countLabels_;
    QListWidget* entryList_;
    QPushButton* mineButton_;
    QPushButton* theirsButton_;
    QPushButton* allMineButton_;
    QPushButton* allTheirsButton_;
    ConnectionList connections_;
};

} // namespace orvelle
