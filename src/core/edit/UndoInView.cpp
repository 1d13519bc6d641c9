#include "edit/UndoInView.h"

#include "edit/MapDocument.h"
#include "view/ZoneView.h"

namespace orvelle {

namespace {

bool StepInView(MapDocument& document, ZoneView& view, EditDirection direction) {
    const EditStep* step = direction == EditDirection::Undo ? document.History().UndoStep()
                                                            : document.History().RedoStep();
    if (step == nullptr) {
        return false;
    }
    const bool paths = step->ChangesPaths();
    if (paths) {
        view.SetSelectedPath(nullptr);
        view.BeginUpdate();
    }
    std::optional<EditTarget> target;
    try {
        target = document.Travel(direction);
    } catch (...) {
        if (paths) {
            view.EndUpdate();
        }
        throw;
    }
    if (paths) {
        view.EndUpdate();
    }
    SelectEditTarget(view, *target);
    return true;
}

} // namespace

void SelectEditTarget(ZoneView& view, const EditTarget& target) {
    if (view.CurrentZone() != target.zone) {
        view.SetZone(target.zone);
    }
    if (target.location != nullptr) {
        view.SetSelected(target.location);
    }
    if (target.selectsPath) {
        view.SetSelectedPath(target.path);
        view.SetSelectedPathPoint(target.point);
    }
}

bool UndoInView(MapDocument& document, ZoneView& view) {
    return StepInView(document, view, EditDirection::Undo);
}

bool RedoInView(MapDocument& document, ZoneView& view) {
    return StepInView(document, view, EditDirection::Redo);
}

} // namespace orvelle
