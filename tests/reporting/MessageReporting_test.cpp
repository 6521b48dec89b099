// Message position reporting: the "rs" reply, the address-book match and the
// batch that writes the set-up back.
#include "core/FileHandling_DataFolders.h"
#include "reporting/MessageReporting.h"
#include "reporting/ReportingFixture.h"

#include <QDir>

#include <random>

namespace {

using reporting_testing::queuedLines;
using MessageReporting::kFormName;

const QString kCrLf = QStringLiteral("\r\n");

// The option lines as the transceiver writes them: the key, the value padded
// to a column, the closing words.
QString option(const char* key, const char* value, const char* closing)
{
    // The letter after the dash picks the type word: n and v give "num", the others "str". The
    // value is padded to 14 characters, so "7ab3" is followed by ten blanks; a longer value would
    // be kept whole.
    return QString::fromLatin1(key) + QStringLiteral(" (") + QLatin1String(key[1] == 'n' || key[1] == 'v' ? "num" : "str")
        + QStringLiteral(")  value is ") + QString::fromLatin1(value).leftJustified(14, u' ')
        + QString::fromLatin1(closing) + kCrLf;
}

// Builds a full reply: echo, error text, option lines, the Operation line and the prompt. The
// defaults match the values the dispatch test expects; withPin set to false drops the whole -p
// line, not just its value.
QString rsReply(const char* operation = "1", const char* destination = "4412345678", bool withPin = true)
{
    QString r = QStringLiteral("rs") + kCrLf + QStringLiteral("Illegal argument") + kCrLf
        + QStringLiteral("Usage: rs [options]") + kCrLf;
    r += option("-m", "*", "Month");
    r += option("-d", "1,15", "Month day");
    r += option("-w", "*", "Day of week");
    r += option("-h", "0-23", "Hour of day");
    r += option("-u", "0,30", "Minute of day");
    r += option("-n", "1", "No print copy");
    r += option("-v", "0", "Confirmation");
    if (withPin)
        r += option("-p", "7ab3", "PIN code");
    r += option("-a", destination, "Destination Address");
    r += QStringLiteral("Operation ") + QLatin1String(operation) + QStringLiteral(":  message reporting") + kCrLf;
    // The prompt ends the reply with no line break after it.
    return r + QStringLiteral(": ");
}

class MessageReportingTest : public reporting_testing::ReportingTest {
protected:
    void SetUp() override
    {
        ReportingTest::SetUp();
        // Points the program at an address book inside the test's own data folder. The base set-up
        // comes first, and mkpath makes the folder that addressBook() writes into.
        Module1::gAddressBookDir = data.path() + QStringLiteral("/Addressbook/");
        QDir().mkpath(Module1::gAddressBookDir);
    }
    void addressBook(const QStringList& lines)
    {
        data.write(QStringLiteral("Addressbook/address.dat"), (lines.join(kCrLf) + kCrLf).toLatin1());
    }
    // The fake windows store values under "form.control". A control that was never set reads as an
    // empty text, and in checked() as not ticked.
    QString text(const char* control) const { return windows.texts.value(kFormName + u'.' + QLatin1String(control)); }
    bool checked(const char* control) const
    {
        return windows.checked.value(kFormName + u'.' + QLatin1String(control));
    }
};

TEST_F(MessageReportingTest, RequestShowsTheBusyBoxAndQueriesWhenConnected)
{
    Module1::RequestMessageReportingSetup();
    EXPECT_EQ(windows.captions.value(QStringLiteral("WaitForm")), QStringLiteral("Getting Message Reporting Setup..."));
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("WaitForm")});
    EXPECT_EQ(queuedLines(), QStringList{QStringLiteral("rs")});

    // Emptied so that the second half sees only what the request without a connection does: it
    // opens the form directly, with no busy box and no command.
    Module1::gCommandQueue.clear();
    windows.shown.clear();
    Module1::gSession->setMesConnected(false);
    Module1::RequestMessageReportingSetup();
    EXPECT_EQ(windows.shown, QStringList{kFormName});
    EXPECT_TRUE(queuedLines().isEmpty());
}

