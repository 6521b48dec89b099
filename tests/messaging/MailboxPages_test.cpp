// The inbox and sent-items pages of the forms server: which index lines are
// listed and in what order, that no field can add markup to a page, and that
// a message page reads only a file of its own folder.
#include "MessagingStoreFixture.h"

#include "core/FileHandling_DataFolders.h"
#include "core/UsefullRoutines.h"
#include "messaging/CInbox.h"
#include "messaging/MailboxPages.h"
#include "messaging/cOutBox.h"
#include "remote/cHTML.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The inbox tests compare whole pages with these texts, so a change of a single character in the
// page's style or heading has to be made here too.
const QString kInboxStyle = QStringLiteral(
    "<style type=\"text/css\"><!--"
    "A:link { COLOR: black; TEXT-DECORATION: none; font-weight: normal }"
    "A:visited { COLOR: black; TEXT-DECORATION: none; font-weight: normal }"
    "A:active { COLOR: black; TEXT-DECORATION: none }"
    "A:hover { COLOR: blue; TEXT-DECORATION: none; font-weight: none }"
    "tr { foreground-color: #DDDDDD}.initial { foreground-color: #DDDDDD; color:#000000 }"
    ".normal { foreground-color: #CCCCCC }.highlight { foreground-color: #8888FF }--></style>");
const QString kInboxHeading = QStringLiteral(
    "<tr><td><b>File name</b></td><td><b>Modem file name</b></td><td><b>LES</b></td><td><b>Language</b></td>"
    "<td><b>Date</b></td><td><b>Size</b></td><td><b>Ref.no.</b></td><td><b>Routing</b></td></th></tr>\r\n");
// Nine columns, one more than the inbox has. Their order is not that of the index fields: Address
// is second here but is the 18th field of a line, and Date joins two fields.
const QString kSentHeading = QStringLiteral(
    "<tr><td><b>File name</b></td><td><b>Address</b></td><td><b>Destination</b></td><td><b>LES</b></td>"
    "<td><b>Language</b></td><td><b>Date</b></td><td><b>Size</b></td><td><b>Ref.no.</b></td><td><b>Status</b></td>"
    "</th></tr>\r\n");
// Only inbox rows carry these handlers; a sent-items row closes its tag right after the colour.
const QString kRowHover
    = QStringLiteral(" onMouseOver=\"this.className='highlight'\" onMouseOut=\"this.className='normal'\">");

class MailboxPagesTest : public testing_support::MessagingStoreTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, since the lines below already use its data folder.
        MessagingStoreTest::SetUp();
        QDir(data.path()).mkpath(QStringLiteral("Inbox"));
        QDir(data.path()).mkpath(QStringLiteral("Sent items"));
        // The pages find their files through these two globals, so they must point into the test's
        // folder before a list or a message is asked for.
        Module1::gInboxDir = data.file(QStringLiteral("Inbox"));
        Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
    }

    // Ends each line with "\r\n", the last one too. Characters outside Latin-1 would be lost in
    // the conversion, so tests that need particular bytes call data.write instead.
    void writeLines(const QString& file, const QStringList& lines) const
    {
        QByteArray bytes;
        for (const QString& l : lines)
            bytes += l.toLatin1() + "\r\n";
        data.write(file, bytes);
    }

    // The IDs of the links of a list, in page order.
    static QStringList linkedIds(const QString& html)
    {
        // The IDs come back as they stand in the link, still percent-encoded. The pattern starts
        // at "MSG" so that it fits both REQUESTRXMSG and REQUESTTXMSG, and it ends at ">" because
        // the href has no quotes.
        QStringList ids;
        static const QRegularExpression link(QStringLiteral("MSG\\?ID=([^>]*)>"));
        for (const QRegularExpressionMatch& m : link.globalMatch(html))
            ids << m.captured(1);
        return ids;
    }
};

// An inbox line: file name, read mark and size; the other fields plain.
QString inboxLine(const QString& file, const QString& read, const QString& size)
{
    // The time holds a colon itself, so the line splits into eleven parts, not ten: "26-12-14 09"
    // and "05" are parts 4 and 5, counted from 0. The read mark is part 9 and the file name part
    // 10.
    return QStringLiteral("IN.001:102:0:0:26-12-14 09:05:") + size + QStringLiteral(":1234567:ROUTE01:") + read
        + QLatin1Char(':') + file;
}

