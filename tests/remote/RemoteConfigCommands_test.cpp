// The seven commands and the processor that runs them: each handler's
// RemoteLog.txt lines word for word, what it writes, and what it refuses.
#include "remote/cRemoteConfigProcess.h"

#include "core/ResourceStrings.h"
#include "messaging/AddressBook.h"
#include "core/CConfiguration.h"
#include "messaging/IspTable.h"
#include "link/CSession.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"

#include "RemoteConfigFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using remote_test::RemoteConfigTest;

// Common ground for the command tests. GoogleTest builds a new fixture object for each test, so no
// data block or log file name carries over from one test to the next.
class CommandsTest : public RemoteConfigTest {
protected:
    void SetUp() override
    {
        RemoteConfigTest::SetUp();
        // The handlers log to whichever file is named here. It has to be RemoteLog.txt because the
        // tests compare their expected lines with remoteLog();
        // GetRemConfLogWithoutItsFileHasTheLineOnItsOwn uses another name on purpose.
        process.SetLogFile(QStringLiteral("RemoteLog.txt"));
    }
    // Builds a parsed command by hand, so a test can hand ProcessConfig combinations such as a
    // wrong parameter count or Valid set to false without going through a message.
    RemoteConfigCommand command(const char* name, QStringList params, bool valid = true)
    {
        RemoteConfigCommand c;
        c.Name = QString::fromLatin1(name);
        c.ParamCount = quint8(params.size());
        // At most six parameters are copied, while ParamCount keeps the full list size. A longer
        // list would therefore show a count above the number of filled slots.
        for (qsizetype i = 0; i < params.size() && i < 6; ++i)
            c.Param[size_t(i)] = params[i];
        c.Valid = valid;
        return c;
    }
    // Takes the path below html with forward slashes, although the command parameters use
    // backslashes: the page sent as a\\b\\c.js is read back as a/b/c.js.
    QString htmlFile(const QString& relative) const
    {
        return QString::fromLatin1(data.read(QStringLiteral("html/") + relative));
    }
    cRemoteConfigProcess process;
};

// ---- SAVEHTML --------------------------------------------------------------------

