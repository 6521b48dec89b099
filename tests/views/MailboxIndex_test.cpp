// Deleting entries and marking them unread: the message file goes only when
// its name is a plain name in the folder, the index lines go through the side
// copy, and a failure leaves the index whole.
#include "ViewsFixture.h"

#include "core/ErrorHandling.h"
#include "views/MailboxIndex.h"

#include <QFile>

#include <cstdio>

namespace {

using MailboxIndex::Match;
using views_testing::ViewsTest;

// Runs the delete and mark-unread functions of MailboxIndex on index and message files in the
// fixture's data folder, then compares the bytes left on disk and the returned outcome with
// expected ones. A call gets the folder, the index name and the side copy's name, and for a delete
// the rule by which a line matches the sought name. In kInbox the character at offset 5 of a line
// is its number, which lets the delete cases tell the lines left by one digit each. The later
// cases pass OtherWriter as a hook that alters the index in the middle of a delete.
const QByteArray kInbox = "IN.001:102:0:0:26-12-14 09:05:5:1:R:Yes:26121401.in\r\n"
                          "IN.002:102:0:0:26-12-14 09:06:5:2:R:Yes:26121402.in\r\n"
                          "IN.003:102:0:0:26-12-14 09:07:5:3:R:Yes:26121402.IN\r\n"
                          "IN.004:102:0:0:26-12-14 09:08:5:4:R:Yes:26121404.in\r\n"
                          "IN.005:102:0:0:26-12-14 09:09:5:5:R:Yes:../outside.in\r\n";

// fileName is both the name asked for and the name of the file made when fileThere is set.
// fileGone is checked against the disk and against the outcome's fileExisted, so it means that a
// file was found and removed.
struct DeleteCase {
    const char* name;
    const char* fileName;
    bool fileThere;
    bool fileGone;        // afterwards
    const char* indexAfter; // the numbers of the lines left, "1234"
};

// GoogleTest finds this overload by the argument's type and prints the case's name on a failure
// instead of the bytes of the struct.
void PrintTo(const DeleteCase& c, std::ostream* os)
{
    *os << c.name;
}

class InboxDelete : public ViewsTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(InboxDelete, RemovesTheFileAndEveryLineOfIt)
{
    const DeleteCase& c = GetParam();
    data.write(QStringLiteral("Inbox/IN.IDX"), kInbox);
    // Lies one level above Inbox, just where ../outside.in leads from there. A delete that only
    // joined folder and name would remove it.
    data.write(QStringLiteral("outside.in"), "keep");
    if (c.fileThere)
        data.write(QStringLiteral("Inbox/") + QString::fromLatin1(c.fileName), "text");
    const MailboxIndex::Outcome out = MailboxIndex::deleteEntry(
        {data.file(QStringLiteral("Inbox")), QStringLiteral("IN.IDX"), QStringLiteral("in.bak")},
        QString::fromLatin1(c.fileName), Match::LineEndsWithName);
    EXPECT_EQ(out.error, 0);
    // For ../outside.in a file does exist at the joined path, yet the outcome has to say that none
    // existed: a name that is not plain is not looked up as a message.
    EXPECT_EQ(out.fileExisted, c.fileGone);
    // Without this guard the missing-file case would fail: its fileGone is false, so the check
    // would demand a file that was never made.
    if (c.fileThere) {
        EXPECT_EQ(data.exists(QStringLiteral("Inbox/") + QString::fromLatin1(c.fileName)), !c.fileGone);
    }
    EXPECT_TRUE(data.exists(QStringLiteral("outside.in")));
    QByteArray expected;
    // Splitting at the line feed leaves the carriage return on each piece and an empty piece at
    // the end. The empty one is skipped before line[5] is read, and adding the line feed again
    // restores CR LF. With indexAfter "145" the lines whose offset 5 holds 1, 4 or 5 are kept.
    for (const QByteArray& line : kInbox.split('\n')) {
        if (!line.isEmpty() && QByteArray(c.indexAfter).contains(line[5]))
            expected += line + '\n';
    }
    EXPECT_EQ(data.read(QStringLiteral("Inbox/IN.IDX")), expected);
    // The side copy must be gone after every case, also when no line matched.
    EXPECT_FALSE(data.exists(QStringLiteral("Inbox/in.bak")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InboxDelete,
    ::testing::Values(DeleteCase {"FileAndLine", "26121401.in", true, true, "2345"},
                      DeleteCase {"MissingFileStillLosesItsLine", "26121404.in", false, false, "1235"},
                      DeleteCase {"TwoLinesOfOneFileInAnyCase", "26121402.in", true, true, "145"},
                      DeleteCase {"NameThatIsNotPlainDeletesNoFileButItsLine", "../outside.in", false, false, "1234"},
                      DeleteCase {"EmptyNameMatchesNoLine", "", false, false, "12345"}),
    [](const auto& row) { return std::string(row.param.name); });

// The first and third lines go. The fourth has a.out only in its second field and must stay, which
// a search through the whole line would get wrong.
TEST_F(ViewsTest, SentItemDeleteMatchesTheFirstFieldWithoutCaseAndKeepsEmptyLines)
{
    data.write(QStringLiteral("Sent items/OUT.IDX"), "a.out;x;102;T;26-12-14;09:05;5;R;Sent\r\n"
                                                     "\r\n"
                                                     "A.OUT;y;102;T;26-12-14;09:06;5;R;Sent\r\n"
                                                     "b.out;a.out;102;T;26-12-14;09:07;5;R;Sent\r\n");
    data.write(QStringLiteral("Sent items/a.out"), "text");
    // The global folder has to be the one the files were written to through data, since the checks
    // read the result back through data.
    const MailboxIndex::Outcome out = MailboxIndex::deleteEntry(
        {Module1::gSentItemsDir, QStringLiteral("OUT.IDX"), QStringLiteral("OUT.BAK")}, QStringLiteral("a.out"),
        Match::FirstFieldIsName);
    EXPECT_TRUE(out.fileExisted);
    // Counts index lines, not files: two lines named the one file.
    EXPECT_EQ(out.linesChanged, 2);
    EXPECT_FALSE(data.exists(QStringLiteral("Sent items/a.out")));
    EXPECT_EQ(data.read(QStringLiteral("Sent items/OUT.IDX")), QByteArray("\r\nb.out;a.out;102;T;26-12-14;09:07;5;R;Sent\r\n"));
}

// The lines a change leaves alone keep their bytes, even those no code page
// maps; every line still ends in CR LF. A name with letters beyond ASCII
// matches in other capitals as before.
TEST_F(ViewsTest, UntouchedLinesKeepTheirBytesAndEveryLineEndsInCrLf)
{
    // 0x81, 0x8D and 0x9D have no character in Windows-1252, so text decoded and encoded again
    // could come back changed. The line must be carried over as bytes.
    const QByteArray odd = "IN.001:102:0:0:26-12-14 09:05:5:1:R \x81\x8d\x9d \xe9:Yes:26121401.in";
    data.write(QStringLiteral("Inbox/IN.IDX"), odd + "\n"
                                                   "IN.002:102:0:0:26-12-14 09:06:5:2:R:Yes:caf\xe9.in\r\n"
                                                   "IN.003:102:0:0:26-12-14 09:07:5:3:R:Yes:CAF\xc9.IN\r\n"
                                                   "IN.004:102:0:0:26-12-14 09:08:5:4:R:Yes:26121404.in");
    // The name is given as Unicode while the index holds single bytes, so the match has to bridge
    // the encoding as well as the case.
    const MailboxIndex::Outcome out = MailboxIndex::deleteEntry(
        {data.file(QStringLiteral("Inbox")), QStringLiteral("IN.IDX"), QStringLiteral("in.bak")},
        QStringLiteral("caf\u00e9.in"), Match::LineEndsWithName);
    EXPECT_EQ(out.error, 0);
    EXPECT_EQ(out.linesChanged, 2);
    EXPECT_EQ(data.read(QStringLiteral("Inbox/IN.IDX")),
              odd + "\r\nIN.004:102:0:0:26-12-14 09:08:5:4:R:Yes:26121404.in\r\n");
}

TEST_F(ViewsTest, AnIndexThatCannotBeReplacedStaysWholeWithTheMessageFileAndTheErrorIsGiven)
{
    data.write(QStringLiteral("Inbox/IN.IDX"), kInbox);
    data.write(QStringLiteral("Inbox/26121404.in"), "text");
    // A folder in the side copy's place: the rewrite cannot be made.
    QDir(data.path()).mkpath(QStringLiteral("Inbox/in.bak/x"));
    // The folder at in.bak is not empty, so it can be neither opened as a file nor removed by a
    // plain delete. A message file deleted before the index was rewritten would be lost here while
    // its line stayed.
    const MailboxIndex::Outcome out = MailboxIndex::deleteEntry(
        {data.file(QStringLiteral("Inbox")), QStringLiteral("IN.IDX"), QStringLiteral("in.bak")},
        QStringLiteral("26121404.in"), Match::LineEndsWithName);
    EXPECT_NE(out.error, 0);
    EXPECT_EQ(data.read(QStringLiteral("Inbox/IN.IDX")), kInbox);
    // The line stays, and so does its message.
    EXPECT_TRUE(data.exists(QStringLiteral("Inbox/26121404.in")));
}

TEST_F(ViewsTest, InboxUnreadRewritesTheMarkAndDropsLaterFields)
{
    // Written as in.idx but asked for as IN.IDX: the index has to be found without regard to case
    // and rewritten under the name it has.
    data.write(QStringLiteral("Inbox/in.idx"), "IN.001:102:0:0:26-12-14 09:05:5:1:R:Yes:26121401.in\r\n"
                                               "IN.002:102:0:0:26-12-14 09:06:5:2:R:Yes:x:26121402.in\r\n");
    data.write(QStringLiteral("Inbox/26121402.in"), "text");
    const MailboxIndex::Files files {data.file(QStringLiteral("Inbox")), QStringLiteral("IN.IDX"),
                                     QStringLiteral("in.bak")};
    // Split at colons and counted from zero, the mark is field 9, because the colon inside the
    // time makes two fields of it. The rewritten line ends with the one field after the mark, so
    // Yes:x:26121402.in becomes No:x.
    EXPECT_EQ(MailboxIndex::markUnread(files, QStringLiteral("26121402.in"), 9).linesChanged, 1);
    EXPECT_EQ(data.read(QStringLiteral("Inbox/in.idx")),
              QByteArray("IN.001:102:0:0:26-12-14 09:05:5:1:R:Yes:26121401.in\r\n"
                         "IN.002:102:0:0:26-12-14 09:06:5:2:R:No:x\r\n"));
    // The file of the first line is missing: the index stays as it is.
    const MailboxIndex::Outcome missing = MailboxIndex::markUnread(files, QStringLiteral("26121401.in"), 9);
    EXPECT_FALSE(missing.fileExisted);
    EXPECT_EQ(missing.linesChanged, 0);
}

TEST_F(ViewsTest, EgcUnreadKeepsTheStoredName)
{
    // An EGC line has one field more before its mark than an inbox line, hence 10 in the call
    // instead of 9. The one field kept after the mark is here the file name.
    data.write(QStringLiteral("Egc/egc.idx"), "EGC.012:112:31:1:0:24-01-31 14:05:1520:345:+M:Yes:24013102.egc\r\n");
    data.write(QStringLiteral("Egc/24013102.egc"), "text");
    MailboxIndex::markUnread({data.file(QStringLiteral("Egc")), QStringLiteral("EGC.IDX"), QStringLiteral("egc.bak")},
                             QStringLiteral("24013102.egc"), 10);
    EXPECT_EQ(data.read(QStringLiteral("Egc/egc.idx")),
              QByteArray("EGC.012:112:31:1:0:24-01-31 14:05:1520:345:+M:No:24013102.egc\r\n"));
}

// Another program's hand on the index between the read and the replacement:
// the change is made on the index as it then stands, or refused with the
// index left as the other program made it; no line of it is lost.
enum class Meanwhile { Appends, RenamesAFileOver, AppendsEveryTime };

// A nonzero error also stands for a refused change: the test then expects changedMeanwhile to be
// set and the index path to be given as the error's file.
struct MeanwhileCase {
    const char* name;
    Meanwhile meanwhile;
    int error;          // of the outcome
    bool fileGone;      // the message file of the deleted entry
    QByteArray after;   // the index
};

void PrintTo(const MeanwhileCase& c, std::ostream* os)
{
    *os << c.name;
}

const QByteArray kAppended = "IN.009:102:0:0:26-12-14 09:20:5:9:R:Yes:26121409.in\r\n";
const QByteArray kReplacement = "IN.004:102:0:0:26-12-14 09:08:5:4:R:Yes:26121404.in\r\n"
                                "IN.008:102:0:0:26-12-14 09:19:5:8:R:Yes:26121408.in\r\n";

// deleteEntry calls run with the number of the attempt, counted from 0, after it has read the
// index and before it replaces it.
class OtherWriter : public MailboxIndex::BeforeReplace {
public:
    OtherWriter(Meanwhile what, QString index)
        : m_what(what)
        , m_index(std::move(index))
    {
    }
    void run(int attempt) override
    {
        // Writes at the first attempt only, so the second finds the index at rest and can succeed.
        if (m_what == Meanwhile::Appends && attempt > 0)
            return;
        if (m_what == Meanwhile::RenamesAFileOver) {
            if (attempt > 0)
                return;
            // A new file takes over the index's name, so a handle still open on the old file would
            // show no change.
            QFile f(m_index + QStringLiteral(".tmp"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kReplacement);
            f.close();
            // std::rename is used because QFile::rename refuses a target that exists. The file is
            // closed first so that all its bytes are written before it takes the name.
            ASSERT_EQ(std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(m_index).constData()),
                      0);
            return;
        }
        // Leaving the function closes the file and so writes the line out before the delete goes
        // on.
        QFile f(m_index);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(kAppended);
    }

private:
    Meanwhile m_what;
    QString m_index;
};

class IndexChangedMeanwhile : public ViewsTest, public ::testing::WithParamInterface<MeanwhileCase> {};

TEST_P(IndexChangedMeanwhile, LosesNoLineOfTheOtherProgram)
{
    const MeanwhileCase& c = GetParam();
    data.write(QStringLiteral("Inbox/IN.IDX"), kInbox);
    data.write(QStringLiteral("Inbox/26121404.in"), "text");
    OtherWriter other(c.meanwhile, data.file(QStringLiteral("Inbox/IN.IDX")));
    const MailboxIndex::Outcome out = MailboxIndex::deleteEntry(
        {data.file(QStringLiteral("Inbox")), QStringLiteral("IN.IDX"), QStringLiteral("in.bak")},
        QStringLiteral("26121404.in"), Match::LineEndsWithName, &other);
    EXPECT_EQ(out.error, c.error);
    // An attempt that had to be repeated but then succeeded is not reported: only the refusal sets
    // the flag.
    EXPECT_EQ(out.changedMeanwhile, c.error != 0);
    if (c.error) {
        EXPECT_EQ(out.errorFile, data.file(QStringLiteral("Inbox/IN.IDX")));
    }
    EXPECT_EQ(data.exists(QStringLiteral("Inbox/26121404.in")), !c.fileGone);
    EXPECT_EQ(data.read(QStringLiteral("Inbox/IN.IDX")), c.after);
    EXPECT_FALSE(data.exists(QStringLiteral("Inbox/in.bak")));
}

QByteArray withoutLine4(const QByteArray& index)
{
    QByteArray out;
    for (const QByteArray& line : index.split('\n'))
        if (!line.isEmpty() && !line.contains("26121404.in"))
            out += line + '\n';
    return out;
}

// In the last case each attempt meets one more appended line, so the index ends as kInbox with
// kRewriteAttempts copies of it. The delete then gives up with an error, and both the entry and
// its message file stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexChangedMeanwhile,
    ::testing::Values(
        MeanwhileCase {"ALineAppendedIsKept", Meanwhile::Appends, 0, true, withoutLine4(kInbox + kAppended)},
        MeanwhileCase {"AFileRenamedOverIsChangedInstead", Meanwhile::RenamesAFileOver, 0, true,
                       withoutLine4(kReplacement)},
        MeanwhileCase {"AnIndexThatKeepsChangingIsLeftAloneAndTold", Meanwhile::AppendsEveryTime,
                       ErrorHandling::ErrDeviceIo, false,
                       kInbox + kAppended.repeated(MailboxIndex::kRewriteAttempts)}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
