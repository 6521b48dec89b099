#include "messaging/FetchedFiles.h"

#include "core/Definitions.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/CSession.h"
#include "link/LinkView.h"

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