struct HtmlCase {
    const char* name;
    // The parameter as it arrives, with backslash as the folder separator. The literals double
    // each backslash for C++.
    QString parameter;
    // The whole log in order, so an extra line fails the case just as a missing one does.
    QStringList lines;
    const char* written; // below html, or "" when nothing is written
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in a
// failure message instead of the raw bytes of the struct.
void PrintTo(const HtmlCase& c, std::ostream* os) { *os << c.name; }

class SaveHtml : public CommandsTest, public testing::WithParamInterface<HtmlCase> {};

// Runs one path through the handler and checks result, log and disk together. A refused path must
// leave no html folder behind, which means that all checks have to come before any folder is
// created.
TEST_P(SaveHtml, StoresTheDataBlockInsideTheHtmlFolder)
{
    const HtmlCase& c = GetParam();
    process.setData(QStringLiteral("<html>page</html>"));
    // The expected result is derived from the case: a path in written means success, none means
    // refusal. There is no separate flag to keep in step.
    EXPECT_EQ(process.ProcessSAVEHTML(c.parameter), *c.written != 0);
    EXPECT_EQ(remoteLog(), c.lines);
    if (*c.written)
        EXPECT_EQ(htmlFile(QString::fromLatin1(c.written)), QStringLiteral("<html>page</html>"));
    else
        EXPECT_FALSE(data.exists(QStringLiteral("html")));
}

// The text after the last backslash is the file name, the rest is the path. So forms\sub\page
// gives the name 'page', gains .htm and lands in forms/sub, while the log names only page.htm. A
// forward slash does not separate, so /etc/x.htm is refused as a bad name, not as a bad path.
// Extensions match by case: .htm passes, .HTM does not. One leading backslash is dropped, but
// three leave one over in the path, and that is refused as a root.
INSTANTIATE_TEST_SUITE_P(
    Paths, SaveHtml,
    testing::Values(
        HtmlCase {"SubFoldersWithoutExtension", QStringLiteral("forms\\sub\\page"),
                  {"SAVEHTML:Filename has no extension. Default extension .htm added",
                   "SAVEHTML:Creating file 'page.htm'", "SAVEHTML:Saved file page.htm"},
                  "forms/sub/page.htm"},
        HtmlCase {"LeadingBackslashStaysBelowHtml", QStringLiteral("\\top.css"),
                  {"SAVEHTML:Creating file 'top.css'", "SAVEHTML:Saved file top.css"}, "top.css"},
        HtmlCase {"DoubledSeparatorsAreOne", QStringLiteral("a\\\\b\\\\c.js"),
                  {"SAVEHTML:Creating file 'c.js'", "SAVEHTML:Saved file c.js"}, "a/b/c.js"},
        HtmlCase {"UpperCaseExtension", QStringLiteral("page.HTM"),
                  {"SAVEHTML:Error: file extension (.HTM) not allowed"}, ""},
        HtmlCase {"NameEndingInADot", QStringLiteral("page."), {"SAVEHTML:Error: file extension (.) not allowed"}, ""},
        HtmlCase {"ScriptOfAnotherKind", QStringLiteral("run.exe"),
                  {"SAVEHTML:Error: file extension (.exe) not allowed"}, ""},
        HtmlCase {"TrailingBackslash", QStringLiteral("forms\\"), {"SAVEHTML:Error: filename is empty."}, ""},
        HtmlCase {"ColonInTheName", QStringLiteral("a:b.htm"),
                  {"SAVEHTML:Error: illegal character(s) in filename (a:b.htm)"}, ""},
        HtmlCase {"SlashPathInTheName", QStringLiteral("/etc/x.htm"),
                  {"SAVEHTML:Error: illegal character(s) in filename (/etc/x.htm)"}, ""},
        HtmlCase {"ControlCharacterInTheName", QStringLiteral("pa\tge.htm"),
                  {"SAVEHTML:Error: illegal character(s) in filename (pa\tge.htm)"}, ""},
        HtmlCase {"ParentFolderStep", QStringLiteral("forms\\..\\..\\x.htm"),
                  {"SAVEHTML:Error: illegal character(s) in file path (forms\\..\\..\\)"}, ""},
        HtmlCase {"DrivePath", QStringLiteral("C:\\Windows\\x.htm"),
                  {"SAVEHTML:Error: illegal character(s) in file path (C:\\Windows\\)"}, ""},
        HtmlCase {"RootAfterThreeSeparators", QStringLiteral("\\\\\\x.htm"),
                  {"SAVEHTML:Error: illegal character(s) in file path (\\)"}, ""},
        HtmlCase {"NulInThePath", QStringLiteral("a") + QChar(0) + QStringLiteral("b\\x.htm"),
                  {"SAVEHTML:Error: illegal character(s) in file path (a" + QString(QChar(0)) + "b\\)"}, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// An existing page changes the first log line from "Creating file" to "already exists.
// Overwriting..."; the result is still success and the old text is fully replaced.
TEST_F(CommandsTest, SaveHtmlOverwritesAnExistingPage)
{
    data.write(QStringLiteral("html/index.htm"), "old");
    process.setData(QStringLiteral("new"));
    EXPECT_TRUE(process.ProcessSAVEHTML(QStringLiteral("index.htm")));
    EXPECT_EQ(remoteLog(), (QStringList {"SAVEHTML:File 'index.htm' already exists. Overwriting...",
                                         "SAVEHTML:Saved file index.htm"}));
    EXPECT_EQ(htmlFile(QStringLiteral("index.htm")), QStringLiteral("new"));
}

TEST_F(CommandsTest, SaveHtmlWritesToHtmlWhateverTheFormsFolderSettingSays)
{
    // Points the forms setting at another folder name. The page must still arrive below html, and
    // the folder named here must not even be created.
    registry.store.setValue(QStringLiteral("ElectronicForms"), QStringLiteral("Dir"), QStringLiteral("forms"));
    process.setData(QStringLiteral("<p>"));
    EXPECT_TRUE(process.ProcessSAVEHTML(QStringLiteral("index.htm")));
    EXPECT_EQ(htmlFile(QStringLiteral("index.htm")), QStringLiteral("<p>"));
    EXPECT_FALSE(data.exists(QStringLiteral("forms")));
}

// A path can look harmless as text and still leave html through a link, so the handler has to
// judge where the folders really lead and not just the characters of the path.
TEST_F(CommandsTest, SaveHtmlRefusesAFolderLinkLeadingOut)
{
    QTemporaryDir outside;
    ASSERT_TRUE(QDir().mkpath(data.file(QStringLiteral("html"))));
    // QFile::link takes the target first and the name of the link second. The html folder is made
    // beforehand because the link is placed inside it.
    ASSERT_TRUE(QFile::link(outside.path(), data.file(QStringLiteral("html/out"))));
    process.setData(QStringLiteral("x"));
    // The folder deeper does not exist, so the refusal has to come from the link above it. The
    // empty outside folder then shows that deeper was not created before the check was made.
    EXPECT_FALSE(process.ProcessSAVEHTML(QStringLiteral("out\\deeper\\x.htm")));
    EXPECT_EQ(remoteLog(), QStringList {"SAVEHTML:Error: illegal character(s) in file path (out\\deeper\\)"});
    EXPECT_TRUE(QDir(outside.path()).isEmpty());

    // A link that stays inside html is followed.
    ASSERT_TRUE(QDir().mkpath(data.file(QStringLiteral("html/real"))));
    // Both ends of this link lie below html. The page is written through alias and read back
    // through real, which proves that the link was followed and not replaced by a plain folder.
    ASSERT_TRUE(QFile::link(data.file(QStringLiteral("html/real")), data.file(QStringLiteral("html/alias"))));
    EXPECT_TRUE(process.ProcessSAVEHTML(QStringLiteral("alias\\x.htm")));
    EXPECT_EQ(htmlFile(QStringLiteral("real/x.htm")), QStringLiteral("x"));
}

// ---- SAVEISP ---------------------------------------------------------------------

TEST_F(CommandsTest, SaveIspWritesTheDataBlockUncheckedAndWhole)
{
    // Text that is no provider table is accepted as well: the handler stores the block as it came
    // and leaves judging the content to whoever reads isp.dat.
    process.setData(QStringLiteral("anything at all"));
    EXPECT_TRUE(process.ProcessSAVEISP());
    process.setData(QStringLiteral("VERSION 109\r\nNudol|x\r\n"));
    EXPECT_TRUE(process.ProcessSAVEISP());
    // One line for each call, and no closing "Saved" line as SAVEHTML has. The second call finds
    // the file left by the first and so logs the overwriting line.
    EXPECT_EQ(remoteLog(), (QStringList {"SAVEISP:Creating file 'isp.dat'",
                                         "SAVEISP:File 'isp.dat' already exists. Overwriting..."}));
    // Only the second block is left, byte for byte with its line ends, so the file is replaced and
    // not appended to. No isp.bak is kept of the first one.
    EXPECT_EQ(data.read(QStringLiteral("isp.dat")), QByteArray("VERSION 109\r\nNudol|x\r\n"));
    EXPECT_FALSE(data.exists(QStringLiteral("isp.bak")));
}

// ---- SAVECONTACT -----------------------------------------------------------------

struct ContactCase {
    const char* name;
    QStringList params; // name, type word, format, address, member
    // What the command returns, not whether an entry was added: a name that is already in the book
    // returns true although the book stays as it was.
    bool saved;
    const char* line;   // address.dat's line after it, "" for none
};
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class SaveContact : public CommandsTest, public testing::WithParamInterface<ContactCase> {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        // One entry without a line end after it. It provides the duplicate name for the last case
        // and a known content that a refused contact must leave untouched.
        data.write(QStringLiteral("Addressbook/address.dat"), "Office:Email:7:office@example.org");
    }
};

// Runs a contact through validation and, if it passes, the address book writer. A refusal gives
// exactly two log lines and an unchanged file.
TEST_P(SaveContact, ValidatesThenAddsWithoutOverwriting)
{
    const ContactCase& c = GetParam();
    const QStringList& p = c.params;
    EXPECT_EQ(process.ProcessSAVECONTACT(p[0], p[1], p[2], p[3], p[4]), c.saved);
    const QString file = QString::fromLatin1(data.read(QStringLiteral("Addressbook/address.dat")));
    if (c.saved) {
        // Only the last line is compared, because the address book writer may log a line of its
        // own before it, as it does for an existing name.
        EXPECT_EQ(remoteLog().last(), QStringLiteral("SAVECONTACT:Address book successfully updated"));
        // Splitting at line ends and taking the last piece works because a new entry is written
        // after a line end and has none behind it. With a trailing line end the last piece would
        // be empty.
        EXPECT_EQ(file.split(QStringLiteral("\r\n")).last(), QString::fromLatin1(c.line));
    } else {
        EXPECT_EQ(remoteLog(), (QStringList {"SAVECONTACT:Error occurred. Address validation failed",
                                             "SAVECONTACT:Address book was not updated"}));
        EXPECT_EQ(file, QStringLiteral("Office:Email:7:office@example.org"));
    }
}

// The type word picks the rule for the address: 581412345678 passes as a mobile number and
// 591412345678 does not, while telex takes 12345. An unknown word such as pigeon counts as email,
// so it fails for want of an at sign. Colons and line ends are refused because address.dat uses
// them to part fields and entries; a name like A:B would shift all the fields after it. The format
// must be a whole accepted number, so 7x fails as 6 does.
INSTANTIATE_TEST_SUITE_P(
    Contacts, SaveContact,
    testing::Values(
        ContactCase {"Email", {"Agent", "email", "7", "agent@example.org", ""}, true,
                     "Agent:Email:7:agent@example.org"},
        ContactCase {"MobileInCapitals", {"Ship", "MOBILE", "5", "581412345678", ""}, true, "Ship:InmC:5:581412345678"},
        ContactCase {"MobileWrongStart", {"Ship", "mobile", "5", "591412345678", ""}, false, ""},
        ContactCase {"UnknownWordIsEmail", {"Agent", "pigeon", "7", "no-at-sign", ""}, false, ""},
        ContactCase {"TelexTakesAnyNumber", {"Tlx", "telex", "5", "12345", ""}, true, "Tlx:Telex:5:12345"},
        ContactCase {"DnidTooLong", {"Grid", "dnid", "8", "123456", "1"}, false, ""},
        ContactCase {"ColonInTheName", {"A:B", "email", "7", "a@b.c", ""}, false, ""},
        ContactCase {"LineEndInTheMember", {"Ag", "dnid", "7", "12345", "1\r\n2"}, false, ""},
        ContactCase {"ControlCharacterInTheAddress", {"Ag", "email", "7", "a@b.c\x01", ""}, false, ""},
        ContactCase {"FormatSix", {"Ag", "email", "6", "a@b.c", ""}, false, ""},
        ContactCase {"FormatWithText", {"Ag", "email", "7x", "a@b.c", ""}, false, ""},
        ContactCase {"ExistingNameIsKeptAndReportsSuccess", {"Office", "telex", "5", "999", ""}, true,
                     "Office:Email:7:office@example.org"}),
    [](const auto& p) { return std::string(p.param.name); });

// The writer logs to the same file as the command, without the SAVECONTACT prefix and ahead of the
// command's own line. Keeping the old entry still counts as a successful update.
TEST_F(CommandsTest, SaveContactLogsTheWritersLinesToo)
{
    data.write(QStringLiteral("Addressbook/address.dat"), "Office:Email:7:office@example.org");
    EXPECT_TRUE(process.ProcessSAVECONTACT(QStringLiteral("Office"), QStringLiteral("fax"), QStringLiteral("8"),
                                           QStringLiteral("4512345678"), QString()));
    EXPECT_EQ(remoteLog(), (QStringList {"Address already exists and will not be overwritten",
                                         "SAVECONTACT:Address book successfully updated"}));
}

// ---- SETDEFLES -------------------------------------------------------------------

struct LesCase {
    const char* name;
    QStringList values; // West, East, Pacific, Indian
    // Also decides the expected result: no lines means success, since SETDEFLES itself logs
    // nothing when it succeeds.
    QStringList lines;
    QStringList written; // the four keys' values after it
};
void PrintTo(const LesCase& c, std::ostream* os) { *os << c.name; }

class SetDefLes : public CommandsTest, public testing::WithParamInterface<LesCase> {
protected:
    // The order must match the order of values and of the handler's arguments: West, East,
    // Pacific, Indian. The ocean numbers 0 to 3 in the log count in the same order.
    static QStringList keys()
    {
        return {"[Default LES West]", "[Default LES East]", "[Default LES Pacific]", "[Default LES Indian]"};
    }
};

TEST_P(SetDefLes, ChecksAllFourBeforeWritingAny)
{
    const LesCase& c = GetParam();
    // A known old value under all four keys makes an untouched key tell apart from one that was
    // written.
    for (const QString& key : keys())
        FileHandling::SetIniValue(key, QStringLiteral("old"), true);
    const QStringList& v = c.values;
    EXPECT_EQ(process.ProcessSETDEFLES(v[0], v[1], v[2], v[3]), c.lines.isEmpty());
    EXPECT_EQ(remoteLog(), c.lines);
    // Written through to the file, not only in memory.
    FileHandling::ReadIniFile();
    QStringList written;
    for (const QString& key : keys())
        written << FileHandling::GetIniValue(key);
    EXPECT_EQ(written, c.written);
}

// The first bad value stops the command and is named by its ocean number. In WestSixtyFour, East's
// 102 is valid but stays old, because nothing is written until all four have passed. A code needs
// exactly three digits, so 64 and 0301 fail, and its range depends on the region: Pacific takes
// 201 but not 300. Text after the digits is refused, since a line end followed by [COM port] would
// put a further key into the ini file.
INSTANTIATE_TEST_SUITE_P(
    Values, SetDefLes,
    testing::Values(
        LesCase {"OnlyTheGivenRegions", {"", "102", "", "363"}, {}, {"old", "102", "old", "363"}},
        LesCase {"AllFourAsSent", {"001", "163", "201", "301"}, {}, {"001", "163", "201", "301"}},
        LesCase {"WestSixtyFour", {"64", "102", "", ""},
                 {"SETDEFLES:Error '0' ", "Error occurred processing SETDEFLES. Could not validate data for ocean 0"},
                 {"old", "old", "old", "old"}},
        LesCase {"PacificOutOfRange", {"", "", "300", ""},
                 {"SETDEFLES:Error '0' ", "Error occurred processing SETDEFLES. Could not validate data for ocean 2"},
                 {"old", "old", "old", "old"}},
        LesCase {"TrailingTextIsRefused", {"", "102\r\n[COM port]", "", ""},
                 {"SETDEFLES:Error '0' ", "Error occurred processing SETDEFLES. Could not validate data for ocean 1"},
                 {"old", "old", "old", "old"}},
        LesCase {"FourDigits", {"", "", "", "0301"},
                 {"SETDEFLES:Error '0' ", "Error occurred processing SETDEFLES. Could not validate data for ocean 3"},
                 {"old", "old", "old", "old"}},
        LesCase {"BlankIsNotEmpty", {" ", "", "", ""},
                 {"SETDEFLES:Error '0' ", "Error occurred processing SETDEFLES. Could not validate data for ocean 0"},
                 {"old", "old", "old", "old"}}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- SETDEFISP -------------------------------------------------------------------

struct IspCase {
    const char* name;
    QString provider;
    const char* line; // "" when it is stored
};
void PrintTo(const IspCase& c, std::ostream* os) { *os << c.name; }

class SetDefIsp : public CommandsTest, public testing::WithParamInterface<IspCase> {};

TEST_P(SetDefIsp, StoresOnlyAProviderThatStartsALineOfTheTable)
{
    const IspCase& c = GetParam();
    // Nudol starts the first line and the second; the second is the one that counts. Inside stands
    // in the middle of a line, to catch a search that accepts the name anywhere in the text.
    data.write(QStringLiteral("isp.dat"), "Nudol|VERSION 109\r\nNudol|1|2\r\nOther|Inside|x\r\n");
    FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), QStringLiteral("old"), true);
    EXPECT_EQ(process.ProcessSETDEFISP(c.provider), *c.line == 0);
    // Reads the ini file again, so the check sees what was stored on disk, for a refusal as well
    // as for a success.
    FileHandling::ReadIniFile();
    if (*c.line) {
        EXPECT_EQ(remoteLog(), QStringList {QString::fromLatin1(c.line)});
        EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Default ISP]")), QStringLiteral("old"));
    } else {
        EXPECT_TRUE(remoteLog().isEmpty());
        EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Default ISP]")), c.provider);
    }
}

// The name must equal the text before the first bar of a line, capitals included. Nudol|1 would
// fit the start of the line Nudol|1|2 in a plain text search, so names holding a bar have to be
// refused.
INSTANTIATE_TEST_SUITE_P(
    Providers, SetDefIsp,
    testing::Values(
        IspCase {"Listed", QStringLiteral("Nudol"), ""},
        IspCase {"OnlyInsideAnotherLine", QStringLiteral("Inside"),
                 "SETDEFISP:Error processing command. New ISP name not found in list"},
        IspCase {"OtherCapitals", QStringLiteral("nudol"),
                 "SETDEFISP:Error processing command. New ISP name not found in list"},
        IspCase {"WithALineEnd", QStringLiteral("x\r\nNudol"),
                 "SETDEFISP:Error processing command. New ISP name not found in list"},
        IspCase {"WithABar", QStringLiteral("Nudol|1"),
                 "SETDEFISP:Error processing command. New ISP name not found in list"}),
    [](const auto& p) { return std::string(p.param.name); });

// The first line of the table is not searched, so a provider listed there is unknown to the
// command although the lines after it are well formed.
TEST_F(CommandsTest, SetDefIspOnlyInTheFirstLineIsNotFound)
{
    data.write(QStringLiteral("isp.dat"), "First|x\r\nNudol|1\r\n");
    EXPECT_FALSE(process.ProcessSETDEFISP(QStringLiteral("First")));
    EXPECT_EQ(remoteLog(), QStringList {"SETDEFISP:Error processing command. New ISP name not found in list"});
}

// Two different failures in one log: a missing table gives a single line, an existing but empty
// one gives error 62 from the read and then the warning that follows it.
TEST_F(CommandsTest, SetDefIspWithoutTableOrWithAnEmptyOne)
{
    EXPECT_FALSE(process.ProcessSETDEFISP(QStringLiteral("Nudol")));
    data.write(QStringLiteral("isp.dat"), "");
    EXPECT_FALSE(process.ProcessSETDEFISP(QStringLiteral("Nudol")));
    EXPECT_EQ(remoteLog(), (QStringList {"SETDEFISP:Error processing command. File 'isp.dat' not found",
                                         "SETDEFISP:Error '62' Input past end of file",
                                         "SETDEFISP:File 'Isp.dat' might not have been updated"}));
}

// ---- GETDEBUGLOG, GETREMCONFLOG --------------------------------------------------

TEST_F(CommandsTest, GetDebugLogWithoutItsFile)
{
    EXPECT_FALSE(process.ProcessGETDEBUGLOG(QStringLiteral("Office"), 0));
    EXPECT_EQ(remoteLog(), QStringList {"GETDEBUGLOG:Error executing command. File 'DebugLog.txt' does not exist"});
    // The program never makes the debug log itself.
    EXPECT_FALSE(data.exists(QStringLiteral("DebugLog.txt")));
}

TEST_F(CommandsTest, GetRemConfLogWithoutItsFileHasTheLineOnItsOwn)
{
    cRemoteConfigProcess silent;
    // Through the processor's own log file in another name, so RemoteLog.txt stays missing.
    silent.SetLogFile(QStringLiteral("Other.txt"));
    EXPECT_FALSE(silent.ProcessGETREMCONFLOG(QStringLiteral("Office"), 0));
    // The first 21 characters stand before the message and are skipped. Comparing the whole rest
    // also shows that this is the only line, and that it has no GETREMCONFLOG prefix, unlike the
    // line GETDEBUGLOG writes.
    EXPECT_EQ(QString::fromLatin1(data.read(QStringLiteral("Other.txt"))).mid(21),
              QStringLiteral("Error executing command. File 'RemoteLog.txt' does not exist\r\n"));
}

TEST_F(CommandsTest, GetDebugLogReportsTheSendResult)
{
    data.write(QStringLiteral("DebugLog.txt"), "line\r\n");
    data.write(QStringLiteral("Addressbook/address.dat"), "Office:Email:7:office@example.org");
    // The address book is looked up in memory, so it has to be read after the file was written and
    // before the first send.
    AddressBook::ReadAddressBookFile();
    // Not connected: the pipeline's own refusal, with its text.
    EXPECT_FALSE(process.ProcessGETDEBUGLOG(QStringLiteral("Office"), 250));
    // The same request to an unknown name fails with 1022 instead of 1003, so the recipient is
    // checked before the connection. Asking for 250 characters of a 6-character log is no error in
    // itself.
    EXPECT_FALSE(process.ProcessGETDEBUGLOG(QStringLiteral("Nobody"), 250));
    EXPECT_EQ(remoteLog(), (QStringList {"GETDEBUGLOG:Error 1003: " + ResourceStrings::text(1003),
                                         "GETDEBUGLOG:Error 1022: " + ResourceStrings::text(1022)}));
}

TEST_F(CommandsTest, GetDebugLogSendsAtMostTheLast10000Characters)
{
    // 2000 numbers of five digits and a blank make 12000 characters. The last 10000 start at
    // offset 2000, inside entry 333, so the text sent begins with "333 00334". As no number
    // repeats, a cut that is off by one character shows up.
    QString log;
    for (int i = 0; i < 2000; ++i)
        log += QStringLiteral("%1 ").arg(i, 5, 10, QLatin1Char('0'));
    data.write(QStringLiteral("DebugLog.txt"), log.toLatin1());
    QDir(data.path()).mkpath(QStringLiteral("Sent items"));
    Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
    data.write(QStringLiteral("Addressbook/address.dat"), "Office:Email:7:office@example.org");
    AddressBook::ReadAddressBookFile();
    ASSERT_TRUE(FileHandling::ReadIspFile());
    FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), QStringLiteral("Station 12"), false);
    // Station codes, last ocean and the session's current ocean are all set for ocean 1, so that
    // they agree with each other. The connected flag then lifts the refusal 1003 seen in the test
    // before.
    Module1::gConfiguration->SetDefaultLes(1, QStringLiteral("102"));
    Module1::gConfiguration->SetDefaultISPLes(1, QStringLiteral("112"));
    Module1::gConfiguration->SetLastOcean(1);
    Module1::gSession->setCurrentOcean(1);
    Module1::gSession->setMesConnected(true);
    // 0 asks for the whole log, which is cut to the newest 10000 characters.
    ASSERT_TRUE(process.ProcessGETDEBUGLOG(QStringLiteral("Office"), 0)) << remoteLog().join('\n').toStdString();
    const QStringList sent = QDir(Module1::gSentItemsDir).entryList({QStringLiteral("*.out")}, QDir::Files);
    ASSERT_EQ(sent.size(), 1);
    const QByteArray file = data.read(QStringLiteral("Sent items/") + sent.first());
    // The log text must follow the subject line directly and end with a line end. The next check
    // asks for one character more and must fail to find it, which fixes the limit at exactly
    // 10000.
    EXPECT_TRUE(file.contains("SUBJECT:Kestrova debug log\r\n" + log.right(10000).toLatin1() + "\r\n"));
    EXPECT_FALSE(file.contains(log.right(10001).toLatin1()));
}

