/*
 * Runs one undo or redo and keeps a zone view consistent with it. Before the step, the view drops
 * the zone or path the step may remove; after it, the view selects what the step's travel reports.
 * SelectEditTarget applies that report and is also open to callers with an EditTarget of their
 * own.
 */
#include "core/edit/UndoInView.h"

#include "core/edit/MapDocument.h"
#include "core/model/ZoneList.h"
#include "core/view/ZoneView.h"
#include "core/view/ZoneViewUpdate.h"

#include <optional>

namespace orvelle {

namespace {

bool StepInView(MapDocument& document, ZoneView& view, EditDirection direction) {
    const EditStep* step = direction == EditDirection::Undo ? document.History().UndoStep()
                                                            : document.History().RedoStep();
    if (step == nullptr) {
        return false;
    }
    if (step->TakesOut(view.CurrentZone(), direction)) {
        // The first zone of the map is one the step keeps: it adds zones at the end.
        const ZoneList& zones = document.EditedMap().Zones();
        // The first zone is checked as well, so the view falls back to it only when the step keeps
        // it; otherwise it holds no zone.
        view.SetZone(zones.Empty() || step->TakesOut(&zones[0], direction) ? nullptr : &zones[0]);
    }
    if (step->ChangesPaths()) {
        view.SetSelectedPath(nullptr);
    }
    std::optional<EditTarget> target;
    {
        // The update object lives only across Travel, so a paths-only step reaches the view as a
        // single update that ends when this scope closes.
        std::optional<ZoneViewUpdate> update;
        if (step->OnlyPaths()) {
            update.emplace(view);
        }
        target = document.Travel(direction);
    }
    SelectEditTarget(view, *target);
    return true;
}

} // namespace

void SelectEditTarget(ZoneView& view, const EditTarget& target) {
    // The zone is set only when it differs, so a step inside the current zone does not switch the
    // view's zone again.
    if (target.zone != nullptr && view.CurrentZone() != target.zone) {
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
