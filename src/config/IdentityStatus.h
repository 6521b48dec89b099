#pragma once
// What the identity and status windows show and accept, without a window:
// the system-information values of the session, the mobile-number key filter
// and check, and the link-test warning.
#include <QChar>
#include <QString>

class CSession;

namespace IdentityStatus {

// The window names the link and the main window reach these windows by.
inline const QString kSystemInfoForm = QStringLiteral("SystemInfoForm");
inline const QString kMobileNoChangeForm = QStringLiteral("MobileNoChangeForm");
inline const QString kTransceiverStatusForm = QStringLiteral("TransceiverStatusForm");
inline const QString kGpsStatusForm = QStringLiteral("GPSStatusForm");
inline const QString kLinkTestForm = QStringLiteral("LinkTestForm");

// One value per label of the system-information window.
struct SystemInfo {
    QString swVersion;
    QString mobileType;
    QString product;
    QString solas;
    QString transceiverSw;
    QString serialNo;
    QString mobileNumber;
};
SystemInfo systemInfo(const CSession& session);
QString solasText(qint32 solasType);

// The caption above the mobile-number box: "Mobile Number: <n>", or
// "<unknown>" while the number is 0.
QString mobileNumberCaption(qint32 number);
// A key typed into the mobile-number box passes: backspace always; into an
// empty box only "4"; otherwise a digit.
bool mobileNumberKeyPasses(const QString& current, QChar key);
// A mobile number the transceiver can take: nine digits beginning with "4".
// A shorter text inside the range ("45") would change the transceiver's
// identity to a number no station can reach.
bool isValidMobileNumber(const QString& text);

inline const QString kInvalidMobileNumber = QStringLiteral("Invalid Mobile Number!");
inline const QString kInvalidMobileNumberCaption = QStringLiteral("Mobilenumber");

// The question asked before a link test, and what is told once it is sent.
QString linkTestWarning();
inline const QString kLinkTestWarningCaption = QStringLiteral("Linktest warning");
inline const QString kLinkTestSent = QStringLiteral("The Link Test Request has been sent.");
inline const QString kLinkTestSentCaption = QStringLiteral("Link test");

// Sends a new mobile number when the transceiver is connected and the text
// is valid: "se -u <text>", the session takes the number at once and the
// status poll confirms it. Returns false (nothing sent) otherwise.
enum class MobileNumberOutcome { NotConnected, Invalid, Sent };
MobileNumberOutcome sendMobileNumber(const QString& text);

} // namespace IdentityStatus

namespace Module1 {
// Shows the mobile-number window (the lock's action 5).
void ShowMobileNoChangeForm();
} // namespace Module1
