// The forms server's pages of the sent items: the list of the index and one
// sent message.
#include "messaging/cOutBox.h"

#include "core/FileHandling_DataFolders.h"
#include "messaging/MailboxPages.h"

namespace {

constexpr int kFieldCount = OutBoxLines::kFieldCount;
constexpr int kFileNameField = OutBoxLines::FileNameField;

// The column each sort code orders by: the displayed columns from the second
// one on; anything else the file name.
int sortColumn(qint16 sortBy)
{
    // The codes follow the order of the cells written by BuildIndexTable, so the two must change
    // together. Code 5 gives field 4, the first half of the Date cell; code 6 goes on to field 6,
    // because field 5 shares that cell with field 4.
    switch (sortBy) {
    case 1:
        return 17;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    case 6:
        return 6;
    case 7:
        return 7;
    case 8:
        return 8;
    default:
        return kFileNameField;
    }
}


} // namespace

// An empty table still gives a complete page with the heading row. The cells of a row must stay in
// the order of the headings, since nothing but their position links the two.
QString cOutBox::BuildIndexTable(const MailboxPages::IndexTable& table)
{
    QString html = MailboxPages::styleBlock(false);
    html += QStringLiteral("<table>");
    html += QStringLiteral("<tr><td><b>File name</b></td><td><b>Address</b></td><td><b>Destination</b></td>"
                           "<td><b>LES</b></td><td><b>Language</b></td><td><b>Date</b></td><td><b>Size</b></td>"
                           "<td><b>Ref.no.</b></td><td><b>Status</b></td></th></tr>\r\n");
    // Reserves about 300 characters a row, so 10 rows add 3000 to the size already used. This only
    // saves repeated regrowing; longer rows still fit.
    html.reserve(html.size() + qsizetype(table.rowCount()) * 300);
    for (int r = 0; r < table.rowCount(); ++r) {
        const auto f = [&table, r](int k) { return table.field(r, k); };
        html += QLatin1String("<tr ");
        // The first, third, fifth ... row is shaded.
        if (r % 2 == 0)
            html += QLatin1String("bgcolor=#EEEEEE");
        html += QLatin1String("><td><a href=REQUESTTXMSG?ID=");
        // The name is written twice in different forms: percent-encoded for the link, whose
        // unquoted attribute would end at a space or '>', and escaped for the visible text.
        MailboxPages::appendPercentEncoded(html, f(kFileNameField));
        html += QLatin1Char('>');
        MailboxPages::appendEscaped(html, f(kFileNameField));
        html += QLatin1String("</a></td>");
        MailboxPages::appendCell(html, f(17));
        MailboxPages::appendCell(html, f(1));
        MailboxPages::appendCell(html, f(2));
        MailboxPages::appendCell(html, f(3));
        // Fields 4 and 5 are joined by a space under the single Date heading, which is how ten
        // fields fill nine columns.
        html += QLatin1String("<td>");
        MailboxPages::appendEscaped(html, f(4));
        html += QLatin1Char(' ');
        MailboxPages::appendEscaped(html, f(5));
        html += QLatin1String("</td>");
        MailboxPages::appendCell(html, f(6));
        MailboxPages::appendCell(html, f(7));
        MailboxPages::appendCell(html, f(8));
        html += QLatin1String("</tr>\r\n");
    }
    html += QStringLiteral("</table>");
    return html;
}

QString cOutBox::LoadIndexHTML(qint16 Items, qint16 SortBy, bool SortOrderAscending)
{
    return indexHtml(indexSnapshot(), Items, SortBy, SortOrderAscending);
}

MailboxPages::IndexSnapshot cOutBox::indexSnapshot()
{
    return indexSnapshot(Module1::gSentItemsDir);
}

MailboxPages::IndexSnapshot cOutBox::indexSnapshot(const QString& folder)
{
    return MailboxPages::IndexSnapshot::open(folder, QStringLiteral("OUT.IDX"));
}

QString cOutBox::indexHtml(const MailboxPages::IndexSnapshot& index, qint16 Items, qint16 SortBy,
                           bool SortOrderAscending)
{
    // The rows of "OUT.IDX" with their 21 fields.
    MailboxPages::IndexTable table;
    QByteArray bytes;
    // With Items below 1 the index is not even read. In that case, and when the read fails, the
    // table stays empty and the page shows just its headings.
    if (Items >= 1 && index.read(&bytes)) {
        MailboxPages::ListChoice choice;
        choice.separator = ';';
        choice.fieldCount = kFieldCount;
        choice.fileNameColumn = kFileNameField;
        choice.items = Items;
        choice.sortColumn = sortColumn(SortBy);
        choice.ascending = SortOrderAscending;
        MailboxPages::chooseRows(bytes, choice, table);
    }
    return BuildIndexTable(table);
}

bool cOutBox::GetOutBoxMessage(QString& strFileName, QString& strMessage)
{
    // Looks in the same folder that indexSnapshot uses by default, so the file names linked in the
    // list can be found here.
    return MailboxPages::messagePage(Module1::gSentItemsDir, strFileName, strMessage);
}
