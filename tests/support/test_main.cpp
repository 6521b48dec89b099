// Test entry point: the QApplication comes first so widget, timer and
// settings code behaves as in the program.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
