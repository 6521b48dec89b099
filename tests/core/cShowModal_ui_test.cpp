/*
 * Checks the modal helper that shows a dialog over a blocked owner, returns at once and reports
 * the end through a callback. The table runs one scenario for several ways a window can end:
 * hidden, closed or destroyed. In each of them the callback must run exactly once and the owner
 * must be free again. Two further tests cover a helper destroyed while it waits and a new call
 * made from inside the callback.
 */
#include "core/ui/cShowModal.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct EndCase {
    const char* name;
    std::function<void(QDialog*)> end;
    bool windowSurvives;
};

class ShowModalEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(ShowModalEnds, FinishedRunsOnceAndTheOwnerTakesInputAgain)
{
    QWidget owner;
    owner.show();
    // Becomes null when the dialog is destroyed, so the callback and the checks below can tell
    // whether it may still be used.
    QPointer<QDialog> window = new QDialog;
    cShowModal modal;
    int finished = 0;
    int resultSeen = -1;

    ASSERT_TRUE(modal.ShowModal(window, &owner, [&] {
        ++finished;
        if (window)
            resultSeen = window->result();
    }));

    // Returned at once, the window shown over a blocked owner.
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(modal.waiting());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), &owner);
    EXPECT_EQ(QApplication::activeModalWidget(), window.data());
    // The refused dialog is a child of owner and is deleted with it.
    EXPECT_FALSE(modal.ShowModal(new QDialog(&owner), &owner, [] {})) << "one call at a time";

    GetParam().end(window);

    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(modal.waiting());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(window.isNull(), !GetParam().windowSurvives);
    if (window) {
        EXPECT_EQ(resultSeen, QDialog::Accepted);
        EXPECT_EQ(window->windowModality(), Qt::NonModal);
    }
    // Destroying a surviving window afterwards must not report a second end; if it is already
    // gone, deleting null does nothing.
    delete window.data();
    EXPECT_EQ(finished, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShowModalEnds,
    ::testing::Values(EndCase{"WindowHidesItselfWithItsAnswer", [](QDialog* w) { w->accept(); }, true},
                      EndCase{"WindowHiddenByCode", [](QDialog* w) { w->setResult(QDialog::Accepted); w->hide(); }, true},
                      EndCase{"WindowDestroyedWhileShown", [](QDialog* w) { delete w; }, false},
                      EndCase{"WindowClosedAndDeletedOnClose",
                              [](QDialog* w) {
                                  w->setAttribute(Qt::WA_DeleteOnClose);
                                  w->close();
                                  delete w; // what the deferred delete would do
                              },
                              false}),
    [](const ::testing::TestParamInfo<EndCase>& row) { return std::string(row.param.name); });

TEST(ShowModal, ReleasedWhileWaitingNeverCallsBack)
{
    QWidget owner;
    QDialog window;
    int finished = 0;
    {
        // The inner scope destroys the helper while the dialog is still shown, so the hide below
        // must find no callback left to run.
        cShowModal modal;
        modal.ShowModal(&window, &owner, [&] { ++finished; });
    }
    window.hide();
    EXPECT_EQ(finished, 0);
}

TEST(ShowModal, TheObjectServesTheNextCallFromItsFinishedHandler)
{
    QWidget owner;
    QDialog first;
    QDialog second;
    cShowModal modal;
    QStringList order;
    modal.ShowModal(&first, &owner, [&] {
        order << QStringLiteral("first");
        // The call succeeds only if the helper counts as free before it runs the callback. It also
        // takes in a new callback while the old one is still running.
        EXPECT_TRUE(modal.ShowModal(&second, &owner, [&] { order << QStringLiteral("second"); }));
    });
    first.accept();
    EXPECT_TRUE(second.isVisible());
    second.accept();
    EXPECT_EQ(order, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

} // namespace
