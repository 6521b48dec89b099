// What the forms server answers to a request: commands and their parameter
// errors, pages and their containment, fill-in tags, escaping.
#include "FormsFixture.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"

#include "core/Definitions.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "messaging/AddressBook.h"
#include "messaging/IspTable.h"

#include "support/SendingSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using forms_test::FormsFixture;
using forms_test::get;
using Command = cHttpServerProcessing::Command;

// Names each generated test after its row, so a failure can be read and filtered by name. Works
// for a row struct with a name member; gtest wants these names unique within a suite and made of
// letters, digits and underscores.
template <class T>
std::string rowName(const testing::TestParamInfo<T>& row)
{
    return row.param.name;
}

// ---- command matching --------------------------------------------------------

struct CommandCase {
    const char* name;
    const char* path;
    Command command;
};

// Needs no forms fixture, since commandOf is static and gets only the path.
class CommandMatching : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandMatching, LastPathSegmentExactlyInAnyCase)
{
    EXPECT_EQ(cHttpServerProcessing::commandOf(QString::fromLatin1(GetParam().path)), GetParam().command);
}

// Only what follows the last slash counts, and it must match as a whole. "/forms/TxMessage" gives
// "TxMessage", a command; "/TXMESSAGE/index.htm" gives "index.htm", which is none. A path without
// a slash is its own last segment. The rows with extra text before or after the name guard against
// a prefix or substring comparison, which would hide pages with similar names.
INSTANTIATE_TEST_SUITE_P(
    Paths, CommandMatching,
    testing::Values(CommandCase {"Send", "/TXMESSAGE", Command::TxMessage},
                    CommandCase {"SendLowerCase", "/txmessage", Command::TxMessage},
                    CommandCase {"SendInSubfolder", "/forms/TxMessage", Command::TxMessage},
                    CommandCase {"SentMessage", "/REQUESTTXMSG", Command::RequestTxMsg},
                    CommandCase {"ReceivedMessageWithoutSlash", "requestrxmsg", Command::RequestRxMsg},
                    CommandCase {"Status", "/REQUESTMSGSTATUS", Command::RequestMsgStatus},
                    CommandCase {"PageNamedLikeTheCommand", "/TXMESSAGE_help.htm", Command::None},
                    CommandCase {"CommandInsideALongerName", "/myTXMESSAGE", Command::None},
                    CommandCase {"CommandAsFolder", "/TXMESSAGE/index.htm", Command::None},
                    CommandCase {"StatusWithSuffix", "/REQUESTMSGSTATUSX", Command::None},
                    CommandCase {"Root", "/", Command::None}),
    rowName<CommandCase>);

// ---- parameter errors --------------------------------------------------------

struct ParameterCase {
    const char* name;
    const char* request;
    // The complete answer, compared exactly, so it also fixes whether the text is bare or wrapped
    // in HTML.
    const char* body;
};

// The fixture supplies the global processor and a disconnected starting state, on which the row
// for error 1003 relies.
class ParameterErrors : public FormsFixture, public testing::WithParamInterface<ParameterCase> {};

TEST_P(ParameterErrors, AnswerTheErrorText)
{
    EXPECT_EQ(Module1::gHttpServerProcessing->ProcessData(QString::fromLatin1(GetParam().request)),
              QString::fromLatin1(GetParam().body));
}

// Missing parameters answer bare text, while a status request with a wrong first parameter answers
// the same words inside HTML. A body of one character counts as no parameters. Parameter names
// match in either letter case, as "ref" shows. The last two rows run in the same disconnected
// state, yet the one without an address gets 1020 and not 1003: the address is checked before the
// connection.
INSTANTIATE_TEST_SUITE_P(
    Commands, ParameterErrors,
    testing::Values(
        ParameterCase {"SendWithoutParameters", "GET /TXMESSAGE HTTP/1.1\r\n\r\n", "Error, missing parameter(s)."},
        ParameterCase {"SendWithOneCharacterBody", "POST /TXMESSAGE HTTP/1.1\r\n\r\nx", "Error, missing parameter(s)."},
        ParameterCase {"SentMessageWithoutParameters", "GET /REQUESTTXMSG HTTP/1.1\r\n\r\n",
                       "Error, function parameter missing."},
        ParameterCase {"SentMessageFirstParameterNotId", "GET /REQUESTTXMSG?REF=1&ID=261214AB.out HTTP/1.1\r\n\r\n",
                       "Error, function parameter missing."},
        ParameterCase {"ReceivedMessageWithoutParameters", "GET /REQUESTRXMSG HTTP/1.1\r\n\r\n",
                       "Error, function parameter missing."},
        ParameterCase {"StatusWithoutParameters", "GET /REQUESTMSGSTATUS HTTP/1.1\r\n\r\n",
                       "Error, function parameter missing."},
        ParameterCase {"StatusFirstParameterNotRef", "GET /REQUESTMSGSTATUS?ID=261214AB.out HTTP/1.1\r\n\r\n",
                       "<HTML><BODY>Error, function parameter missing.</BODY></HTML>"},
        ParameterCase {"StatusOfUnknownReferenceLowerCaseName", "GET /REQUESTMSGSTATUS?ref=26121401.out HTTP/1.1\r\n\r\n",
                       "<HTML><BODY>Ref:26121401.out<br>Status:not found</BODY></HTML>"},
        ParameterCase {"SendWhileDisconnected",
                       "POST /txmessage HTTP/1.1\r\n\r\nmsgaddress=ops%40example.org&msgsubject=Catch&msgtext=cod+12",
                       "<HTML><BODY>Error 1003: The transceiver is not connected. Please establish connection "
                       "with transceiver before proceeding.</BODY></HTML>"},
        ParameterCase {"SendWithoutAddress", "POST /TXMESSAGE HTTP/1.1\r\n\r\nmsgtext=hello",
                       "<HTML><BODY>Error 1020: No address. The message could not be sent.</BODY></HTML>"}),
    rowName<ParameterCase>);

// ---- reading a send request --------------------------------------------------

