/*
 * Saves a report from its "Catch=" marker on, dropping what comes before, and loads numbered
 * reports from the data folder, both in Latin-1.
 */
#include "remote/ElectronicFormsCatchReports.h"

#include "core/CConfiguration.h"
#include "core/UsefullRoutines.h"
#include "platform/Files.h"

#include <QFile>

namespace ElectronicFormsCatchReports {

bool SaveCatchReport(const QString& text, const QString& path)
{
    const qsizetype start = text.indexOf(QLatin1String("Catch="), 0, Qt::CaseInsensitive);
    if (start < 0)
        return false;
    return platform::replaceFileAtomically(path, text.mid(start).toLatin1(), path + QStringLiteral(".tmp"));
}

bool LoadCatchReport(int n, QString& text)
{
    QFile file(UsefullRoutines::AddBackslash(Module1::gConfiguration->DataPath)
               + QStringLiteral("CatchReports/CatchReport%1.txt").arg(n));
    // On failure the caller's text is left as it was.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    text = QString::fromLatin1(file.readAll());
    // Each "&" becomes a line break: "Catch=1&Area=2" loads as two lines.
    text.replace(QLatin1Char('&'), QStringLiteral("\r\n"));
    return true;
}

} // namespace ElectronicFormsCatchReports
