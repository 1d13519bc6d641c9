#pragma once

#include "core/model/Notifier.h"

#include <functional>

class QAction;
class QMenu;

// The "Правка" menu: "Отменить" and "Повторить", each naming the step it would take and disabled
// when there is none, and the search of the map. Undoing and redoing show what came back: the
// step's zone, location and path selection, with the map centred on the location when it lies
// out of sight. Borrows the document, the view and the viewport.
namespace orvelle {

class MapDocument;
class ZoneView;
class ZoneViewport;

class EditMenu {
public:
    EditMenu(MapDocument& document, ZoneView& view, const ZoneViewport& viewport, QMenu& menu);

    void Undo();
    void Redo();

    QAction& UndoItem() { return *undo_; }
    QAction& RedoItem() { return *redo_; }
    QAction& FindItem() { return *find_; }
    QAction& FindNextItem() { return *findNext_; }
    QAction& FindPreviousItem() { return *findPrevious_; }

private:
    void Sync();
    void ShowSelected();

    MapDocument& document_;
    ZoneView& view_;
    const ZoneViewport& viewport_;
    QAction* undo_;
    QAction* redo_;
    QAction* find_;
    QAction* findNext_;
    QAction* findPrevious_;
    Connection historyChanged_;
};

} // namespace orvelle
