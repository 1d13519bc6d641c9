#include "display/DisplayMessages.h"
#include "display/GLSurface.h"

#include <QApplication>
#include <QLocale>
#include <QSurfaceFormat>
#include <QtGlobal>
#include <clocale>
#include <gtest/gtest.h>

namespace {

QtMessageHandler defaultQtHandler = nullptr;

// A critical message of Qt means something a test relies on went wrong (no GL context, a widget
// without its window); it fails the test that caused it. Every message is still printed.
void FailOnCriticalQtMessage(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
    if (type == QtCriticalMsg) {
        ADD_FAILURE() << "Qt critical message: " << text.toStdString();
    }
    defaultQtHandler(type, context, text);
}

} // namespace

// The window and GL suites need a QApplication set up as the program sets it up; listing the tests
// must work without a display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    // The display's message box would wait for a click nobody gives, until the run's time limit:
    // a message nobody expected fails the test at once. Tests that expect one install their own
    // handler and give this one back.
    orvelle::SetMessageHandler([](const std::string& message) {
        ADD_FAILURE() << "unexpected display message: " << message;
    });
    defaultQtHandler = qInstallMessageHandler(FailOnCriticalQtMessage);
    QSurfaceFormat::setDefaultFormat(orvelle::MapSurfaceFormat());
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    QApplication::setApplicationName("Orvelle");
    return RUN_ALL_TESTS();
}