TEST_F(MessageReportingTest, ReplyFillsTheWindowThroughTheDispatch)
{
    // The reply's destination is 4412345678. Office without its 00 is 44123456788, one digit too
    // long; Owner without its 00 matches; mail matches as it stands and, being later, wins over
    // Owner.
    addressBook({QStringLiteral("Office:Telex:5:0044123456788:01"), QStringLiteral("Owner:Fax:7:004412345678:"),
                 QStringLiteral("mail:Email:8:4412345678:")});
    // Shown beforehand so that the check below proves the reply closes it.
    windows.show(QStringLiteral("WaitForm"));
    ReplyDispatch::Dispatch(rsReply());
    EXPECT_EQ(text("MonthText"), QStringLiteral("*"));
    EXPECT_EQ(text("DayOfMonthText"), QStringLiteral("1,15"));
    EXPECT_EQ(text("DayOfWeekText"), QStringLiteral("*"));
    EXPECT_EQ(text("HourOfDayText"), QStringLiteral("0-23"));
    EXPECT_EQ(text("MinuteOfDayText"), QStringLiteral("0,30"));
    EXPECT_EQ(text("PINCodeText"), QStringLiteral("7ab3"));
    // The ticks come from three places in the reply: -n 1, -v 0 and the digit after "Operation".
    EXPECT_TRUE(checked("NoPrintCopyCheck"));
    EXPECT_FALSE(checked("ConfirmationCheck"));
    EXPECT_TRUE(checked("rsFunctionCheck"));
    // E-mail entries are never offered, though the e-mail line matched last.
    EXPECT_EQ(windows.items.value(kFormName + QStringLiteral(".rsDestinationAddressText")),
              (QStringList{QStringLiteral("Office"), QStringLiteral("Owner")}));
    // The selected name is set as text, so it can be a name that is not in the list of choices.
    EXPECT_EQ(text("rsDestinationAddressText"), QStringLiteral("mail"));
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
    EXPECT_TRUE(windows.isVisible(kFormName));
}

// One reply and what must be read from it. A row expecting false and two empty texts means that
// nothing was taken from the reply.
struct BlockCase {
    const char* name;
    QString reply;
    bool enabled;
    const char* pin;
    const char* month;
};

class RsBlockTest : public testing::TestWithParam<BlockCase> {};

TEST_P(RsBlockTest, ReadsWhatTheBlockHolds)
{
    const BlockCase& c = GetParam();
    // A reply without a usable block gives no Setup; the default one stands in, so those rows are
    // compared in the same way as the others.
    const MessageReporting::Setup s = MessageReporting::parseOptionBlock(c.reply).value_or(MessageReporting::Setup{});
    EXPECT_EQ(s.enabled, c.enabled);
    EXPECT_EQ(s.pin, QString::fromLatin1(c.pin));
    EXPECT_EQ(s.month, QString::fromLatin1(c.month));
}

// The block runs from "Illegal argument" to the "Operation" line and needs both. NoIllegalArgument
// therefore stays disabled despite its "Operation 1", NoOperation loses its month, and the -p 9999
// placed after the Operation line is not read.
INSTANTIATE_TEST_SUITE_P(
    Replies, RsBlockTest,
    testing::Values(BlockCase {"Operation1Enables", rsReply("1"), true, "7ab3", "*"},
                    BlockCase {"Operation0Clears", rsReply("0"), false, "7ab3", "*"},
                    BlockCase {"MissingKeyLeavesItEmpty", rsReply("1", "1", false), true, "", "*"},
                    BlockCase {"NoIllegalArgument", QStringLiteral("rs\r\nOperation 1:\r\n: "), false, "", ""},
                    BlockCase {"NoOperation", QStringLiteral("rs\r\nIllegal argument\r\n-m (str)  value is 1 Month"),
                               false, "", ""},
                    BlockCase {"KeysAfterTheBlockAreIgnored",
                               QStringLiteral("rs\r\nIllegal argument\r\nOperation 1:  x\r\n")
                                   + option("-p", "9999", "PIN code"),
                               true, "", ""}),
    [](const testing::TestParamInfo<BlockCase>& row) { return std::string(row.param.name); });

// An unreadable reply still opens the form, with the PIN box empty, instead of leaving the user
// without a window.
TEST_F(MessageReportingTest, ReplyWithoutTheBlockOpensTheWindowEmpty)
{
    ReplyDispatch::Dispatch(QStringLiteral("rs") + kCrLf + QStringLiteral("garbled") + kCrLf + QStringLiteral(": "));
    EXPECT_TRUE(windows.isVisible(kFormName));
    EXPECT_EQ(text("PINCodeText"), QString());
}

