#pragma once

#include <QString>

class QMenu;

// The "Справка" menu: the short help and the about box. Borrows the menu and the about box, which
// the program makes once the window is up.
namespace orvelle {

class AboutBox;

class HelpMenu {
public:
    HelpMenu(QString shortHelpFile, QMenu& menu);
    HelpMenu(const HelpMenu&) = delete;
    HelpMenu& operator=(const HelpMenu&) = delete;

    void SetAboutBox(AboutBox* box) { aboutBox_ = box; }
    void ShowAbout();

private:
    QString shortHelpFile_;
    AboutBox* aboutBox_ = nullptr;
};

} // namespace orvelle
