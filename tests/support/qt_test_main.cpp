#include <QApplication>

#include <gtest/gtest.h>

// Test entry point with a QApplication, so widgets, timers and signals work in every test.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
