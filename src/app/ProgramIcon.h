#pragma once

#include <QIcon>

namespace orvelle {

// The program's icon (window, notification area), painted in code so that the program needs no
// image file beside it. Matches the desktop icon shipped with the program.
QIcon MakeProgramIcon();

} // namespace orvelle
