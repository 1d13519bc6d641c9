#pragma once

#include "app/SelectedLocationWatch.h"

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The "Основная" page: the read-only summary of the selected location, its notes, and the
// buttons "Фото локации" and "Ветки порталов". Borrows the document and the view, and follows the
// view's selected location; owns its widgets and the portal branches menu. Notes typed here are
// edits of the document.
namespace orvelle {

class MapDocument;
class PortalMenu;
class ZoneView;

class SummaryPage : public QWidget {
    Q_OBJECT
public:
    SummaryPage(MapDocument& document, ZoneView& view, QWidget* parent = nullptr);
    ~SummaryPage() override;

    // Rewrites the summary and the notes and rebuilds the portal branches menu for the view's
    // selected location whenever the selection or the selected location changes, writing nothing
    // back (disables the page's controls when nothing is
    // selected). Notes that already show the location's text are left alone, so that a refill
    // while the user types keeps the cursor and the memo's own undo.
    void RefreshSummary();
    // Enables or disables every control of the page; the texts shown stay.
    void SetEditorsEnabled(bool enabled);

    // The photo service's root address; the photo command appends the query to it.
    void SetPhotoRoot(const QString& root);
    // The photo command (button "Фото локации", key P): opens the selected location's photo
    // page through the desktop; does nothing without a selection.
    void OpenPhoto();
    // Opens the portal menu under the button "Ветки порталов" when a location is selected.
    void ShowPortalMenu();

    // The portal menu, also opened from the buildings list of the edit page.
    PortalMenu& Portals();
    // The notes memo, which Ctrl+Enter focuses.
    QPlainTextEdit& NotesMemo();

private:
    void NotesEdited();

    MapDocument& document_;
    ZoneView& view_;
    PortalMenu* menu_;
    QString photoRoot_;
    // True while RefreshSummary writes the notes: the memo's change handler then writes nothing.
    bool refilling_ = false;

    QPlainTextEdit* summaryMemo_;
    QPlainTextEdit* notesMemo_;
    QPushButton* photoButton_;
    QPushButton* portalsButton_;
    SelectedLocationWatch selectedWatch_;
};

} // namespace orvelle
