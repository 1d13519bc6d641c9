#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The "Основная" page: the read-only summary of the selected location, its notes, and the
// buttons "Фото локации" and "Ветки порталов". Borrows the map and the view; owns its widgets
// and the portal branches menu.
namespace orvelle {

class Map;
class PortalMenu;
class ZoneView;

class SummaryPage : public QWidget {
    Q_OBJECT
public:
    SummaryPage(Map& map, ZoneView& view, QWidget* parent = nullptr);
    ~SummaryPage() override;

    // Rewrites the summary and the notes and rebuilds the portal branches menu for the view's
    // selected location, writing nothing back (disables the page's controls when nothing is
    // selected). MainWindow calls it from its RefreshLocationEditor, after refilling the
    // coordinates bar and before UpdateCaption.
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

    Map& map_;
    ZoneView& view_;
    PortalMenu* menu_;
    QString photoRoot_;
    // True while RefreshSummary writes the notes: the memo's change handler then writes nothing.
    bool refilling_ = false;

    QPlainTextEdit* summaryMemo_;
    QPlainTextEdit* notesMemo_;
    QPushButton* photoButton_;
    QPushButton* portalsButton_;
};

} // namespace orvelle
