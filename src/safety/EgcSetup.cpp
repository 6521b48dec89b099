/*
 * Reads the transceiver's EGC options into one shared set of values, checks what the operator
 * changed and turns it back into command lines. RequestEgcSetup empties the shared values and
 * queues the queries; the reply parsers then each fill their own part of them and refresh the
 * window. The busy box stays up until the spare NAVAREA reply or the separate "se -e" reply is
 * read, since these end in showWindow. On OK, applyOk runs check, okBatch and the queueing in that
 * order, so a refused value leaves the transceiver and the registry untouched.
 */
#include "safety/EgcSetup.h"

#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/UsefullRoutines_Settings.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkState.h"

#include <QRegularExpression>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kWaitForm = QStringLiteral("WaitForm");
const QString kConfig = QStringLiteral("Config");

// The value of an option line begins this far behind the start of its
// marker ("-e (num)  value is" and a blank).
constexpr int kValueOffset = 19;

// The first character of an option's value, or nothing when the marker is
// absent.
std::optional<QString> optionValue(const QString& reply, const QString& marker, int length)
{
    // The match ignores case, and the value is counted from where the marker starts: a marker at
    // 40 puts the value at 59. A reply that ends too soon gives a shorter or empty text, which
    // still counts as found.
    const qsizetype at = reply.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    return reply.mid(at + kValueOffset, length);
}

// Anything but "0" or "1", an absent option included, leaves the box as it was.
void setFromDigit(const std::optional<QString>& value, bool* box)
{
    if (value == QStringLiteral("0"))
        *box = false;
    else if (value == QStringLiteral("1"))
        *box = true;
}

void refreshWindow()
{
    windows().refresh(EgcSetup::kEgcForm);
}

void showWindow()
{
    windows().hideIfVisible(kWaitForm);
    windows().show(EgcSetup::kEgcForm);
    refreshWindow();
}

// A stored row fit to go to the transceiver: degrees in range, a hemisphere.
bool isSendableRow(const QString& piece)
{
    // Every field must be there, without blanks inside: "59,N,5,E" passes, "59,N,,E" fails the
    // pattern and "91,N,5,E" fails the range test below.
    static const QRegularExpression row(QStringLiteral("^([0-9]{1,2}),([NS]),([0-9]{1,3}),([EW])$"));
    const QRegularExpressionMatch m = row.match(piece);
    return m.hasMatch() && m.captured(1).toInt() <= 90 && m.captured(3).toInt() <= 180;
}

bool isDegrees(const QString& text, int highest)
{
    // The pattern lets an empty field through, and toInt reads it as 0. The length limit counts
    // leading zeros too: "090" is a valid latitude, "0090" is refused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    return digits.match(text).hasMatch() && text.size() <= 3 && text.toInt() <= highest;
}

} // namespace

namespace Module1 {
bool gFixedPositionsSupported = false;
}