TEST_F(MessageReportingTest, Info999ShowsTheNoticeAndHidesTheMenuItem)
{
    windows.show(QStringLiteral("WaitForm"));
    ReplyDispatch::Dispatch(QStringLiteral("rs") + kCrLf + QStringLiteral("INFO 999: Not supported") + kCrLf
                            + QStringLiteral(": "));
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("NoMsgRepForm")));
    EXPECT_FALSE(windows.isVisible(kFormName));
    // The fallback is true, so a menu item nobody touched counts as visible and the check passes
    // only if the reply really hid it.
    EXPECT_EQ(view.menuVisible.value(QStringLiteral("Message"), true), false);
}

TEST_F(MessageReportingTest, GeneratedRepliesNeverBreakTheParser)
{
    // The last two lines are malformed on purpose: one has only empty fields, the other no
    // separator at all.
    addressBook({QStringLiteral("Owner:Fax:7:004412345678:"), QStringLiteral(":::"), QStringLiteral("x")});
    // Keys, values and end words that can join into whole, broken or repeated blocks. No
    // combination spells "INFO 999", only the near miss "INFO 99". The last two are a control
    // character and a Latin-1 letter.
    const char* const fragments[] = {"Illegal argument", "Operation ", "Operation 1", ":", "\r\n", " ",
                                     "-m (str)  value is ", "-p (str)  value is ", "-n (num)  value is ", "Month",
                                     "Month day", "PIN code", "Destination Address", "-a (str)  value is ",
                                     "4412345678", "INFO 99", "1", "\x02", "\xe9"};
    std::mt19937 rng(20261214);
    for (int i = 0; i < 2000; ++i) {
        QString reply = QStringLiteral("rs\r\n");
        // Between 0 and 29 fragments, so the bare echo is tried as well.
        const int pieces = int(rng() % 30);
        for (int p = 0; p < pieces; ++p)
            reply += QLatin1String(fragments[rng() % std::size(fragments)]);
        ReplyDispatch::Dispatch(reply);
        // Whatever the reply holds, reading it must not queue a command. The fixed seed and the
        // printed reply make a failure repeatable.
        ASSERT_TRUE(Module1::gCommandQueue.isEmpty()) << reply.toStdString();
    }
}

struct MatchCase {
    const char* name;
    QStringList lines;
    const char* number;
    const char* selected;
};

// Needs only a data folder, since destinationsFor gets the folder and the number as arguments and
// the test uses no session or windows.
class AddressMatchTest : public testing_support::DataFolderTest, public testing::WithParamInterface<MatchCase> {};

TEST_P(AddressMatchTest, FindsTheNameOfTheDestinationNumber)
{
    const MatchCase& c = GetParam();
    data.write(QStringLiteral("address.dat"), (c.lines.join(kCrLf) + kCrLf).toLatin1());
    EXPECT_EQ(MessageReporting::destinationsFor(data.path(), QString::fromLatin1(c.number)).selected,
              QString::fromLatin1(c.selected));
}

// A leading 00 in the book is ignored, so 00441234 equals 441234. A single zero is kept, so
// 0441234 does not match. When two lines match, as First and Second do, the later one is selected.
INSTANTIATE_TEST_SUITE_P(
    Book, AddressMatchTest,
    testing::Values(MatchCase {"DoubleZeroPrefix", {QStringLiteral("Owner:Fax:7:00441234:")}, "441234", "Owner"},
                    MatchCase {"WithoutPrefix", {QStringLiteral("Owner:Fax:7:441234:")}, "441234", "Owner"},
                    MatchCase {"SingleZeroIsNoMatch", {QStringLiteral("Owner:Fax:7:0441234:")}, "441234", ""},
                    MatchCase {"LaterLineWins",
                               {QStringLiteral("First:Fax:7:441234:"), QStringLiteral("Second:Telex:5:00441234:")},
                               "441234",
                               "Second"},
                    MatchCase {"NoMatch", {QStringLiteral("Owner:Fax:7:999:")}, "441234", ""}),
    [](const testing::TestParamInfo<MatchCase>& row) { return std::string(row.param.name); });

// A missing address book counts as an empty one, not as an error. The plain TEST can share the
// suite name because the rows above run under "Book/AddressMatchTest".
TEST(AddressMatchTest, NoFileGivesAnEmptyList)
{
    const MessageReporting::Destinations d = MessageReporting::destinationsFor(QStringLiteral("/nonexistent/"), {});
    EXPECT_TRUE(d.names.isEmpty());
    EXPECT_TRUE(d.selected.isEmpty());
}

