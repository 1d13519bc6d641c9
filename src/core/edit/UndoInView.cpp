#include "edit/UndoInView.h"

#include "edit/MapDocument.h"
#include "view/ZoneView.h"

namespace orvelle {

namespace {

enum class Way { Back, Forward };

bool StepInView(MapDocument& document, ZoneView& view, Way way) {
    const EditHistory& history = document.History();
    const EditStep* step = way == Way::Back ? history.UndoStep() : history.RedoStep();
    if (step == nullptr) {
        return false;
    }
    const bool paths = IsPathKind(step->Kind());
    if (paths) {
        view.SetSelectedPath(nullptr);
        view.BeginUpdate();
    }
    std::optional<EditTarget> target;
    try {
        target = way == Way::Back ? document.Undo() : document.Redo();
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
    return StepInView(document, view, Way::Back);
}

bool RedoInView(MapDocument& document, ZoneView& view) {
    return StepInView(document, view, Way::Forward);
}

} // namespace orvelle