namespace EgcSetup {

Values& values()
{
    static Values v;
    return v;
}

// Each row brings its own leading blank, so the text can follow "fx" directly: "fx 59,N,5,E".
// Incomplete rows are skipped and leave no gap, so a row behind one moves up when the text is read
// back.
QString fixedPositionsText(const std::array<FixedRow, 5>& rows)
{
    QString text;
    for (const FixedRow& r : rows) {
        if (r.isComplete())
            text += QLatin1Char(' ') + r.latDeg + QLatin1Char(',') + r.latHem + QLatin1Char(',') + r.lonDeg
                    + QLatin1Char(',') + r.lonHem;
    }
    return text;
}

std::optional<Refusal> check(const Values& v)
{
    for (int row = 0; row < 5; ++row) {
        if (!isDegrees(v.fixed[size_t(row)].latDeg, 90))
            return Refusal {controlName("FixLatDegText", row),
                            QStringLiteral("Error: Latitude degrees field must contain a value between 0 and 90")};
    }
    for (int row = 0; row < 5; ++row) {
        if (!isDegrees(v.fixed[size_t(row)].lonDeg, 180))
            return Refusal {controlName("FixLonDegText", row),
                            QStringLiteral("Error: Longitude degrees field must contain a value between 0 and 180")};
    }
    static const QRegularExpression letters(QStringLiteral("^[A-Z]*$"));
    if (!letters.match(v.coastal).hasMatch())
        return Refusal {QStringLiteral("CoastalWarningAreasText"),
                        QStringLiteral("Error: Coastal Warning Areas field may only contain the letters A to Z")};
    return std::nullopt;
}

// A greyed receiver-only box adds no "se -e" line, because its state was not learned and must not
// be overwritten with a guess. The other options are always written, with "0" or "." standing for
// none.
QStringList okBatch(const Values& v, bool fixedPositionsSupported)
{
    QStringList lines;
    if (v.egcOnly == Check::Cleared)
        lines << QStringLiteral("se -e 0");
    else if (v.egcOnly == Check::Checked)
        lines << QStringLiteral("se -e 1");
    lines << (v.systemMessages ? QStringLiteral("se -a 1") : QStringLiteral("se -a 0"));
    lines << (v.safetyNet ? QStringLiteral("se -w 1") : QStringLiteral("se -w 0"));
    if (v.addNavarea) {
        QStringList areas;
        // All four areas are listed, zeros included: 12, 0, 5, 0 gives "se -sn 12,0,5,0".
        for (int area : v.navareas)
            areas << QString::number(area);
        lines << QStringLiteral("se -sn ") + areas.join(QLatin1Char(','));
    } else {
        lines << QStringLiteral("se -sn 0");
    }
    if (!v.coastal.isEmpty())
        lines << QStringLiteral("se -n 1") << QStringLiteral("se -x ") + v.coastal;
    else
        lines << QStringLiteral("se -n 0") << QStringLiteral("se -x .");
    QString types;
    // Walking the fixed letter list puts the letters in its order and drops strangers: "CA" is
    // sent as "AC".
    for (const QChar letter : kTypeLetters) {
        if (v.messageTypes.contains(letter))
            types += letter;
    }
    lines << QStringLiteral("se -y ") + (types.isEmpty() ? QStringLiteral(".") : types);
    if (fixedPositionsSupported)
        lines << QStringLiteral("fx") + fixedPositionsText(v.fixed);
    return lines;
}

std::optional<Refusal> applyOk(const Values& v)
{
    if (std::optional<Refusal> refused = check(v))
        return refused;
    // Without a connection the result is the same empty one as after a successful write, so it
    // tells only that the values were not refused.
    if (!Module1::gSession->MesConnected())
        return std::nullopt;
    for (const QString& line : okBatch(v, Module1::gFixedPositionsSupported))
        Module1::QueueCommand(line, true, false);
    UsefullRoutines::SaveSettingEx(Definitions::gProductName, kConfig, kFixedPositionsKey,
                                   fixedPositionsText(v.fixed));
    return std::nullopt;
}

void reset()
{
    values() = Values();
    Module1::gFixedPositionsSupported = false;
}

} // namespace EgcSetup