// bookLine is the only line in the address book, and lastLine is the fifth line of the batch, the
// one that depends on the address type, its format and the enabled flag.
struct BatchCase {
    const char* name;
    const char* bookLine;
    const char* destination;
    bool enabled;
    QStringList les;
    const char* lastLine;
};

class BatchTest : public testing_support::DataFolderTest, public testing::WithParamInterface<BatchCase> {};

TEST_P(BatchTest, FifthLineByTypeAndFormat)
{
    const BatchCase& c = GetParam();
    data.write(QStringLiteral("address.dat"), QByteArray(c.bookLine) + "\r\n");
    // The other fields keep their defaults, so this also shows that the default values are
    // accepted and not refused.
    MessageReporting::Entry e;
    e.setup.enabled = c.enabled;
    e.destination = QString::fromLatin1(c.destination);
    const MessageReporting::Batch b = MessageReporting::buildBatch(e, data.path(), c.les);
    ASSERT_TRUE(b.refusal.isEmpty()) << qPrintable(b.refusal);
    // Index 4 is the fifth line. With a shorter batch, value() gives an empty string, so the test
    // fails on the comparison and not on a bad index.
    EXPECT_EQ(b.text.split(kCrLf).value(4), QString::fromLatin1(c.lastLine));
}

// These go behind "-f 1" in this order when reporting is enabled; a disabled batch ends in "-f 0"
// and leaves them out.
const QStringList kLes {QStringLiteral("102"), QStringLiteral("210"), QStringLiteral("305"), QStringLiteral("101")};

// The type sets -t and, for some types, -e: T30 for Fax, V22B for PSTN, the number itself for SAC
// and DNID. The format sets -l: 5 gives 6, 7 gives 0, 8 gives 7, and 9 leaves the option out.
// Leading zeros go, as in 0045123 to 45123 and 012345 to 12345. An empty station leaves two blanks
// in a row, so the later ones keep their places.
INSTANTIATE_TEST_SUITE_P(
    Lines, BatchTest,
    testing::Values(
        BatchCase {"Fax7Enabled", "Owner:Fax:7:00441234567:", "Owner", true, kLes,
                   "rs -e T30 -t 1 -l 0 -a 441234567 -f 1 102 210 305 101"},
        BatchCase {"Pstn5Disabled", "Modem:PSTN:5:4755:", "Modem", false, kLes, "rs -e V22B -t 1 -l 6 -a 4755 -f 0"},
        BatchCase {"Sac8", "Help:SAC:8:38:", "Help", false, kLes, "rs -e 38 -t 6 -l 7 -a 38 -f 0"},
        BatchCase {"Dnid", "Fleet:DNID:5:012345:1", "Fleet", false, kLes, "rs -e 12345 -t 5 -l 6 -a 12345 -f 0"},
        BatchCase {"TelexOtherFormat", "Office:Telex:9:0045123:", "Office", false, kLes, "rs -t 0 -a 45123 -f 0"},
        BatchCase {"InmC", "Ship:InmC:5:423456789:", "Ship", false, kLes, "rs -t 0 -l 6 -a 423456789 -f 0"},
        BatchCase {"X25", "Net:X25:8:3110:", "Net", false, kLes, "rs -t 3 -l 7 -a 3110 -f 0"},
        BatchCase {"NameInAnotherCase", "Owner:Fax:7:441:", "OWNER", false, kLes, "rs -e T30 -t 1 -l 0 -a 441 -f 0"},
        BatchCase {"MissingDefaultLesLeavesAnEmptyPlace", "Owner:Fax:7:441:", "Owner", true,
                   {QStringLiteral("102"), QString(), QStringLiteral("305"), QStringLiteral("101")},
                   "rs -e T30 -t 1 -l 0 -a 441 -f 1 102  305 101"}),
    [](const testing::TestParamInfo<BatchCase>& row) { return std::string(row.param.name); });

