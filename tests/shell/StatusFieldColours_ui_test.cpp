// The mobile status field keeps its own light blue with the desktop's
// button-text colour, turns red with white text on an alarm and comes back.
#include "shell/ui/MainForm.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

QColor background(QLabel* field)
{
    return field->palette().color(QPalette::Window);
}

TEST(StatusFieldColours, NormalBeforeAnAlarmRedDuringItNormalAfter)
{
    MainForm form;
    auto* field = form.findChild<QLabel*>(QStringLiteral("MobileStatusField"));
    ASSERT_NE(field, nullptr);
    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);

    EXPECT_EQ(background(field), QColor(168, 189, 240)) << "not the window's grey before any alarm";
    EXPECT_EQ(field->palette().color(QPalette::WindowText), buttonText);

    form.SetMobileStatusFieldAlarm(true);
    EXPECT_EQ(background(field), QColor(Qt::red));
    EXPECT_EQ(field->palette().color(QPalette::WindowText), QColor(Qt::white));

    form.SetMobileStatusFieldAlarm(false);
    EXPECT_EQ(background(field), QColor(168, 189, 240));
    EXPECT_EQ(field->palette().color(QPalette::WindowText), buttonText);
}

} // namespace
