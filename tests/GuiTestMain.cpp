#include "display/GLSurface.h"

#include <QApplication>
#include <QLocale>
#include <QSurfaceFormat>
#include <clocale>
#include <gtest/gtest.h>

// The window and GL suites need a QApplication set up as the program sets it up; listing the tests
// must work without a display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    QSurfaceFormat::setDefaultFormat(orvelle::MapSurfaceFormat());
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    QApplication::setApplicationName("Orvelle");
    return RUN_ALL_TESTS();
}
