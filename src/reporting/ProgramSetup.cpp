/*
 * Fills a set-up window with DNID rows sorted by ocean, then turns the operator's choice into "pg"
 * commands. The rows have fixed columns: setupRowOf writes them, and entryOf and queueOutcome cut
 * them up again by position. The program number travels in the window caption, written by fill and
 * read back by evaluate from its last character. evaluate decides without sending anything;
 * queueOutcome then sends and, for ADS, updates the shared panel.
 */
#include "reporting/ProgramSetup.h"

#include "core/Definitions.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "platform/MessageBoxes.h"
#include "reporting/cDnid.h"

#include <cmath>

namespace ProgramSetup {

// The index is the ocean number that setupRowOf returns. kOceanNames and Choice::oceans use the
// same order, so a change here must be made in all of them.
const std::array<const char*, 4> kOceanCombos {"WestLESCombo", "EastLESCombo", "PacificLESCombo", "IndianLESCombo"};

namespace {

const std::array<const char*, 4> kOceanNames {"WEST", "EAST", "PACIFIC", "INDIAN"};

// The width is a minimum: a longer number is not cut and would shift the columns after it.
// setupRowOf therefore checks the ranges before calling this.
QString padded(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Running past the end of the text counts as a failure, so a short text gives false and is not
// read out of bounds.
bool digitsAt(const QString& text, int from, int count)
{
    for (int i = from; i < from + count; ++i) {
        if (i >= text.size() || text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The numeric value of a time combo (blanks skipped, leading digits), or -1
// for text that starts with a sign.
int timeValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('-')))
        return -1;
    // Capped while still 64 bits wide, so a huge number stays too large for the range checks and
    // cannot wrap to a small one.
    return int(qMin<qint64>(DnidList::numericValue(t), 100000));
}

// A combo outside its range reads "00".
QString checked(const QString& text, int maximum)
{
    const int v = timeValue(text);
    // A value in range comes back as typed, not reformatted: "7" stays "7".
    return (v < 0 || v > maximum) ? QStringLiteral("00") : text;
}

QString captionPrefix(Reporting::Flavour flavour)
{
    return flavour == Reporting::Flavour::PU ? QStringLiteral("PU Program ") : QStringLiteral("ads Program ");
}

// The wait box is hidden and the window shown on both paths. Without a connection the block is
// ignored and the four lists read kNoDnidText.
void fill(Reporting::Flavour flavour, const QString& block)
{
    const QString form = ProgramSetup::formName(flavour);
    const bool pu = flavour == Reporting::Flavour::PU;
    std::array<QStringList, 4> lists;
    windows().setControlText(form, QStringLiteral("StartHour"), QStringLiteral("00"));
    windows().setControlText(form, QStringLiteral("StartMinute"), QStringLiteral("00"));
    windows().setControlText(form, QStringLiteral("IntervalHour"), pu ? QStringLiteral("01") : QStringLiteral("00"));
    // The default interval is one hour for PU and three minutes for ADS. Three minutes make 21
    // units, just above the minimum of 20 that evaluate enforces.
    windows().setControlText(form, QStringLiteral("IntervalMinute"), pu ? QStringLiteral("00") : QStringLiteral("03"));
    if (Module1::gSession->MesConnected()) {
        // The lowest-numbered program closed now is the one set up.
        QString caption;
        const Reporting::Panel& programs = Reporting::panel(flavour);
        // Counting down lets the lowest number overwrite the others: with 2 and 4 closed, the
        // caption first ends in 4, then in 2. With none closed it stays empty, which evaluate
        // reads as program 0.
        for (int k = 3; k >= 0; --k) {
            if (programs.programs[k].type == QStringLiteral("Type: Closed"))
                caption = captionPrefix(flavour) + QString::number(k + 1);
        }
        windows().setCaption(form, caption);
        // The heading line and the closing "DNID(s) stored" line are skipped.
        QStringList lines = block.split(QLatin1Char('\r'));
        for (int i = 1; i + 1 < lines.size(); ++i) {
            QString line = lines[i];
            line.remove(QLatin1Char('\n'));
            if (const std::optional<SetupRow> row = setupRowOf(line))
                lists[row->ocean].append(row->text);
        }
    }
    for (int o = 0; o < 4; ++o) {
        const QString combo = QString::fromLatin1(kOceanCombos[o]);
        windows().setControlItems(form, combo, lists[o]);
        windows().setControlText(form, combo, lists[o].isEmpty() ? kNoDnidText : kChooseText);
    }
    windows().hideIfVisible(QStringLiteral("WaitForm"));
    windows().show(form);
}

} // namespace

QString formName(Reporting::Flavour flavour)
{
    return flavour == Reporting::Flavour::PU ? QStringLiteral("DNIDPUProgramForm") : QStringLiteral("DNIDADSProgramForm");
}

std::optional<SetupRow> setupRowOf(const QString& dnidLine)
{
    // LES, DNID and member by the DNID list's own columns.
    const DnidRecord r = DnidList::parseRow(dnidLine);
    int ocean = -1;
    // LES 0 and LES 400 upwards match no range, so ocean stays -1 and the line gives no row.
    if (r.LES >= 1 && r.LES <= 99)
        ocean = 0;
    else if (r.LES >= 100 && r.LES <= 199)
        ocean = 1;
    else if (r.LES >= 200 && r.LES <= 299)
        ocean = 2;
    else if (r.LES >= 300 && r.LES <= 399)
        ocean = 3;
    // These limits are what fits the five-digit and three-digit columns of the row.
    if (ocean < 0 || r.DNID > 99999 || r.Member > 999)
        return std::nullopt;
    const QString provider = dnidLine.left(25).leftJustified(25, QLatin1Char(' '));
    // The LES starts at offset 26, the DNID at 30 and the member at 36: 25 + 1 + 3 + 1 + 5 + 1 + 3
    // = 39 characters. LES 1, DNID 123, member 4 end the row with "001 00123 004".
    return SetupRow {provider + QLatin1Char(' ') + padded(r.LES, 3) + QLatin1Char(' ') + padded(r.DNID, 5)
                         + QLatin1Char(' ') + padded(r.Member, 3),
                     ocean};
}

// Checks the length, the blanks and the digits before cutting, so any other text gives nothing. A
// row ending in "001 00123 004" gives "001,00123,004".
std::optional<QString> entryOf(const QString& row)
{
    if (row.size() != 39 || row[25] != QLatin1Char(' ') || row[29] != QLatin1Char(' ') || row[35] != QLatin1Char(' ')
        || !digitsAt(row, 26, 3) || !digitsAt(row, 30, 5) || !digitsAt(row, 36, 3))
        return std::nullopt;
    return row.mid(26, 3) + QLatin1Char(',') + row.mid(30, 5) + QLatin1Char(',') + row.mid(36, 3);
}

// One hour is 3600 / 8.64 = 416.67, so 417 units; a full day would be 10000.
int reportUnits(int hours, int minutes)
{
    const double quotient = (minutes * 60 + hours * 3600) / 8.64;
    // In the default rounding mode halves go to the even neighbour.
    return int(std::nearbyint(quotient));
}

// The checks run in a fixed order: a text that is no row is refused first and keeps the window
// open, then an empty choice ends quietly, then a missing program number is refused.
Outcome evaluate(Reporting::Flavour flavour, const Choice& choice)
{
    Outcome out;
    const bool pu = flavour == Reporting::Flavour::PU;
    const QChar last = choice.caption.isEmpty() ? QChar() : choice.caption.back();
    // A caption that is empty or does not end in 1 to 4 gives 0, meaning no program.
    out.program = (last >= QLatin1Char('1') && last <= QLatin1Char('4')) ? last.unicode() - '0' : 0;

    QStringList entries;
    for (int o = 0; o < 4; ++o) {
        const QString& text = choice.oceans[o];
        if (text == kChooseText || text == kNoDnidText)
            continue;
        const std::optional<QString> entry = entryOf(text);
        if (!entry) {
            out.refusal = QStringLiteral("The %1 list does not show a DNID of the list. Choose one from the list.")
                              .arg(QLatin1String(kOceanNames[o]));
            out.keepOpen = true;
            return out;
        }
        entries << *entry;
    }
    // No refusal, no lines and no batch: queueOutcome then has nothing to send.
    if (entries.isEmpty())
        return out;
    if (out.program == 0) {
        out.refusal = kNoClosedProgramText;
        return out;
    }
    // Each entry but the Indian one is followed by a blank.
    QString list;
    // o walks the oceans and e the entries found above. Both loops must skip the same texts, or an
    // entry would be paired with the wrong ocean. With West and Pacific chosen the list has two
    // entries and ends in a blank.
    for (int o = 0, e = 0; o < 4; ++o) {
        const QString& text = choice.oceans[o];
        if (text == kChooseText || text == kNoDnidText)
            continue;
        list += entries[e++];
        if (o < 3)
            list += QLatin1Char(' ');
    }
    const QString define = QStringLiteral("pg -o \"") + list + QLatin1Char('"');

    const QString startHour = checked(choice.startHour, 23);
    const QString startMinute = checked(choice.startMinute, 59);
    const int start = reportUnits(qMax(0, timeValue(startHour)), qMax(0, timeValue(startMinute)));
    // Short intervals are raised to 20 units: two minutes come to 13.89, rounded to 14, and are
    // sent as 20.
    const int interval = qMax(20, reportUnits(qMax(0, timeValue(checked(choice.intervalHour, 23))),
                                              qMax(0, timeValue(checked(choice.intervalMinute, 59)))));
    const bool startForm = !choice.immediately
                           && ((startHour != QStringLiteral("00") && !startHour.isEmpty())
                               || (startMinute != QStringLiteral("00") && !startMinute.isEmpty()));
    // The number carries its blank: " 0" to " 3".
    const QString n = QLatin1Char(' ') + QString::number(out.program - 1);
    // Program 2 hourly from 02:00 gives "pg -p 1,417,833". Without a start time it gives "pg -p
    // 1,417", and a separate "pg -i 1,P" follows.
    if (pu) {
        out.lines << define;
        if (startForm) {
            out.lines << QStringLiteral("pg -p") + n + QLatin1Char(',') + QString::number(interval) + QLatin1Char(',')
                             + QString::number(start);
        } else {
            out.lines << QStringLiteral("pg -p") + n + QLatin1Char(',') + QString::number(interval);
            out.lines << QStringLiteral("pg -i") + n + QStringLiteral(",P");
        }
    } else {
        // Both commands travel as one text, so they are queued together, unlike the PU lines.
        out.batch = define + QStringLiteral("\r\n") + QStringLiteral("pg -p ") + n + QLatin1Char(',')
                    + QString::number(interval);
        if (startForm)
            out.batch += QLatin1Char(',') + QString::number(start);
    }
    return out;
}

// Expects the same choice that evaluate was given, since the ADS panel is filled from its ocean
// texts.
void queueOutcome(Reporting::Flavour flavour, const Choice& choice, const Outcome& out)
{
    if (!out.refusal.isEmpty())
        return;
    for (const QString& line : out.lines)
        Module1::QueueCommand(line, true, false);
    // PU ends here. The test on the program number also protects the index out.program - 1 below.
    if (flavour != Reporting::Flavour::ADS || out.batch.isEmpty() || out.program < 1)
        return;
    if (Module1::gDebugMode) {
        const QString first = out.batch.left(out.batch.indexOf(QStringLiteral("\r\n")) + 2);
        platform::msgBox(first, platform::MbOkOnly, Definitions::gProductName);
    }
    Module1::QueueCommand(out.batch, true, false);

    // The ADS window shows the new program at once; it is not read again.
    Reporting::Program& program = Reporting::panel(Reporting::Flavour::ADS).programs[out.program - 1];
    for (int o = 0; o < 4; ++o) {
        const QString& text = choice.oceans[o];
        // The two fixed texts are shorter than 26 characters, so mid gives empty strings and an
        // ocean without a choice gets an empty entry.
        program.entries[o] = Reporting::Entry {text.mid(26, 3), text.mid(30, 5), text.mid(36, 3)};
    }
    program.type = QStringLiteral("Type: ADS-Local");
    program.status = QStringLiteral("Status: Started");
    // Shows Stop and Delete, the same buttons applyProgramLine sets for a started program.
    program.setButtons(false, true, true, false);
    windows().refresh(Reporting::formName(Reporting::Flavour::ADS));
}

} // namespace ProgramSetup

namespace Module1 {

void FillPUProgramDnidLists(const QString& block)
{
    ProgramSetup::fill(Reporting::Flavour::PU, block);
}

void FillADSProgramDnidLists(const QString& block)
{
    ProgramSetup::fill(Reporting::Flavour::ADS, block);
}

} // namespace Module1