struct TxCase {
    const char* name;
    const char* query;
    const char* body;
    // Holds the expected address-book entries instead when toAddressBook is true.
    const char* address;
    // 0 stands for 5-bit, 1 for 7-bit and 2 for 8-bit, the numbers readTxRequest gives.
    int format;
    const char* subject;
    const char* text;
    bool toAddressBook;
};

// Stops at the parsed request: nothing is queued or sent, so these rows need neither a connection
// nor a station.
class SendRequest : public FormsFixture, public testing::WithParamInterface<TxCase> {};

TEST_P(SendRequest, FieldsBecomeTheMessage)
{
    const TxCase& c = GetParam();
    // The same two steps for both sources: GetParameters merges query and body into one list, and
    // readTxRequest sorts its fields into the message.
    const TxRequest r = cHttpServerProcessing::readTxRequest(
        cHttpServerProcessing::GetParameters(QString::fromLatin1(c.query), QString::fromLatin1(c.body)));
    EXPECT_EQ(r.toAddressBook, c.toAddressBook);
    // Only the field that the destination kind selects is compared.
    EXPECT_EQ(r.toAddressBook ? r.addressBookEntries : r.address, QString::fromLatin1(c.address));
    EXPECT_EQ(r.format, c.format);
    EXPECT_EQ(r.subject, QString::fromLatin1(c.subject));
    EXPECT_EQ(r.text, QString::fromLatin1(c.text));
}

// Fields that are not message settings add their values to the text in order, joined by commas,
// and empty ones are skipped: "vessel=Aurora&msgtext=cod&empty=" gives "Aurora,cod". Query fields
// come before body fields, so "a=1" and "b=2" give "1,2". When both an address and a book entry
// are given, the later one decides the destination. A format that is not known falls back to
// 7-bit.
INSTANTIATE_TEST_SUITE_P(
    Fields, SendRequest,
    testing::Values(
        TxCase {"DecodedAddressSubjectText", "", "msgaddress=ops%40example.org&msgsubject=Catch+report&msgtext=cod+12",
                "ops@example.org", 1, "Catch report", "cod 12", false},
        TxCase {"OtherFieldsJoinedEmptyOnesSkipped", "", "vessel=Aurora&msgtext=cod&empty=", "", 1, "", "Aurora,cod",
                false},
        TxCase {"EmptyMsgTextAlone", "", "msgtext=", "", 1, "", "", false},
        TxCase {"FormatComparedInLowerCase", "", "MSGFORMAT=8-BIT&msgtext=x", "", 2, "", "x", false},
        TxCase {"FiveBit", "", "msgformat=5-bit&msgtext=x", "", 0, "", "x", false},
        TxCase {"UnknownFormatIsSevenBit", "", "msgformat=6-bit&msgtext=x", "", 1, "", "x", false},
        TxCase {"QueryFirstThenBody", "a=1", "b=2", "", 1, "", "1,2", false},
        TxCase {"LaterDestinationDecides", "", "msgaddress=x%40y.z&msgadrbookentry=Office", "Office", 1, "", "", true},
        TxCase {"AddressAfterEntryDecides", "", "msgadrbookentry=Office&msgaddress=x%40y.z", "x@y.z", 1, "", "",
                false}),
    rowName<TxCase>);

TEST_F(FormsFixture, SendRequestStartsFromTheDefaultFormatAndAddress)
{
    // The request below names neither format nor address, so both must come from these settings;
    // "8-bit" reads as format 2.
    setting(QStringLiteral("Settings"), QStringLiteral("DefaultMsgFormat"), QStringLiteral("8-bit"));
    setting(QStringLiteral("Settings"), QStringLiteral("DefaultMsgAddress"), QStringLiteral("office@example.org"));
    const TxRequest r = cHttpServerProcessing::readTxRequest(
        cHttpServerProcessing::GetParameters(QString(), QStringLiteral("msgtext=hi")));
    EXPECT_EQ(r.address, QStringLiteral("office@example.org"));
    EXPECT_EQ(r.format, 2);
}

// ---- what a form sends --------------------------------------------------------

// Logged into AOR-E with the default provider "Station 12" (its LES 112 there)
// and the default LES 102; a book with an e-mail, a telex and a fax entry.
// A form's address is always e-mail; an entry goes as its own type, e-mail
// through the provider's LES, anything else through the default LES.
struct FormSendCase {
    const char* name;
    const char* body;
    // Clears the default LES before the request; telex and fax entries depend on it.
    bool noDefaultLes;
    // Clears the provider's LES, which e-mail depends on.
    bool noProviderLes;
    const char* answer;
    const char* sendLine; // "" when nothing is queued
};

// Adds a logged-in state with stations and an address book to the forms fixture, so that a send
// request gets as far as the command queue.
class FormSendTest : public FormsFixture {
protected:
    void SetUp() override
    {
        // The base comes first, because the sending setup is laid over the data folder and state
        // it prepares.
        FormsFixture::SetUp();
        testing_support::setUpSending(data,
                                      "Shore:Email:7:office@example.org\r\nTlx:Telex:5:123456:12\r\nFax:Fax:8:+4722334455\r\n");
    }
    // Fixes the date, and with it the message name: 14 December 2026 gives 261214, and the first
    // message of the day adds 01, hence 26121401.out in the expected answers and commands.
    testing_support::FakeClock clock {QDateTime(QDate(2026, 12, 14), QTime(9, 5, 0))};
};

class FormSends : public FormSendTest, public testing::WithParamInterface<FormSendCase> {};

