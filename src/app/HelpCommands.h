#pragma once

#include <QString>

// Opens the short help file "readme.txt" of the program directory `appDir` (ending with a
// separator) through the desktop. TfMain runs it from "Краткая справка" and on the first start.
void OpenShortHelp(const QString& appDir);