namespace Module1 {

void RequestEgcSetup()
{
    // The values are overwritten in place, so this reference, like others to the shared object,
    // stays good.
    EgcSetup::Values& v = EgcSetup::values();
    // A fresh window: the rows are enabled until an "fx " reply says otherwise.
    v = EgcSetup::Values();
    if (!gSession->MesConnected()) {
        windows().show(EgcSetup::kEgcForm);
        refreshWindow();
        return;
    }
    windows().setCaption(kWaitForm, QStringLiteral("Getting EGC Setup..."));
    windows().show(kWaitForm);
    const QString stored =
        UsefullRoutines::GetSettingEx(Definitions::gProductName, kConfig, EgcSetup::kFixedPositionsKey).trimmed();
    const QStringList pieces = stored.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The stored text goes to the transceiver: only rows it can take.
    QString sendable;
    for (const QString& piece : pieces) {
        if (isSendableRow(piece))
            sendable += (sendable.isEmpty() ? QString() : QStringLiteral(" ")) + piece;
    }
    QueueCommand(QStringLiteral("fx ") + sendable, true, false);
    // The window's rows come from all stored pieces, not just the sendable ones. "95,N,10,E" is
    // not sent but still fills its row, and check refuses it at OK. Missing fields come out empty,
    // and an unknown hemisphere is blanked, which leaves the row incomplete.
    for (int row = 0; row < pieces.size() && row < 5; ++row) {
        const QStringList f = pieces.at(row).split(QLatin1Char(','));
        const QString latHem = f.value(1).trimmed();
        const QString lonHem = f.value(3).trimmed();
        EgcSetup::FixedRow& r = v.fixed[size_t(row)];
        r.latDeg = f.value(0);
        r.latHem = latHem == QStringLiteral("N") || latHem == QStringLiteral("S") ? latHem : QString();
        r.lonDeg = f.value(2);
        r.lonHem = lonHem == QStringLiteral("E") || lonHem == QStringLiteral("W") ? lonHem : QString();
    }
    QueueCommand(QStringLiteral("se") + kCrLf + QStringLiteral("se -x") + kCrLf + QStringLiteral("se -sn"), true,
                 false);
}

void ParseFixedPositionsReply(const QString& reply)
{
    gFixedPositionsSupported = !reply.contains(QStringLiteral("ERROR 120"), Qt::CaseInsensitive);
    EgcSetup::values().fixedEnabled = gFixedPositionsSupported;
    refreshWindow();
}

void ParseEgcSetupReply(const QString& reply)
{
    EgcSetup::Values& v = EgcSetup::values();
    const std::optional<QString> egcOnly = optionValue(reply, QStringLiteral("-e (num)  value is"), 1);
    if (egcOnly == QStringLiteral("0"))
        v.egcOnly = EgcSetup::Check::Cleared;
    else if (egcOnly == QStringLiteral("1"))
        v.egcOnly = EgcSetup::Check::Checked;
    setFromDigit(optionValue(reply, QStringLiteral("-a (num)  value is"), 1), &v.systemMessages);
    setFromDigit(optionValue(reply, QStringLiteral("-w (num)  value is"), 1), &v.safetyNet);
    // Two characters are taken because an area may have two digits: "12" reads as 12, "5 " as 5
    // and ". " as none. Other text leaves the first area alone.
    if (const std::optional<QString> area = optionValue(reply, QStringLiteral("-s (num)  value is"), 2)) {
        bool isNumber = false;
        const int n = area->trimmed().toInt(&isNumber);
        if (isNumber && n >= 0 && n <= 99)
            v.navareas[0] = n;
        else if (*area == QStringLiteral(". "))
            v.navareas[0] = 0;
    }
    // Must follow the reading of "-s" above, since the box is derived from the first area.
    if (reply.contains(QStringLiteral("-n (num)  value is"), Qt::CaseInsensitive))
        v.addNavarea = v.navareas[0] != 0;
    const qsizetype y = reply.indexOf(QStringLiteral("-y (str)  value is "), 0, Qt::CaseInsensitive);
    if (y >= 0) {
        const qsizetype egc = reply.indexOf(QStringLiteral("EGC"), y);
        if (egc >= 0) {
            // The letters end two characters before "EGC", which leaves out the line end between.
            // With the marker at 100 and "EGC" at 126, the 5 characters from 119 are taken, and "A
            // B C" becomes "ABC".
            QString letters = reply.mid(y + kValueOffset, egc - 2 - (y + kValueOffset));
            letters.remove(QLatin1Char(' '));
            for (const QChar letter : EgcSetup::kTypeLetters) {
                if (letters.contains(letter, Qt::CaseInsensitive) && !v.messageTypes.contains(letter))
                    v.messageTypes += letter;
            }
        }
    }
    refreshWindow();
    // Tests whether the option was in the reply, not what it said. HandleEgcOnlyReply takes the
    // answer.
    if (!egcOnly)
        QueueCommand(QStringLiteral("se -e"), true, false);
}

void ParseCoastalAreasReply(const QString& reply)
{
    const QString marker = QStringLiteral("value is ");
    const qsizetype at = reply.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    const qsizetype from = at + marker.size();
    // A value without its line end may be cut short, so the earlier one is kept.
    const qsizetype end = reply.indexOf(kCrLf, from);
    if (end < 0)
        return;
    const QString areas = reply.mid(from, end - from).trimmed();
    // The lone dot is how okBatch writes an empty list, so it is turned back into one here.
    EgcSetup::values().coastal = areas == QStringLiteral(".") ? QString() : areas;
    refreshWindow();
}

void ParseSpareNavareasReply(const QString& reply)
{
    EgcSetup::Values& v = EgcSetup::values();
    const QString header = QStringLiteral("Spare Navareas:") + kCrLf;
    const qsizetype at = reply.indexOf(header, 0, Qt::CaseInsensitive);
    // The header itself is the sign that extra areas are supported. Without it the areas read from
    // the main reply stay; with it all four are replaced.
    gConfiguration->SetSupport4ExtraNavAreas(at >= 0);
    if (at >= 0) {
        std::array<int, 4> areas {};
        int k = 0;
        const QStringList lines = reply.mid(at + header.size()).split(kCrLf);
        // Only the lines ended by a line end; the prompt stands last.
        for (qsizetype i = 0; i + 1 < lines.size() && k < 4; ++i) {
            bool isNumber = false;
            const int n = lines.at(i).trimmed().toInt(&isNumber);
            // Lines that are no number from 0 to 99 take no slot: "12", "x", "5" fills 12, 5, 0,
            // 0.
            if (isNumber && n >= 0 && n <= 99)
                areas[size_t(k++)] = n;
        }
        v.navareas = areas;
    }
    showWindow();
}

} // namespace Module1

namespace EGCHandling {

void HandleEgcOnlyReply(const QString& reply)
{
    EgcSetup::Values& v = EgcSetup::values();
    // Greyed stands unless a clear "0" or "1" follows, and okBatch then leaves the option out.
    v.egcOnly = EgcSetup::Check::Greyed;
    if (reply.contains(QStringLiteral("-e (num)  value is"), Qt::CaseInsensitive)) {
        // The position is counted from the start of the reply, not from the marker: it meets the
        // value when the marker starts at 9, as 9 + 19 is 28.
        const QString value = reply.mid(28, 1);
        if (value == QStringLiteral("0"))
            v.egcOnly = EgcSetup::Check::Cleared;
        else if (value == QStringLiteral("1"))
            v.egcOnly = EgcSetup::Check::Checked;
    }
    showWindow();
}

} // namespace EGCHandling
