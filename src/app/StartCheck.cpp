/*
 * Runs the start check. While a StartCheck exists, "file" addresses handed to the desktop are
 * printed as "open: " lines, and display messages go to stderr. After Watch, a 50 ms timer polls
 * the main window until it has started and no progress window shows. It then prints the map file
 * and the skin directory, stops polling and closes the window.
 */
#include "app/StartCheck.h"

#include "app/FileCommands.h"
#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "display/DisplayMessages.h"
#include "display/Skin.h"

#include <QDesktopServices>
#include <QUrl>
#include <cstdio>

namespace orvelle {

namespace {

void PrintLine(const char* head, const QString& text) {
    // Flushed at once, so that each line reaches a pipe in the order it was printed.
    std::fprintf(stdout, "%s%s\n", head, text.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

bool StartCheck::Requested() {
    return !qEnvironmentVariableIsEmpty("ORVELLE_TEST_QUIT_AFTER_START");
}

StartCheck::StartCheck() {
    QDesktopServices::setUrlHandler("file", this, "Open");
    SetMessageHandler(
        [](const std::string& message) { std::fprintf(stderr, "orvelle: %s\n", message.c_str()); });
}

StartCheck::~StartCheck() {
    QDesktopServices::unsetUrlHandler("file");
}

void StartCheck::Watch(MainWindow& window) {
    window_ = &window;
    connect(&timer_, &QTimer::timeout, this, &StartCheck::Poll);
    timer_.start(50);
}

void StartCheck::Open(const QUrl& url) {
    PrintLine("open: ", url.toLocalFile());
}

void StartCheck::Poll() {
    // The progress window shows while the start map is read, and the reading lets this timer run.
    const ProgressWindow* progress = ProgressWindow::Instance();
    if (!window_->Started() || (progress != nullptr && progress->isVisible())) {
        return;
    }
    // Stopped before printing, so the two lines are printed once even if closing lets the timer
    // fire again.
    timer_.stop();
    PrintLine("map: ", ShownPath(window_->Files().MapFileName()));
    PrintLine("skin: ", QString::fromStdString(window_->CurrentSkin().ImageDir().string()));
    window_->close();
}

} // namespace orvelle
