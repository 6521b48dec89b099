/*
 * Feeds transceiver replies to the handlers and checks the outcome: whether a listed size matches,
 * how the sent-items entry is marked, what the operator is told and which "del" lines are queued.
 * The first tests call the handlers directly; later ones go through ReplyDispatch::Dispatch once
 * the handlers are registered. Results are read from the global queues in Module1 and from
 * recording fakes for the link view and the sent items, so the fixture resets the program state
 * around each test.
 */
#include "core/Definitions.h"
#include "core/MessageQueue.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "messaging/MessagingHandlers.h"
#include "messaging/SentItemsStore.h"
#include "messaging/TransmitReplies.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Must stay above kEcho, which is built from it: constants of one file are initialised from top to
// bottom.
const QString kCrLf = QStringLiteral("\r\n");

// One line of the transceiver's listing: the name in 8.3 columns, the mark,
// the size right-aligned in columns 17 to 21, a date.
QString listingLine(const QString& shownName, const QString& sizeField)
{
    // The columns come out right only for a name of 12 characters and a size field of 5: 12 plus 4
    // blanks puts "  250" in columns 17 to 21.
    return shownName + QStringLiteral("    ") + sizeField + QStringLiteral("  26-12-14 12:00") + kCrLf;
}

struct SizeCase {
    // Becomes part of the test's name, so it must be unique among the rows and hold only letters
    // and digits.
    const char* name;
    QString reply;
    const char* fileName;
    // The size the upload is expected to have, compared with the one in the listing.
    qint32 size;
    bool expected;
};

class UploadSizeCheck : public ::testing::TestWithParam<SizeCase> {};

// The check passes only if a listing line names the file, in either letter case, and the number
// behind it equals the given size.
TEST_P(UploadSizeCheck, ReadsTheSizeBehindTheListedName)
{
    const SizeCase& c = GetParam();
    EXPECT_EQ(Module1::CheckUploadedFileSize(c.reply, QString::fromLatin1(c.fileName), c.size), c.expected);
}

// The echo has the name with a dot, the listing has a blank there. A plain search for the queued
// name would therefore stop at the echo and miss the listing line.
const QString kEcho = QStringLiteral("ls 26121401.out") + kCrLf;