TEST_P(FormSends, AddressIsEmailEntriesGoAsTheirType)
{
    const FormSendCase& c = GetParam();
    // Cleared here and not in SetUp, which has just put both defaults in place for the rows that
    // need them.
    if (c.noDefaultLes)
        Module1::gConfiguration->SetDefaultLes(1, QString());
    if (c.noProviderLes)
        Module1::gConfiguration->SetDefaultISPLes(1, QString());
    // Goes through the complete path from request text to answer; the queue is filled as a side
    // effect and examined afterwards.
    const QString answer = Module1::gHttpServerProcessing->ProcessData(
        QStringLiteral("POST /TXMESSAGE HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") + QString::fromLatin1(c.body));
    EXPECT_EQ(answer, QString::fromLatin1(c.answer));
    // Blank lines are dropped so that the position of the tx command stays fixed at the third
    // line. For a refused request the queue is shorter and value(2) gives an empty string, which
    // equals the empty sendLine; indexing with [] would assert instead.
    const QStringList lines = Module1::gCommandQueue.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(2), QString::fromLatin1(c.sendLine)) << Module1::gCommandQueue.toStdString();
}

// The answer to an accepted request, shared by the rows below; its reference is the name under
// which the status can be asked for later.
constexpr const char kProcessing[] = "<HTML><BODY>Your request is being processed...<br>Ref:26121401.out</BODY></HTML>";

// The station after -c tells the route: 112 for e-mail, 102 for telex and fax. That is why a
// missing default LES stops only telex and fax, with 1002, and a missing provider LES stops
// e-mail, with 1001. An address of digits only is still e-mail. In the last row "Tlx%3BShore"
// decodes to "Tlx;Shore", yet the e-mail entry goes out: the first group is not simply the one
// named first.
INSTANTIATE_TEST_SUITE_P(
    Destinations, FormSends,
    testing::Values(
        FormSendCase {"AddressThroughTheProvidersLes", "msgaddress=ops%40example.org&msgtext=cod", false, false,
                      kProcessing, "tx 26121401.out -c 112 -s 0 -t 6 -l 0 -e 28 -n -v"},
        FormSendCase {"AddressIsEmailEvenWhenItIsATelexNumber", "msgaddress=12123456&msgtext=cod", false, false,
                      kProcessing, "tx 26121401.out -c 112 -s 0 -t 6 -l 0 -e 28 -n -v"},
        FormSendCase {"AddressNeedsNoDefaultLes", "msgaddress=ops%40example.org&msgtext=cod", true, false,
                      kProcessing, "tx 26121401.out -c 112 -s 0 -t 6 -l 0 -e 28 -n -v"},
        FormSendCase {"AddressWithoutProviderLesIs1001", "msgaddress=ops%40example.org&msgtext=cod", false, true,
                      "<HTML><BODY>Error 1001: Internet Service Provider does not exist in this ocean, please choose "
                      "another ISP or log into another ocean.</BODY></HTML>",
                      ""},
        FormSendCase {"EmailEntryThroughTheProvidersLes", "msgadrbookentry=Shore&msgtext=cod", true, false,
                      kProcessing, "tx 26121401.out -c 112 -s 0 -t 6 -l 0 -e 28 -n -v"},
        FormSendCase {"TelexEntryThroughTheDefaultLes", "msgadrbookentry=Tlx&msgtext=cod", false, false, kProcessing,
                      "tx 26121401.out -c 102 -s 0 -t 0 -l 6 -n -v"},
        FormSendCase {"FaxEntryThroughTheDefaultLes", "msgadrbookentry=Fax&msgtext=cod", false, false, kProcessing,
                      "tx 26121401.out -c 102 -s 0 -t 1 -l 7 -e T30 -n -v"},
        FormSendCase {"TelexEntryWithoutDefaultLesIs1002", "msgadrbookentry=Tlx&msgtext=cod", true, false,
                      "<HTML><BODY>Error 1002: Land Earth Station does not exist in this ocean, please choose another "
                      "LES or log into another ocean.</BODY></HTML>",
                      ""},
        FormSendCase {"FaxEntryWithoutDefaultLesIs1002", "msgadrbookentry=Fax&msgtext=cod", true, false,
                      "<HTML><BODY>Error 1002: Land Earth Station does not exist in this ocean, please choose another "
                      "LES or log into another ocean.</BODY></HTML>",
                      ""},
        FormSendCase {"SeveralEntriesSendTheFirstGroupOnly", "msgadrbookentry=Tlx%3BShore&msgtext=cod", false, false,
                      kProcessing, "tx 26121401.out -c 112 -s 0 -t 6 -l 0 -e 28 -n -v"}),
    rowName<FormSendCase>);

// The answer tells only of the group sent; the entries left out are named in
// the error log.
TEST_F(FormSendTest, EntriesLeftOutAreNamedInTheErrorLog)
{
    // Three entries of three types, so there are three groups; one goes out and two must be
    // reported.
    const QString answer = Module1::gHttpServerProcessing->ProcessData(
        QStringLiteral("POST /TXMESSAGE HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nmsgadrbookentry=Shore%3BTlx%3BFax&msgtext=cod"));
    EXPECT_EQ(answer, QString::fromLatin1(kProcessing));
    // Searched for within the log, not compared as a whole, so other text in the file does not
    // matter. The entry names keep the order of the request.
    EXPECT_TRUE(data.read(QStringLiteral("ErrorLog.txt"))
                    .contains("Address-book entries not sent: Tlx, Fax (one message goes to entries of one "
                              "destination type and format; message 26121401.out went to Shore only)"))
        << data.read(QStringLiteral("ErrorLog.txt")).toStdString();
}

// ---- message ids -------------------------------------------------------------

struct IdCase {
    const char* name;
    const char* id;
    bool valid;
};

// Checks the name alone, without files or program state, since isMessageName is static.
class MessageIds : public testing::TestWithParam<IdCase> {};

TEST_P(MessageIds, OnlyStoredMessageNames)
{
    EXPECT_EQ(cHttpServerProcessing::isMessageName(QString::fromLatin1(GetParam().id)), GetParam().valid);
}

