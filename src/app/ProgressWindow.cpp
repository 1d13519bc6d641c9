/*
 * The constructor registers the window in a file-level pointer, which the free functions use to
 * show or hide the message. ShowMessage sets the text, centres the window over its owner (or over
 * the primary screen), shows it and forces a paint at once. The destructor clears the pointer only
 * if it still names this window, so destroying an older window does not unregister a newer one.
 */
#include "app/ProgressWindow.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace orvelle {

namespace {
// The last window constructed; null once it is destroyed.
ProgressWindow* CurrentWindow = nullptr;
}

ProgressWindow::ProgressWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), owner_(owner) {
    setObjectName("progressWindow");
    // Showing the message must not take the focus from the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // With a fixed size the centring offset is known: 309×32 moves the top-left corner by (154,
    // 16) from the centre of the area.
    setFixedSize(309, 32);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    messageLabel_ = new QLabel(panel);
    messageLabel_->setObjectName("messageLabel");
    messageLabel_->setAlignment(Qt::AlignCenter);
    QFont font("Tahoma");
    font.setPixelSize(24);
    messageLabel_->setFont(font);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    panelLayout->addWidget(messageLabel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    CurrentWindow = this;
}

ProgressWindow::~ProgressWindow() {
    if (CurrentWindow == this) {
        CurrentWindow = nullptr;
    }
}

ProgressWindow* ProgressWindow::Instance() {
    return CurrentWindow;
}

QString ProgressWindow::Message() const {
    return messageLabel_->text();
}

void ProgressWindow::ShowMessage(const QString& text) {
    messageLabel_->setText(text);
    QRect area;
    // A hidden owner has no useful frame, so the primary screen's free area is used instead.
    if (owner_ != nullptr && owner_->isVisible()) {
        area = owner_->frameGeometry();
    } else if (QScreen* screen = QApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    // If there is neither a visible owner nor a screen, the area stays invalid and the window
    // keeps its last position.
    if (area.isValid()) {
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    // One pass over what is queued maps the window; the explicit repaint then draws it at once,
    // before the caller blocks the user-interface thread.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void ShowProgressMessage(const QString& text) {
    if (CurrentWindow != nullptr) {
        CurrentWindow->ShowMessage(text);
    }
}

void HideProgressMessage() {
    if (CurrentWindow != nullptr) {
        CurrentWindow->hide();
    }
}

} // namespace orvelle