// No address book is set up here, yet the error is about reading the file: the log is read before
// the recipient is looked up.
TEST_F(CommandsTest, GetDebugLogOfAnEmptyFileFails)
{
    data.write(QStringLiteral("DebugLog.txt"), "");
    EXPECT_FALSE(process.ProcessGETDEBUGLOG(QStringLiteral("Office"), 10));
    EXPECT_EQ(remoteLog(), (QStringList {"GETDEBUGLOG:Error '62' Input past end of file",
                                         "GETDEBUGLOG:Debug log might not have been sent"}));
}

// ---- The processor ---------------------------------------------------------------

TEST_F(CommandsTest, AFailingCommandDoesNotStopTheOthers)
{
    RemoteConfigPacket packet;
    packet.Data = QStringLiteral("VERSION 109\r\n");
    // One command for each way through the processor: a handler that fails, one that succeeds, an
    // unknown name in small letters, a wrong parameter count, and a known name marked not valid.
    // The unknown name leaves no line in the log at all. The last two are turned down before the
    // "Processing command" line, so their handlers do not run.
    packet.Commands = {command("SETDEFLES", {"64", "", "", ""}), command("SAVEISP", {}),
                       command("saveisp", {}, false), command("SAVEHTML", {"a.htm", "b.htm"}),
                       command("SETDEFISP", {"x"}, false)};
    EXPECT_FALSE(process.ProcessConfig(packet));
    EXPECT_EQ(remoteLog(), (QStringList {"Processing command SETDEFLES...", "SETDEFLES:Error '0' ",
                                         "Error occurred processing SETDEFLES. Could not validate data for ocean 0",
                                         "Command SETDEFLES failed", "Processing command SAVEISP...",
                                         "SAVEISP:Creating file 'isp.dat'", "Command SAVEISP completed sucessfully",
                                         "Error in command 'SAVEHTML': Wrong number of parameters",
                                         "Error processing command 'SETDEFISP': Command not valid"}));
    // The block comes from packet.Data; the test never calls setData, so the processor has to pass
    // it on to the handlers itself.
    EXPECT_EQ(data.read(QStringLiteral("isp.dat")), QByteArray("VERSION 109\r\n"));
}