// A sent-items line: file name and status; the other fields plain.
QString sentLine(const QString& file, const QString& status)
{
    // Gives exactly 21 fields, the fewest a line needs to be listed. Counted from 0, the file name
    // is field 0, the status field 8 and the address, "Al", field 17.
    return file + QStringLiteral(";a@b.c;112;E-Mail 7 Bit;26-12-14;09:05; 12;<None>;") + status
        + QStringLiteral(";1;0;0;0;14;12;09;05;Al;;;Subj");
}

struct ListCase {
    const char* name;
    bool sentItems;
    // How many of the newest rows are kept. They are picked first and sorted afterwards, so this
    // is not the top of the sorted list.
    qint16 items;
    // Counts the columns of the page's heading from 0, so 5 is the inbox size and 8 the sent-items
    // status. A number without a column, like 99, orders by file name.
    qint16 sortBy;
    bool ascending;
    // Has no meaning for the sent items, whose list takes no such argument.
    bool unreadOnly;
    QStringList ids;
};

class MailboxListPage : public MailboxPagesTest, public ::testing::WithParamInterface<ListCase> {
protected:
    void SetUp() override
    {
        MailboxPagesTest::SetUp();
        // Sizes compare as texts: " 1000" < " 20" < " 300" < " 7". A read mark
        // in capitals is not "No"; short lines are never listed.
        writeLines(QStringLiteral("Inbox/IN.IDX"),
                   {inboxLine(QStringLiteral("26121401.in"), QStringLiteral("Yes"), QStringLiteral(" 300")),
                    inboxLine(QStringLiteral("26121403.in"), QStringLiteral("No"), QStringLiteral(" 1000")),
                    QStringLiteral("IN.009:102:0:0:26-12-14 09:05: 9:1234567:ROUTE01:No"),
                    inboxLine(QStringLiteral("26121402.in"), QStringLiteral("No"), QStringLiteral(" 20")),
                    inboxLine(QStringLiteral("26121404.in"), QStringLiteral("NO"), QStringLiteral(" 7"))});
        QStringList sent
            = {sentLine(QStringLiteral("26121401.out"), QStringLiteral("Delivered")),
               sentLine(QStringLiteral("26121402.out"), QStringLiteral("Failed")),
               sentLine(QStringLiteral("26121403.out"), QStringLiteral("Initiated")),
               sentLine(QStringLiteral("26121404.out"), QStringLiteral("Sending")),
               sentLine(QStringLiteral("26121405.out"), QStringLiteral("Conf.OK")),
               sentLine(QStringLiteral("26121406.out"), QStringLiteral("ConfReq"))};
        // Keeps fields 0 to 19, one too few. The name 26121409 would be the newest of all, so if
        // the line were listed it would turn up in each of the sent-items rows.
        sent << sentLine(QStringLiteral("26121409.out"), QStringLiteral("Sending")).section(QLatin1Char(';'), 0, 19);
        writeLines(QStringLiteral("Sent items/OUT.IDX"), sent);
    }
};

TEST_P(MailboxListPage, ListsTheChosenRowsInOrder)
{
    const ListCase& c = GetParam();
    const QString html = c.sentItems ? Module1::gOutBox->LoadIndexHTML(c.items, c.sortBy, c.ascending)
                                     : Module1::gInbox->LoadIndexHTML(c.items, c.sortBy, c.ascending, c.unreadOnly);
    EXPECT_EQ(linkedIds(html), c.ids) << html.toStdString();
    // Every other row is shaded, the first one included.
    const qsizetype shaded = html.count(QStringLiteral("<tr bgcolor=#EEEEEE"));
    // With three rows, numbers one and three are shaded: (3 + 1) / 2 = 2. An empty list gives 0.
    // The text counted above has no closing ">" because inbox rows go on with their mouse
    // handlers.
    EXPECT_EQ(shaded, (c.ids.size() + 1) / 2);
}

