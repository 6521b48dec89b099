// The viewer's work on files and places without its window: read marks in
// the indexes, the texts it shows, the tilings and the stored placement.
#include "ViewsFixture.h"

#include "core/ErrorHandling.h"
#include "views/MailboxIndex.h"
#include "views/MessagePlacement.h"
#include "views/MessageText.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

namespace {

using views_testing::ViewsTest;
using Outcome = MessageText::ReadMark::Outcome;

// ---- read marks -------------------------------------------------------------

const QByteArray kInOther = "IN.002:102:0:0:26-12-14  09:07:  80 :1234568:ROUTE01:No:26121402.in";
// Split at its colons, an inbox line here has No as its tenth piece, and an EGC line has it as the
// eleventh, counting the colon inside the time. Each Read twin differs from its target in that one
// word only, so a change to any other byte fails the comparison.
const QByteArray kInTarget = "IN.001:102:0:0:26-12-14  09:05:  120:1234567:ROUTE01:No:26121401.in";
const QByteArray kInTargetRead = "IN.001:102:0:0:26-12-14  09:05:  120:1234567:ROUTE01:Yes:26121401.in";
const QByteArray kEgcTarget = "EGC.001:102:2:0:26-12-14  10:15:  300:A1:31:NAVAREA:No:26121401.egc";
const QByteArray kEgcTargetRead = "EGC.001:102:2:0:26-12-14  10:15:  300:A1:31:NAVAREA:Yes:26121401.egc";

// One row feeds both ReadMarks tests: once as a real file in a folder, once as bytes in memory.
// The expected index is therefore the same for both ways of marking.
struct MarkCase {
    const char* name;
    MailboxMessageType type;
    const char* indexName; // as it stands in the folder; nullptr: no index
    QByteArray before;
    const char* fileName;
    QByteArray after;      // the index afterwards, byte for byte
    Outcome outcome;
    // Rows that expect no failure leave this at 0; only the two missing-index rows set it.
    int errorNumber = 0;
};

// GoogleTest finds this overload by argument type and prints the row's name instead of a dump of
// the struct's bytes. The other PrintTo overloads serve the same purpose.
void PrintTo(const MarkCase& c, std::ostream* os)
{
    *os << c.name;
}

// ViewsTest is already a GoogleTest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second testing::Test base.
class ReadMarks : public ViewsTest, public testing::WithParamInterface<MarkCase> {};

TEST_P(ReadMarks, MarkTheOpenedMessageAndRewriteOnlyWhenALineChanges)
{
    const MarkCase& c = GetParam();
    // The folder is made for rows without an index too, so their failure comes from the missing
    // file and not from a missing folder.
    QDir(data.path()).mkpath(QStringLiteral("box"));
    if (c.indexName)
        data.write(QStringLiteral("box/") + QLatin1String(c.indexName), c.before);

    // markRead is given the folder, the message's file name and its type, but not the index's
    // name. It has to find the index itself, which is what the IN.IDX and EGC.idx rows depend on.
    const MessageText::ReadMark mark =
        MessageText::markRead(data.file(QStringLiteral("box")), QString::fromLatin1(c.fileName), c.type);

    EXPECT_EQ(mark.outcome, c.outcome);
    EXPECT_EQ(mark.errorNumber, c.errorNumber);
    const QStringList left = QDir(data.file(QStringLiteral("box"))).entryList(QDir::Files);
    if (c.indexName) {
        // The same one file under its own spelling, its side copy gone.
        EXPECT_EQ(left, QStringList {QString::fromLatin1(c.indexName)});
        EXPECT_EQ(data.read(QStringLiteral("box/") + QLatin1String(c.indexName)), c.after);
    } else {
        // A missing index must not be created by the attempt to mark a message in it.
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
    }
}

// A large index is marked by the views' rewrites off the window's thread:
// the same bytes, and no rewrite when no line changes.
TEST_P(ReadMarks, TheRewritesEditGivesTheSameIndex)
{
    const MarkCase& c = GetParam();
    // Without an index there are no bytes to edit, so the missing-index rows end here and are
    // checked only through markRead.
    if (!c.indexName)
        return;
    // The line is picked by the file name at its end, and the field to change depends on the
    // message type. The sent item row goes through here too and must come out with no edit.
    const MailboxIndex::Edited edited = MailboxIndex::applyEdits(
        c.before, {MailboxIndex::Edit {MailboxIndex::Edit::Kind::MarkRead, QString::fromLatin1(c.fileName),
                                       MailboxIndex::Match::LineEndsWithName, MessageText::readMarkField(c.type)}});
    // A total above zero is the sign that a rewrite is due; it has to agree with markRead's Marked
    // outcome for the same row.
    EXPECT_EQ(edited.total > 0, c.outcome == Outcome::Marked);
    QByteArray after;
    // The edited index comes as consecutive pieces, which give the whole file only when joined in
    // order.
    for (QByteArrayView piece : edited.pieces)
        after += piece;
    // With a total of zero nothing would be written, so the input stands as the result. In
    // InboxAlreadyReadIsNotRewritten the bare LF line ends therefore survive, while a marked line
    // ends in CR LF.
    EXPECT_EQ(edited.total > 0 ? after : c.before, c.after);
}

// Each of the 14 rows runs through both tests above. The last argument turns the row's name into
// the test's name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Indexes, ReadMarks,
    testing::Values(
        MarkCase {"InboxNoBecomesYesOtherLinesKept", MailboxMessageType::Inbox, "in.idx",
                  kInOther + "\r\n" + kInTarget + "\r\n", "26121401.in", kInOther + "\r\n" + kInTargetRead + "\r\n",
                  Outcome::Marked},
        MarkCase {"InboxLowerCaseNo", MailboxMessageType::Inbox, "in.idx",
                  QByteArray(kInTarget).replace(":No:", ":no:") + "\r\n", "26121401.in", kInTargetRead + "\r\n",
                  Outcome::Marked},
        MarkCase {"InboxUpperCaseNO", MailboxMessageType::Inbox, "in.idx",
                  QByteArray(kInTarget).replace(":No:", ":NO:") + "\r\n", "26121401.in", kInTargetRead + "\r\n",
                  Outcome::Marked},
        MarkCase {"InboxTwoLinesOfOneFileBothMarked", MailboxMessageType::Inbox, "in.idx",
                  kInTarget + "\r\n" + kInOther + "\r\n" + kInTarget + "\r\n", "26121401.in",
                  kInTargetRead + "\r\n" + kInOther + "\r\n" + kInTargetRead + "\r\n", Outcome::Marked},
        // Lines ending in LF only would become CR LF on a rewrite: they stay.
        MarkCase {"InboxAlreadyReadIsNotRewritten", MailboxMessageType::Inbox, "in.idx",
                  kInOther + "\n" + kInTargetRead + "\n", "26121401.in", kInOther + "\n" + kInTargetRead + "\n",
                  Outcome::Unchanged},
        MarkCase {"InboxFileNameComparedWithCapitalsCounting", MailboxMessageType::Inbox, "in.idx",
                  kInTarget + "\n", "26121401.IN", kInTarget + "\n", Outcome::Unchanged},
        MarkCase {"InboxIndexSpelledInCapitalsIsTheIndex", MailboxMessageType::Inbox, "IN.IDX",
                  kInTarget + "\r\n", "26121401.in", kInTargetRead + "\r\n", Outcome::Marked},
        MarkCase {"InboxLastLineWithoutLineEndGetsOne", MailboxMessageType::Inbox, "in.idx", kInTarget,
                  "26121401.in", kInTargetRead + "\r\n", Outcome::Marked},
        MarkCase {"EgcNoBecomesYesFileNameKept", MailboxMessageType::Egc, "egc.idx", kEgcTarget + "\r\n",
                  "26121401.egc", kEgcTargetRead + "\r\n", Outcome::Marked},
        MarkCase {"EgcLowerCaseNoInCapitalisedIndex", MailboxMessageType::Egc, "EGC.idx",
                  QByteArray(kEgcTarget).replace(":No:", ":no:") + "\r\n", "26121401.egc", kEgcTargetRead + "\r\n",
                  Outcome::Marked},
        MarkCase {"SentItemIndexNeverRewritten", MailboxMessageType::SentItem, "OUT.IDX",
                  "26121401.out;Initiated;<None>;No\n", "26121401.out", "26121401.out;Initiated;<None>;No\n",
                  Outcome::Unchanged},
        MarkCase {"SentItemWithoutIndexIsNoFailure", MailboxMessageType::SentItem, nullptr, {}, "26121401.out", {},
                  Outcome::Unchanged},
        MarkCase {"InboxMissingIndexFailsAsFileNotFound", MailboxMessageType::Inbox, nullptr, {}, "26121401.in", {},
                  Outcome::Failed, ErrorHandling::ErrFileNotFound},
        MarkCase {"EgcMissingIndexFailsAsFileNotFound", MailboxMessageType::Egc, nullptr, {}, "26121401.egc", {},
                  Outcome::Failed, ErrorHandling::ErrFileNotFound}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ViewsTest, ReadMarkWhoseSideCopyCannotBeWrittenFailsAndLeavesTheIndexWhole)
{
    // A folder where the side copy goes: it cannot be written, whoever runs.
    QDir(data.path()).mkpath(QStringLiteral("box/in.bak"));
    // A file inside keeps the folder from being empty, so a plain remove of in.bak cannot clear
    // the way for the side copy.
    data.write(QStringLiteral("box/in.bak/keep"), "x");
    data.write(QStringLiteral("box/in.idx"), kInTarget + "\r\n");

    const MessageText::ReadMark mark =
        MessageText::markRead(data.file(QStringLiteral("box")), QStringLiteral("26121401.in"), MailboxMessageType::Inbox);

    EXPECT_EQ(mark.outcome, Outcome::Failed);
    // Any non-zero number will do here; the row table is where a particular error number is
    // required.
    EXPECT_NE(mark.errorNumber, 0);
    // The line still says No: a mark that fails must not leave a half-written or missing index
    // behind.
    EXPECT_EQ(data.read(QStringLiteral("box/in.idx")), kInTarget + "\r\n");
}

// Another program appends a line, or renames a new index over the old one,
// between the read mark's read and its replacement: its lines stay, marked
// where the message is among them.
class AnotherWriter : public MailboxIndex::BeforeReplace {
public:
    // The index is a full path. With rename set the whole file is exchanged for a new one,
    // otherwise a line is added to the existing file.
    AnotherWriter(QString index, bool rename)
        : m_index(std::move(index))
        , m_rename(rename)
    {
    }
    void run(int attempt) override
    {
        // Only the first attempt is disturbed. If the append were repeated each time, the index
        // would change again before every replacement and gain another line per attempt.
        if (attempt > 0)
            return;
        if (m_rename) {
            QFile f(m_index + QStringLiteral(".new"));
            // ASSERT_TRUE needs a function returning void, and on failure it leaves only run();
            // markRead then carries on and the caller's own checks still follow.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kInOther + "\r\n" + kInTarget + "\r\n");
            // Closing writes out the buffered bytes before the file is moved; renaming an open
            // file can also fail on some systems.
            f.close();
            // QFile::rename does not overwrite an existing file, so the old index has to go first.
            ASSERT_TRUE(QFile::remove(m_index));
            ASSERT_TRUE(QFile::rename(f.fileName(), m_index));
            return;
        }
        QFile f(m_index);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        // The file is closed, and its buffer written, when f goes out of scope, so the added line
        // is on disk before markRead continues.
        f.write(kInOther + "\r\n");
    }

private:
    QString m_index;
    bool m_rename;
};

TEST_F(ViewsTest, ReadMarkKeepsTheLinesAnotherProgramWroteMeanwhile)
{
    for (const bool rename : {false, true}) {
        data.write(QStringLiteral("box/in.idx"), kInTarget + "\r\n");
        // The writer is handed over by pointer and must outlive the markRead call below.
        AnotherWriter other(data.file(QStringLiteral("box/in.idx")), rename);
        const MessageText::ReadMark mark = MessageText::markRead(
            data.file(QStringLiteral("box")), QStringLiteral("26121401.in"), MailboxMessageType::Inbox, &other);
        EXPECT_EQ(mark.outcome, Outcome::Marked) << rename;
        // The order of lines shows whose content was marked. After an append the target comes
        // first and the other line second; after the rename the order is the new file's, other
        // line first. Marking the bytes from the first read alone would lose kInOther in both
        // cases.
        EXPECT_EQ(data.read(QStringLiteral("box/in.idx")),
                  rename ? kInOther + "\r\n" + kInTargetRead + "\r\n" : kInTargetRead + "\r\n" + kInOther + "\r\n")
            << rename;
    }
}

// ---- the texts --------------------------------------------------------------

struct WrapCase {
    const char* name;
    QString stored;
    // This is both the expected result of the first step and, when that step is right, the input
    // of the second.
    QString unwrapped;
    QString wrapped;
};

void PrintTo(const WrapCase& c, std::ostream* os)
{
    *os << c.name;
}

// These functions work on strings alone, so the folder fixture is not needed.
class ShownTexts : public testing::TestWithParam<WrapCase> {};

TEST_P(ShownTexts, UnwrappedHasCrLfAndWrappedBreaksBeforeColumn71)
{
    const WrapCase& c = GetParam();
    const QString unwrapped = MessageText::unwrapped(c.stored);
    EXPECT_EQ(unwrapped, c.unwrapped);
    // Wrapping is applied to the text already unwrapped, not to the stored one, so its input has
    // CR LF line ends.
    EXPECT_EQ(MessageText::wrapped(unwrapped), c.wrapped);
}

// 69 letters and a full stop make exactly 70 characters. In the row that adds a space and kWord,
// the space is character 71 and stays at the end of the first line, while the word moves to the
// next.
const QString k70 = QString(69, QLatin1Char('a')) + QLatin1Char('.');
const QString kWord = QStringLiteral("word");

// A text that already ends in CR LF gains a second one when wrapped, because the empty piece after
// the last break counts as a line too. Breaks that are CR LF from the start are not doubled by
// unwrapping, as the POSITION row shows.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShownTexts,
    testing::Values(
        // The wrapped text ends every line, the last included, with CR LF.
        WrapCase {"LineFeedsBecomeCrLf", QStringLiteral("Line one\nLine two\n"), QStringLiteral("Line one\r\nLine two\r\n"),
                  QStringLiteral("Line one\r\nLine two\r\n\r\n")},
        WrapCase {"SeventyCharactersAndAWordBreakBeforeTheWord", k70 + QLatin1Char(' ') + kWord,
                  k70 + QLatin1Char(' ') + kWord, k70 + QStringLiteral(" \r\n") + kWord + QStringLiteral("\r\n")},
        WrapCase {"ShortLinesKeepTheirBreaks", QStringLiteral("POSITION\r\n12-34N 056-78E\r\n"),
                  QStringLiteral("POSITION\r\n12-34N 056-78E\r\n"), QStringLiteral("POSITION\r\n12-34N 056-78E\r\n\r\n")}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ViewsTest, SaveWritesExactlyTheTextWithoutALineEndAdded)
{
    const QString path = data.file(QStringLiteral("saved.txt"));
    const QString text = QStringLiteral("Caf\u00e9 at 0800\r\nBerth 4");
    EXPECT_EQ(MessageText::saveText(path, text), 0);
    // The accented letter is saved as the single byte E9, not as the two bytes of UTF-8. CR LF
    // stays as it is, and nothing follows the 4.
    EXPECT_EQ(data.read(QStringLiteral("saved.txt")), QByteArray("Caf\xe9 at 0800\r\nBerth 4"));

    QString description;
    // The parent folder does not exist and saveText must not make up for that: it returns a
    // non-zero number and fills the optional description.
    const int number = MessageText::saveText(data.file(QStringLiteral("no such folder/saved.txt")), text, &description);
    EXPECT_NE(number, 0);
    EXPECT_FALSE(description.isEmpty());
}

TEST(MessageTextBoxes, TextsAreTheProgramsOwn)
{
    EXPECT_EQ(MessageText::missingFileText(QStringLiteral("/data/Inbox/26121401.in")),
              QStringLiteral("'/data/Inbox/26121401.in' Does not exist!\r\n"
                             "The file might have been manually deleted by operator."));
    // The description is passed without its full stop; the text adds one. The same holds for
    // saveErrorText below.
    EXPECT_EQ(MessageText::loadErrorText(53, QStringLiteral("File not found"), QStringLiteral("/data/Inbox/x.in")),
              QStringLiteral("(MessageForm.LoadText) Error '53': File not found.\r\n\r\n"
                             "Due to this error, Kestrova could not open the message."));
    EXPECT_EQ(MessageText::saveDiskFullText(), QStringLiteral("(MessageForm.SaveButton) Error: Not enough disk space.\r\n"
                                                              "Due to this error, the message can not be saved."));
    EXPECT_EQ(MessageText::saveErrorText(70, QStringLiteral("Permission denied"), QStringLiteral("/x/m.txt")),
              QStringLiteral("Error '70': Permission denied.\r\nCould not open the file '/x/m.txt'.\r\n"
                             "Please make sure you have write access to this directory and file, "
                             "and that the file is not opened by another process."));
}

// ---- tilings ----------------------------------------------------------------

using MessagePlacement::Rect;
using MessagePlacement::Screen;
using MessagePlacement::Tiling;

// In these rows the third and fourth screen numbers multiply to the usable height: 738 * 15 =
// 11070, which is less than the full 11520.
struct TileCase {
    const char* name;
    Screen screen;
    Tiling horizontal;
    Tiling vertical;
};

void PrintTo(const TileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Comparing rectangles as one string lets a failure show all four numbers together.
std::string text(const Rect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.left).arg(r.top).arg(r.width).arg(r.height).toStdString();
}

class Tilings : public testing::TestWithParam<TileCase> {};

TEST_P(Tilings, ViewerAndMainWindowShareTheScreen)
{
    const TileCase& c = GetParam();
    // Horizontal tiling puts the viewer at the right of the main window over the usable height;
    // vertical tiling puts it below, across the width.
    const Tiling h = MessagePlacement::tileHorizontal(c.screen);
    EXPECT_EQ(text(h.viewer), text(c.horizontal.viewer));
    EXPECT_EQ(text(h.main), text(c.horizontal.main));
    const Tiling v = MessagePlacement::tileVertical(c.screen);
    EXPECT_EQ(text(v.viewer), text(c.vertical.viewer));
    EXPECT_EQ(text(v.main), text(c.vertical.main));
}

// On 1920x1080 the viewer gets 0.3 of the width, 28800 * 0.3 = 8640, or 0.4 of the height, 16200 *
// 0.4 = 6480. On the small screen its least size of 7370 by 2800 wins, and the main window takes
// the remainder even below zero: 6000 - 7370 = -1370 and 2250 - 2800 = -550.
INSTANTIATE_TEST_SUITE_P(
    Screens, Tilings,
    testing::Values(
        // 0.3 of 15360 is below the viewer's least width: 7370 at the right
        // edge; a task bar of 30 pixels keeps the work area above 768.
        TileCase {"Screen1024x768WithTaskBar", {15360, 11520, 738, 15},
                  {{7990, 0, 7370, 11070}, {0, 0, 7990, 11070}},
                  {{0, 6642, 15360, 4428}, {0, 0, 15360, 6642}}},
        TileCase {"Screen1920x1080", {28800, 16200, 1080, 15},
                  {{20160, 0, 8640, 16200}, {0, 0, 20160, 16200}},
                  {{0, 9720, 28800, 6480}, {0, 0, 28800, 9720}}},
        TileCase {"ScreenNarrowerAndLowerThanTheViewer", {6000, 2250, 150, 15},
                  {{-1370, 0, 7370, 2800}, {0, 0, -1370, 2800}},
                  {{0, -550, 7370, 2800}, {0, 0, 7370, -550}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(MessagePlacementDefaults, ViewerWithoutStoredPlacementIsCentred)
{
    // Half of what the viewer leaves free goes on each side: (15360 - 9390) / 2 = 2985 and (11520
    // - 8430) / 2 = 1545.
    EXPECT_EQ(text(MessagePlacement::defaultPlacement(15360, 11520)), text(Rect {2985, 1545, 9390, 8430}));
}

// ---- the stored placement ---------------------------------------------------

struct PlacementCase {
    const char* name;
    QMap<QString, QString> stored;
    // Empty means that no usable placement was stored, which is different from one filled up with
    // defaults.
    std::optional<MessagePlacement::Placement> loaded;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoredPlacement : public ViewsTest, public testing::WithParamInterface<PlacementCase> {};

// Left and top differ from the centred default of 2985 and 1545, so a missing key can be seen to
// take the value passed in.
const MessagePlacement::Placement kCurrent {1500, 900, 9390, 8430, 0};

TEST_P(StoredPlacement, ReadWithTheWindowsOwnValuesAsDefaults)
{
    const PlacementCase& c = GetParam();
    for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
        setSetting(QStringLiteral("MessageForm"), it.key(), it.value());
    const auto loaded = MessagePlacement::loadPlacement(QStringLiteral("Kestrova"), QStringLiteral("MessageForm"), kCurrent);
    // This must stop the test on a mismatch, since the comparisons below dereference both
    // optionals.
    ASSERT_EQ(loaded.has_value(), c.loaded.has_value());
    if (loaded) {
        EXPECT_EQ(loaded->left, c.loaded->left);
        EXPECT_EQ(loaded->top, c.loaded->top);
        EXPECT_EQ(loaded->width, c.loaded->width);
        EXPECT_EQ(loaded->height, c.loaded->height);
        EXPECT_EQ(loaded->windowState, c.loaded->windowState);
    }
}

// Only a number at the start of a value counts: " 120.5twips" gives 120.5 and "8000,5" gives 8000,
// the comma ending it. A missing key falls back to kCurrent, but a present key without a number,
// or window state 3, makes the whole placement unusable.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredPlacement,
    testing::Values(
        PlacementCase {"NothingStored", {}, std::nullopt},
        PlacementCase {"HeightMinusOneMeansNone", {{"Height", "-1"}, {"Width", "8000"}}, std::nullopt},
        PlacementCase {"AllFive",
                       {{"Left", "3000"}, {"Top", "450"}, {"Width", "8000"}, {"Height", "6000"}, {"WindowState", "2"}},
                       MessagePlacement::Placement {3000, 450, 8000, 6000, 2}},
        PlacementCase {"MissingKeysTakeTheWindowsValues", {{"Height", "6000"}},
                       MessagePlacement::Placement {1500, 900, 9390, 6000, 0}},
        PlacementCase {"LeadingNumberOfEachValue",
                       {{"Left", " 120.5twips"}, {"Top", "-30"}, {"Width", "8000,5"}, {"Height", "6000"}},
                       MessagePlacement::Placement {120.5, -30, 8000, 6000, 0}},
        PlacementCase {"WidthWithoutNumberIsUnusable", {{"Width", "wide"}, {"Height", "6000"}}, std::nullopt},
        PlacementCase {"UnknownWindowStateIsUnusable", {{"Height", "6000"}, {"WindowState", "3"}}, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ViewsTest, PlacementRoundTripKeepsEveryValue)
{
    // Left, top and window state differ from kCurrent, so losing one of them on the way would show
    // up as a default after loading.
    const MessagePlacement::Placement p {-120, 1545, 9390, 8430, 1};
    MessagePlacement::savePlacement(QStringLiteral("Kestrova"), QStringLiteral("MessageForm"), p);
    // The raw setting is read as well, because a round trip alone would not notice a changed
    // stored form: the width has to be plain "9390".
    EXPECT_EQ(UsefullRoutines::GetSettingEx(QStringLiteral("Kestrova"), QStringLiteral("MessageForm"),
                                            QStringLiteral("Width")),
              QStringLiteral("9390"));
    const auto loaded = MessagePlacement::loadPlacement(QStringLiteral("Kestrova"), QStringLiteral("MessageForm"), kCurrent);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(*loaded == p);
}

} // namespace
