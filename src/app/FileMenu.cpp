/*
 * Builds the file menu's items in a fixed order, each action wired to a call on one of the command
 * objects passed in. The recent-maps submenu is filled from FileCommands at construction, each
 * time it is about to show, and each time the map file changes. The handlers hold references to
 * the commands, view, skin, dialogs and window, so these must live as long as the actions can
 * fire.
 */
#include "app/FileMenu.h"

#include "app/FileCommands.h"
#include "app/MergeCommand.h"
#include "app/ZonePictureCommand.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace orvelle {

FileMenu::FileMenu(FileCommands& files, MergeCommand& merge, const ZoneView& view, const Skin& skin,
                   UserDialogs& dialogs, QWidget& window, QMenu& menu)
    : files_(files) {
    // Creates the action, names it so it can be found by object name, and connects it with the
    // action as context, so the connection ends with the action. Returning the action lets a
    // caller chain setShortcut.
    auto addItem = [&menu](const char* name, const QString& caption, auto handler) {
        QAction* item = menu.addAction(caption);
        item->setObjectName(name);
        QObject::connect(item, &QAction::triggered, item, handler);
        return item;
    };
    addItem("openAction", "Открыть...", [&files] {
        files.OpenCommand();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Kept as a member because the refill lambdas capture this and reach the submenu through
    // recent_.
    recent_ = menu.addMenu("Последние карты");
    recent_->setObjectName("recentMenu");
    QObject::connect(recent_, &QMenu::aboutToShow, recent_,
                     [this] { files_.FillRecentMenu(*recent_); });
    addItem("saveAction", "Сохранить...", [&files] {
        files.SaveCommand();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    menu.addSeparator();
    addItem("mergeAction", "Объединить с картой...", [&merge] { merge.ChooseAndMerge(); });
    addItem("exportAction", "Выгрузка отмеченных локаций...", [&files] { files.ExportCommand(); });
    addItem("savePictureAction", "Сохранить изображение зоны...",
            [&view, &skin, &dialogs, &window] {
                SaveZonePictureCommand(view, skin, dialogs, &window);
            });
    menu.addSeparator();
    addItem("exitAction", "Выход", [&window] {
        window.close();
    })->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    // A changed map file changes the recent list, so the submenu is refilled at once rather than
    // only on its next showing.
    QObject::connect(&files, &FileCommands::MapFileChanged, recent_,
                     [this] { files_.FillRecentMenu(*recent_); });
    files.FillRecentMenu(*recent_);
}

} // namespace orvelle
