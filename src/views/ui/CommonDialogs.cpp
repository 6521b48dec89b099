/*
 * Carries out saving and printing for the rest of the program and reports what went wrong. Saving
 * and the PC print each open a dialog and return; a callback holding its own copy of the text does
 * the work once the operator has answered. PrintText tries the transceiver's printer first and
 * goes on to the PC printer only when that one is not in use. The PC printer is one shared object,
 * so a printer chosen through PrintText also serves a later Print_Fetched_File.
 */
#include "views/ui/CommonDialogs.h"

#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines_Settings.h"
#include "platform/MessageBoxes.h"
#include "platform/TextCodec.h"
#include "platform/ui/PcPrinter.h"
#include "views/MessageText.h"
#include "views/PrintLayout.h"

#include <QDir>
#include <QFileDialog>

namespace CommonDialogs {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The classic numbers of the failures the boxes name.
constexpr int kFileAccessError = 75;
// Also used by Print_Fetched_File outside this namespace, which works because both stand in the
// same source file.
constexpr int kPrinterError = 482;

enum class SaveResult { Saved, DiskFull, Failed };

// Fills description only for Failed; a full disk is told apart first because it gets a box of its
// own.
SaveResult writeText(const QString& path, const QString& text, QString& description)
{
    // The CR LF is added even when the text already ends with one.
    const MessageText::Written written = MessageText::writeReplacing(path, platform::toWindows1252(text + kCrLf));
    if (written.noRoom)
        return SaveResult::DiskFull;
    if (!written.saved) {
        description = written.description;
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

QString setting(const QString& key, const QString& fallback)
{
    return UsefullRoutines::GetSettingEx(Definitions::gProductName, QStringLiteral("Settings"), key, fallback);
}

void printOnPc(const QString& text, const QString& chosen, const platform::PrintSettings& chosenSettings)
{
    platform::PcPrinter& printer = platform::pcPrinter();
    // Names are compared without regard to case, but the printer is set by its installed spelling.
    // If no installed name matches, the current printer stays and the job goes there.
    if (chosen.toUpper() != printer.currentPrinter().toUpper()) {
        QString match;
        for (const QString& name : printer.installedPrinters()) {
            if (name.toUpper() == chosen.toUpper())
                match = name;
        }
        if (!match.isEmpty())
            printer.setCurrentPrinter(match);
    }
    printer.applySettings(chosenSettings);
    platform::PrintJob job;
    job.jobName = Definitions::gProductName;
    job.fontFamily = QStringLiteral("Courier");
    job.pointSize = 10;
    // With the defaults "3" and "5" the job starts with 1 + 3 = 4 empty lines, and each text line
    // is moved in by five blanks.
    job.lines = PrintLayout::pcPrintLines(text, PrintLayout::marginValue(setting(PrintLayout::kTopMargin, "3")),
                                          PrintLayout::marginValue(setting(PrintLayout::kLeftMargin, "5")));
    if (!printer.print(job))
        Module1::QueueMessageBox(QStringLiteral("Error occurred when printing. The text might not have been printed"),
                                 QStringLiteral("Error"));
}

} // namespace

void SaveToFile(QWidget* frm, const QString& text, const QString& defaultName, const QString& title,
                const QString& initialDir)
{
    const QString folder = initialDir.isEmpty() ? Module1::gSavedFilesDir : initialDir;
    // Allocated with new because it outlives this function; WA_DeleteOnClose frees it when it
    // closes.
    auto* dialog = new QFileDialog(frm, title, QDir(folder).filePath(defaultName),
                                   QStringLiteral("Text Files (*.txt);;All Files (*.*)"));
    dialog->setObjectName(QStringLiteral("SaveToFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Cancelling emits no fileSelected, so nothing is written then. The dialog is also the
    // connection's context, so the callback cannot run after it is gone.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [frm, text](const QString& chosen) {
        const QString path = chosen.trimmed();
        if (path.isEmpty())
            return;
        QString description;
        switch (writeText(path, text, description)) {
        case SaveResult::Saved:
            break;
        case SaveResult::DiskFull:
            Module1::QueueMessageBox(QStringLiteral("(CommonDialogs.SaveToFile) Error: Not enough disk space.") + kCrLf
                                         + QStringLiteral("Due to this error, the text can not be saved."),
                                     QStringLiteral("Error"));
            break;
        case SaveResult::Failed:
            Q_UNUSED(frm);
            // Only the first literal goes through arg, giving "Error '75': " and the description.
            // The file error text is appended afterwards, so a percent sign in it is left as it
            // is.
            platform::msgBox(QStringLiteral("(CommonDialogs.SaveToFile) Error '%1': %2.").arg(kFileAccessError).arg(description)
                                 + kCrLf + ErrorHandling::GetFileErrorText(kFileAccessError, path),
                             platform::MbOkOnly, QStringLiteral("Error %1").arg(kFileAccessError));
            break;
        }
    });
    // Returns at once; the caller cannot tell from the return whether anything was saved.
    dialog->open();
}

void PrintText(QWidget* frm, const QString& text, int flags)
{
    Q_UNUSED(flags);
    // The return below applies to a refused print as well: it is reported, not passed on to the PC
    // printer.
    if (PrintLayout::useTransceiverPrinter()) {
        if (!PrintLayout::queueTransceiverPrint(text))
            Module1::QueueMessageBox(QStringLiteral("Error occurred when printing. The text might not have been printed"),
                                     QStringLiteral("Error"));
        return;
    }
    platform::PcPrinter& printer = platform::pcPrinter();
    // Without a printer the dialog still prints to a PDF file where it can.
    if (printer.installedPrinters().isEmpty() && !printer.offersFilePrinter()) {
        Module1::QueueMessageBox(QStringLiteral("No PC printers available. Please add printer in the system's printer settings."),
                                 QStringLiteral("Info"));
        return;
    }
    // Declining the dialog prints nothing and shows no box.
    printer.askSettings(frm, [text](bool accepted, const QString& chosen, const platform::PrintSettings& s) {
        if (accepted)
            printOnPc(text, chosen, s);
    });
}

} // namespace CommonDialogs

namespace Module1 {

void Print_Fetched_File(const QString& text)
{
    platform::PrintJob job;
    job.jobName = Definitions::gProductName;
    job.fontFamily = QStringLiteral("Courier New");
    job.pointSize = 10;
    // There are 1440 twips to an inch, so 720 is half an inch. This print is indented by page
    // margins, not by blanks in front of the lines as in printOnPc.
    job.leftTwips = 720;
    job.topTwips = 720;
    job.lines = PrintLayout::fetchedPrintLines(text);
    // Doubles as the outcome: empty at the end means printed. A failure without a description
    // therefore gets a general text below, or it would pass unnoticed.
    QString description;
    // Tested first, so no print is attempted without an installed printer.
    if (platform::pcPrinter().installedPrinters().isEmpty())
        description = QStringLiteral("No printer is installed");
    else if (!platform::pcPrinter().print(job, &description) && description.isEmpty())
        description = QStringLiteral("The printer reported an error");
    if (description.isEmpty())
        return;
    // Queued as a box, since this print runs without a dialog and returns nothing that could tell
    // the caller of the failure.
    QueueMessageBox(QStringLiteral("(Print_Fetched_File) Error '%1': %2.").arg(CommonDialogs::kPrinterError).arg(description)
                        + QStringLiteral("\r\nDue to this error, the EGC message might not be sent to the printer."),
                    QStringLiteral("Error %1").arg(CommonDialogs::kPrinterError));
}

} // namespace Module1
