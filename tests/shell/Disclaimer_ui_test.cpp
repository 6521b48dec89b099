#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "link/LinkPort.h"
#include "shell/Disclaimer.h"
#include "shell/ProgramState.h"
#include "shell/ui/ASISForm.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/Widgets.h"
#include "support/TempDataFolder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using Outcome = ASISForm::Outcome;

const QString kKey = QStringLiteral("[AS IS Accepted?]");

using testsupport::child;
using testsupport::runDeferredDeletes;

// A new settings file ("NO") in a fresh data folder, an open fake port and a
// disclaimer window as start-up shows it.
class DisclaimerTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::ReadIniFile();
        LinkPort::setDevice(&port);
        port.open(1, QStringLiteral("4800,n,8,1"));
    }
    void TearDown() override
    {
        ASISForm::unload();
        runDeferredDeletes();
        LinkPort::setDevice(nullptr);
        Module1::ResetProgramState();
    }

    // Loads and shows the window the way start-up does.
    ASISForm* showForm()
    {
        ASISForm* form = ASISForm::form();
        form->LoadText();
        form->onFinished = [this](Outcome o) { outcomes.push_back(o); };
        form->unloadMainWindow = [this] {
            ++exitRequests;
            return exitConfirmed;
        };
        form->showDisclaimer();
        return form;
    }

    // The value as stored on disk, not the in-memory table.
    QString storedOnDisk()
    {
        FileHandling::resetIniState();
        FileHandling::ReadIniFile();
        return FileHandling::GetIniValue(kKey);
    }

    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedMemoryRegistry registry;
    testing_support::FakeSerialDevice port;
    std::vector<Outcome> outcomes;
    int exitRequests = 0;
    bool exitConfirmed = true;
};

