// The real message box is placed over the active window but belongs to no
// window, neither as its child nor as its transient: a window may close and
// delete itself while the box is open (an alarm window acknowledged from
// inside the box's event loop), and the box, which lives on the presenter's
// stack, must outlive it; and a window manager raises a transient only
// together with its window, within that window's layer, where the alarm
// windows that keep themselves on top would hide it.
#include "platform/MessageBoxes.h"
#include "platform/ui/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

TEST(QtMessageBoxesOwner, ABoxOutlivesTheWindowItStandsOverAndIsStillAnswered)
{
    auto* window = new QWidget;
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_EQ(QApplication::activeWindow(), window);
    QPointer<QWidget> watched(window);

    bool stoodOverIt = false;
    bool openAfterIt = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        // In its middle, give or take the window frame.
        stoodOverIt = (box->frameGeometry().center() - window->frameGeometry().center()).manhattanLength() <= 10;
        // The window goes the way an acknowledged alarm goes: it closes and
        // deletes itself once the box's event loop runs again.
        window->close();
        window->deleteLater();
        QTimer::singleShot(0, [&] {
            auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            openAfterIt = !watched && open && open->isVisible();
            if (open)
                open->done(QMessageBox::Ok);
        });
    });
    platform::QtMessageBoxes boxes;
    EXPECT_EQ(boxes.show(QStringLiteral("Could not open the file"), platform::MbOkCancel, QStringLiteral("Error 70")),
              platform::MbResultOk);
    EXPECT_TRUE(stoodOverIt);
    EXPECT_TRUE(openAfterIt);
    EXPECT_FALSE(watched);
}

// A window of the program that keeps itself on top (an alarm) is active when
// the box opens: the box is on top as the alarm is, and is no transient of
// it or of any other window, so a raise lifts it above all of them.
TEST(QtMessageBoxesOwner, ABoxStandsOnTopOfTheProgramAndIsNoWindowsTransient)
{
    QWidget alarm(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    alarm.show();
    QApplication::setActiveWindow(&alarm);
    ASSERT_EQ(QApplication::activeWindow(), &alarm);

    bool onTop = false;
    bool transient = true;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        QWindow* handle = box->windowHandle();
        ASSERT_TRUE(handle);
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
                && handle->flags().testFlag(Qt::WindowStaysOnTopHint);
        transient = handle->transientParent() != nullptr;
        box->done(QMessageBox::Ok);
    });
    platform::QtMessageBoxes boxes;
    EXPECT_EQ(boxes.show(QStringLiteral("Permission denied"), platform::MbOkOnly, QStringLiteral("Error 70")),
              platform::MbResultOk);
    EXPECT_TRUE(onTop);
    EXPECT_FALSE(transient);
}

} // namespace
