// Test entry point: the QApplication comes first so widget, timer and
// settings code behaves as in the program.
#include <QApplication>

#include "core/Seam.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A seam left installed after a test would answer for the next one: the
// installation was forgotten (a leaked window or fake).
bool g_seamLeft = false;

class SeamLeakCheck : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        const QStringList left = seams::installedNames();
        if (left.isEmpty())
            return;
        g_seamLeft = true;
        std::fprintf(stderr, "[  FAILED  ] %s.%s left installed: %s\n", test.test_suite_name(), test.name(),
                     left.join(QStringLiteral(", ")).toLocal8Bit().constData());
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeamLeakCheck);
    const int result = RUN_ALL_TESTS();
    return result != 0 || g_seamLeft ? 1 : 0;
}
