/*
 * Checks how operator text is printed and saved through CommonDialogs, and how fetched text is
 * printed through Module1 and the reply dispatcher. The PrintTest cases script a fake printer, run
 * one routine, and then read the recorded jobs, the queued texts and the message boxes. The
 * QtPcPrinterPdf cases use the real printer class and look into the PDF files it writes. The save
 * cases let the routine open its dialog first, then accept it from the test and read the written
 * file back.
 */
#include "ViewsFixture.h"

#include "link/ReplyDispatch.h"
#include "platform/ui/PcPrinter.h"
#include "support/Widgets.h"
#include "views/PrintLayout.h"
#include "views/ui/CommonDialogs.h"
#include "views/ui/ViewsHandlers.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QWidget>

namespace {

using views_testing::ViewsTest;

// gtest builds a new fixture object for each test, so recorded jobs and scripted dialog answers do
// not carry over from one test to the next.
class PrintTest : public ViewsTest {
protected:
    testing_support::FakePcPrinter printer;
    QWidget owner;
};

TEST_F(PrintTest, PcPrintHasTheMarginsAndTheChosenSettings)
{
    setSetting(QStringLiteral("Settings"), PrintLayout::kTopMargin, QStringLiteral("2"));
    setSetting(QStringLiteral("Settings"), PrintLayout::kLeftMargin, QStringLiteral("4"));
    const platform::PrintSettings chosen {2, 2, 2};
    printer.acceptDialog(QString(), chosen);
    CommonDialogs::PrintText(&owner, QStringLiteral("A\r\nB"), 0);
    ASSERT_EQ(printer.jobs.size(), 1);
    const platform::PrintJob& job = printer.jobs.first();
    // The top margin of 2 shows as three empty lines, one more than the setting, and the left
    // margin of 4 as four blanks before each line of the text.
    EXPECT_EQ(job.lines, (QStringList {QString(), QString(), QString(), QStringLiteral("    A"), QStringLiteral("    B")}));
    EXPECT_EQ(job.fontFamily, QStringLiteral("Courier"));
    EXPECT_EQ(job.pointSize, 10.0);
    EXPECT_EQ(printer.applied, chosen);
}

// The printer chosen in the dialog (named in other capitals) becomes the
// current one for the rest of the run, automatic prints included.
TEST_F(PrintTest, PrinterChosenInTheDialogStaysCurrent)
{
    printer.installed = {QStringLiteral("Office Laser"), QStringLiteral("Bridge Printer")};
    printer.acceptDialog(QStringLiteral("BRIDGE PRINTER"), {});
    CommonDialogs::PrintText(&owner, QStringLiteral("x"), 0);
    EXPECT_EQ(printer.current, QStringLiteral("Bridge Printer"));
}

TEST_F(PrintTest, CancelledDialogPrintsNothingAndSaysNothing)
{
    printer.cancelDialog();
    CommonDialogs::PrintText(&owner, QStringLiteral("x"), 0);
    EXPECT_TRUE(printer.jobs.isEmpty());
    EXPECT_TRUE(queuedTexts().isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Only a dialog that cannot print to a file leaves nothing to print on.
TEST_F(PrintTest, NoPrinterInstalledIsToldAndNoDialogShown)
{
    printer.installed.clear();
    printer.current.clear();
    printer.filePrinter = false;
    CommonDialogs::PrintText(&owner, QStringLiteral("x"), 0);
    EXPECT_EQ(printer.dialogsShown, 0);
    EXPECT_EQ(queuedTexts(),
              QStringList {QStringLiteral("No PC printers available. Please add printer in the system's printer settings.")});
}

// With no printer installed the dialog is still offered, for its PDF file.
TEST_F(PrintTest, NoPrinterInstalledStillPrintsToTheDialogsFile)
{
    printer.installed.clear();
    printer.current.clear();
    printer.acceptDialog(QString(), {});
    CommonDialogs::PrintText(&owner, QStringLiteral("to a file"), 0);
    EXPECT_EQ(printer.dialogsShown, 1);
    ASSERT_EQ(printer.jobs.size(), 1);
    // This test stores no left margin, and the line is expected with five blanks in front.
    // contains() leaves open how many empty lines stand above it.
    EXPECT_TRUE(printer.jobs.first().lines.contains(QStringLiteral("     to a file")))
        << printer.jobs.first().lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(queuedTexts().isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(PrintTest, FailedPrintIsTold)
{
    printer.fail = true;
    CommonDialogs::PrintText(&owner, QStringLiteral("x"), 0);
    EXPECT_EQ(queuedTexts(),
              QStringList {QStringLiteral("Error occurred when printing. The text might not have been printed")});
}

TEST_F(PrintTest, TransceiverPrinterQueuesInsteadOfTheDialog)
{
    setSetting(QStringLiteral("Settings"), PrintLayout::kUseMesPrinter, QStringLiteral("True"));
    CommonDialogs::PrintText(&owner, QStringLiteral("print me"), 0);
    EXPECT_EQ(printer.dialogsShown, 0);
    // The number after -b is the byte count of the text: "print me" has 8 characters. The text
    // itself is not part of the command; it waits in gPrintUploadTexts for the upload.
    EXPECT_TRUE(Module1::gCommandQueue.contains(QStringLiteral("tr kestprnt.txt -b 8\r\nprint kestprnt.txt -d")));
    EXPECT_EQ(Module1::gPrintUploadTexts, QStringList {QStringLiteral("print me")});
}

// Only the "type " reply of a report file loses its first line (the echo);
// every other caller's text prints whole.
struct FetchedCase {
    const char* name;
    // True sends the text through the reply dispatcher, false hands it straight to
    // Print_Fetched_File.
    bool viaTypeReply;
    const char* text;
    // The expected lines of the job, beginning with the empty line that comes before the text.
    QStringList printed;
};

class FetchedPrint : public PrintTest, public ::testing::WithParamInterface<FetchedCase> {};

TEST_P(FetchedPrint, PrintsOnTheCurrentPrinterWithoutDialog)
{
    const FetchedCase& c = GetParam();
    if (c.viaTypeReply) {
        // Only this path goes through the dispatcher, so only here are the handlers registered,
        // and that has to happen before Dispatch() looks for one.
        ViewsHandlers::registerHandlers();
        ReplyDispatch::Dispatch(QString::fromLatin1(c.text));
    } else {
        Module1::Print_Fetched_File(QString::fromLatin1(c.text));
    }
    EXPECT_EQ(printer.dialogsShown, 0);
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.jobs.first().lines, c.printed);
    EXPECT_EQ(printer.jobs.first().fontFamily, QStringLiteral("Courier New"));
    // There are 1440 twips to an inch, so 720 is a margin of half an inch at the left and at the
    // top.
    EXPECT_EQ(printer.jobs.first().leftTwips, 720);
    EXPECT_EQ(printer.jobs.first().topTwips, 720);
}

// In the first row the reply has three lines, "type R1.TXT", "Report line" and ": ". The first is
// dropped and the closing ": " is still printed. The other rows take the direct path and keep
// their first line, even when it is the only one.
INSTANTIATE_TEST_SUITE_P(
    Callers, FetchedPrint,
    ::testing::Values(
        FetchedCase {"TypeReplyLosesItsEcho", true, "type R1.TXT\r\nReport line\r\n: ",
                     {QString(), QStringLiteral("Report line"), QStringLiteral(": ")}},
        FetchedCase {"MessageKeepsItsFirstLine", false, "Header\r\nBody",
                     {QString(), QStringLiteral("Header"), QStringLiteral("Body")}},
        FetchedCase {"OneLine", false, "Body", {QString(), QStringLiteral("Body")}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PrintTest, FailedFetchedPrintIsTold)
{
    printer.fail = true;
    Module1::Print_Fetched_File(QStringLiteral("x"));
    const QStringList texts = queuedTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("(Print_Fetched_File) Error '482': Printer jammed.")));
}

// The system printer printing to PDF: a text longer than a page goes on over
// several pages, lines never wrapped.
TEST(QtPcPrinterPdf, LongTextContinuesOnFurtherPages)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    qputenv("KESTROVA_PRINT_PDF", pdf.toLocal8Bit());
    platform::QtPcPrinter printer;
    platform::PrintJob job;
    job.fontFamily = QStringLiteral("Courier New");
    for (int i = 0; i < 200; ++i)
        job.lines << QStringLiteral("Line %1 ").arg(i) + QString(150, QLatin1Char('x'));
    QString error;
    const bool printed = printer.print(job, &error);
    // The variable is taken away before the first assertion, because a failing ASSERT leaves the
    // test at once and later tests would then still print into this file.
    qunsetenv("KESTROVA_PRINT_PDF");
    ASSERT_TRUE(printed) << error.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A PDF also holds a "/Type /Pages" node for the page tree. Counting only "/Page" followed by
    // a line end or a blank keeps that node out of the number of pages.
    EXPECT_GE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3);
}

// The print dialog's own PDF file printer takes the job, with or without a
// printer installed.
TEST(QtPcPrinterPdf, FileChosenInTheDialogTakesTheJob)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chosen.pdf"));
    platform::QtPcPrinter printer;
    ASSERT_TRUE(printer.offersFilePrinter());
    QWidget owner;
    bool accepted = false;
    // The answer comes through the callback and not as a return value, so the dialog is still open
    // after this call and can be found below its owner and filled in.
    printer.askSettings(&owner, [&accepted](bool ok, const QString&, const platform::PrintSettings&) { accepted = ok; });
    auto* dialog = owner.findChild<QPrintDialog*>();
    ASSERT_NE(dialog, nullptr);
    // These object names belong to the inside of Qt's own print dialog and are no public
    // interface. The assertions stop the test here should they not be found.
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(printers, nullptr);
    ASSERT_NE(fileName, nullptr);
    // The file printer is the list's last entry.
    printers->setCurrentIndex(printers->count() - 1);
    fileName->setText(pdf);
    dialog->accept();
    ASSERT_TRUE(accepted);
    platform::PrintJob job;
    job.fontFamily = QStringLiteral("Courier New");
    job.lines << QStringLiteral("Noon position");
    QString error;
    ASSERT_TRUE(printer.print(job, &error)) << error.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray printed = file.readAll();
    EXPECT_TRUE(printed.startsWith("%PDF"));
    // open() fails on a file that is already open, and opening it again also starts the second
    // reading at the beginning.
    file.close();
    // A later print without the dialog (a fetched message) leaves the chosen
    // file as it is, whether or not a printer takes it instead.
    job.lines = QStringList {QStringLiteral("Fetched message"), QStringLiteral("second page?")};
    // The result is ignored on purpose: without an installed printer this print may fail, and only
    // the bytes of the chosen file matter.
    printer.print(job, &error);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), printed);
}

