#include "remote/ElectronicFormsFolder.h"

#include "core/Definitions.h"
#include "core/UsefullRoutines_Settings.h"
#include "remote/cHttpServerProcessing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>

namespace ElectronicFormsFolder {

QString folder()
{
    return cHttpServerProcessing::formsFolder();
}

QString caption(const QString& pageText, const QString& fileName)
{
    const qsizetype open = pageText.indexOf(QLatin1String("<title>"), 0, Qt::CaseInsensitive);
    const qsizetype close = pageText.indexOf(QLatin1String("</title>"), 0, Qt::CaseInsensitive);
    if (open >= 0 && close >= 0 && close > open + 7)
        return pageText.mid(open + 7, close - open - 7);
    return fileName.left(fileName.size() - 4);
}

Listing scan(const QString& folderPath)
{
    Listing listing;
    const QDir dir(folderPath);
    listing.folderExists = !folderPath.isEmpty() && dir.exists();
    if (!listing.folderExists)
        return listing;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        if (!name.endsWith(QLatin1String(".htm"), Qt::CaseSensitive) || info.size() <= 0)
            continue;
        if (listing.forms.size() == kMaxForms) {
            listing.tooMany = true;
            break;
        }
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            listing.failed = true;
            break;
        }
        listing.forms.append({caption(QString::fromLatin1(file.readAll()), name), name});
    }
    return listing;
}

QString tooManyText(const QString& folderPath)
{
    return QStringLiteral("Not all electronic forms could be shown in the menu. Only 64 forms can be shown. "
                          "Please delete unused forms from '")
        + folderPath + QLatin1Char('\'');
}

QString urlHost(const QString& localIp)
{
    const QString text = localIp.trimmed();
    const QHostAddress address(text);
    // A listener on every address is reached here on the loopback address,
    // which the IPv4 and the dual-stack listener both answer; "0.0.0.0" or
    // "::" are no address to connect to.
    if (text.isEmpty() || address.isEqual(QHostAddress::AnyIPv4, QHostAddress::StrictConversion)
        || address.isEqual(QHostAddress::AnyIPv6, QHostAddress::StrictConversion))
        return QStringLiteral("127.0.0.1");
    // An IPv6 address stands in brackets, or its colons would read as the
    // port's.
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        return QLatin1Char('[') + text + QLatin1Char(']');
    return text;
}

QString formAddress(const QString& fileName, quint16 listeningPort)
{
    const QString section = QStringLiteral("ElectronicForms");
    const QString ip = UsefullRoutines::GetSettingEx(Definitions::gProductName, section, QStringLiteral("LocalIP"),
                                                     QStringLiteral("127.0.0.1"));
    const QString portSetting = UsefullRoutines::GetSettingEx(Definitions::gProductName, section,
                                                              QStringLiteral("LocalPort"), QStringLiteral("80"));
    QString address = QStringLiteral("http://") + urlHost(ip);
    if (portSetting != QLatin1String("80"))
        address += QLatin1Char(':') + (listeningPort ? QString::number(listeningPort) : portSetting);
    return address + QLatin1Char('/') + fileName;
}

} // namespace ElectronicFormsFolder
