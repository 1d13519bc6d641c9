#pragma once

#include "core/model/Notifier.h"
#include "core/search/SearchResults.h"

#include <QDockWidget>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;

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
    // Enter and F3: shows the current line when it has not been shown yet (the first line after a
    // new query), else the next one, going round at the end.
    void ShowNext();
    // Shift+F3: shows the line before the current one, going round at the start.
    void ShowPrevious();

    // The results of the text in the field, searched now if a search is waiting.
    const SearchResults& Results();

private:
    // Searches once the events waiting now are handled, so that keys typed (or edits made) while
    // a long search ran cost one search together.
    void SearchSoon();
    void SearchIfWaiting();
    void Search();
    void ShowRow(int row);

    MapDocument& document_;
    ZoneView& view_;
    QLineEdit* queryEdit_;
    QListWidget* resultList_;
    QLabel* summaryLabel_;
    QTimer* searchTimer_;
    SearchResults results_;
    // The text results_ were found for: another text is a new query.
    QString searchedText_;
    // The line last shown on the map, while it is the same result; -1 for none.
    int shownRow_ = -1;
    // The map or the zone changed while the panel was hidden.
    bool outdated_ = false;
    ConnectionList connections_;
};

} // namespace orvelle
