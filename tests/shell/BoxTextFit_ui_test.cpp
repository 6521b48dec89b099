// The about box and the exit boxes, shown as the operator sees them: every
// label is as large as its text in this platform's fonts, so no line is cut
// and no line written as one is broken again.
#include "core/Definitions.h"
#include "core/Definitions_Version.h"
#include "core/ui/PleaseWait.h"
#include "platform/MessageBoxes.h"
#include "platform/ui/QtMessageBoxes.h"
#include "shell/StartupSteps.h"
#include "shell/ui/AboutQuorin.h"
#include "shell/ui/SystemSummaryBox.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using testsupport::runDeferredDeletes;

// Each label of `box` that shows text has room for it in this platform's
// fonts once the box is up: every line the text writes fits the label's
// width (a label that may wrap words does not break it again), and all of
// them its height.
void expectLabelsFitTheirText(QWidget* box)
{
    box->show();
    QApplication::processEvents();
    int checked = 0;
    for (const QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        ++checked;
        const int margin = label->margin();
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        const QFontMetrics metrics = label->fontMetrics();
        const QStringList lines = label->text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        const std::string what = label->objectName().toStdString() + ": \"" + label->text().toStdString() + "\"";
        EXPECT_LE(widest, room.width()) << what;
        EXPECT_LE(int(lines.size()) * metrics.height(), room.height()) << what;
    }
    EXPECT_GT(checked, 0);
}

class BoxTextFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Definitions::SetVersionFromResource();
    }
    void TearDown() override
    {
        AboutQuorin::unload();
        PleaseWait::unload();
        runDeferredDeletes();
    }
};

TEST_F(BoxTextFitTest, AboutBoxShowsEveryLineWhole)
{
    AboutQuorin* box = AboutQuorin::form();
    expectLabelsFitTheirText(box);
}

struct ClosingCase {
    const char* name;
    bool processingEgcs;
    bool processingMsgs;
};
void PrintTo(const ClosingCase& c, std::ostream* os) { *os << c.name; }

class ClosingBoxFit : public BoxTextFitTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingBoxFit, ShowsItsTextWhole)
{
    PleaseWait* box = PleaseWait::form();
    box->Label1()->setText(StartupSteps::closingBusyText(GetParam().processingEgcs, GetParam().processingMsgs));
    expectLabelsFitTheirText(box);
}

INSTANTIATE_TEST_SUITE_P(Transfers, ClosingBoxFit,
                         ::testing::Values(ClosingCase {"Idle", false, false},
                                           ClosingCase {"DownloadingEgcsWasCut", true, false},
                                           ClosingCase {"DownloadingMessagesWasCut", false, true}),
                         [](const auto& row) { return std::string(row.param.name); });

struct ExitQuestionCase {
    const char* name;
    qint32 solasType;
};
void PrintTo(const ExitQuestionCase& c, std::ostream* os) { *os << c.name; }

class ExitQuestionFit : public BoxTextFitTest, public ::testing::WithParamInterface<ExitQuestionCase> {};

TEST_P(ExitQuestionFit, ShowsEveryWrittenLineOnOneLine)
{
    platform::QtMessageBoxes boxes;
    bool seen = false;
    // The question waits for an answer: it is looked at once it is up, then answered.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen = true;
            expectLabelsFitTheirText(box);
        }
        if (modal)
            modal->close();
    });
    boxes.show(StartupSteps::exitConfirmationText(GetParam().solasType), platform::MbYesNo,
               StartupSteps::exitConfirmationCaption(GetParam().solasType));
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(SolasTypes, ExitQuestionFit,
                         ::testing::Values(ExitQuestionCase {"NonSolas", 0},
                                           ExitQuestionCase {"SolasWithoutDisplayWasBrokenUnevenly", 2}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