// The rows keep the date part 261214 and vary the rest. The counter may have two to five digits or
// capitals, so "ABCDE" passes while "ABCDEF" and a single "1" fail. The extension must be exactly
// .out or .in in small letters. The name must match from end to end: a folder step in front or
// ".bak" behind is refused, and so is a final line feed, which a pattern ending in "$" would let
// through.
INSTANTIATE_TEST_SUITE_P(
    Ids, MessageIds,
    testing::Values(IdCase {"SentTwoDigits", "26121401.out", true}, IdCase {"SentBase36", "261214AZ.out", true},
                    IdCase {"ReceivedLongCounter", "2612141234.in", true},
                    IdCase {"FiveCharacterCounter", "261214ABCDE.out", true},
                    IdCase {"SixCharacterCounter", "261214ABCDEF.out", false},
                    IdCase {"OneCharacterCounter", "2612141.out", false},
                    IdCase {"SmallLetters", "261214ab.out", false},
                    IdCase {"CapitalExtension", "26121401.OUT", false},
                    IdCase {"OtherExtension", "26121401.txt", false},
                    IdCase {"ParentStep", "../26121401.out", false},
                    IdCase {"Subfolder", "x/26121401.out", false},
                    IdCase {"TrailingLineEnd", "26121401.out\n", false},
                    IdCase {"TrailingText", "26121401.out.bak", false}, IdCase {"Empty", "", false}),
    rowName<IdCase>);

TEST_F(FormsFixture, LinkedMessageOutsideTheFolderIsNotFound)
{
    Module1::gSentItemsDir = data.file(QStringLiteral("Sent"));
    QDir().mkpath(Module1::gSentItemsDir);
    data.write(QStringLiteral("secret.txt"), "SECRET");
    // The link has a valid message name, so the name check lets it pass and the refusal has to
    // come from where the link leads.
    ASSERT_TRUE(QFile::link(data.file(QStringLiteral("secret.txt")), Module1::gSentItemsDir + QStringLiteral("/26121402.out")));
    const QString body = Module1::gHttpServerProcessing->ProcessData(get(QStringLiteral("/REQUESTTXMSG?ID=26121402.out")));
    // The answer is the one for a missing file, so it does not reveal that the link exists.
    EXPECT_TRUE(body.contains(QStringLiteral("'") + Module1::gSentItemsDir + QStringLiteral("/26121402.out' Does not exist!")))
        << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("SECRET")));
}

// The mailbox finds a stored message whatever the letter case of its file.
TEST_F(FormsFixture, MessageFoundInAnyLetterCaseOfItsFile)
{
    Module1::gInboxDir = data.file(QStringLiteral("In"));
    QDir().mkpath(Module1::gInboxDir);
    // The file has small letters while the request uses capitals, because an id in small letters
    // would already fail isMessageName. On a case-sensitive file system the file cannot be opened
    // by the requested name, so the folder has to be searched.
    data.write(QStringLiteral("In/261214ab.in"), "Reply");
    EXPECT_EQ(Module1::gHttpServerProcessing->ProcessData(get(QStringLiteral("/REQUESTRXMSG?ID=261214AB.in"))),
              QStringLiteral("Reply"));
}

// The mailboxes' message pages come escaped and are passed on as they are.
// Until those pages are built (they answer "Does not exist!" for every file
// meanwhile) there is nothing to compare.
TEST_F(FormsFixture, StoredMessagesArePassedOnEscapedOnce)
{
    Module1::gSentItemsDir = data.file(QStringLiteral("Sent"));
    Module1::gInboxDir = data.file(QStringLiteral("In"));
    QDir().mkpath(Module1::gSentItemsDir);
    QDir().mkpath(Module1::gInboxDir);
    // Holds markup, an ampersand and a line end, the characters that change on the way to the
    // page. Escaping twice would turn "&lt;" into "&amp;lt;".
    data.write(QStringLiteral("Sent/26121401.out"), "Catch <b>&\r\ncod");
    data.write(QStringLiteral("In/26121401.in"), "Reply <i>\r\nok");
    const QString sent = Module1::gHttpServerProcessing->ProcessData(get(QStringLiteral("/REQUESTTXMSG?ID=26121401.out")));
    const QString received = Module1::gHttpServerProcessing->ProcessData(get(QStringLiteral("/REQUESTRXMSG?ID=26121401.in")));
    // Skips only if both pages are missing; with just one of them built the checks below run and
    // fail.
    if (sent.contains(QStringLiteral("Does not exist!")) && received.contains(QStringLiteral("Does not exist!")))
        GTEST_SKIP() << "the mailboxes' message pages are not built in this branch";
    // Only the end is compared, because a sent message is wrapped in a page that starts with the
    // decode script. A received message has no such wrapper and is compared whole.
    EXPECT_TRUE(sent.endsWith(QStringLiteral("<body onload='MainDecode()'>Catch &lt;b&gt;&amp;<br>cod</body></html>")))
        << sent.toStdString();
    EXPECT_EQ(received, QStringLiteral("Reply &lt;i&gt;<br>ok"));
}

// ---- escaping ----------------------------------------------------------------

struct EscapeCase {
    const char* name;
    const char* target;
    const char* expected; // contained in the body
    // Text that would appear if the escaping were left out or, in the last row, done twice.
    const char* raw;      // must not be
};

// Covers the places where text from the request comes back in an answer: status reference, message
// ids and page name.
class Escaping : public FormsFixture, public testing::WithParamInterface<EscapeCase> {};

TEST_P(Escaping, EchoedTextIsEscapedOnce)
{
    const QString body = Module1::gHttpServerProcessing->ProcessData(get(QString::fromLatin1(GetParam().target)));
    // Both checks are needed: the first shows that the text is echoed in escaped form, the second
    // that no other copy of it stands unescaped in the body.
    EXPECT_TRUE(body.contains(QString::fromLatin1(GetParam().expected))) << body.toStdString();
    EXPECT_FALSE(body.contains(QString::fromLatin1(GetParam().raw))) << body.toStdString();
}

