/*
 * Turns the inbox index "IN.IDX" into an HTML list and hands out single messages as pages.
 * LoadIndexHTML runs both list steps in one call: indexSnapshot opens the index, then indexHtml
 * reads it, has chooseRows pick and order the rows and passes them to BuildIndexTable. indexHtml
 * works from its arguments alone, while the snapshot call without a folder and GetInBoxMessage
 * read the global Module1::gInboxDir.
 */
#include "messaging/CInbox.h"

#include "core/FileHandling_DataFolders.h"

namespace Module1 {
SharedObject<CInbox> gInbox;
} // namespace Module1

namespace {

// Positions count from 0, so 9 and 10 are the last two of the 11 fields.
constexpr int kFieldCount = 11;
constexpr int kReadMarkField = 9;
constexpr int kFileNameField = 10;

// The column each sort code orders by: the displayed columns from the second
// one on; anything else the file name.
int sortColumn(qint16 sortBy)
{
    // The codes are not field positions: fields 2 and 5 have no code, so code 3 gives field 3 but
    // code 5 gives field 6.
    switch (sortBy) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 3;
    case 4:
        return 4;
    case 5:
        return 6;
    case 6:
        return 7;
    case 7:
        return 8;
    default:
        return kFileNameField;
    }
}

} // namespace


QString CInbox::BuildIndexTable(const MailboxPages::IndexTable& table)
{
    QString html = MailboxPages::styleBlock(true);
    html += QStringLiteral("<table>");
    html += QStringLiteral("<tr><td><b>File name</b></td><td><b>Modem file name</b></td><td><b>LES</b></td>"
                           "<td><b>Language</b></td><td><b>Date</b></td><td><b>Size</b></td><td><b>Ref.no.</b></td>"
                           "<td><b>Routing</b></td></th></tr>\r\n");
    // 300 characters a row is an estimate that saves reallocations; longer rows still fit, because
    // the string grows.
    html.reserve(html.size() + qsizetype(table.rowCount()) * 300);
    for (int r = 0; r < table.rowCount(); ++r) {
        const auto f = [&table, r](int k) { return table.field(r, k); };
        html += QLatin1String("<tr ");
        // The first, third, fifth ... row is shaded.
        if (r % 2 == 0)
            html += QLatin1String("bgcolor=#EEEEEE");
        html += QLatin1String(" onMouseOver=\"this.className='highlight'\" onMouseOut=\"this.className='normal'\">");
        html += QLatin1String("<td><a href=REQUESTRXMSG?ID=");
        // The ID stands unquoted in the href, where a blank or ">" would end the attribute, hence
        // percent-encoding here and HTML escaping for the visible copy.
        MailboxPages::appendPercentEncoded(html, f(kFileNameField));
        html += QLatin1Char('>');
        MailboxPages::appendEscaped(html, f(kFileNameField));
        html += QLatin1String("</a></td>");
        MailboxPages::appendCell(html, f(0));
        MailboxPages::appendCell(html, f(1));
        MailboxPages::appendCell(html, f(3));
        // Fields 4 and 5 share the Date cell, joined again by the ":" that separates fields in the
        // index.
        html += QLatin1String("<td>");
        MailboxPages::appendEscaped(html, f(4));
        html += QLatin1Char(':');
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

QString CInbox::LoadIndexHTML(qint16 Items, qint16 SortBy, bool SortOrderAscending, bool bUnreadOnly)
{
    return indexHtml(indexSnapshot(), Items, SortBy, SortOrderAscending, bUnreadOnly);
}

MailboxPages::IndexSnapshot CInbox::indexSnapshot()
{
    return indexSnapshot(Module1::gInboxDir);
}

MailboxPages::IndexSnapshot CInbox::indexSnapshot(const QString& folder)
{
    return MailboxPages::IndexSnapshot::open(folder, QStringLiteral("IN.IDX"));
}

QString CInbox::indexHtml(const MailboxPages::IndexSnapshot& index, qint16 Items, qint16 SortBy,
                          bool SortOrderAscending, bool bUnreadOnly)
{
    // The rows of "IN.IDX" with their 11 fields; with `bUnreadOnly` only
    // those whose read mark is exactly "No".
    MailboxPages::IndexTable table;
    QByteArray bytes;
    // With Items below 1 the index is not read at all; then, as after a failed read, the table
    // stays empty and the page has just its heading row.
    if (Items >= 1 && index.read(&bytes)) {
        MailboxPages::ListChoice choice;
        choice.separator = ':';
        choice.fieldCount = kFieldCount;
        // -1 switches the filter off, so the value "No" matters for the unread list alone.
        choice.filterField = bUnreadOnly ? kReadMarkField : -1;
        choice.filterValue = QStringLiteral("No");
        choice.fileNameColumn = kFileNameField;
        choice.items = Items;
        choice.sortColumn = sortColumn(SortBy);
        choice.ascending = SortOrderAscending;
        MailboxPages::chooseRows(bytes, choice, table);
    }
    return BuildIndexTable(table);
}

bool CInbox::GetInBoxMessage(QString& strFileName, QString& strMessage)
{
    return MailboxPages::messagePage(Module1::gInboxDir, strFileName, strMessage);
}