TEST_F(CommandsTest, EveryCommandSucceedsOrThereIsNone)
{
    // A packet without commands counts as success, because the result turns false only when a
    // command fails.
    EXPECT_TRUE(process.ProcessConfig(RemoteConfigPacket {}));
    RemoteConfigPacket packet;
    packet.Data = QStringLiteral("<p>");
    // Both commands share the packet's one data block, so the block must survive the first handler
    // for the second page to get the same text.
    packet.Commands = {command("SAVEHTML", {"one.htm"}), command("SAVEHTML", {"two.htm"})};
    EXPECT_TRUE(process.ProcessConfig(packet));
    EXPECT_EQ(htmlFile(QStringLiteral("one.htm")), QStringLiteral("<p>"));
    EXPECT_EQ(htmlFile(QStringLiteral("two.htm")), QStringLiteral("<p>"));
}

// 40000 is above 32767, the largest value a signed 16-bit length can hold. The log stops after the
// "Processing command" line, with neither a completed nor a failed line. DebugLog.txt is there, so
// a missing file cannot be the cause.
TEST_F(CommandsTest, ALengthBeyondSixteenBitsIsNotCalled)
{
    data.write(QStringLiteral("DebugLog.txt"), "line\r\n");
    RemoteConfigPacket packet;
    packet.Commands = {command("GETDEBUGLOG", {"Office", "40000"})};
    EXPECT_FALSE(process.ProcessConfig(packet));
    EXPECT_EQ(remoteLog(), QStringList {"Processing command GETDEBUGLOG..."});
}

