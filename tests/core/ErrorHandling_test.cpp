/*
 * Checks how failures are turned into numbers and texts for the user. A failed QFile becomes a
 * number, the number gives a description and, for some file errors, advice, and these are joined
 * into one text that is either shown in a box or put into the error queue. Disk-full errors and
 * ERROR lines in transceiver replies have forms of their own. ScriptedMessageBoxes records the
 * boxes, so it has to exist before the call under test.
 */
#include "core/ErrorHandling.h"
#include "core/MessageQueue.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using testing_support::DataFolderTest;
using testing_support::ScriptedMessageBoxes;

namespace {

const QString kOpenAdvice = QStringLiteral(
    "Please make sure you have write access to this directory and file, and that the file is not opened by "
    "another process.");

// --- File-error advice --------------------------------------------------------

struct AdviceCase {
    const char* name;
    int number;
    // Whole advice, or an empty string where the number has none.
    QString expected;
};

class FileErrorTextTest : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(FileErrorTextTest, AdviceDependsOnTheNumber)
{
    EXPECT_EQ(ErrorHandling::GetFileErrorText(GetParam().number, QStringLiteral("a.txt")), GetParam().expected);
}

// Shared by errors 70, 75 and 76. Globals of one file are initialised from top to bottom, so this
// has to stay below kOpenAdvice, which it is built from.
const QString kOpenText = QStringLiteral("Could not open the file 'a.txt'.\r\n") + kOpenAdvice;

// Only a full disk and the three access errors give advice. For any other number in the table, 53
// for a missing file included, the result is empty, and the standard box then has nothing to add
// after its first line.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FileErrorTextTest,
    ::testing::Values(
        AdviceCase{"DiskFull", 61,
                   QStringLiteral("Could not save the file 'a.txt'.\r\n"
                                  "Message not saved due to very low disk space. Information was lost. \r\n"
                                  "Please provide more space on the disk drive immediately by removing unused "
                                  "files.")},
        AdviceCase{"PermissionDenied", 70, kOpenText}, AdviceCase{"PathFileAccess", 75, kOpenText},
        AdviceCase{"PathNotFound", 76, kOpenText}, AdviceCase{"FileNotFoundHasNoAdvice", 53, QString()},
        AdviceCase{"NoError", 0, QString()}, AdviceCase{"DeviceIoHasNoAdvice", 57, QString()}),
    [](const auto& row) { return std::string(row.param.name); });

// --- The standard error box ---------------------------------------------------

struct BoxCase {
    const char* name;
    const char* procedure;
    int number;
    const char* description;
    // Empty when the caller does not know the file. The advice then names '<Unknown file name>'.
    QString fileName;
    // Optional last sentence, added after the line break that ends the text before it.
    QString closing;
    QString expectedText;
};

// The fixture drops the global state after each test, so that a text left in the error queue
// cannot be counted by the next one.
class ProcedureErrorTest : public ::testing::TestWithParam<BoxCase> {
protected:
    void TearDown() override { Module1::ResetProgramState(); }
};

TEST_P(ProcedureErrorTest, BoxShowsProcedureNumberDescriptionAndAdvice)
{
    const BoxCase& c = GetParam();
    ScriptedMessageBoxes boxes;
    ErrorHandling::ShowProcedureError(QString::fromLatin1(c.procedure), c.number, QString::fromLatin1(c.description),
                                      c.fileName, c.closing);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, c.expectedText);
    // The number appears twice, in the text and in the caption: 76 gives "Error 76".
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Error ") + QString::number(c.number));
    EXPECT_EQ(boxes.shown[0].style, int(platform::MbOkOnly));
}

// Runs over the same rows as the box test, so the shown and the queued text cannot drift apart.
TEST_P(ProcedureErrorTest, OutsideAUserActionTheSameTextIsQueued)
{
    const BoxCase& c = GetParam();
    ScriptedMessageBoxes boxes;
    ErrorHandling::QueueProcedureError(QString::fromLatin1(c.procedure), c.number,
                                       QString::fromLatin1(c.description), c.fileName, c.closing);
    EXPECT_TRUE(boxes.shown.isEmpty());
    // Checked before the text is taken out, so that Dequeue() never runs on an empty queue.
    ASSERT_EQ(Module1::gErrorQueue->Count(), 1);
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(), c.expectedText);
}

