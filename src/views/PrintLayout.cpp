#include "views/PrintLayout.h"

#include "core/Definitions.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/CSession.h"
#include "link/LinkState.h"

#include <algorithm>
#include <cmath>

namespace Module1 {
bool gPrinterSetupSent = false;
} // namespace Module1

namespace PrintLayout {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString setting(const QString& key, const QString& fallback)
{
    return UsefullRoutines::GetSettingEx(Definitions::gProductName, QStringLiteral("Settings"), key, fallback);
}

QStringList textLines(const QString& text)
{
    QString t = text;
    t.replace(kCrLf, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

} // namespace

bool useTransceiverPrinter()
{
    if (Module1::gSession->ProductType() == 4)
        return false;
    const QString v = setting(kUseMesPrinter, QStringLiteral("0")).trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double n = v.toDouble(&ok);
    return ok && n != 0.0;
}

QString clampSetting(const QString& stored, int low, int high, const QString& fallback)
{
    bool ok = false;
    const double n = stored.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return fallback;
    const long long whole = std::llround(n);
    if (whole < low)
        return QString::number(low);
    if (whole > high)
        return QString::number(high);
    return QString::number(whole);
}

QString transceiverPrintCommand(const QString& text, bool withSetup)
{
    const QString length = QStringLiteral(" ") + QString::number(text.size());
    const QString tr = QStringLiteral("tr ") + Module1::kPrintFileName + QStringLiteral(" -b") + length;
    const QString print = QStringLiteral("print ") + Module1::kPrintFileName + QStringLiteral(" -d");
    if (!withSetup)
        return tr + kCrLf + print;
    const QString pageLines = clampSetting(setting(kPageLines, QStringLiteral("53")), 1, 99, QStringLiteral("53"));
    const QString lineWidth = clampSetting(setting(kLineWidth, QStringLiteral("70")), 10, 99, QStringLiteral("70"));
    const QString wrapMargin = clampSetting(setting(kWrapMargin, QStringLiteral("3")), 0, 9, QStringLiteral("3"));
    const QString status = QStringLiteral("st -w");
    const QStringList lines {
        QStringLiteral("se -z PRINTER=YES"), status, QStringLiteral("se -z FFEED=NO"), status,
        QStringLiteral("se -z PLINES=") + pageLines, status, QStringLiteral("se -z PRTYPEMAX=") + lineWidth, status,
        QStringLiteral("se -z PRTYPEREM=") + wrapMargin, status, tr, print,
    };
    return lines.join(kCrLf) + kCrLf;
}

bool queueTransceiverPrint(const QString& text)
{
    const bool withSetup = !Module1::gPrinterSetupSent;
    // A print goes to the front of the queue, unless another is still
    // waiting: then behind it, so prints come out in the order asked and none
    // goes before the settings the first one carries. Equal lines of an
    // earlier print are queued all the same: each print carries its own text.
    const bool first = Module1::gPrintUploadTexts.isEmpty();
    if (!Module1::QueueCommand(transceiverPrintCommand(text, withSetup), true, first))
        return false;
    // The text takes the same place among the waiting texts as its lines in the queue.
    if (first)
        Module1::gPrintUploadTexts.prepend(text);
    else
        Module1::gPrintUploadTexts.append(text);
    if (withSetup)
        Module1::gPrinterSetupSent = true;
    return true;
}

int marginValue(const QString& stored)
{
    bool ok = false;
    const double n = stored.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n) || n <= 0)
        return 0;
    // Halves go to the even neighbour; a margin beyond a page is no margin.
    return int(std::min(1000.0, std::nearbyint(n)));
}

QStringList pcPrintLines(const QString& text, int top, int left)
{
    QStringList lines {QString()};
    for (int i = 0; i < top; ++i)
        lines << QString();
    const QString blanks(left, QLatin1Char(' '));
    for (const QString& line : textLines(text))
        lines << blanks + line;
    return lines;
}

QStringList fetchedPrintLines(const QString& text)
{
    return QStringList {QString()} + textLines(text);
}

QString withoutFirstLine(const QString& text)
{
    const qsizetype at = text.indexOf(kCrLf);
    return at < 0 ? text : text.mid(at + 2);
}

} // namespace PrintLayout