// InboxTwoNewestThenBySize shows the two steps: the newest two are 04 and 03, and sorting " 7" and
// " 1000" as texts puts 03 first. Sorting all rows first would have given 03 and 02. In the row by
// status, the five newest run Sending, Initiated, Failed, ConfReq, Conf.OK, since "R" comes after
// ".". The row with 99 keeps the three newest, then lists them oldest first.
INSTANTIATE_TEST_SUITE_P(
    Lists, MailboxListPage,
    ::testing::Values(
        ListCase {"InboxWithoutNumbers", false, 1024, 0, false, false,
                  {"26121404.in", "26121403.in", "26121402.in", "26121401.in"}},
        ListCase {"InboxTwoNewest", false, 2, 0, false, false, {"26121404.in", "26121403.in"}},
        ListCase {"InboxUnreadOnly", false, 10, 0, false, true, {"26121403.in", "26121402.in"}},
        ListCase {"InboxBySizeAsTextsSmallestFirst", false, 10, 5, true, false,
                  {"26121403.in", "26121402.in", "26121401.in", "26121404.in"}},
        ListCase {"InboxTwoNewestThenBySize", false, 2, 5, true, false, {"26121403.in", "26121404.in"}},
        ListCase {"InboxNoItems", false, 0, 0, false, false, {}},
        ListCase {"SentItemsWithoutNumbers", true, 1024, 0, false, false,
                  {"26121406.out", "26121405.out", "26121404.out", "26121403.out", "26121402.out", "26121401.out"}},
        ListCase {"SentItemsFiveNewestByStatusDescending", true, 5, 8, false, false,
                  {"26121404.out", "26121403.out", "26121402.out", "26121406.out", "26121405.out"}},
        ListCase {"SentItemsOldestFirst", true, 3, 99, true, false, {"26121404.out", "26121405.out", "26121406.out"}}),
    [](const ::testing::TestParamInfo<ListCase>& row) { return std::string(row.param.name); });

// The rows a list shows are read straight from the index's bytes; each row
// of this table is a small index and the rows the page must list, and for the
// sent items also the whole page that reading the index decoded and split
// (readIndex and chooseRows) gives.
struct ByteListCase {
    const char* name;
    bool sentItems;
    // Raw bytes, line endings included, so a row can hold bare line feeds, blank lines and bytes
    // above 0x7F.
    QByteArray index;
    qint16 items;
    qint16 sortBy;
    // Counts the fields of an index line, whereas sortBy counts the columns of the page. The two
    // numbers differ where the page orders its columns differently, and the inbox rows do not use
    // this one.
    int sortColumn; // the column sortBy orders by
    bool ascending;
    bool unreadOnly;
    QStringList ids;
};

// A sent-items line as the program writes it, 21 fields, with its status.
QByteArray programLine(const char* file, const char* status)
{
    // The 40000 is field 7. It occurs once in the line, so the generated test below can replace it
    // by its text.
    return QByteArray(file) + ";someone0@example.com;102;E-Mail 7 Bit;26-03-05;14:30; 1234;40000;" + status
        + ";0;0;0;0;05;03;14;30;Someone 0;;;Subject of message 0";
}

class ListFromBytes : public MailboxPagesTest, public ::testing::WithParamInterface<ByteListCase> {};

TEST_P(ListFromBytes, ListsTheRowsReadingTheWholeIndexListed)
{
    const ByteListCase& c = GetParam();
    data.write(c.sentItems ? QStringLiteral("Sent items/OUT.IDX") : QStringLiteral("Inbox/IN.IDX"), c.index);
    const QString html = c.sentItems ? Module1::gOutBox->LoadIndexHTML(c.items, c.sortBy, c.ascending)
                                     : Module1::gInbox->LoadIndexHTML(c.items, c.sortBy, c.ascending, c.unreadOnly);
    EXPECT_EQ(linkedIds(html), c.ids) << html.toStdString();
    // The comparison below is built for the sent items: their folder, their separator and their
    // table. Inbox rows end with the check of the IDs.
    if (!c.sentItems)
        return;
    MailboxPages::IndexTable table;
    // The slow way, as the yardstick: the whole index is decoded and split into a table, and the
    // rows are chosen from that afterwards.
    ASSERT_TRUE(MailboxPages::readIndex(Module1::gSentItemsDir, QStringLiteral("OUT.IDX"), QLatin1Char(';'), 21, -1,
                                        QString(), table));
    MailboxPages::chooseRows(table, 0, c.items, c.sortColumn, c.ascending);
    // Compares the complete pages, so a wrong cell, shade or encoding shows even where the IDs
    // agree.
    EXPECT_EQ(html, cHTML::BuildOutBoxTable(table));
}

