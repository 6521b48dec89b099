// The real message box belongs to the main window once it stands, and is
// placed over the active window: a window may close and delete itself while
// the box is open (an alarm window acknowledged from inside the box's event
// loop), and the box must outlive it; and the main window itself may go while
// a box waits (the program ending), which answers as the close box does.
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

// The main window, the box's owner, is deleted while the box waits: the box
// goes with it and the caller gets the close box's answer.
TEST(QtMessageBoxesOwner, ABoxWhoseOwnerGoesAnswersAsClosed)
{
    auto* mainWindow = new QWidget;
    mainWindow->show();
    QPointer<QWidget> watched(mainWindow);
    platform::QtMessageBoxes boxes;
    boxes.setOwner(mainWindow);

    bool owned = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        // What the window system is told: the main window's dialog, with no
        // minimise or maximise of its own and above no other program.
        const Qt::WindowFlags flags = box->windowHandle() ? box->windowHandle()->flags() : Qt::WindowFlags();
        owned = box->parentWidget() == mainWindow && box->windowHandle()
                && box->windowHandle()->transientParent() == mainWindow->windowHandle()
                && (flags & Qt::WindowType_Mask) == Qt::Dialog
                && !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint));
        delete mainWindow;
    });
    EXPECT_EQ(boxes.show(QStringLiteral("Save changes?"), platform::MbYesNoCancel, QStringLiteral("Kestrova Info")),
              platform::MbResultCancel);
    EXPECT_TRUE(owned);
    EXPECT_FALSE(watched);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
