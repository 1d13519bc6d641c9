#pragma once

#include <QTabWidget>

// The three pages left of the map: "Основная" (summary and notes), "Редактирование" (the
// location editor) and "Автопилот" (paths). Each page follows the view itself; this control tells
// the autopilot page when the user enters or leaves it, and runs the keys and clicks that belong
// to a page. Borrows the document, the view, the skin and the weights.
namespace orvelle {

class AutopilotPage;
class LocationEditorPage;
class MapDocument;
class Skin;
class SummaryPage;
class ZoneView;
struct AutopilotWeights;
struct LinkSettings;

class EditorPages : public QTabWidget {
public:
    EditorPages(MapDocument& document, ZoneView& view, const Skin& skin,
                const AutopilotWeights& weights, const LinkSettings& links, QWidget* parent);

    SummaryPage& Summary() { return *summary_; }
    LocationEditorPage& Editor() { return *editor_; }

    // Shows the summary page with the focus in the notes (Ctrl+Enter).
    void FocusNotes();
    // The photo command of the summary page (key P).
    void OpenPhoto();
    // Shows the autopilot page, as the user would.
    void ShowAutopilot();
    // The double-click on the map, also run by the key A: only on the autopilot page does it add
    // the selected location to the selected path, with Shift the whole route to it.
    void AddToPath();

private:
    // Switches pages without it counting as the user's switch.
    void ShowQuietly(QWidget* page);

    MapDocument& document_;
    ZoneView& view_;
    const AutopilotWeights& weights_;
    SummaryPage* summary_;
    LocationEditorPage* editor_;
    AutopilotPage* autopilot_;
};

} // namespace orvelle