// NoOrderAtAll keeps 05, 04 and 03 and orders them by status downwards: Initiated, Failed,
// Conf.OK. In EqualNamesTheLaterLineIsNewer both candidates have the same ID, so only the page
// comparison tells that the Failed line was taken. The names with high bytes are linked as %80 and
// %FF, the single byte of the file and not its UTF-8 form. In the inbox row "NO", "No " with a
// blank and the line without a file name are all left out.
INSTANTIATE_TEST_SUITE_P(
    Indexes, ListFromBytes,
    ::testing::Values(
        ByteListCase {"ProgramLinesOldestFirstTwoNewest", true,
                      programLine("00010101.out", "Delivered") + "\r\n" + programLine("00010102.out", "Sending")
                          + "\r\n" + programLine("00010103.out", "Failed") + "\r\n",
                      2, 0, 0, false, false, {"00010103.out", "00010102.out"}},
        ByteListCase {"ProgramLinesOldestFirstByStatus", true,
                      programLine("00010101.out", "Delivered") + "\r\n" + programLine("00010102.out", "Sending")
                          + "\r\n" + programLine("00010103.out", "Failed") + "\r\n",
                      1024, 8, 8, true, false, {"00010101.out", "00010103.out", "00010102.out"}},
        // Fewer than 21 fields, an empty line and a blank line are skipped;
        // fields past the 21st are dropped; a line may end in a bare LF or
        // with the file.
        ByteListCase {"ShortEmptyAndLongLinesAsReadBefore", true,
                      programLine("00010101.out", "Delivered") + "\r\n"
                          + programLine("00010109.out", "Sending").left(programLine("00010109.out", "Sending").lastIndexOf(';'))
                          + "\r\n\r\n \r\n" + programLine("00010102.out", "Sending") + ";extra;fields\n"
                          + programLine("00010103.out", "Failed"),
                      1024, 0, 0, false, false, {"00010103.out", "00010102.out", "00010101.out"}},
        ByteListCase {"NewestFirstFile", true,
                      programLine("00010103.out", "Failed") + "\r\n" + programLine("00010102.out", "Sending") + "\r\n"
                          + programLine("00010101.out", "Delivered") + "\r\n",
                      2, 0, 0, true, false, {"00010102.out", "00010103.out"}},
        ByteListCase {"NoOrderAtAll", true,
                      programLine("00010102.out", "Sending") + "\r\n" + programLine("00010105.out", "Failed") + "\r\n"
                          + programLine("00010101.out", "Delivered") + "\r\n" + programLine("00010104.out", "Initiated")
                          + "\r\n" + programLine("00010103.out", "Conf.OK") + "\r\n",
                      3, 8, 8, false, false, {"00010104.out", "00010105.out", "00010103.out"}},
        ByteListCase {"EqualNamesTheLaterLineIsNewer", true,
                      programLine("00010101.out", "Delivered") + "\r\n" + programLine("00010102.out", "Sending") + "\r\n"
                          + programLine("00010102.out", "Failed") + "\r\n",
                      1, 8, 8, false, false, {"00010102.out"}},
        // Capitals count: "a" comes after "B"; and a byte's place is its
        // character's: the euro sign (0x80) comes after "ÿ" (0xFF).
        ByteListCase {"CapitalsAndHighBytesOrderAsTheirCharacters", true,
                      programLine("a.out", "Sent") + "\r\n" + programLine("B.out", "Sent") + "\r\n"
                          + programLine("\x80.out", "Sent") + "\r\n" + programLine("\xff.out", "Sent") + "\r\n",
                      1024, 0, 0, false, false, {"%80.out", "%FF.out", "a.out", "B.out"}},
        ByteListCase {"InboxUnreadOnlyExactlyNo", false,
                      "IN.001:102:0:0:26-12-14 09:05: 1:1:R:No:26121401.in\r\n"
                      "IN.002:102:0:0:26-12-14 09:05: 1:1:R:NO:26121402.in\r\n"
                      "IN.003:102:0:0:26-12-14 09:05: 1:1:R:No :26121403.in\r\n"
                      "IN.004:102:0:0:26-12-14 09:05: 1:1:R:No:26121404.in\r\n"
                      "IN.005:102:0:0:26-12-14 09:05: 1:1:R:No\r\n",
                      1024, 0, 10, false, true, {"26121404.in", "26121401.in"}}),
    [](const ::testing::TestParamInfo<ByteListCase>& row) { return std::string(row.param.name); });

