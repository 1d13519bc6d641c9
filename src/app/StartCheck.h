#pragma once

#include <QObject>
#include <QTimer>

class QUrl;

// A start of the program for the installation test, which sets the environment variable
// ORVELLE_TEST_QUIT_AFTER_START (nothing else does, and a user has no reason to): files and
// addresses meant for the desktop are printed instead of opened, messages of the display go to
// stderr instead of boxes nobody answers, and once the window has opened its start map the
// program prints that map and its skin directory, one "map: " and one "skin: " line, and closes
// as if the user had closed it.
namespace orvelle {

class MainWindow;

class StartCheck : public QObject {
    Q_OBJECT
public:
    static bool Requested();

    // Made before the window, which may open the short help as it is made.
    StartCheck();
    ~StartCheck() override;
    // Closes the window once it has opened its start map.
    void Watch(MainWindow& window);

    // The desktop's handler of "file" addresses while the check runs.
    Q_INVOKABLE void Open(const QUrl& url);

private:
    void Poll();

    MainWindow* window_ = nullptr;
    QTimer timer_;
};

} // namespace orvelle
