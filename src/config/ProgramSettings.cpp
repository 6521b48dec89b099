/*
 * Reads and writes the program's options as text in one settings section, and builds the printer
 * tab's command block and help sentences. The typed readers go through read(), which hands over
 * the key's own default, so they differ only in how they judge the text they get. Nothing is kept
 * here between calls: a stored value is seen by asking the settings routines again.
 */
#include "config/ProgramSettings.h"

#include "core/Definitions.h"
#include "core/UsefullRoutines_Settings.h"

namespace ProgramSettings {
namespace {

const QString kSection = QStringLiteral("Settings");

// Text that is not a whole number counts as 0: " 53 " gives 53, while "", "abc" and "1.5" give 0.
int number(const QString& text)
{
    return text.trimmed().toInt();
}

} // namespace

QString read(const Key& key)
{
    return UsefullRoutines::GetSettingEx(Definitions::gProductName, kSection, QString::fromLatin1(key.name),
                                         QString::fromLatin1(key.defaultValue));
}

void store(const Key& key, const QString& value)
{
    UsefullRoutines::SaveSettingEx(Definitions::gProductName, kSection, QString::fromLatin1(key.name), value);
}

bool readBool(const Key& key)
{
    const QString value = read(key).trimmed();
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const double n = value.toDouble(&isNumber);
    return isNumber && n != 0;
}

// Accepts numbers only: the text "True" reads false here, unlike in readBool.
bool readFlag(const Key& key)
{
    return number(read(key)) != 0;
}

QString printerLayoutBlock(const QString& pageLines, const QString& lineWidth, const QString& wrapMargin)
{
    const QString crlf = QStringLiteral("\r\n");
    // Goes between the settings, not after the last: five "se -z" lines and four of these make the
    // nine.
    const QString st = QStringLiteral("st -w") + crlf;
    return QStringLiteral("se -z PRINTER=YES") + crlf + st + QStringLiteral("se -z FFEED=NO") + crlf + st
           + QStringLiteral("se -z PLINES=") + pageLines + crlf + st + QStringLiteral("se -z PRTYPEMAX=") + lineWidth
           + crlf + st + QStringLiteral("se -z PRTYPEREM=") + wrapMargin;
}

QString mobilePrinterHelp()
{
    return QStringLiteral("Choosing this option, Kestrova will print using the printer connected to the transceiver.");
}

QString pcPrinterHelp()
{
    return QStringLiteral("Choosing this option, Kestrova will print using the printer connected to the PC.");
}

QString pageLinesHelp(const QString& pageLines)
{
    return QStringLiteral("This value sets the number of lines printed on each page. Currently ") + pageLines
           + QStringLiteral(" lines will be printed on each page.");
}

QString lineWidthHelp(const QString& lineWidth, const QString& wrapMargin)
{
    // With width 70 and margin 3 the sentence names 67 and 73; text that is no number counts as 0.
    const int width = number(lineWidth);
    const int margin = number(wrapMargin);
    return QStringLiteral("This value sets the line width. The maximum line width is a sum of line width and the "
                          "wrap margin. Currently the linewidth varies between ")
           + QString::number(width - margin) + QStringLiteral(" and ") + QString::number(width + margin)
           + QStringLiteral(" characters.");
}

QString wrapMarginHelp(const QString& wrapMargin)
{
    return QStringLiteral("This value sets the wrap margin. This affects how much the line width will vary. "
                          "Currently the maximum line width will vary +/- ")
           + wrapMargin + QStringLiteral(" characters.");
}

} // namespace ProgramSettings