// Many lines in no order, equal names among them, and lines of every length
// around the 21 fields: for each way of asking, the page is the one that
// reading the whole index gave.
TEST_F(MailboxPagesTest, GeneratedSentItemsIndexListsAsReadingItWhole)
{
    // A fixed seed gives the same index on each run, so a failure can be repeated.
    QRandomGenerator random(20260305);
    QByteArray index;
    for (int i = 0; i < 600; ++i) {
        // Only 200 different names for 600 lines, so equal names are certain to occur and the rule
        // that the later line is newer is put to work. The temporary byte array lives until
        // programLine has copied the text.
        QByteArray line = programLine(QByteArray::number(260300 + random.bounded(200)).append(".out").constData(),
                                      i % 3 ? "Delivered" : "Sending");
        // Gives the reference field values of one to five digits, so that sorting by column 7
        // below has something to order.
        line.replace("40000", QByteArray::number(random.bounded(100000)));
        if (i % 17 == 0)
            line = line.left(line.lastIndexOf(';')); // 20 fields
        // For i = 0 and i = 391 both conditions hold: the line loses its last field and gains
        // another, so it has 21 again and is listed. Of the 36 shortened lines, 34 therefore stay
        // out of the list.
        if (i % 23 == 0)
            line += ";more";
        // Every fifth line ends in a bare line feed, so both endings are mixed in one file.
        index += line + (i % 5 ? "\r\n" : "\n");
    }
    data.write(QStringLiteral("Sent items/OUT.IDX"), index);
    // Covers a count above the number of lines, 32767 being the largest a qint16 holds, and a
    // single row. In the last entry page column 2, Destination, is index field 1, which checks the
    // mapping between the two numberings.
    const struct {
        qint16 items;
        qint16 sortBy;
        int column;
        bool ascending;
    } asks[] = {{1024, 0, 0, false}, {10, 0, 0, true}, {50, 8, 8, false}, {32767, 7, 7, true}, {1, 2, 1, false}};
    for (const auto& a : asks) {
        const QString html = Module1::gOutBox->LoadIndexHTML(a.items, a.sortBy, a.ascending);
        // A new table for each way of asking, because chooseRows works on the table it is given
        // and would leave it cut and sorted for the next round.
        MailboxPages::IndexTable table;
        ASSERT_TRUE(MailboxPages::readIndex(Module1::gSentItemsDir, QStringLiteral("OUT.IDX"), QLatin1Char(';'), 21, -1,
                                            QString(), table));
        MailboxPages::chooseRows(table, 0, a.items, a.column, a.ascending);
        EXPECT_EQ(html, cHTML::BuildOutBoxTable(table)) << a.items << " " << a.sortBy;
        // The type is named because std::min needs both arguments alike, and items is a qint16.
        EXPECT_EQ(linkedIds(html).size(), std::min<qsizetype>(a.items, table.rowCount()));
    }
}