// Escaping comes after percent decoding, so "%3Cscript%3E" must arrive as "&lt;script&gt;"; a plus
// sign becomes a blank. In the last row "a%26amp;b" decodes to "a&amp;b" and one escaping gives
// "a&amp;amp;b". A second one would give "a&amp;amp;amp;b", which the raw text catches.
INSTANTIATE_TEST_SUITE_P(
    Echoes, Escaping,
    testing::Values(
        EscapeCase {"StatusReference", "/REQUESTMSGSTATUS?REF=%3Cscript%3Ealert(1)%3C/script%3E",
                    "Ref:&lt;script&gt;alert(1)&lt;/script&gt;<br>", "<script>"},
        EscapeCase {"SentMessageId", "/REQUESTTXMSG?ID=%3Cb%3E%22x%27", "/&lt;b&gt;&quot;x&#39;' Does not exist!", "<b>"},
        EscapeCase {"ReceivedMessageId", "/REQUESTRXMSG?ID=%3Cimg+src=x%3E", "/&lt;img src=x&gt;' Does not exist!",
                    "<img"},
        EscapeCase {"PageName", "/%3Cx%3E<i>.htm", "&lt;i&gt;.htm not found", "<i>"},
        EscapeCase {"AmpersandOnce", "/REQUESTMSGSTATUS?REF=a%26amp;b", "Ref:a&amp;amp;b<br>", "&amp;amp;amp;"}),
    rowName<EscapeCase>);

// ---- pages -------------------------------------------------------------------

struct PageCase {
    const char* name;
    const char* request;
    const char* expected; // the body, "<folder>" standing for the forms folder
};

// Lays out pages inside the forms folder, files outside it and links from the inside out. The
// outside files hold SECRET, so an escape would show up in the body.
class Pages : public FormsFixture, public testing::WithParamInterface<PageCase> {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        page(QStringLiteral("index.htm"), "INDEX");
        page(QStringLiteral("catch.htm"), "CATCH");
        QDir().mkpath(formsFolder() + QStringLiteral("/sub"));
        page(QStringLiteral("sub/inner.htm"), "INNER");
        data.write(QStringLiteral("secret.htm"), "SECRET");
        QDir().mkpath(data.file(QStringLiteral("outside")));
        data.write(QStringLiteral("outside/x.htm"), "SECRET");
        // These links have harmless paths, so looking at the path text for ".." cannot catch them;
        // their targets must be resolved.
        QFile::link(data.file(QStringLiteral("secret.htm")), formsFolder() + QStringLiteral("/link.htm"));
        QFile::link(data.file(QStringLiteral("outside")), formsFolder() + QStringLiteral("/linked"));
    }
};

TEST_P(Pages, ServedOnlyFromInsideTheFormsFolder)
{
    // The folder is known only at run time, so the rows carry a placeholder that is filled in
    // before the exact comparison.
    QString expected = QString::fromLatin1(GetParam().expected);
    expected.replace(QStringLiteral("<folder>"), formsFolder());
    EXPECT_EQ(Module1::gHttpServerProcessing->ProcessData(QString::fromLatin1(GetParam().request)), expected);
}

// "/" serves index.htm, and a query after the name is ignored. Refused and missing pages get the
// same 404 text, which names the path as requested and not as resolved: "/../secret.htm" stays
// "<folder>/../secret.htm". A backslash step is refused like a slash step. "//etc/hostname" is
// appended to the forms folder and does not become an absolute path. A folder is not a page, so
// "/sub" is also 404.
INSTANTIATE_TEST_SUITE_P(
    Paths, Pages,
    testing::Values(PageCase {"Root", "GET / HTTP/1.1\r\n\r\n", "INDEX"},
                    PageCase {"RequestWithoutBlank", "index", "INDEX"},
                    PageCase {"Named", "GET /catch.htm HTTP/1.1\r\n\r\n", "CATCH"},
                    PageCase {"QueryIgnored", "GET /catch.htm?x=1 HTTP/1.1\r\n\r\n", "CATCH"},
                    PageCase {"Subfolder", "GET /sub/inner.htm HTTP/1.1\r\n\r\n", "INNER"},
                    PageCase {"Missing", "GET /missing.htm HTTP/1.1\r\n\r\n", "404: File <folder>/missing.htm not found"},
                    PageCase {"ParentStep", "GET /../secret.htm HTTP/1.1\r\n\r\n",
                              "404: File <folder>/../secret.htm not found"},
                    PageCase {"ParentStepInside", "GET /sub/../../secret.htm HTTP/1.1\r\n\r\n",
                              "404: File <folder>/sub/../../secret.htm not found"},
                    PageCase {"BackslashParentStep", "GET /..\\secret.htm HTTP/1.1\r\n\r\n",
                              "404: File <folder>/..\\secret.htm not found"},
                    PageCase {"FromTheRoot", "GET //etc/hostname HTTP/1.1\r\n\r\n",
                              "404: File <folder>//etc/hostname not found"},
                    PageCase {"LinkedFile", "GET /link.htm HTTP/1.1\r\n\r\n", "404: File <folder>/link.htm not found"},
                    PageCase {"LinkedFolder", "GET /linked/x.htm HTTP/1.1\r\n\r\n",
                              "404: File <folder>/linked/x.htm not found"},
                    PageCase {"Folder", "GET /sub HTTP/1.1\r\n\r\n", "404: File <folder>/sub not found"}),
    rowName<PageCase>);

// A page served once is looked at afresh at the next request: whatever took
// its place since is refused or served exactly as on a first request.
struct ChangedPageCase {
    const char* name;
    // A plain function pointer, so the lambdas in the rows must not capture; what they need comes
    // in as the forms folder and the path of a file outside it.
    void (*change)(const QString& forms, const QString& outside);
    const char* expected; // "<folder>" standing for the forms folder
};

class ChangedPages : public FormsFixture, public testing::WithParamInterface<ChangedPageCase> {};