// The text is built in steps: "(cEGC.DeleteEGC) Error '76': Path not found.", a line break, then
// the advice for the number, then the closing sentence. Error 13 has neither of the last two and
// so ends with the line break. Error 53 has a file name but no advice, so its file is not
// mentioned and the closing sentence comes right after the break.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ProcedureErrorTest,
    ::testing::Values(
        BoxCase{"FileErrorNamesTheFile", "cEGC.DeleteEGC", 76, "Path not found", QStringLiteral("a.txt"), QString(),
                QStringLiteral("(cEGC.DeleteEGC) Error '76': Path not found.\r\nCould not open the file 'a.txt'.\r\n")
                    + kOpenAdvice},
        BoxCase{"UnknownFileIsSaidSo", "ReadIniFile", 70, "Permission denied", QString(), QString(),
                QStringLiteral("(ReadIniFile) Error '70': Permission denied.\r\n"
                               "Could not open the file '<Unknown file name>'.\r\n")
                    + kOpenAdvice},
        BoxCase{"OtherErrorEndsWithTheLineBreak", "cOutBox.Add", 13, "Type mismatch", QString(), QString(),
                QStringLiteral("(cOutBox.Add) Error '13': Type mismatch.\r\n")},
        BoxCase{"ClosingSentenceFollowsDirectly", "SignatureForm.Save", 53, "File not found",
                QStringLiteral("sig.txt"), QStringLiteral("The signature might not have been saved."),
                QStringLiteral("(SignatureForm.Save) Error '53': File not found.\r\n"
                               "The signature might not have been saved.")}),
    [](const auto& row) { return std::string(row.param.name); });

// Unlike the standard text, this one holds no number and does not end with a line break, so the
// break is added only together with a closing sentence. The number 61 appears in the caption
// alone.
TEST(DiskFullError, HasItsOwnFormWithAnOptionalClosingSentence)
{
    EXPECT_EQ(ErrorHandling::diskFullText(QStringLiteral("cEGC.SaveEGC")),
              QStringLiteral("(cEGC.SaveEGC) Error: Not enough disk space."));

    ScriptedMessageBoxes boxes;
    ErrorHandling::ShowDiskFullError(QStringLiteral("cInbox.Save"), QStringLiteral("The message was not saved."));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("(cInbox.Save) Error: Not enough disk space.\r\nThe message was not saved."));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Error 61"));
}

// --- ERROR lines in transceiver replies ----------------------------------------

struct ReplyCase {
    const char* name;
    QString reply;
    // Expected result of the call, which also tells whether a box must have appeared.
    bool shown;
    QString expectedText;
};

class ReplyErrorTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyErrorTest, ShowsTheWholeErrorLineAndTheLeadText)
{
    ScriptedMessageBoxes boxes;
    const bool result = ErrorHandling::ShowReplyError(GetParam().reply, nullptr, QStringLiteral("Distress Generator"),
                                                      QStringLiteral("Distress generator not updated."));
    EXPECT_EQ(result, GetParam().shown);
    // Without an ERROR line the call must stay silent, and expectedText is not looked at.
    if (!GetParam().shown) {
        EXPECT_TRUE(boxes.shown.isEmpty());
        return;
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetParam().expectedText);
    // The caption is the title passed in, followed by " Error".
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Distress Generator Error"));
    EXPECT_EQ(boxes.shown[0].style, int(platform::MbOkOnly));
}

// Two line breaks leave a blank line between the quoted ERROR line and the caller's own sentence.
const QString kLead = QStringLiteral("\r\n\r\nDistress generator not updated.");

