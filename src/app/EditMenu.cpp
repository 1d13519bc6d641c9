/*
 * Adds the undo, redo and search items to the given menu. The undo and redo captions and enabled
 * states are kept in step with the document's history through the historyChanged connection. Undo
 * and Redo go through UndoInView and RedoInView. Only when those report a step taken does
 * ShowSelected test the selected location against the viewport's visible rectangle.
 */
#include "app/EditMenu.h"

#include "display/MapGeometry.h"
#include "display/ZoneViewport.h"
#include "core/edit/MapDocument.h"
#include "core/edit/UndoInView.h"
#include "core/model/Location.h"
#include "core/view/ZoneView.h"

#include <QAction>
#include <QMenu>

namespace orvelle {

namespace {

QString WithStep(const char* caption, const std::string& label) {
    // An empty label leaves the bare caption; a label L gives "Отменить: L".
    return label.empty() ? QString(caption)
                         : QString("%1: %2").arg(caption, QString::fromStdString(label));
}

} // namespace

EditMenu::EditMenu(MapDocument& document, ZoneView& view, const ZoneViewport& viewport, QMenu& menu)
    : document_(document), view_(view), viewport_(viewport) {
    undo_ = menu.addAction("Отменить");
    undo_->setObjectName("undoAction");
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = menu.addAction("Повторить");
    redo_->setObjectName("redoAction");
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    menu.addSeparator();
    find_ = menu.addAction("Найти...");
    find_->setObjectName("findAction");
    find_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    findNext_ = menu.addAction("Найти далее");
    findNext_->setObjectName("findNextAction");
    findNext_->setShortcut(QKeySequence(Qt::Key_F3));
    findPrevious_ = menu.addAction("Найти ранее");
    findPrevious_->setObjectName("findPreviousAction");
    findPrevious_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    // The action is the connection's context, so the lambda is disconnected together with the
    // action.
    QObject::connect(undo_, &QAction::triggered, undo_, [this] { Undo(); });
    QObject::connect(redo_, &QAction::triggered, redo_, [this] { Redo(); });
    historyChanged_ = document.historyChanged.Connect([this](MapDocument&) { Sync(); });
    Sync();
}

void EditMenu::Undo() {
    if (UndoInView(document_, view_)) {
        ShowSelected();
    }
}

void EditMenu::Redo() {
    if (RedoInView(document_, view_)) {
        ShowSelected();
    }
}

void EditMenu::ShowSelected() {
    const Location* location = view_.Selected();
    if (location == nullptr) {
        return;
    }
    const MapRect r = viewport_.VisibleRect();
    const float x = static_cast<float>(location->X());
    const float y = static_cast<float>(location->Y());
    // A location spans x to x+1 and y-1 to y. With left 10 and width 20, x 29 stays in view, while
    // x 30 recentres the map because 30+1 > 30.
    if (x < r.left || x + 1 > r.left + r.width || y - 1 < r.top || y > r.top + r.height) {
        view_.SetCenter(x, y);
    }
}

void EditMenu::Sync() {
    undo_->setText(WithStep("Отменить", document_.UndoLabel()));
    undo_->setEnabled(document_.CanUndo());
    redo_->setText(WithStep("Повторить", document_.RedoLabel()));
    redo_->setEnabled(document_.CanRedo());
}

} // namespace orvelle