// A list reads the index as it stood when it was opened: a line appended
// since and a rewrite that replaced the file are not in it.
TEST_F(MailboxPagesTest, SnapshotReadsTheIndexAsItWasWhenOpened)
{
    data.write(QStringLiteral("Sent items/OUT.IDX"),
               programLine("00010101.out", "Initiated") + "\r\n" + programLine("00010102.out", "Initiated") + "\r\n");
    // Must be taken before the two changes below; it fixes what the first list may show.
    const MailboxPages::IndexSnapshot snapshot = cOutBox::indexSnapshot();
    ASSERT_TRUE(snapshot.isOpen());
    OutBoxLines::MessageEntry entry;
    entry.fileName = QStringLiteral("00010103.out");
    // Only the file name is set, which is enough for the line to be listed. Appending makes the
    // existing index longer, while the update after it replaces the file, so both ways in which
    // the index changes are covered.
    ASSERT_TRUE(Module1::gOutBox->AppendMessageLine(entry));
    ASSERT_EQ(Module1::gOutBox->UpdateOutBoxFile(QStringLiteral("00010101.out"), QStringLiteral("777"),
                                                 QStringLiteral("Delivered"), false),
              1);

    // The page is built only now, after both changes, so the old rows can come from nowhere but
    // the snapshot.
    const QString then = cOutBox::indexHtml(snapshot, 1024, 0, false);
    EXPECT_EQ(linkedIds(then), (QStringList {"00010102.out", "00010101.out"}));
    // The IDs alone would not prove this: 00010101.out is in both versions, and only its status
    // tells them apart.
    EXPECT_FALSE(then.contains(QStringLiteral("Delivered")));
    // A snapshot opened now sees the appended line and the new status, which proves that the
    // changes did reach the index.
    const QString now = cOutBox::indexHtml(cOutBox::indexSnapshot(), 1024, 0, false);
    EXPECT_EQ(linkedIds(now), (QStringList {"00010103.out", "00010102.out", "00010101.out"}));
    EXPECT_TRUE(now.contains(QStringLiteral("Delivered")));
}

TEST_F(MailboxPagesTest, MissingIndexIsCreatedAndListsTheHeadingOnly)
{
    // Neither index was written beforehand. The page must still be complete, with style, heading
    // and closing tag, and no error text.
    EXPECT_EQ(Module1::gInbox->LoadIndexHTML(1024, 0, false, false),
              kInboxStyle + QStringLiteral("<table>") + kInboxHeading + QStringLiteral("</table>"));
    EXPECT_TRUE(QFile::exists(data.file(QStringLiteral("Inbox/IN.IDX"))));
    const QString sent = Module1::gOutBox->LoadIndexHTML(1024, 0, false);
    EXPECT_TRUE(sent.endsWith(QStringLiteral("--></style><table>") + kSentHeading + QStringLiteral("</table>")))
        << sent.toStdString();
    // Sent-items rows have no mouse handlers, so their style must not bring the class for them.
    EXPECT_FALSE(sent.contains(QStringLiteral(".highlight")));
}

// A field can hold anything the transceiver's log or a hand edit put there;
// in the page it stays text, and the link gives back the file name exactly.
TEST_F(MailboxPagesTest, InboxFieldsAreEscapedAndTheIdEncoded)
{
    // Each field that the page shows gets characters with a meaning in HTML, and the file name
    // also gets those with a meaning in a link: blank, ampersand, apostrophe, plus and percent
    // sign.
    writeLines(QStringLiteral("Inbox/IN.IDX"),
               {QStringLiteral("IN.<b>:1\"2:0:'7':26-12-14 09:05: 12:R&D:<script>:No:a b&c'+%.in")});
    const QString html = Module1::gInbox->LoadIndexHTML(1024, 0, false, false);
    // The file name appears twice under different rules: percent-encoded in the link and with
    // entities in the visible text. The href has no quotes, so a raw blank would end it early. The
    // third field and the read mark are not shown at all.
    const QString row = QStringLiteral("<tr bgcolor=#EEEEEE") + kRowHover
        + QStringLiteral("<td><a href=REQUESTRXMSG?ID=a%20b%26c%27%2B%25.in>a b&amp;c&#39;+%.in</a></td>"
                         "<td>IN.&lt;b&gt;</td><td>1&quot;2</td><td>&#39;7&#39;</td><td>26-12-14 09:05</td>"
                         "<td> 12</td><td>R&amp;D</td><td>&lt;script&gt;</td></tr>\r\n");
    EXPECT_EQ(html, kInboxStyle + QStringLiteral("<table>") + kInboxHeading + row + QStringLiteral("</table>"));
    // Closes the circle: the encoded ID has to decode to the very name in the index, or the link
    // would ask for another file.
    EXPECT_EQ(UsefullRoutines::UrlDecode(QStringLiteral("a%20b%26c%27%2B%25.in")), QStringLiteral("a b&c'+%.in"));
}