TEST_F(DisclaimerTest, TextIsFiveLinesJoinedByCrLfWithoutAFinalBreakAndFillsTheWindow)
{
    const QString text = Disclaimer::disclaimerText();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_FALSE(text.endsWith(QStringLiteral("\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("\n\n")));
    EXPECT_EQ(lines[0], QStringLiteral("Disclaimer of Warranty!"));
    EXPECT_EQ(lines[1], QStringLiteral("Kestrova and all of the accompanying files are delivered as is and without "
                                       "warranties as to performance or merchantability or any other warranties "
                                       "whether expressed or implied."));
    for (const QString& line : lines)
        EXPECT_FALSE(line.trimmed().isEmpty());

    ASISForm* form = showForm();
    EXPECT_EQ(child<QPlainTextEdit>(form, "DisclaimerTextBox")->toPlainText().split(QLatin1Char('\n')), lines);
}

TEST_F(DisclaimerTest, WindowShowsItsCaptionWarningAndButtonsApplicationModalWithoutBlocking)
{
    ASISForm* form = showForm();
    // showDisclaimer returned with the window up: start-up goes on from onFinished.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("IMPORTANT Agreement."));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));

    QLabel* warning = child<QLabel>(form, "Label2");
    EXPECT_EQ(warning->text(), QStringLiteral("IMPORTANT!   Please read below agreement!"));
    EXPECT_TRUE(warning->font().bold());
    EXPECT_EQ(warning->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(child<QPlainTextEdit>(form, "DisclaimerTextBox")->isReadOnly());

    QPushButton* accept = child<QPushButton>(form, "AcceptButton");
    EXPECT_EQ(accept->text(), QStringLiteral("I accept!"));
    EXPECT_TRUE(accept->isDefault());
    EXPECT_EQ(child<QPushButton>(form, "Command1")->text(), QStringLiteral("I don't accept"));
    EXPECT_TRUE(outcomes.empty());
}

// How the operator answers, and what must follow.
struct AnswerCase {
    const char* name;
    std::function<void(ASISForm*)> answer;
    Outcome outcome;
    QString onDisk;  // "[AS IS Accepted?]" as written to the file
    bool portClosed; // the refusal closes the serial port
    int exitRequests;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class DisclaimerAnswer : public DisclaimerTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DisclaimerAnswer, EndsTheWindowWithItsOutcomeAndStoresOnlyAnAcceptance)
{
    const AnswerCase& c = GetParam();
    QPointer<ASISForm> form = showForm();
    c.answer(form);

    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0], c.outcome);
    EXPECT_FALSE(ASISForm::isLoaded());
    runDeferredDeletes();
    EXPECT_TRUE(form.isNull()) << "the window is released";

    EXPECT_EQ(port.isOpen(), !c.portClosed);
    EXPECT_EQ(exitRequests, c.exitRequests);
    EXPECT_EQ(storedOnDisk(), c.onDisk);
    EXPECT_EQ(Disclaimer::acceptanceNeeded(), c.onDisk != QStringLiteral("YES"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DisclaimerAnswer,
    ::testing::Values(
        AnswerCase{"AcceptButtonSavesYesAtOnce",
                   [](ASISForm* f) { QTest::mouseClick(child<QPushButton>(f, "AcceptButton"), Qt::LeftButton); },
                   Outcome::Accepted, QStringLiteral("YES"), false, 0},
        AnswerCase{"EnterIsTheDefaultButtonAccept", [](ASISForm* f) { QTest::keyClick(f, Qt::Key_Return); },
                   Outcome::Accepted, QStringLiteral("YES"), false, 0},
        AnswerCase{"EnterWhileReadingTheTextAccepts",
                   [](ASISForm* f) {
                       auto* text = child<QPlainTextEdit>(f, "DisclaimerTextBox");
                       text->setFocus();
                       QTest::keyClick(text, Qt::Key_Return);
                   },
                   Outcome::Accepted, QStringLiteral("YES"), false, 0},
        AnswerCase{"RefuseButtonWithExitConfirmedStoresNothing",
                   [](ASISForm* f) { QTest::mouseClick(child<QPushButton>(f, "Command1"), Qt::LeftButton); },
                   Outcome::Refused, QStringLiteral("NO"), true, 1},
        AnswerCase{"EscIsTheCancelButtonRefuse", [](ASISForm* f) { QTest::keyClick(f, Qt::Key_Escape); },
                   Outcome::Refused, QStringLiteral("NO"), true, 1},
        AnswerCase{"CloseBoxNeitherAcceptsNorRefuses", [](ASISForm* f) { f->close(); },
                   Outcome::ClosedByCloseBox, QStringLiteral("NO"), false, 0},
        // The desktop's close box reaches the window as a close event of its
        // window-system window, not through QWidget::close().
        AnswerCase{"CloseBoxOfTheDesktopNeitherAcceptsNorRefuses",
                   [](ASISForm* f) {
                       QCloseEvent close;
                       QCoreApplication::sendEvent(f->windowHandle(), &close);
                   },
                   Outcome::ClosedByCloseBox, QStringLiteral("NO"), false, 0},
        AnswerCase{"CloseEventToTheDialogNeitherAcceptsNorRefuses",
                   [](ASISForm* f) {
                       QCloseEvent close;
                       QCoreApplication::sendEvent(f, &close);
                   },
                   Outcome::ClosedByCloseBox, QStringLiteral("NO"), false, 0}),
    [](const ::testing::TestParamInfo<AnswerCase>& row) { return std::string(row.param.name); });

TEST_F(DisclaimerTest, RefusalWhoseExitIsNotConfirmedKeepsTheWindowForAnotherAnswer)
{
    exitConfirmed = false;
    ASISForm* form = showForm();
    QTest::mouseClick(child<QPushButton>(form, "Command1"), Qt::LeftButton);

    EXPECT_EQ(exitRequests, 1);
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(outcomes.empty());
    ASSERT_TRUE(ASISForm::isLoaded());
    EXPECT_TRUE(form->isVisible());

    QTest::mouseClick(child<QPushButton>(form, "AcceptButton"), Qt::LeftButton);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0], Outcome::Accepted);
    EXPECT_EQ(storedOnDisk(), QStringLiteral("YES"));
}

TEST_F(DisclaimerTest, RefusalWhoseExitUnloadsEveryWindowDoesNotTouchTheReleasedWindow)
{
    ASISForm* form = showForm();
    // The unload handler of the main window unloads every window, this one too.
    form->unloadMainWindow = [] {
        ASISForm::unload();
        return true;
    };
    QTest::mouseClick(child<QPushButton>(form, "Command1"), Qt::LeftButton);
    EXPECT_FALSE(ASISForm::isLoaded());
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(DisclaimerTest, CloseBoxLeavesTheDisclaimerDueAgainAtTheNextStart)
{
    showForm()->close();
    ASSERT_EQ(outcomes.size(), 1u);
    // The next start reads the file afresh and asks again.
    FileHandling::resetIniState();
    FileHandling::ReadIniFile();
    EXPECT_TRUE(Disclaimer::acceptanceNeeded());
    ASISForm* again = showForm();
    EXPECT_TRUE(again->isVisible());
}

struct StoredCase {
    const char* name;
    std::optional<QByteArray> value; // nullopt: key absent from the file
    bool needed;
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class AcceptanceNeeded : public DisclaimerTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(AcceptanceNeeded, ComparesTheStoredValueWithYesIgnoringCase)
{
    const StoredCase& c = GetParam();
    QByteArray file = "[COM port]\r\n1\r\n";
    if (c.value)
        file += "[AS IS Accepted?]\r\n" + *c.value + "\r\n";
    data.write(QStringLiteral("Kestrova.ini"), file);
    FileHandling::resetIniState();
    FileHandling::ReadIniFile();
    EXPECT_EQ(Disclaimer::acceptanceNeeded(), c.needed);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AcceptanceNeeded,
    ::testing::Values(StoredCase{"UpperYes", QByteArray("YES"), false},
                      StoredCase{"LowerYes", QByteArray("yes"), false},
                      StoredCase{"MixedYes", QByteArray("Yes"), false},
                      StoredCase{"No", QByteArray("NO"), true},
                      StoredCase{"Empty", QByteArray(""), true},
                      StoredCase{"OnlyExactlyYes", QByteArray("YES PLEASE"), true},
                      StoredCase{"KeyMissing", std::nullopt, true}),
    [](const ::testing::TestParamInfo<StoredCase>& row) { return std::string(row.param.name); });

} // namespace
