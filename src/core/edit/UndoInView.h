#pragma once

// Undo and redo with a view following: the step's zone becomes current, its location selected,
// and for steps on paths the path and point the step leaves behind.
namespace orvelle {

class MapDocument;
class ZoneView;
struct EditTarget;

// Makes the target's zone current (when it names one and it is not), selects its location when it
// names one, and the path and point when it speaks for the path selection. Centring the map on the
// location is left to the caller, who knows what is visible.
void SelectEditTarget(ZoneView& view, const EditTarget& target);

// Undoes or redoes one step and selects its target; false when there was nothing to do. A step on
// paths runs as one update of the view (one path change, however many points come and go). The
// view first lets go of its selected path when the step changes paths (it may free it) and of its
// zone when the step takes that zone out of the map (undoing a merge that added it).
bool UndoInView(MapDocument& document, ZoneView& view);
bool RedoInView(MapDocument& document, ZoneView& view);

} // namespace orvelle