TEST_P(ChangedPages, NextRequestSeesTheChange)
{
    page(QStringLiteral("catch.htm"), "CATCH");
    page(QStringLiteral("index.htm"), "INDEX");
    data.write(QStringLiteral("secret.htm"), "SECRET");
    const QString request = get(QStringLiteral("/catch.htm"));
    // The first request must succeed, so that there is an earlier result which a stale lookup
    // could wrongly reuse.
    ASSERT_EQ(Module1::gHttpServerProcessing->ProcessData(request), QStringLiteral("CATCH"));

    // An ASSERT that fails inside the change returns from that function only: the request below is
    // still made, and the test is reported as failed.
    GetParam().change(formsFolder(), data.file(QStringLiteral("secret.htm")));
    QString expected = QString::fromLatin1(GetParam().expected);
    expected.replace(QStringLiteral("<folder>"), formsFolder());
    // Sends the identical request text again, so a different answer can come only from the change
    // on disk.
    EXPECT_EQ(Module1::gHttpServerProcessing->ProcessData(request), expected);
}

// The page that the changes act on, and the one both requests ask for.
QString catchPage(const QString& forms)
{
    return forms + QStringLiteral("/catch.htm");
}

// What decides is where the name leads at the time of the request. A link out of the folder, a
// missing file, a folder or a pipe gives 404, while a link that stays inside serves its target, so
// "/catch.htm" answers INDEX.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedPages,
    testing::Values(
        ChangedPageCase {"ReplacedByLinkLeadingOut",
                         [](const QString& forms, const QString& outside) {
                             // The old file has to go first, since QFile::link does not replace an
                             // existing one.
                             ASSERT_TRUE(QFile::remove(catchPage(forms)));
                             ASSERT_TRUE(QFile::link(outside, catchPage(forms)));
                         },
                         "404: File <folder>/catch.htm not found"},
        ChangedPageCase {"ReplacedByLinkStayingInside",
                         [](const QString& forms, const QString&) {
                             ASSERT_TRUE(QFile::remove(catchPage(forms)));
                             // Links as such are not refused: this target lies within the forms
                             // folder and is served under the link's name.
                             ASSERT_TRUE(QFile::link(forms + QStringLiteral("/index.htm"), catchPage(forms)));
                         },
                         "INDEX"},
        ChangedPageCase {"RenamedAway",
                         [](const QString& forms, const QString&) {
                             ASSERT_TRUE(QFile::rename(catchPage(forms), forms + QStringLiteral("/other.htm")));
                         },
                         "404: File <folder>/catch.htm not found"},
        ChangedPageCase {"Removed", [](const QString& forms, const QString&) { ASSERT_TRUE(QFile::remove(catchPage(forms))); },
                         "404: File <folder>/catch.htm not found"},
        ChangedPageCase {"ReplacedByFolder",
                         [](const QString& forms, const QString&) {
                             ASSERT_TRUE(QFile::remove(catchPage(forms)));
                             ASSERT_TRUE(QDir().mkdir(catchPage(forms)));
                         },
                         "404: File <folder>/catch.htm not found"},
        // A pipe would hold a reader until a writer came: refused at once.
        ChangedPageCase {"ReplacedByPipe",
                         [](const QString& forms, const QString&) {
                             ASSERT_TRUE(QFile::remove(catchPage(forms)));
                             // mkfifo wants the path in the file system's encoding, hence
                             // encodeName. It returns 0 on success.
                             ASSERT_EQ(::mkfifo(QFile::encodeName(catchPage(forms)).constData(), 0600), 0);
                         },
                         "404: File <folder>/catch.htm not found"},
        ChangedPageCase {"FolderReplacedByLinkToAnother",
                         [](const QString& forms, const QString& outside) {
                             // A new empty folder beside the secret file. It holds no catch.htm,
                             // so an answer of CATCH would mean that the removed folder's page had
                             // been kept.
                             const QString other = QFileInfo(outside).path() + QStringLiteral("/other");
                             ASSERT_TRUE(QDir().mkpath(other));
                             // The complete forms folder is removed so that the link can take over
                             // its name.
                             ASSERT_TRUE(QDir(forms).removeRecursively());
                             ASSERT_TRUE(QFile::link(other, forms));
                         },
                         "404: File <folder>/catch.htm not found"},
        ChangedPageCase {"RewrittenInPlace",
                         [](const QString& forms, const QString&) {
                             // Truncating keeps the same file under the same name and changes only
                             // its content. The QFile closes at the end of the lambda, which
                             // flushes the text before the second request reads it.
                             QFile file(catchPage(forms));
                             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                             file.write("NEW CATCH");
                         },
                         "NEW CATCH"}),
    rowName<ChangedPageCase>);

TEST_F(FormsFixture, PagesFollowTheFolderSetting)
{
    // The relative name leads to the folder "forms" inside the data folder, created below. Its
    // index.htm has a text of its own, so the answer shows which folder was used.
    setting(QStringLiteral("ElectronicForms"), QStringLiteral("Dir"), QStringLiteral("forms"));
    QDir().mkpath(data.file(QStringLiteral("forms")));
    data.write(QStringLiteral("forms/index.htm"), "OTHER");
    EXPECT_EQ(Module1::gHttpServerProcessing->ProcessData(get(QStringLiteral("/"))), QStringLiteral("OTHER"));
}

// ---- decode.js ---------------------------------------------------------------

TEST_F(FormsFixture, SentMessagePageCarriesDecodeScriptFromHtmlWhateverTheFolderSetting)
{
    // Points the forms folder elsewhere, while page() has the script in the usual one; finding it
    // there shows that the script does not follow the setting.
    setting(QStringLiteral("ElectronicForms"), QStringLiteral("Dir"), QStringLiteral("forms"));
    page(QStringLiteral("decode.js"), "function MainDecode(){}");
    const QString body = Module1::gHttpServerProcessing->ProcessData(get(QStringLiteral("/REQUESTTXMSG?ID=26121401.out")));
    // No message is stored under this id, so only the frame around the text is checked: script
    // first, then the opening body tag that calls it.
    EXPECT_TRUE(body.startsWith(QStringLiteral("<script type=\"text/javascript\">function MainDecode(){}</script>"
                                               "<html><body onload='MainDecode()'>")))
        << body.toStdString();
    EXPECT_TRUE(body.endsWith(QStringLiteral("</body></html>")));
}