TEST_F(MailboxPagesTest, SentItemsFieldsAreEscapedAndTheIdEncoded)
{
    // The angle brackets in the destination and the quotes in the address are ordinary mail
    // notation, so this line is not far from what real use gives.
    writeLines(QStringLiteral("Sent items/OUT.IDX"),
               {QStringLiteral("x\"y.out;<a@b.c>;112;E-Mail 7 Bit;26-12-14;09:05; 12;<None>;Initiated;1;0;0;0;14;12;"
                               "09;05;Tom & \"Jerry\";;;Subj")});
    const QString html = Module1::gOutBox->LoadIndexHTML(1024, 0, false);
    // The address, field 17, is shown second, and date and time are joined with a blank. The
    // subject and the fields between status and address do not appear.
    EXPECT_TRUE(html.endsWith(QStringLiteral(
        "<tr bgcolor=#EEEEEE><td><a href=REQUESTTXMSG?ID=x%22y.out>x&quot;y.out</a></td><td>Tom &amp; &quot;Jerry&quot;"
        "</td><td>&lt;a@b.c&gt;</td><td>112</td><td>E-Mail 7 Bit</td><td>26-12-14 09:05</td><td> 12</td>"
        "<td>&lt;None&gt;</td><td>Initiated</td></tr>\r\n</table>")))
        << html.toStdString();
}

// The HTML helper renders rows it is given, in their order, as the same list
// the sent-items page shows.
TEST_F(MailboxPagesTest, HtmlHelperRendersTheSentItemsListOfItsRows)
{
    writeLines(QStringLiteral("Sent items/OUT.IDX"),
               {QStringLiteral("26121401.out;a@b.c;112;E-Mail 7 Bit;26-12-14;09:05;12;<None>;Initiated;1;0;0;0;14;12;"
                               "09;05;Tom & Jerry;;;Subj"),
                QStringLiteral("26121402.out;12345;102;Telex 5 Bit;26-12-14;09:06;14;77;Delivered;0;;;;;;;;Office;;;")});
    MailboxPages::IndexTable table;
    ASSERT_TRUE(MailboxPages::readIndex(Module1::gSentItemsDir, QStringLiteral("OUT.IDX"), QLatin1Char(';'), 21, -1,
                                        QString(), table));
    // The table goes in as it was read, without chooseRows, so the helper must keep the order of
    // the file.
    const QString html = cHTML::BuildOutBoxTable(table);
    EXPECT_EQ(linkedIds(html), (QStringList {"26121401.out", "26121402.out"}));
    // The pages can only match because ascending order by file name is also the order of the two
    // lines in the index.
    EXPECT_EQ(html, Module1::gOutBox->LoadIndexHTML(1024, 0, true));
}

TEST_F(MailboxPagesTest, MessagePagesEscapeTheTextAndBreakItsLines)
{
    // Mixes the three kinds of line end, "\r\n", "\n" and "\r". Each must give a single <br>;
    // replacing the two characters one by one would give two for the first.
    data.write(QStringLiteral("Inbox/26121401.in"), "Line 1\r\nA & B <c>\nSay \"hi\" it's\rend");
    data.write(QStringLiteral("Sent items/26121401.out"), "TO:<x@y.z>\r\n\r\nText");
    const QString expected = QStringLiteral("Line 1<br>A &amp; B &lt;c&gt;<br>Say &quot;hi&quot; it&#39;s<br>end");

    QString name = QStringLiteral("26121401.in");
    QString page;
    EXPECT_TRUE(Module1::gInbox->GetInBoxMessage(name, page));
    EXPECT_EQ(page, expected);
    // The name is passed in as the ID and comes back as the full path of the file, so a caller
    // that needs the ID later has to keep its own copy.
    EXPECT_EQ(name, UsefullRoutines::AddBackslash(Module1::gInboxDir) + QStringLiteral("26121401.in"));

    // The file on disk ends in ".out", so the name must be found whatever its capitals, also where
    // the file system tells them apart.
    name = QStringLiteral("26121401.OUT");
    EXPECT_TRUE(Module1::gOutBox->GetOutBoxMessage(name, page));
    EXPECT_EQ(page, QStringLiteral("TO:&lt;x@y.z&gt;<br><br>Text"));
}