// An ERROR line starts right after a line break, in capitals, and runs to the next break or the
// end of the reply. In "se -g 1", "ERROR 5: a", "ERROR 6: b" the first one is taken, giving "ERROR
// 5: a". A reply that begins with ERROR has no break before it and so does not count, just like
// "No ERROR 1".
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyErrorTest,
    ::testing::Values(
        ReplyCase{"EchoErrorPrompt", QStringLiteral("se -g 1\r\nERROR 120: Not supported\r\n: "), true,
                  QStringLiteral("ERROR 120: Not supported") + kLead},
        ReplyCase{"FirstOfTwoErrorLines", QStringLiteral("se -g 1\r\nERROR 5: a\r\nERROR 6: b\r\n: "), true,
                  QStringLiteral("ERROR 5: a") + kLead},
        ReplyCase{"CutShortAfterTheErrorLine", QStringLiteral("se -g 1\r\nERROR 7: cut"), true,
                  QStringLiteral("ERROR 7: cut") + kLead},
        ReplyCase{"ErrorAtTheVeryStartIsNotALine", QStringLiteral("ERROR 120: x\r\n: "), false, QString()},
        ReplyCase{"LowerCaseIsNoError", QStringLiteral("se -g 1\r\nerror 120\r\n: "), false, QString()},
        ReplyCase{"ErrorInsideALine", QStringLiteral("se -g 1\r\nNo ERROR 1\r\n: "), false, QString()},
        ReplyCase{"CleanReply", QStringLiteral("se -g 1\r\nOK\r\n: "), false, QString()}),
    [](const auto& row) { return std::string(row.param.name); });

// --- Failed file operations to numbers -----------------------------------------

struct FileFailureCase {
    const char* name;
    // Performs a failing operation below `folder` and leaves the QFile in its
    // failed state.
    void (*fail)(QFile& file, const QString& folder);
    // Number expected for the failure; its description is looked up from it and compared as well.
    int number;
    const char* description;
};

// Needs a real folder, because the failures are provoked on disk and not simulated.
class FileErrorNumberTest : public DataFolderTest, public ::testing::WithParamInterface<FileFailureCase> {};

TEST_P(FileErrorNumberTest, RealFailuresMapToTheClassicNumbers)
{
    // Declared here and only lent to the row's function, so that its error state is still there
    // for the mapping.
    QFile file;
    GetParam().fail(file, data.path());
    // If the operation succeeded there would be no error to map, so the test stops with its own
    // message.
    ASSERT_NE(file.error(), QFileDevice::NoError) << "the operation did not fail";
    const int number = ErrorHandling::fileErrorNumber(file);
    EXPECT_EQ(number, GetParam().number) << file.errorString().toStdString();
    EXPECT_EQ(ErrorHandling::errorDescription(number), QString::fromLatin1(GetParam().description));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FileErrorNumberTest,
    ::testing::Values(
        FileFailureCase{"ReadingAMissingFile",
                        [](QFile& f, const QString& dir) {
                            // The folder exists and only the file is missing, which is error 53.
                            f.setFileName(dir + QStringLiteral("/none.txt"));
                            (void)f.open(QIODevice::ReadOnly);
                        },
                        53, "File not found"},
        FileFailureCase{"WritingIntoAMissingFolder",
                        [](QFile& f, const QString& dir) {
                            // Opening for writing would create a missing file, so the missing
                            // folder alone is the cause and the number has to be 76, not 53.
                            f.setFileName(dir + QStringLiteral("/gone/a.txt"));
                            (void)f.open(QIODevice::WriteOnly);
                        },
                        76, "Path not found"},
        FileFailureCase{"OpeningAFolderAsAFile",
                        [](QFile& f, const QString& dir) {
                            // The path exists but is a folder, so opening it for writing fails as
                            // an access error, not as something missing.
                            f.setFileName(dir);
                            (void)f.open(QIODevice::WriteOnly);
                        },
                        75, "Path/File access error"},
        FileFailureCase{"WritingToAFullDisk",
                        [](QFile& f, const QString&) {
                            // On Linux this device can be opened, but every write to it fails for
                            // lack of space, so no disk has to be filled.
                            f.setFileName(QStringLiteral("/dev/full"));
                            // Without buffering the byte goes to the device at once. With it,
                            // write() would succeed and the error would come only at a later
                            // flush.
                            if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                                (void)f.write("x");
                        },
                        61, "Disk full"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