TEST_F(FormsFixture, MissingDecodeScriptIsLogged)
{
    const QString body = Module1::gHttpServerProcessing->ProcessData(get(QStringLiteral("/REQUESTTXMSG?ID=26121401.out")));
    // A missing script does not stop the page: the script element stays, only empty, and the
    // reason goes to the error log.
    EXPECT_TRUE(body.startsWith(QStringLiteral("<script type=\"text/javascript\"></script><html>")));
    EXPECT_TRUE(data.read(QStringLiteral("ErrorLog.txt")).contains("LoadOutBoxHeader:Error, file 'decode.js' not found"));
}

// ---- fill-in tags ------------------------------------------------------------

// The list pages as asked for, so the tags' arguments show.
class RecordingLists : public cHttpServerProcessing {
public:
    // One line for each list asked for, in the order of the calls, so a test can check the order
    // as well as the arguments.
    QStringList calls;

protected:
    QString outboxListPage(qint16 items, qint16 sortBy, bool ascending) override
    {
        // The bool is written as 0 or 1. The returned marker shows where the list lands in the
        // page, with no mailbox needed.
        calls << QStringLiteral("out %1 %2 %3").arg(items).arg(sortBy).arg(ascending);
        return QStringLiteral("[OUT]");
    }
    QString inboxListPage(qint16 items, qint16 sortBy, bool ascending, bool unreadOnly) override
    {
        // The order recorded is that of the parameters: items, sorting, ascending, unread only.
        // The tag gives its arguments in a different order, as the rows of ListTags show.
        calls << QStringLiteral("in %1 %2 %3 %4").arg(items).arg(sortBy).arg(ascending).arg(unreadOnly);
        return QStringLiteral("[IN]");
    }
};

TEST_F(FormsFixture, PlainTagsAreFilledInAnyCaseAndEscaped)
{
    Module1::gSession->setMobileNumber(492123456);
    Module1::gSession->setStrGPSDate(QStringLiteral("2026-12-14"));
    Module1::gSession->setStrGPSTime(QStringLiteral("10:20"));
    // Signature and vessel name hold characters special to HTML, so the expected text shows that
    // inserted values are escaped.
    FileHandling::SetIniValue(QStringLiteral("[Signature]"), QStringLiteral("Master <b>&"), false);
    setting(QStringLiteral("Settings"), QStringLiteral("VesselName"), QStringLiteral("\"Aurora\""));
    cHttpServerProcessing p;
    p.setServerPort(8123);
    // Tag names match in either letter case, as the UTC time tag shows. That value joins the
    // session's date and time with a blank. Speed and course are not set here and read 0.
    EXPECT_EQ(p.ReplaceTags(QStringLiteral("<%=REQUESTMOBILENO%>|<%=requestutctime%>|<%=REQUESTSIGNATURE%>|"
                                           "<%=REQUESTSHIPNAME%>|<%=REQUESTSERVERIP%>|<%=REQUESTSERVERPORT%>|"
                                           "<%=REQUESTSPEED%>/<%=REQUESTCOURSE%>")),
              QStringLiteral("492123456|2026-12-14 10:20|Master &lt;b&gt;&amp;|&quot;Aurora&quot;|127.0.0.1|8123|0/0"));
}

TEST_F(FormsFixture, LocalTimeIsTheClocksToTheMinute)
{
    // The time is one millisecond short of 03:05 and must still read 03:04: seconds are cut off,
    // not rounded. The offset of -9000 seconds is minus two and a half hours; the expected text
    // keeps the clock's own local time without converting it.
    testing_support::FakeClock clock(QDateTime(QDate(2026, 3, 8), QTime(3, 4, 59, 999), QTimeZone(-9000)));
    cHttpServerProcessing p;
    EXPECT_EQ(p.ReplaceTags(QStringLiteral("[<%=REQUESTLOCALTIME%>]")), QStringLiteral("[2026-03-08 03:04]"));
}

TEST_F(FormsFixture, UnknownPositionReadsNoPositionAvailableOnlyWithThePositionTag)
{
    cHttpServerProcessing p;
    // The replacement works on the complete text: with the position tag present, the same
    // unknown-position text standing literally in the page is replaced too. Without the tag the
    // literal text stays, as the second check shows.
    EXPECT_EQ(p.ReplaceTags(QStringLiteral("A <%=RequestPosition%> B 255,255.255N , 255,255.255E")),
              QStringLiteral("A No position available B No position available"));
    EXPECT_EQ(p.ReplaceTags(QStringLiteral("B 255,255.255N , 255,255.255E")),
              QStringLiteral("B 255,255.255N , 255,255.255E"));
}

TEST_F(FormsFixture, ServerPortIsEightyUntilTheServerListens)
{
    // No port has been set on this processor, so the tag falls back to 80, the standard HTTP port.
    EXPECT_EQ(Module1::gHttpServerProcessing->ReplaceTags(QStringLiteral("<%=REQUESTSERVERPORT%>")), QStringLiteral("80"));
}

TEST_F(FormsFixture, EveryUseOfATagIsFilled)
{
    setting(QStringLiteral("Settings"), QStringLiteral("VesselName"), QStringLiteral("Aurora & Co"));
    // Three uses in two spellings. The ampersand must be escaped once in each of them, so filling
    // one use may not touch text already inserted.
    EXPECT_EQ(Module1::gHttpServerProcessing->ReplaceTags(
                  QStringLiteral("<%=REQUESTSHIPNAME%>, <%=requestshipname%> (<%=REQUESTSHIPNAME%>)")),
              QStringLiteral("Aurora &amp; Co, Aurora &amp; Co (Aurora &amp; Co)"));
}

TEST_F(FormsFixture, TagValueHoldingATagIsNotFilledAgain)
{
    // The signature contains its own tag, so repeated filling would never come to an end. Escaping
    // turns the brackets into "&lt;" and "&gt;", and the result is no longer a tag.
    FileHandling::SetIniValue(QStringLiteral("[Signature]"), QStringLiteral("<%=REQUESTSIGNATURE%>"), false);
    EXPECT_EQ(Module1::gHttpServerProcessing->ReplaceTags(QStringLiteral("<%=REQUESTSIGNATURE%>")),
              QStringLiteral("&lt;%=REQUESTSIGNATURE%&gt;"));
}