struct RefusedName {
    const char* name;
    QString id;
};

class MessagePageRefuses : public MailboxPagesTest, public ::testing::WithParamInterface<RefusedName> {
protected:
    void SetUp() override
    {
        MailboxPagesTest::SetUp();
        // Files a request must never reach: beside the folders, in a folder
        // inside it, and through a link inside it.
        data.write(QStringLiteral("secret.txt"), "classified");
        // Lies below the inbox, which shows that being somewhere under the folder is not enough:
        // the file must be directly in it.
        data.write(QStringLiteral("Inbox/sub/inner.in"), "inner");
        // The first argument is the target, the second the link. The link's own name is harmless,
        // so a check of the name alone would let it through.
        QFile::link(data.file(QStringLiteral("secret.txt")), data.file(QStringLiteral("Inbox/link.in")));
    }
};

TEST_P(MessagePageRefuses, AsAFileThatDoesNotExist)
{
    QString name = GetParam().id;
    // A marker that must be gone afterwards: the refusal has to write its own text and not leave
    // the caller's old page in place.
    QString page = QStringLiteral("untouched");
    EXPECT_FALSE(Module1::gInbox->GetInBoxMessage(name, page));
    // The answer is the same as for a file that is missing, whatever the reason for the refusal,
    // and the path it names begins with the inbox folder.
    EXPECT_TRUE(page.startsWith(QLatin1Char('\'') + UsefullRoutines::AddBackslash(Module1::gInboxDir)))
        << page.toStdString();
    EXPECT_TRUE(page.endsWith(QStringLiteral("' Does not exist!\r\nThe file might have been manually deleted by "
                                             "operator.")))
        << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("classified"))) << page.toStdString();
    // A zero character must not travel on in the returned name, where code that uses C strings
    // would take it for the end.
    EXPECT_FALSE(name.contains(QChar(0)));
}

// The names fail for different reasons: empty and "." mean the folder itself, ".." and the slashes
// lead out of it or deeper, and a colon can name a drive. "sub" exists but is a folder. In Nul the
// zero character would make C functions see "link.in", a name that exists. Missing is the plain
// case that the others must look like.
INSTANTIATE_TEST_SUITE_P(
    Names, MessagePageRefuses,
    ::testing::Values(RefusedName {"Empty", QString()}, RefusedName {"Dot", QStringLiteral(".")},
                      RefusedName {"DotDot", QStringLiteral("..")},
                      RefusedName {"ParentWithSlash", QStringLiteral("../secret.txt")},
                      RefusedName {"ParentWithBackslash", QStringLiteral("..\\secret.txt")},
                      RefusedName {"Subfolder", QStringLiteral("sub/inner.in")},
                      RefusedName {"DriveColon", QStringLiteral("C:secret.txt")},
                      RefusedName {"Nul", QStringLiteral("link.in") + QChar(0)},
                      RefusedName {"FolderItself", QStringLiteral("sub")},
                      RefusedName {"LinkLeadingOutside", QStringLiteral("link.in")},
                      RefusedName {"Missing", QStringLiteral("26121499.in")}),
    [](const ::testing::TestParamInfo<RefusedName>& row) { return std::string(row.param.name); });

TEST_F(MailboxPagesTest, MissingFileNamesItsPathEscaped)
{
    QString name = QStringLiteral("<b>.in");
    QString page;
    EXPECT_FALSE(Module1::gOutBox->GetOutBoxMessage(name, page));
    // The error text goes into a page too, so the requested name is escaped in it: "<b>.in" must
    // show as text and not switch to bold.
    EXPECT_EQ(page, QLatin1Char('\'') + UsefullRoutines::AddBackslash(Module1::gSentItemsDir)
                        + QStringLiteral("&lt;b&gt;.in' Does not exist!\r\nThe file might have been manually deleted "
                                         "by operator."));
}

} // namespace
