#include "GLSurface.h"

#include <QApplication>
#include <QSurfaceFormat>
#include <gtest/gtest.h>

// The GL suites need a QApplication; listing the tests must work without a display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    QSurfaceFormat::setDefaultFormat(orvelle::MapSurfaceFormat());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