TEST_F(MessageReportingTest, BatchLinesOneToFourAndTheLaterBookLine)
{
    // Both lines carry the same name. The later one decides type, format and number together,
    // hence -t 3 -l 7 -a 222 in the last line.
    addressBook({QStringLiteral("Owner:Telex:5:111:"), QStringLiteral("Owner:X25:8:222:")});
    MessageReporting::Entry e;
    // The values are given by position, so a field added to or moved within Setup changes what
    // they mean here. The texts are month, day of month, day of week, hour, minute and PIN.
    e.setup = MessageReporting::Setup{QStringLiteral("*"), QStringLiteral("1"), QStringLiteral("1-5"),
                                      QStringLiteral("12"), QStringLiteral("0,30"), QStringLiteral("AB12"),
                                      false, false, false, QString()};
    e.destination = QStringLiteral("Owner");
    const MessageReporting::Batch b = MessageReporting::buildBatch(e, Module1::gAddressBookDir, kLes);
    // Compares the whole list, so the batch must have exactly five lines and no line break after
    // the last one, which would add an empty sixth element.
    EXPECT_EQ(b.text.split(kCrLf),
              (QStringList{QStringLiteral("rs -f 6"), QStringLiteral("rs -m * -d 1"), QStringLiteral("rs -w 1-5 -h 12"),
                           QStringLiteral("rs -u 0,30 -n 0 -v 0 -p AB12"), QStringLiteral("rs -t 3 -l 7 -a 222 -f 0")}));
}

// box picks the field of the entry that gets value; expectedBox is the control the refusal must
// name.
struct RefusalCase {
    const char* name;
    const char* box;
    QString value;
    const char* expectedBox;
};

class BatchRefusalTest : public testing_support::DataFolderTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(BatchRefusalTest, RefusesAndSendsNothing)
{
    const RefusalCase& c = GetParam();
    // The entry starts out with a destination that is in the book, so only the one value changed
    // below can cause the refusal. Mail is there for the row that picks an e-mail address.
    data.write(QStringLiteral("address.dat"), QByteArray("Owner:Fax:7:441:\r\nMail:Email:8:x@y:\r\n"));
    MessageReporting::Entry e;
    e.destination = QStringLiteral("Owner");
    const QString box = QString::fromLatin1(c.box);
    if (box == QLatin1String("minute"))
        e.setup.minute = c.value;
    else if (box == QLatin1String("month"))
        e.setup.month = c.value;
    else if (box == QLatin1String("pin"))
        e.setup.pin = c.value;
    else
        e.destination = c.value;
    const MessageReporting::Batch b = MessageReporting::buildBatch(e, data.path(), kLes);
    // A refused entry gives no text at all, not even the lines that were in order, so a
    // half-written set-up cannot be sent.
    EXPECT_TRUE(b.text.isEmpty());
    EXPECT_FALSE(b.refusal.isEmpty());
    EXPECT_EQ(b.box, QString::fromLatin1(c.expectedBox));
}

// Values go into the command lines as typed, so a blank would start another option ("-m 1 -a 9")
// and a carriage return would end the line and make the rest a command of its own. A PIN of 13
// characters is too long. Mail is found in the book, but an e-mail address has no form in an rs
// line, so it is refused like an unknown name.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BatchRefusalTest,
    testing::Values(RefusalCase {"LineBreakInMinute", "minute", QStringLiteral("0\rdel in.*"), "MinuteOfDayText"},
                    RefusalCase {"BlankInMonth", "month", QStringLiteral("1 -a 9"), "MonthText"},
                    RefusalCase {"PinWithBlank", "pin", QStringLiteral("12 -f 0"), "PINCodeText"},
                    RefusalCase {"PinOf13", "pin", QStringLiteral("1234567890123"), "PINCodeText"},
                    RefusalCase {"UnknownDestination", "destination", QStringLiteral("Nobody"),
                                 "rsDestinationAddressText"},
                    RefusalCase {"EmailHasNoOpening", "destination", QStringLiteral("Mail"),
                                 "rsDestinationAddressText"}),
    [](const testing::TestParamInfo<RefusalCase>& row) { return std::string(row.param.name); });

// The folder does not exist, which leads to the same refusal as a name missing from a real book.
// The text repeats the name as it was entered.
TEST(BatchRefusalTextTest, UnknownDestinationSaysWhy)
{
    MessageReporting::Entry e;
    e.destination = QStringLiteral("Nobody");
    EXPECT_EQ(MessageReporting::buildBatch(e, QStringLiteral("/nonexistent/"), kLes).refusal,
              QStringLiteral("The address \"Nobody\" is not in the address book. Nothing was sent."));
}

} // namespace
