/*
 * Decides whether the Send command may go on and words the boxes for its refusals. Nothing is
 * remembered between calls: the caller passes in status text, ocean and priority, and the default
 * LES, provider and password are looked up each time.
 */
#include "views/SendCommand.h"

#include "config/LesLists.h"
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/UsefullRoutines_Settings.h"

namespace SendCommand {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

Refusal check(const QString& statusText, quint8 ocean, quint8 priority)
{
    // The test on ocean must come before the key lookup below, which uses it as a list index: 0 to
    // 3 pass, 4 is refused here.
    if (statusText.isEmpty() || ocean >= 4 || statusText == QLatin1String("Mobile not connected"))
        return Refusal::NoOceanRegion;
    if (statusText.contains(QLatin1String("Sending Distress"), Qt::CaseSensitive))
        return Refusal::SendingDistress;
    if (statusText == QLatin1String("Link Test..."))
        return Refusal::LinkTest;
    // A stored "000" counts as not set, just like an empty value.
    const QString les = FileHandling::GetIniValue(LesLists::defaultLesKeys().at(ocean));
    if (les.isEmpty() || les == QLatin1String("000"))
        return Refusal::NoDefaultLes;
    // Shares its refusal with the check above, so the box asks for both LES and ISP whichever one
    // is missing.
    if (priority != 1 && Module1::gConfiguration->DefaultISPLes(ocean).isEmpty())
        return Refusal::NoDefaultLes;
    return Refusal::None;
}

QString refusalText(Refusal refusal)
{
    switch (refusal) {
    case Refusal::NoOceanRegion:
        return QStringLiteral("Please wait until the Modem has found a valid Ocean Region!");
    case Refusal::SendingDistress:
        return QStringLiteral("Sending Distress in progress!") + kCrLf + kCrLf + QStringLiteral("Sending not allowed");
    case Refusal::LinkTest:
        return QStringLiteral("Link Test in progress!") + kCrLf + kCrLf + QStringLiteral("Sending not allowed");
    case Refusal::NoDefaultLes:
        return QStringLiteral("Please select Default LES and ISP provider!") + kCrLf + kCrLf
            + QStringLiteral("Goto Menu: <Options>, <Set Default LES> and <Set Default ISP>");
    case Refusal::None:
        break;
    }
    return QString();
}

QString refusalCaption(Refusal refusal)
{
    return refusal == Refusal::NoDefaultLes ? QStringLiteral("Default LES & ISP FAILURE!") : QStringLiteral("Info");
}

bool transmitPasswordSet()
{
    // Only emptiness is tested; the password itself is not handed on.
    return !UsefullRoutines::GetSettingEx(Definitions::gProductName, QStringLiteral("Config"),
                                          QStringLiteral("Transmit Password"))
                .isEmpty();
}

} // namespace SendCommand
