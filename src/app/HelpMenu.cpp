/*
 * Adds the short-help and about actions to the given menu and connects them. The about box arrives
 * later through SetAboutBox, and the about item does nothing until then.
 */
#include "app/HelpMenu.h"

#include "app/AboutBox.h"
#include "app/HelpCommands.h"

#include <QAction>
#include <QMenu>

namespace orvelle {

HelpMenu::HelpMenu(QString shortHelpFile, QMenu& menu) : shortHelpFile_(std::move(shortHelpFile)) {
    QAction* shortHelp = menu.addAction("Краткая справка");
    shortHelp->setObjectName("shortHelpAction");
    menu.addSeparator();
    QAction* about = menu.addAction("О программе...");
    about->setObjectName("aboutAction");
    // The handlers capture this, so HelpMenu must outlive the two actions.
    QObject::connect(shortHelp, &QAction::triggered, shortHelp,
                     [this] { OpenShortHelp(shortHelpFile_); });
    QObject::connect(about, &QAction::triggered, about, [this] { ShowAbout(); });
}

void HelpMenu::ShowAbout() {
    if (aboutBox_ != nullptr) {
        aboutBox_->exec();
    }
}

} // namespace orvelle
