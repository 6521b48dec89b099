/*
 * Formats labelled CR LF lines from a time, a number or settings read through a callback, and does
 * the length arithmetic for the editor's limit, keeping no state between calls.
 */
#include "views/EditorText.h"

#include "views/ComposerRows.h"

#include <QLocale>

namespace EditorText {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

// The time is printed as it stands, without zone conversion, so the caller must pass local time.
QString localTimeLine(const QDateTime& when, const QLocale& locale)
{
    return QStringLiteral("Local Time: ") + locale.toString(when, QStringLiteral("dd. MMMM yyyy hh:mm")) + kCrLf;
}

QString mobileNumberLine(qint32 mobileNumber)
{
    return QStringLiteral("Mobile No.: ") + QString::number(mobileNumber) + kCrLf;
}

QString vesselNameLine(const VesselSetting& setting)
{
    const QString name = setting(QStringLiteral("VesselName"));
    return name.isEmpty() ? QString() : QStringLiteral("Vessel name: ") + name + kCrLf;
}

QString vesselDataLines(const VesselSetting& setting)
{
    static const struct {
        const char* key;
        const char* label;
    } kLines[] = {
        {"VesselName", "Vessel name: "},        {"VesselType", "Vessel type: "}, {"VesselFlag", "Flag: "},
        {"VesselDestination", "Destination: "}, {"VesselCargo", "Cargo: "},      {"VesselComment", "Comment: "},
    };
    QString lines;
    for (const auto& line : kLines) {
        const QString value = setting(QString::fromLatin1(line.key));
        // An unset value drops its label too.
        if (!value.isEmpty())
            lines += QString::fromLatin1(line.label) + value + kCrLf;
    }
    return lines;
}

int fileLength(const QString& text)
{
    QString normal = text;
    // Pairs go first, or each CR LF would count as two line ends: "a" CR LF "b" CR "c" becomes 5
    // characters with 2 line ends, giving 7.
    normal.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return int(normal.size() + normal.count(QLatin1Char('\n')));
}

bool fits(int editorLength, int selectionLength, int added, bool replaceAll)
{
    // Widened to 64 bits so the sum below cannot overflow; a total equal to the limit still fits.
    const qint64 kept = replaceAll ? 0 : qint64(editorLength) - selectionLength;
    return kept + added <= ComposerRows::kEditorMaxLength;
}

} // namespace EditorText
