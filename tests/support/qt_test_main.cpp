#include <QApplication>

#include <gtest/gtest.h>

// Test entry point with a QApplication, so widgets, timers and signals work in every test.
int main(int argc, char** argv) {
    // Listing the tests happens without the tests' environment: no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
