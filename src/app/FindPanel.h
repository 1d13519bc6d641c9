#pragma once

#include "model/Notifier.h"
#include "search/SearchResults.h"

#include <QDockWidget>

class QLabel;
class QLineEdit;
class QListWidget;

// The search panel beside the map: a text field and the list of what it finds in every zone
// (names, clans, notes, buildings) or, for "X,Y", in the current zone. The list follows the
// typing and the map's changes; choosing a line (Enter, double click, F3 and Shift+F3) shows its
// location: its zone becomes current, the location selected and the map centred on it. Borrows
// the document and the view.
namespace orvelle {

class MapDocument;
class ZoneView;

class FindPanel : public QDockWidget {
public:
    FindPanel(MapDocument& document, ZoneView& view, QWidget* parent);

    // Shows the panel and puts the keyboard into its text field.
    void Open();
    // Shows the next or the previous result, going round at the ends.
    void ShowNext();
    void ShowPrevious();

    const SearchResults& Results() const { return results_; }

private:
    void Search();
    void ShowRow(int row);

    MapDocument& document_;
    ZoneView& view_;
    QLineEdit* queryEdit_;
    QListWidget* resultList_;
    QLabel* summaryLabel_;
    SearchResults results_;
    ConnectionList connections_;
};

} // namespace orvelle
