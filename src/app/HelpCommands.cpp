#include "HelpCommands.h"

void OpenShortHelp(const QString&) {}
