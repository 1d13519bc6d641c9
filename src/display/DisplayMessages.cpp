/*
 * Sends each display message to the installed handler or, when none is installed, to a Qt
 * information box over the active window; the show-once variant filters by exact text.
 */
#include "display/DisplayMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <set>

namespace orvelle {

namespace {

GLMessageHandler& MessageHandler() {
    static GLMessageHandler handler;
    return handler;
}

} // namespace

GLMessageHandler SetMessageHandler(GLMessageHandler handler) {
    GLMessageHandler previous = std::move(MessageHandler());
    MessageHandler() = std::move(handler);
    return previous;
}

void ShowMessage(const std::string& message) {
    if (MessageHandler()) {
        MessageHandler()(message);
        return;
    }
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                             QString::fromStdString(message), QMessageBox::Ok);
}

void ShowMessageOnce(const std::string& message) {
    // Messages stay here for the program's life; texts differing by one character both show.
    static std::set<std::string> shown;
    if (shown.insert(message).second) {
        ShowMessage(message);
    }
}

} // namespace orvelle
