// The real message box stands over the active window, on top as the alarm
// windows are, but is not owned by it: a window may close and delete itself
// while the box is open (an alarm window acknowledged from inside the box's
// event loop), and the box, which lives on the presenter's stack, must
// outlive it.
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
        stoodOverIt = box->windowHandle() && box->windowHandle()->transientParent() == window->windowHandle();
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
// the box opens: the box stands over it, on top as it is, so the window it
// blocks cannot hide it.
TEST(QtMessageBoxesOwner, ABoxStandsOnTopOverAWindowThatKeepsItselfOnTop)
{
    QWidget alarm(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    alarm.show();
    QApplication::setActiveWindow(&alarm);
    ASSERT_EQ(QApplication::activeWindow(), &alarm);

    bool overIt = false;
    bool onTop = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        QWindow* handle = box->windowHandle();
        overIt = handle && handle->transientParent() == alarm.windowHandle();
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && handle
                && handle->flags().testFlag(Qt::WindowStaysOnTopHint);
        box->done(QMessageBox::Ok);
    });
    platform::QtMessageBoxes boxes;
    EXPECT_EQ(boxes.show(QStringLiteral("Permission denied"), platform::MbOkOnly, QStringLiteral("Error 70")),
              platform::MbResultOk);
    EXPECT_TRUE(overIt);
    EXPECT_TRUE(onTop);
}

} // namespace
