#pragma once

#include <QString>

namespace orvelle {

// The commands that hand a file or a web address to the desktop: the short help and a location's
// photo page. The desktop's answer is ignored, as nothing useful can be done about it.
class Map;
class ZoneView;

// Opens the short help "readme.txt", given with its directory. MainWindow runs it from "Краткая
// справка" and on the first start.
void OpenShortHelp(const QString& file);

// Opens the photo page of the view's selected location: `photoRoot` + "?x=X&y=Y&zone=N", N being
// the current zone's position in the map counting from 1. Does nothing without a selection.
void OpenLocationPhoto(const Map& map, const ZoneView& view, const QString& photoRoot);

} // namespace orvelle
