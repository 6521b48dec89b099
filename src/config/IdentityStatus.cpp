/*
 * Turns session values into the texts of the identity windows and guards the change of the mobile
 * number. Values that are missing or out of range come out as one shared placeholder. A new number
 * passes two checks: a filter on each typed key, then a test of the whole text just before it is
 * sent, since the filter alone does not enforce the length.
 */
#include "config/IdentityStatus.h"

#include "core/Definitions.h"
#include "core/Definitions_Version.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/StatusReplies.h"

namespace IdentityStatus {
namespace {

const QString kUnknown = QStringLiteral("<unknown>");

QString nameAt(const QStringList& names, int index)
{
    // A type code the session has not learned, or one newer than the table, falls outside the list
    // and must not be used to index it.
    return index >= 0 && index < names.size() ? names.at(index) : kUnknown;
}

} // namespace

QString solasText(qint32 solasType)
{
    switch (solasType) {
    case 1:
        return QStringLiteral("Non-SOLAS without Distress");
    case 2:
        return QStringLiteral("Non-SOLAS with Distress");
    case 3:
        return QStringLiteral("SOLAS");
    default:
        return kUnknown;
    }
}

SystemInfo systemInfo(const CSession& session)
{
    SystemInfo info;
    // The version text ends in a blank, so two blanks stand before "build".
    info.swVersion = Definitions::gVersionText + QStringLiteral(" build ")
                     + QString::number(Definitions::kVersionRevision);
    info.mobileType = nameAt(Definitions::gMobileTypeNames, session.MobileType());
    info.product = nameAt(Definitions::gProductModelNames, session.ProductModel());
    info.solas = solasText(session.SolasType());
    // The numeric version decides whether the text is shown, so a session without a version above
    // 0 shows the placeholder.
    info.transceiverSw = session.SwVerInt() > 0 ? session.SwVerStr() : kUnknown;
    info.serialNo = Module1::gTransceiverSerialNo.isEmpty() ? kUnknown : Module1::gTransceiverSerialNo;
    info.mobileNumber = session.MobileNumber() > 0 ? QString::number(session.MobileNumber()) : kUnknown;
    return info;
}

QString mobileNumberCaption(qint32 number)
{
    return QStringLiteral("Mobile Number: ") + (number == 0 ? kUnknown : QString::number(number));
}

bool mobileNumberKeyPasses(const QString& current, QChar key)
{
    // Character 8 is backspace; it has to pass before the digit tests, which would refuse it.
    if (key == QChar(8))
        return true;
    if (current.isEmpty())
        return key == u'4';
    return key >= u'0' && key <= u'9';
}

bool isValidMobileNumber(const QString& text)
{
    if (text.size() != 9 || !text.startsWith(u'4'))
        return false;
    // Comparing with '0' and '9' admits ASCII digits only; QChar::isDigit would also accept digits
    // of other scripts.
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString linkTestWarning()
{
    const QString twoLines = QStringLiteral("\r\n\r\n");
    return QStringLiteral("ATTENTION!") + twoLines + QStringLiteral("A Link Test can take up to about 30 minutes.")
           + twoLines + QStringLiteral("Do you want to proceed with the Linktest?");
}

MobileNumberOutcome sendMobileNumber(const QString& text)
{
    // The connection is tested first, so a bad text typed while disconnected is reported as
    // NotConnected, not Invalid.
    if (!Module1::gSession->MesConnected())
        return MobileNumberOutcome::NotConnected;
    if (!isValidMobileNumber(text))
        return MobileNumberOutcome::Invalid;
    Module1::QueueCommand(QStringLiteral("se -u ") + text, true, false);
    // The conversion cannot overflow: nine digits beginning with 4 give at most 499999999.
    Module1::gSession->setMobileNumber(text.toInt());
    Module1::QueueStatusPoll();
    return MobileNumberOutcome::Sent;
}

} // namespace IdentityStatus

void Module1::ShowMobileNoChangeForm()
{
    windows().show(IdentityStatus::kMobileNoChangeForm);
}
