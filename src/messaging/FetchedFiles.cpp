#include "messaging/FetchedFiles.h"

#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/CSession.h"
#include "link/LinkView.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>


namespace FetchedFiles {

bool isModelWithoutSizeCheck()
{
    const qint16 model = Module1::gSession->ProductModel();
    return model == 1 || model == 6;
}

QString fetchOptions()
{
    return isModelWithoutSizeCheck() ? QStringLiteral(" -b") : QStringLiteral(" -b -k");
}

int writeStoredText(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return ErrorHandling::fileErrorNumber(f);
    const QByteArray bytes = platform::toWindows1252(text);
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const int n = ErrorHandling::fileErrorNumber(f);
        f.close();
        QFile::remove(path);
        return n;
    }
    return 0;
}

int replaceIndex(const QString& index, const QByteArray& contents, const QString& sideCopy)
{
    QString why;
    if (platform::replaceFileAtomically(index, contents, sideCopy, &why))
        return 0;
    if (platform::isDiskFullError(why))
        return ErrorHandling::ErrDiskFull;
    return ErrorHandling::fileErrorNumber(QFileDevice::WriteError, index);
}

QString indexField(QString text)
{
    return text.replace(QLatin1Char(':'), QLatin1Char(' '));
}

double settingNumber(const QString& section, const QString& key, const QString& fallback)
{
    bool ok = false;
    const double v = UsefullRoutines::GetSettingEx(Definitions::gProductName, section, key, fallback)
                         .trimmed()
                         .toDouble(&ok);
    return ok ? v : 0;
}

void printIfAsked(const QString& settingKey, const QString& text)
{
    if (Module1::gSession->ProductType() == 4
        && settingNumber(QStringLiteral("Settings"), settingKey, QStringLiteral("0")) == 1)
        linkView().printFetchedFile(text);
}

} // namespace FetchedFiles