// Rows with size 0 make sure that a size which cannot be read is not taken for 0 and so found
// equal. In the row with the tab, columns 17 to 21 hold "250", the tab and "2": reading must end
// at the tab to give 250.
INSTANTIATE_TEST_SUITE_P(
    Listings, UploadSizeCheck,
    ::testing::Values(
        SizeCase{"SameSize", kEcho + listingLine(QStringLiteral("26121401 OUT"), QStringLiteral("  250")) + ": ",
                 "26121401.out", 250, true},
        SizeCase{"ListedInCapitalsQueuedInSmall",
                 kEcho + listingLine(QStringLiteral("26121401 OUT"), QStringLiteral("    7")) + ": ", "26121401.out", 7,
                 true},
        SizeCase{"ListedInSmallQueuedInCapitals",
                 QStringLiteral("ls 26121401.OUT") + kCrLf
                     + listingLine(QStringLiteral("26121401 out"), QStringLiteral("   12")) + ": ",
                 "26121401.OUT", 12, true},
        SizeCase{"ShortUpload", kEcho + listingLine(QStringLiteral("26121401 OUT"), QStringLiteral("  249")) + ": ",
                 "26121401.out", 250, false},
        SizeCase{"NameOnlyInTheEcho", kEcho + QStringLiteral("File not found") + kCrLf + ": ", "26121401.out", 0,
                 false},
        // A size field that is no plain count shows no size, not 0 or its first digits.
        SizeCase{"SizeFieldNotANumberCountedZero",
                 kEcho + listingLine(QStringLiteral("26121401 OUT"), QStringLiteral("  ---")) + ": ", "26121401.out",
                 0, false},
        // The size is a count up to the first character that is not a digit.
        SizeCase{"SizeWithALetterAfterItsDigits",
                 kEcho + listingLine(QStringLiteral("26121401 OUT"), QStringLiteral("  12x")) + ": ", "26121401.out",
                 12, true},
        SizeCase{"TabAfterTheSizeMarkedEveryMessageFailed",
                 kEcho + QStringLiteral("26121401 OUT    250\t26-12-14 12:00\r\n: "), "26121401.out", 250, true},
        SizeCase{"SizeOnTheNextLineIsNoSize",
                 kEcho + QStringLiteral("26121401 OUT\r\n             250\r\n: "), "26121401.out", 250, false},
        SizeCase{"SizeWithASign",
                 kEcho + listingLine(QStringLiteral("26121401 OUT"), QStringLiteral("  +12")) + ": ", "26121401.out",
                 12, false},
        SizeCase{"SizeEndsTheLine", kEcho + QStringLiteral("26121401 OUT    250\r\n: "), "26121401.out", 250, true},
        SizeCase{"ReplyCutBeforeTheSize", kEcho + QStringLiteral("26121401 OUT  "), "26121401.out", 250, false},
        SizeCase{"NoEchoLineEnd", QStringLiteral("ls 26121401.out"), "26121401.out", 0, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Records what the replies ask of the sent items and tell.
class TransmitReplyTest : public ::testing::Test {
protected:
    // A refused transmission as the sent-items store is told of it.
    struct Update {
        QString intent, file, reference;
    };

    void SetUp() override { Module1::ResetProgramState(); }
    void TearDown() override { Module1::ResetProgramState(); }
    QStringList boxes()
    {
        QStringList texts;
        // Reading empties the queue, so a test can look at its messages only once.
        while (Module1::gErrorQueue->Count() > 0)
            texts << Module1::gErrorQueue->Dequeue().toString();
        return texts;
    }
    QList<Update> recorded() const
    {
        QList<Update> list;
        // The fake keeps each call as one text with its fields joined by "|", such as
        // "transmissionFailed|26121401.out|TX-Error". value() gives an empty string for a field
        // that is not there.
        for (const QString& call : sentItems->calls) {
            const QStringList parts = call.split(QLatin1Char('|'));
            list.append(Update {parts.value(0), parts.value(1), parts.value(2)});
        }
        return list;
    }
    int composerShown() const { return int(view.events.count(QStringLiteral("showComposer"))); }

    testing_support::RecordingLinkView view;
    // Optional, so that a test can remove the fake and install the real store in its place.
    std::optional<testing_support::RecordingSentItems> sentItems {std::in_place};
};

// The second word is the file name, from which the handlers find the entry to mark. It has no line
// end; each reply adds its own.
const QString kTxEcho = QStringLiteral("tx 26121401.out -c 102 -s 0 -t 0 -l 6 -n -v");

struct ErrorCase {
    const char* name;
    QString reply;
    // The whole text of the single message expected, line breaks included.
    QString box;
};

class TransmitError : public TransmitReplyTest, public ::testing::WithParamInterface<ErrorCase> {};

// Whatever the error line holds, the entry is marked failed once, one message is queued and the
// composer is shown once.
TEST_P(TransmitError, MarksTheEntryFailedAndTellsTheOperator)
{
    Module1::HandleTransmitError(GetParam().reply);
    const QList<Update> updates = recorded();
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0].file, QStringLiteral("26121401.out"));
    EXPECT_EQ(updates[0].reference, QStringLiteral("TX-Error"));
    EXPECT_EQ(updates[0].intent, QStringLiteral("transmissionFailed"));
    EXPECT_EQ(boxes(), QStringList{GetParam().box});
    EXPECT_EQ(composerShown(), 1);
}

const QString kFailed = QStringLiteral("Message Transmission failed.\r\n\r\nError ");

// Number 121 puts a hint behind the line break; 105 has none, but the line break stays. If no
// number can be read, because the colon is missing or "error" is in small letters, the message
// still comes, with "0: " and no text.
INSTANTIATE_TEST_SUITE_P(
    Replies, TransmitError,
    ::testing::Values(
        ErrorCase{"MessageSizeOrDnidHint", kTxEcho + kCrLf + QStringLiteral("ERROR 121: Invalid DNID") + kCrLf + ": ",
                  kFailed
                      + QStringLiteral("121: Invalid DNID\r\nPlease check the message size and that the DNID exists "
                                       "in the transceiver.")},
        ErrorCase{"OtherNumberNoHint", kTxEcho + kCrLf + QStringLiteral("ERROR 105: LES not available") + kCrLf + ": ",
                  kFailed + QStringLiteral("105: LES not available\r\n")},
        ErrorCase{"SmallLettersFindNoErrorLine", kTxEcho + kCrLf + QStringLiteral("error in command") + kCrLf + ": ",
                  kFailed + QStringLiteral("0: \r\n")},
        ErrorCase{"NumberWithoutColonGivesZero", kTxEcho + kCrLf + QStringLiteral("ERROR 99") + kCrLf + ": ",
                  kFailed + QStringLiteral("0: \r\n")},
        ErrorCase{"ErrorWithoutText", kTxEcho + kCrLf + QStringLiteral("ERROR 130:") + kCrLf + ": ",
                  kFailed + QStringLiteral("130: \r\n")}),
    [](const auto& row) { return std::string(row.param.name); });

// The first line has no second word, so there is no file whose entry could be marked, and no
// message is queued either. The composer still comes back.
TEST_F(TransmitReplyTest, ReplyOfOneWordOnlyShowsTheComposer)
{
    Module1::HandleTransmitError(QStringLiteral("tx\r\nERROR\r\n"));
    EXPECT_TRUE(recorded().isEmpty());
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(composerShown(), 1);
}

TEST_F(TransmitReplyTest, EgcOnlyTransceiverRefusal)
{
    Module1::HandleTransmitEgcOnlyError(kTxEcho + kCrLf + QStringLiteral("ERROR 250: EGC receiver only") + kCrLf
                                        + ": ");
    const QList<Update> updates = recorded();
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0].file, QStringLiteral("26121401.out"));
    EXPECT_EQ(updates[0].reference, QStringLiteral("EGC only"));
    EXPECT_EQ(updates[0].intent, QStringLiteral("transmissionFailed"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Not allowed to transmit as EGC receiver!")});
    // Unlike after other transmit errors, the composer is not shown again.
    EXPECT_EQ(composerShown(), 0);
}

// Through the link's dispatch, as the pump hands the replies over.
TEST_F(TransmitReplyTest, DispatchSendsEachTxErrorToItsHandler)
{
    // Has to come before the first Dispatch, which finds the handlers through this registration.
    MessagingHandlers::registerHandlers();
    ReplyDispatch::Dispatch(kTxEcho + kCrLf + QStringLiteral("ERROR 250: EGC receiver only") + kCrLf + ": ");
    ReplyDispatch::Dispatch(kTxEcho + kCrLf + QStringLiteral("ERROR 121: Too big") + kCrLf + ": ");
    // An echo without an error line marks nothing, so the count below stays at two.
    ReplyDispatch::Dispatch(kTxEcho + kCrLf + ": ");
    const QList<Update> updates = recorded();
    ASSERT_EQ(updates.size(), 2);
    EXPECT_EQ(updates[0].reference, QStringLiteral("EGC only"));
    EXPECT_EQ(updates[1].reference, QStringLiteral("TX-Error"));
    // The one showing comes from error 121; error 250 adds none.
    EXPECT_EQ(composerShown(), 1);
}

TEST_F(TransmitReplyTest, DispatchDeletesAnUploadListedWithAnotherSize)
{
    // The sizes are checked by the real store, as start-up installs it.
    sentItems.reset();
    SentItemsStore store;
    // Declared after the store, so it is destroyed first and the seam is released while the store
    // still exists.
    Seam<SentItems>::Installation installed {store};
    MessagingHandlers::registerHandlers();
    Module1::AddPendingUpload(QStringLiteral("26121401.out"), 250);
    Module1::AddPendingUpload(QStringLiteral("26121402.out"), 40);
    // The second upload is answered first, so the listing has to be matched by name and not by the
    // order of queueing. Its 40 fits, and it is closed without a message.
    ReplyDispatch::Dispatch(QStringLiteral("ls 26121402.out") + kCrLf
                            + listingLine(QStringLiteral("26121402 OUT"), QStringLiteral("   40")) + ": ");
    // Listed with 100 where 250 was queued: this one is reported and its file deleted.
    ReplyDispatch::Dispatch(kEcho + listingLine(QStringLiteral("26121401 OUT"), QStringLiteral("  100")) + ": ");
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Error: The message '26121401.out' was not sent: the transceiver "
                                                  "did not get all of its text. Please send it again.")});
    // Comparing the whole queue also shows that no "del" was queued for 26121402.out.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("del 26121401.out\r\n"));
    // Both uploads are closed, the matching one and the short one alike.
    EXPECT_FALSE(Module1::IsTransferPending());
}

TEST_F(TransmitReplyTest, DeleteTakesOnlyAPlainName)
{
    // Each of these would change the command: a wildcard reaches other files, a blank or a leading
    // dash brings in an option, a line break starts a second command, and an empty name leaves
    // "del" without a file.
    for (const char* bad : {"*.out", "26121401.out -a", "-r", "a\r\ndel x", ""})
        Module1::QueueDeleteTransceiverFile(QString::fromLatin1(bad));
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    Module1::QueueDeleteTransceiverFile(QStringLiteral("26121401.out"));
    // The same name again is queued again; repeated deletes are not merged.
    Module1::QueueDeleteTransceiverFile(QStringLiteral("26121401.out"));
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("del 26121401.out\r\ndel 26121401.out\r\n"));
}

} // namespace
