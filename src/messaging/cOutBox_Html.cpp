// The forms server's pages of the sent items: the list of the index and one
// sent message.
#include "messaging/cOutBox.h"

#include "core/FileHandling_DataFolders.h"
#include "messaging/MailboxPages.h"

namespace {

using MailboxPages::htmlEscape;

constexpr int kFieldCount = OutBoxLines::kFieldCount;
constexpr int kFileNameField = OutBoxLines::FileNameField;

// The column each sort code orders by: the displayed columns from the second
// one on; anything else the file name.
int sortColumn(qint16 sortBy)
{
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

QString cell(const QString& text)
{
    return QStringLiteral("<td>") + htmlEscape(text) + QStringLiteral("</td>");
}

// Rows of "OUT.IDX" with their 21 fields. True when the read ended normally.
bool ReadOutIdx(MailboxPages::IndexTable& table)
{
    return MailboxPages::readIndex(Module1::gSentItemsDir, QStringLiteral("OUT.IDX"), QLatin1Char(';'), kFieldCount,
                                   {}, table);
}

QString BuildIndexTable(const MailboxPages::IndexTable& table)
{
    QString html = MailboxPages::styleBlock(false);
    html += QStringLiteral("<table>");
    html += QStringLiteral("<tr><td><b>File name</b></td><td><b>Address</b></td><td><b>Destination</b></td>"
                           "<td><b>LES</b></td><td><b>Language</b></td><td><b>Date</b></td><td><b>Size</b></td>"
                           "<td><b>Ref.no.</b></td><td><b>Status</b></td></th></tr>\r\n");
    bool shaded = true;
    for (const QStringList& f : table) {
        html += QStringLiteral("<tr ");
        if (shaded)
            html += QStringLiteral("bgcolor=#EEEEEE");
        shaded = !shaded;
        html += QLatin1Char('>');
        html += QStringLiteral("<td><a href=REQUESTTXMSG?ID=") + MailboxPages::percentEncode(f[kFileNameField])
            + QLatin1Char('>') + htmlEscape(f[kFileNameField]) + QStringLiteral("</a></td>");
        html += cell(f[17]) + cell(f[1]) + cell(f[2]) + cell(f[3]);
        html += QStringLiteral("<td>") + htmlEscape(f[4]) + QLatin1Char(' ') + htmlEscape(f[5])
            + QStringLiteral("</td>");
        html += cell(f[6]) + cell(f[7]) + cell(f[8]);
        html += QStringLiteral("</tr>\r\n");
    }
    html += QStringLiteral("</table>");
    return html;
}

} // namespace

QString cOutBox::LoadIndexHTML(qint16 Items, qint16 SortBy, bool SortOrderAscending)
{
    MailboxPages::IndexTable table;
    ReadOutIdx(table);
    if (!table.empty())
        MailboxPages::chooseRows(table, kFileNameField, Items, sortColumn(SortBy), SortOrderAscending);
    return BuildIndexTable(table);
}

bool cOutBox::GetOutBoxMessage(QString& strFileName, QString& strMessage)
{
    return MailboxPages::messagePage(Module1::gSentItemsDir, strFileName, strMessage);
}