TEST(Paginate, CutsIntoPagesOfWholeLines)
{
    const QStringList lines {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                             QStringLiteral("5")};
    // Five lines at two a page give pages of 2, 2 and 1 lines; the last page stays short and is
    // not filled up.
    const QList<QStringList> pages = platform::paginate(lines, 2);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[2], QStringList {QStringLiteral("5")});
    EXPECT_EQ(platform::linesPerPage(100, 10, 20), 4);
}

class SaveTest : public ViewsTest {
protected:
    // The save dialog the routine opened, answered with `name` in `folder`.
    void answerSaveDialog(const QString& path)
    {
        auto* dialog = owner.findChild<QFileDialog*>(QStringLiteral("SaveToFileDialog"));
        // An ASSERT inside a helper ends only the helper, so the calling test goes on and fails at
        // its own checks.
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(path);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
        testsupport::runDeferredDeletes();
    }
    QWidget owner;
};

TEST_F(SaveTest, WritesTheTextAndALineEnd)
{
    CommonDialogs::SaveToFile(&owner, QStringLiteral("abc"), QStringLiteral("Editor.txt"), QStringLiteral("Save"),
                              data.path());
    answerSaveDialog(data.file(QStringLiteral("Editor.txt")));
    EXPECT_EQ(data.read(QStringLiteral("Editor.txt")), QByteArray("abc\r\n"));
}

TEST_F(SaveTest, FailureIsToldWithTheFileAdvice)
{
    CommonDialogs::SaveToFile(&owner, QStringLiteral("abc"), QStringLiteral("x.txt"), QStringLiteral("Save"),
                              data.path());
    // The folder does not exist, so the file cannot be opened for writing and the error has to
    // come from the routine.
    answerSaveDialog(data.file(QStringLiteral("no such folder/x.txt")));
    const QStringList shown = boxes.texts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("(CommonDialogs.SaveToFile) Error '75': ")));
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Could not open the file"))) << shown.first().toStdString();
}

} // namespace