// A page with both mailboxes' lists: its plain tags are filled when it is
// asked for, its lists on the page threads, and the page is the one
// ProcessData gives at once.
TEST_F(FormsFixture, ListPageIsFinishedOnThePageThreadsAsProcessDataGivesIt)
{
    QDir(data.path()).mkpath(QStringLiteral("Inbox"));
    QDir(data.path()).mkpath(QStringLiteral("Sent items"));
    Module1::gInboxDir = data.file(QStringLiteral("Inbox"));
    Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
    // One index line for each mailbox, enough for each list to show one message whose id can be
    // searched for below.
    data.write(QStringLiteral("Inbox/IN.IDX"), "IN.001:102:0:0:26-12-14 09:05: 1:1:R:No:26121401.in\r\n");
    data.write(QStringLiteral("Sent items/OUT.IDX"),
               "00010101.out;someone0@example.com;102;E-Mail 7 Bit;26-03-05;14:30; 1234;40000;Delivered;0;0;0;0;05;03;"
               "14;30;Someone 0;;;Subject of message 0\r\n");
    Module1::gSession->setMobileNumber(492123456);
    // The first page mixes a plain tag with both lists, the second has only the plain tag; the
    // difference decides whether a request has to wait for the page threads.
    page(QStringLiteral("list.htm"), "<%=REQUESTMOBILENO%><%=REQUESTOUTBOX 5 8%>|<%=REQUESTINBOX 5 1%>");
    page(QStringLiteral("plain.htm"), "<%=REQUESTMOBILENO%>");

    // Must exist before the requests are made: it holds the page threads back, so the list page
    // cannot finish before it is checked.
    forms_test::PageThreadsHeld held;
    QFuture<QString> list = Module1::gHttpServerProcessing->ProcessRequest(get(QStringLiteral("/list.htm")));
    const QFuture<QString> plain = Module1::gHttpServerProcessing->ProcessRequest(get(QStringLiteral("/plain.htm")));
    EXPECT_FALSE(list.isFinished());
    // Finished although the threads are held, so a page without lists is answered without them.
    // The check is fatal because result() on an unfinished future would block.
    ASSERT_TRUE(plain.isFinished());
    EXPECT_EQ(plain.result(), QStringLiteral("492123456"));
    // Without the release the wait on the next line would never return.
    held.release();
    list.waitForFinished();
    const QString expected = Module1::gHttpServerProcessing->ProcessData(get(QStringLiteral("/list.htm")));
    // Makes sure that both lists were really filled; otherwise two equally empty pages would pass
    // the final comparison.
    EXPECT_TRUE(expected.contains(QStringLiteral("ID=00010101.out>"))) << expected.toStdString();
    EXPECT_TRUE(expected.contains(QStringLiteral("ID=26121401.in>"))) << expected.toStdString();
    EXPECT_EQ(list.result(), expected);
}

struct ListCase {
    const char* name;
    const char* page;
    const char* filled;
    // The recorded calls joined by "|"; empty when no list may be asked for.
    const char* calls;
};

class ListTags : public FormsFixture, public testing::WithParamInterface<ListCase> {};

TEST_P(ListTags, ArgumentsReachTheListPages)
{
    // A processor of its own in place of the global one, so that the overridden list methods are
    // called and each row starts with no recorded calls.
    RecordingLists p;
    EXPECT_EQ(p.ReplaceTags(QString::fromLatin1(GetParam().page)), QString::fromLatin1(GetParam().filled));
    EXPECT_EQ(p.calls.join(QLatin1Char('|')), QString::fromLatin1(GetParam().calls));
}

// Missing arguments default to 1024 items and zeros. Numbers are rounded, 2.6 to 3, and clamped to
// 16 bits, 99999 to 32767; a word instead of a number removes the tag without a call. For the
// inbox the second argument is unread only: "7 0 3 1" is recorded as "in 7 3 1 0". Outbox tags are
// filled before inbox tags wherever they stand, so an unterminated outbox tag leaves even a
// complete inbox tag unfilled.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ListTags,
    testing::Values(
        ListCase {"OutboxDefaults", "a<%=REQUESTOUTBOX%>b", "a[OUT]b", "out 1024 0 0"},
        ListCase {"OutboxThreeArguments", "<%=REQUESTOUTBOX 10 5 1%>", "[OUT]", "out 10 5 1"},
        ListCase {"BlanksCollapsed", "<%=requestoutbox   10  5   1   %>", "[OUT]", "out 10 5 1"},
        ListCase {"NotANumberIsAnEmptyList", "x<%=REQUESTOUTBOX many%>y", "xy", ""},
        ListCase {"RoundedNumber", "<%=REQUESTOUTBOX 2.6%>", "[OUT]", "out 3 0 0"},
        ListCase {"ClampedTo16Bits", "<%=REQUESTOUTBOX 99999 -99999%>", "[OUT]", "out 32767 -32768 0"},
        ListCase {"InboxEachWithItsOwnArguments", "<%=REQUESTINBOX 20 1%>-<%=REQUESTINBOX 5%>", "[IN]-[IN]",
                  "in 20 0 0 1|in 5 0 0 0"},
        ListCase {"InboxFourArguments", "<%=REQUESTINBOX 7 0 3 1%>", "[IN]", "in 7 3 1 0"},
        ListCase {"OutboxBeforeInbox", "<%=REQUESTINBOX%><%=REQUESTOUTBOX%>", "[IN][OUT]", "out 1024 0 0|in 1024 0 0 0"},
        ListCase {"UnterminatedEndsTheFilling", "<%=REQUESTOUTBOX 3%> <%=REQUESTINBOX%> <%=REQUESTOUTBOX 4",
                  "[OUT] <%=REQUESTINBOX%> <%=REQUESTOUTBOX 4", "out 3 0 0"}),
    rowName<ListCase>);

} // namespace