struct NumberCase {
    const char* name;
    const char* text;
    // Empty when the number does not fit into 16 bits. Text without digits is different: it gives
    // 0, which is a valid result.
    std::optional<qint16> value;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class LeadingNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumber, ReadsAsFarAsTheTextFormsANumber)
{
    EXPECT_EQ(cRemoteConfigProcess::leadingNumber16(QString::fromLatin1(GetParam().text)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, LeadingNumber,
                         testing::Values(NumberCase {"Plain", "250", 250}, NumberCase {"NoDigits", "abc", 0},
                                         NumberCase {"Empty", "", 0}, NumberCase {"Negative", "-5", -5},
                                         NumberCase {"TrailingText", " 12ab", 12},
                                         NumberCase {"HalfToEven", "2.5", 2},
                                         NumberCase {"Huge", "40000", std::nullopt}),
                         [](const auto& p) { return std::string(p.param.name); });

// Index 0 stands both for email and for any word that is not known, so a caller cannot tell the
// two apart. Case is ignored but spelling is not: X25 gives 7, x.25 falls back to 0.
TEST(AddressTypeIndex, WordsInAnyCaseAndEverythingElseIsEmail)
{
    EXPECT_EQ(cRemoteConfigProcess::AddressTypeIndex(QStringLiteral("X25")), 7);
    EXPECT_EQ(cRemoteConfigProcess::AddressTypeIndex(QStringLiteral("Modem")), 4);
    EXPECT_EQ(cRemoteConfigProcess::AddressTypeIndex(QStringLiteral("sac")), 5);
    EXPECT_EQ(cRemoteConfigProcess::AddressTypeIndex(QString()), 0);
    EXPECT_EQ(cRemoteConfigProcess::AddressTypeIndex(QStringLiteral("x.25")), 0);
}

} // namespace
