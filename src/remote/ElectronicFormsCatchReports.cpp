#include "remote/ElectronicFormsCatchReports.h"

#include "core/CConfiguration.h"
#include "core/UsefullRoutines.h"

#include <QFile>
#include <QSaveFile>

namespace ElectronicFormsCatchReports {

bool SaveCatchReport(const QString& text, const QString& path)
{
    const qsizetype start = text.indexOf(QLatin1String("Catch="), 0, Qt::CaseInsensitive);
    if (start < 0)
        return false;
    const QByteArray bytes = text.mid(start).toLatin1();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

bool LoadCatchReport(int n, QString& text)
{
    QFile file(UsefullRoutines::AddBackslash(Module1::gConfiguration->DataPath)
               + QStringLiteral("CatchReports/CatchReport%1.txt").arg(n));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    text = QString::fromLatin1(file.readAll());
    text.replace(QLatin1Char('&'), QStringLiteral("\r\n"));
    return true;
}

} // namespace ElectronicFormsCatchReports
