/*
 * Installs itself as an event filter on each watched field and ends the document's typing step
 * when a field loses focus. Every event still goes on to the field, because the filter returns
 * false.
 */
#include "app/TypingWatcher.h"

#include "core/edit/MapDocument.h"

#include <QEvent>
#include <QWidget>

namespace orvelle {

TypingWatcher::TypingWatcher(MapDocument& document, QObject* parent)
    : QObject(parent), document_(document) {}

void TypingWatcher::Watch(QWidget& field) {
    field.installEventFilter(this);
}

bool TypingWatcher::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        document_.EndTyping();
    }
    return false;
}

} // namespace orvelle
