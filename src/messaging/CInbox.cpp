#include "messaging/CInbox.h"

#include "core/FileHandling_DataFolders.h"

namespace Module1 {
SharedObject<CInbox> gInbox;
} // namespace Module1

namespace {

using MailboxPages::htmlEscape;

constexpr int kFieldCount = 11;
constexpr int kReadMarkField = 9;
constexpr int kFileNameField = 10;

// The column each sort code orders by: the displayed columns from the second
// one on; anything else the file name.
int sortColumn(qint16 sortBy)
{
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

QString cell(const QString& text)
{
    return QStringLiteral("<td>") + htmlEscape(text) + QStringLiteral("</td>");
}

} // namespace

bool CInbox::ReadInIdx(MailboxPages::IndexTable& table, bool bUnreadOnly)
{
    std::function<bool(const QStringList&)> keep;
    if (bUnreadOnly)
        keep = [](const QStringList& fields) { return fields[kReadMarkField] == QLatin1String("No"); };
    return MailboxPages::readIndex(Module1::gInboxDir, QStringLiteral("IN.IDX"), QLatin1Char(':'), kFieldCount, keep,
                                   table);
}

QString CInbox::BuildIndexTable(const MailboxPages::IndexTable& table)
{
    QString html = MailboxPages::styleBlock(true);
    html += QStringLiteral("<table>");
    html += QStringLiteral("<tr><td><b>File name</b></td><td><b>Modem file name</b></td><td><b>LES</b></td>"
                           "<td><b>Language</b></td><td><b>Date</b></td><td><b>Size</b></td><td><b>Ref.no.</b></td>"
                           "<td><b>Routing</b></td></th></tr>\r\n");
    bool shaded = true;
    for (const QStringList& f : table) {
        html += QStringLiteral("<tr ");
        if (shaded)
            html += QStringLiteral("bgcolor=#EEEEEE");
        shaded = !shaded;
        html += QStringLiteral(" onMouseOver=\"this.className='highlight'\" onMouseOut=\"this.className='normal'\">");
        html += QStringLiteral("<td><a href=REQUESTRXMSG?ID=") + MailboxPages::percentEncode(f[kFileNameField])
            + QLatin1Char('>') + htmlEscape(f[kFileNameField]) + QStringLiteral("</a></td>");
        html += cell(f[0]) + cell(f[1]) + cell(f[3]);
        html += QStringLiteral("<td>") + htmlEscape(f[4]) + QLatin1Char(':') + htmlEscape(f[5])
            + QStringLiteral("</td>");
        html += cell(f[6]) + cell(f[7]) + cell(f[8]);
        html += QStringLiteral("</tr>\r\n");
    }
    html += QStringLiteral("</table>");
    return html;
}

QString CInbox::LoadIndexHTML(qint16 Items, qint16 SortBy, bool SortOrderAscending, bool bUnreadOnly)
{
    MailboxPages::IndexTable table;
    ReadInIdx(table, bUnreadOnly);
    if (!table.empty())
        MailboxPages::chooseRows(table, kFileNameField, Items, sortColumn(SortBy), SortOrderAscending);
    return BuildIndexTable(table);
}

bool CInbox::GetInBoxMessage(QString& strFileName, QString& strMessage)
{
    return MailboxPages::messagePage(Module1::gInboxDir, strFileName, strMessage);
}
