#include "safety/LandMobileDistress.h"

#include "core/CConfiguration.h"
#include "core/UsefullRoutines_Les.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkServices.h"
#include "link/LinkState.h"
#include "link/OperatorRequests.h"
#include "link/OtherReplies.h"
#include "link/WholeFields.h"
#include "safety/DistressGenerator.h"

#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace LandMobileDistress {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNoLes = QStringLiteral("000");
const QString kWaitForm = QStringLiteral("WaitForm");

// The generator's settings, whole only with the station's field closed
// behind its label: its reader takes nothing from a label cut there.
OperatorRequests::Line settingsLine()
{
    return {QStringLiteral("se -m?"), 0,
            OperatorRequests::wholeWithClosedFields({OtherReplies::kLandStationLabel})};
}

} // namespace

const QList<Nature>& natures()
{
    static const QList<Nature> list = {
        {"Unspecified", 'U'},
        {"Ambulance", 'E'},
        {"Fire", 'F'},
        {"Police", 'C'},
        {"Hijack", 'G'},
        {"Under attack/threat of attack", 'L'},
        {"Dangerous cargo leak/spill", 'S'},
        {"Accident", 'D'},
        {"Vehicle breakdown", 'A'},
        {"Severe weather", 'R'},
    };
    return list;
}

std::optional<QChar> natureCode(const QString& caption)
{
    for (const Nature& n : natures()) {
        if (caption == QLatin1String(n.caption))
            return QChar(QLatin1Char(n.code));
    }
    return std::nullopt;
}

std::optional<QString> lesOf(const QString& text, bool noneAllowed)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{3}$"));
    const QString les = text.left(3);
    if (!digits.match(les).hasMatch())
        return std::nullopt;
    if (noneAllowed && les == kNoLes)
        return les;
    if (!UsefullRoutines::IsValidLesId(qint16(les.toInt())))
        return std::nullopt;
    return les;
}

Outcome generatorOk(const QString& stationText, const QString& natureText)
{
    Outcome out;
    const std::optional<QString> les = lesOf(stationText, false);
    if (!les) {
        out.refusal = kInvalidLesIdText;
        return out;
    }
    const std::optional<QChar> code = natureCode(natureText);
    if (!code)
        return out;
    // One entry: the answers to the transceiver's questions must follow the
    // command with nothing in between.
    out.entries << QStringLiteral("se -m ?") + kCrLf + *les + kCrLf + kCrLf + *code;
    return out;
}

Outcome alertSettingsOk(const QStringList& regionTexts, const QString& natureText)
{
    Outcome out;
    QStringList les;
    for (int region = 0; region < 4; ++region) {
        const std::optional<QString> id = lesOf(regionTexts.value(region), true);
        if (!id) {
            out.refusal = kInvalidLesIdText;
            return out;
        }
        les << *id;
    }
    out.entries << QStringLiteral("se -m ") + les.join(QLatin1Char(',')) + kCrLf;
    QString natureLes = les.at(3);
    for (int region = 0; region < 3; ++region) {
        if (les.at(region) != kNoLes) {
            natureLes = les.at(region);
            break;
        }
    }
    if (const std::optional<QChar> code = natureCode(natureText))
        out.entries << QStringLiteral("se -m ") + natureLes + QStringLiteral(",n,") + *code + kCrLf;
    return out;
}

void queue(const Outcome& outcome)
{
    for (const QString& entry : outcome.entries)
        Module1::QueueCommand(entry, true, false);
}

void readGenerator()
{
    windows().setCaption(kWaitForm, QStringLiteral("Getting Landmobile Distress Generator..."));
    windows().show(kWaitForm);
    // One entry put first: both answers are needed before anything else
    // waiting, and nothing may come between "st -n" and the empty line that
    // leaves its question.
    OperatorRequests::askTogether({settingsLine(), {QStringLiteral("st -n"), 1, lesListWhole}}, true,
                                  kGeneratorRequest, [] {
                                      windows().hideIfVisible(kWaitForm);
                                      windows().show(Distress::kLandMobileForm);
                                  });
}

void readAlertSettings(bool allOceans)
{
    windows().setCaption(kWaitForm, QStringLiteral("Getting Landmobile Distress Settings..."));
    windows().show(kWaitForm);
    Module1::gShowOption112Form = true;
    QList<OperatorRequests::Line> lines {settingsLine()};
    if (allOceans)
        lines << OperatorRequests::Line {QStringLiteral("se -m ALL_OCEANS")};
    // The flag is the window's: a reply that held nothing for it, or a line
    // given up, clears it, and then no later answer brings the window up.
    OperatorRequests::askTogether(
        lines, false, kAlertSettingsRequest,
        [] {
            if (!std::exchange(Module1::gShowOption112Form, false))
                return;
            windows().hideIfVisible(kWaitForm);
            windows().show(Distress::kOption112Form);
        },
        &Module1::gShowOption112Form);
}

bool lesListWhole(const QString& reply)
{
    if (WholeFields::holdsRestartNotice(reply))
        return false;
    // The question ends the answer as the prompt ends the others: ": "
    // behind the last line end.
    const qsizetype lastLineEnd = reply.lastIndexOf(QLatin1Char('\n'));
    return lastLineEnd >= 0 && reply.mid(lastLineEnd + 1).trimmed().endsWith(QLatin1Char(':'));
}

} // namespace LandMobileDistress

// "st -n". Demands "Choose a LES id from this list" and STX, the list 34
// characters after the phrase's start, and ETX with CR LF closing it; the ids
// stand in cells of four characters. The lines around the list are open.
void Module1::ParseDistressLesListReply(const QString& reply)
{
    const QString phrase = QStringLiteral("Choose a LES id from this list") + QChar(2);
    const qsizetype at = reply.indexOf(phrase);
    // The phrase, STX and three more characters stand before the first id.
    const qsizetype start = at < 0 ? 33 : at + 34;
    const qsizetype end = reply.indexOf(QChar(3) + QStringLiteral("\r\n"), start);
    QString list = end < 0 ? QString() : reply.mid(start, end - start);
    list.remove(QStringLiteral("\r\n"));

    QString stored = list;
    stored.replace(QLatin1Char(' '), QLatin1Char(','));
    if (!stored.isEmpty() && stored.at(0).isDigit()) {
        const int region = stored.at(0).digitValue();
        if (region >= 0 && region <= 3)
            gConfiguration->SetavailableLESs(OceanRegion(region), stored);
    }

    // Cells of four characters; the count rounds a half to the even number.
    const qsizetype count = qsizetype(std::lrint(double(list.size()) / 4.0));
    QStringList items;
    for (qsizetype i = 0; i < count; ++i) {
        const QString id = list.mid(4 * i, 3).trimmed();
        QString name;
        try {
            name = lesNames().displayName(id);
        } catch (const LinkSession::ReplyParseFailure&) {
            name = id; // the station without its name
        }
        if (!name.isEmpty())
            items << name;
    }
    // The window keeps the text it shows while its entries are replaced.
    windows().setControlItems(Distress::kLandMobileForm, QStringLiteral("Combo1"), items);
}
